#include "RawBreakDevice.h"

#include <cstring>

namespace {
constexpr qint64 kBlock = 1 << 16;
}

RawBreakDevice::RawBreakDevice(QIODevice *source, QObject *parent) : QIODevice(parent), m_source(source)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool RawBreakDevice::atEnd() const
{
    return m_outAt >= m_out.size() && (m_sourceDone || m_source->atEnd());
}

qint64 RawBreakDevice::bytesAvailable() const
{
    return (m_out.size() - m_outAt) + m_source->bytesAvailable() + QIODevice::bytesAvailable();
}

qint64 RawBreakDevice::readData(char *data, qint64 maxSize)
{
    while (m_outAt >= m_out.size()) {
        m_out.resize(0);
        m_outAt = 0;
        if (!fill())
            return 0;
    }
    const qint64 n = std::min<qint64>(maxSize, m_out.size() - m_outAt);
    std::memcpy(data, m_out.constData() + m_outAt, size_t(n));
    m_outAt += n;
    return n;
}

bool RawBreakDevice::fill()
{
    if (m_sourceDone)
        return false;
    m_in.resize(kBlock);
    const qint64 n = m_source->read(m_in.data(), kBlock);
    m_text.resize(0);
    bool decoded = n <= 0 || m_encoding.decode(QByteArrayView(m_in.constData(), n), m_text);
    // At the end of the file what the encoding held back comes out.
    if (decoded && (n <= 0 || m_source->atEnd())) {
        m_sourceDone = true;
        decoded = m_encoding.finish(m_text);
    }
    if (!decoded) {
        m_sourceDone = true;
        return cutOff(m_encoding.failure());
    }
    if (!transform(m_text.constData(), m_text.size()))
        m_sourceDone = true;
    // The first bytes may be held back until they show the encoding.
    return !m_sourceDone || !m_out.isEmpty();
}

bool RawBreakDevice::cutOff(const QString &why)
{
    m_failure = why;
    return false;
}

bool RawBreakDevice::transform(const char *in, qsizetype size)
{
    if (std::memchr(in, 0, size_t(size)))
        return cutOff(QStringLiteral("The file holds a NUL character, which no text of an exchange file holds."));
    // A raw break grows from one byte to at most six.
    m_out.reserve(m_out.size() + size * 2);
    qsizetype i = 0;
    // Copies the bytes before the first one that `stops`; false when the
    // block ends first.
    const auto copyUntil = [&](auto stops) {
        qsizetype end = i;
        while (end < size && !stops(in[end]))
            ++end;
        m_out.append(in + i, end - i);
        i = end;
        return i < size;
    };
    while (i < size) {
        switch (m_state) {
        case State::Text: {
            const void *lt = std::memchr(in + i, '<', size_t(size - i));
            const qsizetype end = lt ? static_cast<const char *>(lt) - in : size;
            m_out.append(in + i, end - i);
            i = end;
            if (lt) {
                m_out.append('<');
                ++i;
                m_state = State::Open;
            }
            break;
        }
        case State::Open: {
            const char c = in[i++];
            m_out.append(c);
            m_last[0] = m_last[1] = 0;
            m_attributes = 0;
            if (c == '?')
                m_state = State::Instruction;
            else if (c == '!')
                m_state = State::Bang;
            else if (c == '>')
                m_state = State::Text;
            else
                m_state = State::Tag;
            break;
        }
        case State::Bang: {
            const char c = in[i++];
            m_out.append(c);
            m_state = c == '-' ? State::Comment : c == '[' ? State::CData : State::Declaration;
            break;
        }
        case State::Tag:
            if (!copyUntil([](char c) { return c == '\'' || c == '"' || c == '>'; }))
                break;
            if (in[i] == '>') {
                m_state = State::Text;
            } else {
                if (++m_attributes > m_attributeLimit)
                    return cutOff(QStringLiteral("An element of the file has more than %1 attributes.")
                                      .arg(m_attributeLimit));
                m_quote = in[i];
                m_state = State::Value;
            }
            m_out.append(in[i++]);
            break;
        case State::Value: {
            // The bulk of a file: runs of ordinary bytes copied at once.
            const char quote = m_quote;
            if (!copyUntil([quote](char c) { return c == quote || c == '\t' || c == '\r' || c == '\n'; }))
                break;
            const char c = in[i++];
            switch (c) {
            case '\t': m_out.append("&#x9;"); break;
            case '\r': m_out.append("&#xD;"); break;
            case '\n': m_out.append("&#xA;"); break;
            default:
                m_out.append(c);
                m_state = State::Tag;
                break;
            }
            break;
        }
        case State::Comment:
        case State::CData:
        case State::Instruction: {
            const char c = in[i++];
            m_out.append(c);
            const bool closes = c == '>'
                                && ((m_state == State::Comment && m_last[0] == '-' && m_last[1] == '-')
                                    || (m_state == State::CData && m_last[0] == ']' && m_last[1] == ']')
                                    || (m_state == State::Instruction && m_last[1] == '?'));
            m_last[0] = m_last[1];
            m_last[1] = c;
            if (closes)
                m_state = State::Text;
            break;
        }
        case State::Declaration: {
            // Refused by the reader anyway; passed on to the parser as it is.
            const char c = in[i++];
            m_out.append(c);
            if (c == '>')
                m_state = State::Text;
            break;
        }
        }
    }
    return true;
}
