/*
 * Checks the text helpers: pinyin initials, removal of line breaks and the code that follows a
 * given one. Initials go by ranges of GBK codes; boundaries() tries the first code of each range
 * and the code right before it, while the table rows cover mixed text and characters outside the
 * ranges. The slots share no state, so their order does not matter.
 */
#include "core/TextHelp.h"
#include "platform/runtime/Gbk.h"
#include <QTest>

class TstTextHelp : public QObject {
    Q_OBJECT

private slots:
    void pyInitials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        // One result character for each input character: 中 and 国 give Z and G, the space gives a
        // star, the letters A and b stay, and the digit gives a star.
        QTest::newRow("mixed") << QStringLiteral("中国 Ab1") << QStringLiteral("ZG*Ab*");
        QTest::newRow("name") << QStringLiteral("张三") << QStringLiteral("ZS");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("first of level 1") << QStringLiteral("啊") << QStringLiteral("A");
        QTest::newRow("last of level 1") << QStringLiteral("座") << QStringLiteral("Z");
        // Level 2 is not sorted by pinyin, so codes past the last boundary give Z whatever their
        // reading; 亍 is read chu.
        QTest::newRow("level 2") << QStringLiteral("亍") << QStringLiteral("Z");
        QTest::newRow("full-width letter") << QStringLiteral("Ｚ") << QStringLiteral("*");
        QTest::newRow("brackets and digit") << QStringLiteral("[{9}]") << QStringLiteral("*****");
        QTest::newRow("extension below level 1") << QStringLiteral("丂") << QStringLiteral("*");
        QTest::newRow("not in code page") << QStringLiteral("ก") << QStringLiteral("*");
        QTest::newRow("line break") << QStringLiteral("a\r\nb") << QStringLiteral("a**b");
        // The emoji takes two UTF-16 units and each gives a star, so the four units of the text
        // give four characters.
        QTest::newRow("outside the basic plane") << QStringLiteral("a😀张") << QStringLiteral("a**Z");
        QTest::newRow("euro sign") << QStringLiteral("€5元") << QStringLiteral("**Y");
        QTest::newRow("words") << QStringLiteral("销售管理软件") << QStringLiteral("XSGLRJ");
    }
    void pyInitials()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        const QString got = GetPyInitials(text);
        QCOMPARE(got, code);
        QCOMPARE(got.size(), text.size());
    }

    // Every boundary of the table: its own code gives its letter, the code
    // right before it the letter of the row above.
    void boundaries()
    {
        struct Row {
            const char16_t* ch;
            int code;
            char letter;
        };
        // The rows must stay in ascending order of code, because the check of the code before a
        // boundary uses the letter of the previous row. I, U and V have no row, as no pinyin
        // syllable begins with them.
        const Row rows[] = {
            {u"啊", 0xB0A1, 'A'}, {u"芭", 0xB0C5, 'B'}, {u"擦", 0xB2C1, 'C'}, {u"搭", 0xB4EE, 'D'},
            {u"蛾", 0xB6EA, 'E'}, {u"发", 0xB7A2, 'F'}, {u"噶", 0xB8C1, 'G'}, {u"哈", 0xB9FE, 'H'},
            {u"击", 0xBBF7, 'J'}, {u"喀", 0xBFA6, 'K'}, {u"垃", 0xC0AC, 'L'}, {u"妈", 0xC2E8, 'M'},
            {u"拿", 0xC4C3, 'N'}, {u"哦", 0xC5B6, 'O'}, {u"啪", 0xC5BE, 'P'}, {u"期", 0xC6DA, 'Q'},
            {u"然", 0xC8BB, 'R'}, {u"撒", 0xC8F6, 'S'}, {u"塌", 0xCBFA, 'T'}, {u"挖", 0xCDDA, 'W'},
            {u"昔", 0xCEF4, 'X'}, {u"压", 0xD1B9, 'Y'}, {u"匝", 0xD4D1, 'Z'},
        };
        QChar before = QLatin1Char('*');
        for (const Row& r : rows) {
            const QString ch = QString::fromUtf16(r.ch);
            const QByteArray gbk = rt::ToGbk(ch);
            QCOMPARE(gbk.size(), 2);
            // The casts keep bytes above 0x7F from being sign-extended where char is signed. The
            // lead byte is the high one: 0xB0 and 0xA1 give 0xB0A1.
            QCOMPARE((uchar(gbk[0]) << 8) | uchar(gbk[1]), r.code);
            QCOMPARE(GetPyInitials(ch), QString(QLatin1Char(r.letter)));
            QCOMPARE(PyInitialOfCode(r.code), QChar(QLatin1Char(r.letter)));
            // For 芭 this asks for 0xB0C4, one below 0xB0C5, and expects the A of the row above.
            QCOMPARE(PyInitialOfCode(r.code - 1), before);
            before = QLatin1Char(r.letter);
        }
        QCOMPARE(PyInitialOfCode(0xFFFF), QChar(u'Z'));
        QCOMPARE(PyInitialOfCode(0xB140), QChar(u'B')); // an extension code between two boundaries
        QCOMPARE(PyInitialOfCode(0x80), QChar(u'*'));
        QCOMPARE(PyInitialOfCode('?'), QChar(u'*'));
    }

    void stripCrLf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("breaks only") << QStringLiteral("\r\n\r\n\n\r") << QString();
        QTest::newRow("none") << QStringLiteral("说明 a\tb") << QStringLiteral("说明 a\tb");
        QTest::newRow("mixed") << QStringLiteral("a\r\nb\nc\rd") << QStringLiteral("abcd");
    }
    void stripCrLf()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(StripCrLf(text), stripped);
    }

    void nextCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("next");
        QTest::newRow("A001") << "A001" << "A002";
        QTest::newRow("A099") << "A099" << "A100";
        QTest::newRow("A999") << "A999" << "A1000";
        QTest::newRow("0") << "0" << "1";
        QTest::newRow("12") << "12" << "13";
        // The tail from the first digit on sets the width: "001-A" has five characters and counts
        // as 1, so the next is 00002 and "-A" is lost.
        QTest::newRow("tail with letters") << "P001-A" << "P00002";
        // Without a digit the prefix is dropped as well, and the count starts at a bare 1.
        QTest::newRow("no digit") << "ABC" << "1";
        QTest::newRow("empty") << "" << "1";
        QTest::newRow("chinese prefix") << "商品09" << "商品10";
        // The number does not fit a 64-bit integer, so an addition in one would overflow; the
        // carry also makes it a digit longer.
        QTest::newRow("longer than 64 bits") << "X99999999999999999999" << "X100000000000000000000";
    }
    void nextCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, next);
        QCOMPARE(GetNextCode(code), next);
    }
};

QTEST_APPLESS_MAIN(TstTextHelp)
#include "tst_texthelp.moc"
