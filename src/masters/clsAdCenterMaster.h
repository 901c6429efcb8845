#pragma once

#include "MasterRecord.h"

#include <QString>

// One A.D. centre: its code, its name and a free text. Codes are kept
// without surrounding blanks: a key assigned with blanks names the same
// centre as the trimmed one, for loading, saving and deleting alike.
class clsAdCenterMaster : public MasterRecord
{
public:
    clsAdCenterMaster();
    static const MasterTableSpec &Spec();

    QString AD_CNTR_CD() const { return keyText(); }
    void setAD_CNTR_CD(const QString &code) { setKeyText(code.trimmed()); }
    MASTER_TEXT_PROPERTY(AD_CNTR_NAME)
    MASTER_TEXT_PROPERTY(AD_CNTR_ECD_JUR)

    // The next code after the numerically largest one ("0" for an empty
    // table); empty when it cannot be read.
    QString GetNextCD() { return GetnextId(); }

    // The other centres whose free text contains `text`: for each, a line
    // break, the code and the text in square brackets, then a final line
    // break; empty when there is none.
    QString Check_AD_CNTR_ECD_JUR(const QString &text, const QString &code) const;
    // Whether another centre already carries `name`.
    bool Check_AD_CNTR_NAME(const QString &name, const QString &code) const;

protected:
    bool selectRow(QSqlQuery &query, const QVariant &code, DbError *error) override;
    bool deleteRows(DbError *error) override;
};
