#include "SecurityRecord.h"

#include "Db.h"

#include <QSqlQuery>

RowGuard::RowGuard(QString table, QString keyColumn, QString noun, QStringList columns)
    : m_table(std::move(table)), m_keyColumn(std::move(keyColumn)), m_noun(std::move(noun)),
      m_columns(std::move(columns))
{
}

QString RowGuard::rowName(const QString &key) const
{
    return QStringLiteral("The %1 %2").arg(m_noun, key);
}

void RowGuard::remember(const QSqlQuery &rows)
{
    m_values.clear();
    for (const QString &column : std::as_const(m_columns))
        m_values << rows.value(column);
}

QString RowGuard::condition(QVariantList &binds) const
{
    if (!holds())
        return {};
    QString text;
    for (const QString &column : std::as_const(m_columns))
        text += QStringLiteral(" AND ") + column + QStringLiteral(" IS ?");
    binds += m_values;
    return text;
}

DbError RowGuard::check(const QSqlDatabase &db, const QString &key, bool deleting) const
{
    QVariantList binds{key};
    const QString kept = condition(binds);
    DbError error;
    if (Db::scalar(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn) + kept, binds, &error))
        return {};
    if (error.isError())
        return error;
    const bool exists =
        Db::scalar(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(m_table, m_keyColumn), {key}).has_value();
    return DbError::changedMeanwhile(rowName(key), m_noun, exists, deleting);
}

DbError RowGuard::refusal(const QSqlDatabase &db, const QString &key, bool deleting) const
{
    const DbError refused = check(db, key, deleting);
    // A row there as kept by now has changed all the same since the write.
    return refused.isError() ? refused : DbError::changedMeanwhile(rowName(key), m_noun, true, deleting);
}

SecurityRecord::SecurityRecord(const QSqlDatabase &db)
    : m_db(db)
{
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
    if (!m_loadFailed)
        m_readAgain = false;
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

bool SecurityRecord::runOnReadRow(const RowGuard &guard, const QString &key, const QString &sql, QVariantList binds,
                                  bool deleting, DbError *error)
{
    const QString text = sql + guard.condition(binds);
    DbError failure;
    if (Db::runChanging(m_db, text, binds, &failure, QString()))
        return true;
    if (failure.description.isEmpty())
        return refuseStaleRow(guard, key, deleting, error);
    return refuse(failure, deleting, error);
}

bool SecurityRecord::refuseStaleRow(const RowGuard &guard, const QString &key, bool deleting, DbError *error)
{
    return refuse(guard.refusal(m_db, key, deleting), deleting, error);
}

bool SecurityRecord::saveUnchanged(const RowGuard &guard, const QString &key, DbError *error)
{
    if (m_isNew || m_loadFailed || !guard.holds())
        return false;
    const DbError refused = guard.check(m_db, key, false);
    return refused.isError() ? refuse(refused, false, error) : false;
}

bool SecurityRecord::refuse(const DbError &refused, bool deleting, DbError *error)
{
    if (refused.isChangedMeanwhile())
        m_readAgain = true;
    if (deleting)
        reportDeleteFailure(refused);
    else
        tell(refused, error);
    return false;
}
