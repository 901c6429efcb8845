#include "ConfigIni.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

QStringList readLines(const QString &path, bool *exists)
{
    QFile f(path);
    *exists = f.open(QIODevice::ReadOnly);
    if (!*exists)
        return {};
    const QString text = QString::fromLocal8Bit(f.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section named by a "[name]" line, or a null string for other lines.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool keyLine(const QString &line, const QString &key, QString *value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1);
    return true;
}

} // namespace

ConfigIni::ConfigIni(QString path) : m_path(std::move(path)) {}

QString ConfigIni::readKey(const QString &section, const QString &key, int maxLength) const
{
    bool exists = false;
    const QStringList lines = readLines(m_path, &exists);
    bool inSection = false;
    for (const QString &line : lines) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            inSection = s.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString value;
        if (inSection && keyLine(line, key, &value)) {
            value.remove(QChar(0));
            return value.left(maxLength).trimmed();
        }
    }
    return QString();
}

bool ConfigIni::writeKeys(const QString &section, const QList<QPair<QString, QString>> &values,
                          QString *error) const
{
    bool exists = false;
    QStringList lines = readLines(m_path, &exists);

    for (const auto &kv : values) {
        const QString newLine = kv.first + QLatin1Char('=') + kv.second;
        int sectionStart = -1;
        int sectionEnd = lines.size();
        for (int i = 0; i < lines.size(); ++i) {
            const QString s = sectionOf(lines[i]);
            if (s.isNull())
                continue;
            if (sectionStart >= 0) {
                sectionEnd = i;
                break;
            }
            if (s.compare(section, Qt::CaseInsensitive) == 0)
                sectionStart = i;
        }
        if (sectionStart < 0) {
            lines << QLatin1Char('[') + section + QLatin1Char(']') << newLine;
            continue;
        }
        bool replaced = false;
        int lastKeyLine = sectionStart;
        for (int i = sectionStart + 1; i < sectionEnd; ++i) {
            if (!lines[i].trimmed().isEmpty())
                lastKeyLine = i;
            if (keyLine(lines[i], kv.first, nullptr)) {
                lines[i] = newLine;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            lines.insert(lastKeyLine + 1, newLine);
    }

    QSaveFile out(m_path);
    const QByteArray data = (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toLocal8Bit();
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        if (error)
            *error = QStringLiteral("Could not write %1: %2").arg(m_path, out.errorString());
        return false;
    }
    // Read back what reached the disk.
    for (const auto &kv : values) {
        if (readKey(section, kv.first, kv.second.size()) != kv.second.trimmed()) {
            if (error)
                *error = QStringLiteral("Could not write %1: the value of %2 did not reach the disk")
                             .arg(m_path, kv.first);
            return false;
        }
    }
    return true;
}
