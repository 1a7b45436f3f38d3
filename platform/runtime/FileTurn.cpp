#include "platform/runtime/FileTurn.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

FileTurn::FileTurn(QString path) : m_path(std::move(path)) {}

FileTurn::~FileTurn() { Give(); }

bool FileTurn::Take() { return take(true); }
bool FileTurn::TryTake() { return take(false); }

bool FileTurn::take(bool wait)
{
    if (m_fd >= 0) return true;
    m_reason.clear();
    const QByteArray name = QFile::encodeName(m_path);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_reason = QStringLiteral("无法建立文件[%1]：%2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        int rc;
        do rc = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int why = errno;
            ::close(fd);
            if (why != EWOULDBLOCK)
                m_reason = QStringLiteral("无法锁定文件[%1]：%2").arg(m_path, QString::fromLocal8Bit(std::strerror(why)));
            return false;
        }
        // The holder before us may have removed the file as it gave the turn
        // back: the lock then stands on a file nobody else finds. Only the
        // lock on the file that is there now counts.
        struct stat held{}, there{};
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &there) == 0 && held.st_dev == there.st_dev
            && held.st_ino == there.st_ino) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
    }
}

void FileTurn::Give()
{
    if (m_fd < 0) return;
    // Removed while still held, so that no one takes a turn on a file about to go.
    ::unlink(QFile::encodeName(m_path).constData());
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace rt
