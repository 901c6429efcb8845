/*
 * Tests the lookup window frmGrid and its row model LookupRowsModel against a table ZK_FIX and
 * four HelpDetails definitions, which init writes into a freshly installed master database before
 * every test. Most tests go through lookup: it fills the connection, caller condition and search
 * text of the one shared frmGrid, queues a modal handler that works the dialog as a user would,
 * runs ShowHelp and reads ReturnedValue. Because the same frmGrid serves every lookup, several
 * tests check that nothing (connection, condition, search, width, definition) carries over from
 * one lookup to the next. StatementLog hooks SQLite tracing on a connection so the statements a
 * lookup prepares can be replayed under EXPLAIN QUERY PLAN. cleanup fails a test that left a
 * queued prompt answer unused.
 */
#include "Db.h"
#include "Global.h"
#include "Installation.h"
#include "LookupRowsModel.h"
#include "Prompt.h"
#include "TestHome.h"
#include "frmGrid.h"
#include "modNew.h"

#include <QHeaderView>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTableView>
#include <QScreen>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Row count of ZK_FIX; the browsing test requires the model to have held fewer rows than this, and
// fewer than half of it at the end.
constexpr int kFixtureRows = 200;
// Help ids of the definitions makeFixture inserts. kHelp is ordered by FIX_CD and its Cond, FIX_ID
// > 0, lets every row through.
constexpr int kHelp = 901;      // codes sorted as text, ids as numbers
constexpr int kHelpGaps = 902;  // columns at positions 4 and 6 only
// Unlike kHelpNoOrder it has a DefOrder and a null ColWidth2 beside a given ColExpr2; opening it
// is expected to give the message Error : Invalid use of Null.
constexpr int kHelpNull = 903;  // a required value missing
// Its DefOrder is an empty string, so the rows come with no sort column.
constexpr int kHelpNoOrder = 904;

// A small master table in the master database: ids 1..200 (numeric), codes
// "C001".. (text), groups of ten ids (ties when sorted by group), a date.
void makeFixture()
{
    QSqlDatabase db = gConnMaster();
    // The indexes on id, code and group give sorted reads an index to follow. Groups are i / 10,
    // so ids 1 to 9 are group 0 and id 200 is alone in group 20.
    QVERIFY(Db::run(db, "CREATE TABLE ZK_FIX (FIX_ID INTEGER, FIX_CD TEXT, FIX_NAME TEXT, FIX_GRP INTEGER, "
                        "FIX_DT DATE, FIX_ACTIVE TEXT)"));
    QVERIFY(Db::run(db, "CREATE INDEX ZK_FIX_ID ON ZK_FIX (FIX_ID)"));
    QVERIFY(Db::run(db, "CREATE INDEX ZK_FIX_CD ON ZK_FIX (FIX_CD)"));
    QVERIFY(Db::run(db, "CREATE INDEX ZK_FIX_GRP ON ZK_FIX (FIX_GRP)"));
    // One transaction around the 200 inserts. CREATE TABLE above would fail if the table survived
    // an earlier test, so each test gets a fresh one.
    QVERIFY(db.transaction());
    // For i = 28: code C028, name NAME 1, group 2, date 2024-01-01 (1 + 28 % 28), inactive N. Ids
    // 28, 56 ... 196 share that earliest date.
    for (int i = 1; i <= kFixtureRows; ++i) {
        // Names repeat inside a group, so rows tie on group and name.
        QVERIFY(Db::run(db, "INSERT INTO ZK_FIX VALUES (?, ?, ?, ?, ?, ?)",
                        {i, QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')),
                         QStringLiteral("NAME %1").arg(i % 3), i / 10, QStringLiteral("2024-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                         i % 2 ? "Y" : "N"}));
    }
    QVERIFY(db.commit());
    // Top, Left, Height and Width are fixed at 10, 20, 500 and 900 in the text; Top and Left are
    // quoted so they are taken as column names.
    const QString insert = QStringLiteral(
        "INSERT INTO HelpDetails (HelpID, Title, TableName, FieldRet, ColExpr1, ColExpr2, ColExpr3, ColExpr4, ColExpr5, "
        "ColExpr6, Cond, DefOrder, \"Top\", \"Left\", Height, Width, ColCaption1, ColCaption2, ColCaption3, ColCaption4, "
        "ColCaption5, ColCaption6, ColWidth1, ColWidth2, ColWidth3, ColWidth4, ColWidth5, ColWidth6) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 10, 20, 500, 900, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An invalid QVariant binds as SQL NULL, which leaves the unused expressions, captions and
    // widths empty.
    const QVariant null;
    // kHelp: five columns captioned Code, Name, Id, Group, Opened, widths 60, 120, 50, 50, 90, no
    // sixth, returning FIX_CD.
    QVERIFY(Db::run(db, insert,
                    {kHelp, "Fixtures", "ZK_FIX", "FIX_CD", "FIX_CD", "FIX_NAME", "FIX_ID", "FIX_GRP", "FIX_DT",
                     null, "FIX_ID > 0", "FIX_CD", "Code", "Name", "Id", "Group", "Opened", null, 60, 120, 50, 50, 90,
                     null}));
    // kHelpGaps: the second expression is an empty string rather than NULL, and its caption is
    // expected never to show; the third is an expression with an alias.
    QVERIFY(Db::run(db, insert,
                    {kHelpGaps, "Gaps", "ZK_FIX", "FIX_ID", "FIX_ID", "", "'x' || FIX_NAME AS LABEL", null, null, null,
                     null, "FIX_ID", "Id", "unused", "Label", null, null, null, 70, null, 110, null, null, null}));
    QVERIFY(Db::run(db, insert,
                    {kHelpNull, "Broken", "ZK_FIX", "FIX_CD", "FIX_CD", "FIX_NAME", null, null, null, null, null,
                     "FIX_CD", "Code", "Name", null, null, null, null, 60, null, null, null, null, null}));
    QVERIFY(Db::run(db, insert,
                    {kHelpNoOrder, "Unordered", "ZK_FIX", "FIX_CD", "FIX_CD", "FIX_NAME", null, null, null, null, null,
                     "", "Code", "Name", null, null, null, null, 60, 120, null, null, null, null}));
}

QTableView *gridOf(QDialog *d)
{
    return d->findChild<QTableView *>(QStringLiteral("dbgrid"));
}

// The displayed value in `column` of the current row. With no current index the row is -1, the
// index invalid and the result an empty QVariant.
QVariant currentValue(QDialog *d, int column)
{
    auto *grid = gridOf(d);
    return grid->model()->index(grid->currentIndex().row(), column).data();
}

// Runs one lookup; `drive` works the window as a user would.
QString lookup(int helpId, const std::function<void(QDialog *)> &drive, const QString &search = QString(),
               const QString &where = QString())
{
    // frmGrid::shared() is one window reused by every lookup, so these fields are set anew on
    // every call rather than left from the last one.
    frmGrid &grid = frmGrid::shared();
    grid.conGrid = gConnMaster();
    grid.WhereStatement = where;
    grid.searchString = search;
    // Queued before ShowHelp; when ShowHelp runs its dialog, this handler shows it, lets `drive`
    // act, and hands back the dialog's result as the outcome. `drive` is captured by value so it
    // stays valid when the handler runs.
    Prompt::pushModalHandler([drive](QDialog *d) {
        d->show();
        drive(d);
        return d->result();
    });
    grid.ShowHelp(helpId);
    // Trimmed, so comparisons see the bare code or id.
    return grid.ReturnedValue.toString().trimmed();
}

void clickHeader(QTableView *grid, int section)
{
    QHeaderView *header = grid->horizontalHeader();
    // sectionViewportPosition allows for scrolling, so the rectangle is in the header viewport's
    // coordinates, where the click goes. A header click is how these tests sort a lookup.
    const QRect r(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, r.center());
}

QString deforder(int helpId)
{
    // value_or gives an invalid QVariant when no row comes back, so a missing definition reads as
    // an empty string.
    return Db::scalar(gConnMaster(), "SELECT DefOrder FROM HelpDetails WHERE HelpID=?", {helpId}).value_or(QVariant()).toString();
}

// Records the text of every statement a connection runs.
class StatementLog
{
public:
    // The QSQLITE driver's handle() holds a sqlite3 pointer, read here out of the QVariant's data.
    // The connection must be open when the log is made and still open when it is destroyed, since
    // the destructor uses the same handle.
    explicit StatementLog(const QSqlDatabase &db)
        : m_handle(*static_cast<sqlite3 *const *>(db.driver()->handle().constData()))
    {
        // SQLITE_TRACE_STMT calls record as each statement starts running, with this log as its
        // context pointer.
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementLog::record, this);
    }
    // A mask of zero removes the callback, so nothing writes into a destroyed log.
    ~StatementLog() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    QStringList texts;

private:
    // For statement events the last argument is the SQL text as prepared, with parameters left
    // unbound. Texts starting with -- are skipped and repeats kept once, so a statement run many
    // times appears a single time.
    static int record(unsigned, void *self, void *, void *text)
    {
        const QString sql = QString::fromUtf8(static_cast<const char *>(text));
        auto *log = static_cast<StatementLog *>(self);
        if (!sql.startsWith(QLatin1String("--")) && !log->texts.contains(sql))
            log->texts << sql;
        return 0;
    }
    sqlite3 *m_handle;
};

} // namespace

// Each private slot is one Qt Test case; init and cleanup run around every one, and each _data
// slot feeds rows to the test of the same name.
class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void whereClause_data();
    void whereClause();
    void definitionShapesTheWindow();
    void conditionsFilterTheRows();
    void missingOrBrokenDefinition();
    void incrementalSearchOnText();
    void gridFitsRowsColumnsAndTitle();
    void gridKeepsNoWidthOfTheLastLookup();
    void incrementalSearchIgnoresLetterCase();
    void incrementalSearchOnNumber();
    void browsingBeyondTheRowsHeld();
    void escapeAndEmptyChoice();
    void headerClickSortsAndRemembers();
    void headerClickWhenTheSortFails();
    void searchOnADateColumnGoesToTheFirstRow();
    void awkwardSearchesNeverFail();
    void pagingKeepsTheOrder();
    void connectionReturnsToMain();
    void definitionReadAnewForEveryLookup();
    void returnLookupsReadWithoutSorting_data();
    void returnLookupsReadWithoutSorting();
    void centresTieOnTheirId();
    void codeListsOfNumbersGoByNumber_data();
    void codeListsOfNumbersGoByNumber();

private:
    // Created in init and destroyed in cleanup, after the check for unused prompt answers.
    std::unique_ptr<TestHome> m_home;
};

void TestGrid::init()
{
    m_home = std::make_unique<TestHome>();
    // The fixture is written into the master database the install provides, so install must
    // succeed first.
    QVERIFY(m_home->install());
    makeFixture();
}

void TestGrid::cleanup()
{
    // A queued answer left over means a test expected a prompt that never came.
    QCOMPARE(Prompt::pendingAnswers(), 0);
    m_home.reset();
}

// Rows trace frmGrid::WhereClause(where, cond): both sides are wrapped in parentheses and joined
// with and; a caller condition starting with WHERE, after spaces and in any case, is returned as
// it is and the standing one dropped; a blank one counts as none; "whereabouts" shows only the
// whole word counts.
void TestGrid::whereClause_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("cond");
    QTest::addColumn<QString>("clause");
    QTest::newRow("both") << "A=1" << "B=2" << "Where (A=1) and (B=2)";
    QTest::newRow("caller only") << "A=1" << "" << "Where (A=1)";
    QTest::newRow("leading where keeps it, drops cond") << "  WHERE A=1" << "B=2" << "  WHERE A=1";
    QTest::newRow("standing only") << "  " << "B=2" << "Where B=2";
    QTest::newRow("neither") << "" << "" << "";
    QTest::newRow("where as a word") << "whereabouts='x'" << "" << "Where (whereabouts='x')";
}

void TestGrid::whereClause()
{
    QFETCH(QString, where);
    QFETCH(QString, cond);
    QFETCH(QString, clause);
    QCOMPARE(frmGrid::WhereClause(where, cond), clause);
}

void TestGrid::definitionShapesTheWindow()
{
    QString caption;
    QStringList headers;
    QList<int> widths;
    QVariant alignId, alignName;
    QString shownDate;
    QSize size;
    QPoint at;
    const QString chosen = lookup(kHelp, [&](QDialog *d) {
        auto *grid = gridOf(d);
        caption = d->windowTitle();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
            widths << grid->columnWidth(c);
        }
        // Column 2 is Id, a number, expected right-aligned; column 1 is text and gives no
        // alignment at all.
        alignId = grid->model()->index(0, 2).data(Qt::TextAlignmentRole);
        alignName = grid->model()->index(0, 1).data(Qt::TextAlignmentRole);
        // Row 0 is C001, whose stored date 2024-01-02 is expected shown as day/month/year.
        shownDate = grid->model()->index(0, 4).data().toString();
        size = d->size();
        at = d->pos();
        // Down then Return chooses the second row by code, C002.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QCOMPARE(caption, QStringLiteral("Fixtures"));
    QCOMPARE(headers, QStringList({"Code", "Name", "Id", "Group", "Opened"}));
    // The widths of the definition (the last column fills the window).
    QCOMPARE(widths.mid(0, 4), QList<int>({60, 120, 50, 50}));
    QVERIFY(widths[4] >= 90);
    // 415 pixels: the five column widths plus 45, not the Width of 900 in the definition.
    QCOMPARE(size.width(), 60 + 120 + 50 + 50 + 90 + 45); // whatever Width says
    // Left 20 and Top 10 of the definition place the dialog.
    QCOMPARE(at, QPoint(20, 10));
    QVERIFY(alignId.toInt() & Qt::AlignRight);
    QVERIFY(!alignName.isValid());
    QCOMPARE(shownDate, QStringLiteral("02/01/2024"));
    QCOMPARE(chosen, QStringLiteral("C002"));

    // Columns at positions 4 and 6 only: two columns with their own captions and widths.
    headers.clear();
    widths.clear();
    QString label;
    const QString id = lookup(kHelpGaps, [&](QDialog *d) {
        auto *grid = gridOf(d);
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
            widths << grid->columnWidth(c);
        }
        label = grid->model()->index(0, 1).data().toString();
        // Row 2 holds id 3; the single click makes it current before the double click chooses it.
        const QPoint row2 = grid->visualRect(grid->model()->index(2, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row2);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, row2);
    });
    // The empty second expression yields no column, so its caption never appears and Label comes
    // second.
    QCOMPARE(headers, QStringList({"Id", "Label"}));
    QCOMPARE(widths[0], 70);
    QVERIFY(widths[1] >= 110);
    // Row 0 is id 1, named NAME 1 (1 % 3), prefixed with x by the expression.
    QCOMPARE(label, QStringLiteral("xNAME 1"));
    QCOMPARE(id, QStringLiteral("3")); // double click chooses
}

void TestGrid::conditionsFilterTheRows()
{
    int rows = -1;
    QString first;
    auto look = [&](QDialog *d) {
        auto *grid = gridOf(d);
        // The model reads rows in pages, so it is read to the end before counting.
        while (grid->model()->canFetchMore({}))
            grid->model()->fetchMore({});
        rows = grid->model()->rowCount();
        first = grid->model()->index(0, 0).data().toString();
        QTest::keyClick(grid, Qt::Key_Escape);
    };
    // The standing condition now keeps ids up to 190.
    QVERIFY(Db::run(gConnMaster(), "UPDATE HelpDetails SET Cond='FIX_ID <= 190' WHERE HelpID=?", {kHelp}));
    // Odd ids up to 190 are active, 95 rows, plus id 2 gives 96. Ungrouped, the and would bind
    // tighter and odd ids 191 to 199 would show too, giving 101.
    lookup(kHelp, look, {}, "FIX_ACTIVE = '" + Global::QuoteSql("Y") + "' or FIX_ID = 2");
    QCOMPARE(rows, 96); // the standing condition holds for both sides of the "or"
    // A caller condition starting with where replaces the standing one: ids 151 to 200, 50 rows.
    lookup(kHelp, look, {}, "where FIX_ID > 150");
    QCOMPARE(rows, 50);
    QCOMPARE(first, QStringLiteral("C151"));
    // No caller condition: FIX_ID <= 190 alone, 190 rows.
    lookup(kHelp, look);
    QCOMPARE(rows, 190);
}

void TestGrid::missingOrBrokenDefinition()
{
    frmGrid &grid = frmGrid::shared();
    grid.searchString = "X";
    // Help id 999 has no definition; ShowHelp is expected to return an empty value and show
    // nothing.
    grid.ShowHelp(999); // no handler queued: the window must not be run
    QCOMPARE(grid.ReturnedValue.toString(), QString());
    QVERIFY(Prompt::shown().isEmpty());

    // kHelpNull is expected to give one informational message and no value.
    grid.ShowHelp(kHelpNull);
    QCOMPARE(grid.ReturnedValue.toString(), QString());
    QCOMPARE(Prompt::shownTexts(), QStringList({"Error : Invalid use of Null"}));
    QCOMPARE(Prompt::shown().first().icon, Prompt::Icon::Information);
    Prompt::takeShown();

    // A column that the table lacks.
    QVERIFY(Db::run(gConnMaster(), "UPDATE HelpDetails SET ColExpr2='NO_SUCH' WHERE HelpID=?", {kHelp}));
    grid.ShowHelp(kHelp);
    QCOMPARE(grid.ReturnedValue.toString(), QString());
    QCOMPARE(Prompt::shown().size(), 1);
    QVERIFY(Prompt::shown().first().text.startsWith("Error : "));
    QVERIFY(Prompt::shown().first().text.contains("NO_SUCH"));
    Prompt::takeShown();
}

void TestGrid::incrementalSearchOnText()
{
    QStringList seen;
    QStringList captions;
    // Trace: opened on c12, the first code from C12 on is C120; c15 gives C150; two Backspaces
    // leave c, so C001; 19 makes c19, C190; c199z matches nothing, so the last row, C200; one
    // Backspace searches c199, which Return chooses.
    const QString chosen = lookup(kHelp, [&](QDialog *d) {
        auto *grid = gridOf(d);
        seen << currentValue(d, 0).toString(); // opened on the field's text, in any letter case
        // What is typed replaces the text opened on.
        QTest::keyClicks(grid, "c15");
        seen << currentValue(d, 0).toString();
        captions << d->windowTitle();
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Backspace);
        seen << currentValue(d, 0).toString();
        captions << d->windowTitle();
        QTest::keyClicks(grid, "19");
        seen << currentValue(d, 0).toString();
        captions << d->windowTitle();
        QTest::keyClicks(grid, "9z"); // no code starts with C199z
        seen << currentValue(d, 0).toString();
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Return);
    }, "c12");
    QCOMPARE(seen, QStringList({"C120", "C150", "C001", "C190", "C200"}));
    // The caption is the title, a colon and the search text as typed, in its own letter case.
    QCOMPARE(captions, QStringList({"Fixtures : c15", "Fixtures : c", "Fixtures : c19"}));
    QCOMPARE(chosen, QStringLiteral("C199"));

    // Opened on a code, the clerk types another over it; Backspace first
    // takes the whole text away.
    QCOMPARE(lookup(kHelp, [](QDialog *d) {
                 QTest::keyClicks(gridOf(d), "C001");
                 QTest::keyClick(gridOf(d), Qt::Key_Return);
             }, "C004"),
             QStringLiteral("C001"));
    QString caption;
    // Backspace while the opening text is still whole empties the search but leaves the row, so
    // Return still chooses C004.
    QCOMPARE(lookup(kHelp, [&](QDialog *d) {
                 QTest::keyClick(gridOf(d), Qt::Key_Backspace);
                 caption = d->windowTitle();
                 QTest::keyClick(gridOf(d), Qt::Key_Return);
             }, "C004"),
             QStringLiteral("C004"));
    QCOMPARE(caption, QStringLiteral("Fixtures : "));
}

// The grid shows fifteen rows at least, each column as wide as its caption
// and values need, and its whole caption, within the screen.
void TestGrid::gridFitsRowsColumnsAndTitle()
{
    const QString title = QStringLiteral("Offices of the bank, by their branch numbers and names");
    // Widths 20 and 30 are too narrow for the codes and the long name set below, so the grid must
    // widen both columns itself.
    QVERIFY(Db::run(gConnMaster(), "UPDATE HelpDetails SET Title=?, ColWidth1=20, ColWidth2=30 WHERE HelpID=?",
                    {title, kHelpNoOrder}));
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZK_FIX SET FIX_NAME='A NAME OF SOME LENGTH FOR AN OFFICE' WHERE FIX_ID=1"));
    int shownRows = 0;
    QList<int> widths, needed;
    QSize size;
    int titleNeeds = 0;
    lookup(kHelpNoOrder, [&](QDialog *d) {
        auto *grid = gridOf(d);
        // rowAt of the viewport's last pixel row is the last row in view; adding one counts the
        // rows shown.
        shownRows = grid->rowAt(grid->viewport()->height() - 1) + 1;
        const QFontMetrics metrics(grid->font());
        for (int c = 0; c < 2; ++c) {
            widths << grid->columnWidth(c);
            needed << metrics.horizontalAdvance(grid->model()->index(0, c).data().toString());
        }
        // The title's need is measured in a bold font; the check below asks for more than 60
        // pixels beyond it.
        QFont bold = d->font();
        bold.setBold(true);
        titleNeeds = QFontMetrics(bold).horizontalAdvance(title);
        size = d->size();
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    QVERIFY2(shownRows >= 15, qPrintable(QString::number(shownRows)));
    for (int c = 0; c < 2; ++c)
        QVERIFY2(widths[c] > needed[c], qPrintable(QStringLiteral("%1 of %2").arg(widths[c]).arg(needed[c])));
    QVERIFY2(size.width() > titleNeeds + 60, qPrintable(QStringLiteral("%1 of %2").arg(size.width()).arg(titleNeeds)));
    QVERIFY(size.width() <= QGuiApplication::primaryScreen()->availableGeometry().width());
}

// The one lookup window serves every lookup: a narrow lookup after a wide
// one is as wide as its own columns need.
void TestGrid::gridKeepsNoWidthOfTheLastLookup()
{
    const auto widthOf = [](int helpId) {
        int width = 0;
        lookup(helpId, [&width](QDialog *d) {
            width = d->width();
            QTest::keyClick(gridOf(d), Qt::Key_Escape);
        });
        return width;
    };
    // kHelpGaps alone sets the base width; the wider kHelp between and two more runs after must
    // each give that width back.
    const int alone = widthOf(kHelpGaps);
    QVERIFY(widthOf(kHelp) > alone);
    QCOMPARE(widthOf(kHelpGaps), alone);
    QCOMPARE(widthOf(kHelpGaps), alone);
}

void TestGrid::incrementalSearchIgnoresLetterCase()
{
    // Names in mixed case: the first name that starts with the typed letters,
    // in capitals or small letters, becomes current.
    QVERIFY(Db::run(gConnMaster(), "UPDATE ZK_FIX SET FIX_NAME = CASE FIX_ID WHEN 7 THEN 'Currency chest' "
                                   "WHEN 8 THEN 'Cash office' WHEN 9 THEN 'CUSTOMS' ELSE 'cut' END "
                                   "WHERE FIX_ID BETWEEN 7 AND 10"));
    // Expected trace, in an order where capitals sort before small letters: c and cu find CUSTOMS,
    // cur finds Currency chest, cA finds Cash office, cut finds cut, since CUSTOMS starts CUS.
    QStringList seen;
    lookup(kHelp, [&](QDialog *d) {
        auto *grid = gridOf(d);
        clickHeader(grid, 1); // Name
        // Presses Backspace `backspaces` times, then the keys, and records the name of the current
        // row.
        auto type = [&](const QString &keys, int backspaces = 0) {
            for (int i = 0; i < backspaces; ++i)
                QTest::keyClick(grid, Qt::Key_Backspace);
            QTest::keyClicks(grid, keys);
            seen << currentValue(d, 1).toString();
        };
        type("c");
        type("u");
        type("r");
        type("A", 2);
        type("ut", 1);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    QCOMPARE(seen, QStringList({"CUSTOMS", "CUSTOMS", "Currency chest", "Cash office", "cut"}));
}

void TestGrid::incrementalSearchOnNumber()
{
    QStringList seen;
    const QString chosen = lookup(kHelpGaps, [&](QDialog *d) {
        auto *grid = gridOf(d);
        // Sorted by FIX_ID as a number: 15 finds id 15, and 150x is read by its leading digits as
        // 150.
        QTest::keyClicks(grid, "15");
        seen << currentValue(d, 0).toString();
        QTest::keyClicks(grid, "0x"); // the leading number: 150
        seen << currentValue(d, 0).toString();
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClicks(grid, "abc"); // searches for 0: no such id
        seen << currentValue(d, 0).toString();
        // From the last row, 200, Up gives 199, which Return chooses.
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QCOMPARE(seen, QStringList({"15", "150", "200"}));
    QCOMPARE(chosen, QStringLiteral("199"));
}

void TestGrid::browsingBeyondTheRowsHeld()
{
    QStringList seen;
    int mostHeld = 0;
    int heldAtEnd = 0;
    const QString chosen = lookup(kHelpGaps, [&](QDialog *d) {
        auto *grid = gridOf(d);
        // Each step lets queued events run, so any reads the grid schedules take place, then notes
        // the most rows the model has held.
        auto step = [&](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
            QTest::keyClick(grid, key, mods);
            QCoreApplication::processEvents();
            mostHeld = std::max(mostHeld, grid->model()->rowCount());
        };
        // Typing 150 puts the held rows at id 150, with the rows before it still unread.
        QTest::keyClicks(grid, "150");
        step(Qt::Key_Up); // the row before the ones held
        seen << currentValue(d, 0).toString();
        step(Qt::Key_End, Qt::ControlModifier);
        seen << currentValue(d, 0).toString();
        step(Qt::Key_Home, Qt::ControlModifier);
        seen << currentValue(d, 0).toString();
        for (int i = 0; i < 40; ++i) // the grid reads on as the rows come into view
            step(Qt::Key_Down);
        seen << currentValue(d, 0).toString();
        heldAtEnd = grid->model()->rowCount();
        QTest::keyClick(grid, Qt::Key_Return);
    });
    // Up from 150 reads back to 149, Ctrl+End goes to 200, Ctrl+Home to 1, and forty Downs from 1
    // end on 41.
    QCOMPARE(seen, QStringList({"149", "200", "1", "41"}));
    QCOMPARE(chosen, QStringLiteral("41"));
    // Only the rows browsed are held.
    QVERIFY(mostHeld < kFixtureRows);
    QVERIFY(heldAtEnd < kFixtureRows / 2);
}

void TestGrid::escapeAndEmptyChoice()
{
    QCOMPARE(lookup(kHelp, [](QDialog *d) {
                 // Escape after moving returns nothing, whatever row is current.
                 QTest::keyClick(gridOf(d), Qt::Key_PageDown);
                 QTest::keyClick(gridOf(d), Qt::Key_Down);
                 QTest::keyClick(gridOf(d), Qt::Key_Escape);
             }),
             QString());
    bool closed = false;
    QCOMPARE(lookup(kHelp,
                    [&](QDialog *d) {
                        // A caller condition matching no id leaves the grid empty; Return is still
                        // expected to accept the dialog and return nothing.
                        QCOMPARE(gridOf(d)->model()->rowCount(), 0);
                        QTest::keyClick(gridOf(d), Qt::Key_Return);
                        closed = d->result() == QDialog::Accepted;
                    },
                    {}, "FIX_ID > 1000"),
             QString());
    QVERIFY(closed);
    // The shared window's caller condition and search text are emptied after a lookup, so neither
    // reaches the next one.
    QVERIFY(frmGrid::shared().WhereStatement.isEmpty());
    QVERIFY(frmGrid::shared().searchString.isEmpty());
}

void TestGrid::headerClickSortsAndRemembers()
{
    QString caption, afterSort, afterSearch;
    lookup(kHelp, [&](QDialog *d) {
        auto *grid = gridOf(d);
        // Typing C1 then clicking the Name header: the sort empties the search, so the caption
        // ends at the colon and the current row is the first by name, NAME 0.
        QTest::keyClicks(grid, "C1");
        clickHeader(grid, 1); // Name
        caption = d->windowTitle();
        afterSort = currentValue(d, 1).toString();
        QVERIFY(frmGrid::shared().searchString.isEmpty());
        // Ids 2, 5, 8 ... share NAME 2 and tie on the columns after it, so the first found is
        // C002.
        QTest::keyClicks(grid, "name 2");
        afterSearch = currentValue(d, 0).toString();
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    QCOMPARE(caption, QStringLiteral("Fixtures : "));
    QCOMPARE(afterSort, QStringLiteral("NAME 0"));
    QCOMPARE(afterSearch, QStringLiteral("C002")); // ties ordered by the other columns
    // The clicked column is stored as the definition's DefOrder.
    QCOMPARE(deforder(kHelp), QStringLiteral("FIX_NAME"));

    // The next lookup of the same id opens sorted by that column, also when
    // its rows come from the main connection.
    QString first, sortedBy;
    // Here conGrid is the main connection and the handler is queued directly rather than through
    // lookup.
    frmGrid::shared().conGrid = gConnMain();
    Prompt::pushModalHandler([&](QDialog *d) {
        d->show();
        first = gridOf(d)->model()->index(0, 1).data().toString();
        sortedBy = frmGrid::shared().sortColumnName();
        auto *grid = gridOf(d);
        // Clicking Id in this second lookup stores FIX_ID as the new order.
        clickHeader(grid, 2);
        QTest::keyClick(grid, Qt::Key_Escape);
        return d->result();
    });
    frmGrid::shared().ShowHelp(kHelp);
    QCOMPARE(first, QStringLiteral("NAME 0"));
    QCOMPARE(sortedBy, QStringLiteral("FIX_NAME"));
    QCOMPARE(deforder(kHelp), QStringLiteral("FIX_ID"));
}

void TestGrid::headerClickWhenTheSortFails()
{
    // The rows can no longer be read: the sort fails quietly, and the search
    // text, the caption and the remembered order still follow the click.
    QString caption, search;
    lookup(kHelp, [&](QDialog *d) {
        auto *grid = gridOf(d);
        QTest::keyClicks(grid, "C1");
        // The table is dropped while the dialog is open, so the read after the header click can
        // only fail.
        QVERIFY(Db::run(gConnMaster(), "DROP TABLE ZK_FIX"));
        clickHeader(grid, 1); // Name
        caption = d->windowTitle();
        search = frmGrid::shared().searchString;
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    QCOMPARE(caption, QStringLiteral("Fixtures : "));
    QCOMPARE(search, QString());
    QCOMPARE(deforder(kHelp), QStringLiteral("FIX_NAME"));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestGrid::searchOnADateColumnGoesToTheFirstRow()
{
    // A date sort column is not searched: typing puts the first row current.
    int rowBefore = -1, rowAfter = -1;
    QString first, caption;
    lookup(kHelp, [&](QDialog *d) {
        auto *grid = gridOf(d);
        // Dates 2024-01-01 belong to ids with i % 28 == 0, 28 to 196; the first of them by code is
        // C028.
        clickHeader(grid, 4); // Opened
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        rowBefore = grid->currentIndex().row();
        QTest::keyClicks(grid, "2");
        rowAfter = grid->currentIndex().row();
        first = currentValue(d, 0).toString();
        caption = d->windowTitle();
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    QCOMPARE(rowBefore, 3);
    QCOMPARE(rowAfter, 0);
    QCOMPARE(first, QStringLiteral("C028")); // the earliest date, ties by code
    QCOMPARE(caption, QStringLiteral("Fixtures : 2"));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestGrid::awkwardSearchesNeverFail()
{
    // A quote in the search text, on opening and while typing.
    QString at;
    // No code starts with C0'1, so the last row is current; typing quote, percent and underscore
    // is expected to bring no message.
    lookup(kHelp, [&](QDialog *d) {
        at = currentValue(d, 0).toString();
        QTest::keyClicks(gridOf(d), "'%_");
        QTest::keyClick(gridOf(d), Qt::Key_Escape);
    }, "C0'1");
    QCOMPARE(at, QStringLiteral("C200")); // no match: the last row
    QVERIFY(Prompt::shown().isEmpty());

    // No sort column: the rows come unordered and typing leaves the current row.
    QString chosen = lookup(kHelpNoOrder, [&](QDialog *d) {
        // With no order the rows come as stored: Down makes C002 current, and typing C150 is
        // expected to leave it there for Return.
        QTest::keyClick(gridOf(d), Qt::Key_Down);
        QTest::keyClicks(gridOf(d), "C150");
        QTest::keyClick(gridOf(d), Qt::Key_Return);
    }, "C1");
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(chosen, QStringLiteral("C002"));
    QVERIFY(Prompt::shown().isEmpty());
}

void TestGrid::pagingKeepsTheOrder()
{
    // The window over the rows, grown both ways from a search, must give the
    // same sequence as one ordered read, ties included.
    LookupRowsModel model;
    LookupRowsModel::Source src;
    src.db = gConnMaster();
    // An unordered select of three shown columns, sorted on column 0, FIX_GRP, which the model is
    // expected to treat as numbers.
    src.select = "Select FIX_GRP,FIX_NAME,FIX_ID from ZK_FIX ";
    src.shownColumns = 3;
    src.totalColumns = 3;
    src.sortColumn = 0;
    QVERIFY(model.open(src));
    QCOMPARE(model.sortKind(), LookupRowsModel::SortKind::Number);

    QStringList expected;
    QSqlQuery q(gConnMaster());
    // The reference: the sort column first, then the other columns in select order to break ties.
    QVERIFY(q.exec("SELECT FIX_GRP, FIX_NAME, FIX_ID FROM ZK_FIX ORDER BY FIX_GRP, FIX_NAME, FIX_ID"));
    while (q.next())
        expected << q.value(2).toString();
    auto held = [&model] {
        QStringList ids;
        for (int r = 0; r < model.rowCount(); ++r)
            ids << model.rawValue(r, 2).toString();
        return ids;
    };

    // Opening reads one page of kPageRows rows only.
    QCOMPARE(model.rowCount(), LookupRowsModel::kPageRows);
    while (model.canFetchMore({}))
        model.fetchMore({});
    QCOMPARE(held(), expected);

    // Land in the middle of the group 12, then read the rows before it a
    // page at a time and the rows after it to the end.
    QCOMPARE(model.findText("12"), 0);
    QCOMPARE(model.rawValue(0, 0).toInt(), 12);
    QVERIFY(model.hasRowsBefore());
    // fetchBefore returns how many rows it added in front, so looping until zero reads back to the
    // first row.
    while (model.fetchBefore() > 0) {
    }
    while (model.canFetchMore({}))
        model.fetchMore({});
    QCOMPARE(held(), expected);

    // No match: the window ends at the last row and reads back to the first.
    const int last = model.findText("999");
    QCOMPARE(last, model.rowCount() - 1);
    QCOMPARE(model.rawValue(model.rowCount() - 1, 2).toString(), expected.last());
    while (model.fetchBefore() > 0) {
    }
    QCOMPARE(held(), expected);

    // Sorted by the name, whose runs of equal values span several pages.
    QVERIFY(model.sortBy(1));
    QCOMPARE(model.sortKind(), LookupRowsModel::SortKind::Text);
    expected.clear();
    QVERIFY(q.exec("SELECT FIX_ID FROM ZK_FIX ORDER BY FIX_NAME, FIX_GRP, FIX_ID"));
    while (q.next())
        expected << q.value(0).toString();
    // zzz lies past every name, so the held rows end at the last row and reading back must rebuild
    // the whole order.
    const int lastName = model.findText("zzz");
    QCOMPARE(lastName, model.rowCount() - 1);
    while (model.fetchBefore() > 0) {
    }
    QCOMPARE(held(), expected);
    // The first name from "name 1" on becomes row 0 of the held rows.
    QCOMPARE(model.findText("name 1"), 0);
    while (model.fetchBefore() > 0) {
    }
    while (model.canFetchMore({}))
        model.fetchMore({});
    QCOMPARE(held(), expected);
}

void TestGrid::connectionReturnsToMain()
{
    frmGrid &grid = frmGrid::shared();
    QString on;
    lookup(kHelp, [&](QDialog *d) {
        on = frmGrid::shared().conGrid.connectionName();
        QTest::keyClick(gridOf(d), Qt::Key_Escape);
    });
    // During the lookup, the shared window uses the connection lookup gave it.
    QCOMPARE(on, kConnMaster);
    // The next lookup that sets no connection reads the main database.
    grid.WhereStatement = "FIX_ID = 7";
    Prompt::pushModalHandler([&](QDialog *d) {
        on = frmGrid::shared().conGrid.connectionName();
        QTest::keyClick(gridOf(d), Qt::Key_Return);
        return d->result();
    });
    grid.ShowHelp(kHelp);
    // The lookup that set no connection reads through the main one, and its caller condition
    // FIX_ID = 7 returns C007.
    QCOMPARE(on, kConnMain);
    QCOMPARE(grid.ReturnedValue.toString(), QStringLiteral("C007"));
}

// Opening a lookup prepares its statements once, but reads the definition
// anew every time: a definition another copy of the program changed, or one
// read after the connections were opened again, is the one that opens.
void TestGrid::definitionReadAnewForEveryLookup()
{
    // Gives the title, the first caption and the current code of one lookup, closed with Escape.
    auto open = [](int helpId) {
        QStringList seen;
        lookup(helpId, [&](QDialog *d) {
            seen << d->windowTitle() << gridOf(d)->model()->headerData(0, Qt::Horizontal).toString()
                 << currentValue(d, 0).toString();
            QTest::keyClick(gridOf(d), Qt::Key_Escape);
        });
        return seen;
    };
    QCOMPARE(open(kHelp), QStringList({"Fixtures", "Code", "C001"}));
    {
        // A second connection to the master file plays the other copy of the program; its block
        // ends before removeDatabase so no QSqlDatabase still refers to the connection removed.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other copy"));
        other.setDatabaseName(Installation::masterDatabaseFile(modNew::ProgramFolder()));
        QVERIFY(other.open());
        QVERIFY(Db::run(other, "UPDATE HelpDetails SET Title = 'Fixtures again', ColCaption1 = 'Fixture', "
                               "Cond = 'FIX_ID > 3' WHERE HelpID = ?",
                        {kHelp}));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other copy"));
    // Cond FIX_ID > 3 now holds, so the first code is C004.
    QCOMPARE(open(kHelp), QStringList({"Fixtures again", "Fixture", "C004"}));
    // The connections opened again meanwhile, and the definition changed
    // through them: the statements are prepared anew, the row read anew.
    modNew::CloseConnections();
    QVERIFY(modNew::OpenConnections());
    QVERIFY(Db::run(gConnMaster(), "UPDATE HelpDetails SET Title = 'Gaps again' WHERE HelpID = ?", {kHelpGaps}));
    QCOMPARE(open(kHelpGaps).join(u'|'), QStringLiteral("Gaps again|Id|1"));
    QCOMPARE(open(kHelp).join(u'|'), QStringLiteral("Fixtures again|Fixture|C004"));
    QCOMPARE(Prompt::shownTexts(), QStringList());
}

// The lookups of the returns sorted by any of their columns: every page is
// read through an index in its order, ties included, with nothing sorted.
void TestGrid::returnLookupsReadWithoutSorting_data()
{
    QTest::addColumn<int>("helpId");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("column");
    QTest::addColumn<char>("typed");
    // Help 10 reads ZEV_KUL_T_PRFM1 and help 11 ZEV_KUL_T_PRFM2, each sorted by each of its four
    // columns; typed is the first key, a letter for the name column.
    for (const auto &kind : {std::make_pair(10, QStringLiteral("PRFM1")), std::make_pair(11, QStringLiteral("PRFM2"))}) {
        const QString table = QStringLiteral("ZEV_KUL_T_") + kind.second;
        const QByteArray p = kind.second.toLatin1();
        QTest::newRow(p + " by number") << kind.first << table << kind.second + "_ID" << 0 << '2';
        QTest::newRow(p + " by branch") << kind.first << table << kind.second + "_BRNCH_NO" << 1 << '2';
        QTest::newRow(p + " by name") << kind.first << table << kind.second + "_BRNCH_NAME" << 2 << 'B';
        QTest::newRow(p + " by date") << kind.first << table << kind.second + "_DATE" << 3 << '2';
    }
}

void TestGrid::returnLookupsReadWithoutSorting()
{
    QFETCH(int, helpId);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, column);
    QFETCH(char, typed);
    // ZEV_KUL_T_ is ten characters, so prefix is PRFM1 or PRFM2, the start of each column name.
    const QString prefix = table.mid(10);
    // Names and dates shared by many returns, in no order of their numbers.
    QVERIFY(gConnMain().transaction());
    // Values repeat out of id order: id 1 gets 1007, BRANCH 1, 2024-02-04; id 2 gets 1001, BRANCH
    // 2, 2024-02-03.
    for (int id = 1; id <= 150; ++id)
        QVERIFY(Db::run(gConnMain(),
                        QStringLiteral("INSERT INTO %1 (%2_ID, %2_BRNCH_NO, %2_BRNCH_NAME, %2_DATE) VALUES (?, ?, ?, ?)")
                            .arg(table, prefix),
                        {id, QString::number(1000 + (id * 7) % 13), QStringLiteral("BRANCH %1").arg((id * 11) % 5),
                         QStringLiteral("2024-02-%1").arg(1 + (id * 3) % 4, 2, 10, QLatin1Char('0'))}));
    QVERIFY(gConnMain().commit());
    // DefOrder set here makes `field` the column the lookup opens sorted by.
    QVERIFY(Db::run(gConnMaster(), "UPDATE HelpDetails SET DefOrder = ? WHERE HelpID = ?", {field, helpId}));

    // Logging starts after the inserts, so only statements the lookup runs on the main connection
    // are recorded.
    StatementLog log(gConnMain());
    QStringList outOfOrder;
    int held = 0;
    frmGrid &grid = frmGrid::shared();
    grid.conGrid = gConnMain();
    Prompt::pushModalHandler([&](QDialog *d) {
        d->show();
        QTableView *view = gridOf(d);
        // One key searches, Ctrl+End and Ctrl+Home read from both ends, and thirty Page Downs read
        // on from the start.
        QTest::keyClick(view, typed);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(view, Qt::Key_PageDown);
        // Returns that share a sort value follow their numbers.
        const QAbstractItemModel *m = view->model();
        // Neighbouring rows with equal sort values must have rising ids in column 0.
        for (int r = 1; r < m->rowCount(); ++r)
            if (m->index(r, column).data() == m->index(r - 1, column).data()
                && m->index(r, 0).data().toInt() < m->index(r - 1, 0).data().toInt())
                outOfOrder << m->index(r, 0).data().toString();
        held = m->rowCount();
        // The handler closes nothing itself; returning Rejected ends the lookup with no choice.
        return int(QDialog::Rejected);
    });
    grid.ShowHelp(helpId);
    QCOMPARE(outOfOrder, QStringList());
    QVERIFY(held > 40);

    int reads = 0;
    for (const QString &sql : std::as_const(log.texts)) {
        if (!sql.contains(table) || !sql.contains(QLatin1String("ORDER BY")))
            continue;
        ++reads;
        // The plan does not depend on the values bound.
        QString planned = sql;
        // Named (:1) and positional (?) parameters become the literal 1 so EXPLAIN QUERY PLAN can
        // run the text; its detail, column 3, names a TEMP B-TREE when SQLite sorts rows instead
        // of reading them in index order.
        planned.replace(QRegularExpression(QStringLiteral(":\\d+|\\?")), QStringLiteral("1"));
        QSqlQuery plan(gConnMain());
        QVERIFY2(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + planned), qPrintable(planned));
        while (plan.next())
            QVERIFY2(!plan.value(3).toString().contains(QLatin1String("TEMP B-TREE")),
                     qPrintable(plan.value(3).toString() + QLatin1String(" in ") + sql));
    }
    // At least three ordered reads of the table must have been checked.
    QVERIFY(reads >= 3);
}

// Centres that share a code follow their ids, whatever their names.
void TestGrid::centresTieOnTheirId()
{
    QSqlDatabase db = gConnMaster();
    QVERIFY(db.transaction());
    // Odd ids get code 002 and even ids 001; names fall as ids rise (id 2 is NAME 97, id 40 NAME
    // 59), so ties ordered by name would come out reversed.
    for (int id = 1; id <= 40; ++id) {
        QVERIFY(Db::run(db, "INSERT INTO ZEV_KUL_M_CNTR (CNTR_TRAN_ID, CNTR_ID, CNTR_CD, CNTR_NAME, CNTR_POP) "
                            "VALUES (?, ?, ?, ?, 100)",
                        {1000 + id, id, QStringLiteral("00%1").arg(id % 2 + 1), QStringLiteral("NAME %1").arg(99 - id)}));
        QVERIFY(Db::run(db, "INSERT INTO ZEV_KUL_M_CNTR_DIST (CNTR_ID, CNTR_DIST_CD) VALUES (?, ?)",
                        {id, QStringLiteral("%1").arg(500 + id % 7)}));
    }
    QVERIFY(db.commit());
    // Help 15 now opens sorted by CNTR_CD.
    QVERIFY(Db::run(db, "UPDATE HelpDetails SET DefOrder = 'CNTR_CD' WHERE HelpID = 15"));
    QStringList names;
    lookup(15, [&](QDialog *d) {
        QTableView *view = gridOf(d);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(view, Qt::Key_PageDown);
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 0).data().toString() == QLatin1String("001"))
                names << view->model()->index(r, 1).data().toString();
    });
    QStringList expected;
    // Expected: the even ids in order, NAME 97 down to NAME 59.
    for (int id = 2; id <= 40; id += 2)
        expected << QStringLiteral("NAME %1").arg(99 - id);
    QCOMPARE(names, expected);
}

void TestGrid::codeListsOfNumbersGoByNumber_data()
{
    QTest::addColumn<int>("helpId");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("extraCode"); // a code added to the list first
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    // Help 57, its caller condition leaving codes 1 and 7 to 11; by number 7 precedes 10, where
    // text order would put 10 and 11 first.
    QTest::newRow("closure advice") << 57 << "code not in ('0','2','3','4','5','6')" << QString()
                                    << QStringList{"1", "7", "8", "9", "10", "11"} << "1" << "1";
    QStringList offices;
    for (int office = 1; office <= 18; ++office)
        offices << QString::number(office);
    // Help 51 lists codes 1 to 18; typing 15 finds code 15.
    QTest::newRow("regional offices") << 51 << QString() << QString() << offices << "15" << "15";
    // One code that is no number: the list goes by its characters.
    QStringList asText = offices;
    // QStringList::sort goes by characters: 1, 10 ... 18, 2 ... 9, then C.
    asText << "C";
    asText.sort();
    QTest::newRow("a code with a letter") << 51 << QString() << "C" << asText << "2" << "2";
}

// A code list whose codes are all digits is listed by number; typing a
// number finds its code.
void TestGrid::codeListsOfNumbersGoByNumber()
{
    QFETCH(int, helpId);
    QFETCH(QString, where);
    QFETCH(QString, extraCode);
    QFETCH(QStringList, listed);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    // CodeID 900 with CodeType '3' adds the extra code; the listed data expects it among help 51's
    // codes.
    if (!extraCode.isEmpty())
        QVERIFY(Db::run(gConnMaster(),
                        "INSERT INTO ParameterMaster (CodeID, Code, Description, CodeType) "
                        "VALUES (900, ?, 'Other', '3')",
                        {extraCode}));
    QStringList shown;
    QString current;
    lookup(
        helpId,
        [&](QDialog *d) {
            QAbstractItemModel *rows = gridOf(d)->model();
            while (rows->canFetchMore({}))
                rows->fetchMore({});
            for (int row = 0; row < rows->rowCount(); ++row)
                shown << rows->index(row, 0).data().toString();
            // The search runs after every row has been read.
            QTest::keyClicks(gridOf(d), typed);
            current = currentValue(d, 0).toString();
            QTest::keyClick(gridOf(d), Qt::Key_Escape);
        },
        QString(), where);
    QCOMPARE(shown, listed);
    QCOMPARE(current, found);
}

// QTEST_MAIN creates the application and runs every test slot; the moc include supplies the code
// Q_OBJECT needs.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
