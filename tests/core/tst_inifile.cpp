/*
 * Checks clsIniFile, which reads and writes keys of an INI file, and the pair EncodePwd and
 * DecodePwd. Most INI tests write a file or let WriteString make it in a temporary program folder,
 * point the object at it with SpecifyIni, and compare both what the readers return and the bytes
 * left on disk. ReadString returns the value as written, while ReadStringEx trims it and falls
 * back to a default; both cut long values. The path must be set first, since without it reads come
 * back empty and writes fail.
 */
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
        // The file content is in code page 936, so the Chinese value also checks that the reader
        // converts it.
        folder.write(QStringLiteral("SysInfo.ini"),
                     rt::ToGbk(QStringLiteral("[SysInfo]\r\nRunInfo=1\r\nEmpty=\r\nName =  中文名称  \r\nZero=0\r\nWord=abc\r\n[DBSet]\r\nDBType=1\r\n")));
        clsIniFile ini;
        // Blanks around the path are dropped, as the next line checks.
        ini.SpecifyIni(QStringLiteral("  ") + path + QStringLiteral(" "), true);
        QCOMPARE(ini.FilePath(), path);
        // Section and key names are found whatever their case.
        QCOMPARE(ini.ReadStringEx("sysinfo", "runinfo", 0).toString(), QStringLiteral("1"));
        QCOMPARE(ini.ReadStringEx("SysInfo", "Name", "x").toString(), QStringLiteral("中文名称"));
        QCOMPARE(ini.ReadString("SysInfo", "Name"), QStringLiteral("中文名称"));
        // an empty value counts as missing; the default comes back unchanged, of any kind
        QCOMPARE(ini.ReadStringEx("SysInfo", "Empty", 7), QVariant(7));
        QCOMPARE(ini.ReadStringEx("SysInfo", "Missing", "d"), QVariant(QStringLiteral("d")));
        // RunInfo exists, but in SysInfo; a key of another section must not be returned.
        QCOMPARE(ini.ReadStringEx("DBSet", "RunInfo", "none").toString(), QStringLiteral("none"));

        // Set beforehand to show that a successful read leaves ErrorMsg alone, even when the value
        // read is 0.
        ini.ErrorMsg = QStringLiteral("kept");
        QCOMPARE(ini.ReadInt("SysInfo", "Zero"), 0);
        QCOMPARE(ini.ErrorMsg, QStringLiteral("kept"));
        QCOMPARE(ini.ReadInt("SysInfo", "Word"), 0);
        QCOMPARE(ini.ReadInt("DBSet", "DBType"), 1);
        // A missing key reads as 0 just like a stored zero. ErrorMsg is what tells them apart, as
        // it holds 不能读取 after this read.
        QCOMPARE(ini.ReadInt("SysInfo", "Missing"), 0);
        QCOMPARE(ini.ErrorMsg, QStringLiteral("不能读取"));

        // The three writes cover the three cases: replacing a key, adding a key to an existing
        // section, and adding a new section.
        QVERIFY(ini.WriteString("SysInfo", "RunInfo", "0"));
        QVERIFY(ini.WriteString("DBSet", "DBProj", "账套_mgr"));
        QVERIFY(ini.WriteString("New", "Key", "v"));
        QCOMPARE(ini.ReadStringEx("SysInfo", "RunInfo", "").toString(), QStringLiteral("0"));
        QCOMPARE(ini.ReadStringEx("DBSet", "DBProj", "").toString(), QStringLiteral("账套_mgr"));
        QCOMPARE(ini.ReadStringEx("New", "Key", "").toString(), QStringLiteral("v"));
        // other keys and their order survive a write
        const QString text = rt::FromGbk(folder.read(QStringLiteral("SysInfo.ini")));
        QVERIFY(text.indexOf(QStringLiteral("RunInfo=0")) < text.indexOf(QStringLiteral("Zero=0")));
        // The added key belongs to DBSet, so it has to stand before the new section, which goes to
        // the end of the file.
        QVERIFY(text.indexOf(QStringLiteral("DBProj=")) < text.indexOf(QStringLiteral("[New]")));
    }

    void bufferLimits()
    {
        ProgramFolder folder;
        folder.write(QStringLiteral("a.ini"), "[S]\r\nLong=" + QByteArray(600, 'x') + "\r\n");
        clsIniFile ini;
        ini.SpecifyIni(folder.file(QStringLiteral("a.ini")));
        // Of the 600 stored bytes ReadStringEx returns at most 511 and ReadString at most 255. The
        // rest is cut without an error.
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
        // The limits count bytes, not characters: 511 bytes hold 255 characters of two bytes (510)
        // and half of the next, which is dropped. In the same way 255 bytes hold 127 characters
        // (254).
        QCOMPARE(ini.ReadStringEx("S", "Long").toString(), QString(255, QChar(0x4E2D)));
        QCOMPARE(ini.ReadString("S", "Long"), QString(127, QChar(0x4E2D)));
        // The single-byte "a" shifts the cut to a character boundary: 1 + 2 * 255 = 511 and 1 + 2
        // * 127 = 255, so nothing is dropped here.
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
        // Written raw, this value would start a section [Other] and move the key After, which
        // follows it, out of S.
        QVERIFY(ini.WriteString("S", "Note", "a\r\n[Other]\r\nAfter=lost\nz"));
        QCOMPARE(ini.ReadStringEx("S", "After", "").toString(), QStringLiteral("kept"));
        QCOMPARE(ini.ReadStringEx("Other", "After", "none").toString(), QStringLiteral("none"));
        QCOMPARE(ini.ReadStringEx("S", "Note", "").toString(), QStringLiteral("a\r\n[Other]\r\nAfter=lost\nz"));
    }

    // Whatever a key or value holds, it reads back exactly as written (ReadString;
    // ReadStringEx trims its result) and the file keeps one line per key: the
    // keys around it stay in their section.
    void keysAndValuesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Key" << "127.0.0.1";
        QTest::newRow("blanks at the ends") << "Key" << "  两头有空格  ";
        // QString::trimmed() counts U+3000 as a blank, so ReadStringEx loses it while ReadString
        // must keep it.
        QTest::newRow("ideographic blank at the end") << "Key" << QStringLiteral("名称\u3000");
        QTest::newRow("tabs at the ends") << "Key" << "\tx\t";
        QTest::newRow("blanks only") << "Key" << "   ";
        // Reading takes one pair of quotes off a value, so a value with quotes of its own must be
        // written in a way that survives this.
        QTest::newRow("double-quoted") << "Key" << "\"quoted\"";
        QTest::newRow("single-quoted") << "Key" << "'single'";
        QTest::newRow("quote marks alone") << "Key" << "\"\"";
        // The value holds a backslash and the letter n, and must come back as those two characters
        // and not as a line break.
        QTest::newRow("shell-quoted") << "Key" << "$'x\\n'";
        QTest::newRow("line breaks and a section") << "Key" << "a\r\n[Other]\r\nAfter=lost\nz";
        QTest::newRow("a lone carriage return") << "Key" << "a\rb\r";
        // The literal is split because "\x01b" would be read as one longer hexadecimal escape that
        // swallows the b.
        QTest::newRow("control characters") << "Key" << QString::fromUtf16(u"a\x01" u"b\x1f\x7f");
        QTest::newRow("backslashes and quotes inside") << "Key" << "C:\\new\\'x' \"y\" \\\\srv";
        // The emoji has no code in code page 936, so converting the value to that page alone would
        // lose it.
        QTest::newRow("characters outside code page 936") << "Key" << QStringLiteral("表情😀 ✓ é");
        QTest::newRow("key with an equals sign") << "a=b" << "v";
        QTest::newRow("key like a section") << "[Other]" << "v";
        // Written raw, this key would leave the line After=v in a section [Other]; the test reads
        // that very key and expects the default.
        QTest::newRow("key with a line break") << "K\n[Other]\nAfter" << "v";
        QTest::newRow("key shell-quoted") << "$'K'" << "v";
        QTest::newRow("key and value both hostile") << "x]\r\n[y" << "\r\n[Other]\r\n";
        QTest::newRow("chinese key and value") << QStringLiteral("联系人") << QStringLiteral("张三");
    }
    void keysAndValuesReadBackAsWritten()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        ProgramFolder folder;
        clsIniFile ini;
        ini.SpecifyIni(folder.file(QStringLiteral("k.ini")));
        // The keys Before and After enclose the tested one, so damage on either side of its line
        // is noticed.
        QVERIFY(ini.WriteString("S", "Before", "1"));
        QVERIFY(ini.WriteString("S", key, value));
        QVERIFY(ini.WriteString("S", "After", "2"));
        QCOMPARE(ini.ReadString("S", key), value);
        // It trims what it returns; blanks alone read as an empty value, which gives the default.
        QCOMPARE(ini.ReadStringEx("S", key, "default").toString(),
                 value.trimmed().isEmpty() ? QStringLiteral("default") : value.trimmed());
        QCOMPARE(ini.ReadStringEx("S", "Before", "").toString(), QStringLiteral("1"));
        QCOMPARE(ini.ReadStringEx("S", "After", "").toString(), QStringLiteral("2"));
        // Catches a value or key that broke out of its line and opened a section of its own.
        QCOMPARE(ini.ReadStringEx("Other", "After", "none").toString(), QStringLiteral("none"));
        const auto lines = [&] { return folder.read(QStringLiteral("k.ini")).split('\n').size(); };
        const auto count = lines();
        QCOMPARE(count, 5); // [S], three keys, and the end of the last line

        // Written again, the key is found and its one line replaced.
        QVERIFY(ini.WriteString("S", key, value + QStringLiteral("2")));
        // The changed value shows that the reader finds the new line and not an older one of the
        // same key.
        QCOMPARE(ini.ReadString("S", key), value + QStringLiteral("2"));
        QCOMPARE(lines(), count);
        QCOMPARE(ini.ReadStringEx("S", "After", "").toString(), QStringLiteral("2"));
    }

    // Section names are kept apart as well.
    void sectionsReadBackAsWritten()
    {
        ProgramFolder folder;
        clsIniFile ini;
        ini.SpecifyIni(folder.file(QStringLiteral("s.ini")));
        // The first name would end its header early and read as section "a". The second carries a
        // copy of [S] with Key=lost, which could hide the real value of S.
        const QStringList sections{QStringLiteral("a]b"), QStringLiteral("x\r\n[S]\r\nKey=lost"), QStringLiteral("$'S'"),
                                   QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Setting")};
        QVERIFY(ini.WriteString("S", "Key", "kept"));
        // Each section stores its own name as the value, so any mix-up between sections shows in
        // the comparison.
        for (const QString& s : sections)
            QVERIFY(ini.WriteString(s, "Key", s));
        for (const QString& s : sections)
            QCOMPARE(ini.ReadString(s, "Key"), s);
        QCOMPARE(ini.ReadString("S", "Key"), QStringLiteral("kept"));
        QCOMPARE(ini.ReadString("a", "Key"), QString());
        // Two lines for S, two for each of the four sections and the empty rest after the last
        // line break make 11. No blank lines are put between sections.
        QCOMPARE(folder.read(QStringLiteral("s.ini")).split('\n').size(), 2 + 2 * int(sections.size()) + 1);
        // the key path of the settings store stays as a person wrote it
        QVERIFY(folder.read(QStringLiteral("s.ini")).contains("[SOFTWARE\\Pelvarin\\velbo\\Setting]\r\nKey=SOFTWARE"));
    }

    // Files written by hand or by earlier versions read as they always did:
    // one pair of quotes taken off, blanks around unquoted values dropped,
    // backslashes kept as they stand.
    void existingFilesReadAsBefore_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("readString");
        QTest::addColumn<QString>("readStringEx");
        QTest::newRow("plain") << QByteArray("K=127.0.0.1") << "127.0.0.1" << "127.0.0.1";
        QTest::newRow("blanks around") << QByteArray("  K  =   v w   ") << "v w" << "v w";
        QTest::newRow("double quotes") << QByteArray("K=\"v\"") << "v" << "v";
        QTest::newRow("single quotes") << QByteArray("K='v'") << "v" << "v";
        // Quotes protect the blanks for ReadString; ReadStringEx trims after taking the quotes
        // off, so it returns "v" in both this case and the unquoted one.
        QTest::newRow("quoted blanks") << QByteArray("K=\" v \"") << " v " << "v";
        // A single quote mark without its partner is part of the value.
        QTest::newRow("one quote") << QByteArray("K=\"v") << "\"v" << "\"v";
        // The path contains \n, \r and \x64, which must not be taken for escape sequences just
        // because the value is quoted.
        QTest::newRow("quoted path") << QByteArray("K=\"C:\\new\\red\\x64\"") << "C:\\new\\red\\x64" << "C:\\new\\red\\x64";
        QTest::newRow("share") << QByteArray("K=\\\\srv\\share") << "\\\\srv\\share" << "\\\\srv\\share";
        QTest::newRow("equals in the value") << QByteArray("K=a=b") << "a=b" << "a=b";
        QTest::newRow("brackets in the value") << QByteArray("K=[x]") << "[x]" << "[x]";
        QTest::newRow("url") << QByteArray("K=http://a.b/c?d=%20e") << "http://a.b/c?d=%20e" << "http://a.b/c?d=%20e";
    }
    void existingFilesReadAsBefore()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, readString);
        QFETCH(QString, readStringEx);
        ProgramFolder folder;
        // Section A holds the same key first, so a search that ignored sections would return
        // "other".
        folder.write(QStringLiteral("e.ini"), "[A]\r\nK=other\r\n[S]\r\n" + line + "\r\nNext=1\r\n");
        clsIniFile ini;
        ini.SpecifyIni(folder.file(QStringLiteral("e.ini")));
        QCOMPARE(ini.ReadString("S", "K"), readString);
        QCOMPARE(ini.ReadStringEx("S", "K", "d").toString(), readStringEx);
        QCOMPARE(ini.ReadInt("S", "Next"), 1);
        // a write elsewhere leaves the line as it stands
        QVERIFY(ini.WriteString("S", "Next", "2"));
        // The untouched line must keep its exact bytes, with its blanks and quotes, and is not
        // rewritten in the form WriteString uses.
        QVERIFY(folder.read(QStringLiteral("e.ini")).contains("\r\n" + line + "\r\nNext=2\r\n"));
    }

    void withoutFile()
    {
        clsIniFile ini;
        // Without a path even the given default is not returned; the result is an empty string,
        // unlike a missing key in a file that has been specified.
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
        // Two letters stand for each byte in code page 936: "Admin中文123" is 5 + 4 + 3 = 12 bytes
        // and gives 24 letters.
        QCOMPARE(a.size(), int(rt::ToGbk(plain).size()) * 2);
        QCOMPARE(DecodePwd(a), plain);
        // The second letter of each pair comes from the first 38 letters of the alphabet only.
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
        // The same character as in the row above under other salts: different letters, same
        // length, same plain text.
        QTest::newRow("chinese, salts 5 and 2") << QStringLiteral("Z3Y0") << QStringLiteral("中");
        QTest::newRow("ascii, salts 0 to 5") << QStringLiteral("DIdJnKiLiMqF") << QStringLiteral("Admin1");
        QTest::newRow("mixed") << QStringLiteral("G18YM2mZyK") << QStringLiteral("密码x");
        // In code page 936 the euro sign is a single byte, hence two letters and not four.
        QTest::newRow("euro sign of code page 936") << QStringLiteral("FR") << QString(QChar(0x20AC));
    }
    void storedPasswords()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(DecodePwd(stored), plain);
        // the encoder's pairs decode to the same bytes
        const QString again = EncodePwd(plain);
        // Only the length is compared, because the letters depend on the salts and need not equal
        // the stored ones.
        QCOMPARE(again.size(), stored.size());
        QCOMPARE(DecodePwd(again), plain);
    }

    void malformedPasswords()
    {
        // One bad pair makes the whole result empty; no partly decoded text is returned.
        QCOMPARE(DecodePwd(QStringLiteral("A A")), QString());   // not an alphabet letter
        QCOMPARE(DecodePwd(QStringLiteral("zz")), QString());    // value above 255
        // odd length: the last letter alone is its alphabet position ("B" = 1), without salt
        QCOMPARE(DecodePwd(QStringLiteral("YAB")), QString(QChar(24)) + QChar(1));
    }
};

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
