/*
 * Describes the Proforma II table to the record engine and adds what depends on the kind of
 * return. proforma2Spec builds one description of the table for all instances, and the constructor
 * hands it to RecordEngine. For each column the description gives its value type, the record
 * property that holds it and the save statement that writes it: the insert or one of five updates.
 * m_loadKind, set through setLoadKind, narrows every load by number to rows of that kind.
 * m_rowKind remembers the kind of the row last loaded or saved, and Delete removes only a row that
 * still has that kind. The navigation, next-number and lookup methods read the database without
 * touching the loaded values.
 */
#include "clsPerform_2.h"

#include "Db.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace {

// The table the spec writes to; the DELETE and the lookup in GetTitle spell the same name out in
// their own SQL text.
const QString kTable = QStringLiteral("ZEV_KUL_T_PRFM2");
// The return number column: the spec's number column, and the column that stepNumber walks for the
// navigation methods.
const QString kNumber = QStringLiteral("PRFM2_ID");

// Short names for the statement sets used in the column table below. They combine with |, so I |
// U3 marks a column that the insert writes and the third update writes again.
constexpr RecordStatements None = RecordWrite::None;
constexpr RecordStatements I = RecordWrite::Insert;
constexpr RecordStatements U1 = RecordWrite::update(1);
constexpr RecordStatements U2 = RecordWrite::update(2);
constexpr RecordStatements U3 = RecordWrite::update(3);
constexpr RecordStatements U4 = RecordWrite::update(4);
constexpr RecordStatements U5 = RecordWrite::update(5);
// The value types of the column table, shortened in the same way.
constexpr FieldType Text = FieldType::Text;
constexpr FieldType Integer = FieldType::Integer;
constexpr FieldType Date = FieldType::Date;

// A column, the type of its value, the property that holds it and the
// statements of the save that write it.
RecordField column(const char *name, FieldType type, const char *property, RecordStatements writtenBy)
{
    // The field is made under its property name and then tied to the column, so the two names may
    // differ; for example, the property BRNCH_NO is stored in PRFM2_BRNCH_NO.
    return RecordField::make(QString::fromLatin1(property), type, writtenBy).inColumn(QString::fromLatin1(name));
}

// The named columns in the order of the table. The INSERT writes the key row
// of a new return (the creation date is the day of the insert); U1 to U5 are
// the five UPDATEs that follow it. PRFM2_N_PARENT_CURRENCY is read and never
// written; the centre id (PRFM2_N_CNTR_ID) has no property of its own and is
// written back as it was read.
const RecordSpec &proforma2Spec()
{
    // The lambda runs once, on first use, and every clsPerform_2 shares the spec it builds. This
    // is why loadKey and GetData can keep the index of ID in a function-local static.
    static const RecordSpec spec = [] {
        // A column's writtenBy decides which statement writes it. PRFM2_BRNCH_NO is in U1, so the
        // first UPDATE after the insert writes it. CreatedDateTime is written only by the insert
        // and, through todayWhenWrittenBy(I), holds the day of that insert. A cleared record holds
        // "1" in APPROVAR_ID, and the current user id in CreatedId and UpdatedId.
        RecordSpec s(kTable, {
        column("PRFM2_ID",                   Integer,  "ID",                         I).keep(),
        column("PRFM2_BRNCH_TYPE",           Text,     "BRNCH_TYPE",                 U2),
        column("PRFM2_DATE",                 Date,     "PRFM2_DATE",                 U4),
        column("PRFM2_BK_CD",                Text,     "BK_CD",                      U2),
        column("PRFM2_BK_NAME",              Text,     "PRFM2_BK_NAME",              U3),
        column("PRFM2_BRNCH_NO",             Text,     "BRNCH_NO",                   U1),
        column("PRFM2_BRNCH_NAME",           Text,     "BRNCH_NAME",                 U1),
        column("PRFM2_DT_BRNCHNAME_CH",      Date,     "PRFM2_DT_BRNCHNAME_CH",      U3),
        column("PRFM2_UCN_II",               Text,     "PRFM2_UCN_II",               U3),
        column("PRFM2_BRNCH_ID",             Integer,  "BRNCH_ID",                   U1),
        column("PRFM2_TRAN_REMARKS",         Text,     "TRAN_REMARKS",               I | U3),
        column("PRFM2_N_BUS_STAT",           Text,     "BUS_STAT",                   U1),
        column("PRFM2_STATUS_DT",            Date,     "STATUS_DT",                  U5),
        column("PRFM2_BUS_OTHERS",           Text,     "PRFM2_BUS_OTHERS",           U4),
        column("PRFM2_NAIO_OTHERS",          Text,     "PRFM2_NAIO_OTHERS",          U4),
        column("PRFM2_N_WRK_STAT_IND",       Text,     "WRK_STAT_IND",               U1),
        column("PRFM2_WRK_STAT_IND_DT",      Date,     "WRK_STAT_IND_DT",            U4),
        column("PRFM2_N_BUS_STAT_TYPE",      Text,     "BUS_STAT_TYPE",              U1),
        column("PRFM2_BUS_STAT_TYPE_DT",     Date,     "BUS_STAT_TYPE_DT",           U3),
        column("PRFM2_DESIG_CD",             Text,     "DESIG_CD",                   U2),
        column("PRFM2_BUS_STAT_DT",          Date,     "BUS_STAT_DT",                U3),
        column("PRFM2_NATURE_OTHERS",        Text,     "PRFM2_NATURE_OTHERS",        U4),
        column("PRFM2_DESIG_DT",             Date,     "DESIG_DT",                   U4),
        column("PRFM2_N_TECH_STAT",          Text,     "TECH_STAT",                  U2),
        column("PRFM2_TECH_STAT_DT",         Date,     "TECH_STAT_DT",               U4),
        column("PRFM2_N_COMU_FAC",           Text,     "COMU_FAC",                   U2),
        column("PRFM2_COMU_FAC_DT",          Date,     "COMU_FAC_DT",                U4),
        column("PRFM2_COM_OTHERS",           Text,     "PRFM2_COM_OTHERS",           U4),
        column("PRFM2_N_AD_CAT",             Text,     "AD_CAT",                     I | U2),
        column("PRFM2_AD_CAT_DT",            Date,     "AD_CAT_DT",                  U3),
        column("PRFM2_DT_OF_AUTH_OF_AD_CAT", Date,     "PRFM2_DT_OF_AUTH_OF_AD_CAT", U4),
        column("PRFM2_AUTH_REF_NO",          Text,     "PRFM2_AUTH_REF_NO",          U4),
        column("PRFM2_N_AD_CNTR_CD",         Text,     "AD_CNTR_CD",                 U1),
        column("PRFM2_AD_CNTR_DT",           Date,     "AD_CNTR_DT",                 U3),
        column("PRFM2_N_UCN_FOR_C_CAT",      Text,     "UCN_FOR_C_CAT",              U1),
        column("PRFM2_CCAT_BK_NAME",         Text,     "PRFM2_CCAT_BK_NAME",         U3),
        column("PRFM2_CCAT_BRNCH_NAME",      Text,     "PRFM2_CCAT_BRNCH_NAME",      U3),
        column("PRFM2_LINK_CH_DT",           Date,     "PRFM2_LINK_CH_DT",           U5),
        column("PRFM2_UCN_FOR_C_CAT_DT",     Date,     "UCN_FOR_C_CAT_DT",           U4),
        column("PRFM2_N_GOVT_BUS_IND",       Text,     "GOVT_BUS_IND",               U2),
        column("PRFM2_GOVT_BUS_IND_DT",      Date,     "GOVT_BUS_IND_DT",            U4),
        column("PRFM2_CENTRE_OTHERS",        Text,     "PRFM2_CENTRE_OTHERS",        U4),
        column("PRFM2_N_STAT_BUS_IND",       Text,     "STATE_BUS_IND",              U2),
        column("PRFM2_STAT_BUS_IND_DT",      Date,     "STAT_BUS_IND_DT",            U4),
        column("PRFM2_STATE_OTHERS",         Text,     "PRFM2_STATE_OTHERS",         U4),
        column("PRFM2_O_GOVT_BUS_IND",       Text,     "ZEV_REGION_OFF",             U1),
        column("PRFM2_N_CURR_CH_TYP",        Text,     "CURR_CH_TYP",                U2),
        column("PRFM2_CURR_CH_TYP_DT",       Date,     "CURR_CH_TYP_DT",             U4),
        column("PRFM2_CURR_CH_CD",           Text,     "CURR_CH_CD",                 U2),
        column("PRFM2_CURR_CH_AR",           Text,     "CURR_CH_AR",                 U1),
        column("PRFM2_DT_OF_AUTH_OF_CH",     Date,     "DT_OF_AUTH_OF_CH",           U4),
        column("PRFM2_N_REPO_IND",           Text,     "REPO_IND",                   U2),
        column("PRFM2_REPO_IND_DT",          Date,     "REPO_IND_DT",                U4),
        column("PRFM2_N_SML_COIN_IND",       Text,     "SML_COIN_IND",               U2),
        column("PRFM2_SML_COIN_IND_DT",      Date,     "SML_COIN_IND_DT",            U4),
        column("PRFM2_N_PARENT_CURRENCY",    Integer,  "PARENT_CURRENCY",            None),
        column("PRFM2_PARENT_CURRENCY_DT",   Date,     "PARENT_CURRENCY_DT",         U4),
        column("PRFM2_N_ADDR",               Text,     "ADDR",                       U2),
        column("PRFM2_N_ADDR1",              Text,     "ADDR1",                      U5),
        column("PRFM2_N_ADDR2",              Text,     "ADDR2",                      U4),
        column("PRFM2_POST_OFF",             Text,     "PRFM2_POST_OFF",             U2),
        column("PRFM2_PIN",                  Text,     "PIN",                        U2),
        column("PRFM2_N_ST_CD",              Text,     "ST_CD",                      U1),
        column("PRFM2_ST_NAME",              Text,     "PRFM2_ST_NAME",              U3),
        column("PRFM2_DIST_CD",              Text,     "DIST_CD",                    U1),
        column("PRFM2_DIST_NAME",            Text,     "PRFM2_DIST_NAME",            U3),
        column("PRFM2_N_DEV_BLK_CD",         Text,     "DEV_BLK_CD",                 U1),
        column("PRFM2_DEV_BLK_NAME",         Text,     "PRFM2_DEV_BLK_NAME",         U3),
        column("PRFM2_CNTR_CD",              Text,     "CNTR_CD",                    U1),
        column("PRFM2_CNTR_NAME",            Text,     "PRFM2_CNTR_NAME",            U3),
        column("PRFM2_Population",           Integer,  "PRFM2_Population",           U1),
        column("PRFM2_POP_GRP_CD",           Text,     "POP_GRP_CD",                 U1),
        column("PRFM2_ADDR_DT",              Date,     "ADDR_DT",                    U3),
        column("PRFM2_EMAIL_ID",             Text,     "EMAIL_ID",                   U5),
        column("PRFM2_PH_NO",                Text,     "PH_NO",                      U5),
        column("PRFM2_FAX_NO",               Text,     "FAX_NO",                     U5),
        column("PRFM2_N_TEHSIL_SUBDIV_CD",   Text,     "TEHSIL_SUBDIV_CD",           U1),
        column("PRFM2_TEHSIL_SUBDIV_DT",     Date,     "TEHSIL_SUBDIV_DT",           U4),
        column("PRFM2_ST_DT",                Date,     "ST_DT",                      U4),
        column("PRFM2_DIST_DT",              Date,     "DIST_DT",                    U4),
        column("PRFM2_DEV_BLK_DT",           Date,     "DEV_BLK_DT",                 U4),
        column("PRFM2_CNTR_DT",              Date,     "CNTR_DT",                    U3),
        column("PRFM2_N_DIST_ID",            Integer,  "DIST_ID",                    U1),
        column("PRFM2_N_CNTR_ID",            Integer,  "PRFM2_N_CNTR_ID",            U1),
        column("PRFM2_N_BASE_BRNCH_UCN",     Text,     "BASE_BRNCH_UCN",             U1),
        column("PRFM2_BASE_BRNCH_NAME",      Text,     "PRFM2_BASE_BRNCH_NAME",      U3),
        column("PRFM2_BASE_BRNCH_DT",        Date,     "PRFM2_BASE_BRNCH_DT",        U3),
        column("PRFM2_BASE_BRNCH_NEW",       Text,     "PRFM2_BASE_BRNCH_NEW",       U2),
        column("PRFM2_UCN_I_NEW",            Text,     "PRFM2_UCN_I_NEW",            U2),
        column("PRFM2_UCN_II_NEW",           Text,     "PRFM2_UCN_II_NEW",           U2),
        column("PRFM2_BASE_BRNCH_UCN_DT",    Date,     "BASE_BRNCH_UCN_DT",          U3),
        column("PRFM2_N_NAIO_ATTACHED",      Text,     "NAIO_ATTACHED",              U2),
        column("PRFM2_NAIO_ATTACHED_DT",     Date,     "NAIO_ATTACHED_DT",           U4),
        column("PRFM2_CLS_REASON",           Text,     "CLS_REASON",                 U5),
        column("PRFM2_DT_OF_BRNCH_CLS",      Date,     "DT_OF_BRNCH_CLS",            U5),
        column("PRFM2_LICENSE_DT_SURR",      Date,     "LICENSE_DT_SURR",            U5),
        column("PRFM2_CLS_ZEV_REF_DATE",     Date,     "PRFM2_CLS_ZEV_REF_DATE",     U3),
        column("PRFM2_CLS_RMK",              Text,     "CLS_RMK",                    U5),
        column("PRFM2_MER_BK_NAME",          Text,     "PRFM2_MER_BK_NAME",          U4),
        column("PRFM2_MER_BRNCH_NAME",       Text,     "PRFM2_MER_BRNCH_NAME",       U4),
        column("PRFM2_ABSORB_BRNCH",         Text,     "PRFM2_ABSORB_BRNCH",         U2),
        column("PRFM2_MER_BK_CODE",          Text,     "PRFM2_MER_BK_CODE",          U4),
        column("PRFM2_MRG_BRNCH_UCN",        Text,     "MRG_BRNCH_UCN",              U1),
        column("PRFM2_MRG_BRNCH_UCN_DT",     Date,     "MRG_BRNCH_UCN_DT",           U5),
        column("PRFM2_MER_WITH_BK_CD",       Text,     "PRFM2_MER_WITH_BK_CD",       U5),
        column("PRFM2_CONV_BK_CODE",         Text,     "PRFM2_CONV_BK_CODE",         U4),
        column("PRFM2_CONV_BK_NAME",         Text,     "PRFM2_CONV_BK_NAME",         U4),
        column("PRFM2_CONV_BRNCH_NAME",      Text,     "PRFM2_CONV_BRNCH_NAME",      U4),
        column("PRFM2_CLS_BK_CODE",          Text,     "PRFM2_CLS_BK_CODE",          U4),
        column("PRFM2_CLS_BK_NAME",          Text,     "PRFM2_CLS_BK_NAME",          U4),
        column("PRFM2_LICENSE_NO",           Text,     "LICENSE_NO",                 U5),
        column("PRFM2_LICENSE_DT",           Date,     "LICENSE_DT",                 U5),
        column("PRFM2_LICENSE_AT_REVAL",     Text,     "LICENSE_AT_REVAL",           U5),
        column("PRFM2_LICENSE_DT_REVAL",     Date,     "LICENSE_DT_REVAL",           U5),
        column("PRFM2_LICENSE_SURR_FOR",     Text,     "LICENSE_SURR_FOR",           U5),
        column("PRFM2_LICENSE_SURR_RMK",     Text,     "LICENSE_SURR_RMK",           U5),
        column("PRFM2_ZEV_REF_NO",           Text,     "ZEV_REF_NO",                 U5),
        column("PRFM2_ZEV_REF_DT",           Date,     "ZEV_REF_DT",                 U5),
        column("PRFM2_REASON_FOR_RELCN",     Text,     "REASON_FOR_RELCN",           U5),
        column("PRFM2_ADVICE_TYPE",          Text,     "ADVICE_TYPE",                U5),
        column("PRFM2_MICR_CODE",            Text,     "MICR_CODE",                  I | U2),
        column("APPROVAR_ID",                Text,     "APPROVAR_ID",                I | U4).clearsTo(QVariant(QStringLiteral("1"))),
        column("APPROVED_DATE",              Date,     "APPROVED_DATE",              I | U3),
        column("CreatedId",                  Text,     "CreatedId",                  I).clearsTo(FieldClear::UserId),
        column("CreatedDateTime",            Date,     "CreatedDateTime",            I).todayWhenWrittenBy(I),
        column("UpdatedId",                  Text,     "UpdatedId",                  U3).clearsTo(FieldClear::UserId),
        column("UpdatedDateTime",            Date,     "UpdatedDateTime",            U4),
        }, {QStringLiteral("ID")});
        // PRFM2_ID carries the number of both kinds of return, so branch returns and NAIO returns
        // are numbered from the same column.
        s.numberColumn = kNumber;
        s.numberedAtSave = true;
        return s;
    }();
    return spec;
}

} // namespace

// Every instance is built on the one shared spec. The load kind starts empty, so until setLoadKind
// is called a load by number reads a row of any kind.
clsPerform_2::clsPerform_2() : RecordEngine(proforma2Spec()) {}

const QStringList &clsPerform_2::unnamedColumns()
{
    // Built once and never bound to a property: these names appear only in tableColumns, after the
    // named columns.
    static const QStringList columns = {
        QStringLiteral("PRFM2_O_BUS_STAT"),        QStringLiteral("PRFM2_O_WRK_STAT_IND"),
        QStringLiteral("PRFM2_O_BUS_STAT_TYPE"),   QStringLiteral("PRFM2_O_DESIG_CD"),
        QStringLiteral("PRFM2_O_TECH_STAT"),       QStringLiteral("PRFM2_O_COMU_FAC"),
        QStringLiteral("PRFM2_O_AD_CAT"),          QStringLiteral("PRFM2_O_AD_CNTR_CD"),
        QStringLiteral("PRFM2_O_UCN_FOR_C_CAT"),   QStringLiteral("PRFM2_O_STAT_BUS_IND"),
        QStringLiteral("PRFM2_O_CURR_CH_TYP"),     QStringLiteral("PRFM2_O_REPO_IND"),
        QStringLiteral("PRFM2_O_SML_COIN_IND"),    QStringLiteral("PRFM2_O_PARENT_CURRENCY"),
        QStringLiteral("PRFM2_O_ADDR"),            QStringLiteral("PRFM2_O_ADDR1"),
        QStringLiteral("PRFM2_O_ADDR2"),           QStringLiteral("PRFM2_O_ST_CD"),
        QStringLiteral("PRFM2_O_DIST_CD"),         QStringLiteral("PRFM2_O_DEV_BLK_CD"),
        QStringLiteral("PRFM2_O_CNTR_CD"),         QStringLiteral("PRFM2_O_TEHSIL_SUBDIV_CD"),
        QStringLiteral("PRFM2_O_DIST_ID"),         QStringLiteral("PRFM2_O_CNTR_ID"),
        QStringLiteral("PRFM2_O_BASE_BRNCH_UCN"),  QStringLiteral("PRFM2_O_NAIO_ATTACHED"),
    };
    return columns;
}

QStringList clsPerform_2::tableColumns()
{
    // The spec lists the columns in table order, so the position of a name here is the position of
    // its value in a row.
    QStringList columns;
    for (const RecordField &f : proforma2Spec().fields())
        columns << f.column;
    // The 26 unnamed columns come after the named ones, matching their place at the end of the
    // table.
    return columns + unnamedColumns();
}

void clsPerform_2::loadKey(int assignedField)
{
    // Index of the ID property, used to bind the number just assigned as the first parameter of
    // the filtered load.
    static const int idField = spec().indexOf(QStringLiteral("ID"));
    // With no load kind, the engine's own load by key runs. With a kind set, the row must match
    // both the number and the kind. For example, with kind "00", number 7 held by a NAIO return
    // loads as no row.
    if (m_loadKind.isEmpty())
        RecordEngine::loadKey(assignedField);
    else
        loadWhere(QStringLiteral("PRFM2_ID = ? AND PRFM2_BRNCH_TYPE = ?"), {bindable(idField), m_loadKind});
    // Taken from the row just read, or null when no row came back; Delete binds this value to
    // decide which row it may remove.
    m_rowKind = hasRow() ? BRNCH_TYPE() : QString();
}

void clsPerform_2::GetData(int id)
{
    // The number and the values loaded always belong together, so that a
    // save writes them back into the row they came from.
    static const int idField = spec().indexOf(QStringLiteral("ID"));
    // Stored before loadKey runs, because loadKey binds this field's value as the number to read.
    store(idField, id);
    loadKey(idField);
}

void clsPerform_2::startNew(qint64 id)
{
    // After the engine starts the new return, the kind is cleared, because no row of any kind
    // stands behind the record yet.
    RecordEngine::startNew(id);
    m_rowKind.clear();
}

bool clsPerform_2::SaveData()
{
    // A failed save returns before the kind is taken, so m_rowKind keeps the kind of the row
    // loaded earlier.
    if (!RecordEngine::SaveData())
        return false;
    // The stored row now has the kind the record saved, which may differ from the kind it was
    // loaded with; Delete then matches this kind.
    m_rowKind = BRNCH_TYPE();
    return true;
}

bool clsPerform_2::Delete()
{
    // Cleared first, so a Delete that runs no statement leaves no earlier error in lastError().
    setLastError({});
    if (hasRow()) {
        // The row goes only while it is still the return the record read: a
        // number saved meanwhile by another window, or turned into a return
        // of the other kind, is not this record's.
        DbError error;
        // The number and the remembered kind must both match. coalesce turns a NULL kind in the
        // table into empty text, and a null m_rowKind is bound as that same empty text, so a row
        // that had no kind when it was read is still found.
        if (!Db::run(database(),
                     QStringLiteral("DELETE FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = ? AND coalesce(PRFM2_BRNCH_TYPE, '') = ?"),
                     {ID(), m_rowKind.isNull() ? QString(QLatin1String("")) : m_rowKind}, &error)) {
            // The error is kept for lastError() and shown, and the return leaves the number, the
            // values and the flags untouched.
            setLastError(error);
            reportDeleteError(error);
            return false;
        }
    }
    // The flags are read before setID(0) empties the record and put back after it, so emptying the
    // record by itself does not change whether the record counts as new or dirty.
    const bool isNew = IsNew();
    const bool isDirty = IsDirty();
    setID(0);
    m_rowKind.clear();
    setIsNew(isNew);
    setIsDirty(isDirty);
    return true;
}

QString clsPerform_2::GetnextId()
{
    // nextFreeNumber gives no value when the database fails. The empty text then tells the caller
    // to look at lastError(), as NewRecord does.
    const std::optional<qint64> next = nextFreeNumber();
    return next ? QString::number(*next) : QString();
}

int clsPerform_2::GetNextCode(int code)
{
    // Steps along PRFM2_ID across both kinds of return. With returns 3, 5 and 9, GetNextCode(5)
    // gives 9, GetPreviousCode(5) gives 3, and GetNextCode(9) gives 9 back.
    return stepNumber(Step::Next, kNumber, code);
}

int clsPerform_2::GetPreviousCode(int code)
{
    return stepNumber(Step::Previous, kNumber, code);
}

int clsPerform_2::GetFirstCode()
{
    // First and Last need no starting number, so 0 is passed.
    return stepNumber(Step::First, kNumber, 0);
}

int clsPerform_2::GetLastCode()
{
    return stepNumber(Step::Last, kNumber, 0);
}

// The bank code is trimmed before it is bound, so a code with stray spaces still finds its bank;
// when no row matches, the result is "0".
QString clsPerform_2::GetGroupCode(const QString &bankCode)
{
    // A bank has one row per version: the current one answers, else the newest.
    return lookupValue(QStringLiteral("SELECT BK_GRP_CD FROM ZEV_KUL_M_BK WHERE BK_CD = ? "
                                      "ORDER BY END_DATE IS NULL DESC, BK_TRAN_ID DESC LIMIT 1"),
                       {bankCode.trimmed()})
        .value_or(QStringLiteral("0"))
        .toString();
}

QString clsPerform_2::GetTitle(int id, const QString &branchType, DbError *error)
{
    // Filled by lookupValue even when the caller passes no error pointer, so the result can be
    // emptied on a failure either way.
    DbError failure;
    // No row of that number and kind gives an invalid QVariant, which becomes an empty name.
    const QString name = lookupValue(QStringLiteral("SELECT PRFM2_BRNCH_NAME FROM ZEV_KUL_T_PRFM2 "
                                                    "WHERE PRFM2_ID = ? AND PRFM2_BRNCH_TYPE = ?"),
                                     {id, branchType}, &failure)
                             .value_or(QVariant())
                             .toString();
    // The caller's error is overwritten on success too, so after the call it never holds a stale
    // failure.
    if (error)
        *error = failure;
    // On a failed read, any value obtained is dropped and an empty name is returned.
    return failure.isError() ? QString() : name;
}
