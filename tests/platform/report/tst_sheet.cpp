#include "platform/report/Sheet.h"
#include <QGuiApplication>
#include <QTest>

using namespace report;

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void shape()
    {
        Sheet s(3, 4);
        QCOMPARE(s.Rows(), 3);
        QCOMPARE(s.Cols(), 4);
    }
};

QTEST_MAIN(TestSheet)
#include "tst_sheet.moc"
