#include "frmGrid.h"

#include "Db.h"
#include "Global.h"
#include "GlobalUi.h"
#include "KeyboardRules.h"
#include "LookupRowsModel.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDate>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlResult>
#include <QStyle>
#include <QSqlDriver>
#include <QTableView>
#include <cmath>
#include <memory>
#include <sqlite3.h>

namespace {

// The rows the grid shows at once: a screenful a clerk can choose from.
constexpr int kShownRows = 15;
constexpr int kFirstExpression = 4;
constexpr int kFirstCaption = 17;
constexpr int kFirstWidth = 23;
constexpr int kColumns = 6;
// Widths of values kept for the next openings.
constexpr int kKeptWidths = 4096;

const QString kNoTitle = QStringLiteral("<Help Title>");

bool looksLikeDate(const QVariant &v)
{
    const int id = v.metaType().id();
    if (id == QMetaType::QDate || id == QMetaType::QDateTime)
        return true;
    if (id != QMetaType::QString)
        return false;
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
    return iso.match(v.toString()).hasMatch() && Global::DateFromSql(v).isValid();
}

bool looksLikeNumber(const QVariant &v)
{
    if (v.isNull())
        return false;
    const int id = v.metaType().id();
    if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Double)
        return true;
    bool ok = false;
    const QString t = v.toString().trimmed();
    t.toDouble(&ok);
    return ok && !t.isEmpty();
}

// A number, or numeric text read by its leading number.
int pixels(const QVariant &v)
{
    return int(std::lround(Db::val(v.toString())));
}

// One row of HelpDetails, read by column name and by position.
struct Definition {
    bool found = false;
    QStringList names;
    QVector<QVariant> values;

    QVariant value(int position) const { return values.value(position); }
    QVariant value(const QString &name) const
    {
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return values.at(i);
        return QVariant();
    }
};

// Runs a kept statement from its start, and leaves it reset when it goes, so
// that it holds no lock on its database between two lookups. Holds the
// statement while it runs: the cache may drop it meanwhile.
class Run
{
public:
    explicit Run(std::shared_ptr<QSqlQuery> query)
        : m_query(std::move(query)), m_statement(m_query ? Db::statementOf(*m_query) : nullptr)
    {
        if (m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    ~Run()
    {
        if (m_statement)
            sqlite3_reset(m_statement);
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    // Nothing to run when the connection was closed since it was prepared.
    explicit operator bool() const { return m_statement != nullptr; }
    sqlite3_stmt *statement() const { return m_statement; }
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE; }
    QString errorText() const
    {
        return m_statement ? QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)))
                           : QStringLiteral("The database is not open");
    }

private:
    std::shared_ptr<QSqlQuery> m_query;
    sqlite3_stmt *m_statement;
};

// Reads the definition of a lookup straight from SQLite: a single row, which
// through the generic result classes would be the costliest step of opening
// a lookup (it has some thirty columns). The row is read anew for every
// lookup; only the statement is kept.
bool readDefinition(std::shared_ptr<QSqlQuery> query, int helpId, Definition &def, DbError &error)
{
    Run run(std::move(query));
    sqlite3_stmt *statement = run.statement();
    int rc = statement ? sqlite3_bind_int(statement, 1, helpId) : SQLITE_MISUSE;
    if (rc == SQLITE_OK)
        rc = run.step();
    if (rc == SQLITE_DONE)
        return true;
    if (rc != SQLITE_ROW) {
        error = DbError::other(run.errorText(), rc);
        return false;
    }
    def.found = true;
    const int columns = sqlite3_column_count(statement);
    def.names.reserve(columns);
    def.values.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        def.names << QString::fromUtf8(sqlite3_column_name(statement, c));
        switch (sqlite3_column_type(statement, c)) {
        case SQLITE_NULL:
            def.values << QVariant();
            break;
        case SQLITE_INTEGER:
            def.values << QVariant(qlonglong(sqlite3_column_int64(statement, c)));
            break;
        case SQLITE_FLOAT:
            def.values << QVariant(sqlite3_column_double(statement, c));
            break;
        default:
            def.values << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                                     sqlite3_column_bytes(statement, c)));
        }
    }
    return true;
}

// A required value of the definition.
struct NullValue {};
template<typename Key>
QVariant required(const Definition &def, const Key &key)
{
    const QVariant v = def.value(key);
    if (v.isNull())
        throw NullValue{};
    return v;
}

frmGrid *gSharedGrid = nullptr;
void dropSharedGrid()
{
    delete gSharedGrid;
    gSharedGrid = nullptr;
}
} // namespace

// The unique key that breaks ties in the order of a lookup's rows: columns
// that the sort column's index carries after it, so that reading a page in
// the order of an indexed column sorts nothing. A plain table is ordered by
// its rowid, which every index of the table carries. A view of ours names the
// rowid of the table it is built on and what sets its rows apart, led, for
// a sort column whose index carries more, by what that index carries first.
// A join, or any other view, has none: its rows tie on all their columns.
frmGrid::TieKey frmGrid::tieKey(const QSqlDatabase &db, const QString &source)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(source).hasMatch())
        return {};
    static const QHash<QString, TieKey> views{
        // A centre's code index carries its id; its district links are found
        // by district and id.
        {QStringLiteral("ZEV_KUL_V_CNTR"),
         {{QStringLiteral("CNTR_TRAN_ID"), QStringLiteral("CNTR_DIST_CD")},
          {{QStringLiteral("CNTR_CD"), {QStringLiteral("CNTR_ID")}},
           {QStringLiteral("CNTR_DIST_CD"), {QStringLiteral("CNTR_ID")}}}}},
        {QStringLiteral("ZEV_KUL_V_DIST"), {{QStringLiteral("DIST_TRANS_ID")}, {}}},
        {QStringLiteral("ZEV_KUL_V_ST"), {{QStringLiteral("ST_TRAN_ID")}, {}}},
        {QStringLiteral("ZEV_KUL_V_BK"), {{QStringLiteral("BK_TRAN_ID")}, {}}},
        {QStringLiteral("ZEV_KUL_V_MONTH_START"), {{QStringLiteral("SEQ_NO")}, {}}},
        {QStringLiteral("ZEV_KUL_V_QUARTER_START"), {{QStringLiteral("SEQ_NO")}, {}}},
    };
    const auto view = views.constFind(source.toUpper());
    if (view != views.cend())
        return *view;
    // Only a table with a rowid has one: asked of the schema the connection
    // has read, which takes no statement and no lock.
    sqlite3 *handle = Db::handle(db);
    if (handle
        && sqlite3_table_column_metadata(handle, nullptr, source.toUtf8().constData(), "rowid", nullptr, nullptr,
                                         nullptr, nullptr, nullptr)
               == SQLITE_OK)
        return {{QStringLiteral("rowid")}, {}};
    return {};
}

std::shared_ptr<QSqlQuery> frmGrid::kept(const QSqlDatabase &db, const QString &sql, DbError *error)
{
    return m_kept.take(db, sql, error);
}

frmGrid &frmGrid::shared()
{
    // Lives for the whole run; goes with the application object.
    if (!gSharedGrid) {
        gSharedGrid = new frmGrid;
        qAddPostRoutine(dropSharedGrid);
    }
    return *gSharedGrid;
}

frmGrid::frmGrid(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGrid"));
    setWindowTitle(kNoTitle);
    setModal(true);
    KeyboardRules::ownDialog(this);

    m_rows = new LookupRowsModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("dbgrid"));
    m_grid->setGeometry(0, 0, 300, 100);
    m_grid->setModel(m_rows);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    setFocusProxy(m_grid);
    // Read a screenful when the window opens or jumps to a match; the grid
    // asks for more rows as they come into view.
    m_rows->setFirstReadRows(kShownRows + 2);
    m_grid->resize(m_grid->width(), gridHeight(false));

    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { choose(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmGrid::sortByHeader);
    // The user scrolling to the top of the rows held reads the ones before
    // them, once the scroll bar has settled.
    connect(m_grid->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] {
        QMetaObject::invokeMethod(this, [this] {
            const QScrollBar *bar = m_grid->verticalScrollBar();
            if (bar->value() == bar->minimum())
                fetchEarlierRows();
        }, Qt::QueuedConnection);
    });
}

frmGrid::~frmGrid() = default;

QString frmGrid::LastWord(const QString &text)
{
    return text.split(QLatin1Char(' ')).last();
}

QString frmGrid::WhereClause(const QString &whereStatement, const QString &cond)
{
    const QString where = whereStatement.trimmed();
    const bool hasCond = !cond.isEmpty();
    if (!where.isEmpty()) {
        if (where.left(6).toLower() == QLatin1String("where "))
            return whereStatement;
        // Each condition in parentheses, so that an "or" in either keeps to its own side.
        QString clause = QStringLiteral("Where (") + whereStatement + QLatin1Char(')');
        if (hasCond)
            clause += QStringLiteral(" and (") + cond + QLatin1Char(')');
        return clause;
    }
    if (hasCond)
        return QStringLiteral("Where ") + cond;
    return QString();
}

void frmGrid::ShowHelp(int HelpContextID)
{
    ReturnedValue = QString();
    m_helpId = HelpContextID;
    if (!conGrid.isOpen())
        conGrid = gConnMain();

    if (LoadHelp()) {
        frmresize();
        FindText();
        m_searchSelected = !searchString.isEmpty();
        m_grid->setFocus();
        Prompt::execModal(this);
    }
    finishLookup();
}

bool frmGrid::LoadHelp()
{
    QString problem;
    bool found = false;
    {
        // The definition is read from the master database; a lookup that
        // reads its rows there too reads both in one transaction.
        const QSqlDatabase master = gConnMaster();
        const bool sameDatabase = Db::generation(conGrid) == Db::generation(master);
        std::optional<Db::ReadTogether> together;
        if (sameDatabase)
            together.emplace(std::initializer_list<QString>{master.connectionName()});
        found = readHelp(problem);
    }
    if (!problem.isEmpty()) {
        reportLoadError(problem);
        return false;
    }
    if (!found)
        return false;
    SetdbGrid();
    setFixedSize(m_grid->width() + 15, m_grid->height() + 35);
    return true;
}

bool frmGrid::readHelp(QString &problem)
{
    Definition rec;
    DbError error;
    const QSqlDatabase master = gConnMaster();
    std::shared_ptr<QSqlQuery> definition =
        master.isOpen() ? kept(master, QStringLiteral("Select * from HelpDetails where HelpID=?"), &error) : nullptr;
    if (!definition && !error.isError())
        error = DbError::other(QStringLiteral("The master database is not open"));
    if (!definition || !readDefinition(definition, m_helpId, rec, error)) {
        problem = error.description;
        return false;
    }
    if (!rec.found)
        return false;

    try {
        m_fieldRet = required(rec, QStringLiteral("FieldRet")).toString();
        const int top = pixels(required(rec, QStringLiteral("Top")));
        const int left = pixels(required(rec, QStringLiteral("Left")));
        const int height = pixels(required(rec, QStringLiteral("Height")));
        const int width = pixels(required(rec, QStringLiteral("Width")));
        setFixedSize(std::max(width, 1), std::max(height, 1));
        move(left, top);
        m_title = required(rec, QStringLiteral("Title")).toString();
        setWindowTitle(m_title);

        const QString clause = WhereClause(WhereStatement, rec.value(QStringLiteral("Cond")).toString());

        m_columns.clear();
        for (int i = 0; i < kColumns; ++i) {
            const QString expr = rec.value(kFirstExpression + i).toString();
            if (expr.isEmpty())
                continue;
            Column c;
            c.expression = expr;
            c.dataField = LastWord(expr);
            c.caption = rec.value(kFirstCaption + i).toString();
            c.width = pixels(required(rec, kFirstWidth + i));
            m_columns.append(c);
        }
        m_tableName = required(rec, QStringLiteral("TableName")).toString().trimmed();
        m_defOrder = required(rec, QStringLiteral("DefOrder")).toString().trimmed();

        // The shown columns, then (hidden) the sort and returned columns when
        // they are not among them.
        QStringList expressions, headers;
        int sortColumn = -1;
        m_returnColumn = -1;
        for (int i = 0; i < m_columns.size(); ++i) {
            expressions << m_columns.at(i).expression;
            headers << m_columns.at(i).caption;
            if (sortColumn < 0 && m_columns.at(i).dataField.compare(m_defOrder, Qt::CaseInsensitive) == 0)
                sortColumn = i;
            if (m_returnColumn < 0 && m_columns.at(i).dataField.compare(m_fieldRet, Qt::CaseInsensitive) == 0)
                m_returnColumn = i;
        }
        if (sortColumn < 0 && !m_defOrder.isEmpty()) {
            sortColumn = int(expressions.size());
            expressions << m_defOrder;
        }
        if (m_returnColumn < 0) {
            m_returnColumn = int(expressions.size());
            expressions << m_fieldRet;
        }
        m_tieKey = tieKey(conGrid, m_tableName);
        m_tieColumns.clear();
        for (const QString &key : m_tieKey.all()) {
            m_tieColumns.insert(key.toUpper(), int(expressions.size()));
            expressions << key;
        }

        QList<int> ties = tieColumnsFor(m_defOrder);
        // A code list whose codes are all digits goes by number (1, 2, 10),
        // not by the characters of its codes (1, 10, 2); codes of one number
        // ("1", "01") keep the order of their characters.
        if (sortColumn >= 0 && codesAreNumbers(clause, error)) {
            ties.prepend(sortColumn);
            sortColumn = int(expressions.size());
            expressions << QStringLiteral("CAST(%1 AS INTEGER)").arg(m_defOrder);
        } else if (error.isError()) {
            problem = error.description;
            return false;
        }

        LookupRowsModel::Source src;
        src.db = conGrid;
        src.select = QStringLiteral("Select ") + expressions.join(QLatin1Char(',')) + QStringLiteral(" from ")
                     + m_tableName + QLatin1Char(' ') + clause;
        src.shownColumns = int(m_columns.size());
        src.headers = headers;
        src.sortColumn = sortColumn;
        src.totalColumns = int(expressions.size());
        src.tieColumns = ties;
        if (!m_rows->open(src, &error)) {
            problem = error.description;
            return false;
        }
    } catch (const NullValue &) {
        problem = QStringLiteral("Invalid use of Null");
        return false;
    }
    return true;
}

bool frmGrid::codesAreNumbers(const QString &clause, DbError &error)
{
    static const QStringList codeLists{QStringLiteral("ParameterMaster"), QStringLiteral("ParameterTypeMaster")};
    if (!codeLists.contains(m_tableName, Qt::CaseInsensitive) || m_defOrder.isEmpty())
        return false;
    // The lookup's own rows, its condition with them: any code that is empty
    // or holds anything but digits keeps the list in the order of characters.
    const QString sql = QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM (SELECT %1 AS zk_code FROM %2 %3) "
                                       "WHERE zk_code IS NULL OR zk_code = '' OR zk_code GLOB '*[^0-9]*')")
                            .arg(m_defOrder, m_tableName, clause);
    std::shared_ptr<QSqlQuery> statement = kept(conGrid, sql, &error);
    if (!statement)
        return false;
    Run run(std::move(statement));
    const int rc = run.step();
    if (rc != SQLITE_ROW) {
        error = DbError::other(run.errorText(), rc);
        return false;
    }
    return sqlite3_column_int(run.statement(), 0) != 0;
}

QList<int> frmGrid::tieColumnsFor(const QString &sortField) const
{
    QList<int> columns;
    for (const QString &key : m_tieKey.order(sortField))
        columns << m_tieColumns.value(key.toUpper());
    return columns;
}

void frmGrid::reportLoadError(const QString &description)
{
    m_rows->clear();
    Prompt::show(QStringLiteral("Error : ") + description, Global::AppTitle(), Prompt::Icon::Information);
}

void frmGrid::SetdbGrid()
{
    int sum = 0;
    for (int k = 0; k < m_columns.size(); ++k) {
        m_grid->setColumnWidth(k, m_columns.at(k).width);
        sum += m_columns.at(k).width;
        const QVariant first = m_rows->rawValue(0, k);
        if (m_rows->isEmpty())
            continue;
        const bool isDate = looksLikeDate(first);
        m_rows->setColumnLook(k, isDate, !isDate && looksLikeNumber(first));
    }
    m_grid->move(0, 0);
    m_grid->setEnabled(true);
    m_grid->resize(sum + 35, gridHeight(false));
    if (!m_rows->isEmpty())
        m_grid->setCurrentIndex(m_rows->index(0, 0));
}

void frmGrid::frmresize()
{
    // Each column as wide as its definition gives it, or as its caption and
    // the longest of the values read so far need, measured as the grid sets
    // them with its margins and a line between columns.
    const QFontMetrics metrics(m_grid->font());
    const int padding = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1) + 1;
    int sum = 0;
    for (int k = 0; k < m_rows->columnCount(); ++k) {
        // From the definition's width: the grid's own widths are the last
        // lookup's, its last column stretched to fill that lookup's window.
        const int defined = k < m_columns.size() ? m_columns.at(k).width : m_grid->columnWidth(k);
        int needed = std::max(defined, captionWidth(k));
        int longest = -1;
        qsizetype length = 0;
        for (int row = 0; row < m_rows->rowCount(); ++row)
            if (const qsizetype size = m_rows->rawValue(row, k).toString().size(); size > length) {
                length = size;
                longest = row;
            }
        if (longest >= 0)
            needed = std::max(needed, textWidth(metrics, m_rows->index(longest, k).data().toString()) + padding);
        m_grid->setColumnWidth(k, needed);
        sum += needed;
    }
    // Within the screen; a grid wider than the window scrolls. The grid fills
    // the window, its last column taking what the caption leaves over.
    const QRect screen = availableScreen();
    const int width = std::min(std::max(sum + 45, titleWidth()), screen.width());
    const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    const bool scrolls = sum + scrollBar + 2 * m_grid->frameWidth() > width;
    m_grid->resize(width, gridHeight(scrolls));
    setFixedSize(m_grid->size());
    keepOnScreen();
}

int frmGrid::gridHeight(bool scrolls) const
{
    const int rows = kShownRows * m_grid->verticalHeader()->defaultSectionSize();
    const int bar = scrolls ? m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid) : 0;
    return headerHeight() + rows + bar + 2 * m_grid->frameWidth();
}

// The header's measures are kept by their captions: a lookup opened again
// lays out its captions as before, and measuring text is the dearest part of
// an opening.
int frmGrid::headerHeight() const
{
    QString captions;
    for (int k = 0; k < m_rows->columnCount(); ++k)
        captions += m_rows->headerData(k, Qt::Horizontal).toString() + QLatin1Char('\n');
    auto known = m_headerHeights.constFind(captions);
    if (known == m_headerHeights.cend())
        known = m_headerHeights.insert(captions, m_grid->horizontalHeader()->sizeHint().height());
    return *known;
}

int frmGrid::textWidth(const QFontMetrics &metrics, const QString &text) const
{
    // Kept by their texts, as the captions' are: the same lookup opened again
    // shows the same values first.
    auto known = m_textWidths.constFind(text);
    if (known == m_textWidths.cend()) {
        if (m_textWidths.size() >= kKeptWidths)
            m_textWidths.clear();
        known = m_textWidths.insert(text, metrics.horizontalAdvance(text));
    }
    return *known;
}

int frmGrid::captionWidth(int column) const
{
    const QString caption = m_rows->headerData(column, Qt::Horizontal).toString();
    auto known = m_captionWidths.constFind(caption);
    if (known == m_captionWidths.cend())
        known = m_captionWidths.insert(caption, m_grid->horizontalHeader()->sectionSizeHint(column));
    return *known;
}

int frmGrid::titleWidth() const
{
    // Measured in the title bars' font of the lookup's opening.
    if (!m_captionMetrics)
        m_captionMetrics.emplace(Global::CaptionFont());
    return m_captionMetrics->horizontalAdvance(windowTitle()) + Global::kTitleBarExtra;
}

QRect frmGrid::availableScreen() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

void frmGrid::keepOnScreen()
{
    const QRect screen = availableScreen();
    QPoint at = pos();
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - height())));
    move(at);
}

void frmGrid::showCaption(const QString &caption)
{
    setWindowTitle(caption);
    // The whole caption shows, as it grows with the search typed. A caption
    // that fits even at the width of the font's widest character is not
    // measured: it fits.
    if (!m_captionMetrics)
        m_captionMetrics.emplace(Global::CaptionFont());
    if (int(caption.size()) * m_captionMetrics->maxWidth() + Global::kTitleBarExtra <= width())
        return;
    if (const int needed = std::min(titleWidth(), availableScreen().width()); needed > width()) {
        m_grid->resize(needed, m_grid->height());
        setFixedSize(m_grid->size());
        keepOnScreen();
    }
}

void frmGrid::FindText()
{
    if (searchString.isEmpty() || m_rows->isEmpty())
        return;
    // A failed search leaves the current row where it is.
    const int row = m_rows->findText(searchString);
    if (row < 0)
        return;
    const QModelIndex at = m_rows->index(row, std::max(0, m_grid->currentIndex().column()));
    m_grid->setCurrentIndex(at);
    m_grid->scrollTo(at);
}

void frmGrid::fetchEarlierRows()
{
    if (!m_rows->hasRowsBefore())
        return;
    const QModelIndex current = m_grid->currentIndex();
    const int added = m_rows->fetchBefore();
    if (added <= 0)
        return;
    // Keep the same rows in view.
    m_grid->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value() + added);
    if (current.isValid())
        m_grid->setCurrentIndex(m_rows->index(current.row() + added, current.column()));
}

void frmGrid::goToEnd(bool last)
{
    const int column = std::max(0, m_grid->currentIndex().column());
    int row = 0;
    if (last) {
        row = m_rows->toEnd();
        if (row < 0) // no order to read backwards by: the last row held
            row = m_rows->rowCount() - 1;
    } else if (!m_rows->toStart()) {
        return;
    }
    if (row < 0)
        return;
    const QModelIndex at = m_rows->index(row, column);
    m_grid->setCurrentIndex(at);
    m_grid->scrollTo(at);
}

void frmGrid::typed(const QString &text, bool backspace)
{
    // The text the lookup opened on is replaced by what the clerk types, as
    // the selected text of a box is.
    if (m_searchSelected) {
        m_searchSelected = false;
        searchString.clear();
    }
    if (backspace) {
        if (!searchString.isEmpty())
            searchString.chop(1);
    } else {
        searchString += text;
    }
    showCaption(m_title + QStringLiteral(" : ") + searchString);
    FindText();
}

void frmGrid::choose()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!m_rows->isEmpty() && current.isValid())
        ReturnedValue = m_rows->rawValue(current.row(), m_returnColumn);
    done(QDialog::Accepted);
}

void frmGrid::sortByHeader(int section)
{
    if (section < 0 || section >= m_columns.size())
        return;
    // Each step is taken whether or not the ones before it succeeded.
    const QString field = m_columns.at(section).dataField;
    if (m_rows->sortBy(section, tieColumnsFor(field))) {
        if (!m_rows->isEmpty())
            m_grid->setCurrentIndex(m_rows->index(0, section));
        m_grid->scrollToTop();
    }
    m_defOrder = field;
    searchString.clear();
    m_searchSelected = false;
    // The definitions live in the master database, whatever connection the
    // rows come from.
    Db::run(gConnMaster(), QStringLiteral("Update HelpDetails set deforder=? where HelpID=?"), {field, m_helpId});
    showCaption(m_title + QStringLiteral(" : "));
}

bool frmGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The grid keeps the focus while the window is up.
    if (watched == m_grid && event->type() == QEvent::FocusOut && isVisible())
        QMetaObject::invokeMethod(m_grid, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            done(QDialog::Rejected);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose();
            return true;
        case Qt::Key_Backspace:
            typed(QString(), true);
            return true;
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            if (m_grid->currentIndex().row() <= 0)
                fetchEarlierRows();
            return false;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (key->modifiers() & Qt::ControlModifier) {
                goToEnd(key->key() == Qt::Key_End);
                return true;
            }
            return false;
        default:
            break;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).unicode() >= 32 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            typed(text, false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmGrid::finishLookup()
{
    hide();
    m_captionMetrics.reset();
    WhereStatement.clear();
    searchString.clear();
    m_searchSelected = false;
    m_rows->release();
    // The next caller that names no connection reads the main database; an
    // unset connection stands for it, so that no handle outlives a reconnect.
    conGrid = QSqlDatabase();
}
