#pragma once

// For tests that link the data generator: the test's program folder filled
// as a generated installation and opened as the program opens it.

#include "Generator.h"
#include "modNew.h"

#include <QFile>
#include <QString>

// Generates an installation at `scale` into `folder` (a TestHome's) and opens
// its connections through the installation's own registry, as the program
// started with the variables the generator names does (TestHome puts the
// test's registry back). False with `error` set when that fails.
inline bool openGeneratedInstallation(const QString &folder, double scale, QString *error)
{
    if (!Generator::ensureInstallation(folder, error))
        return false;
    Generator generator(folder, scale);
    if (!generator.run(error))
        return false;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Generator::configFolder(folder)));
    if (!modNew::ReadConfiguration() || !modNew::OpenConnections()) {
        *error = QStringLiteral("the generated installation in %1 does not open").arg(folder);
        return false;
    }
    return true;
}
