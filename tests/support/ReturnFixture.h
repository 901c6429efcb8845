#pragma once

// What every return window test starts from and ends with: a test bank
// installed on a fresh program folder, the lookups and windows wired, states
// in the master, and the main window shown; at the end, every scripted answer
// used up. A test class takes it in beside QObject.

#include "OutOfDateWindow.h"
#include "TestHome.h"
#include "WindowDriver.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class ReturnFixture
{
protected:
    // Installs the test bank on a fresh program folder and runs `wire` (the
    // lookups and windows the test needs). False when the installation fails.
    bool installBank(const std::function<void()> &wire);
    // Shows the main window; false when it is not shown and active.
    bool showHost();
    // Closes the main window and the program folder, then checks that no
    // scripted answer was left over.
    void tearDown();
    // Saves from the toolbar, answering the question with Yes (or No).
    void save(bool yes = true);
    // Types `typed` into the box `box` of `window` (its page brought forward
    // first) and saves from the toolbar without leaving the box: the save
    // shows `message` alone, asks nothing, and `table` stays empty.
    void toolbarSaveRefuses(QWidget *window, const QString &box, const QString &typed, const QString &message,
                            const QString &table);
    // The toolbar's New, then its Delete, on a return of `window` that was
    // never stored: without typing, each starts a new return at once; with
    // text typed into `typedBox`, each asks the window's close question
    // first, where No keeps everything and Yes starts a new return under the
    // same number. Never the question of a delete.
    void newAndDeleteAskBeforeDroppingTyping(QWidget *window, const char *numberBox, const char *typedBox);
    // Saves from the toolbar with Yes; the text of the window's number box
    // while the message that follows the question was up.
    QString saveWatching(QWidget *window, const char *numberBox);
    // The return window `window` of the return table of `form` ("PRFM1" or
    // "PRFM2") for the cases of a save that is out of date: returns of
    // branch type `type`, a return found through its number's lookup, a
    // new one typed by `typeNew` and named `newName`, each new return
    // stored under the next free number at its save.
    OutOfDateWindow::Window outOfDateReturns(QWidget *window, const QString &form, const QString &type,
                                             const std::function<void()> &typeNew, const QString &newName);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<WindowDriver::Host> m_host;
};

// The fixture of the test of one window, of kind W, that a menu entry opens.
template<typename W>
class ReturnWindowFixture : public ReturnFixture
{
protected:
    explicit ReturnWindowFixture(const char *menuName) : m_menuName(QLatin1String(menuName)) {}

    // Opens the window from its menu entry; nullptr when what opens is not one.
    W *open()
    {
        m_window = qobject_cast<W *>(m_host->openFromMenu(m_menuName));
        return m_window;
    }
    void tearDown()
    {
        m_window = nullptr;
        ReturnFixture::tearDown();
    }

    W *m_window = nullptr;

private:
    QString m_menuName;
};

namespace ReturnData {

// The question before a save and the word after it.
inline const QString kReallySave = QStringLiteral("Do you really want to Save?");
inline const QString kSaved = QStringLiteral("Record saved");
inline const QString kReallyCloseForm = QStringLiteral("Do you really want to close this form?");
// The word after the save of a new return, with the number it was stored under.
inline QString savedUnder(int number)
{
    return QStringLiteral("Record saved under number %1").arg(number);
}

// Today as the date boxes show it.
QString today();
// The returns stored in `table`; -1 when it cannot be read.
int storedCount(const QString &table);

// The states of the master, each (code, name), numbered from 1 in order.
bool seedStates(const QList<std::pair<QString, QString>> &states);

// States 01 and 02 and district 022 of state 02, beside what the test seeds.
bool seedDistrictOfStateTwo();

// The reason a refused write gives.
inline const QString kFull = QStringLiteral("disk is full");
// Refuses the writes of `event` ("INSERT ON main.T", "UPDATE OF C ON main.T")
// as a full disk would, until allowWrites.
bool refuseWrites(const QString &event);
bool allowWrites();
// Takes `table` away, as if it could not be read, until bringBack.
bool takeAway(const QString &table);
bool bringBack(const QString &table);

// Empty when exactly `count` messages were shown and the last tells the
// administrator of a failure, its text naming `why`; otherwise what was shown.
QString administratorToldFault(int count, const QString &why = QString());
// Empty when exactly `count` messages were shown and the last tells, in
// plain words under the program's title, that the database could not be
// read, naming `why`; otherwise what was shown.
QString readFailureToldFault(int count, const QString &why = QString());

} // namespace ReturnData

// Verifies in a test function that the last of `count` messages shown tells
// the administrator of a failure naming `why` (any failure when empty).
#define VERIFY_ADMINISTRATOR_TOLD(count, why)                                                                          \
    do {                                                                                                               \
        const QString fault_ = ReturnData::administratorToldFault((count), (why));                                     \
        QVERIFY2(fault_.isEmpty(), qPrintable(fault_));                                                                \
    } while (false)

// Verifies in a test function that the last of `count` messages shown tells
// plainly of a read that failed, naming `why` (any when empty).
#define VERIFY_READ_FAILURE_TOLD(count, why)                                                                           \
    do {                                                                                                               \
        const QString fault_ = ReturnData::readFailureToldFault((count), (why));                                       \
        QVERIFY2(fault_.isEmpty(), qPrintable(fault_));                                                                \
    } while (false)
