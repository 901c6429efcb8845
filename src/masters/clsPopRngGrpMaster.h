#pragma once

#include "MasterRecord.h"

#include <QSqlQuery>
#include <QString>

// One population-range band: a population from a lower to an upper limit
// (both inclusive) that belongs to a population group (code type 7). The
// bands are reference data that come with the database.
class clsPopRngGrpMaster : public MasterRecord
{
public:
    clsPopRngGrpMaster();
    static const MasterTableSpec &Spec();

    int POP_RNG_GRP_CD() const { return keyNumber(); }
    void setPOP_RNG_GRP_CD(int code) { setKeyNumber(code); }
    MASTER_INT_PROPERTY(POP_RNG_GRP_POP_LW_LMT)
    MASTER_INT_PROPERTY(POP_RNG_GRP_POP_UP_LMT)
    MASTER_INT_PROPERTY(POP_RNG_GRP_POP_GRP_CD)

    // The name of the band's population group; empty when no band is loaded.
    QString PopRngGrpPopName() const { return m_popName; }

    // The next band code, as text; empty when it cannot be read.
    QString GetNextCD() { return GetnextId(); }

    // The population groups that have bands (POP_RNG_GRP_POP_GRP_CD,
    // DESCRIPTION); inactive when the query fails.
    QSqlQuery Pop() const;

protected:
    void clearExtra() override { m_popName.clear(); }
    void loadExtra(const QSqlRecord &row) override;
    bool selectRow(QSqlQuery &query, const QVariant &code, DbError *error) override;

private:
    QString m_popName;
};
