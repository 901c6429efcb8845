#pragma once

// What the migration tests share: an installation, the old database, the
// rows of a target table as they stand, and a run of the migration.

#include "Db.h"
#include "Global.h"
#include "OldDataMigration.h"
#include "OldDatabaseFixture.h"
#include "Prompt.h"
#include "TestHome.h"
#include "WindowDriver.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>
#include <QtTest>
#include <memory>

namespace MigrationFixture {

// Every row of a table on a connection, each by column name, in `order`.
inline QList<QVariantMap> rows(const QSqlDatabase &db, const QString &table, const QString &order,
                               const QString &where = QString())
{
    return OldDatabaseFixture::queryRows(db, QStringLiteral("SELECT * FROM %1%2 ORDER BY %3")
                                                 .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                                      order));
}

inline qint64 count(const QSqlDatabase &db, const QString &table, const QString &where = QString())
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT count(*) FROM %1%2")
               .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    return q.next() ? q.value(0).toLongLong() : -1;
}

// Runs the ticked steps; the progress lines shown are kept in `shown`.
inline OldDataMigration::Report run(const QSet<int> &ticked, QStringList *shown = nullptr,
                                    const QString &table = QStringLiteral("EXTT"))
{
    return OldDataMigration::run(
        ticked,
        [shown](const QString &text) {
            if (shown)
                *shown << text;
        },
        table);
}

inline QString iso(const QDate &d) { return d.toString(Qt::ISODate); }
inline QString today() { return iso(QDate::currentDate()); }

} // namespace MigrationFixture

namespace MigrationFixture {

// An office of the old register with every column the branch phase needs.
inline QVariantMap oldOffice(const QVariant &bank, const QVariant &number, const QVariant &name = QStringLiteral("MAIN BRANCH"))
{
    return {{"BRNCH_BK_CD", bank},          {"BRNCH_BRNCH_NO", number}, {"BRNCH_NAME", name},
            {"BRNCH_CNTR_CD", "001"},       {"BRNCH_DIST_CD", "002"},   {"BRNCH_POP_RNG_GRP_CD", "3"},
            {"BRNCH_DEV_BLK_CD", "00201"},  {"BRNCH_STAT_IND", "0"},    {"BRNCH_ADDR", "1, MAIN ROAD"},
            {"BRNCH_USR_CD", "OLDUSR"},     {"BRNCH_USR_DT", "2004-02-03 10:11:12"}};
}

// A bank of the old bank tables with every column the bank phase needs.
inline QVariantMap oldBank(const QString &code, const QString &opened = QStringLiteral("1969-07-19 00:00:00"))
{
    return {{"BK_CD", code},        {"BK_WRK_CD", "W" + code}, {"BK_GRP_CD", "2"},       {"BK_NAME", "BANK " + code},
            {"BK_HO_ST", "09"},     {"BK_HO_DIST", "001"},     {"BK_HO_CITY", 12},        {"BK_SCH_UNSCH_FLG", "Y"},
            {"BK_STAT", "0"},       {"BK_DT_OF_OPEN", opened}, {"BK_TOVRIM_RO_CD", "5"}, {"BK_USR_CD", "OLDUSR"},
            {"BK_USR_DT", "2001-05-06 07:08:09"}};
}

inline QVariantMap with(QVariantMap row, const QVariantMap &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

} // namespace MigrationFixture

// The frame of a migration test: a fresh installation and old database for
// each case, and, for the window tests, a main window to open it in.
class MigrationTestCase : public QObject
{
    Q_OBJECT

protected:
    explicit MigrationTestCase(bool withMainWindow = false) : m_withMainWindow(withMainWindow) {}
    // Runs after the installation and the old database are made.
    virtual void prepare() {}

    OldDatabaseFixture m_old;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<WindowDriver::Host> m_host;

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        QVERIFY(m_home->install());
        m_old.reset();
        if (m_withMainWindow) {
            m_host = std::make_unique<WindowDriver::Host>();
            QVERIFY(m_host->ready());
        }
        prepare();
    }
    void cleanup()
    {
        m_host.reset();
        m_home.reset();
    }

private:
    bool m_withMainWindow;
};
