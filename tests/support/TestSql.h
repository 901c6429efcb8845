#pragma once

// Small SQL helpers of the tests that check what a table holds.

#include "Db.h"
#include "Global.h"
#include "Installation.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtDebug>

namespace TestSql {

// Runs a statement on the main connection; a failure is printed with its text.
inline bool run(const QString &sql, const QVariantList &binds = {})
{
    DbError e;
    const bool ok = Db::run(gConnMain(), sql, binds, &e);
    if (!ok)
        qWarning() << sql << e.description;
    return ok;
}

// The first value of a query on the main connection; invalid when none.
inline QVariant scalar(const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(gConnMain(), sql, binds).value_or(QVariant());
}

// Every row of a query, each as one text of its columns ("<null>" for NULL;
// with `typed`, each value also names the kind the database stores it as);
// a failing query is printed.
inline QStringList rows(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {},
                        bool typed = false)
{
    QSqlQuery q(db);
    DbError error;
    if (!Db::exec(q, sql, binds, &error))
        qWarning() << sql << error.description;
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            cells << (v.isNull() ? QStringLiteral("<null>")
                      : typed    ? QLatin1String(v.typeName()) + QLatin1Char(':') + v.toString()
                                 : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Every row and column of a table (of the rows of `where`, when given; on the
// main connection unless another is given) in one text, each value with the
// kind the database stores it as, to compare a table before and after
// something that must leave it as it was.
inline QString tableImage(const QString &table, const QString &orderBy, const QString &where = QString(),
                          const QVariantList &binds = {}, const QSqlDatabase &db = gConnMain())
{
    return rows(db,
                QStringLiteral("SELECT * FROM ") + table
                    + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)
                    + QStringLiteral(" ORDER BY ") + orderBy,
                binds, true)
        .join(QLatin1Char('\n'));
}

// Another copy of the program on the same installation: a connection of its
// own to a database file, writing as that copy's windows would.
class SecondCopy
{
public:
    // On the main database file, or on the master file.
    explicit SecondCopy(const QString &programFolder, bool masterFile = false)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(masterFile ? Installation::masterDatabaseFile(programFolder)
                                      : Installation::mainDatabaseFile(programFolder));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        m_open = db.open();
    }
    ~SecondCopy()
    {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    SecondCopy(const SecondCopy &) = delete;
    SecondCopy &operator=(const SecondCopy &) = delete;
    bool run(const QString &sql, const QVariantList &binds = {}) const
    {
        DbError e;
        const bool ok = m_open && Db::run(QSqlDatabase::database(kName, false), sql, binds, &e);
        if (!ok)
            qWarning() << sql << e.description;
        return ok;
    }

    // Holds the file as another copy of the program holds it while it
    // works, until release() or the copy's end: for reading (a read
    // transaction left open, for which a commit of this program waits) or
    // for writing (its write lock, for which this program's next
    // transaction waits at its start).
    bool holdForReading() const
    {
        return run(QStringLiteral("BEGIN")) && run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    }
    bool holdForWriting() const { return run(QStringLiteral("BEGIN IMMEDIATE")); }
    bool release() const { return run(QStringLiteral("ROLLBACK")); }

private:
    static inline const QString kName = QStringLiteral("second copy");
    bool m_open = false;
};

// For its scope, the program's connections wait `ms` milliseconds for a file
// another copy holds, in place of their usual wait: a test of a wait that
// runs out takes no longer than it must.
class ShortBusyWait
{
public:
    explicit ShortBusyWait(int ms = 250)
    {
        m_usual = scalar(QStringLiteral("PRAGMA busy_timeout")).toInt();
        set(ms);
    }
    ~ShortBusyWait() { set(m_usual); }
    ShortBusyWait(const ShortBusyWait &) = delete;
    ShortBusyWait &operator=(const ShortBusyWait &) = delete;

private:
    static void set(int ms)
    {
        for (const QSqlDatabase &db : {gConnMain(), gConnMaster()})
            Db::run(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    }
    int m_usual = 0;
};

// The file of `schema` of the main connection.
inline QString schemaFile(const QString &schema)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT file FROM pragma_database_list WHERE name = ?"), {schema})
        .value_or(QVariant())
        .toString();
}

// Moves the change counter of a database file's header (bytes 24 to 27,
// big-endian) on past `past`, so that every open connection reads the file
// again.
inline bool moveChangeCounterOn(QFile &f, quint32 past)
{
    const quint32 n = past + 1;
    QByteArray counter(4, char(0));
    for (int i = 0; i < 4; ++i)
        counter[i] = char(n >> (24 - 8 * i));
    return f.seek(24) && f.write(counter) == 4 && f.flush();
}

inline quint32 changeCounter(QFile &f)
{
    f.seek(24);
    const QByteArray c = f.read(4);
    return c.size() == 4 ? (quint32(quint8(c[0])) << 24) | (quint32(quint8(c[1])) << 16) | (quint32(quint8(c[2])) << 8)
                               | quint32(quint8(c[3]))
                         : 0;
}

// Overwrites `pages` of `file` with bytes no page holds, as a failing disk
// does.
inline bool spoilPages(const QString &file, qint64 pageSize, const QStringList &pages)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    for (const QString &page : pages) {
        f.seek((page.toLongLong() - 1) * pageSize);
        f.write(QByteArray(int(pageSize), char(0xFF)));
    }
    return moveChangeCounterOn(f, changeCounter(f));
}

// Spoils, in the file of `schema` of the main connection (the one that
// holds the table, when none is named), every page of
// `table` and of its indexes, as a failing disk does: the bytes are
// overwritten with ones no page holds, and the file's change counter is
// moved on, so that every open connection reads the pages again. Any read of
// the table then fails with SQLite's own "database disk image is malformed";
// the rest of the file reads as before. False (printed) when it could not.
inline bool spoilTable(const QString &table, QString schema = QString())
{
    const QSqlDatabase db = gConnMain();
    // The file that holds the table, when none is named.
    for (const QString &s : {QStringLiteral("main"), QStringLiteral("other")})
        if (schema.isEmpty()
            && Db::scalar(db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = ?").arg(s), {table}))
            schema = s;
    const QString file = schemaFile(schema);
    const qint64 pageSize = Db::scalar(db, QStringLiteral("PRAGMA %1.page_size").arg(schema)).value_or(0).toLongLong();
    const QStringList pages =
        rows(db, QStringLiteral("SELECT DISTINCT pageno FROM dbstat(?) WHERE name IN "
                                "(SELECT name FROM %1.sqlite_master WHERE tbl_name = ?)")
                     .arg(schema),
             {schema, table});
    if (file.isEmpty() || pageSize <= 0 || pages.isEmpty()) {
        qWarning() << "spoilTable" << table << file << pageSize << pages;
        return false;
    }
    return spoilPages(file, pageSize, pages);
}

// The bytes of the file of `schema` of the main connection.
inline QByteArray fileBytes(const QString &schema = QStringLiteral("main"))
{
    QFile f(schemaFile(schema));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Spoils, as spoilTable does, only the page of `table` (a table with row
// ids) that holds the row `rowid`: that row cannot be read, and the rows on
// the table's other pages read as before. False (printed) when it could not.
inline bool spoilPageOfRow(const QString &table, qint64 rowid, const QString &schema)
{
    const QSqlDatabase db = gConnMain();
    // The table's leaf pages in the order of the tree hold its rows in the
    // order of their ids: the row's place among them finds its page.
    const qint64 place = Db::scalar(db, QStringLiteral("SELECT count(*) FROM %1.%2 WHERE rowid < ?").arg(schema, table),
                                    {rowid})
                             .value_or(-1)
                             .toLongLong();
    const QStringList leaves = rows(db, QStringLiteral("SELECT pageno, ncell FROM dbstat(?) WHERE name = ? "
                                                       "AND pagetype = 'leaf' ORDER BY path"),
                                    {schema, table});
    qint64 seen = 0;
    QString page;
    for (const QString &leaf : leaves) {
        seen += leaf.section(QLatin1Char('|'), 1).toLongLong();
        if (place >= 0 && place < seen) {
            page = leaf.section(QLatin1Char('|'), 0, 0);
            break;
        }
    }
    const qint64 pageSize = Db::scalar(db, QStringLiteral("PRAGMA %1.page_size").arg(schema)).value_or(0).toLongLong();
    if (page.isEmpty() || leaves.size() < 2 || pageSize <= 0) {
        qWarning() << "spoilPageOfRow" << table << rowid << place << leaves;
        return false;
    }
    return spoilPages(schemaFile(schema), pageSize, {page});
}

// Puts `bytes` (fileBytes of `schema`, taken before a page was spoilt) back
// as the file's content, as a mended disk gives it back; every open
// connection reads it again.
inline bool mendFile(const QByteArray &bytes, const QString &schema = QStringLiteral("main"))
{
    QFile f(schemaFile(schema));
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const quint32 now = changeCounter(f);
    return f.seek(0) && f.write(bytes) == bytes.size() && moveChangeCounterOn(f, now);
}

// The centres' key as it stands, each row "district|code|id", sorted.
inline QStringList centreKey(const QSqlDatabase &db = gConnMaster())
{
    QStringList key = rows(db, QStringLiteral("SELECT CNTR_DIST_CD, CNTR_CD, CNTR_ID FROM ZEV_CNTR_KEY"));
    key.sort();
    return key;
}

// What the key must hold, made here from the centre view: every district
// and code it pairs with a centre's id, once; a version without a code is
// found by no code and gives none.
inline QStringList centrePairs(const QSqlDatabase &db = gConnMaster())
{
    QStringList pairs = rows(db, QStringLiteral("SELECT DISTINCT CNTR_DIST_CD, CNTR_CD, CNTR_ID FROM ZEV_KUL_V_CNTR "
                                                "WHERE CNTR_CD IS NOT NULL"));
    pairs.sort();
    return pairs;
}

// Whether the key holds exactly those pairs; the two are printed when not.
inline bool centreKeyIsWhole(const QSqlDatabase &db = gConnMaster())
{
    const QStringList key = centreKey(db);
    const QStringList pairs = centrePairs(db);
    if (key == pairs)
        return true;
    qWarning() << "key" << key.mid(0, 40) << "pairs" << pairs.mid(0, 40);
    return false;
}

// The branch numbers made of digits alone, not all zeros, in the register,
// counted here from the offices themselves: "bank/width" -> count.
inline QMap<QString, int> branchNumberCounts()
{
    static const QRegularExpression counted(QStringLiteral("^[0-9]*[1-9][0-9]*$"));
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("SELECT BRNCH_BK_CD, BRNCH_BRNCH_NO FROM ZEV_KUL_M_BRNCH"));
    QMap<QString, int> counts;
    while (q.next())
        if (!q.value(0).isNull() && counted.match(q.value(1).toString()).hasMatch())
            ++counts[q.value(0).toString() + QLatin1Char('/') + QString::number(q.value(1).toString().size())];
    return counts;
}

// The same counts as the register keeps them (ZEV_BRNCH_NO_COUNT); a kept
// count of zero stands for no number.
inline QMap<QString, int> keptBranchNumberCounts()
{
    QSqlQuery q(gConnMain());
    q.exec(QStringLiteral("SELECT BRNCH_BK_CD, NO_WIDTH, NO_COUNT FROM ZEV_BRNCH_NO_COUNT WHERE NO_COUNT <> 0"));
    QMap<QString, int> counts;
    while (q.next())
        counts[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()] = q.value(2).toInt();
    return counts;
}

} // namespace TestSql
