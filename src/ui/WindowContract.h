#pragma once

#include <QString>

class QObject;

// The members that the toolbar, the control wrappers and the pop-up windows
// call by name on a window. A window without the member is not affected.
namespace WindowContract {

// Whether the window has an invokable member `name` taking no arguments
// (or one QString when `withText` is set).
bool has(const QObject *window, const char *name, bool withText = false);

// Calls `name()` when the window has it. Returns whether it was called.
// A failure thrown out of the member is reported, not swallowed.
bool call(QObject *window, const char *name);
// Calls `name(text)` (for LookUpResult).
bool callWithText(QObject *window, const char *name, const QString &text);

// The window's IsDirty property; false when it has none.
bool isDirty(const QObject *window);
// Sets IsDirty when the window has that property.
bool setDirty(QObject *window, bool dirty);

} // namespace WindowContract
