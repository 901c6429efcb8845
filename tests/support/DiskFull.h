#pragma once

#include <QString>
#include <QtGlobal>

// A disk that fills up, for the files this process writes under one folder:
// once `room` more bytes have gone to them, a write takes what still fits
// and every later one fails with ENOSPC ("No space left on device"), as the
// system's own write does on a full disk. Other files are written as ever.
// The test program's write(), pwrite() and pwrite64() (the database's
// writes) stand in front of the C library's for this; a test program that
// uses it lists DiskFull.cpp among its sources.
class DiskFull
{
public:
    DiskFull(const QString &folder, qint64 room);
    ~DiskFull();
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;
};
