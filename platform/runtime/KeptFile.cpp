#include "platform/runtime/KeptFile.h"
#include <QFile>
#include <sys/stat.h>
#include <time.h>

namespace rt {

FileStamp StampOf(const QString& path)
{
    FileStamp s;
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.Valid = true;
    s.Device = quint64(st.st_dev);
    s.Inode = quint64(st.st_ino);
    s.Size = qint64(st.st_size);
    s.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ChangedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

bool StampSettled(const FileStamp& stamp)
{
    // File times come from a coarse clock (a tick of some milliseconds, whole
    // seconds on some file systems): two writes within one tick, of the same
    // size, would leave equal stamps. A file last changed two seconds ago or
    // more cannot meet that any more. A time ahead of the clock is not settled.
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    const qint64 last = std::max(stamp.ModifiedNs, stamp.ChangedNs);
    return nowNs - last >= qint64(2) * 1000000000;
}

bool ReadWholeFile(const QString& path, QByteArray* bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    return true;
}

} // namespace rt
