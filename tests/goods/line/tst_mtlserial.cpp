// The goods line record and record sets: loading by field name in the order
// of the fields, storing with the special columns, fields a column refuses,
// and copies.
#include "RtErrorCheck.h"
#include "TestSupport.h"
#include "goods/line/clsMtl.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include <QScopeGuard>
#include <QTest>
#include <cmath>

namespace {

using Field = QPair<QString, QVariant>;

// A detached record set of one row holding the fields in order, on that row.
db::RecordsetPtr oneRow(const QList<Field>& fields, int type = db::adVarWChar)
{
    QList<db::Recordset::FieldDef> defs;
    for (const Field& f : fields)
        defs.push_back({f.first, type});
    db::RecordsetPtr rs = db::Recordset::CreateDetached(defs);
    rs->AddNew();
    for (int i = 0; i < fields.size(); ++i)
        rs->SetValue(i, fields[i].second);
    rs->Update();
    rs->MoveFirst();
    return rs;
}

// An empty row of a detached set with the fields and types given.
db::RecordsetPtr emptyRow(const QList<db::Recordset::FieldDef>& defs)
{
    db::RecordsetPtr rs = db::Recordset::CreateDetached(defs);
    rs->AddNew();
    return rs;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

const QDateTime kNow(QDate(2025, 6, 7), QTime(8, 9, 10));

} // namespace

class TstMtlSerial : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // The outcome follows the order of the fields where a field runs a rule.
    void loadFollowsFieldOrder_data()
    {
        QTest::addColumn<QList<Field>>("fields");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("cjprice");
        auto row = [](const char* tag, QList<Field> f, const char* code, const char* name, double amount, double cj) {
            QTest::newRow(tag) << f << QString::fromUtf8(code) << QString::fromUtf8(name) << amount << cj;
        };
        row("CLCode before Code", {{"CLCode", "C1"}, {"Code", "X"}}, "C1", "", 0, 0);
        row("Code before CLCode", {{"Code", "X"}, {"CLCode", "C1"}}, "C1", "", 0, 0);
        row("Code alone", {{"Code", "X"}}, "X", "", 0, 0);
        row("Name before CLName", {{"Name", "名"}, {"CLName", "料"}}, "", "料", 0, 0);
        row("CLName before Name", {{"CLName", "料"}, {"Name", "名"}}, "", "名", 0, 0);
        row("any letter case", {{"CODE", "u"}, {"nAmE", "n"}, {"AMOUNT", "4"}}, "u", "n", 4, 0);
        row("unit parts then amount: amount wins",
            {{"fzunit", "a=6=24"}, {"uamount1", "2"}, {"ubamount", "3"}, {"uamount2", "1"}, {"amount", "7"}}, "", "", 7, 0);
        row("amount then unit parts: parts win",
            {{"amount", "7"}, {"fzunit", "a=6=24"}, {"uamount1", "2"}, {"ubamount", "3"}, {"uamount2", "1"}}, "", "", 39, 0);
        row("unit-2 part before the unit text: no recount",
            {{"amount", "7"}, {"uamount2", "1"}, {"fzunit", "a=6=24"}}, "", "", 7, 0);
        row("unit-1 price after the unit text", {{"fzunit", "a=6=24"}, {"uprice1", "60"}}, "", "", 0, 10);
        row("unit-1 price before the unit text", {{"uprice1", "60"}, {"fzunit", "a=6=24"}}, "", "", 0, 0);
        row("tax-inclusive price is never read", {{"price", "113"}, {"cess", "13"}, {"cjprice", "100"}}, "", "", 0, 100);
        row("list price then discount", {{"cjprice", "80"}, {"originprice", "100"}, {"agio", "0.9"}}, "", "", 0, 90);
        row("sums are not loaded", {{"sump", "99"}, {"perjs", "3"}, {"sumcess", "5"}}, "", "", 0, 0);
    }
    void loadFollowsFieldOrder()
    {
        QFETCH(QList<Field>, fields);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(double, amount);
        QFETCH(double, cjprice);
        clsMtl m;
        const db::RecordsetPtr rs = oneRow(fields);
        QCOMPARE(m.Serial(true, *rs), 0);
        QCOMPARE(m.Code, code);
        QCOMPARE(m.Name, name);
        QVERIFY2(near(m.Amount(), amount), qPrintable(rt::NumText(m.Amount())));
        QVERIFY2(near(m.CJPrice(), cjprice), qPrintable(rt::NumText(m.CJPrice())));
        QCOMPARE(rs->AbsolutePosition(), 1);
        QVERIFY(!rs->EditPending());
    }

    // Values arrive as text, then by the member's type.
    void loadConvertsValues()
    {
        clsMtl m;
        m.SetFZUnit(QStringLiteral("a=6=24"));
        m.Remark = QStringLiteral("old");
        m.JS = 5;
        m.ID = 9;
        const db::RecordsetPtr nulls =
            oneRow({{"remark", QVariant()}, {"js", QVariant()}, {"fzunit", QVariant()}, {"id", QVariant()}});
        QCOMPARE(m.Serial(true, *nulls), 0);
        QCOMPARE(m.Remark, QString());
        QCOMPARE(m.JS, 0.0);
        QCOMPARE(m.ID, 0);
        QCOMPARE(m.FZUnit(), QStringLiteral("a=6=24"));
        QCOMPARE(m.mdUXS2, 24.0);

        // A truth value reads as the word True: no number in it.
        const db::RecordsetPtr truth = oneRow({{"checkflag", true}, {"IsRoom", true}}, db::adBoolean);
        m.CheckFlag = 3;
        QCOMPARE(m.Serial(true, *truth), 0);
        QCOMPARE(m.CheckFlag, 0);
        QCOMPARE(m.IsRoom, 0);

        // Whole numbers round halves to even; texts keep leading numbers.
        const db::RecordsetPtr nums = oneRow({{"orderno", "2.5"}, {"usedate", "3.5"}, {"jf", " 1.25kg"}, {"snlen", "8"}});
        QCOMPARE(m.Serial(true, *nums), 0);
        QCOMPARE(m.OrderNo, 2);
        QCOMPARE(m.UseDate, 4);
        QCOMPARE(m.JF, 1.25);
        QCOMPARE(m.SNLen, QStringLiteral("8"));

        // A dates column as the general date text.
        const db::RecordsetPtr dates = oneRow({{"billdate", QDateTime(QDate(2024, 2, 29), QTime(13, 5))},
                                               {"xqdate", QDateTime(QDate(2024, 3, 1), QTime())}},
                                              db::adDate);
        QCOMPARE(m.Serial(true, *dates), 0);
        QCOMPARE(m.BillDate, QStringLiteral("2024-02-29 13:05:00"));
        QCOMPARE(m.XQDate, QStringLiteral("2024-03-01"));
    }

    // A whole number beyond 32 bits is refused: the member keeps its value,
    // one line names the field, the other fields still load.
    void loadRefusesWholeNumberOverflow()
    {
        clsMtl m;
        m.ID = 7;
        const db::RecordsetPtr rs = oneRow({{"id", "3000000000"}, {"code", "K"}});
        QCOMPARE(m.Serial(true, *rs), 1);
        QCOMPARE(m.ID, 7);
        QCOMPARE(m.Code, QStringLiteral("K"));
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].contains(QStringLiteral("clsMtl.Serial(sFiled=id)")), qPrintable(log[0]));
        QVERIFY(log[0].contains(QStringLiteral("可能是数据库字段长度不够")));
    }

    // The columns with a rule of their own when storing.
    void storeSpecialColumns()
    {
        testsupport::FixedClock clock(kNow);
        const double moneyLen = ParmSet().MoneyLen;
        ParmSet().MoneyLen = 2; // amounts stored to the cent
        auto restore = qScopeGuard([moneyLen] { ParmSet().MoneyLen = moneyLen; });
        clsMtl m;
        m.XQDate.clear();
        m.XFDate = QStringLiteral("soon");
        m.Code = QStringLiteral("G1");
        m.Name = QStringLiteral("钉");
        m.SNLen = QStringLiteral("8位");
        m.RelBillDate = QStringLiteral("not a date");
        m.ExpDate = QStringLiteral("2024-13-01");
        m.SetFZUnit(QStringLiteral("a=6"));
        m.Cess = 10;
        m.SetCJPrice(5);
        m.SetAmount(3);
        m.RelLineID = 41;
        const db::RecordsetPtr rs = emptyRow({{"AuthDate", db::adDate}, {"billdate", db::adDate}, {"xqdate", db::adVarWChar},
                                              {"sjjhdate", db::adVarWChar}, {"relbilldate", db::adDate}, {"expdate", db::adDate},
                                              {"xfdate", db::adVarWChar}, {"snlen", db::adDouble}, {"code", db::adVarWChar},
                                              {"clcode", db::adVarWChar}, {"name", db::adVarWChar}, {"clname", db::adVarWChar},
                                              {"price", db::adDouble}, {"sumcess", db::adDouble}, {"sump", db::adDouble},
                                              {"uprice1", db::adDouble}, {"RelLineID", db::adInteger}, {"Other", db::adVarWChar}});
        rs->SetValue(QStringLiteral("Other"), QStringLiteral("untouched"));
        QCOMPARE(m.Serial(false, *rs), 0);
        QVERIFY(rs->IsNull(QStringLiteral("AuthDate")));
        QVERIFY(rs->IsNull(QStringLiteral("billdate")));
        QCOMPARE(rs->Text(QStringLiteral("xqdate")), QStringLiteral("2025-06-07"));
        QCOMPARE(rs->Text(QStringLiteral("sjjhdate")), QStringLiteral("1901-01-01"));
        QCOMPARE(rs->Value(QStringLiteral("relbilldate")).toDateTime(), kNow);
        QVERIFY(rs->IsNull(QStringLiteral("expdate")));
        QCOMPARE(m.XFDate, QStringLiteral("2025-06-07 08:09:10"));
        QCOMPARE(rs->Text(QStringLiteral("xfdate")), m.XFDate);
        QCOMPARE(rs->Value(QStringLiteral("snlen")).toDouble(), 8.0);
        QCOMPARE(rs->Text(QStringLiteral("code")), QStringLiteral("G1"));
        QCOMPARE(rs->Text(QStringLiteral("clcode")), QStringLiteral("G1"));
        QCOMPARE(rs->Text(QStringLiteral("clname")), QStringLiteral("钉"));
        QVERIFY(near(rs->Value(QStringLiteral("price")).toDouble(), 5.5));
        QVERIFY(near(rs->Value(QStringLiteral("sumcess")).toDouble(), 1.5));
        QVERIFY(near(rs->Value(QStringLiteral("sump")).toDouble(), 16.5));
        QVERIFY(near(rs->Value(QStringLiteral("uprice1")).toDouble(), 30));
        QCOMPARE(rs->Value(QStringLiteral("RelLineID")).toInt(), 41);
        QCOMPARE(rs->Text(QStringLiteral("Other")), QStringLiteral("untouched"));
        QVERIFY(rs->EditPending()); // the caller updates the row

        // Our own source-line column goes back the other way too.
        clsMtl back;
        QCOMPARE(back.Serial(true, *rs), 0);
        QCOMPARE(back.RelLineID, 41);
        QCOMPARE(back.SNLen, QStringLiteral("8"));
        QCOMPARE(back.Code, QStringLiteral("G1"));

        // Dates that read as dates go as they are; filled texts stay.
        clsMtl d;
        d.AuthDate = QStringLiteral("2024-01-02");
        d.XQDate = QStringLiteral("2024-05-06");
        d.SJJHDate = QStringLiteral("2024-07-08");
        d.RelBillDate = QStringLiteral("2023-12-31");
        d.ExpDate = QStringLiteral("2026-01-31");
        d.XFDate = QStringLiteral("2024-01-02 03:04:05");
        QCOMPARE(d.Serial(false, *rs), 0);
        QCOMPARE(rs->Text(QStringLiteral("AuthDate")), QStringLiteral("2024-01-02"));
        QCOMPARE(rs->Text(QStringLiteral("xqdate")), QStringLiteral("2024-05-06"));
        QCOMPARE(rs->Text(QStringLiteral("sjjhdate")), QStringLiteral("2024-07-08"));
        QCOMPARE(rs->Text(QStringLiteral("relbilldate")), QStringLiteral("2023-12-31"));
        QCOMPARE(rs->Text(QStringLiteral("expdate")), QStringLiteral("2026-01-31"));
        QCOMPARE(d.XFDate, QStringLiteral("2024-01-02 03:04:05"));
        QCOMPARE(rs->Value(QStringLiteral("snlen")).toDouble(), 0.0); // an empty length goes as 0

    }

    // Line after line into sets whose columns differ by name, order or only
    // by type: each store goes by the columns of its own set; a date column
    // takes the text's date, a text column the text; a text that names no
    // date is refused by a date column each time it comes.
    void storesFollowTheirSets()
    {
        clsMtl m;
        m.ID = 7;
        m.Remark = QStringLiteral("r");
        m.XQDate = QStringLiteral("2026-03-06 08:09:10");
        const QDateTime at(QDate(2026, 3, 6), QTime(8, 9, 10));
        const QList<db::Recordset::FieldDef> dated{{"ID", db::adInteger}, {"XQDate", db::adDate}, {"Remark", db::adVarWChar}};
        const QList<db::Recordset::FieldDef> texts{{"ID", db::adInteger}, {"XQDate", db::adVarWChar}, {"Remark", db::adVarWChar}};
        const QList<db::Recordset::FieldDef> turned{{"Remark", db::adVarWChar}, {"XQDate", db::adDate}, {"ID", db::adInteger}};
        for (int round = 0; round < 2; ++round) {
            const db::RecordsetPtr a = emptyRow(dated), b = emptyRow(texts), c = emptyRow(turned);
            QCOMPARE(m.Serial(false, *a), 0);
            QCOMPARE(m.Serial(false, *b), 0);
            QCOMPARE(m.Serial(false, *c), 0);
            QCOMPARE(a->Value(1).typeId(), int(QMetaType::QDateTime));
            QCOMPARE(a->Value(1).toDateTime(), at);
            QCOMPARE(b->Value(1).typeId(), int(QMetaType::QString));
            QCOMPARE(b->Value(1).toString(), m.XQDate);
            QCOMPARE(c->Value(0).toString(), QStringLiteral("r"));
            QCOMPARE(c->Value(1).toDateTime(), at);
            QCOMPARE(c->Value(2).toInt(), 7);
        }
        clsMtl wrong = m;
        wrong.XQDate = QStringLiteral("2026-02-30");
        for (int i = 0; i < 2; ++i) {
            const db::RecordsetPtr a = emptyRow(dated);
            QCOMPARE(wrong.Serial(false, *a), 1);
            QVERIFY(a->IsNull(QStringLiteral("XQDate")));
            QCOMPARE(a->Value(2).toString(), QStringLiteral("r"));
        }
        QCOMPARE(m_folder->logLines().size(), 2);
    }

    // A real table on both kinds: a set of three columns writes only those;
    // a value a column refuses is counted and logged, the rest is written.
    void storeIntoTables_data() { dbtest::AddKindRows(); }
    void storeIntoTables()
    {
        QFETCH(int, kind);
        DB_OPEN(c, m_scratch, kind);
        QVERIFY(c->Execute(QStringLiteral("Create Table T (ID int, Code varchar(5), Amount float, Name varchar(20), "
                                          "Remark varchar(20), EditFlag int, RelLineID int, BillDate timestamp)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into T Values (1, 'A', 1, 'keep', 'keep', 0, 0, Null)")));

        clsMtl m;
        m.ID = 1;
        m.Code = QStringLiteral("B");
        m.SetAmount(2.5);
        m.Name = QStringLiteral("changed");
        m.Remark = QStringLiteral("changed");
        {
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID, Code, Amount From T Where ID=1"));
            QVERIFY(rs);
            QCOMPARE(m.Serial(false, *rs), 0);
            rs->Update();
        }
        db::RecordsetPtr row = c->OpenRecordset(QStringLiteral("Select * From T Where ID=1"));
        QCOMPARE(row->Text(QStringLiteral("Code")), QStringLiteral("B"));
        QCOMPARE(row->Value(QStringLiteral("Amount")).toDouble(), 2.5);
        QCOMPARE(row->Text(QStringLiteral("Name")), QStringLiteral("keep"));
        QCOMPARE(row->Text(QStringLiteral("Remark")), QStringLiteral("keep"));

        // A text into a whole-number column: that field fails, the others go.
        QVERIFY(c->Execute(QStringLiteral("Create Table U (ID int, Code varchar(10), Remark int, Name varchar(10), RelLineID int)")));
        m.RelLineID = 12;
        {
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From U Where 1=0"));
            rs->AddNew();
            QCOMPARE(m.Serial(false, *rs), 1);
            rs->Update();
        }
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].contains(QStringLiteral("clsMtl.Serial(sFiled=Remark)"), Qt::CaseInsensitive), qPrintable(log[0]));
        QVERIFY(log[0].contains(QStringLiteral("可能是数据库字段长度不够")));
        db::RecordsetPtr u = c->OpenRecordset(QStringLiteral("Select * From U"));
        QCOMPARE(u->RecordCount(), 1);
        QCOMPARE(u->Text(QStringLiteral("Code")), QStringLiteral("B"));
        QCOMPARE(u->Text(QStringLiteral("Name")), QStringLiteral("changed"));
        QVERIFY(u->IsNull(QStringLiteral("Remark")));
        QCOMPARE(u->Value(QStringLiteral("RelLineID")).toInt(), 12);

        // Loading back from the table: types as the database gives them.
        clsMtl back;
        QCOMPARE(back.Serial(true, *u), 0);
        QCOMPARE(back.RelLineID, 12);
        QCOMPARE(back.Remark, QString());
        QCOMPARE(back.Code, QStringLiteral("B"));

        // A text longer than the declared length: both kinds keep texts
        // whole (the server's text columns carry no length), so the row is
        // written as a whole, never cut or half-stored.
        m.Code = QStringLiteral("TOOLONGCODE");
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From T Where ID=1"));
        QCOMPARE(m.Serial(false, *rs), 0);
        QString why;
        QVERIFY2(rs->TryUpdate(&why), qPrintable(why));
        row = c->OpenRecordset(QStringLiteral("Select * From T Where ID=1"));
        QCOMPARE(row->Text(QStringLiteral("Code")), QStringLiteral("TOOLONGCODE"));
        QCOMPARE(row->Text(QStringLiteral("Name")), QStringLiteral("changed"));
        QCOMPARE(row->Value(QStringLiteral("RelLineID")).toInt(), 12);
        QVERIFY(row->IsNull(QStringLiteral("BillDate")));
    }

    // A record set that cannot be read moves nothing and says so.
    void closedSetMovesNothing()
    {
        clsMtl m;
        m.Code = QStringLiteral("keep");
        const db::RecordsetPtr rs = oneRow({{"code", "X"}});
        rs->Close();
        QVERIFY(m.Serial(true, *rs) > 0);
        QCOMPARE(m.Code, QStringLiteral("keep"));
        QCOMPARE(m_folder->logLines().size(), 1);
    }

    // Copies: the unit parts recounted, the price chain rebuilt, and what a
    // copy leaves at its defaults.
    void cloneCopies()
    {
        clsMtl s;
        s.SetFZUnit(QStringLiteral("a=6=24"));
        s.SetUAmount1(2);
        s.SetUBAmount(3);
        s.SetUAmount2(1);
        QCOMPARE(s.Amount(), 39.0);
        s.SetOriginPrice(100);
        s.SetAgio(0.9);
        s.Cess = 13;
        s.DefaultCK = QStringLiteral("总仓");
        s.CKName = QStringLiteral("分仓");
        s.JF = 2;
        s.GroupID = 4;
        s.ExpDate = QStringLiteral("2026-01-01");
        s.RelLineID = 77;
        s.ID = 5;
        s.Code = QStringLiteral("C");
        s.mColGCL = std::make_shared<QVariantList>(QVariantList{1});
        s.PDAmount = 4;
        s.XQDate = QStringLiteral("2024-01-01");

        const clsMtlPtr c = s.Clone();
        QCOMPARE(c->FZUnit(), s.FZUnit());
        QCOMPARE(c->mdUXS1, 6.0);
        QCOMPARE(c->mdUXS2, 24.0);
        QCOMPARE(c->UAmount1(), 2.0);
        QCOMPARE(c->UAmount2(), 1.0);
        QCOMPARE(c->UBAmount(), 0.0);
        QCOMPARE(c->Amount(), 39.0);
        QVERIFY(near(c->CJPrice(), 90));
        QVERIFY(near(c->OriginPrice(), 100));
        QVERIFY(near(c->Agio(), 0.9));
        QVERIFY(near(c->Price(), 101.7));
        QCOMPARE(c->DefaultCK, QStringLiteral("总仓"));
        QCOMPARE(c->CKName, QString());
        QCOMPARE(c->JF, 0.0);
        QCOMPARE(c->GroupID, 0);
        QCOMPARE(c->ExpDate, QString());
        QCOMPARE(c->PDAmount, 0.0);
        QCOMPARE(c->RelLineID, 77);
        QCOMPARE(c->ID, 5);
        QCOMPARE(c->Code, QStringLiteral("C"));
        QCOMPARE(c->XQDate, QStringLiteral("2024-01-01"));
        QVERIFY(!c->mColGCL);
        QVERIFY(!c->IsSaved);

        // A source without a discount: deal price 100, the copy's discount 1.
        clsMtl z;
        z.SetAgio(0);
        z.SetOriginPrice(100);
        const clsMtlPtr zc = z.Clone();
        QVERIFY(near(zc->CJPrice(), 100));
        QVERIFY(near(zc->Agio(), 1));
        QVERIFY(near(zc->OriginPrice(), 100));

        // The copy shares nothing: changing it leaves the source.
        c->SetAmount(1);
        c->Code = QStringLiteral("other");
        QCOMPARE(s.Amount(), 39.0);
        QCOMPARE(s.Code, QStringLiteral("C"));
    }
};

QTEST_GUILESS_MAIN(TstMtlSerial)
#include "tst_mtlserial.moc"
