#pragma once

#include <QByteArray>
#include <QIODevice>

// Reads an XML file through another device and hands it on with every raw
// tab, carriage return and line feed inside an attribute value written as a
// character reference. An XML parser turns raw ones into blanks (and a CR LF
// into one blank); the platform's writer puts them into values raw, and
// they must come back as they were written. Comments, CDATA sections,
// processing instructions and declarations pass unchanged.
//
// Works on the bytes of an ASCII-compatible encoding (UTF-8, as the format
// has it): the bytes it looks at never occur inside a multi-byte character.
class RawBreakDevice : public QIODevice
{
public:
    // `source` is open for reading and stays the caller's.
    explicit RawBreakDevice(QIODevice *source, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Reads the next block of the source into m_out; false at its end.
    bool fill();
    void transform(const char *in, qsizetype size);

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
};
