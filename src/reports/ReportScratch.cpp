#include "ReportScratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstring>
#include <dirent.h>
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

// The temporary folder is shared with every user of the machine: anyone may
// put a link there under a name of ours. Nothing here is ever reached
// through a link, and only what the user running the program owns is
// locked or removed.
bool ownedHere(const struct stat &st) { return st.st_uid == ::geteuid(); }

enum class LockFile { New, Either, Existing };

// Takes the lock of `path` without waiting; the open file, or -1. Only a
// plain file of the user's own is locked, never one a link leads to. A lock
// file that another copy removed between our opening it and locking it is
// not ours: it no longer stands for its folder (the path may name another
// file by now, or none), so it counts as not taken.
int takeLock(const QString &path, LockFile how)
{
    const QByteArray name = QFile::encodeName(path);
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    if (how == LockFile::New)
        flags |= O_CREAT | O_EXCL;
    else if (how == LockFile::Either)
        flags |= O_CREAT;
    const int fd = ::open(name.constData(), flags, 0600);
    if (fd < 0)
        return -1;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || !ownedHere(held) || ::flock(fd, LOCK_EX | LOCK_NB) != 0
        || ::lstat(name.constData(), &named) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the folder `name` of the folder open as `parent` with everything
// in it. The folder and each one below are opened without following a link
// and must be the very folder that was looked at (`seen`), so a link put in
// its place meanwhile is never followed; a link inside is removed as a link.
bool removeTree(int parent, const char *name, const struct stat &seen)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
        ::close(fd);
        return false;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool whole = true;
    while (const dirent *entry = ::readdir(dir)) {
        const char *entryName = entry->d_name;
        if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0)
            continue;
        struct stat st {};
        if (::fstatat(fd, entryName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            whole = false;
            continue;
        }
        const bool removed = S_ISDIR(st.st_mode) ? removeTree(fd, entryName, st) : ::unlinkat(fd, entryName, 0) == 0;
        whole = whole && removed;
    }
    ::closedir(dir);
    return whole && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

// Removes `path`, a real folder of the user's own (never a link, nor what
// one leads to), with everything in it.
void removeFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !ownedHere(st))
        return;
    removeTree(AT_FDCWD, name.constData(), st);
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
        removeFolder(path);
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
            const int lock = takeLock(lockOf(path), LockFile::New);
            if (lock < 0)
                continue;
            // Only its user may look into it.
            if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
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
    // Links are listed as what they lead to and are left alone: only the
    // folders themselves are the program's.
    for (const QFileInfo &entry : temp.entryInfoList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isSymLink())
            continue;
        const QString path = entry.filePath();
        // A folder is made after its lock: one without a lock is left over.
        const int lock = takeLock(lockOf(path), LockFile::Either);
        if (lock < 0)
            continue;
        removeFolder(path);
        QFile::remove(lockOf(path));
        ::close(lock);
    }
    // Locks whose program ended before it made their folder.
    for (const QFileInfo &entry : temp.entryInfoList({pattern + QStringLiteral(".lock")}, QDir::Files | QDir::Hidden)) {
        const QString path = entry.filePath();
        const QFileInfo itsFolder(path.chopped(5));
        if (entry.isSymLink() || itsFolder.exists() || itsFolder.isSymLink())
            continue;
        const int lock = takeLock(path, LockFile::Existing);
        if (lock < 0)
            continue;
        QFile::remove(path);
        ::close(lock);
    }
}
