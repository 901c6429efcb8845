#pragma once

// Shared helpers of the Proforma I tests: a fresh installation whose return
// table starts empty, and returns written straight into the table.

#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "TestHome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QtTest>
#include <memory>

namespace Proforma1Fixture {

// One return, written directly; the columns not named stay NULL.
inline bool addReturn(int id, const QString &type, const QString &name = QString(), const QVariantMap &more = {})
{
    QString columns = QStringLiteral("PRFM1_ID, PRFM1_BRNCH_TYPE, PRFM1_BRNCH_NAME");
    QString marks = QStringLiteral("?, ?, ?");
    QVariantList binds{id, type, name.isNull() ? QVariant() : QVariant(name)};
    for (auto it = more.cbegin(); it != more.cend(); ++it) {
        columns += QStringLiteral(", ") + it.key();
        marks += QStringLiteral(", ?");
        binds << it.value();
    }
    return Db::run(gConnMain(), QStringLiteral("INSERT INTO ZEV_KUL_T_PRFM1 (%1) VALUES (%2)").arg(columns, marks), binds);
}

inline int returnCount(const QString &condition = QString(), const QVariantList &binds = {})
{
    QString sql = QStringLiteral("SELECT count(*) FROM ZEV_KUL_T_PRFM1");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return Db::scalar(gConnMain(), sql, binds).value_or(-1).toInt();
}

inline QVariant column(int id, const QString &name)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT %1 FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_ID = ?").arg(name), {id})
        .value_or(QVariant());
}

// Makes every statement that writes `column` fail with "refused by test":
// the INSERT of a return (which writes every column) and an UPDATE of it.
inline bool refuseWritesOf(const QString &column)
{
    return Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse_%1 BEFORE UPDATE OF %1 ON ZEV_KUL_T_PRFM1 "
                                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                                    .arg(column))
           && Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse_new_%1 BEFORE INSERT ON ZEV_KUL_T_PRFM1 "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                                       .arg(column));
}

inline bool allowWritesOf(const QString &column)
{
    return Db::run(gConnMain(), QStringLiteral("DROP TRIGGER refuse_%1").arg(column))
           && Db::run(gConnMain(), QStringLiteral("DROP TRIGGER refuse_new_%1").arg(column));
}

// Takes the return table away (and gives it back), so that every statement on it fails.
inline bool hideReturnTable(bool hide)
{
    return Db::run(gConnMain(), hide ? QStringLiteral("ALTER TABLE ZEV_KUL_T_PRFM1 RENAME TO PRFM1_AWAY")
                                     : QStringLiteral("ALTER TABLE PRFM1_AWAY RENAME TO ZEV_KUL_T_PRFM1"));
}

} // namespace Proforma1Fixture

// Base of the Proforma I test classes: a fresh installation for every test
// function, with no returns.
class Proforma1TestCase : public QObject
{
protected:
    bool freshInstall()
    {
        m_home = std::make_unique<TestHome>();
        return m_home->install() && Db::run(gConnMain(), QStringLiteral("DELETE FROM ZEV_KUL_T_PRFM1"));
    }
    void dropInstall()
    {
        QCOMPARE(Prompt::pendingAnswers(), 0);
        QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
        m_home.reset();
    }

    std::unique_ptr<TestHome> m_home;
};
