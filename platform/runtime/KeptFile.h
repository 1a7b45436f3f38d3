#pragma once
// A small file read once and kept: the settings files are asked for one key
// at a time, and each ask would otherwise open, read and parse the whole
// file again. Every read still looks at the file, so a change made by another
// program (or another copy of this one) is seen at the next read:
//
//   - the file's identity, size and change times (one stat) unchanged since
//     the kept read, and changed longer ago than the file system's clock can
//     tell two writes apart: the kept bytes stand without reading;
//   - otherwise the file is read; bytes equal to the kept ones keep their
//     parsed form, other bytes are parsed anew.
//
// The parsed form is whatever the caller makes of the bytes (Parse); Read
// hands out the kept one, shared, never changed in place. Safe from any
// thread. A write of the caller's own is told with Wrote, so the next read
// finds the bytes it wrote without parsing them again.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

namespace rt {

// What one stat tells of a file: equal stamps, unchanged file (within the
// limits above). Valid false when the file is not there or cannot be stat'ed.
struct FileStamp {
    bool Valid = false;
    quint64 Device = 0, Inode = 0;
    qint64 Size = 0;
    qint64 ModifiedNs = 0, ChangedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const QString& path);
// True when the file's last change lies far enough back (two seconds) that a
// later write is sure to give it another stamp.
bool StampSettled(const FileStamp& stamp);
// The whole of a file; false when it cannot be opened.
bool ReadWholeFile(const QString& path, QByteArray* bytes);

template <class Parsed>
class KeptFile {
public:
    using Parse = std::function<Parsed(const QByteArray& bytes)>;

    explicit KeptFile(Parse parse) : m_parse(std::move(parse)) {}

    // The parsed file, or null when it cannot be read (not there, no right).
    std::shared_ptr<const Parsed> Read(const QString& path)
    {
        const FileStamp stamp = StampOf(path);
        // Judged at the stat: only a stamp settled then tells every later
        // write apart; one taken while the file was fresh may be met again
        // by a write within the same tick of the file clock.
        const bool settled = stamp.Valid && StampSettled(stamp);
        QMutexLocker lock(&m_mutex);
        Entry& e = m_files[path];
        if (settled && e.parsed && e.stamp == stamp)
            return e.parsed;
        lock.unlock();
        QByteArray bytes;
        const bool read = ReadWholeFile(path, &bytes);
        lock.relock();
        Entry& now = m_files[path];
        if (!read) {
            now = Entry();
            return nullptr;
        }
        if (!now.parsed || now.bytes != bytes) {
            now.parsed = std::make_shared<const Parsed>(m_parse(bytes));
            now.bytes = bytes;
        }
        // The stamp taken before the read: a write in between leaves the
        // stamp behind, so the next read looks at the file again. A fresh
        // file's stamp is not kept, so it is read again until it has settled.
        now.stamp = settled ? stamp : FileStamp();
        return now.parsed;
    }

    // The caller has just written these bytes to the file.
    void Wrote(const QString& path, const QByteArray& bytes)
    {
        auto parsed = std::make_shared<const Parsed>(m_parse(bytes));
        QMutexLocker lock(&m_mutex);
        Entry& e = m_files[path];
        e.bytes = bytes;
        e.parsed = std::move(parsed);
        e.stamp = FileStamp(); // read once more, then kept
    }

    // Forgets what was kept of every file (tests).
    void Forget()
    {
        QMutexLocker lock(&m_mutex);
        m_files.clear();
    }

private:
    struct Entry {
        FileStamp stamp;
        QByteArray bytes;
        std::shared_ptr<const Parsed> parsed;
    };
    Parse m_parse;
    QMutex m_mutex;
    QHash<QString, Entry> m_files;
};

} // namespace rt
