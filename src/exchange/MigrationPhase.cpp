#include "MigrationPhase.h"

#include "Db.h"

QString PhaseFailure::message() const
{
    QString text = QStringLiteral("%1 was not imported; %2 %3 as before.")
                       .arg(phase, tables.join(QStringLiteral(", ")),
                            tables.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    if (row > 0)
        text += QStringLiteral("\nOld row %1 of %2%3 was refused:\n%4")
                    .arg(row)
                    .arg(oldTable, key.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(key), reason);
    else
        text += QStringLiteral("\n%1: %2").arg(oldTable.isEmpty() ? phase : oldTable, reason);
    return text;
}

PhaseRun::PhaseRun(QString phase, QString progressText, QList<OldPass> passes, QStringList emptied,
                   const QSqlDatabase &old, const QSqlDatabase &target, ProgressPacer &pacer)
    : m_phase(std::move(phase)), m_progress(std::move(progressText)), m_passes(std::move(passes)),
      m_emptied(std::move(emptied)), m_old(old), m_target(target), m_pacer(pacer)
{
    m_result.phase = m_phase;
}

PhaseRun::~PhaseRun()
{
    // A phase that did not commit leaves its tables as they were.
    m_transaction.reset();
    m_queries.clear();
}

bool PhaseRun::fail(int pass, qint64 row, const QString &key, const QString &reason)
{
    m_pacer.flush();
    m_transaction.reset();
    PhaseFailure f;
    f.phase = m_phase;
    f.oldTable = pass >= 0 && pass < m_passes.size() ? m_passes.at(pass).table : QString();
    f.row = row;
    f.key = key;
    f.reason = reason;
    f.tables = m_emptied;
    m_failure = f;
    m_result.written = 0;
    return false;
}

bool PhaseRun::open()
{
    for (int i = 0; i < m_passes.size(); ++i) {
        auto rows = std::make_unique<OdbcRows>(m_old);
        const OldPass &pass = m_passes.at(i);
        if (!rows->exec(pass.query))
            return fail(i, 0, QString(), rows->error());
        if (!pass.orderedBy.isEmpty()) {
            const int column = rows->indexOf(pass.orderedBy);
            if (column < 0)
                return fail(i, 0, QString(), QStringLiteral("The old table has no column %1.").arg(pass.orderedBy));
            if (!rows->orderBy({column}, ReadingRules::codeKey))
                return fail(i, 0, QString(), rows->error());
        }
        m_queries.push_back(std::move(rows));
    }
    return true;
}

bool PhaseRun::begin(const Step &emptying)
{
    m_transaction.emplace(m_target);
    if (!m_transaction->isActive())
        return fail(-1, 0, QString(), m_transaction->error().message());
    if (emptying) {
        DbError error;
        return emptying(m_target, &error) || fail(-1, 0, QString(), error.message());
    }
    for (const QString &table : std::as_const(m_emptied)) {
        DbError error;
        if (!Db::run(m_target, QStringLiteral("DELETE FROM ") + table, {}, &error))
            return fail(-1, 0, QString(), error.message());
    }
    return true;
}

bool PhaseRun::commit(const Step &last)
{
    if (last && m_transaction) {
        DbError error;
        if (!last(m_target, &error))
            return fail(-1, 0, QString(), error.message());
    }
    // What the phase leaves in its table: a row that came again may have
    // updated the one before it, or added a version of it.
    if (m_transaction && !m_emptied.isEmpty()) {
        DbError error;
        const std::optional<QVariant> rows =
            Db::scalar(m_target, QStringLiteral("SELECT COUNT(*) FROM ") + m_emptied.first(), {}, &error);
        if (!rows)
            return fail(-1, 0, QString(), error.message());
        m_result.written = rows->toLongLong();
    }
    if (!m_transaction || !m_transaction->commit()) {
        const QString why = m_transaction ? m_transaction->error().message() : QStringLiteral("No transaction is open.");
        return fail(-1, 0, QString(), why);
    }
    m_transaction.reset();
    return true;
}
