// Proforma I returns as bench_proforma measures them: through clsPerform_I
// and clsPerformS_I, and as the same statements run bare.

#include "Global.h"
#include "ReturnKind.h"
#include "clsPerformS_I.h"
#include "clsPerform_I.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <cstdio>
#include <memory>

namespace {

const QString kTable = QStringLiteral("ZEV_KUL_T_PRFM1");

bool isFilledBySave(const RecordField &f)
{
    // The number, the branch type and the audit columns come from the save itself.
    static const QStringList own = {"PRFM1_ID", "PRFM1_BRNCH_TYPE", "CreatedId", "UpdatedId", "CreatedDateTime",
                                    "UpdatedDateTime"};
    return own.contains(f.property);
}

// The value a clerk's fully filled return gives field `index`; `serial` varies it.
QVariant valueFor(int index, int serial)
{
    const RecordField &f = clsPerform_I::tableSpec().field(index);
    switch (f.type) {
    case FieldType::Integer:
        return 1000 + (serial * 7 + index) % 90000;
    case FieldType::Date:
        return QDate(2024, 1, 1).addDays((serial + index) % 600);
    default:
        break;
    }
    if (f.property == QLatin1String("PRFM1_TRAN_RMK"))
        return QStringLiteral("Opened on the orders of the regional office, file %1. ").arg(serial).repeated(12);
    return QStringLiteral("%1 %2").arg(f.property.mid(6, 12)).arg(serial);
}

// The record classes, as a window holds them: one record for its whole life.
ReturnWork ours()
{
    auto record = std::make_shared<clsPerform_I>();
    auto criteria = std::make_shared<clsPerform_I>();
    auto found = std::make_shared<clsPerformS_I>();
    ReturnWork w;
    w.saveNew = [record](const QString &type, int serial) {
        // As the window does: the number proposed is read (no row), the
        // fields are filled, and the save stores the return under the next
        // free number at that moment. A number stored meanwhile by another
        // copy of the program reads as a stored return: a new one is taken.
        do {
            record->setPRFM1_BRNCH_TYPE(type);
            record->setPRFM1_ID(record->GetnextId().toInt());
        } while (!record->IsNew() && !record->loadFailed() && record->PRFM1_ID() > 0);
        const QList<RecordField> &fields = clsPerform_I::tableSpec().fields();
        for (int i = 0; i < fields.size(); ++i)
            if (!isFilledBySave(fields[i]))
                record->setValue(fields[i].property, valueFor(i, serial));
        return record->IsNew() && record->SaveData() ? record->PRFM1_ID() : 0;
    };
    w.load = [record](int id, const QString &type) {
        record->setPRFM1_BRNCH_TYPE(type);
        record->setPRFM1_ID(id);
        return !record->IsNew() && !record->loadFailed();
    };
    w.nextId = [record] { return record->GetnextId(); };
    w.selectByName = [criteria, found](const QString &prefix) {
        criteria->setPRFM1_BRNCH_NAME(prefix);
        return found->SelectRecords(*criteria) ? found->Count() : -1;
    };
    w.rename = [record](int id, const QString &name) {
        if (record->PRFM1_ID() != id || record->IsNew())
            return false;
        record->setPRFM1_BRNCH_NAME(name);
        return record->SaveData();
    };
    return w;
}

// One statement prepared once on the main connection.
std::shared_ptr<QSqlQuery> prepare(const QString &sql)
{
    auto q = std::make_shared<QSqlQuery>(gConnMain());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        std::fprintf(stderr, "bench_proforma: cannot prepare %s: %s\n", qPrintable(sql), qPrintable(q->lastError().text()));
        std::exit(1);
    }
    return q;
}

// The same work bare: statements prepared once, values bound, no record in
// between. The next number is the largest plus one (the numbers of a
// generated installation have no gap); a new return is the one INSERT of its
// full row in a transaction of its own.
ReturnWork bare()
{
    const RecordSpec &spec = clsPerform_I::tableSpec();
    auto largest = prepare(QStringLiteral("SELECT MAX(PRFM1_ID) FROM ZEV_KUL_T_PRFM1"));
    auto insert = prepare(spec.insertSql());
    auto load = prepare(QStringLiteral("SELECT * FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_ID = ? AND PRFM1_BRNCH_TYPE = ?"));
    // The same rows as a case-insensitive prefix: a range of the name index
    // that ignores case.
    auto select = prepare(QStringLiteral("SELECT PRFM1_ID FROM ZEV_KUL_T_PRFM1 WHERE PRFM1_BRNCH_NAME >= ? COLLATE NOCASE "
                                         "AND PRFM1_BRNCH_NAME < ? COLLATE NOCASE ORDER BY PRFM1_ID"));
    auto rename = prepare(QStringLiteral("UPDATE ZEV_KUL_T_PRFM1 SET PRFM1_BRNCH_NAME = ? WHERE PRFM1_ID = ?"));

    auto number = [largest]() -> qint64 {
        const qint64 n = largest->exec() && largest->next() ? largest->value(0).toLongLong() + 1 : 0;
        largest->finish();
        return n;
    };
    ReturnWork w;
    w.saveNew = [&spec, number, insert](const QString &type, int serial) {
        const qint64 id = number();
        if (id <= 0)
            return 0;
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        int pos = 0;
        for (int f : spec.insertFields()) {
            const QString &p = spec.field(f).property;
            QVariant v;
            if (p == QLatin1String("PRFM1_ID"))
                v = id;
            else if (p == QLatin1String("PRFM1_BRNCH_TYPE"))
                v = type;
            else if (p == QLatin1String("CreatedId") || p == QLatin1String("UpdatedId"))
                v = gUserID;
            else if (p == QLatin1String("CreatedDateTime") || p == QLatin1String("UpdatedDateTime"))
                v = today;
            else if (spec.field(f).type == FieldType::Date)
                v = Global::SqlDate(valueFor(f, serial).toDate());
            else
                v = valueFor(f, serial);
            insert->bindValue(pos++, v);
        }
        QSqlDatabase db = gConnMain();
        if (!db.transaction())
            return 0;
        if (!insert->exec() || !db.commit()) {
            db.rollback();
            return 0;
        }
        return int(id);
    };
    w.load = [load](int id, const QString &type) {
        load->bindValue(0, id);
        load->bindValue(1, type);
        bool found = false;
        if (load->exec() && load->next()) {
            QVariantList row;
            for (int c = 0; c < 88; ++c)
                row << load->value(c);
            found = row.size() == 88;
        }
        load->finish();
        return found;
    };
    w.nextId = [number] {
        const qint64 n = number();
        return n > 0 ? QString::number(n) : QString();
    };
    w.selectByName = [select](const QString &prefix) {
        select->bindValue(0, prefix);
        select->bindValue(1, prefixEnd(prefix));
        if (!select->exec())
            return -1;
        QVector<int> ids;
        while (select->next())
            ids << select->value(0).toInt();
        select->finish();
        return int(ids.size());
    };
    w.rename = [rename](int id, const QString &name) {
        rename->bindValue(0, name);
        rename->bindValue(1, id);
        QSqlDatabase db = gConnMain();
        const bool ok = db.transaction() && rename->exec() && rename->numRowsAffected() == 1 && db.commit();
        if (!ok)
            db.rollback();
        return ok;
    };
    return w;
}

} // namespace

ReturnKind proforma1Kind()
{
    ReturnKind kind;
    kind.label = QStringLiteral("proforma1");
    kind.table = kTable;
    kind.idColumn = QStringLiteral("PRFM1_ID");
    kind.typeColumn = QStringLiteral("PRFM1_BRNCH_TYPE");
    kind.nameColumn = QStringLiteral("PRFM1_BRNCH_NAME");
    kind.ours = ours();
    kind.bare = bare();
    return kind;
}
