#pragma once

#include <QString>

class QSqlError;

// A database failure in the numbering the program shows and acts on:
// a foreign-key refusal is 0x80004005, a uniqueness or primary-key refusal
// 0x80040E14; any other failure keeps the database's own code.
struct DbError
{
    static constexpr qint64 kRelatedRecords = 0x80004005;
    static constexpr qint64 kDuplicateKey = 0x80040E14;

    qint64 number = 0;
    QString description;

    static DbError fromSql(const QSqlError &error);
    static DbError other(const QString &description, qint64 number = -1);

    bool isError() const { return number != 0 || !description.isEmpty(); }
    bool isRelatedRecords() const { return number == kRelatedRecords; }
    bool isDuplicateKey() const { return number == kDuplicateKey; }

    // The number as the message boxes show it (the 32-bit signed value).
    QString displayNumber() const;
    // "Error Number=<n> Description=<text>"
    QString message() const;
    // Shows the error titled "Contact Administrator".
    void report() const;
    // Shows a refused delete: "Cannot Delete the record because related
    // records Exists!" for a row other rows name, else the number and text.
    void reportDeleteRefusal() const;
};
