#include "ReturnFixture.h"

#include "Db.h"
#include "Global.h"
#include "Prompt.h"

#include <QtTest>

bool ReturnFixture::installBank(const std::function<void()> &wire)
{
    m_host.reset();
    m_home.reset();
    m_home = std::make_unique<TestHome>();
    if (!m_home->install())
        return false;
    wire();
    return true;
}

bool ReturnFixture::showHost()
{
    m_host = std::make_unique<WindowDriver::Host>();
    return m_host->ready();
}

void ReturnFixture::tearDown()
{
    const int pending = Prompt::pendingAnswers();
    m_host.reset();
    m_home.reset();
    QCOMPARE(pending, 0);
}

void ReturnFixture::save(bool yes)
{
    WindowDriver::answer(yes ? QMessageBox::Yes : QMessageBox::No);
    m_host->toolbar(QStringLiteral("Save"));
}

bool ReturnData::seedStates(const QList<std::pair<QString, QString>> &states)
{
    int id = 0;
    for (const auto &[code, name] : states)
        if (!Db::run(gConnMaster(),
                     "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME, START_DATE) VALUES (?, ?, ?, '2000-01-01')",
                     {++id, code, name}))
            return false;
    return true;
}
