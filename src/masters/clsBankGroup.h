#pragma once

#include "MasterRecord.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <optional>

// One bank group. The group fixes the width of its banks' codes
// (Group_len): the stored maxval of the group when the installation's data
// gives one, otherwise the width of the codes its banks already carry.
class clsBankGroup : public MasterRecord
{
public:
    clsBankGroup();
    static const MasterTableSpec &Spec();

    // Width, in characters, of the bank codes of the group; 0 when unknown.
    int Group_len() const { return m_groupLen; }

    QString BK_GRP_CD() const { return keyText(); }
    void setBK_GRP_CD(const QString &code) { setKeyText(code); }
    MASTER_TEXT_PROPERTY(BK_GRP_NAME)
    MASTER_TEXT_PROPERTY(BK_GRP_TYPE)
    MASTER_DATE_PROPERTY(EFFECTIVE_DATE)
    MASTER_TEXT_PROPERTY(ActiveYNflag)

    // Loads the first group named `name` exactly (the key keeps its value):
    // 1 when there was one, -1 when not; nothing when the query fails.
    std::optional<int> FindId(const QString &name);
    // The next code after the numerically largest one ("0" for an empty
    // table), never one in use; empty when it cannot be read.
    QString GetNextCD() { return GetnextId(); }

    // Code and name of every group; inactive when the query fails.
    QSqlQuery bakgr() const;
    // The other groups carrying `name`: "<code> <name>\r\n" each.
    QString Check_BK_GRP_NAME(const QString &name, const QString &code) const;

protected:
    void clearExtra() override { m_groupLen = 0; }
    void loadExtra(const QSqlRecord &row) override;
    bool selectRow(QSqlQuery &query, const QVariant &code, DbError *error) override;

private:

    int m_groupLen = 0;
};
