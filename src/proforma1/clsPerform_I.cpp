#include "clsPerform_I.h"

#include "Global.h"
#include "Prompt.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kTable = QStringLiteral("ZEV_KUL_T_PRFM1");
const QString kNumber = QStringLiteral("PRFM1_ID");
const QString kBranchType = QStringLiteral("PRFM1_BRNCH_TYPE");

// The statements of the column list.
constexpr RecordStatements I = RecordWrite::Insert;
constexpr RecordStatements U1 = RecordWrite::update(1);
constexpr RecordStatements U2 = RecordWrite::update(2);
constexpr RecordStatements U3 = RecordWrite::update(3);

RecordField described(const char *column, const char *type, RecordStatements statements)
{
    const QString name = QString::fromLatin1(column);
    const QByteArray t(type);
    const FieldType fieldType = t == "Text"   ? FieldType::Text
                                : t == "Date" ? FieldType::Date
                                              : FieldType::Integer; // Key, Integer
    RecordField f = RecordField::make(name, fieldType, statements);
    // What a new return starts with: the number and the branch type stay,
    // the user who creates it is in both ids, everything else is empty.
    if (t == "Key" || name == kBranchType)
        f.keep();
    if (name == QLatin1String("CreatedId") || name == QLatin1String("UpdatedId"))
        f.clearsTo(FieldClear::UserId);
    if (name == QLatin1String("CreatedDateTime") || name == QLatin1String("UpdatedDateTime"))
        f.todayWhenWrittenBy(I);
    // Codes that other programs may have written with blanks around them.
    if (name == kBranchType || name == QLatin1String("PRFM1_BUS_STAT_TYPE"))
        f.trimmedOnLoad();
    return f;
}

const QString kLoadCondition = QStringLiteral("PRFM1_ID = ? AND PRFM1_BRNCH_TYPE = ?");
const QString kOfType = QStringLiteral("PRFM1_BRNCH_TYPE = ?");

} // namespace

const RecordSpec &clsPerform_I::tableSpec()
{
    static const RecordSpec spec = [] {
#define PRFM1_FIELD(column, type, statements) described(#column, #type, statements),
        RecordSpec s(kTable, {ZEV_KUL_T_PRFM1_COLUMNS(PRFM1_FIELD)}, {kNumber});
#undef PRFM1_FIELD
        s.reloadSameKey = true;
        s.numberColumn = kNumber;
        s.numberedAtSave = true;
        s.rowTitle = QStringLiteral("Return %1");
        s.rowNoun = QStringLiteral("return");
        return s;
    }();
    return spec;
}

clsPerform_I::clsPerform_I() : RecordEngine(tableSpec()) {}

int clsPerform_I::PRFM1_ID() const
{
    static const int f = spec().indexOf(kNumber);
    return integer(f);
}

void clsPerform_I::setPRFM1_ID(int id)
{
    static const int f = spec().indexOf(kNumber);
    assign(f, id);
}

void clsPerform_I::assignKeyProperty(const QString &property, int field, const QVariant &value)
{
    // Every number reads again; 0 clears without reading. Either way the
    // record is clean afterwards.
    RecordEngine::assignKeyProperty(property, field, value);
    setIsDirty(false);
}

void clsPerform_I::loadKey(int)
{
    static const int number = spec().indexOf(kNumber);
    static const int type = spec().indexOf(kBranchType);
    loadWhere(kLoadCondition, {bindable(number), bindable(type)});
}

void clsPerform_I::GetData(int id)
{
    static const int number = spec().indexOf(kNumber);
    // The row read is the row a save writes, whatever number is shown.
    const QVariant held = fieldValue(number);
    store(number, id);
    loadKey(number);
    store(number, held);
}

QString clsPerform_I::GetTitle(int id, const QString &type, DbError *error)
{
    static const QString sql = QStringLiteral("SELECT PRFM1_BRNCH_NAME FROM ZEV_KUL_T_PRFM1 WHERE ") + kLoadCondition;
    DbError failure;
    const QString name = lookupValue(sql, {id, type}, &failure).value_or(QVariant()).toString();
    if (error)
        *error = failure;
    return failure.isError() ? QString() : name;
}

bool clsPerform_I::Delete()
{
    const bool hadRow = hasRow();
    if (!deleteRow()) {
        if (!hadRow) {
            Prompt::show(QStringLiteral("This return has not been saved: there is nothing to delete."),
                         Global::AppTitle(), Prompt::Icon::Information);
            return false;
        }
        // Gone already (deleted from another window): what was asked holds.
        if (hasRow()) {
            reportDeleteError(lastError());
            return false;
        }
    }
    setPRFM1_ID(0);
    return true;
}

QString clsPerform_I::GetnextId()
{
    const std::optional<qint64> next = nextFreeNumber();
    if (!next) {
        lastError().report();
        return QString();
    }
    return QString::number(*next);
}

QString clsPerform_I::GetNextNAIOID()
{
    return QString::number(qint64(GetLastCode(QStringLiteral("01"))) + 1);
}

int clsPerform_I::GetNextCode(int id, const QString &type)
{
    return stepNumber(Step::Next, kNumber, id, kOfType, {type});
}

int clsPerform_I::GetPreviousCode(int id, const QString &type)
{
    return stepNumber(Step::Previous, kNumber, id, kOfType, {type});
}

int clsPerform_I::GetFirstCode(const QString &type)
{
    return stepNumber(Step::First, kNumber, 0, kOfType, {type});
}

int clsPerform_I::GetLastCode(const QString &type)
{
    return stepNumber(Step::Last, kNumber, 0, kOfType, {type});
}

int clsPerform_I::GetPopulationnumber(const QString &) const
{
    return 0;
}
