#include "MasterRecord.h"

#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "TransactionScope.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

const QString kCreatedId = QStringLiteral("CreatedId");
const QString kUpdatedId = QStringLiteral("UpdatedId");
const QString kCreatedDateTime = QStringLiteral("CreatedDateTime");
const QString kUpdatedDateTime = QStringLiteral("UpdatedDateTime");
const QString kEndDate = QStringLiteral("END_DATE");

// An empty text is written as '' (never as NULL), as the statements always did.
QVariant bindText(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant emptyValue(MasterColumnType type)
{
    switch (type) {
    case MasterColumnType::Text:
        return QString();
    case MasterColumnType::Int:
        return 0;
    case MasterColumnType::Date:
        return QDate();
    }
    return {};
}

// The member a column value of a row becomes: Null gives the empty value.
QVariant fromColumn(const QVariant &v, MasterColumnType type)
{
    if (v.isNull())
        return emptyValue(type);
    switch (type) {
    case MasterColumnType::Text:
        return v.toString();
    case MasterColumnType::Int:
        return v.toInt();
    case MasterColumnType::Date:
        return Global::DateFromSql(v);
    }
    return {};
}

QVariant toBind(const QVariant &v, MasterColumnType type)
{
    switch (type) {
    case MasterColumnType::Text:
        return bindText(v.toString());
    case MasterColumnType::Int:
        return v.toInt();
    case MasterColumnType::Date:
        return Global::SqlDate(v.toDate());
    }
    return {};
}

QString numberText(const QVariant &v)
{
    // Numeric aggregates may come back as floating point from to_number().
    return QString::number(static_cast<qint64>(v.toDouble()));
}

} // namespace

MasterRecord::MasterRecord(const MasterTableSpec &spec)
    : m_spec(spec),
      m_db(spec.connection == MasterConnection::Main ? gConnMain() : gConnMaster()),
      m_key(emptyValue(spec.key.type))
{
    // A new instance holds empty values; ClearData is not run at creation.
    for (const MasterColumn &c : m_spec.columns)
        m_values.insert(c.name, emptyValue(c.type));
    if (m_spec.hasAudit) {
        m_values.insert(kCreatedId, QString());
        m_values.insert(kUpdatedId, QString());
        m_values.insert(kCreatedDateTime, QDate());
        m_values.insert(kUpdatedDateTime, QDate());
    }
    QStringList compared;
    if (m_spec.isVersioned())
        compared << m_spec.key.name;
    for (const MasterColumn &c : m_spec.columns)
        if (c.written)
            compared << c.name;
    if (m_spec.hasAudit)
        compared << kCreatedId << kCreatedDateTime << kUpdatedId << kUpdatedDateTime;
    if (m_spec.isVersioned())
        compared << kEndDate;
    compared.removeDuplicates();
    m_row = RowAsRead(m_spec.table, {identityColumn()}, compared);

    // The columns of the INSERT, in the order its values are bound, and the
    // statement itself: the same for every row the record inserts.
    if (m_spec.isVersioned())
        m_insertColumns << m_spec.versionColumn;
    m_insertColumns << m_spec.key.name;
    for (const MasterColumn &c : m_spec.columns)
        if (c.written)
            m_insertColumns << c.name;
    if (m_spec.hasAudit)
        m_insertColumns << kCreatedId << kCreatedDateTime << kUpdatedId << kUpdatedDateTime;
    QStringList marks;
    for (qsizetype i = 0; i < m_insertColumns.size(); ++i)
        marks << QStringLiteral("?");
    // One row fails OR FAIL exactly as it fails OR ABORT, before anything is
    // written. A statement that cannot stop halfway keeps no statement
    // journal, which every insert into a table with triggers (the centres'
    // key) would otherwise write.
    m_insertSql = QStringLiteral("INSERT OR FAIL INTO %1 (%2) VALUES (%3)")
                      .arg(m_spec.table, m_insertColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));

    for (const QString &c : std::as_const(m_insertColumns))
        m_insertGuards << m_row.comparedIndex(c);
    m_pendingValues.resize(compared.size());
    m_pendingSet.resize(compared.size());
}

MasterRecord::~MasterRecord() = default;

// --- members ---

void MasterRecord::assign(const QString &column, const QVariant &value)
{
    // Texts compare exactly (case included), numbers and dates by value.
    if (m_values.contains(column) && m_values.value(column) == value)
        return;
    m_values.insert(column, value);
    m_isDirty = true;
}

void MasterRecord::storeValue(const QString &column, const QVariant &value)
{
    m_values.insert(column, value);
}

QString MasterRecord::CreatedId() const { return text(kCreatedId); }
void MasterRecord::setCreatedId(const QString &value) { setText(kCreatedId, value); }
QString MasterRecord::UpdatedId() const { return text(kUpdatedId); }
void MasterRecord::setUpdatedId(const QString &value) { setText(kUpdatedId, value); }
QDate MasterRecord::CreatedDateTime() const { return date(kCreatedDateTime); }
void MasterRecord::setCreatedDateTime(const QDate &value) { setDate(kCreatedDateTime, value); }
QDate MasterRecord::UpdatedDateTime() const { return date(kUpdatedDateTime); }
void MasterRecord::setUpdatedDateTime(const QDate &value) { setDate(kUpdatedDateTime, value); }

// --- key and loading ---

bool MasterRecord::keyIsEmpty() const
{
    return m_spec.key.type == MasterColumnType::Int ? m_key.toInt() == 0 : m_key.toString().isEmpty();
}

void MasterRecord::setKey(const QVariant &code)
{
    const QVariant empty = emptyValue(m_spec.key.type);
    if (code == empty) {
        m_key = empty;
        m_loadError = {}; // nothing is read, so nothing failed
        ClearData();
        m_isDirty = true;
        return;
    }
    // The one-row cache: the same key is not read again, unless reading it
    // failed, the row was deleted, or the clerk asks for it.
    if (code == m_key && !m_row.readsHeldKeyAgain())
        return;
    m_key = code;
    GetData(code);
}

void MasterRecord::GetData(const QVariant &code)
{
    loadRow(code);
    m_isDirty = false;
}

void MasterRecord::StartNew(const QVariant &code)
{
    m_key = code;
    m_loadError = {};
    m_isNew = true;
    m_row.foundNone();
    ClearData();
    m_isDirty = false;
}

bool MasterRecord::loadRow(const QVariant &code)
{
    // One query object serves every load; a statement it already holds is
    // not prepared again.
    if (!m_loadQuery || !m_loadConnection.matches(m_db)) {
        m_loadQuery.emplace(m_db);
        m_loadQuery->setForwardOnly(true);
        m_loadConnection.renew(m_db);
    }
    QSqlQuery &query = *m_loadQuery;
    DbError error;
    if (!selectRow(query, code, &error)) {
        query.finish();
        loadFailedWith(error);
        return false;
    }
    loadFrom(query);
    query.finish();
    return true;
}

void MasterRecord::loadFrom(QSqlQuery &query)
{
    LoadFromRecordset(query);
}

void MasterRecord::loadFailedWith(const DbError &error)
{
    // Never leave the previous row's values standing under the new key.
    m_row.forget();
    m_lastError = error;
    m_loadError = error.isError() ? error : DbError::other(QStringLiteral("The row could not be read."));
    m_isNew = true;
    ClearData();
}

bool MasterRecord::selectRow(QSqlQuery &query, const QVariant &code, DbError *error)
{
    const QString &t = m_spec.table;
    const QString &k = m_spec.key.name;
    QString sql;
    switch (m_spec.load) {
    case MasterLoad::Row:
        sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t, k);
        break;
    case MasterLoad::CurrentVersion:
        sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND END_DATE IS NULL ORDER BY %3 DESC")
                  .arg(t, k, m_spec.versionColumn);
        break;
    case MasterLoad::LatestVersion:
        sql = QStringLiteral("SELECT * FROM %1 WHERE %3 = (SELECT MAX(%3) FROM %1 WHERE %2 = ?)")
                  .arg(t, k, m_spec.versionColumn);
        break;
    }
    const QVariant key = toBind(code, m_spec.key.type);
    if (query.lastQuery() != sql)
        return Db::exec(query, sql, {key}, error);
    query.bindValue(0, key);
    if (query.exec())
        return true;
    if (error)
        *error = DbError::fromSql(query.lastError());
    return false;
}

void MasterRecord::LoadFromRecordset(QSqlQuery &query)
{
    m_isDirty = false;
    if (!query.next()) {
        if (query.lastError().isValid()) {
            loadFailedWith(DbError::fromSql(query.lastError()));
            return;
        }
        m_loadError = {};
        m_row.foundNone();
        m_isNew = true;
        ClearData();
        return;
    }
    m_loadError = {};
    m_isNew = false;
    const QSqlRecord row = query.record();
    // A row read without one of the compared columns (through a view, say)
    // is written as it comes.
    m_row.remember(row);
    for (const MasterColumn &c : m_spec.columns)
        m_values.insert(c.name, fromColumn(row.value(c.name), c.type));
    if (m_spec.isVersioned())
        m_version = row.value(m_spec.versionColumn).toInt();
    if (m_spec.hasAudit) {
        m_values.insert(kCreatedId, fromColumn(row.value(kCreatedId), MasterColumnType::Text));
        m_values.insert(kUpdatedId, fromColumn(row.value(kUpdatedId), MasterColumnType::Text));
        m_values.insert(kCreatedDateTime, fromColumn(row.value(kCreatedDateTime), MasterColumnType::Date));
        m_values.insert(kUpdatedDateTime, fromColumn(row.value(kUpdatedDateTime), MasterColumnType::Date));
    }
    loadExtra(row);
}

void MasterRecord::ClearData()
{
    for (const MasterColumn &c : m_spec.columns)
        if (!c.keepOnClear)
            m_values.insert(c.name, c.clearValue.isValid() ? c.clearValue : emptyValue(c.type));
    if (m_spec.hasAudit) {
        m_values.insert(kCreatedId, gUserID);
        m_values.insert(kUpdatedId, gUserID);
        m_values.insert(kCreatedDateTime, m_spec.clearCreatedToday ? Global::Today() : QDate());
        m_values.insert(kUpdatedDateTime, m_spec.clearUpdatedToday ? Global::Today() : QDate());
    }
    clearExtra();
}

// --- saving ---

bool MasterRecord::SaveData()
{
    m_lastError = {};
    // What a failed read left is no row's values: never written anywhere.
    if (loadFailed()) {
        m_lastError = DbError::other(QStringLiteral("The row of %1 could not be read (%2); it is saved only after "
                                                    "it has been read again.")
                                         .arg(m_spec.table, m_loadError.description));
        m_lastError.report();
        return false;
    }
    // A new record is stored even when nothing but its key was given: the
    // key is what the clerk asked to store.
    if (!m_isDirty && !(m_isNew && !keyIsEmpty())) {
        // Nothing to write; but the row read must still be there as read, or
        // the clerk would take what the window shows for what is stored.
        if (!m_isNew)
            m_lastError = readRowChanged(false);
        if (m_lastError.isError())
            m_lastError.report();
        return false;
    }
    // Inside a caller's transaction a failure rolls the caller's work back
    // too, so a retry would write on its own: only a save of its own retries.
    const bool nested = Global::TransactionLevel(m_db) > 0;
    DbError error;
    if (saveOnce(&error))
        return true;

    // A new code that another copy of the program stored meanwhile is
    // theirs: nothing is written over it, nor under another number. (A
    // class whose key is a number it gives itself takes the next one below.)
    const bool ownNumber = m_spec.retry == MasterRetry::RenumberNewKey && !codeCondition();
    if (error.isDuplicateKey() && m_isNew && !m_spec.isVersioned() && !ownNumber && codeIsStored().value_or(false)) {
        m_lastError = DbError::storedMeanwhile(rowName());
        m_lastError.report();
        return false;
    }

    // One retry at most, on a duplicate key only; its result is the result.
    if (error.isDuplicateKey() && !nested) {
        switch (m_spec.retry) {
        case MasterRetry::None:
            break;
        case MasterRetry::Repeat:
            if (saveOnce(&error))
                return true;
            break;
        case MasterRetry::RenumberNewKey:
            // A stored record, or a code other tables already name, keeps its
            // code: renumbering it would cut those links.
            if (m_isNew && !isReferenced(m_key)) {
                DbError proposalError;
                const std::optional<QString> code = retryCode(&proposalError);
                if (!code) {
                    error = proposalError;
                    break;
                }
                const QVariant original = m_key;
                m_key = m_spec.key.type == MasterColumnType::Int ? QVariant(code->toInt()) : QVariant(*code);
                if (saveOnce(&error))
                    return true;
                m_key = original;
            }
            break;
        }
    }
    m_lastError = error;
    error.report();
    return false;
}

bool MasterRecord::saveOnce(DbError *error)
{
    m_pendingSet.fill(false);
    m_pendingIdentity = QVariant();
    TransactionScope tx(m_db);
    if (!tx.isActive()) {
        *error = tx.error();
        return false;
    }
    bool ok = false;
    if (m_spec.isVersioned())
        ok = (m_isNew || closeVersion(error)) && insertRow(error);
    else
        ok = m_isNew ? insertRow(error) : updateRow(error);
    if (!ok)
        return false; // the scope rolls everything back
    if (!tx.commit()) {
        *error = tx.error();
        return false;
    }
    m_isNew = false;
    m_isDirty = false;
    // What the save wrote is what the next save or delete finds unchanged.
    const QStringList &compared = m_row.compared();
    if (m_pendingIdentity.isValid()) {
        QVariantList values(compared.size());
        bool known = true;
        for (qsizetype i = 0; i < compared.size(); ++i) {
            // A new version's END_DATE is empty; any other column not written
            // is not known, and the row is then taken as it comes.
            if (!m_pendingSet.at(i) && compared.at(i) != kEndDate)
                known = false;
            values[i] = m_pendingSet.at(i) ? m_pendingValues.at(i) : QVariant();
        }
        if (known)
            m_row.written({m_pendingIdentity}, std::move(values));
        else
            m_row.foundNone();
    } else if (m_row.holds()) {
        QVariantList values = m_row.values();
        for (qsizetype i = 0; i < compared.size(); ++i)
            if (m_pendingSet.at(i))
                values[i] = m_pendingValues.at(i);
        m_row.written(m_row.identity(), std::move(values));
    }
    m_pendingSet.fill(false);
    return true;
}

const QString &MasterRecord::identityColumn() const
{
    return m_spec.isVersioned() ? m_spec.versionColumn : m_spec.key.name;
}

void MasterRecord::noteWritten(const QStringList &columns, const QVariantList &values, const QVariant &identity)
{
    QList<int> guards;
    guards.reserve(columns.size());
    for (const QString &c : columns)
        guards << m_row.comparedIndex(c);
    noteWritten(guards, values, identity);
}

void MasterRecord::noteWritten(const QList<int> &guards, const QVariantList &values, const QVariant &identity)
{
    for (qsizetype i = 0; i < guards.size() && i < values.size(); ++i)
        if (const int g = guards.at(i); g >= 0) {
            m_pendingValues[g] = values.at(i);
            m_pendingSet[g] = true;
        }
    if (identity.isValid())
        m_pendingIdentity = identity;
}

QString MasterRecord::rowName() const
{
    return QStringLiteral("The code %1").arg(m_key.toString().trimmed());
}

std::optional<bool> MasterRecord::codeIsStored() const
{
    const auto code = codeCondition();
    const QString condition = code ? code->first : m_spec.key.name + QStringLiteral(" = ?");
    const QVariantList binds = code ? code->second : QVariantList{toBind(m_key, m_spec.key.type)};
    DbError error;
    const auto hit = Db::scalar(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(m_spec.table, condition),
                                binds, &error);
    if (error.isError())
        return std::nullopt;
    return hit.has_value();
}

DbError MasterRecord::readRowChanged(bool deleting) const
{
    DbError error;
    if (m_row.isUnchanged(m_db, &error))
        return {};
    if (error.isError())
        return error;
    // Someone else changed or removed the row (and may have stored another
    // under its code).
    const auto code = codeCondition();
    return m_row.refusal(m_db, rowName(), QStringLiteral("code"), deleting,
                         code ? code->first : m_spec.key.name + QStringLiteral(" = ?"),
                         code ? code->second : QVariantList{toBind(m_key, m_spec.key.type)});
}

bool MasterRecord::runOnReadRow(const QString &sql, QVariantList binds, DbError *error, const QString &missing,
                                bool deleting, bool severalRows)
{
    DbError local;
    DbError *err = error ? error : &local;
    QString text = sql;
    if (m_row.holds()) {
        // The statement compares: a row changed meanwhile is not among the
        // rows it finds.
        text += severalRows ? QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(m_spec.table, m_row.condition())
                            : QStringLiteral(" AND ") + m_row.condition();
        m_row.appendTo(binds);
    }
    const std::shared_ptr<QSqlQuery> q = statement(text, binds, err);
    if (!q)
        return false;
    const int changed = q->numRowsAffected();
    q->finish();
    if (changed > 0)
        return true;
    // When the row read is as it was read, the statement's own condition
    // found nothing.
    const DbError refused = readRowChanged(deleting);
    *err = refused.isError() ? refused : DbError::other(missing);
    return false;
}

bool MasterRecord::closeVersion(DbError *error)
{
    // The newest version closes on the day before the new version starts. A
    // start date never set still closes it (on 29/12/1899, the day before the
    // zero date), so the code never keeps two current versions.
    const QDate start = date(QStringLiteral("START_DATE"));
    const QDate end = start.isValid() ? start.addDays(-1) : QDate(1899, 12, 29);
    const QString sql = QStringLiteral("UPDATE %1 SET END_DATE = ?, UpdatedId = ?, UpdatedDateTime = ? "
                                       "WHERE %3 = (SELECT MAX(%3) FROM %1 WHERE %2 = ?)")
                            .arg(m_spec.table, m_spec.key.name, m_spec.versionColumn);
    return runOnReadRow(sql,
                        {Global::SqlDate(end), bindText(UpdatedId()), Global::SqlDate(Global::Today()),
                         toBind(m_key, m_spec.key.type)},
                        error, missingRow(), false);
}

bool MasterRecord::insertRow(DbError *error)
{
    // The values in the order of m_insertColumns.
    QVariantList binds;
    binds.reserve(m_insertColumns.size());
    if (m_spec.isVersioned()) {
        const std::optional<qint64> version = nextVersionNumber(error);
        if (!version)
            return false;
        binds << *version;
    }
    binds << toBind(m_key, m_spec.key.type);
    for (const MasterColumn &c : m_spec.columns)
        if (c.written)
            binds << toBind(m_values.value(c.name), c.type);
    if (m_spec.hasAudit) {
        const bool members = m_spec.insertAudit == MasterInsertAudit::Members;
        const bool creatorTwice = m_spec.insertAudit == MasterInsertAudit::TodayCreatorTwice;
        const QVariant today = members ? QVariant() : Global::SqlDate(Global::Today());
        binds << bindText(CreatedId()) << (members ? Global::SqlDate(CreatedDateTime()) : today)
              << bindText(creatorTwice ? CreatedId() : UpdatedId())
              << (members ? Global::SqlDate(UpdatedDateTime()) : today);
    }
    if (!runStatement(m_insertSql, binds, error))
        return false;
    // The row's identity comes first: the version number of a version, else the key.
    noteWritten(m_insertGuards, binds, binds.first());
    return true;
}

bool MasterRecord::updateRow(DbError *error)
{
    QStringList columns;
    QVariantList binds;
    for (const MasterColumn &c : m_spec.columns) {
        if (!c.written)
            continue;
        columns << c.name;
        binds << toBind(m_values.value(c.name), c.type);
    }
    if (m_spec.hasAudit) {
        columns << kUpdatedId << kUpdatedDateTime;
        binds << bindText(UpdatedId()) << Global::SqlDate(Global::Today());
    }
    const QVariantList written = binds;
    binds << toBind(m_key, m_spec.key.type);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                            .arg(m_spec.table, columns.join(QStringLiteral(" = ?, ")), m_spec.key.name);
    if (!runOnReadRow(sql, binds, error, missingRow(), false))
        return false;
    noteWritten(columns, written, QVariant());
    return true;
}

std::shared_ptr<QSqlQuery> MasterRecord::statement(const QString &sql, const QVariantList &binds, DbError *error)
{
    std::shared_ptr<PreparedQuery> &prepared = m_statements[sql];
    if (!prepared)
        prepared = std::make_shared<PreparedQuery>(sql);
    return prepared->run(m_db, binds, error);
}

bool MasterRecord::runStatement(const QString &sql, const QVariantList &binds, DbError *error,
                                const QString &nothingChanged)
{
    const std::shared_ptr<QSqlQuery> q = statement(sql, binds, error);
    if (!q)
        return false;
    const int changed = q->numRowsAffected();
    q->finish();
    if (nothingChanged.isEmpty() || changed > 0)
        return true;
    if (error)
        *error = DbError::other(nothingChanged);
    return false;
}

std::optional<QVariant> MasterRecord::statementValue(const QString &sql, const QVariantList &binds, DbError *error)
{
    const std::shared_ptr<QSqlQuery> q = statement(sql, binds, error);
    if (!q)
        return std::nullopt;
    std::optional<QVariant> value;
    if (q->next())
        value = q->value(0);
    else if (q->lastError().isValid() && error)
        *error = DbError::fromSql(q->lastError());
    q->finish();
    return value;
}

// The next value of the record's sequence, as Db::nextVal takes it, with the
// statements prepared once. The save's transaction keeps the increment and
// the read together, so no RETURNING is needed: SQLite gathers its rows in a
// temporary table, one more for every version written.
std::optional<qint64> MasterRecord::nextVersionNumber(DbError *error)
{
    DbError local;
    DbError *err = error ? error : &local;
    const QString missing = QStringLiteral("Sequence %1 does not exist").arg(m_spec.sequence);
    if (!runStatement(QStringLiteral("UPDATE ZEV_SEQUENCE SET LAST_VALUE = LAST_VALUE + 1 WHERE SEQ_NAME = ?"),
                      {m_spec.sequence}, err, missing))
        return std::nullopt;
    const std::optional<QVariant> v =
        statementValue(QStringLiteral("SELECT LAST_VALUE FROM ZEV_SEQUENCE WHERE SEQ_NAME = ?"), {m_spec.sequence}, err);
    if (!v) {
        if (!err->isError())
            *err = DbError::other(missing);
        return std::nullopt;
    }
    return v->toLongLong();
}

bool MasterRecord::isReferenced(const QVariant &code) const
{
    for (const MasterReference &ref : m_spec.referencedBy) {
        DbError error;
        const auto hit = Db::scalar(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(ref.table, ref.column),
                                    {code}, &error);
        // When the check cannot be made, keep the code: never renumber blindly.
        if (hit || error.isError())
            return true;
    }
    return false;
}

// --- deleting ---

bool MasterRecord::deleteRecord(bool ask)
{
    m_lastError = {};
    if (m_spec.confirmDelete && !hasDeletableKey())
        return false;
    if (ask && !confirmDeletion())
        return false;
    DbError error;
    if (!deleteRows(&error)) {
        m_lastError = error;
        if (!m_spec.silentDeleteFailure)
            reportDeleteError(error);
        return false;
    }
    // The members may keep the deleted row's values, but never stand for it.
    m_row.forget();
    if (!m_spec.deleteClearsMembers)
        return true;
    m_version = 0;
    if (m_spec.deleteClearsKey)
        m_key = emptyValue(m_spec.key.type);
    ClearData();
    return true;
}

bool MasterRecord::deleteRows(DbError *error)
{
    const QString &t = m_spec.table;
    const QString &k = m_spec.key.name;
    QString sql;
    switch (m_spec.deleteRule) {
    case MasterDelete::Row:
    case MasterDelete::AllVersions:
        sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t, k);
        break;
    case MasterDelete::LatestVersion:
        sql = QStringLiteral("DELETE FROM %1 WHERE %3 = (SELECT MAX(%3) FROM %1 WHERE %2 = ?)")
                  .arg(t, k, m_spec.versionColumn);
        break;
    case MasterDelete::CurrentVersions:
        sql = QStringLiteral("DELETE FROM %1 WHERE END_DATE IS NULL AND %2 = ?").arg(t, k);
        break;
    }
    // Every version of the code, or its current ones, go while the row read
    // is as it was read.
    const bool severalRows =
        m_spec.deleteRule == MasterDelete::AllVersions || m_spec.deleteRule == MasterDelete::CurrentVersions;
    return runOnReadRow(sql, {toBind(m_key, m_spec.key.type)}, error, missingRow(), true, severalRows);
}

QString MasterRecord::missingRow() const
{
    return QStringLiteral("%1 holds no row of the code %2.").arg(m_spec.table, m_key.toString());
}

void MasterRecord::reportDeleteError(const DbError &error)
{
    error.reportDeleteRefusal();
}

bool MasterRecord::confirmDeletion()
{
    return Prompt::yesNo(QStringLiteral("Do you want to delete the record?"), QStringLiteral("Confirm Deletion"),
                         Prompt::Icon::Question);
}

// --- code proposal and navigation ---

QString MasterRecord::keyExpression() const
{
    return QStringLiteral("to_number(%1)").arg(m_spec.key.name);
}

std::optional<QString> MasterRecord::proposeCode(DbError *error)
{
    DbError local;
    DbError *err = error ? error : &local;
    const QString expr = m_spec.proposalExpression.isEmpty() ? keyExpression() : m_spec.proposalExpression;
    QString sql;
    switch (m_spec.proposal) {
    case MasterProposal::None:
        *err = DbError::other(QStringLiteral("Codes of %1 are not proposed").arg(m_spec.table));
        return std::nullopt;
    case MasterProposal::LowestGap:
        // Every version counts; codes are compared as numbers.
        sql = QStringLiteral("SELECT MIN(%2) FROM %1 WHERE %2 IS NOT NULL AND %2 + 1 NOT IN "
                             "(SELECT %2 FROM %1 WHERE %2 IS NOT NULL)")
                  .arg(m_spec.table, expr);
        break;
    case MasterProposal::MaxPlusOne:
        sql = QStringLiteral("SELECT MAX(%2) FROM %1").arg(m_spec.table, expr);
        break;
    }
    const std::optional<QVariant> found = statementValue(sql, {}, err);
    if (!found && err->isError())
        return std::nullopt;
    const qint64 next = (!found || found->isNull()) ? m_spec.emptyProposal
                                                    : static_cast<qint64>(found->toDouble()) + 1;
    QString code = QString::number(next);
    if (m_spec.codeWidth > 0) {
        if (code.size() > m_spec.codeWidth) {
            *err = DbError::other(QStringLiteral("No free code of %1 digits is left in %2")
                                      .arg(m_spec.codeWidth)
                                      .arg(m_spec.table));
            return std::nullopt;
        }
        code = code.rightJustified(m_spec.codeWidth, QLatin1Char('0'));
    }
    return code;
}

QString MasterRecord::GetnextId()
{
    return proposeCode().value_or(QString());
}

QString MasterRecord::navigate(const QString &aggregate, const QString &comparison, const QString &code)
{
    // All versions count. The first and last code are empty on failure; the
    // next and previous code fall back to the code itself.
    const bool numeric = m_spec.navigation == MasterNavigation::Numeric;
    const QString col = numeric ? keyExpression() : m_spec.key.name;
    QString sql = QStringLiteral("SELECT %1(%2) FROM %3").arg(aggregate, col, m_spec.table);
    QVariantList binds;
    if (!comparison.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 %2 %3")
                   .arg(col, comparison, numeric ? QStringLiteral("to_number(?)") : QStringLiteral("?"));
        binds << code;
    }
    const std::optional<QVariant> v = Db::scalar(m_db, sql, binds);
    if (!v)
        return code;
    if (v->isNull())
        return QString();
    return numeric ? numberText(*v) : v->toString();
}

QString MasterRecord::GetFirstCode() { return navigate(QStringLiteral("MIN"), QString(), QString()); }
QString MasterRecord::GetLastCode() { return navigate(QStringLiteral("MAX"), QString(), QString()); }
QString MasterRecord::GetNextCode(const QString &code) { return navigate(QStringLiteral("MIN"), QStringLiteral(">"), code); }
QString MasterRecord::GetPreviousCode(const QString &code)
{
    return navigate(QStringLiteral("MAX"), QStringLiteral("<"), code);
}
