#pragma once

#include <QList>
#include <QPair>
#include <QString>

// An initialisation file of sections in square brackets and key=value lines.
// Reads one key at a time; writes keys in place, keeping every other line.
class ConfigIni
{
public:
    explicit ConfigIni(QString path);

    const QString &path() const { return m_path; }

    // The value of `key` in `section`: at most `maxLength` characters, NULs removed,
    // trimmed. Empty when the file, the section or the key is missing.
    QString readKey(const QString &section, const QString &key, int maxLength = kMaxValueLength) const;

    // Writes the keys (in the given order) into `section`, replacing existing
    // values and keeping all other sections and keys. Checks that the values
    // reached the disk; on failure returns false and sets `error`.
    bool writeKeys(const QString &section, const QList<QPair<QString, QString>> &values,
                   QString *error = nullptr) const;

    static constexpr int kMaxValueLength = 99;

private:
    QString m_path;
};
