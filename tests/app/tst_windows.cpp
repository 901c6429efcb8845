// Every window of the program as a clerk meets it on a screen of 1366 x 768:
// each page of each window read whole, nothing running into its neighbour.

#include "CheckTable.h"
#include "ChildWindow.h"
#include "Db.h"
#include "ExchangeProgressDialog.h"
#include "Global.h"
#include "GlobalUi.h"
#include "StatusBar.h"
#include "frmBK.h"
#include "frmCalendar.h"
#include "frmlogin.h"
#include "TabPages.h"
#include "MDIMain.h"
#include "RegisterFixture.h"
#include "ReturnFixture.h"
#include "WindowDriver.h"
#include "WindowContract.h"
#include "WindowRegistry.h"
#include "clsMaskEdBox.h"
#include "clsUserAccess.h"
#include "clsTextBox.h"
#include "Wiring.h"

#include <QDir>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QDialog>
#include <QTabBar>
#include <QTableView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QtTest>

#include <memory>
#include <utility>

using namespace WindowDriver;

namespace {

// Whether a button was pressed. What pressing it does (a save, an export, a
// file dialog) is kept from running, so that every button can be tried.
class PressWatch
{
public:
    explicit PressWatch(QAbstractButton *button)
        : m_button(button)
    {
        if (m_button)
            m_watch = QObject::connect(m_button, &QAbstractButton::pressed, m_button, [this] {
                m_pressed = true;
                m_button->blockSignals(true);
            });
    }
    ~PressWatch()
    {
        QObject::disconnect(m_watch);
        if (m_button)
            m_button->blockSignals(false);
    }
    PressWatch(const PressWatch &) = delete;
    PressWatch &operator=(const PressWatch &) = delete;
    bool pressed() const { return m_pressed; }

private:
    QAbstractButton *m_button;
    QMetaObject::Connection m_watch;
    bool m_pressed = false;
};

bool inReach(const QWidget *w) { return w && w->isVisible() && w->isEnabled(); }

// A control of the window that underlines a letter of its caption: a
// button, the label of a box, a frame's title or a page's tab.
struct Letter {
    QWidget *control = nullptr;
    int page = -1; // the tab of a tab bar
    QKeyCombination key;
    QString name() const
    {
        const auto *tabs = qobject_cast<const QTabBar *>(control);
        return tabs ? QStringLiteral("tab ") + tabs->tabText(page) : control->objectName();
    }
    // Where the letter puts the focus, for a control that takes none itself.
    QWidget *target() const
    {
        if (const auto *label = qobject_cast<const QLabel *>(control))
            return label->buddy();
        return control;
    }
};

QList<Letter> lettersOf(QWidget *window)
{
    QList<Letter> letters;
    const auto add = [&letters](QWidget *control, const QString &caption, int page = -1) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            letters.append({control, page, key[0]});
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!inReach(w))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(button, button->text());
        else if (auto *label = qobject_cast<QLabel *>(w); label && inReach(label->buddy()))
            add(label, label->text());
        else if (auto *frame = qobject_cast<QGroupBox *>(w))
            add(frame, frame->title());
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->isTabVisible(page) && tabs->isTabEnabled(page))
                    add(tabs, tabs->tabText(page), page);
    }
    return letters;
}

// The first control of the window that Tab stops at, other than `not`.
QWidget *firstStop(QWidget *window, const QWidget *not1, const QWidget *not2 = nullptr)
{
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && inReach(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && w != not1 && w != not2)
            return w;
    return nullptr;
}

// A box the clerk cannot type into.
bool readOnlyBox(const QWidget *w)
{
    return (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
           && w->property("readOnly").toBool();
}

// Where a clerk starts in the window: its first control that takes typing or
// a choice, in Tab's order.
QWidget *firstControl(QWidget *window)
{
    for (QWidget *w = firstStop(window, nullptr); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && inReach(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && !readOnlyBox(w))
            return w;
    return nullptr;
}

// Whether the control keeps the key that walks for a use of its own: Enter
// presses a button and starts a new line in a remarks box; a list's arrows
// are its own.
bool ownUse(const QWidget *stop, int key)
{
    if (qobject_cast<const QAbstractItemView *>(stop))
        return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    return qobject_cast<const QPushButton *>(stop) || qobject_cast<const QToolButton *>(stop)
           || (qobject_cast<const QPlainTextEdit *>(stop) && !readOnlyBox(stop));
}

// What Escape does in a window once nothing is open over it.
enum class OwnEscape {
    Closes,        // the window closes at once, whatever was typed
    AsksWhenTyped, // "Do you really want to close this form?" once typed into
    None,          // nothing: the window has no Escape of its own
};

OwnEscape ownEscapeOf(const QString &entry)
{
    static const QStringList asks{"mnuProforma1_A", "mnuProforma1_B", "mnuProforma2_A",
                                  "mnuProforma2_B", "frmBranchMaster", "frmNAIOMaster"};
    if (asks.contains(entry))
        return OwnEscape::AsksWhenTyped;
    if (entry == QLatin1String("mnuMenuSecurity"))
        return OwnEscape::None;
    return OwnEscape::Closes;
}

// The first box of the window that takes any typing, in Tab's order (a date
// box refuses a part of a date when it is left).
QLineEdit *firstBox(QWidget *window)
{
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        auto *box = qobject_cast<QLineEdit *>(w);
        if (box && window->isAncestorOf(box) && inReach(box) && (box->focusPolicy() & Qt::TabFocus)
            && !box->isReadOnly() && box->inputMask().isEmpty())
            return box;
    }
    return nullptr;
}

QString nameOf(const QWidget *w)
{
    return w ? w->objectName() + QLatin1Char('(') + w->metaObject()->className() + QLatin1Char(')')
             : QStringLiteral("nothing");
}


} // namespace

class TestWindows : public QObject, private ReturnFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { tearDown(); }

    void everyPageReadsWhole_data() { everyWindow(); }
    void everyPageReadsWhole();
    void dialogsReadWhole();
    void everyWindowFitsTheWorkArea();
    void remarksInViewWithTheTitleBar();
    void sameLookInEveryWindow();
    void tabLeavesEveryMultiLineBox_data() { everyWindow(); }
    void tabLeavesEveryMultiLineBox();
    void everyDateBoxEnteredWithTheMouse_data() { everyWindow(); }
    void everyDateBoxEnteredWithTheMouse();
    void emptyNumberBoxMayBeLeft_data();
    void emptyNumberBoxMayBeLeft();
    void wrongNumberIsStillRefused_data();
    void wrongNumberIsStillRefused();
    void toolbarFromTheKeyboard();
    void pagesFromTheKeyboard_data();
    void pagesFromTheKeyboard();
    void innerPagesFromTheKeyboard();
    void chosenPageTakesTheFocus_data();
    void chosenPageTakesTheFocus();
    void ruleShowsThePageOfItsBox();
    void saveCheckShowsThePageOfItsBox();
    void baseBranchPictureOpensTheBranches();
    void everyLetterActsInItsWindow();
    void menuBarFromTheKeyboard();
    void menuEntryWithoutAMenuFromTheKeyboard_data();
    void menuEntryWithoutAMenuFromTheKeyboard();
    void enterPressesEveryButton();
    void dialogButtonsFromTheKeyboard();
    void noTabStopSwallowsTyping();
    void keysMoveAsTabDoes_data() { everyWindow(); }
    void keysMoveAsTabDoes();
    void everyWindowOpensInItsFirstControl_data() { everyWindow(); }
    void everyWindowOpensInItsFirstControl();
    void walkingKeysChangeNoChoice_data();
    void walkingKeysChangeNoChoice();
    void walksSaveTheSameRow_data();
    void walksSaveTheSameRow();
    void everyControlInsideItsFrame_data() { everyWindow(); }
    void everyControlInsideItsFrame();
    void dismissedLookupsChangeNothing_data();
    void dismissedLookupsChangeNothing();
    void escapeClosesWhatIsOpenFirst_data() { everyWindow(); }
    void escapeClosesWhatIsOpenFirst();

private:
    // Every window the program can open, by the name it is opened under.
    static QStringList windowNames();
    // One row per window.
    static void everyWindow();
    QWidget *open(const QString &entry);
    // The states a window shows beyond the one it opens in, each named and
    // brought about as a clerk does: a new record, a loaded one.
    QList<std::pair<QString, std::function<void(QWidget *)>>> statesOf(const QString &entry);
    // Opens every window of the program in turn, runs `visit` on it and
    // closes it again without its questions.
    void forEveryWindow(const std::function<void(const QString &entry, QWidget *window)> &visit);
};

void TestWindows::init()
{
    QVERIFY(installBank([] {
        WindowRegistry::clear();
        wireAll();
    }));
    QVERIFY(showHost());
}

QStringList TestWindows::windowNames()
{
    WindowRegistry::clear();
    wireAll();
    QStringList names = WindowRegistry::names();
    names.sort();
    return names;
}

void TestWindows::everyWindow()
{
    QTest::addColumn<QString>("entry");
    for (const QString &name : windowNames())
        QTest::newRow(qPrintable(name)) << name;
}

QWidget *TestWindows::open(const QString &entry)
{
    QWidget *window = m_host->main()->openWindow(entry);
    QCoreApplication::processEvents();
    return window;
}

void TestWindows::forEveryWindow(const std::function<void(const QString &, QWidget *)> &visit)
{
    QStringList names = WindowRegistry::names();
    names.sort();
    for (const QString &entry : std::as_const(names)) {
        QWidget *window = open(entry);
        QVERIFY2(window, qPrintable(entry));
        visit(entry, window);
        Prompt::takeShown();
        delete m_host->frameOf(window);
    }
}

void TestWindows::everyPageReadsWhole()
{
    QFETCH(QString, entry);
    QWidget *window = open(entry);
    QVERIFY(window);
    const QString pictures = qEnvironmentVariable("ZEVKUL_PAGE_PICTURES");
    if (!pictures.isEmpty()) {
        QDir().mkpath(pictures);
        const auto tabs = window->findChildren<QTabWidget *>();
        QTabWidget *outer = tabs.isEmpty() ? nullptr : tabs.first();
        const int pages = outer ? outer->count() : 1;
        for (int page = 0; page < pages; ++page) {
            if (outer)
                outer->setCurrentIndex(page);
            QCoreApplication::processEvents();
            m_host->main()->grab().save(QStringLiteral("%1/%2_%3_main.png").arg(pictures, entry).arg(page));
            window->grab().save(QStringLiteral("%1/%2_%3.png").arg(pictures, entry).arg(page));
        }
        if (outer)
            outer->setCurrentIndex(0);
    }
    QStringList faults = layoutFaults(window);
    // The names shown beside codes, as long as the code lists hold them: a
    // name that wraps takes two lines.
    for (QLabel *name : window->findChildren<QLabel *>())
        if (name->wordWrap() && name->text().isEmpty() && name->pixmap().isNull())
            name->setText(QStringLiteral("Category C (linked to a category A/B office)"));
    for (const QString &fault : layoutFaults(window))
        if (!faults.contains(fault))
            faults << fault + QStringLiteral(" (with names)");
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
    Prompt::takeShown();
}

// The windows that the menus do not open: the bank set-up, the login, the
// calendar and the lookup grid.
void TestWindows::dialogsReadWhole()
{
    // With ZEVKUL_PAGE_PICTURES set, each window is also saved as a picture.
    const auto picture = [](QWidget *w, const QString &name) {
        const QString pictures = qEnvironmentVariable("ZEVKUL_PAGE_PICTURES");
        if (!pictures.isEmpty() && QDir().mkpath(pictures))
            w->grab().save(QStringLiteral("%1/%2.png").arg(pictures, name));
    };
    frmBK bank;
    bank.show();
    picture(&bank, QStringLiteral("frmBK"));
    QVERIFY2(layoutFaults(&bank).isEmpty(), qPrintable(layoutFaults(&bank).join(u'\n')));
    frmlogin login;
    login.show();
    picture(&login, QStringLiteral("frmlogin"));
    QVERIFY2(layoutFaults(&login).isEmpty(), qPrintable(layoutFaults(&login).join(u'\n')));
    QWidget *window = open(QStringLiteral("mnuProforma1_B"));
    QVERIFY(window);
    frmCalendar::LookUp(window, 0, 0);
    QVERIFY(frmCalendar::current());
    picture(frmCalendar::current(), QStringLiteral("frmCalendar"));
    QVERIFY2(layoutFaults(frmCalendar::current()).isEmpty(),
             qPrintable(layoutFaults(frmCalendar::current()).join(u'\n')));
    frmCalendar::current()->close();
    QStringList faults;
    Prompt::pushModalHandler([&faults, picture](QDialog *grid) {
        grid->show();
        picture(grid, QStringLiteral("frmGrid"));
        faults = layoutFaults(grid);
        grid->reject();
        return grid->result();
    });
    QTest::keyClick(child<QLineEdit>(window, "txtPRFM1_ID"), Qt::Key_F2);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    Prompt::takeShown();

    // The progress of an import, with its window's whole title.
    QWidget *import = open(QStringLiteral("mnuImportProforma1"));
    QVERIFY(import);
    {
        ExchangeProgressDialog progress(import, QStringLiteral("Importing returns: %1 of %2"), true);
        progress.report(5, 12);
        picture(&progress, QStringLiteral("prgExchange"));
        QCOMPARE(progress.windowTitle(), import->windowTitle());
        QVERIFY2(layoutFaults(&progress).isEmpty(), qPrintable(layoutFaults(&progress).join(u'\n')));
    }
}

// Every window stands whole in the work area of a screen of 1366 x 768: its
// title bar stays in view whichever of its boxes the clerk reaches, the last
// one too.
void TestWindows::everyWindowFitsTheWorkArea()
{
    QMdiArea *area = m_host->main()->mdiArea();
    QStringList faults;
    forEveryWindow([&](const QString &entry, QWidget *window) {
        QWidget *frame = m_host->frameOf(window);
        const QRect shown = area->viewport()->rect();
        if (!shown.contains(frame->frameGeometry()))
            faults << QStringLiteral("%1: %2 x %3 pixels in a work area of %4 x %5")
                          .arg(entry)
                          .arg(frame->frameGeometry().width())
                          .arg(frame->frameGeometry().height())
                          .arg(shown.width())
                          .arg(shown.height());
        // Shift+Tab from the first box reaches the last.
        if (QWidget *first = firstStop(window, nullptr)) {
            first->setFocus(Qt::TabFocusReason);
            leave(first, true);
            if (!shown.contains(frame->frameGeometry()))
                faults << entry + QStringLiteral(": its last box moves the window out of view");
        }
    });
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
}

// The remarks of the Proforma II branch window, its last box, are reached
// with the window's title bar in view.
void TestWindows::remarksInViewWithTheTitleBar()
{
    QWidget *window = open(QStringLiteral("mnuProforma2_A"));
    QVERIFY(window);
    auto *remarks = child<QPlainTextEdit>(window, "txtPRFM2_TRAN_REMARKS");
    QWidget *viewport = m_host->main()->mdiArea()->viewport();
    QWidget *frame = m_host->frameOf(window);
    const auto inView = [viewport](QWidget *w) {
        return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
    };
    clickInto(child<QLineEdit>(window, "txtcomothers"));
    for (int i = 0; i < 10 && QApplication::focusWidget() != remarks; ++i)
        leave(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget(), remarks);
    QVERIFY(inView(remarks));
    QCOMPARE(frame->y(), 0);
    Prompt::takeShown();
}

// What stands for the same in every window looks the same: "New Record" in
// red, the date hints, the population of a centre.
void TestWindows::sameLookInEveryWindow()
{
    QStringList names = WindowRegistry::names();
    names.sort();
    QMap<QString, QString> newRecord, hints, population;
    QStringList otherIcons, rowsOfTwoColours, lockedLookingOpen;
    const QImage programIcon = Global::ProgramIcon().pixmap(16).toImage();
    for (const QString &entry : std::as_const(names)) {
        QWidget *window = open(entry);
        QVERIFY(window);
        if (m_host->frameOf(window)->windowIcon().pixmap(16).toImage() != programIcon)
            otherIcons << entry;
        // The captions of one row of boxes, in one colour.
        QMultiMap<std::pair<QWidget *, int>, QLabel *> rows;
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->text().trimmed().endsWith(u':') && !label->isHidden() && !label->wordWrap())
                rows.insert({label->parentWidget(), label->geometry().center().y() / 4}, label);
        for (const auto &row : rows.uniqueKeys()) {
            QSet<QString> colours;
            QStringList captions;
            for (QLabel *label : rows.values(row)) {
                label->ensurePolished();
                colours << label->palette().color(QPalette::WindowText).name();
                captions << label->objectName();
            }
            if (colours.size() > 1)
                rowsOfTwoColours << entry + QLatin1Char('/') + captions.join(u',');
        }
        // A box that takes no typing shows it.
        for (QLineEdit *box : window->findChildren<QLineEdit *>())
            if (box->isReadOnly()
                && box->palette().color(QPalette::Base) != box->palette().color(QPalette::ToolTipBase))
                lockedLookingOpen << entry + QLatin1Char('/') + box->objectName();
        for (QLabel *label : window->findChildren<QLabel *>()) {
            label->ensurePolished();
            const QString colour = label->palette().color(QPalette::WindowText).name();
            const QString where = entry + QLatin1Char('/') + label->objectName();
            if (label->text() == QLatin1String("New Record"))
                newRecord.insert(where, colour);
            if (label->text() == QLatin1String("[dd/mm/yyyy]"))
                hints.insert(where, colour + QLatin1Char(' ') + label->font().toString());
        }
        if (auto *box = child<QLineEdit>(window, "txtPopulation"))
            population.insert(entry, QString::number(int(box->alignment() & Qt::AlignHorizontal_Mask)));
        ChildWindow::close(window);
    }
    const auto same = [](const QMap<QString, QString> &seen, const QString &look) {
        QStringList other;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (it.value() != look)
                other << it.key() + QStringLiteral(": ") + it.value();
        return other.join(QStringLiteral("; "));
    };
    QCOMPARE(otherIcons.join(u' '), QString());
    QCOMPARE(rowsOfTwoColours.join(u' '), QString());
    QCOMPARE(lockedLookingOpen.join(u' '), QString());
    QVERIFY(newRecord.size() >= 8);
    QCOMPARE(same(newRecord, QStringLiteral("#ff0000")), QString());
    QVERIFY(hints.size() > 20);
    QCOMPARE(same(hints, hints.first()), QString());
    QVERIFY(hints.first().startsWith(QLatin1String("#808080")));
    QCOMPARE(population.size(), 4);
    QCOMPARE(same(population, QString::number(int(Qt::AlignRight))), QString());
    Prompt::takeShown();
}

// Tab and Shift+Tab take the clerk out of a remarks box; no tab character is
// typed into it.
void TestWindows::tabLeavesEveryMultiLineBox()
{
    QFETCH(QString, entry);
    QWidget *window = open(entry);
    QVERIFY(window);
    for (QPlainTextEdit *memo : window->findChildren<QPlainTextEdit *>()) {
        CheckTable::showPage(memo);
        if (!memo->isVisible() || !memo->isEnabled() || memo->isReadOnly())
            continue;
        const QByteArray name = memo->objectName().toLatin1();
        for (const bool back : {false, true}) {
            clickInto(memo);
            QCOMPARE(QApplication::focusWidget(), memo);
            QTest::keyClicks(memo, QStringLiteral("ab"));
            leave(memo, back);
            QVERIFY2(QApplication::focusWidget() != memo, name);
            QVERIFY2(!memo->toPlainText().contains(u'\t'), name);
        }
        QCOMPARE(memo->toPlainText().toUpper(), QStringLiteral("ABAB"));
    }
    Prompt::takeShown();
}

// In every date box of every window, the clerk clicks on the year of
// 01/12/2026 and types 02122026: the whole date is replaced. A year before
// 1900 typed there is refused with "Invalid Date" and the box emptied.
void TestWindows::everyDateBoxEnteredWithTheMouse()
{
    QFETCH(QString, entry);
    QWidget *window = open(entry);
    QVERIFY(window);
    QStringList faults;
    int dates = 0;
    for (QLineEdit *date : window->findChildren<QLineEdit *>()) {
        if (!date->inputMask().startsWith(QLatin1String("99/99/9999")))
            continue;
        CheckTable::showPage(date);
        QCoreApplication::processEvents();
        if (!date->isVisible() || !date->isEnabled() || date->isReadOnly())
            continue;
        ++dates;
        const QString name = date->objectName();
        // The focus comes from another control.
        if (QApplication::focusWidget() == date)
            leave(date, true);
        Prompt::takeShown();
        clsMaskEdBox::SetText(date, QStringLiteral("01/12/2026"));
        QPoint onTheYear(0, date->height() / 2);
        while (onTheYear.x() < date->width() && date->cursorPositionAt(onTheYear) < 7)
            onTheYear.rx()++;
        QTest::mouseClick(date, Qt::LeftButton, {}, onTheYear);
        if (QApplication::focusWidget() != date) {
            faults << name + QStringLiteral(": the click gave it no focus");
            continue;
        }
        QTest::keyClicks(date, QStringLiteral("02122026"));
        if (clsMaskEdBox::Text(date) != QLatin1String("02/12/2026"))
            faults << name + QStringLiteral(": 02122026 typed after the click gives ") + clsMaskEdBox::Text(date);

        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("01120212"));
        leave(date);
        const QStringList shown = Prompt::shownTexts();
        if (shown.value(0) != QLatin1String("Invalid Date"))
            faults << name + QStringLiteral(": 01/12/0212 left shows ") + shown.join(u'|');
        if (clsMaskEdBox::Text(date) != clsMaskEdBox::kEmptyDate)
            faults << name + QStringLiteral(": 01/12/0212 left keeps ") + clsMaskEdBox::Text(date);
        if (QApplication::focusWidget() != date)
            faults << name + QStringLiteral(": 01/12/0212 left lets the focus go");
    }
    Prompt::takeShown();
    if (dates == 0)
        QSKIP("This window has no date box.");
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
}

namespace {

// The number boxes of the return windows that refuse a wrong number when
// they are left, with each window's return-number box.
struct NumberBox {
    const char *entry;
    const char *box;
    const char *returnNumber;
    const char *refusal; // of two digits where four or six are needed
};
const NumberBox kNumberBoxes[] = {
    {"mnuProforma1_A", "txtPRFM1_BRNCH_NO", "txtPRFM1_ID", "Branch No. must be 4 digit. "},
    {"mnuProforma1_B", "txtPRFM1_BASE_BRNCH_ID", "txtPRFM1_ID", "Base Branch No. must be 4 digit. "},
    {"mnuProforma1_B", "txtPRFM1_BRNCH_NO", "txtPRFM1_ID", "Branch No. must be 6 digit. "},
    {"mnuProforma2_A", "txtPRFM2_BRNCH_NO", "txtPRFM2_ID", "Branch No. must be 4 digit. "},
    {"mnuProforma2_B", "txtPRFM2_N_BASE_BRNCH", "txtPRFM2_ID", "Branch No. must be 4 digit. "},
    {"mnuProforma2_B", "txtPRFM2_BRNCH_NO", "txtPRFM2_ID", "NAIO No. must be 6 digit. "},
};

enum class Way { Tab, ShiftTab, ClickReturnNumber, LookupClosed };

} // namespace

void TestWindows::emptyNumberBoxMayBeLeft_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("returnNumber");
    QTest::addColumn<Way>("way");
    const std::pair<Way, const char *> ways[] = {{Way::Tab, "Tab"},
                                                  {Way::ShiftTab, "Shift+Tab"},
                                                  {Way::ClickReturnNumber, "click on the return number"},
                                                  {Way::LookupClosed, "lookup closed with Escape, then Tab"}};
    for (const NumberBox &n : kNumberBoxes)
        for (const auto &[way, how] : ways)
            QTest::addRow("%s %s: %s", n.entry, n.box, how) << n.entry << n.box << n.returnNumber << way;
}

// The clerk who passes through an empty number box is never held there: the
// save asks for a number it needs.
void TestWindows::emptyNumberBoxMayBeLeft()
{
    QFETCH(QString, entry);
    QFETCH(QString, box);
    QFETCH(QString, returnNumber);
    QFETCH(Way, way);
    QWidget *window = open(entry);
    QVERIFY(window);
    auto *number = child<QLineEdit>(window, qPrintable(box));
    QVERIFY(number && number->text().isEmpty());
    clickInto(number);
    QCOMPARE(QApplication::focusWidget(), number);
    switch (way) {
    case Way::Tab:
        leave(number);
        break;
    case Way::ShiftTab:
        leave(number, true);
        break;
    case Way::ClickReturnNumber:
        clickInto(child<QLineEdit>(window, qPrintable(returnNumber)));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(window, qPrintable(returnNumber)));
        break;
    case Way::LookupClosed:
        // The lookup grid, where the box has one, is shown and closed with
        // Escape, without a choice.
        Prompt::pushModalHandler([](QDialog *grid) {
            grid->show();
            QTest::qWaitForWindowExposed(grid);
            QWidget *into = grid->focusWidget() ? grid->focusWidget() : grid;
            QTest::keyClick(into, Qt::Key_Escape);
            return grid->result();
        });
        QTest::keyClick(number, Qt::Key_F2);
        // The desktop gives the main window back its activation.
        number->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(number->window()));
        QVERIFY2(QApplication::focusWidget(), "nothing has the focus after the lookup");
        leave(QApplication::focusWidget());
        break;
    }
    QVERIFY(QApplication::focusWidget() != number);
    QCOMPARE(Prompt::shownTexts(), QStringList());
}

void TestWindows::wrongNumberIsStillRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("refusal");
    for (const NumberBox &n : kNumberBoxes)
        QTest::addRow("%s %s", n.entry, n.box) << n.entry << n.box << n.refusal;
}

// A number of the wrong length is refused as before, the box emptied; the
// box, empty now, may then be left.
void TestWindows::wrongNumberIsStillRefused()
{
    QFETCH(QString, entry);
    QFETCH(QString, box);
    QFETCH(QString, refusal);
    QWidget *window = open(entry);
    QVERIFY(window);
    auto *number = child<QLineEdit>(window, qPrintable(box));
    enter(number, QStringLiteral("12"));
    const QList<Prompt::Shown> shown = Prompt::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, refusal);
    QCOMPARE(QApplication::focusWidget(), number);
    QCOMPARE(number->text(), QString());
    leave(number);
    QVERIFY(QApplication::focusWidget() != number);
    QCOMPARE(Prompt::shownTexts(), QStringList());
}

// Without the mouse: the NAIO master stepped through, a stored return loaded,
// deleted and its window closed, each by the key the toolbar's tip names.
void TestWindows::toolbarFromTheKeyboard()
{
    for (const char *naio : {"123401", "123402", "123403"})
        QVERIFY(Db::run(gConnMain(),
                        "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE, BRNCH_NAME) "
                        "VALUES ('999', ?, '01', 'NAIO ' || ?)",
                        {naio, naio}));
    QWidget *master = open(QStringLiteral("frmNAIOMaster"));
    QVERIFY(master);
    auto *number = child<QLineEdit>(master, "txtBRNCH_BRNCH_NO");
    clickInto(child<QLineEdit>(master, "txtBRNCH_NAME"));
    QStringList shown;
    for (const char *key : {"First", "Next", "Last", "Previous"}) {
        m_host->toolbarKey(QLatin1String(key));
        shown << number->text();
    }
    QCOMPARE(shown, QStringList({"123401", "123402", "123403", "123402"}));
    m_host->toolbarKey(QStringLiteral("Form"));
    QTRY_COMPARE(m_host->openWindows(), 0);

    QVERIFY(Db::run(gConnMain(), "INSERT INTO ZEV_KUL_T_PRFM1 (PRFM1_ID, PRFM1_BRNCH_TYPE, PRFM1_BRNCH_NAME) "
                                 "VALUES (7, '01', 'STORED NAIO')"));
    QWidget *naio = open(QStringLiteral("mnuProforma1_B"));
    QVERIFY(naio);
    // A new return starts at its date; the return number is one Shift+Tab back.
    auto *id = child<QLineEdit>(naio, "txtPRFM1_ID");
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(naio, "dtpPRFM1_DATE"));
    leave(QApplication::focusWidget(), true);
    QCOMPARE(QApplication::focusWidget(), id);
    answerLookup(QStringLiteral("7"));
    QTest::keyClick(id, Qt::Key_F2);
    QCOMPARE(textOf(naio, "txtPRFM1_BRNCH_NAME"), QStringLiteral("STORED NAIO"));
    Prompt::takeShown();
    answer(Prompt::Yes);
    m_host->toolbarKey(QStringLiteral("Delete"));
    QCOMPARE(Prompt::shownTexts().value(0), QStringLiteral("Do you really want to delete this record?"));
    QVERIFY(readRow(gConnMain(), QStringLiteral("ZEV_KUL_T_PRFM1"), QStringLiteral("PRFM1_ID"), 7).isEmpty());
    Prompt::takeShown();
    m_host->toolbarKey(QStringLiteral("Form"));
    QTRY_COMPARE(m_host->openWindows(), 0);
}

void TestWindows::pagesFromTheKeyboard_data()
{
    QTest::addColumn<QString>("entry");
    for (const char *entry : {"frmBranchMaster", "frmNAIOMaster", "mnuMenuSecurity", "mnuProforma1_A",
                              "mnuProforma2_A", "mnuProforma2_B"})
        QTest::newRow(entry) << entry;
}

// Ctrl+PageDown steps through every page of the window and back to the
// first, the focus each time in a box of the page in front; Ctrl+PageUp steps
// back.
void TestWindows::pagesFromTheKeyboard()
{
    QFETCH(QString, entry);
    QWidget *window = open(entry);
    QVERIFY(window);
    QTabWidget *tabs = nullptr;
    for (QTabWidget *t : window->findChildren<QTabWidget *>())
        if (!tabs || t->isAncestorOf(tabs))
            tabs = t;
    QVERIFY(tabs);
    // The clerk starts in a box above the pages.
    QWidget *start = QApplication::focusWidget();
    if (!start || tabs->isAncestorOf(start) || !window->isAncestorOf(start)) {
        start = nullptr;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (!start && !tabs->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
                && !qobject_cast<QTabBar *>(w))
                start = w;
        QVERIFY(start);
        start->setFocus(Qt::TabFocusReason);
    }
    const int first = tabs->currentIndex();
    QList<int> visited;
    for (int i = 0; i < tabs->count(); ++i) {
        press(Qt::Key_PageDown, Qt::ControlModifier);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && focus->isVisible(), qPrintable(QString::number(tabs->currentIndex()) + " " + (focus ? focus->objectName() : QString())));
        if (TabPages::firstBox(tabs->currentWidget()))
            QVERIFY2(tabs->currentWidget()->isAncestorOf(focus), qPrintable(focus->objectName()));
        visited << tabs->currentIndex();
    }
    QList<int> all;
    for (int page = 1; page <= tabs->count(); ++page)
        if (tabs->isTabEnabled((first + page) % tabs->count()) && tabs->isTabVisible((first + page) % tabs->count()))
            all << (first + page) % tabs->count();
    QCOMPARE(visited.mid(0, all.size()), all);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), all.value(all.size() - 2, first));
    QVERIFY(tabs->currentWidget()->isAncestorOf(QApplication::focusWidget())
            || !TabPages::firstBox(tabs->currentWidget()));
    Prompt::takeShown();
}

// In a page that holds pages of its own, the keys step through those.
void TestWindows::innerPagesFromTheKeyboard()
{
    QWidget *window = open(QStringLiteral("mnuProforma2_A"));
    QVERIFY(window);
    auto *outer = child<QTabWidget>(window, "SSTab1");
    auto *inner = child<QTabWidget>(window, "SSTab2");
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(outer->currentIndex(), outer->count() - 1);
    clickInto(child<QLineEdit>(window, "lblBK_CD"));
    press(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(inner->currentIndex(), 1);
    QCOMPARE(outer->currentIndex(), outer->count() - 1);
    QVERIFY(inner->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(inner->currentIndex(), 0);
    Prompt::takeShown();
}

void TestWindows::chosenPageTakesTheFocus_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<int>("page");
    QTest::newRow("Proforma I branch") << "mnuProforma1_A" << "txtPRFM1_TRAN_RMK" << 3;
    QTest::newRow("Proforma II branch") << "mnuProforma2_A" << "txtPRFM2_TRAN_REMARKS" << 4;
    QTest::newRow("Proforma II NAIO") << "mnuProforma2_B" << "txtPRFM2_TRAN_REMARKS" << 1;
}

// A page tab clicked from the remarks brings its page forward and the focus
// into it; the remarks keep what was typed.
void TestWindows::chosenPageTakesTheFocus()
{
    QFETCH(QString, entry);
    QFETCH(QString, remarks);
    QFETCH(int, page);
    QWidget *window = open(entry);
    QVERIFY(window);
    auto *memo = child<QPlainTextEdit>(window, qPrintable(remarks));
    clickInto(memo);
    QTest::keyClicks(memo, QStringLiteral("see"));
    auto *tabs = child<QTabWidget>(window, "SSTab1");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
    QCOMPARE(tabs->currentIndex(), page);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(tabs->currentWidget()->isAncestorOf(focus), qPrintable(focus->objectName()));
    QCOMPARE(memo->toPlainText().toUpper(), QStringLiteral("SEE"));
    // The page in front clicked again: the focus goes in from the remarks too.
    clickInto(memo);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
    QVERIFY(tabs->currentWidget()->isAncestorOf(QApplication::focusWidget()));
}

// The opening date typed above the pages that breaks the currency chest's
// date: the chest's page comes forward with the focus in its date.
void TestWindows::ruleShowsThePageOfItsBox()
{
    QWidget *window = open(QStringLiteral("mnuProforma1_A"));
    QVERIFY(window);
    auto *tabs = child<QTabWidget>(window, "SSTab1");
    press(Qt::Key_PageDown, Qt::ControlModifier);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 2);
    auto *chest = child<QCheckBox>(window, "chkCC_0");
    chest->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chest, Qt::Key_Space);
    QVERIFY(chest->isChecked());
    enter(child<QLineEdit>(window, "dtpPRFM1_DT_OF_CURR_CH_EST"), QStringLiteral("31052010"));
    press(Qt::Key_PageUp, Qt::ControlModifier);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    Prompt::takeShown();
    enter(child<QLineEdit>(window, "dtpPRFM1_DT_OF_BRNCH_OPN"), QStringLiteral("01062010"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Date of Establishment can not be earlier than date of Opening."});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(window, "dtpPRFM1_DT_OF_CURR_CH_EST"));
    QCOMPARE(tabs->currentIndex(), 2);
    QVERIFY(QApplication::focusWidget()->isVisible());
}

// A save check of the Proforma II NAIO window whose box stands on a page
// behind: that page comes forward with the focus in the box.
void TestWindows::saveCheckShowsThePageOfItsBox()
{
    QWidget *window = open(QStringLiteral("mnuProforma2_B"));
    QVERIFY(window);
    auto *tabs = child<QTabWidget>(window, "SSTab1");
    enter(child<QLineEdit>(window, "txtPRFM2_BRNCH_NO"), QStringLiteral("045601"));
    enter(child<QLineEdit>(window, "txtPRFM1_UCN_PART_2"), QStringLiteral("5190011"));
    enter(child<QLineEdit>(window, "txtPRFM2_BRNCH_NAME"), QStringLiteral("market naio"));
    tabs->setCurrentIndex(2);
    enter(child<QLineEdit>(window, "TXTBASENAME"), QStringLiteral("new base"));
    tabs->setCurrentIndex(0);
    Prompt::takeShown();
    m_host->toolbarKey(QStringLiteral("Save"));
    QCOMPARE(Prompt::shownTexts(), QStringList{"Entry of Effective date for Base Branch change is mandatory"});
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(window, "dtpPRFM2_BASE_BRNCH_DT"));
    QCOMPARE(tabs->currentIndex(), 2);
    QVERIFY(QApplication::focusWidget()->isVisible());
}

// The base branch of a Proforma I NAIO picked from the bank's branches, by a
// click on its picture or with F2; opened again on the number shown, the
// number typed over it is the one sought.
void TestWindows::baseBranchPictureOpensTheBranches()
{
    for (const auto &[bank, number, type] : {std::tuple{"999", "5001", "00"}, {"999", "5004", "00"},
                                             {"888", "5002", "00"}, {"999", "500401", "01"}})
        QVERIFY(Db::run(gConnMain(),
                        "INSERT INTO ZEV_KUL_M_BRNCH (BRNCH_BK_CD, BRNCH_BRNCH_NO, BRNCH_TYPE, BRNCH_NAME) "
                        "VALUES (?, ?, ?, 'OFFICE ' || ?)",
                        {bank, number, type, number}));
    QWidget *window = open(QStringLiteral("mnuProforma1_B"));
    QVERIFY(window);
    auto *base = child<QLineEdit>(window, "txtPRFM1_BASE_BRNCH_ID");
    QStringList listed;
    answerLookup(QStringLiteral("5004"), &listed);
    clickInto(child<QLabel>(window, "imgPRFM1_BASE_BRNCH_ID"));
    QCOMPARE(listed, QStringList({"5001", "5004"}));
    QCOMPARE(base->text(), QStringLiteral("5004"));
    QCOMPARE(QApplication::focusWidget(), base);
    QCOMPARE(textOf(window, "txtPRFM1_UCN_PART_11"), QStringLiteral("9995004"));
    QCOMPARE(textOf(window, "txtPRFM1_BRNCH_NO"), QStringLiteral("5004"));

    // F2 opens it on 5004; 5001 typed over it is found and chosen.
    QString caption;
    Prompt::pushModalHandler([&caption](QDialog *grid) {
        grid->show();
        auto *rows = grid->findChild<QTableView *>(QStringLiteral("dbgrid"));
        QTest::keyClicks(rows, QStringLiteral("5001"));
        caption = grid->windowTitle();
        QTest::keyClick(rows, Qt::Key_Return);
        return grid->result();
    });
    QTest::keyClick(base, Qt::Key_F2);
    QVERIFY2(caption.endsWith(QLatin1String(" : 5001")), qPrintable(caption));
    QCOMPARE(base->text(), QStringLiteral("5001"));
    leave(base);
    QCOMPARE(Prompt::shownTexts(), QStringList());
    QCOMPARE(textOf(window, "txtPRFM1_BRNCH_NO"), QStringLiteral("5001"));
}

// Alt with a letter that a control of the active window underlines acts in
// that window, before the menu bar: its button is pressed, its box or its
// page takes the focus. A letter underlined twice moves between its owners.
void TestWindows::everyLetterActsInItsWindow()
{
    QMenuBar *menus = m_host->main()->menuBar();
    QStringList faults;
    int letters = 0;
    forEveryWindow([&](const QString &entry, QWidget *window) {
        QSet<QString> tried;
        forEveryPage(window, [&] {
            const QList<Letter> letters = lettersOf(window);
            for (const Letter &letter : letters) {
                if (tried.contains(letter.name()))
                    continue;
                tried << letter.name();
                const qsizetype sharing = std::count_if(letters.cbegin(), letters.cend(),
                                                        [&letter](const Letter &l) { return l.key == letter.key; });
                // The clerk stands in another control of the window.
                QWidget *start = firstStop(window, letter.control, letter.target());
                if (!start)
                    continue;
                start->setFocus(Qt::TabFocusReason);
                bool acted = false;
                for (qsizetype press = 0; press < sharing && !acted; ++press) {
                    auto *tabs = qobject_cast<QTabBar *>(letter.control);
                    PressWatch watch(tabs ? nullptr : qobject_cast<QAbstractButton *>(letter.control));
                    QTest::keyClick(QApplication::focusWidget(), letter.key.key(), letter.key.keyboardModifiers());
                    const QWidget *focus = QApplication::focusWidget();
                    acted = watch.pressed() || (!tabs && focus == letter.target())
                            || (qobject_cast<QGroupBox *>(letter.control) && letter.control->isAncestorOf(focus))
                            || (tabs && tabs->currentIndex() == letter.page);
                }
                if (!acted)
                    faults << entry + QLatin1Char('/') + letter.name() + QStringLiteral(": its letter did nothing");
                if (menus->activeAction() || QApplication::activePopupWidget()) {
                    faults << entry + QLatin1Char('/') + letter.name()
                                  + QStringLiteral(": its letter opened the menu bar");
                    if (QApplication::activePopupWidget())
                        QApplication::activePopupWidget()->close();
                    menus->setActiveAction(nullptr);
                }
                Prompt::takeShown();
            }
        });
        letters += int(tried.size());
    });
    QVERIFY(letters > 30);
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
}

// While a child window is active the menu bar is reached by F10 and by Alt
// alone, and by the letter of a menu that no control of the window underlines.
void TestWindows::menuBarFromTheKeyboard()
{
    QWidget *window = open(QStringLiteral("mnuExportProforma1"));
    QVERIFY(window);
    QMenuBar *menus = m_host->main()->menuBar();
    auto *from = child<QLineEdit>(window, "txtFromProforma");
    clickInto(from);
    QCOMPARE(QApplication::focusWidget(), from);
    const auto closeMenus = [menus] {
        while (QApplication::activePopupWidget())
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        if (menus->activeAction())
            QTest::keyClick(menus, Qt::Key_Escape);
    };

    press(Qt::Key_F10);
    QCOMPARE(menus->activeAction(), m_host->main()->findChild<QMenu *>("mnuDetails")->menuAction());
    closeMenus();
    QVERIFY(!menus->activeAction());

    QTest::keyPress(from, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(from, Qt::Key_Alt);
    QCOMPARE(menus->activeAction(), m_host->main()->findChild<QMenu *>("mnuDetails")->menuAction());
    closeMenus();

    // "&Import" is a menu's letter only; "&Export" is the window's button.
    QCOMPARE(QApplication::focusWidget(), from);
    press(Qt::Key_I, Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), m_host->main()->findChild<QMenu *>("mnuImport"));
    closeMenus();
    from->setFocus(Qt::TabFocusReason);
    PressWatch exportButton(child<QPushButton>(window, "cmdExport"));
    press(Qt::Key_E, Qt::AltModifier);
    QVERIFY(exportButton.pressed());
    QVERIFY(!QApplication::activePopupWidget());
}

void TestWindows::menuEntryWithoutAMenuFromTheKeyboard_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("asks");
    QTest::newRow("Change Password") << "mnuChangePassword" << "frmUpdatePassword" << QString();
    QTest::newRow("Exit") << "mnuExit" << QString() << "Do you want to Exit ?";
    QTest::newRow("none: Escape twice") << QString() << QString() << QString();
}

// F10, the arrows to a menu entry that opens no menu, and Enter: the entry
// runs once, and the key reaches neither the window the clerk was in nor the
// window that opens. Nothing chosen, Escape takes the clerk back to the box.
void TestWindows::menuEntryWithoutAMenuFromTheKeyboard()
{
    QFETCH(QString, entry);
    QFETCH(QString, opens);
    QFETCH(QString, asks);
    QWidget *window = open(QStringLiteral("mnuExportProforma1"));
    QVERIFY(window);
    auto *from = child<QLineEdit>(window, "txtFromProforma");
    clickInto(from);
    const QString typed = from->text();
    QMenuBar *menus = m_host->main()->menuBar();
    // The keys come as the keyboard sends them: to whatever holds the keyboard.
    QWindow *keyboard = m_host->main()->windowHandle();
    QTest::keyClick(keyboard, Qt::Key_F10);
    QVERIFY(menus->activeAction());
    if (entry.isEmpty()) {
        // Two strokes of Escape, not a key held down.
        QTest::keyClick(keyboard, Qt::Key_Escape);
        QThread::msleep(1);
        QTest::keyClick(keyboard, Qt::Key_Escape);
        QVERIFY(!menus->activeAction());
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), from);
        return;
    }
    for (int i = 0; i < 20 && menus->activeAction()->objectName() != entry; ++i)
        QTest::keyClick(keyboard, Qt::Key_Right);
    QCOMPARE(menus->activeAction()->objectName(), entry);

    // Every press of Enter, and the window each reached.
    struct EnterWatch : QObject {
        QStringList reached;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && watched->isWidgetType()
                && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
                reached << static_cast<QWidget *>(watched)->window()->objectName() + QLatin1Char('/')
                               + watched->objectName() + QLatin1Char('(') + watched->metaObject()->className()
                               + QLatin1Char(')');
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    if (!asks.isEmpty())
        answer(Prompt::No);
    QTest::keyClick(keyboard, Qt::Key_Return);
    qApp->removeEventFilter(&watch);

    QCOMPARE(Prompt::shownTexts(), asks.isEmpty() ? QStringList() : QStringList{asks});
    for (const QString &reached : std::as_const(watch.reached))
        QVERIFY2(reached.endsWith(QLatin1String("(QMenuBar)")), qPrintable(reached));
    QCOMPARE(from->text(), typed);
    QWidget *active = m_host->activeChild();
    QVERIFY(active);
    if (opens.isEmpty()) {
        QCOMPARE(active, window);
        QCOMPARE(QApplication::focusWidget(), from);
    } else {
        QCOMPARE(active->objectName(), opens);
        QCOMPARE(m_host->openWindows(), 2);
        QVERIFY(active->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(window->focusWidget(), from);
    }
    QVERIFY(!menus->activeAction());
}

// Enter on a button that has the focus presses it, in every window.
void TestWindows::enterPressesEveryButton()
{
    QStringList faults;
    QSet<QString> tried;
    forEveryWindow([&](const QString &entry, QWidget *window) {
        forEveryPage(window, [&] {
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
                    continue;
                const QString name = entry + QLatin1Char('/') + button->objectName();
                if (tried.contains(name) || !inReach(button) || !(button->focusPolicy() & Qt::TabFocus))
                    continue;
                tried << name;
                button->setFocus(Qt::TabFocusReason);
                PressWatch watch(button);
                QTest::keyClick(button, Qt::Key_Return);
                if (!watch.pressed())
                    faults << name;
                Prompt::takeShown();
            }
        });
    });
    QVERIFY(tried.size() > 30);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("not pressed by Enter: ") + faults.join(u' ')));
}

// The login opens with the focus on its button, shown from the first paint:
// Enter logs in. The bank set-up's button takes Enter as well. In the main
// window the focus frame shows after a click too.
void TestWindows::dialogButtonsFromTheKeyboard()
{
    QWidget *window = open(QStringLiteral("mnuProforma1_A"));
    QVERIFY(window);
    auto *tick = child<QCheckBox>(window, "chkGenPermission_0");
    clickInto(tick);
    QCOMPARE(QApplication::focusWidget(), tick);
    QStyleOptionButton tickLook;
    tickLook.initFrom(tick);
    QVERIFY2(tickLook.state & QStyle::State_KeyboardFocusChange, "the focus frame is not drawn");
    Prompt::takeShown();

    frmlogin login;
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    auto *loginButton = child<QPushButton>(&login, "cmdLogin");
    QCOMPARE(QApplication::focusWidget(), loginButton);
    QStyleOptionButton look;
    look.initFrom(loginButton);
    QVERIFY(look.state & QStyle::State_HasFocus);
    QVERIFY2(look.state & QStyle::State_KeyboardFocusChange, "the focus frame is not drawn");
    {
        PressWatch watch(loginButton);
        press(Qt::Key_Enter);
        QVERIFY(watch.pressed());
    }
    login.close();

    frmBK bank;
    bank.show();
    QVERIFY(QTest::qWaitForWindowActive(&bank));
    auto *save = child<QPushButton>(&bank, "cmdSave");
    save->setFocus(Qt::TabFocusReason);
    PressWatch watch(save);
    press(Qt::Key_Return);
    QVERIFY(watch.pressed());
    Prompt::takeShown();
}

// Tab from box to box through every page of every window, a character typed
// at each stop: each stop takes it, or is a button, a tick or a list to
// choose from. The return number, which is found and not typed, says how.
void TestWindows::noTabStopSwallowsTyping()
{
    QStringList faults;
    int stops = 0;
    forEveryWindow([&](const QString &entry, QWidget *window) {
        QSet<QWidget *> tried;
        const auto tryStop = [&faults, &entry](QWidget *stop) {
            const QString name = entry + QLatin1Char('/') + stop->objectName() + QLatin1Char('(')
                                 + stop->metaObject()->className() + QLatin1Char(')');
            if (qobject_cast<QAbstractButton *>(stop) || qobject_cast<QComboBox *>(stop)
                || qobject_cast<QAbstractItemView *>(stop))
                return;
            gStatusBar().setMessage(QString());
            if (auto *box = qobject_cast<QLineEdit *>(stop)) {
                const QString before = box->text();
                box->setModified(false);
                // A digit every kind of box takes, other than one the box holds.
                QTest::keyClick(box, before.contains(u'1') ? Qt::Key_2 : Qt::Key_1);
                const bool told = gStatusBar().Message().contains(QLatin1String("F2"));
                if (!box->isModified() && box->text() == before && !told)
                    faults << name + QStringLiteral(" drops what is typed");
                setTextOf(box->parentWidget(), qPrintable(box->objectName()), before);
            } else if (auto *memo = qobject_cast<QPlainTextEdit *>(stop)) {
                const QString before = memo->toPlainText();
                QTest::keyClick(memo, Qt::Key_1);
                if (memo->toPlainText() == before)
                    faults << name + QStringLiteral(" drops what is typed");
                memo->setPlainText(before);
            } else {
                faults << name + QStringLiteral(" is a stop that takes no typing");
            }
        };
        const auto walk = [&] {
            QWidget *start = firstStop(window, nullptr);
            if (!start)
                return;
            start->setFocus(Qt::TabFocusReason);
            // One lap; the focus stays within the window.
            QList<QWidget *> lap;
            for (QWidget *stop = start; stop && !lap.contains(stop) && lap.size() < 200;
                 stop = QApplication::focusWidget()) {
                lap << stop;
                if (!window->isAncestorOf(stop)) {
                    faults << entry + QLatin1Char('/') + stop->objectName() + QStringLiteral(" is outside the window");
                    break;
                }
                if (!tried.contains(stop)) {
                    tried << stop;
                    tryStop(stop);
                }
                QTest::keyClick(stop, Qt::Key_Tab);
                // A check refused what a rule of the window wrote there while
                // the walk typed: the box emptied, the walk goes on.
                if (QApplication::focusWidget() == stop && qobject_cast<QLineEdit *>(stop)) {
                    Prompt::takeShown();
                    const bool date = !static_cast<QLineEdit *>(stop)->inputMask().isEmpty();
                    setTextOf(stop->parentWidget(), qPrintable(stop->objectName()),
                              date ? clsMaskEdBox::kEmptyDate : QString());
                    QTest::keyClick(stop, Qt::Key_Tab);
                }
                Prompt::takeShown();
            }
        };
        forEveryPage(window, walk);
        stops += int(tried.size());
    });
    QVERIFY(stops > 300);
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
}

// Each page of the window walked round with Tab, then with Enter and with
// Down, and back with Shift+Tab, then with Up: each key's walk stops at the
// controls Tab's walk stops at, in the same order. No stop is hidden,
// disabled or a box that takes no typing, but a number found through its
// lookup, which says so when typed into and no longer once left. A key is
// pressed wherever it moves the clerk on: everywhere but on a button (Enter
// presses it), in a list (whose arrows are its own) and Enter in a remarks
// box (a new line).
void TestWindows::keysMoveAsTabDoes()
{
    QFETCH(QString, entry);
    QWidget *window = open(entry);
    QVERIFY(window);
    QStringList faults;
    int stops = 0;
    // One lap from the first stop, each stop stepped from in turn; the
    // controls stopped at. Each lap starts with the pages in front that the
    // first one started with: a box's own rule may bring its page forward.
    QHash<QTabWidget *, int> pages;
    const auto lap = [&](const std::function<void(QWidget *)> &step) {
        for (auto it = pages.cbegin(); it != pages.cend(); ++it)
            it.key()->setCurrentIndex(it.value());
        QStringList visited;
        QWidget *start = firstStop(window, nullptr);
        if (start)
            start->setFocus(Qt::TabFocusReason);
        for (QWidget *stop = start; stop && !visited.contains(nameOf(stop)) && visited.size() < 300;
             stop = QApplication::focusWidget()) {
            visited << nameOf(stop);
            step(stop);
            Prompt::takeShown();
            if (QApplication::focusWidget() == stop) {
                faults << entry + QStringLiteral(": the walk is held at ") + nameOf(stop);
                break;
            }
        }
        return visited;
    };
    forEveryPage(window, [&] {
        pages.clear();
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
            pages.insert(tabs, tabs->currentIndex());
        for (const bool back : {false, true}) {
            const QStringList byTab = lap([&](QWidget *stop) {
                if (!inReach(stop) || !window->isAncestorOf(stop))
                    faults << entry + QStringLiteral(": Tab stops at ") + nameOf(stop)
                                  + QStringLiteral(", hidden, disabled or outside the window");
                if (readOnlyBox(stop)) {
                    gStatusBar().setMessage(QString());
                    QTest::keyClick(stop, Qt::Key_1);
                    if (!gStatusBar().Message().contains(QLatin1String("F2")))
                        faults << entry + QStringLiteral(": Tab stops at ") + nameOf(stop)
                                      + QStringLiteral(", which takes no typing and says nothing");
                    leave(stop, back);
                    if (gStatusBar().Message().contains(QLatin1String("F2")))
                        faults << entry + QStringLiteral(": the hint of ") + nameOf(stop) + QStringLiteral(" stays");
                    return;
                }
                leave(stop, back);
            });
            stops += int(byTab.size());
            using Key = std::pair<Qt::Key, QString>;
            const QList<Key> keys = back ? QList<Key>{{Qt::Key_Up, "Up"}}
                                         : QList<Key>{{Qt::Key_Return, "Enter"}, {Qt::Key_Down, "Down"}};
            for (const auto &[key, how] : keys) {
                const QStringList byKey = lap([&, key = key](QWidget *stop) {
                    if (ownUse(stop, key))
                        leave(stop, back);
                    else
                        QTest::keyClick(stop, key);
                });
                if (byKey != byTab)
                    faults << QStringLiteral("%1:\n  by %2: %3\n  by %4: %5")
                                  .arg(entry, QLatin1String(back ? "Shift+Tab" : "Tab"), byTab.join(u' '), how,
                                       byKey.join(u' '));
            }
        }
    });
    Prompt::takeShown();
    QVERIFY(stops > 0);
    for (const QString &fault : std::as_const(faults))
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), "the walks differ (see above)");
}

// Every window opens with the focus in its first control: where Tab starts,
// past a number that is found and not typed.
void TestWindows::everyWindowOpensInItsFirstControl()
{
    QFETCH(QString, entry);
    QWidget *window = open(entry);
    QVERIFY(window);
    QWidget *first = firstControl(window);
    QVERIFY(first);
    QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(first));
    Prompt::takeShown();
}

namespace {

// A window that saves, walked over by a clerk: what the database holds
// first, the record the walk starts in, the text typed at some stops (at
// every other box but a date or a code its own text is typed again, and a
// remarks box gets a word more), whether the save asks first, and the row it
// writes.
struct SavingWalk {
    QString entry;
    std::function<bool()> seed;
    std::function<void(QWidget *)> start;
    QHash<QString, QString> typed;
    bool asks = false;
    bool master = false; // the row is in the masters' database
    QString table;
    QString keyColumn;
    QVariant key;
    // What the row must hold after the walk (beyond being the same after every walk).
    QVariantMap holds;
    // A column stored in a new form at every save (a salted hash of the
    // password), and the password it must stand for.
    QString hashColumn = {};
    QString password = {};
};

// A Proforma I return of bank 999 dated 1 February 2020, with its address
// and place in Pune (seedMasters), a population and a remark, beside `values`.
bool insertReturn(const QVariantMap &values)
{
    QVariantMap row{{"PRFM1_BK_CD", "999"},       {"PRFM1_DATE", "2020-02-01"},   {"PRFM1_ADDR", "SHOP 4"},
                    {"PRFM1_ST_CD", "27"},        {"PRFM1_ST_NAME", "MAHARASHTRA"}, {"PRFM1_DIST_CD", "517"},
                    {"PRFM1_DIST_NAME", "PUNE"},  {"PRFM1_DEV_BLK_CD", "51701"},  {"PRFM1_DEV_BLK_NAME", "HAVELI"},
                    {"PRFM1_CNTR_CD", "001"},     {"PRFM1_CNTR_NAME", "PUNE CITY"}, {"PRFM1_Population", 5000},
                    {"PRFM1_TRAN_RMK", "first line"}};
    row.insert(values);
    const QStringList columns = row.keys();
    return Db::run(gConnMain(),
                   QStringLiteral("INSERT INTO ZEV_KUL_T_PRFM1 (%1) VALUES (%2)")
                       .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                   row.values());
}

// Proforma I return 500 of a branch opened in January 2020.
bool seedReturn1Branch()
{
    return RegisterFixture::seedMasters()
           && insertReturn({{"PRFM1_ID", 500}, {"PRFM1_BRNCH_TYPE", "00"}, {"PRFM1_DT_OF_BRNCH_OPN", "2020-01-15"},
                            {"PRFM1_BRNCH_NAME", "FORT"}, {"PRFM1_BUS_STAT", "01"}, {"PRFM1_DESIG_CD", " 1"},
                            {"PRFM1_GENPERMISSION", "Y"}, {"PRFM1_EC_UPGRADE", "REGULAR"}});
}

// Proforma I return 501 of an extension counter of base branch 0456.
bool seedReturn1Naio()
{
    return RegisterFixture::seedMasters()
           && RegisterFixture::insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", "0456"}, {"BRNCH_TYPE", "00"},
                                             {"BRNCH_NAME", "BASE BRANCH"}, {"BRNCH_DIST_CD", "517"},
                                             {"BRNCH_CNTR_CD", "001"}, {"BRNCH_POP_RNG_GRP_CD", "5"}})
           && insertReturn({{"PRFM1_ID", 501}, {"PRFM1_BRNCH_TYPE", "01"}, {"PRFM1_BASE_BRNCH_ID", "0456"},
                            {"PRFM1_UCN_II", "5170015"}, {"PRFM1_BRNCH_NO", "045601"},
                            {"PRFM1_BRNCH_NAME", "RAM CORNER"}, {"PRFM1_LICENSE_NO", "LIC-9"},
                            {"PRFM1_LICENSE_DT", "2010-01-01"}, {"PRFM1_DT_OF_BRNCH_OPN", "2010-06-30"},
                            {"PRFM1_BUS_STAT", "85"}});
}

// An office of bank 999 of `type` in Pune (seedMasters), and a Proforma II
// return `id` of it dated 1 February 2020, with a remark.
bool seedReturn2(int id, const char *type, const char *number, const char *name)
{
    using namespace RegisterFixture;
    return seedMasters()
           && insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", number}, {"BRNCH_TYPE", type},
                            {"BRNCH_NAME", name}, {"BRNCH_ST_CD", "27"}, {"BRNCH_DIST_CD", "517"},
                            {"BRNCH_CNTR_CD", "001"}, {"BRNCH_DEV_BLK_CD", "51701"}, {"BRNCH_POP_RNG_GRP_CD", "5"},
                            {"BRNCH_ADDR", "SHOP 4"}})
           && Db::run(gConnMain(),
                      "INSERT INTO ZEV_KUL_T_PRFM2 (PRFM2_ID, PRFM2_BRNCH_TYPE, PRFM2_DATE, PRFM2_BK_CD, PRFM2_BRNCH_NO, "
                      "PRFM2_BRNCH_NAME, PRFM2_UCN_II, PRFM2_TRAN_REMARKS) VALUES (?, ?, '2020-02-01', '999', ?, ?, "
                      "'5170015', 'FIRST LINE')",
                      {id, type, number, name});
}

QList<SavingWalk> savingWalks()
{
    using namespace RegisterFixture;
    const auto none = [] { return true; };
    const auto nothing = [](QWidget *) {};
    return {
        {"frmUserMaster", none, nothing,
         {{"txtUser_ID", "CLERK1"}, {"txtUser_Name", "Asha Rao"}, {"txtGroup_ID", "ADMIN"}}, false, false,
         "APPL_USER", "User_id", "CLERK1", {{"ActiveYNflag", "Y"}, {"User_Name", "Asha Rao"}}},
        {"frmGroupMaster", none, nothing, {{"txtGroup_ID", "AUDIT"}, {"txtGroup_Name", "Auditors"}}, false, false,
         "APPL_GROUP", "Group_id", "AUDIT", {{"ActiveYN_flag", "Y"}, {"Group_Name", "AUDITORS"}}},
        {"mnuLookUpTypeMaster", none, nothing, {{"txtCodeType", "02"}, {"txtDescription", "Walked list"}}, false,
         false, "ParameterTypeMaster", "CodeType", "02", {{"Description", "Walked list"}}},
        {"mnuLookupTable", none, nothing,
         {{"txtCodeType", "2"}, {"txtCode", "1"}, {"txtDescription", "Merged"}, {"txtRemarks", "walked"}}, false,
         true, "ParameterMaster", "CodeID", 2, {{"Description", "Merged"}, {"Remarks", "walked"}}},
        {"frmBranchMaster",
         [] {
             return seedMasters()
                    && insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", "000041"}, {"BRNCH_TYPE", "00"},
                                     {"BRNCH_NAME", "OLD BRANCH"}, {"BRNCH_ST_CD", "27"}, {"BRNCH_DIST_CD", "517"},
                                     {"BRNCH_CNTR_CD", "001"}, {"BRNCH_DEV_BLK_CD", "51701"},
                                     {"BRNCH_ADDR", "MAIN ROAD 1"}, {"BRNCH_BKD_UNBKD", "0"},
                                     {"BRNCH_LICENSE_DT", "2001-02-03"}, {"BRNCH_DT_OF_BRNCH_OPN", "2001-03-04"},
                                     {"UpdatedDateTime", "2020-05-06"}});
         },
         [](QWidget *window) { enter(child<QLineEdit>(window, "txtBRNCH_BRNCH_NO"), QStringLiteral("000041")); },
         {{"txtBRNCH_NAME", "FORT BRANCH"}}, true, false, "ZEV_KUL_M_BRNCH", "BRNCH_BRNCH_NO", "000041",
         {{"BRNCH_NAME", "FORT BRANCH"}}},
        {"mnuProforma1_A", seedReturn1Branch,
         [](QWidget *window) { pickFromLookup(child<QLineEdit>(window, "txtPRFM1_ID"), QStringLiteral("500")); },
         {{"txtPRFM1_BRNCH_NAME", "FORT MARKET"}}, true, false, "ZEV_KUL_T_PRFM1", "PRFM1_ID", 500,
         {{"PRFM1_BRNCH_NAME", "FORT MARKET"}, {"PRFM1_TRAN_RMK", "first line walked"}}},
        {"mnuProforma1_B", seedReturn1Naio,
         [](QWidget *window) { pickFromLookup(child<QLineEdit>(window, "txtPRFM1_ID"), QStringLiteral("501")); },
         {{"txtPRFM1_BRNCH_NAME", "RAM'S CORNER"}}, true, false, "ZEV_KUL_T_PRFM1", "PRFM1_ID", 501,
         {{"PRFM1_BRNCH_NAME", "RAM'S CORNER"}, {"PRFM1_TRAN_RMK", "first line WALKED"}}},
        {"mnuProforma2_A", [] { return seedReturn2(500, "00", "0041", "FORT"); },
         [](QWidget *window) { pickFromLookup(child<QLineEdit>(window, "txtPRFM2_ID"), QStringLiteral("500")); },
         {}, true, false, "ZEV_KUL_T_PRFM2", "PRFM2_ID", 500, {{"PRFM2_TRAN_REMARKS", "FIRST LINE WALKED"}}},
        {"mnuProforma2_B", [] { return seedReturn2(501, "01", "004101", "RAM CORNER"); },
         [](QWidget *window) { pickFromLookup(child<QLineEdit>(window, "txtPRFM2_ID"), QStringLiteral("501")); },
         {}, true, false, "ZEV_KUL_T_PRFM2", "PRFM2_ID", 501, {{"PRFM2_TRAN_REMARKS", "FIRST LINE WALKED"}}},
        {"mnuChangePassword", [] { return gUserAccess().validateUser("ADMIN", "admin").isEmpty(); }, nothing, {{"txtPassword", "walk pass"}, {"txtConfirmPassword", "walk pass"}}, false,
         false, "APPL_USER", "User_id", "ADMIN", {}, "User_Password", "walk pass"},
    };
}

} // namespace

namespace {

// A window whose codes have lookups, with a stored record in it as a clerk
// loads it: the record, how it is loaded, the row its save writes (none for
// a window that saves nothing), the texts stored beside its codes that the
// row keeps, and the lookups that must be among those dismissed (a box's
// F2, "box F2", or its picture's click, by the picture's name).
struct LookupsDismissed {
    QString entry;
    std::function<bool()> seed;
    std::function<void(QWidget *)> start;
    bool asks = false;
    bool master = false;
    QString table = {};
    QString keyColumn = {};
    QVariant key = {};
    QVariantMap holds = {};
    QStringList mustOpen = {};
    // Boxes whose F2 opens a lookup of the window's own, beside the wrapped ones.
    QStringList ownLookups = {};
    // A column stored in a new form at every save (a salted hash).
    QString hashColumn = {};
    // What a save that stores the record shows (the code-list and user
    // windows: nothing).
    QString saved = QStringLiteral("Do you really want to Save?|Record saved");
};

// A Proforma II return as seedReturn2 makes it, its office's address in Pune
// with the names of its state, district, block and centre as stored.
bool seedReturn2WithAddress(int id, const char *type, const char *number, const char *name)
{
    return seedReturn2(id, type, number, name)
           && Db::run(gConnMain(),
                      "UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_N_ST_CD = '27', PRFM2_ST_NAME = 'MAHARASHTRA', "
                      "PRFM2_DIST_CD = '517', PRFM2_DIST_NAME = 'PUNE', PRFM2_N_DEV_BLK_CD = '51701', "
                      "PRFM2_DEV_BLK_NAME = 'HAVELI', PRFM2_CNTR_CD = '001', PRFM2_CNTR_NAME = 'PUNE CITY', "
                      "PRFM2_N_ADDR = 'SHOP 4', PRFM2_ADDR_DT = '2020-01-20' WHERE PRFM2_ID = ?",
                      {id});
}

QList<LookupsDismissed> lookupsDismissed()
{
    using namespace RegisterFixture;
    const auto none = [] { return true; };
    const auto box = [](QWidget *window, const char *name) { return child<QLineEdit>(window, name); };
    const QVariantMap returnNames1{{"PRFM1_ST_CD", "27"},          {"PRFM1_ST_NAME", "MAHARASHTRA"},
                                   {"PRFM1_DIST_CD", "517"},       {"PRFM1_DIST_NAME", "PUNE"},
                                   {"PRFM1_DEV_BLK_CD", "51701"},  {"PRFM1_DEV_BLK_NAME", "HAVELI"},
                                   {"PRFM1_CNTR_CD", "001"},       {"PRFM1_CNTR_NAME", "PUNE CITY"}};
    const QVariantMap returnNames2{{"PRFM2_N_ST_CD", "27"},        {"PRFM2_ST_NAME", "MAHARASHTRA"},
                                   {"PRFM2_DIST_CD", "517"},       {"PRFM2_DIST_NAME", "PUNE"},
                                   {"PRFM2_N_DEV_BLK_CD", "51701"}, {"PRFM2_DEV_BLK_NAME", "HAVELI"},
                                   {"PRFM2_CNTR_CD", "001"},       {"PRFM2_CNTR_NAME", "PUNE CITY"}};
    const auto office = [](const char *number, const char *type) {
        return [number, type] {
            return seedMasters()
                   && insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", number}, {"BRNCH_TYPE", type},
                                    {"BRNCH_NAME", "OLD BRANCH"}, {"BRNCH_ST_CD", "27"}, {"BRNCH_DIST_CD", "517"},
                                    {"BRNCH_CNTR_CD", "001"}, {"BRNCH_DEV_BLK_CD", "51701"},
                                    {"BRNCH_ADDR", "MAIN ROAD 1"}, {"BRNCH_BKD_UNBKD", "0"},
                                    {"BRNCH_WRK_STAT_IND", "1"}, {"BRNCH_LICENSE_DT", "2001-02-03"},
                                    {"BRNCH_DT_OF_BRNCH_OPN", "2001-03-04"}, {"UpdatedDateTime", "2020-05-06"}});
        };
    };
    return {
        {"mnuLookUpTypeMaster", none,
         [box](QWidget *window) { enter(box(window, "txtCodeType"), QStringLiteral("18")); }, false, false,
         "ParameterTypeMaster", "CodeType", "18", {{"Description", "Communication facilities"}},
         {"txtCodeType F2", "imgCodeType"}, {}, {}, {}},
        {"mnuLookupTable", none,
         [box](QWidget *window) {
             enter(box(window, "txtCodeType"), QStringLiteral("18"));
             enter(box(window, "txtCode"), QStringLiteral("3"));
         },
         false, true, "ParameterMaster", "CodeID", 73, {{"Description", "VSAT"}, {"CodeType", "18"}},
         {"txtCodeType F2", "imgCodeID", "txtCode F2", "imgCode"}, {}, {}, {}},
        {"frmBranchMaster", office("000041", "00"),
         [box](QWidget *window) { enter(box(window, "txtBRNCH_BRNCH_NO"), QStringLiteral("000041")); }, true, false,
         "ZEV_KUL_M_BRNCH", "BRNCH_BRNCH_NO", "000041",
         {{"BRNCH_ST_CD", "27"}, {"BRNCH_DIST_CD", "517"}, {"BRNCH_CNTR_CD", "001"}, {"BRNCH_DEV_BLK_CD", "51701"}},
         {"txtBRNCH_ST_CD F2", "imgBRNCH_ST_CD", "txtBRNCH_DIST_CD F2", "imgBRNCH_DIST_CD", "imgBRNCH_CNTR_CD"}},
        {"frmNAIOMaster", office("004101", "01"), [](QWidget *window) { WindowContract::call(window, "FirstRecord"); },
         false, false, {}, {}, {}, {}, {"imgBRNCH_ST_CD", "imgBRNCH_DIST_CD"}},
        {"mnuProforma1_A", seedReturn1Branch,
         [box](QWidget *window) { pickFromLookup(box(window, "txtPRFM1_ID"), QStringLiteral("500")); }, true, false,
         "ZEV_KUL_T_PRFM1", "PRFM1_ID", 500, returnNames1,
         {"txtPRFM1_ST_CD F2", "imgPRFM1_ST_CD", "txtPRFM1_DIST_CD F2", "imgPRFM1_DIST_CD"}},
        {"mnuProforma1_B", seedReturn1Naio,
         [box](QWidget *window) { pickFromLookup(box(window, "txtPRFM1_ID"), QStringLiteral("501")); }, true, false,
         "ZEV_KUL_T_PRFM1", "PRFM1_ID", 501, returnNames1,
         {"txtPRFM1_ST_CD F2", "imgPRFM1_ST_CD"}},
        {"mnuProforma2_A", [] { return seedReturn2WithAddress(500, "00", "0041", "FORT"); },
         [box](QWidget *window) { pickFromLookup(box(window, "txtPRFM2_ID"), QStringLiteral("500")); }, true, false,
         "ZEV_KUL_T_PRFM2", "PRFM2_ID", 500, returnNames2,
         {"txtPRFM2_N_ST_CD F2", "imgPRFM2_N_ST_CD", "txtPRFM2_DIST_CD F2", "imgPRFM2_DIST_CD"}},
        {"mnuProforma2_B", [] { return seedReturn2WithAddress(501, "01", "004101", "RAM CORNER"); },
         [box](QWidget *window) { pickFromLookup(box(window, "txtPRFM2_ID"), QStringLiteral("501")); }, true, false,
         "ZEV_KUL_T_PRFM2", "PRFM2_ID", 501, returnNames2, {"txtPRFM2_N_ST_CD F2", "imgPRFM2_N_ST_CD"}},
        {"frmUserMaster", none, [box](QWidget *window) { enter(box(window, "txtUser_ID"), QStringLiteral("ADMIN")); },
         false, false, "APPL_USER", "User_id", "ADMIN", {{"Group_id", "ADMIN"}},
         {"txtUser_ID F2", "txtGroup_ID F2", "imgHelp", "ImgGroup"}, {"txtUser_ID", "txtGroup_ID"}, "User_Password",
         {}},
        {"frmGroupMaster", none, [box](QWidget *window) { enter(box(window, "txtGroup_ID"), QStringLiteral("ADMIN")); },
         false, false, "APPL_GROUP", "Group_id", "ADMIN", {}, {"imgHelp"}, {}, {}, {}},
        {"mnuData2", seedMasters,
         [box](QWidget *window) { enter(box(window, "txtPRFM2_N_ST_CD"), QStringLiteral("27")); }, false, false, {},
         {}, {}, {}, {"txtPRFM2_N_ST_CD F2", "imgPRFM2_N_ST_CD"}},
    };
}

// A child window with a control of every kind a walk passes: a wrapped box,
// a choice of Y and N, an option group, a box and a remarks box without a
// wrapper, and a wrapped box again.
class WalkedWindow : public QWidget
{
public:
    WalkedWindow()
    {
        setWindowTitle(QStringLiteral("Walked"));
        auto *layout = new QVBoxLayout(this);
        choice->addItems({QStringLiteral("Y"), QStringLiteral("N")});
        auto *optionRow = new QHBoxLayout(options);
        optionRow->addWidget(optA);
        optionRow->addWidget(optB);
        optA->setChecked(true);
        for (QWidget *w : std::initializer_list<QWidget *>{first, choice, options, plain, memo, last})
            layout->addWidget(w);
        firstBox.TextBoxCtl(first);
        lastBox.TextBoxCtl(last);
        memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
        for (auto [w, name] : {std::pair<QWidget *, const char *>{first, "first"}, {choice, "choice"}, {optA, "optA"},
                               {optB, "optB"}, {plain, "plain"}, {memo, "memo"}, {last, "last"}})
            w->setObjectName(QLatin1String(name));
    }
    QLineEdit *first = new QLineEdit(this);
    QComboBox *choice = new QComboBox(this);
    QGroupBox *options = new QGroupBox(QStringLiteral("Sector"), this);
    QRadioButton *optA = new QRadioButton(QStringLiteral("Public"), options);
    QRadioButton *optB = new QRadioButton(QStringLiteral("Other"), options);
    QLineEdit *plain = new QLineEdit(this);
    QPlainTextEdit *memo = new QPlainTextEdit(this);
    QLineEdit *last = new QLineEdit(this);
    clsTextBox firstBox;
    clsTextBox lastBox;
};

} // namespace

void TestWindows::walkingKeysChangeNoChoice_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("lands");
    QTest::newRow("Down on the choice") << "choice" << int(Qt::Key_Down) << "optA";
    QTest::newRow("Enter on the choice") << "choice" << int(Qt::Key_Return) << "optA";
    QTest::newRow("Up on the choice") << "choice" << int(Qt::Key_Up) << "first";
    QTest::newRow("Down on an option") << "optA" << int(Qt::Key_Down) << "plain";
    QTest::newRow("Enter on an option") << "optA" << int(Qt::Key_Return) << "plain";
    QTest::newRow("Up on an option") << "optA" << int(Qt::Key_Up) << "choice";
    QTest::newRow("Enter in a box without a wrapper") << "plain" << int(Qt::Key_Return) << "memo";
    QTest::newRow("Down in a box without a wrapper") << "plain" << int(Qt::Key_Down) << "memo";
    // Shift+Tab enters a group whose options were never reached at its last.
    QTest::newRow("Up in a box without a wrapper") << "plain" << int(Qt::Key_Up) << "optB";
    QTest::newRow("Down on the last line of remarks") << "memo end" << int(Qt::Key_Down) << "last";
    QTest::newRow("Up on the first line of remarks") << "memo start" << int(Qt::Key_Up) << "plain";
    QTest::newRow("Down on a middle line of remarks") << "memo middle" << int(Qt::Key_Down) << "memo";
    QTest::newRow("Up on a middle line of remarks") << "memo middle" << int(Qt::Key_Up) << "memo";
    QTest::newRow("Enter in remarks") << "memo end" << int(Qt::Key_Return) << "memo";
}

// The keys that walk on (Enter, Down) and back (Up) move as Tab and
// Shift+Tab do from every kind of control, and change no value on their way:
// a choice changes only by the keys that open it or by its letter, an
// option only by the arrows across its group; remarks keep Enter for a new
// line and their arrows between their lines.
void TestWindows::walkingKeysChangeNoChoice()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, lands);
    auto *window = new WalkedWindow;
    QMdiSubWindow *frame = m_host->main()->mdiArea()->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    m_host->main()->mdiArea()->setActiveSubWindow(frame);
    QCoreApplication::processEvents();
    const QHash<QString, QWidget *> controls{{"first", window->first}, {"choice", window->choice},
                                             {"optA", window->optA},   {"optB", window->optB},
                                             {"plain", window->plain},
                                             {"memo", window->memo},   {"last", window->last}};
    const QString memoBefore = window->memo->toPlainText();
    QWidget *start = controls.value(from.section(u' ', 0, 0));
    start->setFocus(Qt::TabFocusReason);
    QTextCursor caret = window->memo->textCursor();
    caret.movePosition(from.endsWith(QLatin1String("start")) ? QTextCursor::Start : QTextCursor::End);
    if (from.endsWith(QLatin1String("middle")))
        caret.movePosition(QTextCursor::Up);
    window->memo->setTextCursor(caret);
    const int line = caret.blockNumber();
    QCOMPARE(QApplication::focusWidget(), start);

    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(controls.value(lands)));
    QCOMPARE(window->choice->currentText(), QStringLiteral("Y"));
    QVERIFY(window->optA->isChecked());
    if (from.startsWith(QLatin1String("memo")) && lands == QLatin1String("memo")) {
        // In remarks the keys keep their own use.
        if (key == Qt::Key_Return)
            QCOMPARE(window->memo->toPlainText(), memoBefore + u'\n');
        else
            QCOMPARE(window->memo->textCursor().blockNumber(), line + (key == Qt::Key_Down ? 1 : -1));
    } else {
        QCOMPARE(window->memo->toPlainText(), memoBefore);
    }

    // The keys that choose on purpose still do: the choice's letter and its
    // list opened with Alt+Down, the arrows across the options.
    window->choice->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->choice, Qt::Key_N);
    QCOMPARE(window->choice->currentText(), QStringLiteral("N"));
    QTest::keyClick(window->choice, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(window->choice->view()->isVisible());
    window->choice->hidePopup();
    QCOMPARE(window->choice->currentText(), QStringLiteral("N"));
    window->optA->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->optA, Qt::Key_Right);
    QVERIFY(window->optB->isChecked());
    frame->close();
}

// The clerk types into a window, opens each of its popups in turn (each
// list with F4 and with Alt+Down, the menu of the box typed into, the menu of
// the window's frame) and presses Escape: the popup closes, and the window
// stays as it was, with its typing and its focus, asking nothing. Only then
// is Escape the window's own.
void TestWindows::escapeClosesWhatIsOpenFirst()
{
    QFETCH(QString, entry);
    QPointer<QWidget> window = open(entry);
    QVERIFY(window);
    QPointer<QMdiSubWindow> frame = m_host->frameOf(window);
    QVERIFY(frame);
    const auto gone = [&frame] { return frame.isNull() || !frame->isVisible(); };

    QLineEdit *box = firstBox(window);
    QString typed;
    if (box) {
        box->setFocus(Qt::TabFocusReason);
        pressKeyboard(Qt::Key_7);
        typed = box->text();
        QVERIFY2(typed.contains(u'7'), qPrintable(box->objectName()));
    }
    QCOMPARE(Prompt::shownTexts(), QStringList());

    struct Popup {
        QString name;
        QWidget *owner; // the control the popup belongs to, which has the focus again after it
        std::function<void()> open;
    };
    QList<Popup> popups;
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (!inReach(combo))
            continue;
        popups.append({combo->objectName() + " F4", combo, [combo] {
                           combo->setFocus(Qt::TabFocusReason);
                           pressKeyboard(Qt::Key_F4);
                       }});
        popups.append({combo->objectName() + " Alt+Down", combo, [combo] {
                           combo->setFocus(Qt::TabFocusReason);
                           pressKeyboard(Qt::Key_Down, Qt::AltModifier);
                       }});
    }
    if (box)
        popups.append({box->objectName() + " menu", box, [box] {
                           box->setFocus(Qt::TabFocusReason);
                           // As the menu key asks for it.
                           const QPoint at = box->rect().center();
                           QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, box->mapToGlobal(at));
                           QApplication::sendEvent(box, &menuKey);
                       }});
    popups.append({"frame menu", nullptr, [frame] { frame->showSystemMenu(); }});

    for (const Popup &popup : std::as_const(popups)) {
        const QByteArray named = popup.name.toUtf8();
        const char *name = named.constData();
        QWidget *focus = popup.owner ? popup.owner : QApplication::focusWidget();
        auto *combo = qobject_cast<QComboBox *>(popup.owner);
        const QString choice = combo ? combo->currentText() : QString();
        popup.open();
        QTRY_VERIFY2(QApplication::activePopupWidget(), name);
        pressKeyboard(Qt::Key_Escape);
        QTRY_VERIFY2(!QApplication::activePopupWidget(), name);
        keyboardBackTo(m_host->main());
        QVERIFY2(window && !gone(), name);
        QCOMPARE(Prompt::shownTexts(), QStringList());
        if (box)
            QCOMPARE(box->text(), typed);
        if (combo)
            QCOMPARE(combo->currentText(), choice);
        QVERIFY2(QApplication::focusWidget() == focus,
                 qPrintable(popup.name + QStringLiteral(": the focus is in ") + nameOf(QApplication::focusWidget())));
    }

    // Nothing is open now: Escape is the window's.
    const QString question = QStringLiteral("Do you really want to close this form?");
    OwnEscape own = ownEscapeOf(entry);
    if (own == OwnEscape::AsksWhenTyped && !box)
        own = OwnEscape::Closes; // nothing was typed
    switch (own) {
    case OwnEscape::AsksWhenTyped:
        answer(Prompt::No);
        pressKeyboard(Qt::Key_Escape);
        QCOMPARE(Prompt::shownTexts(), QStringList{question});
        QVERIFY(window && !gone());
        QCOMPARE(box->text(), typed);
        answer(Prompt::Yes);
        pressKeyboard(Qt::Key_Escape);
        QTRY_VERIFY(gone());
        QCOMPARE(Prompt::shownTexts(), (QStringList{question, question}));
        break;
    case OwnEscape::Closes:
        pressKeyboard(Qt::Key_Escape);
        QTRY_VERIFY(gone());
        QCOMPARE(Prompt::shownTexts(), QStringList());
        break;
    case OwnEscape::None:
        pressKeyboard(Qt::Key_Escape);
        QVERIFY(window && !gone());
        QCOMPARE(Prompt::shownTexts(), QStringList());
        delete frame;
        break;
    }
}

void TestWindows::walksSaveTheSameRow_data()
{
    QTest::addColumn<int>("walk");
    QTest::addColumn<int>("key");
    const QList<std::pair<Qt::Key, const char *>> keys{
        {Qt::Key_Tab, "Tab"}, {Qt::Key_Return, "Enter"}, {Qt::Key_Down, "Down"}};
    const QList<SavingWalk> walks = savingWalks();
    for (int walk = 0; walk < walks.size(); ++walk)
        for (const auto &[key, name] : keys)
            QTest::addRow("%s by %s", qPrintable(walks[walk].entry), name) << walk << int(key);
}

// A clerk types at every stop of every page of a window that saves, walking
// on with Tab, with Enter or with Down, then saves: the three walks store the
// row byte for byte the same. No key that walks changes a value on its way
// (a choice, a line of remarks), nor holds the walk.
void TestWindows::walksSaveTheSameRow()
{
    QFETCH(int, walk);
    QFETCH(int, key);
    static QHash<QString, std::pair<QVariantMap, QString>> firstWalk;
    const SavingWalk w = savingWalks().at(walk);
    QVERIFY(w.seed());
    QWidget *window = open(w.entry);
    QVERIFY(window);
    w.start(window);
    Prompt::takeShown();

    QStringList faults;
    const auto typeAt = [&w](QWidget *stop) {
        if (auto *box = qobject_cast<QLineEdit *>(stop); box && !box->isReadOnly()) {
            const QString text = w.typed.value(box->objectName(), box->text());
            // A date, and a code found through a lookup, stay as they stand
            // unless the walk names them: typed again, a code starts over
            // what hangs on it.
            const bool code = !box->inputMask().isEmpty() || box->property("keepsTabStop").toBool();
            if (code && !w.typed.contains(box->objectName()))
                return;
            box->selectAll();
            QTest::keyClicks(box, text);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(stop); memo && !memo->isReadOnly()) {
            memo->moveCursor(QTextCursor::End);
            QTest::keyClicks(memo, w.typed.value(memo->objectName(), QStringLiteral(" walked")));
        }
    };
    QSet<QWidget *> typedAt;
    forEveryPage(window, [&] {
        QWidget *start = firstStop(window, nullptr);
        QVERIFY(start);
        start->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (QWidget *stop = start; stop && !visited.contains(nameOf(stop)) && visited.size() < 300;
             stop = QApplication::focusWidget()) {
            visited << nameOf(stop);
            if (!typedAt.contains(stop)) {
                typedAt << stop;
                typeAt(stop);
            }
            if (ownUse(stop, key) || key == Qt::Key_Tab)
                leave(stop);
            else
                QTest::keyClick(stop, Qt::Key(key));
            for (const QString &text : Prompt::shownTexts())
                faults << nameOf(stop) + QStringLiteral(" showed ") + text;
            Prompt::takeShown();
            if (QApplication::focusWidget() == stop) {
                faults << QStringLiteral("the walk is held at ") + nameOf(stop);
                break;
            }
        }
    });
    if (w.asks)
        answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Save"));
    const QString shown = Prompt::shownTexts().join(u'|');
    Prompt::takeShown();
    QVariantMap row = readRow(w.master ? gConnMaster() : gConnMain(), w.table, w.keyColumn, w.key);
    QVERIFY2(!row.isEmpty(), qPrintable(w.entry + QStringLiteral(": nothing saved; shown: ") + shown));
    if (!w.hashColumn.isEmpty()) {
        clsUserAccess login;
        const QString refused = login.validateUser(w.key.toString(), w.password);
        QVERIFY2(refused.isEmpty(), qPrintable(refused + QStringLiteral("; shown: ") + shown));
        row.remove(w.hashColumn);
    }
    // The moment of the save is the save's own.
    for (const char *when : {"CreatedDateTime", "UpdatedDateTime"})
        if (row.value(QLatin1String(when)).toString().startsWith(QDate::currentDate().toString(Qt::ISODate)))
            row.insert(QLatin1String(when), QStringLiteral("today"));
    for (auto it = w.holds.cbegin(); it != w.holds.cend(); ++it)
        QVERIFY2(row.value(it.key()).toString() == it.value().toString(),
                 qPrintable(QStringLiteral("%1 holds '%2', not '%3'; shown: %4")
                                .arg(it.key(), row.value(it.key()).toString(), it.value().toString(), shown)));
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));

    const QString what = QTest::currentDataTag();
    if (key == Qt::Key_Tab) {
        firstWalk.insert(w.entry, {row, shown});
        return;
    }
    QVERIFY2(firstWalk.contains(w.entry), "the Tab walk runs first");
    const auto &[byTab, shownByTab] = firstWalk.value(w.entry);
    QCOMPARE(shown, shownByTab);
    QStringList differ;
    for (auto it = byTab.cbegin(); it != byTab.cend(); ++it)
        if (row.value(it.key()) != it.value())
            differ << QStringLiteral("%1: by Tab '%2', %3 '%4'")
                          .arg(it.key(), it.value().toString(), what, row.value(it.key()).toString());
    QVERIFY2(differ.isEmpty(), qPrintable(u'\n' + differ.join(u'\n')));
}

void TestWindows::dismissedLookupsChangeNothing_data()
{
    QTest::addColumn<int>("index");
    const QList<LookupsDismissed> windows = lookupsDismissed();
    for (int i = 0; i < windows.size(); ++i)
        QTest::newRow(qPrintable(windows[i].entry)) << i;
}

namespace {

// What the window shows, control by control.
QMap<QString, QString> shownTexts(const QWidget *window)
{
    QMap<QString, QString> texts;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (const auto *line = qobject_cast<const QLineEdit *>(w))
            texts.insert(name, line->text());
        else if (const auto *label = qobject_cast<const QLabel *>(w))
            texts.insert(name, label->text());
        else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
            texts.insert(name, memo->toPlainText());
        else if (const auto *combo = qobject_cast<const QComboBox *>(w))
            texts.insert(name, combo->currentText());
        else if (const auto *check = qobject_cast<const QAbstractButton *>(w); check && check->isCheckable())
            texts.insert(name, check->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    }
    return texts;
}

} // namespace

// Every lookup of a window with a stored record in it, opened and closed
// without a choice (F2 in each box that has one, and a click on each
// picture, then Escape in the grid), leaves every box and name as it was,
// says nothing, and the save then stores the row that a save without the
// lookups stores: the names stored beside the codes among it.
void TestWindows::dismissedLookupsChangeNothing()
{
    QFETCH(int, index);
    const LookupsDismissed d = lookupsDismissed().at(index);
    QVERIFY(d.seed());
    QWidget *window = open(d.entry);
    QVERIFY(window);

    const auto savedRow = [&](QString &shown) {
        if (d.asks)
            answer(Prompt::Yes);
        m_host->toolbar(QStringLiteral("Save"));
        shown = Prompt::shownTexts().join(u'|');
        Prompt::takeShown();
        QVariantMap row = readRow(d.master ? gConnMaster() : gConnMain(), d.table, d.keyColumn, d.key);
        row.remove(d.hashColumn);
        // The moment of the save is the save's own.
        for (const char *when : {"CreatedDateTime", "UpdatedDateTime"})
            if (row.value(QLatin1String(when)).toString().startsWith(QDate::currentDate().toString(Qt::ISODate)))
                row.insert(QLatin1String(when), QStringLiteral("today"));
        return row;
    };

    // The row a save stores without any lookup, once the window's saves
    // have settled what a loaded record holds: the first saves of a seeded
    // record may store what the seed left empty, or a date the save itself
    // proposes, and then say nothing more than their question.
    QVariantMap plain;
    QString shownPlain;
    bool settled = d.table.isEmpty();
    for (int round = 0; round < 5 && !settled; ++round) {
        d.start(window);
        Prompt::takeShown();
        const QString shownBefore = shownPlain;
        const QVariantMap before = std::exchange(plain, savedRow(shownPlain));
        QVERIFY2(!plain.isEmpty(), qPrintable(QStringLiteral("nothing saved; shown: ") + shownPlain));
        if (round == 0)
            QCOMPARE(shownPlain, d.saved);
        for (auto it = d.holds.cbegin(); it != d.holds.cend(); ++it)
            QCOMPARE(plain.value(it.key()).toString(), it.value().toString());
        settled = round >= 2 && plain == before && shownPlain == shownBefore;
    }
    QVERIFY(settled);
    d.start(window);
    QVERIFY2(Prompt::shownTexts().isEmpty(), qPrintable(Prompt::shownTexts().join(u'|')));
    const QMap<QString, QString> before = shownTexts(window);

    // Every lookup opened and closed with Escape. A press or click that
    // opens none leaves its scripted answer for the next one (and the last
    // one left over outlives this test harmlessly).
    struct Lookups {
        bool armed = false;
        QString current;
        QStringList opened;
    };
    const auto lookups = std::make_shared<Lookups>();
    QStringList faults;
    const auto dismiss = [&](const QString &what, const std::function<void()> &act) {
        if (!lookups->armed) {
            lookups->armed = true;
            Prompt::pushModalHandler([lookups](QDialog *dialog) {
                lookups->armed = false;
                lookups->opened << lookups->current;
                if (auto *grid = dialog->findChild<QTableView *>(QStringLiteral("dbgrid")))
                    QTest::keyClick(grid, Qt::Key_Escape);
                else
                    dialog->reject();
                return dialog->result();
            });
        }
        lookups->current = what;
        act();
        for (const QString &text : Prompt::shownTexts())
            faults << what + QStringLiteral(" showed ") + text;
        Prompt::takeShown();
    };
    QSet<QWidget *> tried;
    forEveryPage(window, [&] {
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            const bool lookup = box->property("keepsTabStop").toBool() || d.ownLookups.contains(box->objectName());
            if (!lookup || !inReach(box) || tried.contains(box))
                continue;
            tried << box;
            dismiss(box->objectName() + QStringLiteral(" F2"), [box] {
                box->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(box, Qt::Key_F2);
            });
        }
        for (QLabel *picture : window->findChildren<QLabel *>()) {
            if (picture->pixmap().isNull() || !inReach(picture) || tried.contains(picture))
                continue;
            tried << picture;
            dismiss(picture->objectName(), [picture] { QTest::mouseClick(picture, Qt::LeftButton); });
        }
    });
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
    for (const QString &lookup : d.mustOpen)
        QVERIFY2(lookups->opened.contains(lookup),
                 qPrintable(lookup + QStringLiteral(" opened no lookup; opened: ") + lookups->opened.join(u',')));
    const QMap<QString, QString> after = shownTexts(window);
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            changed << QStringLiteral("%1: '%2', then '%3'").arg(it.key(), it.value(), after.value(it.key()));
    // The save runs all the same, to show what a change would cost.
    QStringList differ;
    if (!d.table.isEmpty()) {
        QString shown;
        const QVariantMap row = savedRow(shown);
        if (shown != shownPlain)
            differ << QStringLiteral("the save showed '%1', not '%2'").arg(shown, shownPlain);
        for (auto it = plain.cbegin(); it != plain.cend(); ++it)
            if (row.value(it.key()) != it.value())
                differ << QStringLiteral("%1 stored '%2', then '%3'")
                              .arg(it.key(), it.value().toString(), row.value(it.key()).toString());
    }
    QVERIFY2(changed.isEmpty() && differ.isEmpty(),
             qPrintable(u'\n' + (changed + differ).join(u'\n')));
}

QList<std::pair<QString, std::function<void(QWidget *)>>> TestWindows::statesOf(const QString &entry)
{
    using namespace RegisterFixture;
    const auto box = [](QWidget *window, const char *name) { return child<QLineEdit>(window, name); };
    const auto keyed = [box](const char *name, const QString &key) {
        return [box, name, key](QWidget *window) { enter(box(window, name), key); };
    };
    if (entry == QLatin1String("mnuLookupTable"))
        return {{"new", [box](QWidget *window) {
                     enter(box(window, "txtCodeType"), QStringLiteral("2"));
                     enter(box(window, "txtCode"), QStringLiteral("77"));
                 }},
                {"loaded", keyed("txtCode", QStringLiteral("1"))}};
    if (entry == QLatin1String("mnuLookUpTypeMaster"))
        return {{"new", keyed("txtCodeType", QStringLiteral("QQ"))}, {"loaded", keyed("txtCodeType", QStringLiteral("2"))}};
    if (entry == QLatin1String("frmUserMaster"))
        return {{"new", keyed("txtUser_ID", QStringLiteral("CLERK1"))}, {"loaded", keyed("txtUser_ID", QStringLiteral("ADMIN"))}};
    if (entry == QLatin1String("frmGroupMaster"))
        return {{"new", keyed("txtGroup_ID", QStringLiteral("AUDIT"))}, {"loaded", keyed("txtGroup_ID", QStringLiteral("ADMIN"))}};
    if (entry == QLatin1String("frmBranchMaster") || entry == QLatin1String("frmNAIOMaster")) {
        const bool naio = entry == QLatin1String("frmNAIOMaster");
        const auto seed = [naio] {
            QVERIFY(seedMasters());
            QVERIFY(insertOffice({{"BRNCH_BK_CD", "999"}, {"BRNCH_BRNCH_NO", naio ? "004101" : "000041"},
                                  {"BRNCH_TYPE", naio ? "01" : "00"}, {"BRNCH_NAME", "A LOADED OFFICE WITH A LONG NAME"},
                                  {"BRNCH_ST_CD", "27"}, {"BRNCH_DIST_CD", "517"}, {"BRNCH_CNTR_CD", "001"},
                                  {"BRNCH_DEV_BLK_CD", "51701"}, {"BRNCH_ADDR", "MAIN ROAD 1"},
                                  {"BRNCH_DESIG_CD", " 13"}, {"BRNCH_WRK_STAT_IND", "1"},
                                  {"BRNCH_LICENSE_DT", "2001-02-03"}, {"BRNCH_DT_OF_BRNCH_OPN", "2001-03-04"}}));
        };
        if (naio)
            return {{"loaded", [this, seed](QWidget *) {
                         seed();
                         m_host->toolbar(QStringLiteral("First"));
                     }}};
        return {{"loaded", [seed, keyed](QWidget *window) {
                     seed();
                     keyed("txtBRNCH_BRNCH_NO", QStringLiteral("000041"))(window);
                 }},
                {"new", keyed("txtBRNCH_BRNCH_NO", QStringLiteral("000099"))}};
    }
    // A return of the window's kind, picked through its number's lookup.
    const struct {
        const char *entry, *table, *key, *typeColumn, *type;
    } returns[] = {
        {"mnuProforma1_A", "ZEV_KUL_T_PRFM1", "txtPRFM1_ID", "PRFM1_BRNCH_TYPE", "00"},
        {"mnuProforma1_B", "ZEV_KUL_T_PRFM1", "txtPRFM1_ID", "PRFM1_BRNCH_TYPE", "01"},
        {"mnuProforma2_A", "ZEV_KUL_T_PRFM2", "txtPRFM2_ID", "PRFM2_BRNCH_TYPE", "00"},
        {"mnuProforma2_B", "ZEV_KUL_T_PRFM2", "txtPRFM2_ID", "PRFM2_BRNCH_TYPE", "01"},
    };
    for (const auto &r : returns)
        if (entry == QLatin1String(r.entry)) {
            const QString id = QLatin1String(r.table).endsWith(u'1') ? QStringLiteral("PRFM1_ID") : QStringLiteral("PRFM2_ID");
            return {{"loaded", [r, id, box](QWidget *window) {
                         QVERIFY(Db::run(gConnMain(),
                                         QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (500, '%4')")
                                             .arg(QLatin1String(r.table), id, QLatin1String(r.typeColumn),
                                                  QLatin1String(r.type))));
                         pickFromLookup(box(window, r.key), QStringLiteral("500"));
                     }}};
        }
    return {};
}

// Every control a window shows stands whole inside the window's frame, in
// every state the window shows (as it opens, a new record, a loaded one) and
// on every page, on a screen of 1366 x 768. With ZEVKUL_PAGE_PICTURES set,
// a picture of each state and page is saved there.
void TestWindows::everyControlInsideItsFrame()
{
    QFETCH(QString, entry);
    QWidget *window = open(entry);
    QVERIFY(window);
    const QString pictures = qEnvironmentVariable("ZEVKUL_PAGE_PICTURES");
    QStringList faults;
    const auto look = [&](const QString &state) {
        Prompt::takeShown();
        QCoreApplication::processEvents();
        int page = 0;
        if (!pictures.isEmpty() && QDir().mkpath(pictures))
            forEveryPage(window, [&] {
                m_host->frameOf(window)->grab().save(
                    QStringLiteral("%1/%2_%3_%4_frame.png").arg(pictures, entry, state).arg(page++));
            });
        for (const QString &fault : outOfFrame(window))
            faults << state + QStringLiteral(": ") + fault;
    };
    look(QStringLiteral("opened"));
    for (const auto &[state, bring] : statesOf(entry)) {
        bring(window);
        if (QTest::currentTestFailed())
            return;
        look(state);
    }
    Prompt::takeShown();
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
