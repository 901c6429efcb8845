#include "clsPeriodReport.h"

#include "Db.h"
#include "Global.h"

#include <QSqlQuery>

namespace {

// The population range of a return: its UCN Part II from the seventh
// character (district and centre come first).
const QString kPopulationRange = QStringLiteral("substr(A.PRFM2_UCN_II, 7, 7)");

// The counts of Proforma II returns by state and UCN Part II, with the
// population range the UCN Part II names; `where` adds the report's own test.
QString proforma2Counts(const QString &where)
{
    return QStringLiteral("SELECT count(A.PRFM2_BRNCH_NO) AS NoBranches, A.PRFM2_ST_NAME AS PRFM2_ST_NAME, ")
           + kPopulationRange
           + QStringLiteral(" AS POP_RNG_GRP_CD, B.POP_RNG_GRP_NAME AS POP_RNG_GRP_NAME, "
                            "B.POP_RNG_GRP_POP_CD AS POP_RNG_GRP_POP_CD "
                            "FROM ZEV_KUL_T_PRFM2 AS A, ZEV_KUL_M_POP_RNG AS B WHERE ")
           + kPopulationRange + QStringLiteral(" = B.POP_RNG_GRP_CD AND ") + where;
}

const QString kProforma2Grouping =
    QStringLiteral(" GROUP BY A.PRFM2_ST_NAME, A.PRFM2_UCN_II, B.POP_RNG_GRP_POP_CD, B.POP_RNG_GRP_NAME");

// The five effective dates of a change that report 3 counts.
const char *const kChangeDates[] = {"PRFM2_BUS_STAT_DT", "PRFM2_STATUS_DT", "PRFM2_GOVT_BUS_IND_DT",
                                    "PRFM2_STAT_BUS_IND_DT", "PRFM2_TECH_STAT_DT"};

struct Filter {
    const char *column;
    QString clsPeriodReport::Filters::*value;
};

// The filters of each report, in their order.
QList<Filter> filtersOf(int report)
{
    using F = clsPeriodReport::Filters;
    switch (report) {
    case 1:
    case 4:
        return {{"PRFM1_ST_CD", &F::stateCode}, {"PRFM1_ST_NAME", &F::stateName}};
    case 2:
    case 3:
        return {{"A.PRFM2_ST_NAME", &F::stateName}, {"B.POP_RNG_GRP_CD", &F::population}};
    default:
        return {{"PRFM2_ST_NAME", &F::stateName}};
    }
}

} // namespace

clsPeriodReport::clsPeriodReport(int report)
    : m_report(report)
{
}

QString clsPeriodReport::Statement(const Filters &filters) const
{
    QString sql;
    QString grouping;
    switch (m_report) {
    case 1:
        sql = QStringLiteral("SELECT count(PRFM1_BRNCH_NO) AS NoBranches, PRFM1_ST_NAME FROM ZEV_KUL_T_PRFM1 "
                             "WHERE PRFM1_DT_OF_BRNCH_OPN >= ? AND PRFM1_DT_OF_BRNCH_OPN <= ?");
        grouping = QStringLiteral(" GROUP BY PRFM1_ST_NAME");
        break;
    case 2:
        sql = proforma2Counts(QStringLiteral("A.PRFM2_DT_OF_BRNCH_CLS >= ? AND A.PRFM2_DT_OF_BRNCH_CLS <= ?"));
        grouping = kProforma2Grouping;
        break;
    case 3: {
        QStringList changed;
        for (const char *date : kChangeDates)
            changed << QStringLiteral("(A.%1 >= ? AND A.%1 <= ?)").arg(QLatin1String(date));
        sql = proforma2Counts(QStringLiteral("A.PRFM2_DT_OF_BRNCH_CLS IS NULL AND (") + changed.join(QStringLiteral(" OR "))
                              + QLatin1Char(')'));
        grouping = kProforma2Grouping;
        break;
    }
    case 4:
        sql = QStringLiteral("SELECT * FROM ZEV_KUL_T_PRFM1 "
                             "WHERE PRFM1_DT_OF_BRNCH_OPN >= ? AND PRFM1_DT_OF_BRNCH_OPN <= ?");
        grouping = QStringLiteral(" ORDER BY PRFM1_DT_OF_BRNCH_OPN, PRFM1_ID");
        break;
    default:
        sql = QStringLiteral("SELECT * FROM ZEV_KUL_T_PRFM2 "
                             "WHERE PRFM2_DT_OF_BRNCH_CLS >= ? AND PRFM2_DT_OF_BRNCH_CLS <= ?");
        grouping = QStringLiteral(" ORDER BY PRFM2_DT_OF_BRNCH_CLS, PRFM2_ID");
        break;
    }
    for (const Filter &f : filtersOf(m_report))
        if (!(filters.*f.value).trimmed().isEmpty())
            sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(f.column));
    return sql + grouping;
}

QVariantList clsPeriodReport::Values(const QDate &from, const QDate &to, const Filters &filters) const
{
    QVariantList values;
    const int periods = m_report == 3 ? int(std::size(kChangeDates)) : 1;
    for (int i = 0; i < periods; ++i)
        values << Global::SqlDate(from) << Global::SqlDate(to);
    for (const Filter &f : filtersOf(m_report))
        if (const QString value = (filters.*f.value).trimmed(); !value.isEmpty())
            values << value;
    return values;
}

bool clsPeriodReport::Rows(const QDate &from, const QDate &to, const Filters &filters, ReportTable &rows,
                           DbError *error) const
{
    QSqlQuery query(gConnMain());
    query.setForwardOnly(true);
    if (!Db::exec(query, Statement(filters), Values(from, to, filters), error))
        return false;
    QStringList dates;
    if (m_report == 4)
        dates = ReportTable::dateColumnsOf(gConnMain(), QStringLiteral("ZEV_KUL_T_PRFM1"));
    else if (m_report == 5)
        dates = ReportTable::dateColumnsOf(gConnMain(), QStringLiteral("ZEV_KUL_T_PRFM2"));
    rows = ReportTable::fromQuery(query, dates);
    return true;
}
