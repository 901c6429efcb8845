#pragma once

// Shared helpers of the master-class tests.

#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "TestHome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtTest>
#include <memory>

namespace MastersFixture {

// The version-number sequences of the versioned masters, on the database of
// their table. Created when the installation has none yet.
inline bool ensureSequences()
{
    const QStringList master = {"ZEV_KUL_S_ST", "ZEV_KUL_S_DIS", "ZEV_KUL_S_CNTR", "ZEV_KUL_S_DEV_BLK", "ZEV_KUL_S_BK"};
    const QStringList main = {"ZEV_KUL_S_CT"};
    const QString sql = QStringLiteral("INSERT OR IGNORE INTO ZEV_SEQUENCE (SEQ_NAME, LAST_VALUE) VALUES (?, 0)");
    for (const QString &s : master)
        if (!Db::run(gConnMaster(), sql, {s}))
            return false;
    for (const QString &s : main)
        if (!Db::run(gConnMain(), sql, {s}))
            return false;
    return true;
}

// Empties tables of a new installation so that a test starts from its own
// rows only (the seed fills some code lists).
inline bool emptyTables(const QSqlDatabase &db, const QStringList &tables)
{
    for (const QString &t : tables)
        if (!Db::run(db, QStringLiteral("DELETE FROM ") + t))
            return false;
    return true;
}

inline int count(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(db, sql, binds).value_or(-1).toInt();
}

inline QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(db, sql, binds).value_or(QVariant());
}

inline QString iso(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// Checks that exactly one message was shown and that it starts with `prefix`.
inline void expectOneMessage(const QString &prefix)
{
    const QStringList texts = Prompt::shownTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(prefix), qPrintable(texts.first()));
}

} // namespace MastersFixture

// Base of the master test classes: a fresh installation for every test
// function, with the listed tables emptied.
class MastersTestCase : public QObject
{
protected:
    bool freshInstall(const QStringList &masterTables, const QStringList &mainTables = {})
    {
        m_home = std::make_unique<TestHome>();
        return m_home->install() && MastersFixture::ensureSequences()
               && MastersFixture::emptyTables(gConnMaster(), masterTables)
               && MastersFixture::emptyTables(gConnMain(), mainTables);
    }
    void dropInstall() { m_home.reset(); }

    std::unique_ptr<TestHome> m_home;
};
