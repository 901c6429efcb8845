#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The encoding an exchange file is written in, and its text turned into
// UTF-8 block by block for the reading that follows.
//
// The encoding is found as an XML reader finds it: from the byte-order mark,
// else from the label of the XML declaration, else UTF-8. Read are UTF-8
// (under its common labels), US-ASCII, ISO-8859-1 and UTF-16 in either byte
// order; any other label is refused by its name, as is a label that the
// bytes belie (a file labelled UTF-16 in single bytes, a file in UTF-16
// labelled otherwise, a byte beyond US-ASCII in a file labelled US-ASCII).
// On the way the declaration's label becomes "UTF-8", so that the parser
// reads the text as what it has become.
class ExchangeEncoding
{
public:
    // Appends the next block of the file to `out` in UTF-8. The first bytes
    // are held until they show the encoding. False when the file is refused:
    // failure() says why.
    bool decode(QByteArrayView block, QByteArray &out);
    // At the end of the file: appends what was held back; false when the
    // file ends inside a character.
    bool finish(QByteArray &out);

    // Why the file was refused; empty while it was not.
    const QString &failure() const { return m_failure; }

private:
    enum class Family { Unknown, Utf8, Ascii, Latin1, Utf16LE, Utf16BE };

    // Finds the encoding from the first bytes held, and converts them.
    bool startReading(QByteArray &out);
    // Finds the encoding from the first bytes of the file.
    bool begin(QByteArrayView start);
    bool convert(QByteArrayView block, QByteArray &out);
    bool convertUtf16(QByteArrayView block, QByteArray &out);
    // The declaration's label in the text just converted, from `at` on,
    // made "UTF-8".
    void relabel(QByteArray &out, qsizetype at) const;
    bool fail(const QString &why);

    Family m_family = Family::Unknown;
    QByteArray m_start; // the first bytes, held until they show the encoding
    QString m_label;    // as the declaration gives it; empty for none
    // UTF-16: a byte of a code unit cut by the block's end, a high surrogate
    // waiting for its low one, the byte-order mark still to drop.
    int m_oddByte = -1;
    char16_t m_high = 0;
    bool m_dropMark = false;
    QString m_failure;
};
