#include "ReturnFixture.h"

#include "CheckTable.h"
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
    WindowDriver::answer(yes ? Prompt::Yes : Prompt::No);
    m_host->toolbar(QStringLiteral("Save"));
}

void ReturnFixture::toolbarSaveRefuses(QWidget *window, const QString &box, const QString &typed,
                                       const QString &message, const QString &table)
{
    Prompt::takeShown();
    auto *typedInto = WindowDriver::child<QWidget>(window, box.toLatin1().constData());
    QVERIFY2(typedInto, qPrintable(box));
    CheckTable::showPage(typedInto);
    WindowDriver::type(typedInto, typed);
    m_host->toolbar(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QCOMPARE(ReturnData::storedCount(table), 0);
}

void ReturnFixture::newAndDeleteAskBeforeDroppingTyping(QWidget *window, const char *numberBox, const char *typedBox)
{
    using namespace WindowDriver;
    const QString number = textOf(window, numberBox);
    for (const QString command : {QStringLiteral("New"), QStringLiteral("Delete")}) {
        m_host->toolbar(command);
        QVERIFY2(Prompt::shown().isEmpty(), qPrintable(command + ": " + Prompt::shownTexts().join('|')));
        QCOMPARE(textOf(window, numberBox), number);

        type(child<QWidget>(window, typedBox), QStringLiteral("typed"));
        const QString typed = textOf(window, typedBox);
        QVERIFY(!typed.isEmpty());
        answer(Prompt::No);
        m_host->toolbar(command);
        QCOMPARE(Prompt::shownTexts(), QStringList{ReturnData::kReallyCloseForm});
        QCOMPARE(textOf(window, typedBox), typed);
        QCOMPARE(textOf(window, numberBox), number);
        Prompt::takeShown();

        answer(Prompt::Yes);
        m_host->toolbar(command);
        QCOMPARE(Prompt::shownTexts(), QStringList{ReturnData::kReallyCloseForm});
        QCOMPARE(textOf(window, typedBox), QString());
        QCOMPARE(textOf(window, numberBox), number);
        Prompt::takeShown();
    }
}

QString ReturnFixture::saveWatching(QWidget *window, const char *numberBox)
{
    QString shown;
    Prompt::whileShown([&](const Prompt::Shown &message) {
        if (message.text != ReturnData::kReallySave)
            shown = WindowDriver::textOf(window, numberBox);
    });
    save();
    Prompt::whileShown({});
    return shown;
}

OutOfDateWindow::Window ReturnFixture::outOfDateReturns(QWidget *window, const QString &form, const QString &type,
                                                        const std::function<void()> &typeNew, const QString &newName)
{
    OutOfDateWindow::Window w;
    w.window = window;
    w.host = m_host.get();
    w.folder = m_home->folder();
    w.table = QStringLiteral("ZEV_KUL_T_%1").arg(form);
    w.numberColumn = form + QStringLiteral("_ID");
    w.orderBy = w.numberColumn;
    w.numberBox = QStringLiteral("txt%1_ID").arg(form).toLatin1();
    w.nameBox = QStringLiteral("txt%1_BRNCH_NAME").arg(form).toLatin1();
    w.nameColumn = form + QStringLiteral("_BRNCH_NAME");
    w.newName = newName;
    w.typeNew = typeNew;
    w.load = [window, box = w.numberBox](const QString &number) {
        WindowDriver::pickFromLookup(WindowDriver::child<QWidget>(window, box.constData()), number);
    };
    w.changeSql =
        QStringLiteral("UPDATE %1 SET %2 = 'SECOND CLERK' WHERE %3 = ?").arg(w.table, w.nameColumn, w.numberColumn);
    w.deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(w.table, w.numberColumn);
    w.insertSql = QStringLiteral("INSERT INTO %1 (%2, %3_BRNCH_TYPE, %4) VALUES (?, '%5', 'SECOND CLERK')")
                      .arg(w.table, w.numberColumn, form, w.nameColumn, type);
    w.changedRefusal = [](const QString &number) {
        return QStringLiteral("Return %1 has been changed by someone else since it was read; nothing was saved. "
                              "Read the return again and make the change again.")
            .arg(number);
    };
    w.goneRefusal = [](const QString &number) {
        return QStringLiteral("Return %1 no longer exists; nothing was saved.").arg(number);
    };
    w.takenShows = [](const QString &, const QString &next) { return ReturnData::savedUnder(next.toInt()); };
    // A Proforma I return loaded and saved unchanged is stored again.
    w.unchangedStoredAgain = form == QLatin1String("PRFM1");
    return w;
}

QString ReturnData::today() { return Global::FormatDate(QDate::currentDate()); }

int ReturnData::storedCount(const QString &table)
{
    return Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM %1").arg(table)).value_or(-1).toInt();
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

bool ReturnData::seedDistrictOfStateTwo()
{
    return Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME, START_DATE) VALUES "
                                  "(101, '01', 'STATE ONE', '2000-01-01'), (102, '02', 'STATE TWO', '2000-01-01')")
           && Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_DIST (DIST_TRANS_ID, DIST_CD, DIST_NAME, DIST_ST_CD, START_DATE) "
                                     "VALUES (122, '022', 'DISTRICT TWENTY-TWO', '02', '2000-01-01')");
}

bool ReturnData::refuseWrites(const QString &event)
{
    return Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                                    .arg(event, kFull));
}

bool ReturnData::allowWrites() { return Db::run(gConnMain(), "DROP TRIGGER temp.refuse"); }

bool ReturnData::takeAway(const QString &table)
{
    return Db::run(gConnMain(), QStringLiteral("ALTER TABLE %1 RENAME TO %1_AWAY").arg(table));
}

bool ReturnData::bringBack(const QString &table)
{
    return Db::run(gConnMain(), QStringLiteral("ALTER TABLE %1_AWAY RENAME TO %1").arg(table));
}

namespace {

// Empty when exactly `count` messages were shown and the last has the
// title `title` and a text that holds `marks` and `why`.
QString lastToldFault(int count, const QString &title, const QString &marks, const QString &why, const char *what)
{
    const QList<Prompt::Shown> shown = Prompt::shown();
    if (shown.size() == count && count > 0 && shown.last().title == title && shown.last().text.contains(marks)
        && shown.last().text.contains(why))
        return {};
    QStringList seen;
    for (const Prompt::Shown &message : shown)
        seen << message.title + QStringLiteral(": ") + message.text;
    return QStringLiteral("%1 messages shown where the last of %2 should tell %3 \"%4\": %5")
        .arg(shown.size())
        .arg(count)
        .arg(QLatin1String(what), why, seen.join(QStringLiteral(" | ")));
}

} // namespace

QString ReturnData::administratorToldFault(int count, const QString &why)
{
    return lastToldFault(count, QStringLiteral("Contact Administrator"), QString(), why, "the administrator of");
}

QString ReturnData::readFailureToldFault(int count, const QString &why)
{
    return lastToldFault(count, Global::AppTitle(), QStringLiteral("could not be read"), why,
                         "of a read that failed,");
}
