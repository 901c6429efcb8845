#include "Prompt.h"
#include "TestHome.h"
#include "frmCalendar.h"

#include <QCalendarWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

// A window that asks the calendar for a date and records what it hears back.
class CallerWindow : public QWidget
{
    Q_OBJECT

public:
    struct Result {
        QString text;
        QDate date;
        bool enabled;
    };
    Q_INVOKABLE void LookUpResult(const QString &text) { results.append({text, gCalendarDate, isEnabled()}); }
    QList<Result> results;
};

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickPicksDateAndReleasesCaller();
    void enterPicksSelectedDate();
    void secondLookUpKeepsFirstCaller();
    void closingWithoutDateReleasesCaller();
    void escapeClosesWhatIsOpenInTheCalendarFirst();
    void callerWithoutLookUpResult();
    void callerGoneWhileWaiting();
    void callerOutsideWorkspace();
    void workspaceGoneWhileOpen();

private:
    // A main window with a workspace holding `count` caller windows.
    CallerWindow *addCaller();
    static QCalendarWidget *monthView();
    static QTableView *grid();
    static void clickDay(int day);
    static QWidget *calendarFrame();

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QMainWindow> m_main;
    QMdiArea *m_area = nullptr;
};

void TestCalendar::init()
{
    m_home = std::make_unique<TestHome>();
    gCalendarDate = QDate();
    m_main = std::make_unique<QMainWindow>();
    m_area = new QMdiArea;
    m_main->setCentralWidget(m_area);
    m_main->resize(1000, 800);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestCalendar::cleanup()
{
    if (frmCalendar *calendar = frmCalendar::current())
        delete calendar;
    m_main.reset();
    m_home.reset();
}

CallerWindow *TestCalendar::addCaller()
{
    auto *caller = new CallerWindow;
    m_area->addSubWindow(caller)->show();
    return caller;
}

QCalendarWidget *TestCalendar::monthView()
{
    return frmCalendar::current() ? frmCalendar::current()->findChild<QCalendarWidget *>("MonthView1") : nullptr;
}

QTableView *TestCalendar::grid()
{
    return monthView()->findChild<QTableView *>();
}

QWidget *TestCalendar::calendarFrame()
{
    frmCalendar *calendar = frmCalendar::current();
    auto *frame = qobject_cast<QMdiSubWindow *>(calendar->parentWidget());
    return frame ? static_cast<QWidget *>(frame) : calendar;
}

// Clicks the cell of `day` of the month shown.
void TestCalendar::clickDay(int day)
{
    QTableView *view = grid();
    QAbstractItemModel *model = view->model();
    // Rows of the first week may hold days of the month before; search from the second.
    for (int row = 1; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toInt() == day) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
    QFAIL("day not shown");
}

void TestCalendar::clickPicksDateAndReleasesCaller()
{
    CallerWindow *caller = addCaller();
    CallerWindow *other = addCaller();
    m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(other->parentWidget()));

    const QVariant result = frmCalendar::LookUp(caller, 1500, 3000);
    QVERIFY(!result.isValid());
    frmCalendar *calendar = frmCalendar::current();
    QVERIFY(calendar);
    QCOMPARE(calendar->windowTitle(), QStringLiteral("Calendar"));
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->caller(), caller);
    QVERIFY(!caller->isEnabled());
    QVERIFY(other->isEnabled());
    // Twips to pixels, within the workspace; a dialog border without minimise and maximise.
    QWidget *frame = calendarFrame();
    QCOMPARE(frame->parentWidget(), m_area->viewport());
    QCOMPARE(frame->pos(), QPoint(100, 200));
    QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_area->activeSubWindow(), frame);

    const QDate shown = monthView()->selectedDate();
    clickDay(15);
    const QDate picked(shown.year(), shown.month(), 15);

    QCOMPARE(gCalendarDate, picked);
    QCOMPARE(caller->results.size(), 1);
    QCOMPARE(caller->results.first().text, QString());
    QCOMPARE(caller->results.first().date, picked);
    QVERIFY(!caller->results.first().enabled);  // still held while it takes the date
    QVERIFY(other->results.isEmpty());

    QVERIFY(caller->isEnabled());
    QCOMPARE(m_area->activeSubWindow(), caller->parentWidget());
    QTRY_VERIFY(!frmCalendar::current());
    QTRY_COMPARE(m_area->subWindowList().size(), 2);
    QVERIFY(Prompt::shown().isEmpty());
}

void TestCalendar::enterPicksSelectedDate()
{
    CallerWindow *caller = addCaller();
    frmCalendar::LookUp(caller, 0, 0);
    monthView()->setSelectedDate(QDate(2023, 2, 28));
    QTest::keyClick(grid(), Qt::Key_Down);  // a week on
    QTest::keyClick(grid(), Qt::Key_Return);

    QCOMPARE(gCalendarDate, QDate(2023, 3, 7));
    QCOMPARE(caller->results.size(), 1);
    QVERIFY(caller->isEnabled());
    QTRY_VERIFY(!frmCalendar::current());
}

void TestCalendar::secondLookUpKeepsFirstCaller()
{
    CallerWindow *first = addCaller();
    CallerWindow *second = addCaller();
    frmCalendar::LookUp(first, 1500, 1500);
    frmCalendar *calendar = frmCalendar::current();

    frmCalendar::LookUp(second, 3000, 4500);
    QCOMPARE(Prompt::shownTexts(),
             QStringList{QStringLiteral("Calendar already in use.\nPlease complete previous request.")});
    QCOMPARE(Prompt::shown().first().buttons, Prompt::Buttons(Prompt::Ok));
    QCOMPARE(frmCalendar::current(), calendar);
    QCOMPARE(calendar->caller(), first);
    QVERIFY(!first->isEnabled());
    QVERIFY(second->isEnabled());
    QCOMPARE(calendarFrame()->pos(), QPoint(200, 300));
    QCOMPARE(m_area->subWindowList().size(), 3);  // still one calendar

    clickDay(10);
    QCOMPARE(first->results.size(), 1);
    QVERIFY(second->results.isEmpty());
    QVERIFY(first->isEnabled());
}

void TestCalendar::closingWithoutDateReleasesCaller()
{
    CallerWindow *first = addCaller();
    CallerWindow *second = addCaller();
    gCalendarDate = QDate(2020, 1, 1);

    // Escape, then the frame's close box: either way no date and the caller is free.
    frmCalendar::LookUp(first, 0, 0);
    QTest::keyClick(grid(), Qt::Key_Escape);
    QVERIFY(first->isEnabled());
    QTRY_VERIFY(!frmCalendar::current());

    frmCalendar::LookUp(second, 0, 0);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(frmCalendar::current()->caller(), second);
    calendarFrame()->close();
    QVERIFY(second->isEnabled());
    QTRY_VERIFY(!frmCalendar::current());

    QVERIFY(first->results.isEmpty());
    QVERIFY(second->results.isEmpty());
    QCOMPARE(gCalendarDate, QDate(2020, 1, 1));
    QTRY_COMPARE(m_area->subWindowList().size(), 2);
}

// Escape ends the year being typed, or closes the list of months, before it
// closes the calendar; the caller waits meanwhile.
void TestCalendar::escapeClosesWhatIsOpenInTheCalendarFirst()
{
    CallerWindow *caller = addCaller();
    frmCalendar::LookUp(caller, 0, 0);
    QPointer<frmCalendar> calendar = frmCalendar::current();
    const QDate shown(monthView()->yearShown(), monthView()->monthShown(), 1);

    auto *yearButton = monthView()->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    QVERIFY(yearButton);
    QTest::mouseClick(yearButton, Qt::LeftButton);
    auto *year = monthView()->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(year && year->isVisible());
    QTest::keyClick(year, Qt::Key_1);
    QTest::keyClick(year, Qt::Key_Escape);
    QVERIFY(!year->isVisible());
    QCOMPARE(monthView()->yearShown(), shown.year());

    auto *monthButton = monthView()->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(monthButton && monthButton->menu());
    // The list runs until it closes.
    bool listed = false;
    QTimer::singleShot(0, monthButton, [&listed] {
        listed = QApplication::activePopupWidget();
        if (listed)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    });
    QTimer::singleShot(5000, monthButton->menu(), &QMenu::close); // never blocks the test
    monthButton->showMenu();
    QVERIFY(listed);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(monthView()->monthShown(), shown.month());

    QVERIFY(calendar);
    QVERIFY(!caller->isEnabled());
    QTest::keyClick(grid(), Qt::Key_Escape);
    QTRY_VERIFY(!calendar);
    QVERIFY(caller->isEnabled());
    QVERIFY(caller->results.isEmpty());
}

void TestCalendar::callerWithoutLookUpResult()
{
    auto *plain = new QWidget;
    m_area->addSubWindow(plain)->show();
    frmCalendar::LookUp(plain, 0, 0);
    QVERIFY(!plain->isEnabled());
    clickDay(20);
    QCOMPARE(gCalendarDate.day(), 20);
    QVERIFY(plain->isEnabled());
    QVERIFY(Prompt::shown().isEmpty());
}

void TestCalendar::callerGoneWhileWaiting()
{
    CallerWindow *first = addCaller();
    frmCalendar::LookUp(first, 0, 0);
    delete first->parentWidget();

    // Nobody waits any more: the next window may use the calendar.
    CallerWindow *second = addCaller();
    frmCalendar::LookUp(second, 0, 0);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(frmCalendar::current()->caller(), second);
    clickDay(12);
    QCOMPARE(second->results.size(), 1);
}

void TestCalendar::callerOutsideWorkspace()
{
    CallerWindow caller;
    caller.show();
    frmCalendar::LookUp(&caller, 1500, 1500);
    frmCalendar *calendar = frmCalendar::current();
    QVERIFY(calendar->isWindow());
    QVERIFY(calendar->windowFlags().testFlag(Qt::Tool));  // kept off the task bar
    QCOMPARE(calendar->pos(), QPoint(100, 100));
    clickDay(3);
    QCOMPARE(caller.results.size(), 1);
    QVERIFY(caller.isEnabled());
}

void TestCalendar::workspaceGoneWhileOpen()
{
    CallerWindow *caller = addCaller();
    frmCalendar::LookUp(caller, 0, 0);
    m_main.reset();
    QVERIFY(!frmCalendar::current());

    // A later request opens a new calendar.
    CallerWindow standalone;
    standalone.show();
    frmCalendar::LookUp(&standalone, 0, 0);
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(frmCalendar::current()->caller(), &standalone);
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
