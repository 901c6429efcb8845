// Proforma II returns as bench_proforma measures them: through clsPerform_2
// and clsPerformS_II, and as the bare statements they run, prepared once on
// the same connection.

#include "Global.h"
#include "ReturnKind.h"
#include "clsPerformS_II.h"
#include "clsPerform_2.h"

#include <QSqlQuery>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The value a fully filled return holds in a field; `serial` varies it.
// Invalid for the fields a save takes from elsewhere (the number, the
// creation date) or never writes (the parent chest).
QVariant filledValue(const RecordField &f, const QString &type, int serial)
{
    if (f.property == QLatin1String("ID") || f.property == QLatin1String("CreatedDateTime")
        || f.property == QLatin1String("PARENT_CURRENCY"))
        return {};
    if (f.property == QLatin1String("BRNCH_TYPE"))
        return type;
    switch (f.type) {
    case FieldType::Integer:
        return 1 + serial % 997;
    case FieldType::Date:
    case FieldType::DateTime:
        return QDate(2024, 1, 1).addDays(serial % 700);
    default:
        break;
    }
    if (f.property == QLatin1String("TRAN_REMARKS") || f.property == QLatin1String("CLS_RMK"))
        return QStringLiteral("CHANGE REPORTED UNDER SERIAL %1; ").arg(serial).repeated(12);
    return QStringLiteral("%1 %2").arg(f.property).arg(serial);
}

// The bound form of a filled value, as the table stores it.
QVariant bound(const RecordField &f, const QVariant &v)
{
    switch (f.type) {
    case FieldType::Integer:
        return v.toInt();
    case FieldType::Date:
    case FieldType::DateTime:
        return Global::SqlDate(v.toDate());
    default:
        return v.isValid() ? v.toString() : QString(QLatin1String(""));
    }
}

struct Ours
{
    clsPerform_2 record; // one record for every return, as a window keeps it
    clsPerformS_II found;
};

// The bare statements, each prepared once.
struct Bare
{
    explicit Bare(const RecordSpec &spec) : spec(spec) {}

    QSqlQuery *statement(const QString &sql)
    {
        for (auto &[text, query] : prepared)
            if (text == sql)
                return query.get();
        auto query = std::make_unique<QSqlQuery>(gConnMain());
        query->setForwardOnly(true);
        if (!query->prepare(sql))
            return nullptr;
        prepared.emplace_back(sql, std::move(query));
        return prepared.back().second.get();
    }

    const RecordSpec &spec;
    std::vector<std::pair<QString, std::unique_ptr<QSqlQuery>>> prepared;
};

// The fastest plain statement that finds the lowest free successor: MIN, MAX
// and COUNT from the indexes, and the walk up the key only when the numbers
// have a gap.
const QString kBareNextId = QStringLiteral(
    "SELECT CASE WHEN n = 0 THEN 1 WHEN hi - lo + 1 = n THEN hi + 1 ELSE "
    "(SELECT a.PRFM2_ID + 1 FROM ZEV_KUL_T_PRFM2 a WHERE NOT EXISTS "
    "(SELECT 1 FROM ZEV_KUL_T_PRFM2 b WHERE b.PRFM2_ID = a.PRFM2_ID + 1) ORDER BY a.PRFM2_ID LIMIT 1) END "
    "FROM (SELECT (SELECT COUNT(*) FROM ZEV_KUL_T_PRFM2) AS n, (SELECT MIN(PRFM2_ID) FROM ZEV_KUL_T_PRFM2) AS lo, "
    "(SELECT MAX(PRFM2_ID) FROM ZEV_KUL_T_PRFM2) AS hi)");

QString bareNextId(Bare &bare)
{
    QSqlQuery *q = bare.statement(kBareNextId);
    if (!q || !q->exec() || !q->next())
        return {};
    const QString next = q->value(0).toString();
    q->finish();
    return next;
}

// Runs one bare statement with its values; false on failure.
bool runBare(QSqlQuery *q, const QVariantList &values)
{
    if (!q)
        return false;
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values.at(i));
    const bool ok = q->exec();
    q->finish();
    return ok;
}

int bareSave(Bare &bare, const QString &type, int serial)
{
    const RecordSpec &spec = bare.spec;
    const int id = bareNextId(bare).toInt();
    if (id <= 0)
        return 0;
    // What a window does for a new return: the number is read and has no row.
    QSqlQuery *probe = bare.statement(QStringLiteral("SELECT ") + spec.selectList()
                                      + QStringLiteral(" FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = ?"));
    if (!runBare(probe, {id}))
        return 0;

    const QVariant today = Global::SqlDate(QDate::currentDate());
    auto values = [&](const QList<int> &fields, RecordStatements statement) {
        QVariantList out;
        for (int f : fields) {
            const RecordField &field = spec.field(f);
            if (field.todayIn & statement)
                out << today;
            else if (field.property == QLatin1String("ID"))
                out << id;
            else
                out << bound(field, filledValue(field, type, serial));
        }
        return out;
    };
    QSqlDatabase db = gConnMain();
    if (!db.transaction())
        return 0;
    bool ok = runBare(bare.statement(spec.insertSql()), values(spec.insertFields(), RecordWrite::Insert));
    for (int n = 1; ok && n <= spec.updateCount(); ++n)
        ok = runBare(bare.statement(spec.updateSql(n)), values(spec.updateFields(n), RecordWrite::update(n)) << id);
    if (!ok || !db.commit()) {
        db.rollback();
        return 0;
    }
    return id;
}

} // namespace

ReturnKind proforma2Kind()
{
    auto ours = std::make_shared<Ours>();
    auto bare = std::make_shared<Bare>(ours->record.spec());

    ReturnKind kind;
    kind.label = QStringLiteral("proforma2");
    kind.table = QStringLiteral("ZEV_KUL_T_PRFM2");
    kind.idColumn = QStringLiteral("PRFM2_ID");
    kind.typeColumn = QStringLiteral("PRFM2_BRNCH_TYPE");
    kind.nameColumn = QStringLiteral("PRFM2_BRNCH_NAME");

    kind.ours.saveNew = [ours](const QString &type, int serial) {
        clsPerform_2 &r = ours->record;
        const int id = r.GetnextId().toInt();
        if (id <= 0)
            return 0;
        r.setID(id);
        for (const RecordField &f : r.spec().fields())
            if (const QVariant v = filledValue(f, type, serial); v.isValid())
                r.setValue(f.property, v);
        return r.SaveData() ? id : 0;
    };
    kind.bare.saveNew = [bare](const QString &type, int serial) { return bareSave(*bare, type, serial); };

    kind.ours.load = [ours](int id, const QString &type) {
        clsPerform_2 &r = ours->record;
        r.setID(id);
        return !r.IsNew() && !r.loadFailed() && r.BRNCH_TYPE() == type;
    };
    kind.bare.load = [bare](int id, const QString &type) {
        QSqlQuery *q = bare->statement(QStringLiteral("SELECT ") + bare->spec.selectList()
                                       + QStringLiteral(" FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_ID = ?"));
        if (!q)
            return false;
        q->bindValue(0, id);
        if (!q->exec() || !q->next())
            return false;
        // Every column the record reads, as it reads them.
        QString kind;
        const QList<int> &loaded = bare->spec.loadedFields();
        for (int pos = 0; pos < loaded.size(); ++pos) {
            const QVariant v = q->value(pos);
            if (bare->spec.field(loaded.at(pos)).column == QLatin1String("PRFM2_BRNCH_TYPE"))
                kind = v.toString();
        }
        q->finish();
        return kind == type;
    };

    kind.ours.nextId = [ours] { return ours->record.GetnextId(); };
    kind.bare.nextId = [bare] { return bareNextId(*bare); };

    kind.ours.selectByName = [ours](const QString &prefix) {
        clsPerform_2 criteria;
        criteria.setBRNCH_NAME(prefix);
        return ours->found.SelectRecords(criteria) ? ours->found.Count() : -1;
    };
    kind.bare.selectByName = [bare](const QString &prefix) {
        QSqlQuery *q = bare->statement(QStringLiteral(
            "SELECT PRFM2_ID FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_BRNCH_NAME LIKE ? ORDER BY PRFM2_ID"));
        if (!q)
            return -1;
        q->bindValue(0, prefix.toUpper() + QLatin1Char('%'));
        if (!q->exec())
            return -1;
        std::vector<int> ids;
        while (q->next())
            ids.push_back(q->value(0).toInt());
        q->finish();
        return int(ids.size());
    };
    return kind;
}
