#include "RecordEngine.h"

#include "Db.h"
#include "Global.h"
#include "Prompt.h"
#include "TransactionScope.h"

#include <QSqlError>
#include <unordered_map>

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QVariant emptyValue(FieldType type)
{
    switch (type) {
    case FieldType::Text:
        return QString(QLatin1String(""));
    case FieldType::Integer:
        return 0;
    case FieldType::Number:
        return 0.0;
    case FieldType::Date:
        return QDate();
    case FieldType::DateTime:
        return QDateTime();
    }
    return {};
}

QDate toDate(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default:
        break;
    }
    if (v.isNull())
        return {};
    const QString text = v.toString();
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso : Global::ParseDate(text);
}

QDateTime toDateTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().isValid() ? QDateTime(v.toDate(), QTime(0, 0)) : QDateTime();
    default:
        break;
    }
    if (v.isNull())
        return {};
    const QString text = v.toString();
    QDateTime dt = QDateTime::fromString(text, kDateTimeFormat);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = toDate(v);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// A column's value as the field holds it: NULL gives the empty value.
QVariant fromColumn(const RecordField &f, const QVariant &v)
{
    if (v.isNull())
        return emptyValue(f.type);
    switch (f.type) {
    case FieldType::Text:
        return f.trimOnLoad ? v.toString().trimmed() : v.toString();
    case FieldType::Integer:
        return v.toInt();
    case FieldType::Number:
        return v.toDouble();
    case FieldType::Date:
        return Global::DateFromSql(v);
    case FieldType::DateTime:
        return toDateTime(v);
    }
    return {};
}

// The prepared statements of records that are gone, by connection and text,
// for the next record on that connection: a window opened again would
// otherwise prepare every statement of its first load and save anew, and
// preparing a statement of a return's hundred columns costs more than
// running it. Each statement belongs to one record at a time; a few copies
// of a text are kept, for the records that live side by side.
class StatementPool
{
public:
    static StatementPool &instance()
    {
        static StatementPool pool;
        return pool;
    }

    // A statement of `sql` prepared on `db`, finished; nothing when none is kept.
    std::shared_ptr<QSqlQuery> take(const QSqlDatabase &db, const QString &sql)
    {
        auto [it, end] = m_kept.equal_range(keyOf(db, sql));
        while (it != end) {
            std::shared_ptr<QSqlQuery> query = std::move(it->second.query);
            const bool live = Db::isPreparedOn(*query, db);
            it = m_kept.erase(it);
            if (live)
                return query;
        }
        return nullptr;
    }

    // Keeps the statement of `sql`, prepared on `db` as it is open now.
    void give(const QSqlDatabase &db, const QString &sql, std::shared_ptr<QSqlQuery> query)
    {
        if (!query || query.use_count() > 1 || !Db::isPreparedOn(*query, db))
            return;
        const QString key = keyOf(db, sql);
        if (m_kept.count(key) >= kCopies)
            return;
        query->finish();
        m_kept.emplace(key, Kept{std::move(query)});
    }

private:
    static constexpr size_t kCopies = 4;
    struct Kept {
        std::shared_ptr<QSqlQuery> query;
    };
    static QString keyOf(const QSqlDatabase &db, const QString &sql) { return db.connectionName() + QChar(0) + sql; }

    std::unordered_multimap<QString, Kept> m_kept;
};

} // namespace

RecordEngine::RecordEngine(const RecordSpec &spec)
    : m_spec(spec), m_db(gConnMain()), m_row(spec.table(), spec.keyColumns(), spec.comparedColumns())
{
    m_values.reserve(m_spec.fields().size());
    for (const RecordField &f : m_spec.fields())
        m_values << emptyValue(f.type);
    m_changed = QList<bool>(m_values.size(), false);
}

RecordEngine::~RecordEngine()
{
    giveBackStatements();
}

void RecordEngine::giveBackStatements()
{
    m_writeStatements.clear();
    StatementPool &pool = StatementPool::instance();
    for (auto it = m_statements.begin(); it != m_statements.end(); ++it) {
        const QString sql = it.value()->lastQuery();
        pool.give(m_db, sql, std::move(it.value()));
    }
    for (auto it = m_updateStatements.begin(); it != m_updateStatements.end(); ++it)
        pool.give(m_db, it.key(), std::move(it.value()));
    m_statements.clear();
    m_updateStatements.clear();
}

void RecordEngine::setDatabaseObj(const QSqlDatabase &db)
{
    giveBackStatements();
    m_db = db;
    m_statements.clear();
    m_writeStatements.clear();
    m_updateStatements.clear();
    m_connection = {};
}

QVariant RecordEngine::value(const QString &property) const
{
    const int f = m_spec.indexOf(property);
    return f < 0 ? QVariant() : m_values.at(f);
}

bool RecordEngine::setValue(const QString &property, const QVariant &value)
{
    const int f = m_spec.indexOf(property);
    if (f < 0)
        return false;
    if (m_spec.isKey(f))
        assignKeyProperty(property, f, value);
    else
        assign(f, value);
    return true;
}

QVariant RecordEngine::converted(int field, const QVariant &value) const
{
    switch (m_spec.field(field).type) {
    case FieldType::Text:
        return value.isNull() ? QString(QLatin1String("")) : value.toString();
    case FieldType::Integer:
        return value.toInt();
    case FieldType::Number:
        return value.toDouble();
    case FieldType::Date:
        return toDate(value);
    case FieldType::DateTime:
        return toDateTime(value);
    }
    return value;
}

bool RecordEngine::isEmptyValue(int field, const QVariant &value) const
{
    switch (m_spec.field(field).type) {
    case FieldType::Text:
        return value.toString().isEmpty();
    case FieldType::Integer:
        return value.toInt() == 0;
    case FieldType::Number:
        return value.toDouble() == 0.0;
    case FieldType::Date:
        return !value.toDate().isValid();
    case FieldType::DateTime:
        return !value.toDateTime().isValid();
    }
    return true;
}

bool RecordEngine::sameValue(FieldType type, const QVariant &a, const QVariant &b)
{
    switch (type) {
    case FieldType::Text:
        return a.toString() == b.toString();
    case FieldType::Integer:
        return a.toInt() == b.toInt();
    case FieldType::Number:
        return a.toDouble() == b.toDouble();
    case FieldType::Date:
        return a.toDate() == b.toDate();
    case FieldType::DateTime:
        return a.toDateTime() == b.toDateTime();
    }
    return false;
}

void RecordEngine::store(int field, const QVariant &value)
{
    m_values[field] = converted(field, value);
}

void RecordEngine::assign(int field, const QVariant &value)
{
    if (m_spec.isKey(field)) {
        assignKeyProperty(m_spec.field(field).property, field, value);
        return;
    }
    const QVariant v = converted(field, value);
    if (sameValue(m_spec.field(field).type, m_values.at(field), v))
        return;
    m_values[field] = v;
    m_changed[field] = true;
    m_isDirty = true;
}

void RecordEngine::readKey(const QString &property, const QVariant &value)
{
    const RowAsRead::OnPurpose asked(m_row);
    setValue(property, value);
}

void RecordEngine::forgetChanges()
{
    m_changed.fill(false);
}

void RecordEngine::assignKeyProperty(const QString &, int field, const QVariant &value)
{
    assignKey(field, value);
}

void RecordEngine::assignKey(int field, const QVariant &value)
{
    const QVariant v = converted(field, value);
    if (isEmptyValue(field, v)) {
        m_values[field] = v;
        ClearData();
        m_row.foundNone();
        forgetChanges();
        m_loadFailed = false;
        m_isDirty = true;
        return;
    }
    // A save never reads: only a load the user asks for, or one after a
    // failed read, reads the held key again.
    if (sameValue(m_spec.field(field).type, m_values.at(field), v) && !m_spec.reloadSameKey && !m_loadFailed
        && !m_row.readsHeldKeyAgain())
        return;
    m_values[field] = v;
    loadKey(field);
    m_isDirty = false;
}

void RecordEngine::loadKey(int)
{
    loadWhere(m_spec.keyCondition(), heldKey());
}

QVariantList RecordEngine::heldKey() const
{
    QVariantList key;
    for (int f : m_spec.keyFields())
        key << bindable(f);
    return key;
}

void RecordEngine::ClearData()
{
    const QList<RecordField> &fields = m_spec.fields();
    for (int i = 0; i < fields.size(); ++i) {
        const RecordField &f = fields.at(i);
        switch (f.clear) {
        case FieldClear::Keep:
            break;
        case FieldClear::Empty:
            m_values[i] = emptyValue(f.type);
            break;
        case FieldClear::UserId:
            m_values[i] = converted(i, gUserID);
            break;
        case FieldClear::Today:
            m_values[i] = converted(i, QDate::currentDate());
            break;
        case FieldClear::Value:
            m_values[i] = converted(i, f.clearValue);
            break;
        }
    }
    clearExtra();
}

std::shared_ptr<QSqlQuery> RecordEngine::prepared(const QString &key, const QString &sql, DbError *error)
{
    if (m_connection.renew(m_db)) {
        m_statements.clear();
        m_writeStatements.clear();
        m_updateStatements.clear();
    }
    auto it = m_statements.constFind(key);
    if (it != m_statements.constEnd())
        return *it;
    if (std::shared_ptr<QSqlQuery> kept = StatementPool::instance().take(m_db, sql)) {
        m_statements.insert(key, kept);
        return kept;
    }
    auto query = std::make_shared<QSqlQuery>(m_db);
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        *error = DbError::fromSql(query->lastError());
        if (!error->isError())
            *error = DbError::other(QStringLiteral("The database could not prepare a statement of ") + m_spec.table());
        return nullptr;
    }
    m_statements.insert(key, query);
    return query;
}

std::shared_ptr<QSqlQuery> RecordEngine::writeStatement(int slot, const QString &sql)
{
    if (m_connection.matches(m_db) && slot < m_writeStatements.size() && m_writeStatements.at(slot))
        return m_writeStatements.at(slot);
    std::shared_ptr<QSqlQuery> q = prepared(sql);
    if (!q)
        return nullptr;
    if (m_writeStatements.size() <= slot)
        m_writeStatements.resize(slot + 1);
    m_writeStatements[slot] = q;
    return q;
}

void RecordEngine::clearAfterFailedRead()
{
    ClearData();
    m_row.forget();
    forgetChanges();
    m_loadFailed = true;
    m_isNew = false;
    m_isDirty = false;
}

bool RecordEngine::loadWhere(const QString &condition, const QVariantList &binds)
{
    m_lastError = {};
    m_isDirty = false;
    std::shared_ptr<QSqlQuery> q = m_statements.value(condition);
    if (!q || !m_connection.matches(m_db))
        q = prepared(condition,
                     QStringLiteral("SELECT ") + m_spec.selectList() + QStringLiteral(" FROM ") + m_spec.table()
                         + QStringLiteral(" WHERE ") + condition,
                     &m_lastError);
    if (!q) {
        clearAfterFailedRead();
        return false;
    }
    for (int i = 0; i < binds.size(); ++i)
        q->bindValue(i, binds.at(i));
    if (!q->exec()) {
        m_lastError = DbError::fromSql(q->lastError());
        q->finish();
        clearAfterFailedRead();
        return false;
    }
    const bool found = q->next();
    if (!found && q->lastError().isValid()) {
        // A read that breaks off is no "no row".
        m_lastError = DbError::fromSql(q->lastError());
        q->finish();
        clearAfterFailedRead();
        return false;
    }
    if (found) {
        const QList<int> &loaded = m_spec.loadedFields();
        for (int pos = 0; pos < loaded.size(); ++pos) {
            const int f = loaded.at(pos);
            m_values[f] = fromColumn(m_spec.field(f), q->value(pos));
        }
        // The compared columns as the row holds them, untouched by the
        // conversions above, so that they compare equal while it is unchanged.
        const QList<int> &positions = m_spec.comparedLoadPositions();
        QVariantList asRead;
        asRead.reserve(positions.size());
        for (int position : positions)
            asRead << q->value(position);
        m_isNew = false;
        m_row.remember(heldKey(), std::move(asRead));
    } else {
        becomeNew();
    }
    q->finish();
    forgetChanges();
    m_loadFailed = false;
    m_isDirty = false;
    return true;
}

void RecordEngine::becomeNew()
{
    m_isNew = true;
    ClearData();
    m_row.foundNone();
}

void RecordEngine::startNew(qint64 number)
{
    const int f = m_spec.fieldOfColumn(m_spec.numberColumn);
    if (f >= 0)
        m_values[f] = converted(f, number);
    enterNew();
}

void RecordEngine::startNewUnder(const QVariantList &keys)
{
    const QList<int> &fields = m_spec.keyFields();
    for (int i = 0; i < fields.size() && i < keys.size(); ++i)
        m_values[fields.at(i)] = converted(fields.at(i), keys.at(i));
    enterNew();
}

void RecordEngine::enterNew()
{
    m_lastError = {};
    becomeNew();
    forgetChanges();
    m_loadFailed = false;
    m_isDirty = false;
}

QVariant RecordEngine::bindable(int field) const
{
    const QVariant &v = m_values.at(field);
    switch (m_spec.field(field).type) {
    case FieldType::Text:
        return v.toString().isNull() ? QString(QLatin1String("")) : v.toString();
    case FieldType::Integer:
        return v.toInt();
    case FieldType::Number:
        return v.toDouble();
    case FieldType::Date:
        return Global::SqlDate(v.toDate());
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(kDateTimeFormat)) : QVariant(QMetaType::fromType<QString>());
    }
    }
    return v;
}

std::shared_ptr<QSqlQuery> RecordEngine::updateStatement(bool all, QList<int> &fields)
{
    fields.clear();
    if (!all)
        for (int f : m_spec.updateFields())
            if (m_changed.at(f) || m_spec.writesToday(f, false))
                fields << f;
    // Nothing of the row changed (a key assigned back and forth, say): the
    // whole row is written, which also finds out whether it is still there.
    if (fields.isEmpty()) {
        fields = m_spec.updateFields();
        return writeStatement(FullUpdateSlot, m_spec.updateSql(fields));
    }
    const QString sql = m_spec.updateSql(fields);
    if (auto it = m_updateStatements.constFind(sql);
        it != m_updateStatements.constEnd() && m_connection.matches(m_db))
        return *it;
    // Each set of changed columns is a statement of its own; a record keeps
    // the few that its window's saves make.
    if (m_updateStatements.size() >= 32)
        m_updateStatements.clear();
    std::shared_ptr<QSqlQuery> q = prepared(sql);
    if (!q)
        return nullptr;
    m_updateStatements.insert(sql, m_statements.take(sql));
    return q;
}

bool RecordEngine::runSave(bool insert, bool allColumns)
{
    TransactionScope transaction(m_db);
    if (!transaction.isActive()) {
        m_lastError = transaction.error();
        return false;
    }
    const QDate today = QDate::currentDate();
    // What the row holds once the save is committed, for the next save's
    // comparison.
    QVariantList written = m_row.values();
    written.resize(m_spec.comparedFields().size());
    auto bindFields = [&](QSqlQuery *q, const QList<int> &fields) {
        int pos = 0;
        for (int f : fields) {
            const QVariant v = !m_spec.writesToday(f, insert) ? bindable(f)
                               : m_spec.field(f).type == FieldType::DateTime
                                   ? QVariant(QDateTime(today, QTime(0, 0)).toString(kDateTimeFormat))
                                   : Global::SqlDate(today);
            q->bindValue(pos++, v);
            if (const int c = m_spec.comparedIndex(f); c >= 0)
                written[c] = v;
        }
        return pos;
    };
    auto failed = [&](QSqlQuery *q) {
        if (q) {
            m_lastError = DbError::fromSql(q->lastError());
            q->finish();
        }
        return false;
    };

    if (insert) {
        // The number is taken here, inside the transaction that stores it:
        // no other copy of the program can store it in between.
        if (m_spec.numberedAtSave) {
            const std::optional<qint64> next = readNextNumber();
            if (!next)
                return false;
            store(m_spec.fieldOfColumn(m_spec.numberColumn), *next);
        }
        const std::shared_ptr<QSqlQuery> q = writeStatement(InsertSlot, m_spec.insertSql());
        if (!q)
            return false;
        bindFields(q.get(), m_spec.insertFields());
        if (!q->exec()) {
            m_lastError = insertRefusal(*q);
            q->finish();
            return false;
        }
    } else {
        QList<int> fields;
        const std::shared_ptr<QSqlQuery> q = updateStatement(allColumns, fields);
        if (!q)
            return false;
        m_row.bind(*q, bindFields(q.get(), fields));
        if (!q->exec())
            return failed(q.get());
        if (q->numRowsAffected() < 1) {
            q->finish();
            m_lastError = changedMeanwhile(false);
            return false;
        }
    }
    if (!transaction.commit()) {
        m_lastError = transaction.error();
        return false;
    }
    // An inserted row is the row of the held key; an updated one stays the
    // row that was read, whatever the key properties hold now.
    m_row.written(insert ? heldKey() : m_row.identity(), std::move(written));
    return true;
}

namespace {

// A title with %1, %2 ... for the key values, each trimmed; a title may
// leave some of them out.
QString titleOf(QString title, const QVariantList &key)
{
    for (qsizetype i = key.size(); i-- > 0;)
        title.replace(QLatin1Char('%') + QString::number(i + 1), key.at(i).toString().trimmed());
    return title;
}

} // namespace

QString RecordEngine::rowTitle() const
{
    if (m_spec.rowTitle.isEmpty())
        return QStringLiteral("The row of ") + m_spec.table();
    return titleOf(m_spec.rowTitle, m_row.holds() ? m_row.identity() : heldKey());
}

DbError RecordEngine::insertRefusal(const QSqlQuery &insert)
{
    const DbError error = DbError::fromSql(insert.lastError());
    if (!error.isDuplicateKey())
        return error;
    // Another user stored a row under the key since the record became new:
    // that row is theirs, and the refusal names its key.
    DbError readError;
    const bool taken = lookupValue(QStringLiteral("SELECT 1 FROM ") + m_spec.table() + QStringLiteral(" WHERE ")
                                       + m_spec.keyCondition(),
                                   heldKey(), &readError)
                           .has_value();
    if (!taken)
        return error;
    return DbError::storedMeanwhile(m_spec.newRowTitle.isEmpty() ? rowTitle()
                                                                  : titleOf(m_spec.newRowTitle, heldKey()));
}

DbError RecordEngine::changedMeanwhile(bool deleting, bool *stillThere) const
{
    return m_row.refusal(m_db, rowTitle(), m_spec.rowNoun.isEmpty() ? QStringLiteral("row") : m_spec.rowNoun,
                         deleting, m_spec.keyCondition(), m_row.holds() ? m_row.identity() : heldKey(), stillThere);
}

bool RecordEngine::SaveData()
{
    m_lastError = {};
    if (!m_isDirty) {
        // Nothing to write; but a row another user changed or deleted since
        // it was read is not saved, even unchanged.
        if (!m_isNew && !m_loadFailed && m_row.holds() && !m_row.isUnchanged(m_db, &m_lastError)
            && !m_lastError.isError())
            m_lastError = changedMeanwhile(false);
        return false;
    }
    if (m_loadFailed) {
        m_lastError = DbError::other(QStringLiteral("The record could not be read from ") + m_spec.table()
                                         + QStringLiteral("; it is saved only after it has been read again."),
                                     kNoRow);
        return false;
    }
    const bool insert = m_isNew;
    if (!insert && !m_row.holds()) {
        m_lastError = DbError::other(QStringLiteral("No row of ") + m_spec.table()
                                     + QStringLiteral(" stands behind this record; nothing was saved."), kNoRow);
        return false;
    }
    // A failed save of a new record keeps the number it held.
    const int numberField = m_spec.numberedAtSave ? m_spec.fieldOfColumn(m_spec.numberColumn) : -1;
    const QVariant numberBefore = numberField >= 0 ? m_values.at(numberField) : QVariant();
    if (!runSave(insert, false)) {
        if (insert && numberField >= 0)
            m_values[numberField] = numberBefore;
        return false;
    }
    m_isNew = false;
    m_isDirty = false;
    forgetChanges();
    return true;
}

bool RecordEngine::updateRow()
{
    m_lastError = {};
    if (m_loadFailed || !m_row.holds()) {
        m_lastError = DbError::other(QStringLiteral("No row of ") + m_spec.table()
                                     + QStringLiteral(" stands behind this record; nothing was saved."), kNoRow);
        return false;
    }
    return runSave(false, true);
}

bool RecordEngine::deleteRow()
{
    m_lastError = {};
    if (!m_row.holds()) {
        m_lastError = DbError::other(QStringLiteral("No row of ") + m_spec.table()
                                     + QStringLiteral(" stands behind this record; nothing was deleted."), kNoRow);
        return false;
    }
    const std::shared_ptr<QSqlQuery> q = writeStatement(DeleteSlot, m_spec.deleteSql());
    if (!q)
        return false;
    m_row.bind(*q, 0);
    if (!q->exec()) {
        m_lastError = DbError::fromSql(q->lastError());
        q->finish();
        return false;
    }
    const int removed = q->numRowsAffected();
    q->finish();
    if (removed < 1) {
        // A row that is gone is what the delete asked for; one that another
        // user changed stays, and so does the record's hold on it.
        bool stillThere = true;
        m_lastError = changedMeanwhile(true, &stillThere);
        if (!stillThere) {
            m_lastError.number = kNoRow;
            m_row.forget();
        }
        return false;
    }
    m_row.forget();
    return true;
}

std::optional<qint64> RecordEngine::readNextNumber()
{
    const QString &t = m_spec.table();
    // Without a gap the numbers run from the smallest to the largest and
    // there are as many rows as numbers: the answer is the largest plus one,
    // from the ends of the index and the row count the table's triggers keep
    // (a table without a kept count is counted). Otherwise the index is
    // walked upwards from the smallest number to the first one whose
    // successor is free.
    if (m_nextNumberSql.isEmpty())
        m_nextNumberSql =
            QStringLiteral(
                "SELECT CASE WHEN n = 0 THEN 1 WHEN hi - lo + 1 = n THEN hi + 1 "
                "ELSE (SELECT a.%2 + 1 FROM %1 a WHERE NOT EXISTS (SELECT 1 FROM %1 b WHERE b.%2 = a.%2 + 1) "
                "ORDER BY a.%2 LIMIT 1) END "
                "FROM (SELECT coalesce((SELECT ROW_COUNT FROM ZEV_ROW_COUNT WHERE TABLE_NAME = '%1'), "
                "(SELECT COUNT(*) FROM %1)) AS n, (SELECT MIN(%2) FROM %1) AS lo, (SELECT MAX(%2) FROM %1) AS hi)")
                .arg(t, m_spec.numberColumn);
    const std::shared_ptr<QSqlQuery> q = writeStatement(NextNumberSlot, m_nextNumberSql);
    if (!q)
        return std::nullopt;
    if (!q->exec() || !q->next()) {
        m_lastError = DbError::fromSql(q->lastError());
        if (!m_lastError.isError())
            m_lastError = DbError::other(QStringLiteral("The next number of ") + t + QStringLiteral(" could not be read."));
        q->finish();
        return std::nullopt;
    }
    const qint64 next = q->value(0).toLongLong();
    q->finish();
    return next;
}

std::optional<qint64> RecordEngine::nextFreeNumber()
{
    m_lastError = {};
    return readNextNumber();
}

qint64 RecordEngine::heldNumber() const
{
    const int f = m_spec.numberColumn.isEmpty() ? -1 : m_spec.fieldOfColumn(m_spec.numberColumn);
    return f < 0 ? 0 : m_values.at(f).toLongLong();
}

std::shared_ptr<QSqlQuery> RecordEngine::lookup(const QString &sql, const QVariantList &binds, DbError *error)
{
    DbError ignored;
    DbError &e = error ? *error : ignored;
    std::shared_ptr<QSqlQuery> q = prepared(sql, sql, &e);
    if (!q)
        return nullptr;
    // Still held by the caller of an earlier lookup, who may be reading its
    // rows: this lookup runs a statement of its own.
    if (q.use_count() > 2) {
        q = std::make_shared<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            e = DbError::fromSql(q->lastError());
            return nullptr;
        }
    }
    for (int i = 0; i < binds.size(); ++i)
        q->bindValue(i, binds.at(i));
    if (!q->exec()) {
        e = DbError::fromSql(q->lastError());
        q->finish();
        return nullptr;
    }
    return q;
}

std::optional<QVariant> RecordEngine::lookupValue(const QString &sql, const QVariantList &binds, DbError *error)
{
    DbError ignored;
    DbError &e = error ? *error : ignored;
    e = {};
    const std::shared_ptr<QSqlQuery> q = lookup(sql, binds, &e);
    if (!q)
        return std::nullopt;
    std::optional<QVariant> value;
    if (q->next())
        value = q->value(0);
    else if (q->lastError().isValid())
        e = DbError::fromSql(q->lastError());
    q->finish();
    return value;
}

int RecordEngine::lookupInteger(const QString &sql, const QVariantList &binds, int fallback)
{
    const std::optional<QVariant> found = lookupValue(sql, binds);
    return !found || found->isNull() ? fallback : found->toInt();
}

int RecordEngine::stepNumber(Step step, const QString &column, int from, const QString &condition,
                             const QVariantList &binds)
{
    const bool upwards = step == Step::Next || step == Step::First;
    const bool fromHere = step == Step::Next || step == Step::Previous;
    QString sql = (upwards ? QStringLiteral("SELECT MIN(") : QStringLiteral("SELECT MAX(")) + column
                  + QStringLiteral(") FROM ") + m_spec.table();
    QStringList terms;
    QVariantList values;
    if (fromHere) {
        terms << column + (upwards ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
        values << from;
    }
    if (!condition.isEmpty()) {
        terms << condition;
        values << binds;
    }
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return lookupInteger(sql, values, fromHere ? from : 0);
}

void RecordEngine::reportDeleteError(const DbError &error)
{
    error.reportDeleteRefusal();
}
