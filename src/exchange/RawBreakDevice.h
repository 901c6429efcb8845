#pragma once

#include "ExchangeEncoding.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Reads an XML file through another device and hands it on with every raw
// tab, carriage return and line feed inside an attribute value written as a
// character reference. An XML parser turns raw ones into blanks (and a CR LF
// into one blank); the platform's writer puts them into values raw, and
// they must come back as they were written. Comments, CDATA sections,
// processing instructions and declarations pass unchanged.
//
// Works on the bytes of UTF-8, where the bytes it looks at never occur
// inside a multi-byte character: a file in another encoding it reads is
// turned into UTF-8 first (ExchangeEncoding), one in an encoding it does not
// read is cut off at its start, and so is a NUL byte, which no XML text
// holds.
//
// It also counts the attributes of each tag and cuts the file off at a tag
// that has more than a limit: a parser checks every attribute of a tag
// against all the others before it hands the tag on, which would take time
// growing with the square of their number.
//
// Once it has cut a file off, the parser sees the file end there;
// failure() says why.
class RawBreakDevice : public QIODevice
{
public:
    // `source` is open for reading and stays the caller's.
    explicit RawBreakDevice(QIODevice *source, QObject *parent = nullptr);

    // The most attributes a tag may have from the next block read on.
    void setAttributeLimit(int limit) { m_attributeLimit = limit; }
    // Why the file was cut off; empty while it was not.
    const QString &failure() const { return m_failure; }

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Reads the next block of the source into m_out; false at its end.
    bool fill();
    // False when the block was cut off (failure() tells why).
    bool transform(const char *in, qsizetype size);
    bool cutOff(const QString &why);

    enum class State { Text, Open, Bang, Tag, Value, Comment, CData, Instruction, Declaration };

    QIODevice *m_source;
    QByteArray m_in;
    QByteArray m_out;
    qsizetype m_outAt = 0;
    State m_state = State::Text;
    char m_quote = 0;
    // The last two bytes seen inside a comment, CDATA section or processing
    // instruction, to find its end.
    char m_last[2] = {0, 0};
    bool m_sourceDone = false;
    ExchangeEncoding m_encoding;
    QByteArray m_text; // the block read, in UTF-8
    // Attributes of the tag being read, and the most a tag may have.
    int m_attributes = 0;
    int m_attributeLimit = 256;
    QString m_failure;
};
