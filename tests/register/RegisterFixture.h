#pragma once

// Reference data and register rows for the tests of the register windows.

#include "Db.h"
#include "Global.h"
#include "HelpResolvers.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "TestHome.h"
#include "WindowDriver.h"
#include "Wiring.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QtTest>
#include <memory>

namespace RegisterFixture {

// One state, one district, two centres (the first of an urban population,
// group 5; the second of a population that no band holds), a development
// block, two banks, an A.D. centre.
inline bool seedMasters()
{
    return Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (1, '27', 'MAHARASHTRA')")
           && Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD) "
                                     "VALUES (1, '517', 'PUNE', '27')")
           && Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_NAME, CNTR_CD, CNTR_POP) "
                                     "VALUES (1, 1, 'PUNE CITY', '001', 120000), (2, 2, 'NOWHERE', '002', -5)")
           && Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (1, '517'), (2, '517')")
           && Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DEV_BLK (DEV_BLK_TRAN_ID, DEV_BLK_CD, DEV_BLK_NAME, "
                                     "DEV_BLK_DIST_CD) VALUES (1, '51701', 'HAVELI', '517')")
           && Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_BK (BK_TRAN_ID, BK_CD, BK_NAME, BK_GRP_CD) VALUES "
                                     "(1, '999', 'TEST BANK', '01'), (2, '888', 'OTHER BANK', '02')")
           && Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_AD_CNTR (AD_CNTR_CD, AD_CNTR_NAME) VALUES ('14', 'MUMBAI AD')")
           && Db::run(gConnMain(), "INSERT OR IGNORE INTO ZEV_KUL_M_BK_GRP (BK_GRP_CD, BK_GRP_NAME) VALUES "
                                   "('01', 'PUBLIC SECTOR'), ('02', 'PRIVATE SECTOR')");
}

// A register row from column/value pairs.
inline bool insertOffice(const QVariantMap &values)
{
    QStringList columns, marks;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    return Db::run(gConnMain(),
                   QStringLiteral("INSERT INTO ZEV_KUL_M_BRNCH (%1) VALUES (%2)").arg(columns.join(','), marks.join(',')),
                   binds);
}

// The register row of a bank and number, every column by name; empty when none.
inline QSqlRecord office(const QString &bank, const QString &number)
{
    QSqlQuery q(gConnMain());
    q.prepare("SELECT * FROM ZEV_KUL_M_BRNCH WHERE BRNCH_BK_CD = ? AND BRNCH_BRNCH_NO = ?");
    q.addBindValue(bank);
    q.addBindValue(number);
    if (!q.exec() || !q.next())
        return QSqlRecord();
    return q.record();
}

inline int offices()
{
    return Db::scalar(gConnMain(), "SELECT count(*) FROM ZEV_KUL_M_BRNCH").value_or(-1).toInt();
}

// A new installation with the register's windows and lookups wired, and a
// main window in which the clerk opens a window by its name.
class Session
{
public:
    // Installs and seeds; false (with the failure reported) when that fails.
    bool start()
    {
        m_home = std::make_unique<TestHome>();
        if (!m_home->install())
            return false;
        wireRegisterWindows();
        wireLookups();
        wireRegisterLookups();
        return seedMasters();
    }
    // The main window comes after the rows the test adds to the register.
    bool show()
    {
        m_host = std::make_unique<WindowDriver::Host>();
        return m_host->ready();
    }
    QWidget *open(const QString &name) { return m_host->main()->openWindow(name); }
    WindowDriver::Host &host() { return *m_host; }
    QString folder() const { return m_home->folder(); }
    // Closes everything; false when a scripted answer was never asked for.
    bool finish()
    {
        m_host.reset();
        const bool answered = Prompt::pendingAnswers() == 0;
        HelpResolvers::clear();
        m_home.reset();
        return answered;
    }

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<WindowDriver::Host> m_host;
};

} // namespace RegisterFixture
