#include "ProformaExchange.h"

#include "Global.h"
#include "clsPerform_2.h"
#include "clsPerform_I.h"
#include "modNew.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace {

// A numbering source on one record of the kind, kept for one import.
template<typename Record>
ProformaExchange::NextNumber numberingOf()
{
    auto record = std::make_shared<Record>();
    return [record] { return record->GetnextId(); };
}

// The kind of values of a column by its declared type, as the database
// gives a column its affinity; dates are the database's own. The audit
// columns (CreatedDateTime, UpdatedDateTime) hold a moment, every other
// date column a day.
ExchangeColumn::Kind kindOfDeclared(const QString &name, const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return ExchangeColumn::Kind::Integer;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return t.contains(QLatin1String("TIME")) || name.endsWith(QLatin1String("DateTime"), Qt::CaseInsensitive)
                   ? ExchangeColumn::Kind::DateTime
                   : ExchangeColumn::Kind::Date;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return ExchangeColumn::Kind::Float;
    return ExchangeColumn::Kind::Text;
}

} // namespace

const ProformaExchange &ProformaExchange::proforma1()
{
    static const ProformaExchange kind{QStringLiteral("ZEV_KUL_T_PRFM1"), QStringLiteral("PRFM1_ID"), 88,
                                       QStringLiteral("ExportProforma1"), QStringLiteral("_1_"),
                                       &numberingOf<clsPerform_I>};
    return kind;
}

const ProformaExchange &ProformaExchange::proforma2()
{
    static const ProformaExchange kind{QStringLiteral("ZEV_KUL_T_PRFM2"), QStringLiteral("PRFM2_ID"), 153,
                                       QStringLiteral("ExportProforma2"), QStringLiteral("_2_"),
                                       &numberingOf<clsPerform_2>};
    return kind;
}

QString ProformaExchange::exportFolder() const { return modNew::ProgramFolder() + QLatin1Char('/') + folder; }

QString ProformaExchange::defaultFileName(const QString &from, const QString &to) const
{
    return gBankID.trimmed() + fileTag + from + QStringLiteral("To") + to.trimmed() + QStringLiteral(".xml");
}

QString ProformaExchange::defaultPath(const QString &from, const QString &to) const
{
    return exportFolder() + QLatin1Char('/') + defaultFileName(from, to);
}

bool ProformaExchange::columns(QList<ExchangeColumn> &out, DbError *error) const
{
    out.clear();
    QSqlQuery q(gConnMain());
    // cid, name, type, notnull, dflt_value, pk
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        if (error)
            *error = DbError::fromSql(q.lastError());
        return false;
    }
    while (q.next()) {
        ExchangeColumn c;
        c.name = q.value(1).toString();
        c.attributeName = c.name;
        c.kind = kindOfDeclared(c.name, q.value(2).toString());
        c.key = q.value(5).toInt() > 0;
        c.nullable = !c.key && q.value(3).toInt() == 0;
        c.baseTable = table;
        c.number = int(out.size()) + 1;
        out.append(c);
    }
    if (out.isEmpty()) {
        if (error)
            *error = DbError::other(QStringLiteral("The table %1 cannot be read.").arg(table));
        return false;
    }
    return true;
}
