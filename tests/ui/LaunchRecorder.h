#pragma once

#include "ExternalProgram.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtGlobal>

// Stands in for the desktop while a test runs: the search path holds only
// the programs the test installs, and every start is recorded, not made.
class LaunchRecorder
{
public:
    struct Launch {
        QString program;
        QStringList arguments;
    };

    LaunchRecorder()
        : m_oldPath(qgetenv("PATH"))
    {
        qputenv("PATH", m_bin.path().toLocal8Bit());
        ExternalProgram::setLauncher([this](const QString &program, const QStringList &arguments) {
            launches.append({program, arguments});
            return succeed;
        });
    }
    ~LaunchRecorder()
    {
        ExternalProgram::setLauncher({});
        qputenv("PATH", m_oldPath);
    }
    LaunchRecorder(const LaunchRecorder &) = delete;
    LaunchRecorder &operator=(const LaunchRecorder &) = delete;

    // Puts a program of that name on the search path; returns its path.
    QString install(const QString &name, bool executable = true)
    {
        const QString path = m_bin.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        file.setPermissions(permissions);
        return path;
    }

    QList<Launch> launches;
    // What the stand-in launcher answers.
    bool succeed = true;

private:
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};
