#pragma once

#include "MasterRecord.h"

// Bank types: a plain master of the main database, keyed by a text code.
class clsBankType : public MasterRecord
{
public:
    clsBankType();
    static const MasterTableSpec &Spec();

    QString Bank_Type() const { return keyText(); }
    void setBank_Type(const QString &code) { setKeyText(code); }
    MASTER_TEXT_PROPERTY(Description)
    MASTER_TEXT_PROPERTY(ActiveYNflag)

    // Loads the bank type of a description into the members other than the
    // key. 1 when one exists, -1 when none (members cleared, IsNew set), an
    // invalid value when the query fails (members unchanged).
    QVariant FindId(const QString &description);

protected:
    // GetData("") loads the first bank type in description order.
    bool selectRow(QSqlQuery &query, const QVariant &code, DbError *error) override;
};
