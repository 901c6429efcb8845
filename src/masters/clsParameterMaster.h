#pragma once

#include "MasterRecord.h"

#include <QList>
#include <QSqlQuery>
#include <utility>

// The code lists: one row per code of a code type, in the master database.
// A row is named by its CodeID or by the pair (code type, code); each of the
// three is a key property that loads the row it names.
class clsParameterMaster : public MasterRecord
{
public:
    clsParameterMaster();
    static const MasterTableSpec &Spec();

    int CodeID() const { return keyNumber(); }
    void setCodeID(int id);
    QString Code() const { return text(QStringLiteral("Code")); }
    void setCode(const QString &code);
    QString Codetype() const { return text(QStringLiteral("CodeType")); }
    void setCodetype(const QString &type);
    QString Value() const { return text(QStringLiteral("Description")); }
    void setValue(const QString &value) { setText(QStringLiteral("Description"), value); }
    MASTER_TEXT_PROPERTY(Remarks)

    // An extra SQL condition (a lookup's filter) that GetVal and every row
    // load append; the empty text removes it.
    void setSQLfilter(const QString &condition);

    // Loads the row of `code` in `type` when a code is given, else the row
    // of `id`. IsDirty does not change.
    void GetData(int id, const QString &code = QString(), const QString &type = QString());
    // Loads the row of a code and gives its CodeID; -1 when it has none.
    int FindId(const QString &type, const QString &code);

    // The text of a code (stored code and type compared without their
    // surrounding blanks); empty when there is none, and when the read
    // fails, which `error` then tells. The text of the empty code is read
    // once per connection, code type and filter.
    QString GetVal(const QString &type, const QString &code, DbError *error = nullptr);
    // The texts of all codes of a type (one column, Description).
    QSqlQuery GetRS(const QString &type);
    // The population groups (code type 7): code, type and text.
    QSqlQuery POPgR();
    // Writes a new text for a code; true when a row changed.
    bool SetVal(const QString &type, const QString &code, const QString &text);
    // The texts of the comma-separated codes of `type`, each with the code's
    // number, as a code list box shows them (CodeListBox::Fill); none when
    // the read fails, which `error` then tells.
    QList<std::pair<QString, int>> ListedCodes(const QString &type, const QString &codes, DbError *error = nullptr);

    bool SaveData() override;

protected:
    bool deleteRecord(bool ask) override;
    // A code is named by its type and code; CodeID only numbers its row.
    std::optional<std::pair<QString, QVariantList>> codeCondition() const override;
    void clearExtra() override;
    void loadExtra(const QSqlRecord &row) override;
    bool insertRow(DbError *error) override;
    bool deleteRows(DbError *error) override;
    bool hasDeletableKey() const override { return !Code().isEmpty(); }
    QString rowName() const override;

private:
    // The Let of Code and Codetype: stores the value and loads its row.
    void assignKeyColumn(const QString &column, const QString &value);
    bool load(int id, const QString &code, const QString &type);

    QString m_filter;
};

// The process-wide code-list instance, created on first use.
clsParameterMaster &gParameterMaster();
