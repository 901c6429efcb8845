#include "HelpLookup.h"

#include "Db.h"
#include "Global.h"
#include "HelpResolvers.h"
#include "MDIMain.h"
#include "WindowContract.h"
#include "frmGrid.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <optional>

namespace {

// How a help code takes the code it is given.
enum class Conversion {
    Text,    // as typed
    Strict,  // a 32-bit whole number; text that is not a number has no name
    Lenient, // the leading number rounded; text without one reads as 0
};

struct Rule {
    Conversion conversion = Conversion::Text;
    bool showsStoredCode = false; // the field is rewritten with the stored code
};

const QHash<int, Rule> &rules()
{
    static const QHash<int, Rule> table{
        {1, {Conversion::Strict}},        {2, {}},  {3, {}}, {4, {}},
        {5, {Conversion::Strict, true}},  {6, {Conversion::Strict}},
        {7, {}},                          {8, {}},  {9, {Conversion::Text, true}},
        {10, {Conversion::Lenient}},      {11, {Conversion::Lenient}},
        {12, {Conversion::Lenient}},      {13, {}}, {15, {}}, {16, {}},
        {17, {Conversion::Strict}},       {19, {}}, {20, {Conversion::Text, true}},
        {91, {}},                         {92, {}}, {93, {}},
    };
    return table;
}

// The code lists behind the help codes of a fixed code type.
const QHash<int, QString> &codeTypes()
{
    static const QHash<int, QString> table{
        {51, "3"},   {52, "24"},  {53, "4"},   {54, "23"},  {56, "6"},   {57, "2"},   {58, "7"},
        {59, "25"},  {60, "50"},  {61, "51"},  {62, "10"},  {63, "12"},  {64, "13"},  {65, "55"},
        {66, "9"},   {67, "56"},  {68, "17"},  {69, "18"},  {70, "57"},  {71, "70"},  {72, "19"},
        {73, "8"},   {101, "14"}, {102, "15"}, {103, "60"}, {104, "5"},  {105, "02"},
    };
    return table;
}

// The code-list help codes whose field condition also limits the codes named.
bool filtersCodeList(int helpCode)
{
    return helpCode == 57 || helpCode == 61;
}

constexpr int kCodeOfGivenType = 18;

std::optional<qint32> toInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // halves to even, as the whole-number conversion does
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

std::optional<QVariant> convert(Conversion conversion, const QString &code)
{
    switch (conversion) {
    case Conversion::Text:
        return QVariant(code);
    case Conversion::Strict: {
        bool ok = false;
        const double v = code.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        const auto n = toInt32(v);
        return n ? std::optional<QVariant>(QVariant(*n)) : std::nullopt;
    }
    case Conversion::Lenient: {
        const auto n = toInt32(Db::val(code));
        return n ? std::optional<QVariant>(QVariant(*n)) : std::nullopt;
    }
    }
    return std::nullopt;
}

struct LastFailure {
    bool failed = false;
    DbError error;
};
LastFailure &lastFailure()
{
    static LastFailure f;
    return f;
}

std::function<QObject *()> &activeWindowProvider()
{
    static std::function<QObject *()> provider;
    return provider;
}

HelpResolvers::Answer answerFor(int helpCode, const QString &code, const QString &argument, const QString &condition)
{
    if (helpCode == kCodeOfGivenType || codeTypes().contains(helpCode)) {
        const auto *resolver = HelpResolvers::codeList();
        if (!resolver)
            return {};
        const QString type = helpCode == kCodeOfGivenType ? argument : codeTypes().value(helpCode);
        return (*resolver)(type, code, filtersCodeList(helpCode) ? condition : QString());
    }
    const auto rule = rules().constFind(helpCode);
    if (rule == rules().cend())
        return {};
    const auto *resolver = HelpResolvers::find(helpCode);
    if (!resolver)
        return {};
    const auto converted = convert(rule->conversion, code);
    if (!converted)
        return {};
    HelpResolvers::Answer answer = (*resolver)(*converted, argument);
    if (!rule->showsStoredCode)
        answer.storedCode.reset();
    return answer;
}

// The names of the empty code, by help code, argument and condition, as
// looked up by the resolvers of the held generation on the connections held:
// a new return, and every return whose code boxes are empty, asks for them
// again and again, and they are looked up once. None outlives a write to
// the file of the connection it was read through (the file whose tables a
// resolver's record reads), by that connection or any other.
struct EmptyCodeNames {
    Db::ConnectionMark main, master;
    int resolvers = -1;
    struct Kept {
        QString name;
        QString readThrough;
    };
    QHash<QString, Kept> names;
    // The writes seen by each connection the names were read through.
    std::map<QString, Db::WriteWatch> watches;

    // The name kept for the key; nothing when it must be looked up.
    std::optional<QString> find(const QString &key)
    {
        // Both marks are renewed, whichever changed.
        const bool mainOpened = main.renew(gConnMain());
        const bool masterOpened = master.renew(gConnMaster());
        if (mainOpened || masterOpened || resolvers != HelpResolvers::generation()) {
            names.clear();
            resolvers = HelpResolvers::generation();
        }
        const auto known = names.constFind(key);
        if (known == names.cend()) {
            // The connections are looked at before the resolver reads, so
            // that what it reads is at least as new as their last look.
            for (const QString &connection : {kConnMain, kConnMaster})
                stillFresh(connection);
            return std::nullopt;
        }
        const QString connection = known->readThrough;
        if (!stillFresh(connection))
            return std::nullopt;
        return known->name;
    }

    // Looks at a connection; false when it, or its file, saw a write since
    // the last look, and the names read through it are dropped.
    bool stillFresh(const QString &connection)
    {
        if (!watches[connection].renew(QSqlDatabase::database(connection, false)))
            return true;
        names.removeIf([&connection](const auto &kept) { return kept.value().readThrough == connection; });
        return false;
    }

    void keep(const QString &key, const HelpResolvers::Answer &answer)
    {
        if (!answer.readThrough.isEmpty())
            names.insert(key, {answer.name, answer.readThrough});
    }
};

EmptyCodeNames &emptyCodeNames()
{
    static EmptyCodeNames kept;
    return kept;
}

// The resolver's answer for a code, a failure inside it as its error.
HelpResolvers::Answer ask(int helpCode, const QString &code, const QString &argument, const QString &condition)
{
    try {
        return answerFor(helpCode, code, argument, condition);
    } catch (const std::exception &e) {
        HelpResolvers::Answer failed;
        failed.error = DbError::other(QString::fromLocal8Bit(e.what()));
        return failed;
    }
}

} // namespace

QString modNew::GetHelpDescription(int helpCode, const QString &code, QLineEdit *field, const QString &argument,
                                   const QString &condition)
{
    lastFailure() = {};
    QString emptyKey;
    if (code.isEmpty()) {
        emptyKey = QString::number(helpCode) + QChar(0) + argument + QChar(0) + condition;
        if (const std::optional<QString> known = emptyCodeNames().find(emptyKey))
            return *known;
    }
    const HelpResolvers::Answer answer = ask(helpCode, code, argument, condition);
    if (answer.error) {
        lastFailure() = {true, *answer.error};
        return QString();
    }
    if (field && answer.storedCode)
        field->setText(*answer.storedCode);
    // An answer that rewrites the field is looked up each time.
    else if (!emptyKey.isEmpty() && !answer.storedCode)
        emptyCodeNames().keep(emptyKey, answer);
    return answer.name;
}

bool modNew::LastLookupFailed()
{
    return lastFailure().failed;
}

DbError modNew::LastLookupError()
{
    return lastFailure().error;
}

bool modNew::LooksUpOnMainConnection(int helpCode)
{
    static const QSet<int> onMain{10, 11, 19, 20, 91, 92, 93};
    return onMain.contains(helpCode);
}

void modNew::setActiveWindowProvider(std::function<QObject *()> provider)
{
    activeWindowProvider() = std::move(provider);
}

QObject *modNew::ActiveLookupWindow()
{
    if (activeWindowProvider())
        return activeWindowProvider()();
    if (MDIMain *main = MDIMain::current())
        return main->activeChild();
    return QApplication::activeWindow();
}

std::optional<QString> modNew::ShowLookup(int helpCode, QLineEdit *field, const QString &condition, bool isKeyField,
                                          const QString &argument)
{
    if (!field)
        return std::nullopt;
    frmGrid &grid = frmGrid::shared();
    grid.searchString = field->text();
    grid.conGrid = LooksUpOnMainConnection(helpCode) ? gConnMain() : gConnMaster();
    grid.WhereStatement = condition;
    grid.ShowHelp(helpCode);

    const QString value = grid.ReturnedValue.toString().trimmed();
    // Let the closed window go before the field is touched.
    QCoreApplication::processEvents();
    if (value.isEmpty())
        return std::nullopt;

    // The chosen code is read before the field is touched: one that cannot
    // be read is told, and the field, with what its text drives, stays as
    // it was. The grid has applied the field's condition already.
    lastFailure() = {};
    const HelpResolvers::Answer answer = ask(helpCode, value, argument, QString());
    if (answer.error) {
        answer.error->reportRead();
        return std::nullopt;
    }
    field->setText(value);
    if (answer.storedCode)
        field->setText(*answer.storedCode);
    const QString name = answer.name;
    // A code of a code list being maintained stays even without a name, and
    // so does a key picked from its own table: its row stands, whatever its
    // name (a return imported without one), and the window loads it.
    if (helpCode != kCodeOfGivenType && !isKeyField && name.isEmpty())
        field->setText(QString());
    field->setFocus();
    if (isKeyField) {
        if (QObject *window = ActiveLookupWindow())
            WindowContract::call(window, "Pro_GetData");
    }
    return name;
}
