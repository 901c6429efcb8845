/*
 * Starts desktop programs through a replaceable launcher. The launcher is kept in one
 * function-local static, so start() always goes through whatever setLauncher installed last. By
 * default the program is started detached, with the home directory as its working directory.
 */
#include "ExternalProgram.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments, QDir::homePath());
}

ExternalProgram::Launcher &launcher()
{
    // Created on first use, so a replacement set before any start() is the one used.
    static ExternalProgram::Launcher current = startDetached;
    return current;
}

} // namespace

bool ExternalProgram::start(const QString &program, const QStringList &arguments)
{
    return launcher()(program, arguments);
}

QString ExternalProgram::locate(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

void ExternalProgram::setLauncher(Launcher replacement)
{
    // An empty std::function would throw when called, so it is swapped for the real launcher
    // instead.
    launcher() = replacement ? std::move(replacement) : Launcher(startDetached);
}
