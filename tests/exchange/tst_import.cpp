// The import windows as a clerk meets them, and the import beneath them:
// the numbers an imported return takes, all rows or none, the files
// refused, the file dialog, and every column of both tables carried from an
// export back into the table exactly.

#include "ChildWindow.h"
#include "Db.h"
#include "ExchangeWriter.h"
#include "ExchangeTestData.h"
#include "Global.h"
#include "ImportWindow.h"
#include "Prompt.h"
#include "ProformaExport.h"
#include "ProformaImport.h"
#include "ExchangeFixture.h"
#include "WindowDriver.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>
#include <ctime>

using namespace ExchangeTestData;
using namespace WindowDriver;

// Tests, with QtTest, the two import windows and ProformaImport::run beneath them, for both
// Proforma kinds. Most tests build a real exchange file through fileOf, which stores returns,
// exports them and empties the table again. They may then alter the file's bytes, and import it
// either as a clerk would (import types the path and clicks the button) or by calling
// ProformaImport::run directly. They then check the messages Prompt recorded, what numbers()
// reports for the table and the connection's transaction level. QtTest calls init before each test
// and cleanup after it, so every test starts from a fresh ExchangeFixture; initTestCase fixes the
// process time zone once, on which every date case depends.
Q_DECLARE_METATYPE(QList<qint64>)

namespace {

// The text of an exchange file of the kind without a row.
QString emptyFileOf(const ProformaExchange &kind)
{
    // Writes the schema and an empty data section through ExchangeWriter, with no row between
    // begin and finish. Any failing step gives an empty QString, so callers check isEmpty before
    // inserting rows.
    QList<ExchangeColumn> columns;
    DbError error;
    QBuffer head;
    head.open(QIODevice::WriteOnly);
    ExchangeWriter writer(&head);
    // The || chain stops at the first failure, so the writer is only begun once the columns are
    // known, and finish is only reached after a successful begin.
    if (!kind.columns(columns, &error) || !writer.begin(columns) || !writer.finish())
        return {};
    return QString::fromUtf8(head.data());
}

// `text` written in `encoding`: "UTF-8", "ISO-8859-1", "UTF-16LE" or
// "UTF-16BE", the last two "with its mark" or without.
QByteArray encoded(const QString &text, const QString &encoding)
{
    // toLatin1 turns any character outside Latin-1 into '?', so rows using this encoding hold only
    // Latin-1 text.
    if (encoding == QLatin1String("ISO-8859-1"))
        return text.toLatin1();
    // Every label that is neither ISO-8859-1 nor a UTF-16 form is written as UTF-8; the rows
    // labelled US-ASCII rely on this, since their text is plain ASCII.
    if (!encoding.startsWith(QLatin1String("UTF-16")))
        return text.toUtf8();
    // Only a label starting "UTF-16BE" gives big-endian; "UTF-16LE" and any other UTF-16 label
    // give little-endian.
    const bool bigEnd = encoding.startsWith(QLatin1String("UTF-16BE"));
    QByteArray out;
    // The byte order mark is FE FF for big-endian and FF FE for little-endian, and it is written
    // only when the label asks for it.
    if (encoding.endsWith(QLatin1String("with its mark")))
        out = bigEnd ? "\xFE\xFF" : "\xFF\xFE";
    // Each QChar is one UTF-16 code unit, so a character beyond the BMP is already two surrogate
    // units and comes out as four bytes. For example, 'A' (0x0041) becomes 41 00 little-endian and
    // 00 41 big-endian.
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        out.append(bigEnd ? high : low).append(bigEnd ? low : high);
    }
    return out;
}

// The numbers 1 to `last`.
QList<qint64> upTo(qint64 last)
{
    // Gives an empty list when `last` is below 1.
    QList<qint64> numbers;
    for (qint64 n = 1; n <= last; ++n)
        numbers << n;
    return numbers;
}

// The first line of every refusal box; refusalFault puts it before the detail.
const QString kInvalidFile = QStringLiteral("Invalid File");

const char *menuOf(const QString &label)
{
    return label == QLatin1String("Proforma II") ? "mnuImportProforma2" : "mnuImportProforma1";
}

} // namespace

// Inherits ExchangeFixture privately for its host window, home folder and the store, read and
// compare helpers; QtTest runs each private slot as a test and feeds a slot named X_data into X
// row by row.
class TestImport : public QObject, private ExchangeFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsDesigned_data();
    void windowAsDesigned();
    void numbersFillTheGaps_data();
    void numbersFillTheGaps();
    void everyColumnComesBackExactly_data();
    void everyColumnComesBackExactly();
    void otherKindIsRefused_data();
    void otherKindIsRefused();
    void filesThatAreNotExchangeFiles_data();
    void filesThatAreNotExchangeFiles();
    void valueThatDoesNotFitItsColumn_data();
    void valueThatDoesNotFitItsColumn();
    void fileOfTextsComesBackAsTyped_data();
    void fileOfTextsComesBackAsTyped();
    void failureAtTheFourthRowKeepsNothing_data();
    void failureAtTheFourthRowKeepsNothing();
    void failedNumberingKeepsNothing();
    void whatTheFileHoldsIsStoredOrRefused_data();
    void whatTheFileHoldsIsStoredOrRefused();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void stopHalfwayUndoesTheRowsWritten();
    void importedTwiceDoubles();
    void fileWithoutRows();
    void missingFileAndPath();
    void fileDialog();
    void busyWindowStaysOpenAndRunsOnce();
    void escapeCloses();

private:
    // Returns null when the menu entry does not give an ImportWindow, because of the qobject_cast;
    // only windowAsDesigned checks for that.
    ImportWindow *open(const QString &label);
    // An exchange file of the returns `numbers` (stored for it and removed
    // again), in the export folder; the returns are named "RETURN <n>".
    QString fileOf(const QString &label, const QList<qint64> &numbers);
    // The clerk types the path and clicks "&Import".
    void import(ImportWindow *window, const QString &path);
    // The file was refused: "Invalid File" in a box without a title, and
    // under it `detail`, what is wrong with it.
    static QString refusalFault(const QString &detail);
};

void TestImport::initTestCase()
{
    // This installation's time is India's, all year round.
    qputenv("TZ", "IST-5:30");
    // tzset makes the C runtime reread TZ after qputenv, so local-time conversions use the new
    // zone. In POSIX notation the inverted sign of "IST-5:30" means five and a half hours ahead of
    // UTC, the +05:30 the date cases count from.
    tzset();
}

// A QVERIFY failing in init makes QtTest skip the test function that follows and count it as
// failed.
void TestImport::init() { QVERIFY(setUpExchange()); }

void TestImport::cleanup() { tearDown(); }

// The menu's object name comes from menuOf, so an unknown label opens Proforma I.
ImportWindow *TestImport::open(const QString &label)
{
    return qobject_cast<ImportWindow *>(m_host->openFromMenu(QLatin1String(menuOf(label))));
}

// The steps run in this order: store, export the range first..last, then delete every row of the
// table, so the returns exist only in the file. Because the DELETE clears the whole table, tests
// store the returns they want present only after calling fileOf. For example, {11, ..., 15}
// exports 11 to 15 and leaves the table empty.
QString TestImport::fileOf(const QString &label, const QList<qint64> &numbers)
{
    const ProformaExchange &kind = kindOf(label);
    const QString path = kind.exportFolder() + QStringLiteral("/in.xml");
    if (!storeReturns(kind, numbers))
        return {};
    // Only first and last are passed, so `numbers` is taken to be ascending and without holes; any
    // stored return between them would also be exported.
    const auto outcome = ProformaExport::run(kind, numbers.first(), numbers.last(), path);
    // A failed export or delete gives an empty path, which each caller checks before going on.
    if (outcome.result != ProformaExport::Result::Written
        || !Db::run(gConnMain(), QStringLiteral("DELETE FROM %1").arg(kind.table)))
        return {};
    return path;
}

// Nothing is typed key by key: setText fills the box and the button is clicked. The tests read the
// outcome as soon as this returns, so the import has finished by the time mouseClick comes back.
void TestImport::import(ImportWindow *window, const QString &path)
{
    auto *box = child<QLineEdit>(window, "txtFileName");
    focus(box);
    box->setText(path);
    // cmdExport is the button that windowAsDesigned finds labelled "&Import".
    QTest::mouseClick(child<QPushButton>(window, "cmdExport"), Qt::LeftButton);
}

// Returns an empty string when the refusal is as expected, otherwise a description of the fault
// for QVERIFY2 to print. Only the last message shown is judged.
QString TestImport::refusalFault(const QString &detail)
{
    const QList<Prompt::Shown> shown = Prompt::shown();
    if (shown.isEmpty())
        return QStringLiteral("no message was shown");
    // For example, the detail "The file declares a document type." is expected as "Invalid File",
    // a blank line, then that sentence.
    const QString expected = kInvalidFile + QStringLiteral("\n\n") + detail;
    if (shown.last().text != expected)
        return QStringLiteral("shown: \"%1\", expected: \"%2\"").arg(shown.last().text, expected);
    if (!shown.last().title.isEmpty())
        return QStringLiteral("the box has the title \"%1\"").arg(shown.last().title);
    return {};
}

// This is a macro because QVERIFY2 has to expand inside the test function to return from it on
// failure. The do-while(false) makes it a single statement, which the unbraced if/else in
// failureAtTheFourthRowKeepsNothing needs.
#define VERIFY_REFUSED(detail)                                                                                         \
    do {                                                                                                               \
        const QString fault_ = refusalFault(detail);                                                                   \
        QVERIFY2(fault_.isEmpty(), qPrintable(fault_));                                                                \
    } while (false)

// One row for each kind, giving its menu label, window object name and caption.
void TestImport::windowAsDesigned_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Proforma I") << "Proforma I" << "frmImport_1" << "Import Proforma 1 :";
    QTest::newRow("Proforma II") << "Proforma II" << "frmImport_2" << "Import Proforma 2 :";
}

void TestImport::windowAsDesigned()
{
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    ImportWindow *window = open(label);
    QVERIFY(window);
    QCOMPARE(window->objectName(), name);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(child<QLabel>(window, "lblFileName")->text(), QStringLiteral("Select File :"));
    QCOMPARE(child<QLineEdit>(window, "txtFileName")->text(), QString());
    // 32767 is QLineEdit's default maxLength, so the box sets no limit of its own.
    QCOMPARE(child<QLineEdit>(window, "txtFileName")->maxLength(), 32767);
    QCOMPARE(child<QToolButton>(window, "imgHelp")->toolTip(), QStringLiteral("Click Here"));
    QCOMPARE(child<QPushButton>(window, "cmdExport")->text(), QStringLiteral("&Import"));
    // The window's frame must sit at the host's top-left corner.
    QCOMPARE(m_host->frameOf(window)->pos(), QPoint(0, 0));
    // Joining the faults into one string makes a failure print every layout fault at once; an
    // empty string means none.
    QCOMPARE(layoutFaults(window).join(u'\n'), QString());
}

// The rows show the numbering rule: the file's numbers are dropped, and each row takes the next
// free number above the smallest one stored. With {1, 2, 4, 6}, three rows get 3, 5, 7 and two
// rows get 3, 5. With {5, 6}, one row gets 7 rather than 1, and an empty table starts at 1.
void TestImport::numbersFillTheGaps_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<qint64>>("stored");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<qint64>>("given");

    // Each const char* of the list is turned into a QString on every pass.
    for (const QString label : {"Proforma I", "Proforma II"}) {
        QTest::addRow("%s: empty table", qPrintable(label)) << label << QList<qint64>{} << 3 << QList<qint64>{1, 2, 3};
        QTest::addRow("%s: gaps, three rows", qPrintable(label))
            << label << QList<qint64>{1, 2, 4, 6} << 3 << QList<qint64>{3, 5, 7};
        QTest::addRow("%s: gaps, two rows", qPrintable(label))
            << label << QList<qint64>{1, 2, 4, 6} << 2 << QList<qint64>{3, 5};
        QTest::addRow("%s: nothing below the smallest", qPrintable(label))
            << label << QList<qint64>{5, 6} << 1 << QList<qint64>{7};
    }
}

void TestImport::numbersFillTheGaps()
{
    QFETCH(QString, label);
    QFETCH(QList<qint64>, stored);
    QFETCH(int, rows);
    QFETCH(QList<qint64>, given);
    const ProformaExchange &kind = kindOf(label);
    // Exported with the numbers 10, 11, ...: they are not kept.
    QList<qint64> exported;
    for (int i = 0; i < rows; ++i)
        exported << 10 + i;
    // fileOf empties the table, so the gaps are stored only afterwards.
    const QString path = fileOf(label, exported);
    QVERIFY(!path.isEmpty());
    QVERIFY(storeReturns(kind, stored));

    import(open(label), path);

    // The message names the first and last numbers given, for example "Proforma from 3 to 7
    // Imported." for the three-row gap case.
    QCOMPARE(lastMessage(), QStringLiteral("Proforma from %1 to %2 Imported.").arg(given.first()).arg(given.last()));
    QCOMPARE(Prompt::shown().last().title, Global::AppTitle());
    QList<qint64> all = stored + given;
    std::sort(all.begin(), all.end());
    // The old and new numbers together, sorted, must be exactly the table's numbers, so nothing
    // else was added or lost. The loop below builds the branch column from the key column, for
    // example PRFM1_ID gives PRFM1_ + BRNCH_NAME, and checks that the i-th row of the file took
    // the i-th given number.
    QCOMPARE(numbers(kind), all);
    // In the order of the file.
    for (int i = 0; i < rows; ++i)
        QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT %1BRNCH_NAME FROM %2 WHERE %3 = ?")
                                             .arg(kind.keyColumn.left(6), kind.table, kind.keyColumn),
                            {given.at(i)})
                     ->toString(),
                 QStringLiteral("RETURN %1").arg(exported.at(i)));
}

void TestImport::everyColumnComesBackExactly_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("Proforma I") << "Proforma I";
    QTest::newRow("Proforma II") << "Proforma II";
}

// The returns are exported and imported back without emptying the table, so returns 1 to 4 are
// still there and the copies take 5 to 8. Each copy is then compared column by column with the row
// captured before the export.
void TestImport::everyColumnComesBackExactly()
{
    QFETCH(QString, label);
    const ProformaExchange &kind = kindOf(label);
    QVERIFY(storeFilledReturn(kind, 1, 0));
    QVERIFY(storeFilledReturn(kind, 2, 3));
    QVERIFY(storeFilledReturn(kind, 3, 0, true));
    QVERIFY(storeFilledReturn(kind, 4, 5));
    // The rows are captured as text before the export, so the comparison sees what was stored and
    // not what the export made of it.
    const QList<QStringList> before = {storedRow(kind, 1), storedRow(kind, 2), storedRow(kind, 3), storedRow(kind, 4)};
    const QString path = kind.exportFolder() + QStringLiteral("/all.xml");
    QCOMPARE(int(ProformaExport::run(kind, 1, 4, path).result), int(ProformaExport::Result::Written));

    // Any conforming parser reads the values the file carries: tabs and line
    // breaks are written so that none turns them into blanks.
    QXmlStreamReader plain(readFile(path));
    // name() is the local name, so elements named row under any prefix are collected, z:row
    // included.
    QStringList carried;
    while (!plain.atEnd())
        if (plain.readNext() == QXmlStreamReader::StartElement && plain.name() == u"row")
            for (const QXmlStreamAttribute &a : plain.attributes())
                carried << a.value().toString();
    // atEnd also turns true when the reader stops on an error, so the error is checked after the
    // loop.
    QVERIFY2(!plain.hasError(), qPrintable(plain.errorString()));
    // XML parsers turn literal tabs and line breaks in attribute values into spaces. The value
    // surviving intact shows that the writer wrote them as character references.
    QVERIFY(carried.contains(QStringLiteral("tab\there\r\nCRLF\nLF\rCR")));

    const auto outcome = ProformaImport::run(kind, path);
    QCOMPARE(int(outcome.result), int(ProformaImport::Result::Imported));
    // The first free number above the four stored returns.
    QCOMPARE(outcome.first, 5);
    QCOMPARE(outcome.last, 8);
    for (int i = 0; i < before.size(); ++i) {
        const QString difference = firstDifference(kind, before.at(i), storedRow(kind, 5 + i));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("return %1: %2").arg(i + 1).arg(difference)));
    }
}

void TestImport::otherKindIsRefused_data()
{
    QTest::addColumn<QString>("fileKind");
    QTest::addColumn<QString>("importKind");
    QTest::newRow("Proforma II file, Proforma I import") << "Proforma II" << "Proforma I";
    QTest::newRow("Proforma I file, Proforma II import") << "Proforma I" << "Proforma II";
}

// The file holds two returns of one kind and is imported through the other kind's window, whose
// table holds {1}. The field counts differ, so the file is refused before any row is written.
void TestImport::otherKindIsRefused()
{
    QFETCH(QString, fileKind);
    QFETCH(QString, importKind);
    const QString path = fileOf(fileKind, {1, 2});
    QVERIFY(!path.isEmpty());
    QVERIFY(storeReturns(kindOf(importKind), {1}));

    import(open(importKind), path);

    // Exactly one box is shown: the refusal, with no message for success.
    QCOMPARE(Prompt::shown().size(), 1);
    const ProformaExchange &file = kindOf(fileKind), &into = kindOf(importKind);
    VERIFY_REFUSED(QStringLiteral("The file has %1 fields; returns of %2 have %3.")
                       .arg(file.fieldCount)
                       .arg(into.table)
                       .arg(into.fieldCount));
    QCOMPARE(numbers(kindOf(importKind)), QList<qint64>{1});
    // The file's own table stays empty, since fileOf removed its returns and this import does not
    // touch that table.
    QCOMPARE(numbers(kindOf(fileKind)), QList<qint64>{});
}

void TestImport::filesThatAreNotExchangeFiles_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("detail"); // what the box says under "Invalid File"
    QTest::newRow("plain text") << "plain text" << "The file cannot be read as XML: Start tag expected.";
    QTest::newRow("cut short") << "cut short" << "The file cannot be read as XML: Premature end of document.";
    QTest::newRow("document type") << "document type" << "The file declares a document type.";
    // No branch of the test matches "empty", so an empty file is written.
    QTest::newRow("empty") << "empty" << "The file cannot be read as XML: Premature end of document.";
    // UTF-16 shows itself by its mark or its declaration; without them the
    // file is single bytes, NULs among them.
    QTest::newRow("UTF-16 without a mark")
        << "UTF-16 without a mark" << "The file holds a NUL character, which no text of an exchange file holds.";
    QTest::newRow("a row in another namespace")
        << "a row in another namespace"
        << "The element x:row (urn:other) stands in the data section where the format has none.";
    QTest::newRow("a row under another element")
        << "a row under another element"
        << "The element rs:other (urn:schemas-microsoft-com:rowset) stands in the data section where the format has "
           "none.";
    // The file carries 200,000 attributes on one row against a limit of 256.
    QTest::newRow("a row of 200,000 attributes")
        << "a row of 200,000 attributes" << "An element of the file has more than 256 attributes.";
}

void TestImport::filesThatAreNotExchangeFiles()
{
    QFETCH(QString, fault);
    QFETCH(QString, detail);
    const QString good = fileOf(QStringLiteral("Proforma I"), {1, 2, 3, 4, 5});
    QVERIFY(!good.isEmpty());
    const QByteArray bytes = readFile(good);
    QByteArray bad;
    // "plain text" replaces the file entirely with comma-separated lines.
    if (fault == QLatin1String("plain text"))
        bad = "1,MAIN BRANCH,00\r\n2,ATM,01\r\n";
    else if (fault == QLatin1String("cut short"))
        bad = bytes.left(bytes.indexOf("PRFM1_ID='4'") + 30);
    else if (fault == QLatin1String("document type"))
        bad = "<!DOCTYPE xml [<!ENTITY x 'y'>]>\r\n" + bytes;
    else if (fault.startsWith(QLatin1String("UTF-16"))) {
        // Writes each character's low byte and then its high byte, that is UTF-16LE without a
        // mark; for ASCII text every second byte is NUL.
        for (const QChar c : QString::fromUtf8(bytes))
            bad.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    } else if (fault == QLatin1String("a row in another namespace")) {
        // Only row 2 is moved into the namespace urn:other; the rest of the file stays valid.
        bad = QByteArray(bytes).replace("\t<z:row PRFM1_ID='2'", "\t<x:row xmlns:x='urn:other' PRFM1_ID='2'");
    } else if (fault == QLatin1String("a row under another element")) {
        // Row 2 is wrapped in an rs:other element, which closes before row 3.
        bad = QByteArray(bytes)
                  .replace("\t<z:row PRFM1_ID='2'", "\t<rs:other><z:row PRFM1_ID='2'")
                  .replace("\t<z:row PRFM1_ID='3'", "</rs:other>\t<z:row PRFM1_ID='3'");
    } else if (fault == QLatin1String("a row of 200,000 attributes")) {
        // A whole extra row, numbered 6, with attributes a0 to a199999, placed before row 2.
        QByteArray flood = "\t<z:row PRFM1_ID='6'";
        for (int i = 0; i < 200000; ++i)
            flood += " a" + QByteArray::number(i) + "='1'";
        // The number 6 matters little; the file is meant to be refused at this row.
        bad = QByteArray(bytes).replace("\t<z:row PRFM1_ID='2'", flood + "/>\r\n\t<z:row PRFM1_ID='2'");
    }
    // If a replace found nothing, bad would equal the good file and the test would prove nothing.
    // Only the "empty" case may leave it empty.
    QVERIFY(bad.isEmpty() || bad != bytes);
    const QString path = m_home->folder() + QStringLiteral("/ExportProforma1/bad.xml");
    QVERIFY(writeFile(path, bad));
    // Stored after fileOf has emptied the table; the refusal must leave {1}.
    QVERIFY(storeReturns(ProformaExchange::proforma1(), {1}));

    import(open(QStringLiteral("Proforma I")), path);

    VERIFY_REFUSED(detail);
    QCOMPARE(numbers(ProformaExchange::proforma1()), QList<qint64>{1});
    // The import only reads: the file is left byte for byte as written.
    QCOMPARE(readFile(path), bad);
}

// A value is read as the column it goes into holds it, whatever type the file
// gives it; one that does not fit makes the file invalid and adds nothing,
// and what the log is told names the row, the column and the value (the
// window shows "Invalid File" for it, as failureAtTheFourthRowKeepsNothing
// sees).
void TestImport::valueThatDoesNotFitItsColumn_data()
{
    // Rows for each kind: a whole-number column, a day column and CreatedDateTime, each with
    // values that must not fit. These include an empty value, a decimal, an embedded blank, twenty
    // digits, 30 February, a time of day on a day column, a day-first date and hour 24.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value"); // as the file writes it

    // Only the column names differ between the kinds, so one table drives both loops.
    const struct {
        const char *kind;
        const char *number;
        const char *date;
    } kinds[] = {{"Proforma I", "PRFM1_CNTR_ID", "PRFM1_DT_OF_BRNCH_OPN"},
                 {"Proforma II", "PRFM2_BRNCH_ID", "PRFM2_STATUS_DT"}};
    for (const auto &k : kinds) {
        for (const char *v : {"notanumber", "12.5", "", "1 2", "99999999999999999999"})
            QTest::addRow("%s, whole number: '%s'", k.kind, v) << k.kind << k.number << v;
        for (const char *v : {"not a date", "2003-02-30T00:00:00", "2003-05-12T10:20:30", "12/05/2003"})
            QTest::addRow("%s, date: '%s'", k.kind, v) << k.kind << k.date << v;
        for (const char *v : {"not a date", "2024-01-02T24:00:00"})
            QTest::addRow("%s, date and time: '%s'", k.kind, v) << k.kind << "CreatedDateTime" << v;
    }
}

void TestImport::valueThatDoesNotFitItsColumn()
{
    QFETCH(QString, label);
    QFETCH(QString, column);
    QFETCH(QString, value);
    const ProformaExchange &kind = kindOf(label);
    const QString path = fileOf(label, {1, 2, 3});
    QVERIFY(!path.isEmpty());
    // Retyping every column as a string in the schema leaves the target column alone to judge the
    // value.
    QByteArray bytes = readFile(path);
    // Every column a string, as another program may declare them: the
    // column the value goes into decides.
    bytes.replace("dt:type='int'", "dt:type='string'").replace("dt:type='dateTime'", "dt:type='string'");
    const QByteArray second = kind.keyColumn.toLatin1() + "='2'";
    QVERIFY(bytes.contains(second));
    // The extra attribute follows the key inside row 2, for example PRFM1_ID='2'
    // PRFM1_CNTR_ID='12.5'.
    bytes.replace(second, second + ' ' + column.toLatin1() + "='" + value.toUtf8() + '\'');
    QVERIFY(writeFile(path, bytes));
    QVERIFY(storeReturns(kind, {1}));

    // Called directly, without the window, so the detail can be read from the outcome.
    const auto outcome = ProformaImport::run(kind, path);
    QCOMPARE(int(outcome.result), int(ProformaImport::Result::InvalidFile));
    // The detail must name the row, the column and the value in double quotes.
    for (const QString &named : {QStringLiteral("Row 2"), column, QLatin1Char('"') + value + QLatin1Char('"')})
        QVERIFY2(outcome.detail.contains(named), qPrintable(outcome.detail));
    // The table still holds only {1}: no row of the file, not even row 1, was kept.
    QCOMPARE(numbers(kind), QList<qint64>{1});
}

// A file that declares every column a string, its values sound, is stored as
// the same file with the right types: exported again it is that file, and
// every column holds what the first installation held, in the same form.
void TestImport::fileOfTextsComesBackAsTyped_data()
{
    // Uses the same two rows, one for each kind.
    everyColumnComesBackExactly_data();
}

void TestImport::fileOfTextsComesBackAsTyped()
{
    QFETCH(QString, label);
    const ProformaExchange &kind = kindOf(label);
    // Three returns are each filled with a different second argument.
    for (int n = 1; n <= 3; ++n)
        QVERIFY(storeFilledReturn(kind, n, n));
    const QList<QStringList> before = {storedRow(kind, 1), storedRow(kind, 2), storedRow(kind, 3)};
    const QString typed = kind.exportFolder() + QStringLiteral("/typed.xml");
    // typed.xml is the reference file that is later compared byte for byte.
    QCOMPARE(int(ProformaExport::run(kind, 1, 3, typed).result), int(ProformaExport::Result::Written));
    QByteArray texts = readFile(typed);
    // Every s:datatype element of the schema becomes a string of at most 255 characters; the
    // values themselves are left untouched.
    static const QRegularExpression datatype(QStringLiteral("<s:datatype [^>]*/>"));
    QString schema = QString::fromUtf8(texts);
    schema.replace(datatype, QStringLiteral("<s:datatype dt:type='string' dt:maxLength='255'/>"));
    texts = schema.toUtf8();
    // Guards against the regular expression missing an element, which would leave a typed column
    // behind.
    QVERIFY(!texts.contains("dt:type='int'") && !texts.contains("dt:type='dateTime'"));
    const QString path = kind.exportFolder() + QStringLiteral("/texts.xml");
    QVERIFY(writeFile(path, texts));
    // The table is emptied, so the import numbers the returns from 1 again and the re-export below
    // covers the same range.
    QVERIFY(Db::run(gConnMain(), QStringLiteral("DELETE FROM %1").arg(kind.table)));

    const auto outcome = ProformaImport::run(kind, path);
    QVERIFY2(outcome.result == ProformaImport::Result::Imported, qPrintable(outcome.detail));
    QCOMPARE(outcome.first, 1);
    QCOMPARE(outcome.last, 3);
    for (int i = 0; i < before.size(); ++i) {
        const QString difference = firstDifference(kind, before.at(i), storedRow(kind, 1 + i));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("return %1: %2").arg(i + 1).arg(difference)));
    }
    const QString again = kind.exportFolder() + QStringLiteral("/again.xml");
    QCOMPARE(int(ProformaExport::run(kind, 1, 3, again).result), int(ProformaExport::Result::Written));
    // The re-export matching byte for byte shows that the import put each value back in its
    // column's own type and form.
    QCOMPARE(readFile(again), readFile(typed));
}

// The two ways the fourth row of five can fail: the database aborting its insert, or a value the
// reader rejects.
void TestImport::failureAtTheFourthRowKeepsNothing_data()
{
    QTest::addColumn<bool>("databaseRefuses");
    QTest::newRow("the database refuses the row") << true;
    QTest::newRow("a value not of its type") << false;
}

// The file holds returns 11 to 15 and the table holds {1, 2}. Whichever way row 4 fails, rows 1 to
// 3 must be gone again and the table back to {1, 2}.
void TestImport::failureAtTheFourthRowKeepsNothing()
{
    QFETCH(bool, databaseRefuses);
    QString path = fileOf(QStringLiteral("Proforma I"), {11, 12, 13, 14, 15});
    QVERIFY(!path.isEmpty());
    QVERIFY(storeReturns(ProformaExchange::proforma1(), {1, 2}));
    const QList<qint64> before = numbers(ProformaExchange::proforma1());
    if (databaseRefuses) {
        // A temporary SQLite trigger, named with main. to reach the real table, aborts only the
        // insert of return 14, the file's fourth row, with the message "disk is full".
        QVERIFY(Db::run(gConnMain(), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.ZEV_KUL_T_PRFM1 "
                                                    "WHEN NEW.PRFM1_BRNCH_NAME = 'RETURN 14' "
                                                    "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
    } else {
        QByteArray bytes = readFile(path);
        // The match is exactly 13 bytes, so replacing those 13 with PRFM1_ID='x4' keeps every
        // other byte in place.
        const qsizetype row = bytes.indexOf("PRFM1_ID='14'");
        QVERIFY(row > 0);
        bytes.replace(row, 13, "PRFM1_ID='x4'");
        QVERIFY(writeFile(path, bytes));
    }

    import(open(QStringLiteral("Proforma I")), path);

    // A database failure goes to the administrator message, while a bad value is an ordinary
    // refusal of the file.
    if (databaseRefuses)
        VERIFY_ADMINISTRATOR_TOLD(1, QStringLiteral("disk is full"));
    else
        VERIFY_REFUSED(QStringLiteral("Row 4, column PRFM1_ID: \"x4\" is not a whole number."));
    // before was read after storing {1, 2} and before any import.
    QCOMPARE(numbers(ProformaExchange::proforma1()), before);
    // Nothing is left pending on the connection: a later save stands.
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
}

void TestImport::failedNumberingKeepsNothing()
{
    const QString path = fileOf(QStringLiteral("Proforma I"), {1, 2, 3, 4});
    QVERIFY(!path.isEmpty());
    ProformaExchange failing = ProformaExchange::proforma1();
    // numbering builds a new NextNumber for each call. The shared_ptr lets every copy of the inner
    // callable count on the same integer.
    failing.numbering = [] {
        auto calls = std::make_shared<int>(0);
        // The first call gives "1", the second "2", and from the third call on an empty QString,
        // so four rows cannot all be numbered.
        return ProformaExchange::NextNumber([calls] { return ++*calls < 3 ? QString::number(*calls) : QString(); });
    };
    const auto outcome = ProformaImport::run(failing, path);
    QCOMPARE(int(outcome.result), int(ProformaImport::Result::NumberingFailed));
    // The table was emptied by fileOf, and the two numbers handed out leave nothing behind.
    QCOMPARE(numbers(ProformaExchange::proforma1()), QList<qint64>{});
}

// What a file holds, as the clerk meets it: the text of a Proforma I file of
// one return (a declaration before it, the attributes of its row after the
// number, the encoding the text is written in), and what comes of it: the
// value stored in a column, or the refusal with what is wrong under
// "Invalid File". This installation's time is India's (+05:30, see
// initTestCase).
void TestImport::whatTheFileHoldsIsStoredOrRefused_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");  // its type and value
    QTest::addColumn<QString>("refusal"); // empty when the file is stored

    // The stored value is given as "type:value", the form the SELECT in the test produces: for
    // example "integer:2147483647", "text:2024-01-05", or "null:" for NULL.
    const auto stores = [](const char *name, const QString &row, const char *column, const QString &stored,
                           const char *declaration = "", const char *encoding = "UTF-8") {
        QTest::newRow(name) << QString::fromUtf8(declaration) << QString::fromLatin1(encoding) << row
                            << QString::fromLatin1(column) << stored << QString();
    };
    // A refusal row leaves the column and the stored value empty, and the test then expects an
    // empty table.
    const auto refuses = [](const char *name, const QString &row, const QString &refusal,
                            const char *declaration = "", const char *encoding = "UTF-8") {
        QTest::newRow(name) << QString::fromUtf8(declaration) << QString::fromLatin1(encoding) << row << QString()
                            << QString() << refusal;
    };
    // Builds both the row and its refusal from one value. For example, PRFM1_Population with
    // 2147483648 gives the row PRFM1_Population='2147483648' and the refusal "Row 1, column
    // PRFM1_Population: "2147483648" is beyond the whole numbers...".
    const auto valueRefused = [&refuses](const char *name, const char *column, const QString &value,
                                         const QString &why) {
        refuses(name, QStringLiteral("%1='%2'").arg(QLatin1String(column), value),
                QStringLiteral("Row 1, column %1: \"%2\" %3.").arg(QLatin1String(column), value, why));
    };
    // The bounds are those of a signed 32-bit integer; 2147483648 is one past the top.
    const QString beyond32 = QStringLiteral("is beyond the whole numbers the column holds, -2147483648 to 2147483647");
    const QString notADate = QStringLiteral("is not a date");
    const QString devanagari = QString::fromUtf8("\xe0\xa4\xb6\xe0\xa4\xbe\xe0\xa4\x96\xe0\xa4\xbe");

    // A day of the audit columns comes in as the record stores it.
    stores("audit day", QStringLiteral("CreatedDateTime='2024-01-05T00:00:00' UpdatedDateTime='2024-02-06T00:00:00'"),
           "CreatedDateTime", QStringLiteral("text:2024-01-05"));
    // CreatedDateTime keeps the day only, so midnight is stored and 10:20:30 is refused.
    valueRefused("audit time of day", "CreatedDateTime", QStringLiteral("2024-01-05T10:20:30"),
                 QStringLiteral("has a time of day; the column keeps the day alone"));

    // Whole numbers as wide as the record reads them.
    stores("largest population", QStringLiteral("PRFM1_Population='2147483647'"), "PRFM1_Population",
           QStringLiteral("integer:2147483647"));
    // Both ends of the 32-bit range are stored as integers.
    stores("smallest population", QStringLiteral("PRFM1_Population='-2147483648'"), "PRFM1_Population",
           QStringLiteral("integer:-2147483648"));
    valueRefused("population beyond 32 bits", "PRFM1_Population", QStringLiteral("2147483648"), beyond32);
    valueRefused("centre id of 64 bits", "PRFM1_CNTR_ID", QStringLiteral("-9007199254740993"), beyond32);
    // Twenty digits overflow even 64 bits and still get the 32-bit message.
    valueRefused("district id beyond 64 bits", "PRFM1_DIST_ID", QStringLiteral("99999999999999999999"), beyond32);
    valueRefused("Devanagari digits", "PRFM1_Population", QString::fromUtf8("\xe0\xa5\xa7\xe0\xa5\xa8"),
                 QStringLiteral("is not a whole number"));

    // An attribute names a column, or the file is refused.
    refuses("a case variant of a column", QStringLiteral("prfm1_id='2'"),
            QStringLiteral("Row 1 has the attribute prfm1_id, which names no column of the file."));
    // Attribute names are matched exactly: a lower-case variant or a cut-short name names no
    // column.
    refuses("a column's name cut short", QStringLiteral("PRFM1_BRNCH_NAM='MAIN'"),
            QStringLiteral("Row 1 has the attribute PRFM1_BRNCH_NAM, which names no column of the file."));
    // rs:forcenull must name a column too.
    refuses("a NULL of no column", QStringLiteral("rs:forcenull='PRFM1_NAM'"),
            QStringLiteral("Row 1 sets PRFM1_NAM to NULL, which names no column of the file."));
    // rs:forcenull wins over the value X given on the same row, and the column is stored as NULL.
    stores("a NULL of a column", QStringLiteral("PRFM1_NAME='X' rs:forcenull='PRFM1_NAME'"), "PRFM1_NAME",
           QStringLiteral("null:"));

    // Dates and times whole: a zone in this installation's time, no part of
    // a second lost, ASCII digits.
    const char *opened = "PRFM1_DT_OF_BRNCH_OPN";
    // Offsets are converted into this installation's time before the day is taken.
    stores("this installation's zone", QStringLiteral("PRFM1_DT_OF_BRNCH_OPN='2024-01-05T00:00:00+05:30'"), opened,
           QStringLiteral("text:2024-01-05"));
    // 18:30 UTC plus 5:30 is midnight on 2024-01-05 here, so the day alone is stored.
    stores("UTC, midnight here", QStringLiteral("PRFM1_DT_OF_BRNCH_OPN='2024-01-04T18:30:00Z'"), opened,
           QStringLiteral("text:2024-01-05"));
    // 05:30 at +11:00 is 18:30 UTC on 2024-01-04, which is midnight on 2024-01-05 here.
    stores("another zone, midnight here", QStringLiteral("PRFM1_DT_OF_BRNCH_OPN='2024-01-05T05:30:00+11:00'"), opened,
           QStringLiteral("text:2024-01-05"));
    // Midnight UTC is 05:30 here, and a time of day is refused on a day column.
    valueRefused("UTC midnight", opened, QStringLiteral("2024-01-05T00:00:00Z"),
                 QStringLiteral("is 05/01/2024 05:30:00 in this installation's time; the column keeps the day alone"));
    valueRefused("no such zone", opened, QStringLiteral("2024-01-05T00:00:00+99:99"),
                 QStringLiteral("is not a date: +99:99 is no time zone"));
    // Zone offsets stop at 14 hours, so +14:30 is refused.
    valueRefused("a zone beyond 14 hours", opened, QStringLiteral("2024-01-05T00:00:00+14:30"),
                 QStringLiteral("is not a date: +14:30 is no time zone"));
    // A fraction of zeros loses nothing and is accepted, as is a blank in place of the T.
    stores("a fraction of nothing", QStringLiteral("PRFM1_DT_OF_BRNCH_OPN='2024-01-05T00:00:00.000'"), opened,
           QStringLiteral("text:2024-01-05"));
    stores("a blank before the time", QStringLiteral("PRFM1_DT_OF_BRNCH_OPN='2024-01-05 00:00:00'"), opened,
           QStringLiteral("text:2024-01-05"));
    // Half a second would be lost, so it is refused.
    valueRefused("half a second", opened, QStringLiteral("2024-01-05T00:00:00.5"),
                 QStringLiteral("has a fraction of a second, which the column does not keep"));
    valueRefused("a Devanagari digit in the fraction", opened,
                 QStringLiteral("2024-01-05T00:00:00.0") + QString::fromUtf8("\xe0\xa5\xab"), notADate);
    valueRefused("a Devanagari year", opened,
                 QString::fromUtf8("\xe0\xa5\xa8\xe0\xa5\xa6\xe0\xa5\xa8\xe0\xa5\xaa") + QStringLiteral("-01-05T00:00:00"),
                 notADate);

    // Encodings by their labels.
    const QString name = QStringLiteral("PRFM1_BRNCH_NAME='%1'");
    const char *branch = "PRFM1_BRNCH_NAME";
    // Encoding labels are matched loosely: UTF8 and utf-8 are both read as UTF-8.
    stores("UTF8", name.arg(devanagari), branch, QStringLiteral("text:") + devanagari,
           "<?xml version=\"1.0\" encoding=\"UTF8\"?>");
    stores("utf-8 in small letters", name.arg(devanagari), branch, QStringLiteral("text:") + devanagari,
           "<?xml version='1.0' encoding='utf-8'?>");
    stores("US-ASCII", name.arg(QStringLiteral("MAIN BRANCH")), branch, QStringLiteral("text:MAIN BRANCH"),
           "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>");
    // Written in ISO-8859-1 and declared as it, with both the ISO-8859-1 and the latin1 labels.
    stores("ISO-8859-1", name.arg(QString::fromUtf8("CAF\xc3\x89 \xc3\x91")), branch,
           QStringLiteral("text:") + QString::fromUtf8("CAF\xc3\x89 \xc3\x91"),
           "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "ISO-8859-1");
    stores("latin1", name.arg(QString::fromUtf8("CAF\xc3\x89")), branch,
           QStringLiteral("text:") + QString::fromUtf8("CAF\xc3\x89"), "<?xml version=\"1.0\" encoding=\"latin1\"?>",
           "ISO-8859-1");
    // Raw tabs and line breaks are kept in UTF-16 as in UTF-8.
    stores("UTF-16 with its mark", name.arg(devanagari + QStringLiteral("\tA\r\nB")), branch,
           QStringLiteral("text:") + devanagari + QStringLiteral("\tA\r\nB"),
           "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "UTF-16LE with its mark");
    stores("UTF-16BE with its mark, undeclared", name.arg(devanagari), branch, QStringLiteral("text:") + devanagari,
           "", "UTF-16BE with its mark");
    stores("UTF-16LE declared, no mark", name.arg(devanagari), branch, QStringLiteral("text:") + devanagari,
           "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>", "UTF-16LE");
    // The text is written in ISO-8859-1 but declared US-ASCII; the refusal names the first byte
    // above 0x7F.
    refuses("US-ASCII with a byte beyond it", name.arg(QString::fromUtf8("CAF\xc3\x89")),
            QStringLiteral("The file's declaration names the encoding \"US-ASCII\", but the file holds the byte 0xC9, "
                           "which is not US-ASCII."),
            "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "ISO-8859-1");
    // Undeclared, a file is UTF-8: a byte of another encoding is refused,
    // never read as some other character.
    refuses("ISO-8859-1 undeclared", name.arg(QString::fromUtf8("CAF\xc3\x89")),
            QStringLiteral("The file cannot be read as XML: Encountered incorrectly encoded content."), "",
            "ISO-8859-1");
    // Declared UTF-16 but written in UTF-8, since the encoding argument is left at its default.
    refuses("UTF-16 declared in single bytes", name.arg(QStringLiteral("MAIN")),
            QStringLiteral("The file's declaration names the encoding \"UTF-16\", but the file is not written in it."),
            "<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
    // Written in UTF-16LE with a mark but declared ISO-8859-1.
    refuses("UTF-16 declared ISO-8859-1", name.arg(QStringLiteral("MAIN")),
            QStringLiteral("The file is written in UTF-16, but its declaration names the encoding \"ISO-8859-1\"."),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "UTF-16LE with its mark");
    // The text is plain ASCII, so only the label is refused. The temporary QByteArray lives until
    // the end of the full expression, so constData stays valid while refuses copies it into the
    // row.
    for (const char *label : {"Shift_JIS", "windows-1252"})
        refuses(label, name.arg(QStringLiteral("MAIN")),
                QStringLiteral("The file is written in the encoding \"%1\", which is not read: an exchange file is "
                               "read in UTF-8, US-ASCII, ISO-8859-1 or UTF-16.")
                    .arg(QLatin1String(label)),
                QByteArray("<?xml version=\"1.0\" encoding=\"" + QByteArray(label) + "\"?>").constData());
}

void TestImport::whatTheFileHoldsIsStoredOrRefused()
{
    QFETCH(QString, declaration);
    QFETCH(QString, encoding);
    QFETCH(QString, row);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    const ProformaExchange &kind = ProformaExchange::proforma1();
    // The empty file provides the real schema, so only the row decides the outcome.
    QString text = emptyFileOf(kind);
    QVERIFY(!text.isEmpty());
    // The row is inserted just before the end of the data section, with key 1 followed by the
    // case's attributes.
    text.insert(text.indexOf(QLatin1String("</rs:data>")), QStringLiteral("\t<z:row PRFM1_ID='1' ") + row + "/>\r\n");
    // The declaration goes first, on its own line, when a case gives one.
    if (!declaration.isEmpty())
        text.prepend(declaration + QStringLiteral("\r\n"));
    const QString path = kind.exportFolder() + QStringLiteral("/case.xml");
    // The whole text, declaration included, is encoded as the case says, so the mark comes before
    // the declaration.
    QVERIFY(writeFile(path, encoded(text, encoding)));

    import(open(QStringLiteral("Proforma I")), path);

    // With an empty table the single row gets number 1, hence "from 1 to 1".
    if (refusal.isEmpty()) {
        QCOMPARE(lastMessage(), QStringLiteral("Proforma from 1 to 1 Imported."));
        // SQLite's typeof gives the storage class and ifnull turns NULL into '', so a NULL reads
        // "null:".
        QCOMPARE(Db::scalar(gConnMain(), QStringLiteral("SELECT typeof(%1) || ':' || ifnull(%1, '') FROM %2 WHERE %3 = 1")
                                             .arg(column, kind.table, kind.keyColumn))
                     ->toString(),
                 stored);
    } else {
        // A refused file must leave the table empty.
        VERIFY_REFUSED(refusal);
        QCOMPARE(numbers(kind), QList<qint64>{});
    }
}

// A long import offers Cancel, which Escape presses too: the clerk stops it,
// nothing of the file is stored, and the closing message says so.
void TestImport::cancelStoresNothing_data()
{
    // The two ways to cancel: clicking Cancel, or pressing Escape with the progress dialog active.
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel clicked") << false;
    QTest::newRow("Escape pressed") << true;
}

// After a cancelled import of 600 returns, the table must still hold {1, 2}, one message must have
// been shown, and no transaction or dialog may be left behind.
void TestImport::cancelStoresNothing()
{
    QFETCH(bool, escape);
    // 600 returns make the import long enough to show the progress dialog.
    const QList<qint64> exported = upTo(600);
    const QString path = fileOf(QStringLiteral("Proforma I"), exported);
    QVERIFY(!path.isEmpty());
    QVERIFY(storeReturns(ProformaExchange::proforma1(), {1, 2}));
    ImportWindow *window = open(QStringLiteral("Proforma I"));

    bool offered = false;
    // The zero timer fires at the first event-loop turn, which comes during the import started
    // below, while the progress dialog is up.
    QTimer::singleShot(0, window, [&] {
        auto *progress = window->findChild<QProgressDialog *>(QStringLiteral("prgExchange"));
        auto *cancel = progress ? progress->findChild<QPushButton *>(QStringLiteral("cmdCancel")) : nullptr;
        // offered is set before the early return, so a missing or hidden Cancel button fails the
        // test after the import.
        offered = cancel && cancel->isVisible() && cancel->isEnabled() && cancel->text() == QLatin1String("Cancel");
        // Without a Cancel button the import runs to the end, and offered stays false.
        if (!cancel)
            return;
        if (escape) {
            // The dialog is the active window, as it is on a desktop.
            progress->activateWindow();
            // QTRY_VERIFY keeps processing events until the dialog is active; on failure it
            // returns from this lambda only.
            QTRY_VERIFY(QApplication::activeWindow() == progress);
            press(Qt::Key_Escape);
        } else
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    import(window, path);

    // Checked out here, where a failure can stop the test.
    QVERIFY(offered);
    QCOMPARE(Prompt::shown().size(), 1);
    // Cancelling gives its own message instead of the range imported.
    QCOMPARE(lastMessage(), QStringLiteral("Import cancelled: no return was stored."));
    QCOMPARE(Prompt::shown().last().title, Global::AppTitle());
    // The table is back to exactly what was stored before the import.
    QCOMPARE(numbers(ProformaExchange::proforma1()), (QList<qint64>{1, 2}));
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
    QVERIFY(!window->findChild<QProgressDialog *>(QStringLiteral("prgExchange")));
    // The window stays open, and the next import runs whole.
    import(window, path);
    // 1 and 2 are taken, so the 600 rows get 3 to 602.
    QCOMPARE(lastMessage(), QStringLiteral("Proforma from 3 to 602 Imported."));
}

// Stopped halfway, the rows already written are undone with the rest.
void TestImport::stopHalfwayUndoesTheRowsWritten()
{
    // 1000 returns, with the stop requested after 512 have been written.
    const QList<qint64> exported = upTo(1000);
    const QString path = fileOf(QStringLiteral("Proforma II"), exported);
    QVERIFY(!path.isEmpty());
    const ProformaExchange &kind = ProformaExchange::proforma2();
    QVERIFY(storeReturns(kind, {4}));
    // Stays -1 if the callback never reaches the stop.
    qint64 writtenAtStop = -1;
    // The callback receives the rows done and the total, and returning false asks the import to
    // stop.
    const auto outcome = ProformaImport::run(kind, path, [&](qint64 done, qint64) {
        if (done < 512)
            return true;
        // Counted on the same connection inside the still-open transaction, so the rows not yet
        // committed are seen.
        writtenAtStop = Db::scalar(gConnMain(), QStringLiteral("SELECT count(*) FROM ") + kind.table)->toLongLong();
        return false;
    });
    QCOMPARE(int(outcome.result), int(ProformaImport::Result::Cancelled));
    // 513 is the one stored return plus the 512 written before the stop.
    QCOMPARE(writtenAtStop, 513);
    // The rollback removes all 512 rows, leaving only return 4.
    QCOMPARE(numbers(kind), QList<qint64>{4});
    QCOMPARE(Global::TransactionLevel(gConnMain()), 0);
}

// Importing the same file twice adds its returns twice, under new numbers; nothing detects a
// repeat.
void TestImport::importedTwiceDoubles()
{
    const QString path = fileOf(QStringLiteral("Proforma II"), {7, 8});
    QVERIFY(!path.isEmpty());
    ImportWindow *window = open(QStringLiteral("Proforma II"));
    import(window, path);
    // The file's own numbers 7 and 8 are dropped; the empty table starts at 1.
    QCOMPARE(lastMessage(), QStringLiteral("Proforma from 1 to 2 Imported."));
    import(window, path);
    QCOMPARE(lastMessage(), QStringLiteral("Proforma from 3 to 4 Imported."));
    QCOMPARE(numbers(ProformaExchange::proforma2()), (QList<qint64>{1, 2, 3, 4}));
}

// Removes every row line, from the first row to the end of the data section, and keeps the schema.
void TestImport::fileWithoutRows()
{
    const QString path = fileOf(QStringLiteral("Proforma I"), {1});
    QVERIFY(!path.isEmpty());
    QByteArray bytes = readFile(path);
    const qsizetype from = bytes.indexOf("\t<z:row");
    // With one exported return, this cuts out exactly that one row.
    bytes.remove(from, bytes.indexOf("</rs:data>") - from);
    QVERIFY(writeFile(path, bytes));
    QVERIFY(storeReturns(ProformaExchange::proforma1(), {1, 2, 3}));

    import(open(QStringLiteral("Proforma I")), path);

    // With no row, the message gives the next free number as first and one less as last: from 4 to
    // 3.
    QCOMPARE(lastMessage(), QStringLiteral("Proforma from 4 to 3 Imported."));
    QCOMPARE(numbers(ProformaExchange::proforma1()), (QList<qint64>{1, 2, 3}));
}

// Two failures before any reading: an empty path, and a path to a file that does not exist.
void TestImport::missingFileAndPath()
{
    ImportWindow *window = open(QStringLiteral("Proforma I"));
    auto *box = child<QLineEdit>(window, "txtFileName");

    import(window, QString());
    // For an empty path the message box carries the application's title.
    QCOMPARE(lastMessage(), QStringLiteral("Enter filename"));
    QCOMPARE(Prompt::shown().last().title, Global::AppTitle());
    // After the message, focus is back in the path box.
    QCOMPARE(QApplication::focusWidget(), box);

    const QString missing = m_home->folder() + QStringLiteral("/ExportProforma1/none.xml");
    import(window, missing);
    const Prompt::Shown shown = Prompt::shown().last();
    // The missing file gets its own warning box with an OK button and a title of its own.
    QCOMPARE(shown.text, QStringLiteral("File not found...."));
    QCOMPARE(shown.title, QStringLiteral("Import File Error."));
    QCOMPARE(shown.icon, Prompt::Icon::Warning);
    QCOMPARE(shown.buttons, Prompt::Buttons(Prompt::Ok));
    // The failed import does not create the file.
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(numbers(ProformaExchange::proforma1()), QList<qint64>{});
}

// The button named imgHelp opens the file dialog and puts the chosen path in the box.
void TestImport::fileDialog()
{
    ImportWindow *window = open(QStringLiteral("Proforma II"));
    auto *box = child<QLineEdit>(window, "txtFileName");
    box->setText(QStringLiteral("typed.xml"));
    const QString chosen = m_home->folder() + QStringLiteral("/ExportProforma2/999_2_1To5.xml");
    DialogSeen seen;
    // answerFileDialog records what the dialog was given and answers it with this path.
    answerFileDialog(&seen, chosen);
    QTest::mouseClick(child<QToolButton>(window, "imgHelp"), Qt::LeftButton);
    QVERIFY(seen.opened);
    // The dialog opens in AcceptSave mode even though this is an import.
    QCOMPARE(int(seen.mode), int(QFileDialog::AcceptSave));
    QCOMPARE(seen.folder, m_home->folder() + QStringLiteral("/ExportProforma2"));
    QCOMPARE(seen.filters, (QStringList{QStringLiteral("Microsoft XML (*.xml)"), QStringLiteral("All Files (*.*)")}));
    QCOMPARE(seen.defaultSuffix, QStringLiteral("xml"));
    // Nothing is proposed, even though the box holds typed.xml.
    QCOMPARE(seen.proposed, QString());
    QCOMPARE(box->text(), chosen);

    // Cancelled: the box keeps its path.
    answerFileDialog(&seen, QString());
    // A cancelled dialog returns an empty string, which must not overwrite the box.
    QTest::mouseClick(child<QToolButton>(window, "imgHelp"), Qt::LeftButton);
    QCOMPARE(box->text(), chosen);
    // Cancelling shows no message.
    QVERIFY(Prompt::shown().isEmpty());
}

// While 600 returns import, the window shows progress up to 600 and stays the only window open;
// the import runs once and gives one message.
void TestImport::busyWindowStaysOpenAndRunsOnce()
{
    const QList<qint64> exported = upTo(600);
    const QString path = fileOf(QStringLiteral("Proforma I"), exported);
    QVERIFY(!path.isEmpty());
    ImportWindow *window = open(QStringLiteral("Proforma I"));

    BusySeen seen;
    // watchBusyRun watches the window during the import and fills seen.
    watchBusyRun(window, &seen);
    import(window, path);

    QVERIFY(seen.progressShown);
    QVERIFY(seen.busy);
    // The progress maximum is the number of rows in the file.
    QCOMPARE(seen.maximum, 600);
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(lastMessage(), QStringLiteral("Proforma from 1 to 600 Imported."));
    QCOMPARE(numbers(ProformaExchange::proforma1()).size(), 600);
    // No second window was opened while the import was busy.
    QCOMPARE(m_host->openWindows(), 1);
    // The progress dialog is gone once the import is done.
    QVERIFY(!window->findChild<QProgressDialog *>(QStringLiteral("prgExchange")));
}

// Escape closes the window even with a path half typed in the box.
void TestImport::escapeCloses()
{
    ImportWindow *window = open(QStringLiteral("Proforma I"));
    // The text is typed key by key, so the box has focus when Escape is pressed.
    type(child<QLineEdit>(window, "txtFileName"), QStringLiteral("half typed"));
    press(Qt::Key_Escape);
    // QTRY_COMPARE processes events until the window has closed.
    QTRY_COMPARE(m_host->openWindows(), 0);
}

// QTEST_MAIN creates the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
