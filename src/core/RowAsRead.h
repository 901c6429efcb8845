#pragma once

#include "DbError.h"
#include "PreparedQuery.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class QSqlQuery;
class QSqlRecord;

// The row a record read of its table, or wrote last, as the database held
// it, and the one rule every record keeps with it:
// - a save or delete changes the row only while it still holds these
//   values. The statement itself compares: its WHERE ends in condition(),
//   bound with bind(), and a statement that changed no row is refused
//   (refusal()) as a row changed, or gone, meanwhile. A save with nothing
//   to write makes the one look of isUnchanged();
// - a refused save or delete leaves the row compared against as it was, so
//   that every further try is refused too until the row is read again;
// - assigning the key the record holds reads nothing again, unless the row
//   behind it could not be read or is gone (readFailed(), forget()), or the
//   read is one the clerk asks for (OnPurpose): that read always shows the
//   row as it is stored now, after a refusal as after a save.
class RowAsRead
{
public:
    // A record that compares nothing: every statement goes through as it is.
    RowAsRead() = default;
    // The row of `table` found by the `identity` columns (its key, or the
    // number of a version), compared by the `compared` columns.
    RowAsRead(QString table, QStringList identity, QStringList compared);

    // "i1 = ? AND ... AND c1 IS ? AND ..." of identity and compared columns
    // (IS: NULL matches NULL; the column's affinity applies to the bound
    // value, as it did when the value was stored).
    static QString conditionOf(const QStringList &identity, const QStringList &compared);
    const QString &table() const { return m_table; }
    const QStringList &compared() const { return m_compared; }
    // The place of a column among compared(); -1 for none.
    int comparedIndex(const QString &column) const { return int(m_compared.indexOf(column)); }
    const QString &condition() const { return m_condition; }

    // --- the row held ---
    // Whether a row is held (a new record, or one whose read failed, holds none).
    bool holds() const { return m_holds; }
    const QVariantList &identity() const { return m_identity; }
    const QVariantList &values() const { return m_values; }
    // A load found the row: its identity and compared values as the
    // database gave them (untouched by the record's conversions, so that
    // they compare equal while the row is unchanged).
    void remember(QVariantList identity, QVariantList values);
    // The same from a row by column names; false, holding nothing, when the
    // row lacks one of them (a row read through a view, say, is written as
    // it comes).
    bool remember(const QSqlRecord &row);
    // A save committed: the row now holds `values` (and `identity`).
    void written(QVariantList identity, QVariantList values) { remember(std::move(identity), std::move(values)); }
    // A load found no row, or the record became new: nothing is held.
    void foundNone();
    // The row behind the held key is not known (deleted, or its read
    // failed): nothing is held, and the key assigned again reads.
    void forget();

    // Binds identity then compared values from `pos` on; the next position.
    int bind(QSqlQuery &query, int pos) const;
    // Appends them to `binds`.
    void appendTo(QVariantList &binds) const;

    // The one look of a save with nothing to write: whether the row is
    // there as held (true when none is held). False when the look failed
    // too (then `error` says why).
    bool isUnchanged(const QSqlDatabase &db, DbError *error) const;
    // Why a save or delete that met no row was refused: the row `rowName`
    // names, a `noun` ("return"), changed meanwhile while a row of its key
    // is in the table (the look of keyCondition with keyBinds; a look that
    // fails counts as such a row, which `stillThere` tells), else gone.
    // Marks the record refused.
    DbError refusal(const QSqlDatabase &db, const QString &rowName, const QString &noun, bool deleting,
                    const QString &keyCondition, const QVariantList &keyBinds, bool *stillThere = nullptr) const;
    // A save or delete was refused since the row was read (see refusal());
    // a read clears it.
    bool refused() const { return m_refused; }
    void markRefused() const { m_refused = true; }

    // Whether assigning the key the record holds reads its row again.
    bool readsHeldKeyAgain() const { return m_mustRead || m_onPurpose; }

    // While it lives, the key assignments of the record are reads the clerk
    // asked for: the held key is read again.
    class OnPurpose
    {
    public:
        explicit OnPurpose(RowAsRead &row) : m_row(row), m_was(row.m_onPurpose) { m_row.m_onPurpose = true; }
        ~OnPurpose() { m_row.m_onPurpose = m_was; }
        OnPurpose(const OnPurpose &) = delete;
        OnPurpose &operator=(const OnPurpose &) = delete;

    private:
        RowAsRead &m_row;
        bool m_was;
    };

private:
    QString m_table;
    QStringList m_identityColumns;
    QStringList m_compared;
    QString m_condition;
    QVariantList m_identity;
    QVariantList m_values;
    bool m_holds = false;
    bool m_mustRead = false;
    bool m_onPurpose = false;
    mutable bool m_refused = false;
    // The look of isUnchanged, prepared once.
    mutable std::unique_ptr<PreparedQuery> m_look;
};
