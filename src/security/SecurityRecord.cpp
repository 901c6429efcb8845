/*
 * Does the shared work of the security records: it runs their save and delete statements and sends
 * each failure either to a caller's DbError or to the user. Loads go through openRows and nextRow,
 * which keep the read failure and reset IsNew and IsDirty. Updates and deletes go through
 * runOnReadRow, which narrows the statement by m_row's condition so it meets only the row as it
 * was read, and turns a miss into a refusal worded by m_row.
 */
#include "SecurityRecord.h"

#include "Db.h"

#include <QSqlQuery>

SecurityRecord::SecurityRecord(const QSqlDatabase &db)
    : m_db(db)
{
}

void SecurityRecord::describeRow(const QString &table, const QString &keyColumn, const QString &noun,
                                 const QStringList &columns)
{
    // The key column alone identifies the row; the key column and the noun are kept to word
    // refusals.
    m_row = RowAsRead(table, {keyColumn}, columns);
    m_keyColumn = keyColumn;
    m_noun = noun;
}

QString SecurityRecord::rowName(const QString &key) const
{
    return QStringLiteral("The %1 %2").arg(m_noun, key);
}

void SecurityRecord::tell(const DbError &failure, DbError *error)
{
    if (error)
        *error = failure;
    else
        failure.report();
}

bool SecurityRecord::executeSave(const QString &sql, const QVariantList &binds, DbError *error, const QString &row)
{
    DbError failure;
    if (!Db::run(m_db, sql, binds, &failure)) {
        // The only key an insert can meet is the record's own: its id.
        if (m_isNew && !row.isEmpty() && failure.isDuplicateKey())
            failure = DbError::storedMeanwhile(row);
        tell(failure, error);
        return false;
    }
    // Only success clears IsNew and IsDirty; after a failure both stay for another try.
    m_isNew = false;
    m_isDirty = false;
    return true;
}

bool SecurityRecord::executeDelete(const QString &sql, const QVariantList &binds)
{
    DbError failure;
    if (Db::run(m_db, sql, binds, &failure))
        return true;
    reportDeleteFailure(failure);
    return false;
}

void SecurityRecord::reportDeleteFailure(const DbError &failure)
{
    failure.reportDeleteRefusal();
}

bool SecurityRecord::openRows(QSqlQuery &rows, const QString &sql, const QVariantList &binds)
{
    rows = QSqlQuery(m_db);
    rows.setForwardOnly(true);
    m_loadFailed = !Db::exec(rows, sql, binds, &m_loadError);
    // Forgetting the row read keeps later saves from comparing against the previous key's row.
    if (m_loadFailed)
        m_row.forget();
    return !m_loadFailed;
}

bool SecurityRecord::nextRow(QSqlQuery &rows)
{
    m_isDirty = false;
    m_isNew = !rows.next();
    return !m_isNew;
}

bool SecurityRecord::saveRefused(const QString &what, const QString &key, DbError *error) const
{
    if (!m_loadFailed)
        return false;
    const DbError unread = DbError::other(
        QStringLiteral("The %1 %2 could not be read, so it is not saved: %3").arg(what, key, m_loadError.description),
        m_loadError.number);
    if (error)
        *error = unread;
    else
        unread.report();
    return true;
}

bool SecurityRecord::runOnReadRow(const QString &key, const QString &sql, QVariantList binds, bool deleting,
                                  DbError *error)
{
    QString text = sql;
    if (m_row.holds()) {
        // The condition's binds go after the caller's binds, matching the order of the
        // placeholders.
        text += QStringLiteral(" AND ") + m_row.condition();
        m_row.appendTo(binds);
    }
    DbError failure;
    if (Db::runChanging(m_db, text, binds, &failure, QString()))
        return true;
    // A failure without a description is taken as the statement meeting no row, meaning the row
    // was changed or is gone.
    if (failure.description.isEmpty())
        return refuseStaleRow(key, deleting, error);
    return refuse(failure, deleting, error);
}

bool SecurityRecord::refuseStaleRow(const QString &key, bool deleting, DbError *error)
{
    return refuse(m_row.refusal(m_db, rowName(key), m_noun, deleting, m_keyColumn + QStringLiteral(" = ?"), {key}),
                  deleting, error);
}

bool SecurityRecord::saveUnchanged(const QString &key, DbError *error)
{
    // There is nothing to compare for a new record, a failed read or no row held.
    if (m_isNew || m_loadFailed || !m_row.holds())
        return false;
    DbError failure;
    if (m_row.isUnchanged(m_db, &failure))
        return false;
    if (failure.isError())
        return refuse(failure, false, error);
    return refuseStaleRow(key, false, error);
}

bool SecurityRecord::refuse(const DbError &refused, bool deleting, DbError *error)
{
    if (deleting)
        reportDeleteFailure(refused);
    else
        tell(refused, error);
    return false;
}
