// zevkul-generate DIR [--scale F] [--seed N]
// zevkul-generate --old-database FILE [--scale F] [--seed N]
//
// Fills the installation in DIR with fictional data at realistic volumes
// times F (1 by default), creating the installation first when DIR holds
// none (its data sources registered in DIR/config, never in the user's own
// registry); or writes FILE anew as a database of the previous system (SQLite),
// at the same volumes, for the migration. The same scale and seed always
// give the same data.

#include "Generator.h"
#include "OldGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zevkul-generate DIR [--scale F] [--seed N]\n"
                         "       zevkul-generate --old-database FILE [--scale F] [--seed N]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString folder;
    QString oldDatabase;
    double scale = 1.0;
    quint64 seed = Generator::kDefaultSeed;
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = args[++i].toDouble(&ok);
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toULongLong(&ok);
        else if (args[i] == QLatin1String("--old-database") && i + 1 < args.size())
            oldDatabase = args[++i];
        else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            folder = args[i];
        else
            return usage();
        if (!ok || scale <= 0)
            return usage();
    }
    if (!oldDatabase.isEmpty()) {
        if (!folder.isEmpty())
            return usage();
        QElapsedTimer timer;
        timer.start();
        OldGenerator generator(QFileInfo(oldDatabase).absoluteFilePath(), scale, seed);
        generator.onTableDone = [](const QString &table, qint64 rows, double seconds) {
            std::printf("%-22s %9lld rows %7.2f s\n", qPrintable(table), static_cast<long long>(rows), seconds);
            std::fflush(stdout);
        };
        QString error;
        if (!generator.run(&error)) {
            std::fprintf(stderr, "zevkul-generate: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s written in %.1f s\n", qPrintable(oldDatabase), double(timer.elapsed()) / 1000.0);
        return 0;
    }
    if (folder.isEmpty())
        return usage();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "zevkul-generate: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    folder = QDir(folder).absolutePath();

    QString error;
    if (!Generator::ensureInstallation(folder, &error)) {
        std::fprintf(stderr, "zevkul-generate: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    Generator generator(folder, scale, seed);
    generator.onTableDone = [](const Generator::TableCount &c) {
        std::printf("%-22s %9lld rows %7.2f s\n", qPrintable(c.table), static_cast<long long>(c.rows), c.seconds);
        std::fflush(stdout);
    };
    if (!generator.run(&error)) {
        std::fprintf(stderr, "zevkul-generate: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s filled in %.1f s\n", qPrintable(folder), double(timer.elapsed()) / 1000.0);
    // Its data sources are registered in a registry of its own, which the
    // program reads under these two variables.
    std::printf("Open it with: ZEVKUL_HOME=%s XDG_CONFIG_HOME=%s %s/zevkul\n", qPrintable(folder),
                qPrintable(Generator::configFolder(folder)), qPrintable(QCoreApplication::applicationDirPath()));
    return 0;
}
