#pragma once

// The previous system's database of a test: an SQLite file holding the old
// tables (OldSchema), reached by the program through the ODBC data source
// "VUZIRE" of an ODBC ini file of the test's own; "pobu" names a second file
// for the external table of the branch update. The files keep their paths
// for the whole test program, so the ini is written once; each test case
// makes the databases anew.

#include "OdbcIni.h"
#include "OldSchema.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtTest>

class OldDatabaseFixture
{
public:
    OldDatabaseFixture()
    {
        QString error;
        if (!OdbcIni::use(m_dir.filePath(QStringLiteral("odbc.ini")),
                          {{QStringLiteral("VUZIRE"), oldFile()}, {QStringLiteral("pobu"), externalFile()}}, &error))
            qFatal("cannot write the ODBC ini file: %s", qPrintable(error));
    }
    ~OldDatabaseFixture() { close(); }

    QString oldFile() const { return m_dir.filePath(QStringLiteral("old.db")); }
    QString externalFile() const { return m_dir.filePath(QStringLiteral("external.db")); }

    // Makes the old database anew with every old table empty, and an empty
    // external database.
    void reset()
    {
        close();
        QFile::remove(oldFile());
        QFile::remove(externalFile());
        QSqlDatabase db = open(QStringLiteral("old-fixture"), oldFile());
        for (const QString &statement : OldSchema::statements())
            QVERIFY2(QSqlQuery(db).exec(statement), qPrintable(statement));
        open(QStringLiteral("external-fixture"), externalFile());
    }

    // Opens the fixture's connections on the databases as they stand (made
    // by another writer).
    void reopen()
    {
        close();
        open(QStringLiteral("old-fixture"), oldFile());
        open(QStringLiteral("external-fixture"), externalFile());
    }

    // Drops an old table (to see a phase refuse its missing table).
    void drop(const QString &table) { exec(QStringLiteral("DROP TABLE ") + table); }

    // Makes an old table anew, empty, with `column` declared as `type` (an
    // old database whose column holds numbers, say).
    void retype(const QString &table, const QString &column, const QString &type)
    {
        const QString head = QStringLiteral("CREATE TABLE %1 (").arg(table);
        for (QString statement : OldSchema::statements()) {
            if (!statement.startsWith(head))
                continue;
            const QRegularExpression declared(QStringLiteral("\\b%1 [A-Z]+").arg(column));
            QVERIFY2(statement.contains(declared), qPrintable(column));
            drop(table);
            exec(statement.replace(declared, column + QLatin1Char(' ') + type));
            return;
        }
        QFAIL(qPrintable(QStringLiteral("no old table ") + table));
    }
    void exec(const QString &sql, const QString &connection = QStringLiteral("old-fixture"))
    {
        QSqlQuery q(QSqlDatabase::database(connection));
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QStringLiteral(": ") + sql));
    }

    // Adds a row to an old table; columns not named stay NULL.
    void insert(const QString &table, const QVariantMap &row, const QString &connection = QStringLiteral("old-fixture"))
    {
        QStringList marks;
        for (qsizetype i = 0; i < row.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(QSqlDatabase::database(connection));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(',')))));
        for (const QVariant &v : row)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    void insertExternal(const QString &table, const QVariantMap &row) { insert(table, row, QStringLiteral("external-fixture")); }

    // The rows of a query on the old database, each by column name.
    QList<QVariantMap> rows(const QString &sql) { return queryRows(QSqlDatabase::database(QStringLiteral("old-fixture")), sql); }

    // The rows of a query on any connection, each by column name.
    static QList<QVariantMap> queryRows(const QSqlDatabase &db, const QString &sql)
    {
        QList<QVariantMap> out;
        QSqlQuery q(db);
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i), q.value(i));
            out << row;
        }
        return out;
    }

private:
    static QSqlDatabase open(const QString &name, const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
        return db;
    }
    static void close()
    {
        for (const QString &name : {QStringLiteral("old-fixture"), QStringLiteral("external-fixture")}) {
            if (!QSqlDatabase::contains(name))
                continue;
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    QTemporaryDir m_dir;
};
