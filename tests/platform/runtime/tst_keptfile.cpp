#include "platform/runtime/KeptFile.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

// File times here as a file system with a whole-second clock gives them (a
// network share, FAT, older kernels' coarse ticks): this program's stat is
// the system's one with the parts of a second dropped. Two writes within one
// second then leave equal stamps, which is what the kept files must not be
// fooled by.
extern "C" int stat(const char* __restrict file, struct stat* __restrict buf) noexcept
{
    const int r = ::fstatat(AT_FDCWD, file, buf, 0);
    if (r == 0) {
        buf->st_mtim.tv_nsec = 0;
        buf->st_ctim.tv_nsec = 0;
    }
    return r;
}

namespace {

QByteArray same(const QByteArray& bytes) { return bytes; }

// Writes the bytes over the file in place (same file, as an editor or
// another program may do).
bool writeOver(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.write(bytes) == bytes.size();
}

// Waits until the clock is early in a second, so that what follows fits
// into that second.
void waitForNewSecond()
{
    for (;;) {
        timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (now.tv_nsec < 300000000)
            return;
        QTest::qSleep(int((1000000000 - now.tv_nsec) / 1000000) + 1);
    }
}

} // namespace

class KeptFileTest : public QObject {
    Q_OBJECT
private slots:
    // A file read while it was fresh, then written over by someone else
    // within the same tick of the file clock (same size, so the stamp does
    // not change): once the file has settled, the next read must still give
    // the new bytes, not the ones kept from the fresh read.
    void writeWithinTheTickOfAFreshReadIsSeen()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        rt::KeptFile<QByteArray> kept(same);
        bool sameStamp = false;
        for (int attempt = 0; attempt < 3 && !sameStamp; ++attempt) {
            kept.Forget();
            waitForNewSecond();
            QVERIFY(writeOver(path, "Name=aaaa\r\n"));
            const rt::FileStamp before = rt::StampOf(path);
            const auto first = kept.Read(path);
            QVERIFY(first);
            QCOMPARE(*first, QByteArray("Name=aaaa\r\n"));
            QVERIFY(writeOver(path, "Name=bbbb\r\n"));
            sameStamp = rt::StampOf(path) == before;
        }
        QVERIFY2(sameStamp, "the two writes did not fall into one second");
        QTest::qSleep(2100); // the file has settled now
        const auto later = kept.Read(path);
        QVERIFY(later);
        QCOMPARE(*later, QByteArray("Name=bbbb\r\n"));
        // and stays so at the reads after
        QCOMPARE(*kept.Read(path), QByteArray("Name=bbbb\r\n"));
    }
};

QTEST_GUILESS_MAIN(KeptFileTest)
#include "tst_keptfile.moc"
