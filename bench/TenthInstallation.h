#pragma once

// An installation a tenth the size of the one measured, made by the data
// generator in the same run, for the growth figures of a benchmark.

#include "Generator.h"

#include <QTemporaryDir>
#include <cstdio>

class TenthInstallation
{
public:
    // Generates, at `scale` (a tenth of the measured installation's), an
    // installation in a temporary folder; its data sources are registered in
    // a configuration folder of its own.
    bool make(double scale, QString *error)
    {
        if (!m_folder.isValid() || !m_config.isValid()) {
            *error = QStringLiteral("no temporary folder for the installation a tenth the size");
            return false;
        }
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        if (!Generator::ensureInstallation(m_folder.path(), error))
            return false;
        Generator generator(m_folder.path(), scale);
        if (!generator.run(error))
            return false;
        std::fprintf(stderr, "an installation at scale %g made in %s\n", scale, qPrintable(m_folder.path()));
        return true;
    }
    QString folder() const { return m_folder.path(); }
    const QTemporaryDir &config() const { return m_config; }

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_config;
};
