#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The one way the program starts another program of the desktop (the
// system-information program, the web browser, the mail client). Tests put
// a recorder in place of the launcher, so no real program is ever started.
namespace ExternalProgram {

// Starts `program` with `arguments` on its own, without waiting for it.
// Returns whether it was started.
using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;

bool start(const QString &program, const QStringList &arguments = {});

// The full path of an executable of that name on the search path, or the
// empty text when none is installed.
QString locate(const QString &name);

// Replaces the launcher; an empty one restores the real one.
void setLauncher(Launcher launcher);

} // namespace ExternalProgram
