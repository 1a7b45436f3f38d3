#include "core/DataFile.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Gbk.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint32 le32At(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

} // namespace

class TstDataFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("样式.dat"));
        QImage pic(4, 3, QImage::Format_RGB32);
        pic.fill(Qt::red);
        const QByteArray blob("\x00\x01\xFF\x7F", 4);

        clsBinaryFile w;
        QCOMPARE(w.OpenFileForWrite(path), 0);
        QVERIFY(w.IsOpening());
        QVERIFY(!w.IsLoading());
        QCOMPARE(w.FileName(), path);
        w.FileType = QStringLiteral("样式文件");
        w.VerMajor = 3;
        w.VerMinor = -2;
        w.PwdAccessAll = QStringLiteral("管理员pwd");
        w.PwdReadOnly = QStringLiteral("read");
        w.AddSect(QStringLiteral("Head"));
        QCOMPARE(w.Position(), 1025);
        w.WriteBool(true);
        w.WriteBool(false);
        w.WriteLong(-123456);
        w.WriteDouble(3.25e-7);
        w.WriteString(QStringLiteral("销售单"));
        w.AddSect(QStringLiteral("空"));
        w.WriteString(QString());
        w.WriteBinary(QByteArray());
        w.AddSect(QStringLiteral("Data"));
        w.WriteBinary(blob);
        w.WritePicture(pic);
        w.WriteLong(42);
        w.CloseFile();
        QVERIFY(!w.IsOpening());
        QCOMPARE(w.FileName(), QString());
        QCOMPARE(w.SectCount(), 0);

        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), 0);
        QVERIFY(r.IsLoading());
        QCOMPARE(r.FileType, QStringLiteral("样式文件"));
        QCOMPARE(r.VerMajor, 3);
        QCOMPARE(r.VerMinor, -2);
        QCOMPARE(r.PwdAccessAll, QStringLiteral("管理员pwd"));
        QCOMPARE(r.PwdReadOnly, QStringLiteral("read"));
        QCOMPARE(r.SectCount(), 3);
        QCOMPARE(r.SectName(1), QStringLiteral("Head"));
        QCOMPARE(r.SectName(2), QStringLiteral("空"));
        QCOMPARE(r.SectName(3), QStringLiteral("Data"));
        QCOMPARE(r.SectName(0), QString());
        QCOMPARE(r.SectName(4), QString());
        QVERIFY(!r.IndexBlock(0));
        QVERIFY(!r.IndexBlock(4));
        QVERIFY(!r.GotoSect(QStringLiteral("data"))); // names compare with case

        QVERIFY(r.GotoSect(QStringLiteral("Data")));
        QCOMPARE(r.ReadBinary(), blob);
        const QImage back = r.ReadPicture();
        QCOMPARE(back.size(), pic.size());
        QCOMPARE(back.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(r.ReadLong(), 42);

        QVERIFY(r.IndexBlock(1));
        QCOMPARE(r.Position(), 1025);
        QCOMPARE(r.ReadBool(), true);
        QCOMPARE(r.ReadBool(), false);
        QCOMPARE(r.ReadLong(), -123456);
        QCOMPARE(r.ReadDouble(), 3.25e-7);
        QCOMPARE(r.ReadString(), QStringLiteral("销售单"));
        QVERIFY(r.IndexBlock(2));
        const qint64 before = r.Position();
        QCOMPARE(r.ReadString(), QString());
        QCOMPARE(r.Position(), before + 4); // only the count was read
        QCOMPARE(r.ReadBinary(), QByteArray());
        r.CloseFile();
        QVERIFY(r.IsLoading()); // the flag keeps its value after closing
        QVERIFY(!r.IsOpening());
    }

    // The bytes of a small file, field by field.
    void layout()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("a.dat"));
        clsBinaryFile w;
        QCOMPARE(w.OpenFileForWrite(path), 0);
        w.FileType = QStringLiteral("VQ");
        w.VerMajor = 1;
        w.VerMinor = 7;
        w.PwdAccessAll = QStringLiteral("abc");
        w.AddSect(QStringLiteral("S1"));
        w.WriteLong(7);
        w.WriteString(QStringLiteral("中"));
        w.CloseFile();

        QByteArray expect(1024, '\0');
        expect.replace(0, 11, "Kelzor DATA");
        expect.replace(16, 3, "\x02VQ");
        expect.replace(32, 8, le32(1) + le32(7));
        const qint32 table = 1025 + 4 + 4 + 2 + 16;
        expect.replace(64, 8, le32(1) + le32(table));
        expect[192] = 3;
        expect[193] = char('a' ^ 'p');
        expect[194] = char('b' ^ 'l');
        expect[195] = char('c' ^ 'o');
        expect[196] = 0; // the empty read-only password: a single zero byte
        expect += le32(7) + le32(2) + rt::ToGbk(QStringLiteral("中"));
        expect += QByteArray(16, char(0xFF));
        QByteArray slot(16, '\0');
        slot.replace(0, 3, "\x02S1");
        slot.replace(12, 4, le32(1025));
        expect += slot;
        QCOMPARE(readAll(path), expect);
    }

    void emptyFile()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("e.dat"));
        clsBinaryFile w;
        QCOMPARE(w.OpenFileForWrite(path), 0);
        w.CloseFile();
        const QByteArray bytes = readAll(path);
        QCOMPARE(bytes.size(), 1040);
        QCOMPARE(bytes.mid(1024, 16), QByteArray(16, char(0xFF)));
        QCOMPARE(le32At(bytes, 64), 0);
        QCOMPARE(le32At(bytes, 68), 1041);
        QCOMPARE(bytes.mid(192, 2), QByteArray(2, '\0'));
        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), 0);
        QCOMPARE(r.SectCount(), 0);
        QCOMPARE(r.PwdAccessAll, QString());
        QCOMPARE(r.FileType, QString());
    }

    void badFiles()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("bad.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Kelzor DATX") + QByteArray(2000, '\0'));
        f.close();
        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), int(clsBinaryFile::errBadMagic));
        QVERIFY(!r.IsOpening());
        QVERIFY(!r.IsLoading());

        QVERIFY(r.OpenFileForRead(tmp.filePath(QStringLiteral("missing.dat"))) != 0);
        QVERIFY(!r.IsOpening());
        clsBinaryFile nowhere;
        QVERIFY(nowhere.OpenFileForWrite(tmp.filePath(QStringLiteral("missing/x.dat"))) != 0);
        QVERIFY(!nowhere.IsOpening());

        // a section table that runs past the end of the file
        clsBinaryFile w;
        QCOMPARE(w.OpenFileForWrite(path), 0);
        w.AddSect(QStringLiteral("A"));
        w.WriteLong(1);
        w.CloseFile();
        QByteArray bytes = readAll(path);
        bytes.replace(64, 4, le32(100000));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QVERIFY(r.OpenFileForRead(path) != 0);
        QVERIFY(!r.IsOpening());
        QCOMPARE(r.SectCount(), 0);
    }

    void readsPastTheEnd()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("p.dat"));
        clsBinaryFile w;
        QCOMPARE(w.OpenFileForWrite(path), 0);
        w.AddSect(QStringLiteral("A"));
        w.WriteLong(0x7FFFFFFF); // read back as a text count larger than the file
        w.CloseFile();
        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), 0);
        QVERIFY(r.GotoSect(QStringLiteral("A")));
        QCOMPARE(r.ReadString(), QString());
        QVERIFY(r.IndexBlock(1));
        QCOMPARE(r.ReadBinary(), QByteArray());
        QVERIFY(r.GotoSect(QStringLiteral("A")));
        QFile::resize(path, 0); // the file shrinks under the reader
        QCOMPARE(r.ReadDouble(), 0.0);
        QCOMPARE(r.ReadBool(), false);
        QVERIFY_THROWS_EXCEPTION(rt::Error, r.ReadLong());
        r.CloseFile();

        clsBinaryFile none;
        QVERIFY_THROWS_EXCEPTION(rt::Error, none.ReadLong());
        QVERIFY_THROWS_EXCEPTION(rt::Error, none.AddSect(QStringLiteral("x")));
        QVERIFY(!none.IndexBlock(1));
        QVERIFY(!none.GotoSect(QStringLiteral("x")));
        none.WriteLong(1); // no file: nothing happens
        none.CloseFile();
    }

    void passwordTransform_data()
    {
        QTest::addColumn<QString>("pwd");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("plomer5376plomer");
        QTest::newRow("chinese") << QStringLiteral("密码12");
        QTest::newRow("euro") << QStringLiteral("€a€");
    }
    void passwordTransform()
    {
        QFETCH(QString, pwd);
        const QByteArray ansi = rt::ToGbk(pwd);
        const QByteArray stored = clsBinaryFile::ScramblePwd(ansi);
        QCOMPARE(stored.size(), ansi.size());
        QCOMPARE(clsBinaryFile::ScramblePwd(stored), ansi);
        if (!pwd.isEmpty() && pwd.at(0).unicode() < 0x80)
            QVERIFY(stored != ansi);

        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("pw.dat"));
        clsBinaryFile w;
        QCOMPARE(w.OpenFileForWrite(path), 0);
        w.PwdAccessAll = pwd;
        w.PwdReadOnly = pwd + QStringLiteral("x");
        w.CloseFile();
        const QByteArray bytes = readAll(path);
        QCOMPARE(int(uchar(bytes[192])), int(ansi.size()));
        QCOMPARE(bytes.mid(193, ansi.size()), stored);
        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), 0);
        QCOMPARE(r.PwdAccessAll, pwd);
        QCOMPARE(r.PwdReadOnly, pwd + QStringLiteral("x"));
    }

    // Texts longer than their fields are cut to fit (never into the next field,
    // never in the middle of a double-byte character).
    void longTexts()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("l.dat"));
        clsBinaryFile w;
        QCOMPARE(w.OpenFileForWrite(path), 0);
        w.FileType = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
        w.VerMajor = 9;
        w.PwdAccessAll = QString(300, u'z');
        w.PwdReadOnly = QStringLiteral("ro");
        w.AddSect(QStringLiteral("一二三四五六"));
        w.AddSect(QStringLiteral("SectionNameTooLong"));
        w.CloseFile();
        const QByteArray bytes = readAll(path);
        QCOMPARE(int(uchar(bytes[16])), 15);
        QCOMPARE(le32At(bytes, 32), 9);
        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), 0);
        QCOMPARE(r.FileType, QStringLiteral("ABCDEFGHIJKLMNO"));
        QCOMPARE(r.VerMajor, 9);
        QCOMPARE(r.PwdAccessAll, QString(255, u'z'));
        QCOMPARE(r.PwdReadOnly, QStringLiteral("ro"));
        QCOMPARE(r.SectName(1), QStringLiteral("一二三四五"));
        QCOMPARE(r.SectName(2), QStringLiteral("SectionName"));
        QVERIFY(r.IndexBlock(2));
        QCOMPARE(r.Position(), 1025);
    }

    void backupOfOldFile()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("b.dat"));
        const QString backup = tmp.filePath(QStringLiteral("b.da$"));
        for (int version : {1, 2, 3}) {
            clsBinaryFile w;
            QCOMPARE(w.OpenFileForWrite(path), 0);
            w.VerMajor = version;
            w.CloseFile();
        }
        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), 0);
        QCOMPARE(r.VerMajor, 3);
        QCOMPARE(r.OpenFileForRead(backup), 0); // opening again closes the first
        QCOMPARE(r.VerMajor, 2);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 2);
    }

    // The backup of an old file never takes the file's own name: a name that
    // already ends in "$" gets one more.
    void backupNameDiffersFromTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("backup");
        QTest::newRow("ordinary name") << "b.dat" << "b.da$";
        QTest::newRow("name ending in $") << "b.da$" << "b.da$$";
        QTest::newRow("only $") << "$" << "$$";
        QTest::newRow("one letter") << "b" << "$";
    }
    void backupNameDiffersFromTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, backup);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(name);
        for (int version : {1, 2, 3}) {
            clsBinaryFile w;
            QCOMPARE(w.OpenFileForWrite(path), 0);
            w.VerMajor = version;
            w.AddSect(QStringLiteral("A"));
            w.WriteString(QStringLiteral("第%1版").arg(version));
            w.CloseFile();
        }
        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), 0);
        QCOMPARE(r.VerMajor, 3);
        QVERIFY(r.GotoSect(QStringLiteral("A")));
        QCOMPARE(r.ReadString(), QStringLiteral("第3版"));
        QCOMPARE(r.OpenFileForRead(tmp.filePath(backup)), 0);
        QCOMPARE(r.VerMajor, 2);
        r.CloseFile();
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 2);
    }

    // When no backup can be made, the write is refused and the old file stays whole.
    void failedBackupKeepsTheFile()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("k.da$"));
        {
            clsBinaryFile w;
            QCOMPARE(w.OpenFileForWrite(path), 0);
            w.VerMajor = 1;
            w.CloseFile();
        }
        const QByteArray before = readAll(path);
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("k.da$$/inside"))); // the backup name is a folder in use
        clsBinaryFile w;
        QVERIFY(w.OpenFileForWrite(path) != 0);
        QVERIFY(!w.IsOpening());
        QCOMPARE(readAll(path), before);
    }

    void sectionAtGivenPosition()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("s.dat"));
        clsBinaryFile w;
        QCOMPARE(w.OpenFileForWrite(path), 0);
        w.AddSect(QStringLiteral("A"));
        w.WriteLong(1);
        w.WriteLong(2);
        w.AddSect(QStringLiteral("B"), 1029); // back onto the second value
        QCOMPARE(w.Position(), 1029);
        w.WriteLong(5);
        w.CloseFile();
        clsBinaryFile r;
        QCOMPARE(r.OpenFileForRead(path), 0);
        QVERIFY(r.GotoSect(QStringLiteral("B")));
        QCOMPARE(r.ReadLong(), 5);
        QVERIFY(r.GotoSect(QStringLiteral("A")));
        QCOMPARE(r.ReadLong(), 1);
    }
};

QTEST_APPLESS_MAIN(TstDataFile)
#include "tst_datafile.moc"
