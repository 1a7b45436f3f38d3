// Field kinds and truth values of record columns.
#include "core/RecordHelp.h"
#include <QTest>

// Qt runs each function whose name ends in _data first, then calls its partner once per row.
class TstRecordHelp : public QObject {
    Q_OBJECT

private slots:
    void fieldKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        // The same thirteen codes stand in numericType below, so a code that becomes numeric has
        // to be added in both places.
        for (int t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131})
            QTest::addRow("numeric %d", t) << t << 1;
        for (int t : {7, 133, 134, 135})
            QTest::addRow("date %d", t) << t << 2;
        QTest::newRow("bool") << 11 << 3;
        // Codes with no kind of their own are expected as 0, which is a normal result and not an
        // error.
        for (int t : {0, 1, 8, 12, 13, 15, 22, 128, 130, 132, 136, 202, 203})
            QTest::addRow("other %d", t) << t << 0;
    }
    void fieldKind()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QCOMPARE(GetFieldKind(type), kind);
    }

    void strToBool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true lower") << "true" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("minus one") << "-1" << true;
        QTest::newRow("zero") << "0" << false;
        // A conversion that cut the text to a whole number first would make 0 of 0.5 and return
        // false.
        QTest::newRow("fraction") << "0.5" << true;
        QTest::newRow("word") << "yes" << false;
        QTest::newRow("blank") << " " << false;
    }
    void strToBool()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QCOMPARE(StrToBool(text), value);
    }

    void numericType()
    {
        for (int t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131})
            QVERIFY2(IsNumericType(t), qPrintable(QString::number(t)));
        // Dates (7, 133, 135) and the bool code 11 are refused here although GetFieldKind gives
        // them kinds of their own.
        for (int t : {0, 1, 7, 11, 12, 13, 15, 22, 130, 132, 133, 135, 202, 203})
            QVERIFY2(!IsNumericType(t), qPrintable(QString::number(t)));
    }
};

QTEST_GUILESS_MAIN(TstRecordHelp)
#include "tst_recordhelp.moc"
