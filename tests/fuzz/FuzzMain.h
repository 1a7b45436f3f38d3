#pragma once
// What every fuzz target shares: an application object for the Qt classes
// that want one, and the input as UTF-8 text or as a file.
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace fuzz {

inline void StartApp()
{
    static int argc = 1;
    static char name[] = "velbo-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input written to a file of this process's own (in memory where /dev/shm is).
inline QString File(const uint8_t* data, size_t size, const char* suffix)
{
    static const QString path = QStringLiteral("%1/velbo-fuzz-%2%3")
                                    .arg(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                                   : QStringLiteral("/tmp"))
                                    .arg(getpid())
                                    .arg(QString::fromLatin1(suffix));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(reinterpret_cast<const char*>(data), qint64(size));
        f.close();
    }
    return path;
}

} // namespace fuzz
