#include "ProformaExchange.h"

#include "Global.h"
#include "clsPerform_2.h"
#include "clsPerform_I.h"
#include "modNew.h"

#include <QSqlError>
#include <QSqlQuery>
#include <limits>
#include <memory>

namespace {

// A numbering source on one record of the kind, kept for one import.
template<typename Record>
ProformaExchange::NextNumber numberingOf()
{
    auto record = std::make_shared<Record>();
    return [record] { return record->GetnextId(); };
}

// The description of the table the kind's record reads and writes.
template<typename Record>
const RecordSpec &recordOf()
{
    return Record().spec();
}

// The type of a column the record leaves alone, by its declared type as
// the database gives a column its affinity.
FieldType declaredType(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (t.contains(QLatin1String("DATETIME")) || t.contains(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    if (t.contains(QLatin1String("DATE")))
        return FieldType::Date;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return FieldType::Number;
    return FieldType::Text;
}

// What a column of the returns holds: what the record reads from it, so
// that a value comes in as the record stores it (a day where it stores
// days), and whole numbers 32 bits wide, as the record reads them.
void describe(ExchangeColumn &c, const RecordSpec &record, const QString &declared)
{
    using Kind = ExchangeColumn::Kind;
    const int field = record.fieldOfColumn(c.name);
    switch (field >= 0 ? record.field(field).type : declaredType(declared)) {
    case FieldType::Integer:
        c.kind = Kind::Integer;
        c.least = std::numeric_limits<qint32>::min();
        c.most = std::numeric_limits<qint32>::max();
        return;
    case FieldType::Number:
        c.kind = Kind::Float;
        return;
    case FieldType::Date:
        c.kind = Kind::Date;
        return;
    case FieldType::DateTime:
        c.kind = Kind::DateTime;
        return;
    case FieldType::Text:
        break;
    }
    c.kind = Kind::Text;
}

} // namespace

const ProformaExchange &ProformaExchange::proforma1()
{
    static const ProformaExchange kind{QStringLiteral("ZEV_KUL_T_PRFM1"), QStringLiteral("PRFM1_ID"), 88,
                                       QStringLiteral("ExportProforma1"), QStringLiteral("_1_"),
                                       &numberingOf<clsPerform_I>, &recordOf<clsPerform_I>};
    return kind;
}

const ProformaExchange &ProformaExchange::proforma2()
{
    static const ProformaExchange kind{QStringLiteral("ZEV_KUL_T_PRFM2"), QStringLiteral("PRFM2_ID"), 153,
                                       QStringLiteral("ExportProforma2"), QStringLiteral("_2_"),
                                       &numberingOf<clsPerform_2>, &recordOf<clsPerform_2>};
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
    const RecordSpec &record = this->record();
    while (q.next()) {
        ExchangeColumn c;
        c.name = q.value(1).toString();
        c.attributeName = c.name;
        describe(c, record, q.value(2).toString());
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
