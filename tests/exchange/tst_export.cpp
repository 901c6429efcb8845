// The export windows as a clerk meets them: the proposed file as the boxes
// are left, the checks in their order, the range written, the old file kept
// whenever no new one is complete, and every failure told.

#include "Db.h"
#include "DiskFull.h"
#include "ExchangeReader.h"
#include "ExchangeTestData.h"
#include "ExportWindow.h"
#include "Global.h"
#include "Installation.h"
#include "Prompt.h"
#include "ExchangeFixture.h"
#include "TestHome.h"
#include "WindowDriver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>
#include <optional>

using namespace ExchangeTestData;
using namespace WindowDriver;

// Lets the data tables carry a QList<qint64> column, as rangesWriteWhatStands_data does, and lets
// QFETCH read it back.
Q_DECLARE_METATYPE(QList<qint64>)

namespace {

const char *menuOf(const QString &label)
{
    return label == QLatin1String("Proforma II") ? "mnuExportProforma2" : "mnuExportProforma1";
}

// The return numbers a file holds, in its order; empty when it cannot be read.
QList<qint64> numbersIn(const QString &path)
{
    // An unreadable schema gives an empty list, while a file that breaks part way through its rows
    // gives {-1}, so a truncated file never matches an expected list made of its first rows.
    QFile file(path);
    QList<qint64> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    ExchangeReader reader(&file);
    // One vector is refilled for each row, and its first value is taken as the return number, so
    // the key has to be the first column the reader yields.
    std::vector<QVariant> values;
    if (!reader.readSchema())
        return out;
    while (reader.readRow(values))
        out << values.front().toLongLong();
    return reader.failed() ? QList<qint64>{-1} : out;
}

} // namespace

// Each test function runs between init and cleanup, so it starts from the state setUpExchange
// makes and leaves nothing behind for the next one.
class TestExport : public QObject, private ExchangeFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAsDesigned_data();
    void windowAsDesigned();
    void leavingTheBoxesProposesTheFile();
    void fileDialog();
    void rangesWriteWhatStands_data();
    void rangesWriteWhatStands();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void noReturnsKeepsTheOldFile();
    void existingFileIsReplaced();
    void failuresAreToldAndKeepTheOldFile_data();
    void failuresAreToldAndKeepTheOldFile();
    void keyboardAlone();
    void pickedReturnStaysInTheFromBox_data();
    void pickedReturnStaysInTheFromBox();
    void escapeCloses();
    void busyWindowStaysOpenAndRunsOnce();
    void newInstallationHasTheExportFolders();

private:
    ExportWindow *open(const QString &label) const;
    QLineEdit *box(ExportWindow *window, const char *name) const { return child<QLineEdit>(window, name); }
    QString folderOf(const QString &label) const;
    void clickExport(ExportWindow *window) const;
};

// A setup that fails is reported against the test about to run, before it touches any window.
void TestExport::init() { QVERIFY(setUpExchange()); }

// Qt runs cleanup after every test function, failed ones too.
void TestExport::cleanup() { tearDown(); }

// qobject_cast gives null when the menu opens anything other than an ExportWindow;
// windowAsDesigned checks for that, while the other tests use the pointer straight away.
ExportWindow *TestExport::open(const QString &label) const
{
    return qobject_cast<ExportWindow *>(m_host->openFromMenu(QLatin1String(menuOf(label))));
}

// Builds the folder from the home folder and the label alone, not from ProformaExchange, so the
// paths the window proposes are checked against a path that the code under test did not compute.
QString TestExport::folderOf(const QString &label) const
{
    return m_home->folder() + (label == QLatin1String("Proforma II") ? QStringLiteral("/ExportProforma2")
                                                                     : QStringLiteral("/ExportProforma1"));
}

// A real mouse click, so the button's own connections are what runs the export.
void TestExport::clickExport(ExportWindow *window) const
{
    QTest::mouseClick(child<QPushButton>(window, "cmdExport"), Qt::LeftButton);
}

// Each row gives the object name, caption and picture label that one kind of export window has.
void TestExport::windowAsDesigned_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Proforma I") << "Proforma I" << "frmExport" << "Export Proforma 1 :" << "imgPRFM1_ID";
    QTest::newRow("Proforma II") << "Proforma II" << "frmExportProf2" << "Export Proforma 2 :" << "imgPRFM2_ID";
}

void TestExport::windowAsDesigned()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, picture);
    ExportWindow *window = open(label);
    QVERIFY(window);
    QCOMPARE(window->objectName(), name);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(child<QLabel>(window, "lblFromProforma")->text(), QStringLiteral("Proforma Id :"));
    QCOMPARE(child<QLabel>(window, "lblToProforma")->text(), QStringLiteral("To :"));
    QCOMPARE(child<QLabel>(window, "lblFileName")->text(), QStringLiteral("Select File :"));
    for (const char *number : {"txtFromProforma", "txtToProforma"}) {
        // Five characters at most, so 99999 is the largest number a clerk can type, the To value
        // rangesWriteWhatStands uses.
        QCOMPARE(box(window, number)->maxLength(), 5);
        QVERIFY(box(window, number)->alignment() & Qt::AlignRight);
    }
    QCOMPARE(box(window, "txtFromProforma")->text(), QStringLiteral("1"));
    QCOMPARE(box(window, "txtToProforma")->text(), QString());
    QCOMPARE(box(window, "txtFileName")->text(), QString());
    QCOMPARE(window->findChild<QLabel *>(picture)->toolTip(), QStringLiteral("Click Here"));
    QCOMPARE(child<QToolButton>(window, "imgHelp")->toolTip(), QStringLiteral("Click Here"));
    QCOMPARE(child<QPushButton>(window, "cmdExport")->text(), QStringLiteral("&Export"));
    // The window's frame sits at the top left corner of its host.
    QCOMPARE(m_host->frameOf(window)->pos(), QPoint(0, 0));
    // keyboardAlone relies on this focus when it starts typing straight into the focused widget.
    QCOMPARE(QApplication::focusWidget(), box(window, "txtFromProforma"));
    // Comparing the joined list with an empty string prints every layout fault at once when there
    // are any.
    QCOMPARE(layoutFaults(window).join(u'\n'), QString());

    // The From box takes digits only.
    type(box(window, "txtFromProforma"), QStringLiteral("1a2-3"));
    // Each keystroke is judged on its own: the 'a' and the '-' are refused, and the digits around
    // them join up to 123.
    QCOMPARE(box(window, "txtFromProforma")->text(), QStringLiteral("123"));
}

// The proposed name follows 999_<kind>_<From>To<To>.xml, rebuilt whenever a number box is left.
void TestExport::leavingTheBoxesProposesTheFile()
{
    ExportWindow *window = open(QStringLiteral("Proforma I"));
    QLineEdit *from = box(window, "txtFromProforma");
    QLineEdit *to = box(window, "txtToProforma");
    QLineEdit *path = box(window, "txtFileName");
    const QString folder = folderOf(QStringLiteral("Proforma I"));

    // From 5 fills To with 5 and gives 999_1_5To5.xml; To 12 afterwards changes only the upper
    // bound, giving 999_1_5To12.xml.
    enter(from, QStringLiteral("5"));
    QCOMPARE(to->text(), QStringLiteral("5"));
    QCOMPARE(path->text(), folder + QStringLiteral("/999_1_5To5.xml"));
    enter(to, QStringLiteral("12"));
    QCOMPARE(path->text(), folder + QStringLiteral("/999_1_5To12.xml"));

    // The From box always hands its number to the To box.
    enter(from, QStringLiteral("7"));
    QCOMPARE(to->text(), QStringLiteral("7"));
    QCOMPARE(path->text(), folder + QStringLiteral("/999_1_7To7.xml"));

    // A To box left empty takes the From number.
    focus(to);
    QTest::keyClick(to, Qt::Key_Delete);
    leave(to);
    // The emptied To box is refilled with 7 from the From box as it is left.
    QCOMPARE(to->text(), QStringLiteral("7"));

    // A path typed by hand goes as soon as a number box is left.
    enter(path, QStringLiteral("/tmp/mine.xml"));
    // Only focusing and leaving To, with its number unchanged, is enough to replace the typed
    // path.
    focus(to);
    leave(to);
    QCOMPARE(path->text(), folder + QStringLiteral("/999_1_7To7.xml"));
    // None of this editing brings up a prompt.
    QVERIFY(Prompt::shown().isEmpty());
}

void TestExport::fileDialog()
{
    // answerFileDialog sets the answer the next file dialog gives and records in seen how that
    // dialog was opened.
    ExportWindow *window = open(QStringLiteral("Proforma II"));
    enter(box(window, "txtFromProforma"), QStringLiteral("3"));
    enter(box(window, "txtToProforma"), QStringLiteral("9"));
    const QString chosen = m_home->folder() + QStringLiteral("/elsewhere.xml");
    DialogSeen seen;
    answerFileDialog(&seen, chosen);
    QTest::mouseClick(child<QToolButton>(window, "imgHelp"), Qt::LeftButton);
    QVERIFY(seen.opened);
    // A save dialog, opened in the kind's export folder, proposing only the name for 3 to 9 with
    // no folder.
    QCOMPARE(int(seen.mode), int(QFileDialog::AcceptSave));
    QCOMPARE(seen.folder, folderOf(QStringLiteral("Proforma II")));
    QCOMPARE(seen.filters, (QStringList{QStringLiteral("Microsoft XML (*.xml)"), QStringLiteral("All Files (*.*)")}));
    QCOMPARE(seen.defaultSuffix, QStringLiteral("xml"));
    QCOMPARE(seen.proposed, QStringLiteral("999_2_3To9.xml"));
    QCOMPARE(box(window, "txtFileName")->text(), chosen);

    // Cancelled: the path stays.
    answerFileDialog(&seen, QString());
    QTest::mouseClick(child<QToolButton>(window, "imgHelp"), Qt::LeftButton);
    QCOMPARE(box(window, "txtFileName")->text(), chosen);
}

void TestExport::rangesWriteWhatStands_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<qint64>>("written");

    // Stored: 1, 3, 5 branches and offices, 8, 9, 10 NAIOs.
    for (const QString label : {"Proforma I", "Proforma II"}) {
        QTest::addRow("%s: 9 to 10", qPrintable(label)) << label << "9" << "10" << QList<qint64>{9, 10};
        QTest::addRow("%s: one return", qPrintable(label)) << label << "5" << "5" << QList<qint64>{5};
        // 1 to 6 finds 1, 3 and 5; the missing numbers are skipped without a message.
        QTest::addRow("%s: gaps", qPrintable(label)) << label << "1" << "6" << QList<qint64>{1, 3, 5};
        // 2 to 99999 leaves out 1 and writes both types together into one file, in rising order.
        QTest::addRow("%s: both types", qPrintable(label)) << label << "2" << "99999" << QList<qint64>{3, 5, 8, 9, 10};
    }
}

void TestExport::rangesWriteWhatStands()
{
    QFETCH(QString, label);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<qint64>, written);
    const ProformaExchange &kind = kindOf(label);
    QVERIFY(storeReturns(kind, {1, 3, 5}, QStringLiteral("00")));
    QVERIFY(storeReturns(kind, {8, 9, 10}, QStringLiteral("01")));
    ExportWindow *window = open(label);
    enter(box(window, "txtFromProforma"), from);
    enter(box(window, "txtToProforma"), to);

    clickExport(window);

    // One prompt only: the success message under the application title, with no icon.
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(lastMessage(), QStringLiteral("Export over"));
    QCOMPARE(Prompt::shown().last().title, Global::AppTitle());
    QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::None);
    const QString path = kind.defaultPath(from, to);
    QCOMPARE(numbersIn(path), written);
    // Nothing but the file: no file left beside it.
    QCOMPARE(QDir(kind.exportFolder()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    // The window keeps its boxes.
    QCOMPARE(box(window, "txtFromProforma")->text(), from);
    QCOMPARE(box(window, "txtFileName")->text(), path);
}

// Each row breaks one check while every earlier check passes, so the message shows which check
// comes first; "From above To" leaves the focus on the button instead of a box.
void TestExport::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");

    const QString path = QStringLiteral("/tmp/never-written.xml");
    QTest::newRow("no From") << "" << "" << path << "From-Proforma Id is Mandatory" << "txtFromProforma";
    QTest::newRow("no To") << "3" << "" << path << "To-Proforma Id is Mandatory" << "txtToProforma";
    // Spaces alone count as an empty To box.
    QTest::newRow("blank To") << "3" << "   " << path << "To-Proforma Id is Mandatory" << "txtToProforma";
    QTest::newRow("To not a number") << "1" << "12a" << path << "To-Proforma Id is not a number" << "txtToProforma";
    QTest::newRow("From above To") << "10" << "9" << path << "From-Proforma ID can not be greater than To-Proforma Id "
                                   << "cmdExport";
    // A valid range, 1 to 2, whose returns exist, so only the missing file name can stop the
    // export.
    QTest::newRow("no path") << "1" << "2" << "" << "Enter filename" << "txtFileName";
}

void TestExport::checksInTheirOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    // Returns 1, 2, 9 and 10 exist, so no row can fail merely because it finds nothing.
    QVERIFY(storeReturns(ProformaExchange::proforma1(), {1, 2, 9, 10}));
    ExportWindow *window = open(QStringLiteral("Proforma I"));
    // Filled as the program fills boxes, the focus on the button.
    child<QPushButton>(window, "cmdExport")->setFocus();
    box(window, "txtFromProforma")->setText(from);
    box(window, "txtToProforma")->setText(to);
    box(window, "txtFileName")->setText(path);

    clickExport(window);

    QCOMPARE(Prompt::shownTexts(), QStringList{message});
    QCOMPARE(Prompt::shown().last().title, Global::AppTitle());
    // Focus goes to the box at fault.
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/never-written.xml")));
    // A failed check leaves To as it was, spaces and all.
    QCOMPARE(box(window, "txtToProforma")->text(), to);
    // Nothing is written, neither at the typed path nor in the export folder.
    QCOMPARE(QDir(ProformaExchange::proforma1().exportFolder()).entryList(QDir::Files), QStringList());
}

// Returns 1 and 2 exist, so the range 3 to 4 holds none.
void TestExport::noReturnsKeepsTheOldFile()
{
    QVERIFY(storeReturns(ProformaExchange::proforma1(), {1, 2}));
    const QString path = folderOf(QStringLiteral("Proforma I")) + QStringLiteral("/999_1_3To4.xml");
    QVERIFY(writeFile(path, "old file"));
    ExportWindow *window = open(QStringLiteral("Proforma I"));
    enter(box(window, "txtFromProforma"), QStringLiteral("3"));
    enter(box(window, "txtToProforma"), QStringLiteral("4"));

    clickExport(window);

    QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("No records found...")});
    // This message, unlike the others, has an empty title.
    QCOMPARE(Prompt::shown().last().title, QString());
    // The old file at the proposed path keeps its bytes.
    QCOMPARE(readFile(path), QByteArray("old file"));
}

void TestExport::existingFileIsReplaced()
{
    // An old file already lies at the proposed path for 1 to 2.
    QVERIFY(storeReturns(ProformaExchange::proforma2(), {1, 2}));
    const QString path = folderOf(QStringLiteral("Proforma II")) + QStringLiteral("/999_2_1To2.xml");
    QVERIFY(writeFile(path, "old file"));
    ExportWindow *window = open(QStringLiteral("Proforma II"));
    enter(box(window, "txtFromProforma"), QStringLiteral("1"));
    enter(box(window, "txtToProforma"), QStringLiteral("2"));

    clickExport(window);

    QCOMPARE(lastMessage(), QStringLiteral("Export over"));
    // Its content is now the two exported returns.
    QCOMPARE(numbersIn(path), (QList<qint64>{1, 2}));
}

// Each row names the failure to set up and a piece of text the message has to contain.
void TestExport::failuresAreToldAndKeepTheOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("told");
    QTest::newRow("export folder missing") << "folder" << "does not exist";
    QTest::newRow("file cannot be written") << "unwritable" << "cannot be written";
    // The message names the column whose value could not be written.
    QTest::newRow("value not a date") << "value" << "PRFM1_DATE";
    // The system's own reason, and not the return being written.
    const QString diskFull = QStringLiteral("cannot be written: No space left on device\nNothing was exported.");
    QTest::newRow("disk full") << "disk full" << diskFull;
    QTest::newRow("disk fills up while written") << "disk fills up" << diskFull;
    QTest::newRow("disk fills up at a return") << "disk fills up at a return" << diskFull;
    QTest::newRow("database fails") << "database" << "Error Number=";
}

void TestExport::failuresAreToldAndKeepTheOldFile()
{
    QFETCH(QString, failure);
    QFETCH(QString, told);
    const ProformaExchange &kind = ProformaExchange::proforma1();
    QVERIFY(storeReturns(kind, {1, 2}));
    const QString folder = kind.exportFolder();
    // The unwritable case points the path elsewhere, so it is not const.
    QString path = folder + QStringLiteral("/999_1_1To2.xml");
    QVERIFY(writeFile(path, "old file"));
    ExportWindow *window = open(QStringLiteral("Proforma I"));
    enter(box(window, "txtFromProforma"), QStringLiteral("1"));
    enter(box(window, "txtToProforma"), QStringLiteral("2"));
    if (failure == QLatin1String("folder")) {
        QVERIFY(QDir(folder).removeRecursively());
    } else if (failure == QLatin1String("unwritable")) {
        // A folder called taken occupies the path, so no file can be opened there; it is set after
        // the numbers were entered, and no box is left afterwards, so the path stays.
        path = folder + QStringLiteral("/taken");
        QVERIFY(QDir(folder).mkdir(QStringLiteral("taken")));
        box(window, "txtFileName")->setText(path);
    } else if (failure == QLatin1String("value")) {
        // Gives return 2 a day that does not exist, in a column exported as a date.
        QVERIFY(Db::run(gConnMain(), "UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_DATE = '2003-02-30' WHERE PRFM1_ID = 2"));
    } else if (failure == QLatin1String("database")) {
        // bringBack at the end puts back what this takes away.
        QVERIFY(ReturnData::takeAway(kind.table));
    } else if (failure == QLatin1String("disk fills up at a return")) {
        // Returns of more than a block each: the disk fills up while the
        // returns are written, past the head of the file.
        QVERIFY(Db::run(gConnMain(), "DELETE FROM ZEV_KUL_T_PRFM1"));
        QVERIFY(storeFilledReturn(kind, 1, 0));
        QVERIFY(storeFilledReturn(kind, 2, 1));
    }

    {
        // The DiskFull object lives only inside this block, so the disk is full only while the
        // export runs and is freed before the checks below read any file.
        std::optional<DiskFull> disk;
        // Only the three disk cases make one, each giving DiskFull its own second value.
        if (failure.startsWith(QLatin1String("disk")))
            disk.emplace(folder, failure == QLatin1String("disk full")       ? 0
                                 : failure == QLatin1String("disk fills up") ? 100
                                                                             : 1 << 16);
        clickExport(window);
    }

    // Exactly one prompt, marked critical, whatever the failure.
    QCOMPARE(Prompt::shown().size(), 1);
    QVERIFY2(lastMessage().contains(told), qPrintable(lastMessage()));
    QCOMPARE(Prompt::shown().last().icon, Prompt::Icon::Critical);
    if (failure == QLatin1String("folder")) {
        // The export never makes the folder itself.
        QVERIFY(!QFileInfo::exists(folder));
    } else if (failure == QLatin1String("unwritable")) {
        // The folder standing in for the file is still a folder.
        QVERIFY(QFileInfo(path).isDir());
    } else {
        // Every other failure leaves the old file whole, with no partial or temporary file next to
        // it.
        QCOMPARE(readFile(path), QByteArray("old file"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    }
    if (failure == QLatin1String("database"))
        QVERIFY(ReturnData::bringBack(kind.table));
}

void TestExport::keyboardAlone()
{
    QVERIFY(storeReturns(ProformaExchange::proforma1(), {2, 3, 4, 5}));
    // Keys are sent to whichever widget has the focus, so the keyboard alone decides where they
    // go.
    open(QStringLiteral("Proforma I"));
    // The From box has the focus when the window opens.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    // Return moves on from From, so the 4 lands in To and the file becomes 999_1_3To4.xml.
    press(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    // This Tab leaves the To box, and leaving it proposes the file.
    press(Qt::Key_Tab);
    // The file's picture, then the button, each pressed with Enter.
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("imgHelp"));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdExport"));
    // Return on the focused button runs the export, just as a click does.
    press(Qt::Key_Return);

    QCOMPARE(lastMessage(), QStringLiteral("Export over"));
    QCOMPARE(numbersIn(folderOf(QStringLiteral("Proforma I")) + QStringLiteral("/999_1_3To4.xml")),
             (QList<qint64>{3, 4}));
}

void TestExport::pickedReturnStaysInTheFromBox_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("type");
    QTest::newRow("Proforma I, a branch") << "Proforma I" << "00";
    QTest::newRow("Proforma I, an NAIO") << "Proforma I" << "01";
    QTest::newRow("Proforma II, an NAIO") << "Proforma II" << "01";
}

void TestExport::pickedReturnStaysInTheFromBox()
{
    QFETCH(QString, label);
    QFETCH(QString, type);
    QVERIFY(storeReturns(kindOf(label), {4, 17}, type));
    ExportWindow *window = open(label);
    // A number picked from the lookup list stays in From without a prompt.
    pickFromLookup(box(window, "txtFromProforma"), QStringLiteral("17"));
    QCOMPARE(box(window, "txtFromProforma")->text(), QStringLiteral("17"));
    QVERIFY(Prompt::shown().isEmpty());
    // To follows only when From is left.
    leave(box(window, "txtFromProforma"));
    QCOMPARE(box(window, "txtToProforma")->text(), QStringLiteral("17"));
}

void TestExport::escapeCloses()
{
    ExportWindow *window = open(QStringLiteral("Proforma II"));
    focus(box(window, "txtToProforma"));
    press(Qt::Key_Escape);
    // QTRY_COMPARE keeps checking until the window has gone, since closing need not happen within
    // the key press itself.
    QTRY_COMPARE(m_host->openWindows(), 0);
}

void TestExport::busyWindowStaysOpenAndRunsOnce()
{
    QList<qint64> stored;
    // 600 returns, 1 to 600, enough for the export to show its progress.
    for (qint64 n = 1; n <= 600; ++n)
        stored << n;
    QVERIFY(storeReturns(ProformaExchange::proforma1(), stored));
    ExportWindow *window = open(QStringLiteral("Proforma I"));
    enter(box(window, "txtFromProforma"), QStringLiteral("1"));
    enter(box(window, "txtToProforma"), QStringLiteral("600"));

    BusySeen seen;
    watchBusyRun(window, &seen);
    clickExport(window);

    QVERIFY(seen.progressShown);
    QVERIFY(seen.busy);
    // The progress range runs to the number of returns being written.
    QCOMPARE(seen.maximum, 600);
    // A single prompt, so the export told its result once.
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(lastMessage(), QStringLiteral("Export over"));
    QCOMPARE(numbersIn(ProformaExchange::proforma1().defaultPath(QStringLiteral("1"), QStringLiteral("600"))), stored);
    // The window stays open after the run, and its progress dialog is gone.
    QCOMPARE(m_host->openWindows(), 1);
    QVERIFY(!window->findChild<QProgressDialog *>(QStringLiteral("prgExchange")));
}

void TestExport::newInstallationHasTheExportFolders()
{
    // A fresh installation has both export folders, each one empty.
    for (const QString &name : {QStringLiteral("ExportProforma1"), QStringLiteral("ExportProforma2")}) {
        const QDir folder(m_home->folder() + QLatin1Char('/') + name);
        QVERIFY(folder.exists());
        QVERIFY(folder.isEmpty());
    }
    // An installation whose folder holds them already keeps what they hold.
    QVERIFY(writeFile(m_home->folder() + QStringLiteral("/ExportProforma1/kept.xml"), "kept"));
    // Making the databases again over an existing home folder leaves the files already in its
    // export folders alone.
    QVERIFY(Installation::createDatabases(m_home->folder()));
    QCOMPARE(readFile(m_home->folder() + QStringLiteral("/ExportProforma1/kept.xml")), QByteArray("kept"));
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
