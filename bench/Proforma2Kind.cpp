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

// The next number, bare: the largest plus one (the numbers of a generated
// installation have no gap).
QString bareNextId(Bare &bare)
{
    QSqlQuery *q = bare.statement(QStringLiteral("SELECT MAX(PRFM2_ID) + 1 FROM ZEV_KUL_T_PRFM2"));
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

// A new return bare: the one INSERT of its full row in a transaction of its own.
int bareSave(Bare &bare, const QString &type, int serial)
{
    const RecordSpec &spec = bare.spec;
    const int id = bareNextId(bare).toInt();
    if (id <= 0)
        return 0;
    const QVariant today = Global::SqlDate(QDate::currentDate());
    QVariantList values;
    for (int f : spec.insertFields()) {
        const RecordField &field = spec.field(f);
        if (spec.writesToday(f, true))
            values << today;
        else if (field.property == QLatin1String("ID"))
            values << id;
        else
            values << bound(field, filledValue(field, type, serial));
    }
    QSqlDatabase db = gConnMain();
    if (!db.transaction())
        return 0;
    if (!runBare(bare.statement(spec.insertSql()), values) || !db.commit()) {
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
        // As the window does: the number proposed is read (no row of this
        // kind), the fields are filled, and the save stores the return under
        // the next free number at that moment. A number stored meanwhile by
        // another copy of the program reads as a stored return: a new one
        // is taken, so that nothing is saved over it.
        clsPerform_2 &r = ours->record;
        do {
            const int id = r.GetnextId().toInt();
            if (id <= 0)
                return 0;
            r.setID(id);
        } while (!r.IsNew() && !r.loadFailed());
        for (const RecordField &f : r.spec().fields())
            if (const QVariant v = filledValue(f, type, serial); v.isValid())
                r.setValue(f.property, v);
        return r.IsNew() && r.SaveData() ? r.ID() : 0;
    };
    kind.bare.saveNew = [bare](const QString &type, int serial) { return bareSave(*bare, type, serial); };

    kind.ours.load = [ours](int id, const QString &type) {
        clsPerform_2 &r = ours->record;
        r.GetData(id); // as the window loads: read again, also the number it holds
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
        // The same rows as a case-insensitive prefix: a range of the name
        // index that ignores case.
        QSqlQuery *q = bare->statement(
            QStringLiteral("SELECT PRFM2_ID FROM ZEV_KUL_T_PRFM2 WHERE PRFM2_BRNCH_NAME >= ? COLLATE NOCASE "
                           "AND PRFM2_BRNCH_NAME < ? COLLATE NOCASE ORDER BY PRFM2_ID"));
        if (!q)
            return -1;
        q->bindValue(0, prefix);
        q->bindValue(1, prefixEnd(prefix));
        if (!q->exec())
            return -1;
        std::vector<int> ids;
        while (q->next())
            ids.push_back(q->value(0).toInt());
        q->finish();
        return int(ids.size());
    };
    kind.ours.rename = [ours](int id, const QString &name) {
        clsPerform_2 &r = ours->record;
        if (r.ID() != id || r.IsNew())
            return false;
        r.setBRNCH_NAME(name);
        return r.SaveData();
    };
    kind.bare.rename = [bare](int id, const QString &name) {
        QSqlQuery *q = bare->statement(QStringLiteral("UPDATE ZEV_KUL_T_PRFM2 SET PRFM2_BRNCH_NAME = ? WHERE PRFM2_ID = ?"));
        QSqlDatabase db = gConnMain();
        if (!q || !db.transaction())
            return false;
        q->bindValue(0, name);
        q->bindValue(1, id);
        const bool ok = q->exec() && q->numRowsAffected() == 1 && db.commit();
        q->finish();
        if (!ok)
            db.rollback();
        return ok;
    };
    return kind;
}
