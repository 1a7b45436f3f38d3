#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/Passwords.h"
#include "platform/runtime/Gbk.h"

using namespace testsupport;

class TstIniFile : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesKeys()
    {
        ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("SysInfo.ini"));
        folder.write(QStringLiteral("SysInfo.ini"),
                     rt::ToGbk(QStringLiteral("[SysInfo]\r\nRunInfo=1\r\nEmpty=\r\nName =  中文名称  \r\nZero=0\r\nWord=abc\r\n[DBSet]\r\nDBType=1\r\n")));
        clsIniFile ini;
        ini.SpecifyIni(QStringLiteral("  ") + path + QStringLiteral(" "), true);
        QCOMPARE(ini.FilePath(), path);
        QCOMPARE(ini.ReadStringEx("sysinfo", "runinfo", 0).toString(), QStringLiteral("1"));
        QCOMPARE(ini.ReadStringEx("SysInfo", "Name", "x").toString(), QStringLiteral("中文名称"));
        QCOMPARE(ini.ReadString("SysInfo", "Name"), QStringLiteral("中文名称"));
        // an empty value counts as missing; the default comes back unchanged, of any kind
        QCOMPARE(ini.ReadStringEx("SysInfo", "Empty", 7), QVariant(7));
        QCOMPARE(ini.ReadStringEx("SysInfo", "Missing", "d"), QVariant(QStringLiteral("d")));
        QCOMPARE(ini.ReadStringEx("DBSet", "RunInfo", "none").toString(), QStringLiteral("none"));

        ini.ErrorMsg = QStringLiteral("kept");
        QCOMPARE(ini.ReadInt("SysInfo", "Zero"), 0);
        QCOMPARE(ini.ErrorMsg, QStringLiteral("kept"));
        QCOMPARE(ini.ReadInt("SysInfo", "Word"), 0);
        QCOMPARE(ini.ReadInt("DBSet", "DBType"), 1);
        QCOMPARE(ini.ReadInt("SysInfo", "Missing"), 0);
        QCOMPARE(ini.ErrorMsg, QStringLiteral("不能读取"));

        QVERIFY(ini.WriteString("SysInfo", "RunInfo", "0"));
        QVERIFY(ini.WriteString("DBSet", "DBProj", "账套_mgr"));
        QVERIFY(ini.WriteString("New", "Key", "v"));
        QCOMPARE(ini.ReadStringEx("SysInfo", "RunInfo", "").toString(), QStringLiteral("0"));
        QCOMPARE(ini.ReadStringEx("DBSet", "DBProj", "").toString(), QStringLiteral("账套_mgr"));
        QCOMPARE(ini.ReadStringEx("New", "Key", "").toString(), QStringLiteral("v"));
        // other keys and their order survive a write
        const QString text = rt::FromGbk(folder.read(QStringLiteral("SysInfo.ini")));
        QVERIFY(text.indexOf(QStringLiteral("RunInfo=0")) < text.indexOf(QStringLiteral("Zero=0")));
        QVERIFY(text.indexOf(QStringLiteral("DBProj=")) < text.indexOf(QStringLiteral("[New]")));
    }

    void bufferLimits()
    {
        ProgramFolder folder;
        folder.write(QStringLiteral("a.ini"), "[S]\r\nLong=" + QByteArray(600, 'x') + "\r\n");
        clsIniFile ini;
        ini.SpecifyIni(folder.file(QStringLiteral("a.ini")));
        QCOMPARE(ini.ReadStringEx("S", "Long").toString().size(), 511);
        QCOMPARE(ini.ReadString("S", "Long").size(), 255);
    }

    // A cut that falls inside a double-byte character drops that character
    // instead of leaving half of it behind.
    void bufferLimitsOverChinese()
    {
        ProgramFolder folder;
        const QString longText(300, QChar(0x4E2D)); // 600 bytes
        folder.write(QStringLiteral("a.ini"), "[S]\r\nLong=" + rt::ToGbk(longText) + "\r\nMixed=a" + rt::ToGbk(longText) + "\r\n");
        clsIniFile ini;
        ini.SpecifyIni(folder.file(QStringLiteral("a.ini")));
        QCOMPARE(ini.ReadStringEx("S", "Long").toString(), QString(255, QChar(0x4E2D)));
        QCOMPARE(ini.ReadString("S", "Long"), QString(127, QChar(0x4E2D)));
        QCOMPARE(ini.ReadStringEx("S", "Mixed").toString(), QStringLiteral("a") + QString(255, QChar(0x4E2D)));
        QCOMPARE(ini.ReadString("S", "Mixed"), QStringLiteral("a") + QString(127, QChar(0x4E2D)));
    }

    // A value with line breaks stays on its own line: the keys after it keep their section.
    void lineBreaksInValues()
    {
        ProgramFolder folder;
        clsIniFile ini;
        ini.SpecifyIni(folder.file(QStringLiteral("c.ini")), true);
        QVERIFY(ini.WriteString("S", "Note", "line1"));
        QVERIFY(ini.WriteString("S", "After", "kept"));
        QVERIFY(ini.WriteString("S", "Note", "a\r\n[Other]\r\nAfter=lost\nz"));
        QCOMPARE(ini.ReadStringEx("S", "After", "").toString(), QStringLiteral("kept"));
        QCOMPARE(ini.ReadStringEx("Other", "After", "none").toString(), QStringLiteral("none"));
        QCOMPARE(ini.ReadStringEx("S", "Note", "").toString(), QStringLiteral("a  [Other]  After=lost z"));
    }

    void withoutFile()
    {
        clsIniFile ini;
        QCOMPARE(ini.ReadStringEx("S", "K", "default"), QVariant(QString()));
        QCOMPARE(ini.ErrorMsg, QStringLiteral("没有指定 INI 文件"));
        QVERIFY(!ini.WriteString("S", "K", "v"));
        QCOMPARE(ini.ErrorMsg, QStringLiteral("没有指定 INI 文件"));
    }

    void passwords_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("a");
        QTest::newRow("mixed") << QStringLiteral("Admin中文123");
    }
    void passwords()
    {
        QFETCH(QString, plain);
        const QString a = EncodePwd(plain);
        QCOMPARE(a.size(), int(rt::ToGbk(plain).size()) * 2);
        QCOMPARE(DecodePwd(a), plain);
        for (int i = 1; i < a.size(); i += 2)
            QVERIFY(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ab").contains(a[i]));
    }
    // Stored texts made elsewhere decode byte for byte over code page 936,
    // whatever salt each pair carries.
    void storedPasswords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("chinese, no salt") << QStringLiteral("2YWY") << QStringLiteral("中");
        QTest::newRow("chinese, salts 5 and 2") << QStringLiteral("Z3Y0") << QStringLiteral("中");
        QTest::newRow("ascii, salts 0 to 5") << QStringLiteral("DIdJnKiLiMqF") << QStringLiteral("Admin1");
        QTest::newRow("mixed") << QStringLiteral("G18YM2mZyK") << QStringLiteral("密码x");
        QTest::newRow("euro sign of code page 936") << QStringLiteral("FR") << QString(QChar(0x20AC));
    }
    void storedPasswords()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(DecodePwd(stored), plain);
        // the encoder's pairs decode to the same bytes
        const QString again = EncodePwd(plain);
        QCOMPARE(again.size(), stored.size());
        QCOMPARE(DecodePwd(again), plain);
    }

    void malformedPasswords()
    {
        QCOMPARE(DecodePwd(QStringLiteral("A A")), QString());   // not an alphabet letter
        QCOMPARE(DecodePwd(QStringLiteral("zz")), QString());    // value above 255
        // odd length: the last letter alone is its alphabet position ("B" = 1), without salt
        QCOMPARE(DecodePwd(QStringLiteral("YAB")), QString(QChar(24)) + QChar(1));
    }
};

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
