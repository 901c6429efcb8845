#pragma once

#include "DbError.h"

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QObject;

// The code-to-name lookup: every coded field has a help code that says what
// kind of code it holds, which names it and which lookup window lists it.
namespace modNew {
// The name of `code` under `helpCode`; empty when it has none. Rules for 5, 9, 20 rewrite `field`'s text.
QString GetHelpDescription(int helpCode, const QString &code, QLineEdit *field = nullptr, const QString &argument = QString(), const QString &condition = QString());
// Runs the lookup grid for a field, writes back the chosen code and returns
// its name (empty when it has none). Nothing when no code was chosen (the
// grid closed with Escape or its close box), or when the chosen code could
// not be read (told): the field is then as it was, and so must be what
// stands beside it.
std::optional<QString> ShowLookup(int helpCode, QLineEdit *field, const QString &condition = QString(), bool isKeyField = false, const QString &argument = QString());

// Whether the last GetHelpDescription came back empty because the database
// failed rather than because the code has no name; LastLookupError says how.
// Callers report such a failure (DbError::report) instead of "Invalid Code".
// ShowLookup reports its own failures and leaves this false.
bool LastLookupFailed();
DbError LastLookupError();

// The window whose Pro_GetData a lookup on a key field calls: the main
// window's active child window (the application's active window when there is
// no main window). Tests may name another.
void setActiveWindowProvider(std::function<QObject *()> provider);
QObject *ActiveLookupWindow();

// Help codes whose lookup rows live in the main database.
bool LooksUpOnMainConnection(int helpCode);
}
