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
    // Another copy of the program held the database longer than the wait
    // allows (SQLite's "database is locked"): nothing was changed, and the
    // same work can simply be tried again.
    bool isBusy() const { return number == kBusy || number == kLocked; }
    static constexpr qint64 kBusy = 5;
    static constexpr qint64 kLocked = 6;
    // What a busy database tells the user, in place of the database's text.
    static const QString &busyText();

    // The disk that holds the database is full (SQLite's "database or disk
    // is full"): the statement, and the transaction it was part of, changed
    // nothing. Told in plain words, as a full disk is told at an export.
    static constexpr qint64 kFull = 13;
    bool isDiskFull() const { return number == kFull; }
    static const QString &diskFullText();

    // A read that failed, in plain words with the database's own text:
    // "The database could not be read: <text>. Nothing was changed." A busy
    // database is told as busy.
    QString readMessage() const;
    // Shows readMessage(), with `more` (what could not be read, say) on a
    // line of its own after it.
    void reportRead(const QString &more = QString()) const;

    // Another user changed or removed the row since the record read it, and
    // nothing was written: the work is read again and done again.
    static constexpr qint64 kChangedMeanwhile = -3;
    bool isChangedMeanwhile() const { return number == kChangedMeanwhile; }
    // The refusal of a save (or, with `deleting`, a delete) of the row that
    // `row` names ("Return 996"), read as the `noun` ("return"); `stillThere`
    // when a row of its key is in the table.
    static DbError changedMeanwhile(const QString &row, const QString &noun, bool stillThere, bool deleting = false);
    // The refusal of a new row whose key another user stored first, the
    // other user's row left as it is: "Office 0042 was stored by someone
    // else meanwhile; nothing was saved." It carries kChangedMeanwhile too.
    static DbError storedMeanwhile(const QString &row);

    // The number as the message boxes show it (the 32-bit signed value).
    QString displayNumber() const;
    // "Error Number=<n> Description=<text>"; for a busy database, what to
    // do; for a full disk, that it is full.
    QString message() const;
    // Shows the error titled "Contact Administrator"; a busy database, a
    // full disk, or a row changed by someone else, is a plain message of
    // what it means.
    void report() const;
    // Shows a refused delete: "Cannot Delete the record because related
    // records Exists!" for a row other rows name, a busy database or a row
    // changed by someone else as report() does, else the number and text.
    void reportDeleteRefusal() const;
};
