#include "ReportScratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each folder has a lock file beside it, locked before the folder is made
// and held while the program runs. The system lets go of a program's locks
// when it ends, however it ends: a folder whose lock can be taken belongs
// to a program that no longer runs.
QString lockOf(const QString &folder) { return folder + QStringLiteral(".lock"); }

// Takes the lock of `path` without waiting; the open file, or -1. A lock
// file that another copy removed between our opening it and locking it is
// not ours: it no longer stands for its folder (the path may name another
// file by now, or none), so it counts as not taken.
int takeLock(const QString &path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || ::stat(name.constData(), &named) != 0
        || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The system's temporary folder; empty when it names no folder that is
// there (QDir::tempPath() is then empty, which QDir takes for the current
// folder: the program would make and clear folders wherever it was started).
QString temporaryFolder()
{
    const QString path = QDir::tempPath();
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
        return {};
    return path;
}

struct Scratch {
    int lock = -1;
    QString path;

    ~Scratch()
    {
        if (path.isEmpty())
            return;
        QDir(path).removeRecursively();
        QFile::remove(lockOf(path));
        ::close(lock);
    }
};

Scratch &scratch()
{
    static Scratch made = [] {
        Scratch s;
        ReportScratch::removeLeftovers();
        const QString folder = temporaryFolder();
        if (folder.isEmpty())
            return s;
        const QDir temp(folder);
        for (int attempt = 0; attempt < 8 && s.path.isEmpty(); ++attempt) {
            const QString path = temp.filePath(QLatin1String(ReportScratch::kPrefix)
                                               + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
                                               + QString::number(QRandomGenerator::global()->generate(), 36));
            if (temp.exists(path) || QFile::exists(lockOf(path)))
                continue;
            const int lock = takeLock(lockOf(path), true);
            if (lock < 0)
                continue;
            if (!temp.mkdir(path)) {
                QFile::remove(lockOf(path));
                ::close(lock);
                continue;
            }
            s.lock = lock;
            s.path = path;
        }
        return s;
    }();
    return made;
}

// Leftovers are removed as the program starts, before any report is made.
void removeAtStart() { ReportScratch::removeLeftovers(); }
Q_COREAPP_STARTUP_FUNCTION(removeAtStart)

} // namespace

QString ReportScratch::folder() { return scratch().path; }

void ReportScratch::removeLeftovers()
{
    const QString folder = temporaryFolder();
    if (folder.isEmpty())
        return;
    const QDir temp(folder);
    const QString pattern = QLatin1String(kPrefix) + QLatin1Char('*');
    for (const QString &name : temp.entryList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString path = temp.filePath(name);
        // A folder is made after its lock: one without a lock is left over.
        const int lock = takeLock(lockOf(path), true);
        if (lock < 0)
            continue;
        QDir(path).removeRecursively();
        QFile::remove(lockOf(path));
        ::close(lock);
    }
    // Locks whose program ended before it made their folder.
    for (const QString &name : temp.entryList({pattern + QStringLiteral(".lock")}, QDir::Files | QDir::Hidden)) {
        const QString path = temp.filePath(name);
        if (temp.exists(path.chopped(5)))
            continue;
        const int lock = takeLock(path, false);
        if (lock < 0)
            continue;
        QFile::remove(path);
        ::close(lock);
    }
}
