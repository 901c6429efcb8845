#include "DiskFull.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_full{false};
std::atomic<long long> g_room{0};
// The folder with a trailing separator, as the system names open files.
char g_folder[PATH_MAX];
size_t g_folderLength = 0;

using WriteFunction = ssize_t (*)(int, const void *, size_t);

WriteFunction systemWrite()
{
    static const auto next = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    return next;
}

bool isUnderFolder(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t n = readlink(link, path, sizeof path);
    return n > 0 && size_t(n) >= g_folderLength && std::memcmp(path, g_folder, g_folderLength) == 0;
}

// Runs a write of `size` bytes to `fd` through `write`: as asked when the
// disk is not full or the file lies elsewhere; else only what still fits,
// and not at all (-1 with ENOSPC) when nothing does.
template<typename Write>
ssize_t limited(int fd, size_t size, const Write &write)
{
    if (!g_full.load() || !isUnderFolder(fd))
        return write(size);
    const long long room = g_room.load();
    if (room <= 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = write(std::min<size_t>(size, size_t(room)));
    if (written > 0)
        g_room -= written;
    return written;
}

using PositionedWrite = ssize_t (*)(int, const void *, size_t, __off64_t);

PositionedWrite systemPwrite(const char *name)
{
    return reinterpret_cast<PositionedWrite>(dlsym(RTLD_NEXT, name));
}

PositionedWrite systemPwrite()
{
    static const auto f = systemPwrite("pwrite");
    return f;
}

PositionedWrite systemPwrite64()
{
    static const auto f = systemPwrite("pwrite64");
    return f;
}

} // namespace

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    return limited(fd, size, [&](size_t n) { return systemWrite()(fd, data, n); });
}

extern "C" ssize_t pwrite(int fd, const void *data, size_t size, __off_t offset)
{
    return limited(fd, size, [&](size_t n) { return systemPwrite()(fd, data, n, offset); });
}

extern "C" ssize_t pwrite64(int fd, const void *data, size_t size, __off64_t offset)
{
    return limited(fd, size, [&](size_t n) { return systemPwrite64()(fd, data, n, offset); });
}

DiskFull::DiskFull(const QString &folder, qint64 room)
{
    const QByteArray path = QFileInfo(folder).canonicalFilePath().toLocal8Bit() + '/';
    g_folderLength = std::min<size_t>(size_t(path.size()), sizeof g_folder);
    std::memcpy(g_folder, path.constData(), g_folderLength);
    g_room = room;
    systemWrite();
    systemPwrite();
    systemPwrite64();
    g_full = true;
}

DiskFull::~DiskFull()
{
    g_full = false;
}
