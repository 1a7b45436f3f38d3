// Code page 936 conversion.
#include "platform/runtime/Gbk.h"
#include <QTest>

using namespace rt;

// Only toAndFrom compares both directions. Missing characters and invalid bytes are replaced on
// the way, so the original cannot come back and each is tested in one direction.
class TestGbk : public QObject {
    Q_OBJECT
private slots:
    void toAndFrom_data();
    void toAndFrom();
    void missingCharacters_data();
    void missingCharacters();
    void invalidBytes_data();
    void invalidBytes();
    void longText();
};

void TestGbk::toAndFrom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("gbk");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("中文") << QStringLiteral("中文") << QByteArray::fromHex("d6d0cec4");
    QTest::newRow("销售管理") << QStringLiteral("销售管理") << QByteArray::fromHex("cffacadbb9dcc0ed");
    QTest::newRow("mixed with ASCII") << QStringLiteral("A1中") << QByteArray::fromHex("4131d6d0");
    QTest::newRow("full-width punctuation") << QStringLiteral("　！") << QByteArray::fromHex("a1a1a3a1");
    // The euro sign is the one row here where a character outside ASCII takes a single byte.
    QTest::newRow("euro sign of code page 936") << QStringLiteral("€") << QByteArray::fromHex("80");
}

void TestGbk::toAndFrom()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, gbk);
    QCOMPARE(ToGbk(text).toHex(), gbk.toHex());
    QCOMPARE(FromGbk(gbk), text);
}

void TestGbk::missingCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("gbk");
    QTest::newRow("Hangul") << QStringLiteral("a한b") << QByteArray("a?b");
    // The emoji takes two 16-bit units in a QString, so a conversion unit by unit would give two
    // question marks.
    QTest::newRow("character beyond 16 bits is one '?'") << QStringLiteral("x😀中") << QByteArray("x?\xd6\xd0");
}

void TestGbk::missingCharacters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, gbk);
    QCOMPARE(ToGbk(text).toHex(), gbk.toHex());
}

void TestGbk::invalidBytes_data()
{
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("text");
    // The literal is split because b is also a hex digit and would be read as part of the escape.
    QTest::newRow("0xFF") << QByteArray("a\xff" "b") << QStringLiteral("a\uFFFDb");
    // A space cannot follow the lead byte 0x81, so only the lead byte is replaced and the space
    // stays.
    QTest::newRow("lead byte with a bad trail keeps the trail") << QByteArray("\x81 z") << QStringLiteral("\uFFFD z");
    QTest::newRow("lead byte cut off at the end") << QByteArray("ab\xd6") << QStringLiteral("ab\uFFFD");
}

void TestGbk::invalidBytes()
{
    QFETCH(QByteArray, gbk);
    QFETCH(QString, text);
    QCOMPARE(FromGbk(gbk), text);
}

void TestGbk::longText()
{
    // A long text keeps every character both ways.
    const QString text = QStringLiteral("中文abc").repeated(2000);
    const QByteArray gbk = ToGbk(text);
    // One repeat is two characters of two bytes and three of one byte, 7 bytes, so 14000 in all.
    QCOMPARE(gbk.size(), 7 * 2000);
    QCOMPARE(FromGbk(gbk), text);
}

QTEST_GUILESS_MAIN(TestGbk)
#include "tst_gbk.moc"
