#pragma once

#include "DbError.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// Who answers the code-to-name lookup for each help code. The core knows no
// master class; the application registers, per help code, a function over the
// shared record instance of that code's class, and one function over the code
// lists. A help code without a resolver has no names.
namespace HelpResolvers {

struct Answer {
    QString name;
    // The code as the master stores it, written back into the field by the
    // help codes that show a stored code in place of the typed one.
    std::optional<QString> storedCode;
    // Set when the database failed: the code may well have a name.
    std::optional<DbError> error;
    // The connection (by name) the name was read through, whose own file
    // holds the rows it was read from. The name of an empty code is kept
    // for the next lookups only until that file or connection sees a write
    // (Db::WriteWatch); one read through none is not kept.
    QString readThrough;
};

// The answer of a name read through the connection named `readThrough`: the
// name, or, when `error` says the read failed, that failure and no name.
Answer answer(const QString &name, const DbError &error, const QString &readThrough);

// `code` is the converted code: a qint32 for the help codes that take a
// number, the text otherwise. `argument` is the field's help argument.
using Resolver = std::function<Answer(const QVariant &code, const QString &argument)>;
// The text of `code` in the code list `codeType`; `condition`, when not
// empty, is the code list's filter for this one lookup.
using CodeListResolver = std::function<Answer(const QString &codeType, const QString &code, const QString &condition)>;

void set(int helpCode, Resolver resolver);
void setCodeList(CodeListResolver resolver);
const Resolver *find(int helpCode);
const CodeListResolver *codeList();
void clear();
// Changes whenever a resolver is set or the resolvers are cleared.
int generation();

} // namespace HelpResolvers
