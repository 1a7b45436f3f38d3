// The running totals of a member card from its payments, its stock bills and
// its hospitality payments, and the grade the points give; on sets of both
// kinds, inside the caller's transaction.
#include "bills/record/MemberTotals.h"
#include "lookup/MemGrade.h"
#include "tst_followon_set.h"

#include <QCoreApplication>

namespace {

bool prepare(db::Connection& c)
{
    return fotest::EnsureTable(c, QStringLiteral("Mem_Pay"),
                               {QStringLiteral("ID INTEGER"), QStringLiteral("ObjID INTEGER"),
                                QStringLiteral("JFValue FLOAT"), QStringLiteral("JF FLOAT")}) &&
           fotest::EnsureTable(c, QStringLiteral("Hotel_SFB"),
                               {QStringLiteral("ID INTEGER"), QStringLiteral("CustomerCode VARCHAR(50)"),
                                QStringLiteral("SKMode VARCHAR(50)"), QStringLiteral("TotalPrice FLOAT")}) &&
           fotest::EnsureTable(c, QStringLiteral("Member"),
                               {QStringLiteral("TotalJE FLOAT"), QStringLiteral("TotalJF FLOAT"),
                                QStringLiteral("TotalXF FLOAT"), QStringLiteral("TotalXFCZK FLOAT")}) &&
           c.Execute(QStringLiteral("Delete From Mem_Grade")) &&
           c.Execute(QStringLiteral("Insert Into Mem_Grade (ID, Name, Data, Agio) Values "
                                    "(1, '银卡', 10, 0.95), (2, '金卡', 30, 0.9), (3, '钻石卡', 100, 0.8)"));
}

bool member(db::Connection& c, int id, const QString& code)
{
    return c.Execute(QStringLiteral("Insert Into Member (ID, Code, Name, MemGrade, YHAgio, TotalJE, TotalJF, TotalXF, "
                                    "TotalXFCZK) Values (?, ?, ?, '普通', 1, -1, -1, -1, -1)"),
                     QVariantList{id, code, QStringLiteral("会员") + code});
}

bool pay(db::Connection& c, int obj, double value, double jf)
{
    static int id = 0;
    return c.Execute(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (?, ?, ?, ?)"),
                     QVariantList{++id, obj, value, jf});
}

bool bill(db::Connection& c, int obj, int type, int io, double total, const QString& mode, double jf = 0)
{
    static int id = 0;
    ++id;
    return c.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, ObjID, InOutType, TotalPrice, SKMode, "
                                    "TotalJF) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                     QVariantList{id, type, QStringLiteral("MB%1").arg(id), obj, io, total, mode, jf});
}

bool hotel(db::Connection& c, const QString& code, double total, const QString& mode)
{
    static int id = 0;
    return c.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, CustomerCode, SKMode, TotalPrice) Values (?, ?, ?, ?)"),
                     QVariantList{++id, code, mode, total});
}

const QString CARD = QStringLiteral("储值卡扣除");
const QString CASH = QStringLiteral("现金");

struct Totals {
    double je, jf, xf, czk;
    QString grade;
};

Totals totalsOf(db::Connection& c, int id)
{
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select TotalJE, TotalJF, TotalXF, TotalXFCZK, MemGrade From Member Where ID=?"), QVariantList{id});
    if (!rs || rs->Eof())
        return {-9, -9, -9, -9, {}};
    return {rt::Val(rs->Text(QStringLiteral("TotalJE"))), rt::Val(rs->Text(QStringLiteral("TotalJF"))),
            rt::Val(rs->Text(QStringLiteral("TotalXF"))), rt::Val(rs->Text(QStringLiteral("TotalXFCZK"))),
            rs->Text(QStringLiteral("MemGrade"))};
}

} // namespace

class TestMemberTotals : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // Member 7 ("M'7", a quote in the code) with payments, sales, a return by
    // card, points bills and hospitality payments; member 8 with hospitality
    // payments only; member 9 with nothing.
    db::Connection* fill(db::Connection* c)
    {
        const QString m7 = QStringLiteral("M'7");
        if (!prepare(*c) || !member(*c, 7, m7) || !member(*c, 8, QStringLiteral("M8")) || !member(*c, 9, QStringLiteral("M9")) ||
            !pay(*c, 7, 500, 10) || !pay(*c, 7, 200, 5) ||
            !bill(*c, 7, 41, -1, 100, CARD) || !bill(*c, 7, 41, -1, 50, CASH) || !bill(*c, 7, 42, 1, 30, CARD) ||
            !bill(*c, 7, 46, 0, 0, {}, 20) || !bill(*c, 7, 47, 0, 0, {}, 4) || !bill(*c, 8, 41, -1, 1000, CASH) ||
            !hotel(*c, m7, 40, CARD) || !hotel(*c, m7, 15, CASH) || !hotel(*c, QStringLiteral("M8"), 60, CARD)) {
            QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
            return nullptr;
        }
        gdicMemGrade().Clear();
        return c;
    }

private slots:
    void cleanupTestCase() { CurrentSession().Reset(); }

    // The totals of the rule: payments less card payments, consumption with
    // returns netted and hospitality card payments, points from payments and
    // the points bills, and the grade with the highest threshold below them.
    void totalsAndGrade_data() { dbtest::AddKindRows(); }
    void totalsAndGrade()
    {
        FO_OPEN_SET(c0);
        db::Connection* c = fill(c0);
        QVERIFY(c);
        QVERIFY(UpdateMemTotal(*c, QStringLiteral("JXC_IOCK"), 7, QStringLiteral("M'7")).ok);
        Totals t = totalsOf(*c, 7);
        QCOMPARE(t.je, 630.0);  // 700 paid in, 100 - 30 paid by card
        QCOMPARE(t.xf, 160.0);  // 100 + 50 - 30, and 40 by card in hospitality
        QCOMPARE(t.czk, 70.0);
        QCOMPARE(t.jf, 31.0);   // 15 + 20 - 4
        QCOMPARE(t.grade, QStringLiteral("金卡"));
        QCOMPARE(fotest::Scalar(*c, QStringLiteral("Select YHAgio From Member Where ID=7")), 0.9);

        // Hospitality card payments raise the consumption only; a member with
        // nothing gets zeros and keeps the grade no threshold lies below.
        QVERIFY(UpdateMemTotal(*c, QStringLiteral("hotel_sfb"), 8, QStringLiteral("M8")).ok);
        t = totalsOf(*c, 8);
        QCOMPARE(t.xf, 1060.0);
        QCOMPARE(t.je, 0.0);
        QCOMPARE(t.czk, 0.0);
        QVERIFY(UpdateMemTotal(*c, QStringLiteral("Mem_Pay"), 9, QStringLiteral("M9")).ok);
        t = totalsOf(*c, 9);
        QCOMPARE(t.je, 0.0);
        QCOMPARE(t.jf, 0.0);
        QCOMPARE(t.xf, 0.0);
        QCOMPARE(t.czk, 0.0);
        QCOMPARE(t.grade, QStringLiteral("普通"));
    }

    // Only the three tables lead to an update, in any letter case.
    void tablesThatUpdate_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("updates");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + "-JXC_IOCK")) << kind << "JXC_IOCK" << true;
            QTest::newRow(qPrintable(k + "-MEM_pay")) << kind << "MEM_pay" << true;
            QTest::newRow(qPrintable(k + "-Hotel_SFB")) << kind << "Hotel_SFB" << true;
            QTest::newRow(qPrintable(k + "-Mem_Card")) << kind << "Mem_Card" << false;
            QTest::newRow(qPrintable(k + "-empty")) << kind << "" << false;
        }
    }
    void tablesThatUpdate()
    {
        QFETCH(QString, table);
        QFETCH(bool, updates);
        FO_OPEN_SET(c0);
        db::Connection* c = fill(c0);
        QVERIFY(c);
        QVERIFY(UpdateMemTotal(*c, table, 7, QStringLiteral("M'7")).ok);
        QCOMPARE(totalsOf(*c, 7).je, updates ? 630.0 : -1.0);
    }

    // The update belongs to the caller's transaction: rolled back with it; a
    // refused update is returned, not swallowed.
    void insideCallersTransaction_data() { dbtest::AddKindRows(); }
    void insideCallersTransaction()
    {
        FO_OPEN_SET(c0);
        db::Connection* c = fill(c0);
        QVERIFY(c);
        QVERIFY(c->BeginTrans());
        QVERIFY(UpdateMemTotal(*c, QStringLiteral("jxc_iock"), 7, QStringLiteral("M'7")).ok);
        QCOMPARE(totalsOf(*c, 7).je, 630.0);
        QVERIFY(c->RollbackTrans());
        QCOMPARE(totalsOf(*c, 7).je, -1.0);

        QVERIFY(billtest::FailWritesOf(QStringLiteral("Member")));
        QVERIFY(c->BeginTrans());
        const Result r = UpdateMemTotal(*c, QStringLiteral("jxc_iock"), 7, QStringLiteral("M'7"));
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        QVERIFY(c->RollbackTrans());
        QCOMPARE(totalsOf(*c, 7).je, -1.0);
    }
};

QTEST_GUILESS_MAIN(TestMemberTotals)
#include "tst_membertotals.moc"
