#include "clsParameterMaster.h"

#include "Db.h"
#include "MasterLists.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <memory>

const MasterTableSpec &clsParameterMaster::Spec()
{
    static const MasterTableSpec spec = [] {
        MasterColumn code{QStringLiteral("Code"), MasterColumnType::Text};
        MasterColumn type{QStringLiteral("CodeType"), MasterColumnType::Text};
        code.keepOnClear = type.keepOnClear = true;
        auto s = MasterTableSpec::plain(MasterConnection::Master, QStringLiteral("ParameterMaster"),
                                        {QStringLiteral("CodeID"), MasterColumnType::Int},
                                        {code, {QStringLiteral("Description"), MasterColumnType::Text}, type,
                                         {QStringLiteral("Remarks"), MasterColumnType::Text}});
        s.confirmDelete = true;
        s.deleteClearsMembers = false;
        s.retry = MasterRetry::RenumberNewKey;
        s.proposal = MasterProposal::MaxPlusOne;
        // CodeID is the table's whole-number key, so its largest value is the
        // largest val(CodeID), read from the key instead of from every row.
        s.proposalExpression = QStringLiteral("CodeID");
        return s;
    }();
    return spec;
}

clsParameterMaster::clsParameterMaster() : MasterRecord(Spec()) {}

void clsParameterMaster::setCodeID(int id)
{
    if (id == 0) {
        storeKey(0);
        ClearData();
        setIsDirty(true);
        return;
    }
    if (id == CodeID() && !mustReadAgain())
        return;
    storeKey(id);
    load(id, QString(), QString());
    setIsDirty(false);
}

void clsParameterMaster::setCode(const QString &code)
{
    assignKeyColumn(QStringLiteral("Code"), code);
}

void clsParameterMaster::setCodetype(const QString &type)
{
    assignKeyColumn(QStringLiteral("CodeType"), type);
}

void clsParameterMaster::assignKeyColumn(const QString &column, const QString &value)
{
    if (value.isEmpty()) {
        storeValue(column, QString());
        ClearData();
        setIsDirty(true);
        return;
    }
    if (value == text(column) && !mustReadAgain())
        return;
    storeValue(column, value);
    // The row of the held type and code, one of them just assigned.
    load(0, Code(), Codetype());
    setIsDirty(false);
}

void clsParameterMaster::setSQLfilter(const QString &condition)
{
    const QString held = condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition;
    if (held == m_filter)
        return;
    m_filter = held;
    setIsDirty(true);
}

void clsParameterMaster::clearExtra()
{
    storeKey(0);
    m_filter.clear();
}

void clsParameterMaster::loadExtra(const QSqlRecord &row)
{
    // Unlike the other masters, the keys come from the row.
    storeKey(row.value(QStringLiteral("CodeID")).toInt());
}

bool clsParameterMaster::load(int id, const QString &code, const QString &type)
{
    const bool byCode = !code.isEmpty();
    const QString sql = (byCode ? QStringLiteral("SELECT * FROM ParameterMaster WHERE CodeType = ? AND Code = ?")
                                : QStringLiteral("SELECT * FROM ParameterMaster WHERE CodeID = ?"))
                        + m_filter;
    DbError error;
    const bool dirty = IsDirty();
    const std::shared_ptr<QSqlQuery> query = statement(sql, byCode ? QVariantList{type, code} : QVariantList{id}, &error);
    const bool ran = query != nullptr;
    if (ran) {
        loadFrom(*query);
        query->finish();
    } else {
        // A broken filter or a lost connection: say so, and hold no other row.
        error.report();
        loadFailedWith(error);
    }
    setIsDirty(dirty);
    return ran;
}

void clsParameterMaster::GetData(int id, const QString &code, const QString &type)
{
    load(id, code, type);
}

int clsParameterMaster::FindId(const QString &type, const QString &code)
{
    // Found or not, the instance holds the code it looked for, so that a
    // save or delete that follows acts on that code and no other.
    storeValue(QStringLiteral("CodeType"), type);
    storeValue(QStringLiteral("Code"), code);
    if (!load(0, code, type))
        return -1;
    return IsNew() ? -1 : CodeID();
}

bool clsParameterMaster::insertRow(DbError *error)
{
    // A new row takes the next free number at the moment it is written.
    const std::optional<QString> id = proposeCode(error);
    if (!id)
        return false;
    storeKey(id->toInt());
    return MasterRecord::insertRow(error);
}

bool clsParameterMaster::deleteRows(DbError *error)
{
    return runOnReadRow(QStringLiteral("DELETE FROM ParameterMaster WHERE CodeType = ? AND Code = ?"),
                        {Codetype(), Code()}, error,
                        QStringLiteral("The code type %1 holds no code %2.").arg(Codetype(), Code()), true);
}

QString clsParameterMaster::rowName() const
{
    return QStringLiteral("The code %1 of the code type %2").arg(Code().trimmed(), Codetype().trimmed());
}

namespace {

// The texts of the empty code, by code type and filter, as read on the
// connection watched: every new return asks for them, for each of its code
// boxes, and they are read once. Any write of the code lists through this
// class forgets them, and so does any write the connection makes or
// another connection commits to the master file (the watch's look before
// each of them).
struct EmptyCodeTexts {
    Db::WriteWatch written;
    QHash<QString, QString> texts;
};

EmptyCodeTexts &emptyCodeTexts()
{
    static EmptyCodeTexts kept;
    return kept;
}

void forgetEmptyCodeTexts()
{
    emptyCodeTexts().texts.clear();
}

} // namespace

QString clsParameterMaster::GetVal(const QString &type, const QString &code, DbError *failure)
{
    if (failure)
        *failure = {};
    QString emptyKey;
    if (code.isEmpty()) {
        EmptyCodeTexts &kept = emptyCodeTexts();
        // A connection opened anew reads them again, and so does a write of
        // any window or copy of the program since the last look.
        if (kept.written.renew(database()))
            kept.texts.clear();
        emptyKey = type + QChar(0) + m_filter;
        if (const auto known = kept.texts.constFind(emptyKey); known != kept.texts.cend())
            return *known;
    }
    DbError error;
    const QString text =
        statementValue(QStringLiteral("SELECT Description FROM ParameterMaster WHERE trim(Code) = ? AND trim(CodeType) = ?")
                           + m_filter,
                       {code, type}, &error)
            .value_or(QVariant())
            .toString();
    if (error.isError()) {
        if (failure)
            *failure = error;
        return {};
    }
    if (!emptyKey.isEmpty())
        emptyCodeTexts().texts.insert(emptyKey, text);
    return text;
}

bool clsParameterMaster::SaveData()
{
    forgetEmptyCodeTexts();
    return MasterRecord::SaveData();
}

bool clsParameterMaster::deleteRecord(bool ask)
{
    forgetEmptyCodeTexts();
    return MasterRecord::deleteRecord(ask);
}

std::optional<std::pair<QString, QVariantList>> clsParameterMaster::codeCondition() const
{
    return std::pair{QStringLiteral("CodeType = ? AND Code = ?"), QVariantList{Codetype(), Code()}};
}

QSqlQuery clsParameterMaster::GetRS(const QString &type)
{
    return MasterLists::open(database(),
                             QStringLiteral("SELECT Description FROM ParameterMaster WHERE trim(CodeType) = ?"), {type});
}

QSqlQuery clsParameterMaster::POPgR()
{
    return MasterLists::open(database(),
                             QStringLiteral("SELECT Code, CodeType, Description FROM ParameterMaster WHERE CodeType = '7'"));
}

bool clsParameterMaster::SetVal(const QString &type, const QString &code, const QString &text)
{
    forgetEmptyCodeTexts();
    QSqlQuery query(database());
    return Db::exec(query, QStringLiteral("UPDATE ParameterMaster SET Description = ? WHERE Code = ? AND CodeType = ?"),
                    {text, code, type})
           && query.numRowsAffected() > 0;
}

QList<std::pair<QString, int>> clsParameterMaster::ListedCodes(const QString &type, const QString &codes,
                                                                DbError *error)
{
    if (error)
        *error = {};
    QList<std::pair<QString, int>> listed;
    QString compact = codes;
    compact.remove(QLatin1Char(' '));
    if (compact.isEmpty())
        return listed;
    const QStringList wanted = compact.split(QLatin1Char(','));
    QStringList marks;
    QVariantList binds{type};
    for (const QString &c : wanted) {
        marks << QStringLiteral("?");
        binds << c;
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!Db::exec(query,
                  QStringLiteral("SELECT Description, Code FROM ParameterMaster WHERE trim(CodeType) = ? AND Code IN (%1)")
                      .arg(marks.join(QLatin1Char(','))),
                  binds, error))
        return listed;
    while (query.next())
        listed.append({query.value(0).toString(), static_cast<int>(Db::val(query.value(1).toString()))});
    // A read that breaks off lists nothing rather than part of the codes.
    if (query.lastError().isValid()) {
        if (error)
            *error = DbError::fromSql(query.lastError());
        listed.clear();
    }
    return listed;
}

clsParameterMaster &gParameterMaster()
{
    static std::unique_ptr<clsParameterMaster> instance;
    // A new instance when the master connection it was made on has gone.
    if (!instance || !instance->database().isOpen())
        instance = std::make_unique<clsParameterMaster>();
    return *instance;
}
