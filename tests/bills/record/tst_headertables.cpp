// Every header table on both kinds takes a fully filled header record, gives
// the same record back when loaded, and takes an edit of it.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "core/SysDb.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "lookup/OrderTables.h"
#include <QCoreApplication>

using namespace billtest;

namespace {

// Fills a record in memory only; nothing is stored until a caller hands it to AddNewOrder. Two
// records made here differ just in type and number, and the ID is left alone, so a test that needs
// one reads it from the record after the add.
clsOrder filled(long type, const QString& code)
{
    clsOrder o;
    o.SetOrderType(type);
    o.Code = code;
    o.ObjID = 12;
    o.RelBillCode = QStringLiteral("SRC-1");
    o.InDepartMent = QStringLiteral("采购部");
    o.OutDepartMent = QStringLiteral("销售部");
    o.CustomerCode = QStringLiteral("V001");
    o.Vender = QStringLiteral("供应商甲");
    o.Customer = QStringLiteral("客户乙");
    o.LinkMan = QStringLiteral("张三");
    o.LinkCall = QStringLiteral("0571-1234");
    o.CorpAddress = QStringLiteral("杭州");
    o.CorpFax = QStringLiteral("0571-9999");
    o.HeadShip = QStringLiteral("经理");
    o.DHDate = QStringLiteral("2026-03-05");
    o.JHDate = QStringLiteral("2026-03-04");
    o.JHAddress = QStringLiteral("仓库");
    // 120 before discount and 110.5 after it leave a difference of 9.5; members() compares
    // YHMoney() as well as these two amounts.
    o.TotalSumHK = 120;
    o.TotalPrice = 110.5;
    o.YUSFK = 20;
    o.RealSFMoney = 30.25;
    o.FlagE = 1;
    o.JSTypeEx = QStringLiteral("现金");
    o.EmpCode = QStringLiteral("E01");
    o.EmpMan = QStringLiteral("李四");
    o.BGMan = QStringLiteral("王五");
    o.YSMan = QStringLiteral("赵六");
    o.CheckFlag = 1;
    o.OldCode = QStringLiteral("OLD-1");
    o.CheckCode = QStringLiteral("CK-1");
    o.MoneyType = QStringLiteral("人民币");
    o.FlagY = 1;
    // The quote, semicolon and dashes would close a text literal and start a comment if the remark
    // were pasted raw into a statement, so it comes back whole only when the value is bound or
    // escaped.
    o.Remark = QStringLiteral("备注'; --");
    o.OrderCaption = QStringLiteral("单据");
    o.SHType = QStringLiteral("送货");
    o.JHQX = 30;
    o.InCK = QStringLiteral("总仓");
    o.Branch = QStringLiteral("分店");
    o.OutCK = QStringLiteral("分仓");
    o.SRType = QStringLiteral("收入");
    o.ZCType = QStringLiteral("支出");
    o.Custom1 = QStringLiteral("c1");
    o.Custom10 = QStringLiteral("c10");
    o.HTCode = QStringLiteral("HT-1");
    o.ProjName = QStringLiteral("项目");
    o.InAccount = QStringLiteral("收款账户");
    o.OutAccount = QStringLiteral("付款账户");
    o.FKMode = QStringLiteral("转账");
    o.SKMode = QStringLiteral("现金");
    o.FKType = 1;
    o.SKType = 2;
    o.TKType = 1;
    o.FKTypeT = QStringLiteral("预付款");
    o.SKTypeT = QStringLiteral("预收冲应收");
    // A text member holding something that looks like a number: it has to come back as the text
    // 12.5, not reformatted.
    o.TKTypeT = QStringLiteral("12.5");
    o.JSType = 1;
    o.SFKTimeLimit = 15;
    o.AgioType = QStringLiteral("折扣");
    o.Agio = 0.95;
    o.Cess = 0.13;
    o.ChangeType = QStringLiteral("调整");
    o.InOutType = 1;
    o.InvoiceType = QStringLiteral("专票");
    o.ZZCXType = 1;
    o.TotalJF = 8.5;
    o.FlowID = 3;
    o.AuthStatus = QStringLiteral("等待办理");
    o.BillMan = QStringLiteral("Admin");
    o.BillDate = QStringLiteral("2026-03-01");
    o.AuthMan = QStringLiteral("Admin");
    o.AuthDate = QStringLiteral("2026-03-02");
    return o;
}

// The members a stored and loaded record must give back, as text.
QStringList members(clsOrder& o)
{
    auto d = [](const QString& t) { return t.left(10); }; // a date column may give back a time too
    // Both sides of a comparison go through this list, so the order matters only in that it gives
    // the position of a mismatch. QString::number keeps six significant digits by default: 110.5
    // stays 110.5, while a difference beyond the sixth digit does not show. DHDate and JSTypeEx
    // are not in the list; the round trip test reads those two straight from their columns.
    return {QString::number(o.OrderType()), o.Code, o.RelBillCode, o.InDepartMent, o.OutDepartMent, o.CustomerCode,
            o.Vender, o.Customer, o.LinkMan, o.LinkCall, o.CorpAddress, o.CorpFax, o.HeadShip, d(o.JHDate),
            o.JHAddress, QString::number(o.TotalSumHK), QString::number(o.TotalPrice), QString::number(o.YUSFK),
            QString::number(o.RealSFMoney), QString::number(o.FlagE), o.EmpCode, o.EmpMan, o.BGMan, o.YSMan,
            QString::number(o.CheckFlag), o.OldCode, o.CheckCode, o.MoneyType, QString::number(o.FlagY), o.Remark,
            o.OrderCaption, o.SHType, QString::number(o.JHQX), o.InCK, o.Branch, o.OutCK, o.SRType, o.ZCType,
            o.Custom1, o.Custom10, o.HTCode, o.ProjName, o.InAccount, o.OutAccount, o.FKMode, o.SKMode,
            QString::number(o.FKType), QString::number(o.SKType), QString::number(o.TKType), o.FKTypeT, o.SKTypeT,
            o.TKTypeT, QString::number(o.JSType), QString::number(o.SFKTimeLimit), o.AgioType, QString::number(o.Agio),
            QString::number(o.Cess), o.ChangeType, QString::number(o.InOutType), o.InvoiceType,
            QString::number(o.ZZCXType), QString::number(o.TotalJF), QString::number(o.FlowID), o.AuthStatus,
            o.BillMan, d(o.BillDate), o.AuthMan, d(o.AuthDate), QString::number(o.YHMoney())};
}

// Handed to the set opening in each test. The tests store the same numbers again for every kind,
// and the delete test expects to find no bill but its own in JXC_IOCK, so rows left over in these
// tables would disturb them.
const QStringList kTables{QStringLiteral("JXC_Order"), QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB"),
                          QStringLiteral("JXC_SQD"),   QStringLiteral("SC_JHD"),   QStringLiteral("SC_JGD"),
                          QStringLiteral("SC_FYD"),    QStringLiteral("SC_YSD"),   QStringLiteral("CW_Cert"),
                          QStringLiteral("Sys_Log")};

} // namespace

// Qt Test runs each slot once per row of its _data function, with init and cleanup around every
// row. m_scratch lives as long as the object and is shared by all rows, while m_prog is made anew
// for each.
class TstHeaderTables : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

private slots:
    void init() { m_prog = std::make_unique<testsupport::ProgramFolder>(); }
    // Runs after a failed row too. QCOMPARE and QVERIFY leave the test function at once on
    // failure, so closing at the end of a test body would be skipped just when something went
    // wrong.
    void cleanup()
    {
        // Both kinds of connection are closed before the reset, so none of them outlives the
        // program folder object.
        CloseDbAdo();
        CloseSysDbs();
        m_prog.reset();
    }

    void everyTableRoundTrips_data() { dbtest::AddKindRows(); }
    void everyTableRoundTrips()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        // All types go through one open set. The type is part of the number, as in HT-4701, so
        // bills whose types share a table still do not collide.
        for (long type : {1L, 21L, 71L, 101L, 4701L, 4702L, 4703L, 4704L, 5101L}) {
            const QString code = QStringLiteral("HT-%1").arg(type);
            clsOrder o = filled(type, code);
            // The lambda takes o by reference, so what AddNewOrder writes into the record, its ID
            // included, is there for the comparisons below.
            Result r = RunBillTransaction(Db(), [&] { return AddNewOrder(Db(), o); });
            QVERIFY2(r.ok, qPrintable(QStringLiteral("%1: %2").arg(type).arg(r.reason)));
            const QString table = GetOrderTableName(type);
            // Read from the table itself because members() leaves this date out; cut to ten
            // characters since the column may add a time.
            QCOMPARE(Value(table, QStringLiteral("DHDate"), QStringLiteral("Code = ?"), {code}).left(10),
                     QStringLiteral("2026-03-05"));
            QCOMPARE(Value(table, QStringLiteral("JSTypeEx"), QStringLiteral("Code = ?"), {code}), QStringLiteral("现金"));

            // Only the number is set before loading, so every other value compared below must come
            // from the store and not from the record that was saved.
            clsOrder loaded;
            loaded.Code = code;
            bool found = false;
            r = GetOrderInfo(Db(), loaded, type, found);
            QVERIFY2(r.ok && found, qPrintable(QStringLiteral("%1: %2").arg(type).arg(r.reason)));
            // filled() sets no ID, so this checks that the one left in o by the add is the one the
            // stored row carries.
            QCOMPARE(loaded.ID, o.ID);
            QCOMPARE(members(loaded), members(o));

            // An edit of every member the form changes comes back as well.
            loaded.Remark = QStringLiteral("改过");
            loaded.JHDate = QStringLiteral("2026-04-01");
            loaded.AuthDate = QStringLiteral("2026-04-02");
            // TotalSumHK stays 120, so the difference grows from 9.5 to 21 and YHMoney() has to
            // follow the edit too.
            loaded.TotalPrice = 99;
            loaded.AuthStatus = QStringLiteral("办理审结");
            r = RunBillTransaction(Db(), [&] { return EditOrder(Db(), loaded); });
            QVERIFY2(r.ok, qPrintable(QStringLiteral("%1: %2").arg(type).arg(r.reason)));
            clsOrder again;
            again.Code = code;
            r = GetOrderInfo(Db(), again, type, found);
            QVERIFY2(r.ok && found, qPrintable(r.reason));
            // Compared with the edited record, not with o, which still holds the old remark,
            // dates, total and status.
            QCOMPARE(members(again), members(loaded));
        }
    }

    // A total above the amount before discount (goods sold above their list
    // price) comes back as stored; the discount column holds the difference.
    void totalAboveListAmount_data() { dbtest::AddKindRows(); }
    void totalAboveListAmount()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        struct Case {
            double sumHK, total;
        };
        // Amount before discount less total gives -10, 9.5, 0 and -80: above the list price, below
        // it, equal to it, and with no list amount at all.
        const Case cases[] = {{100, 110}, {120, 110.5}, {100, 100}, {0, 80}};
        int n = 0;
        for (const Case& k : cases) {
            const QString code = QStringLiteral("YH-%1").arg(++n);
            // Starts from the full record and replaces just the two amounts. Each case gets its
            // own number, YH-1 to YH-4, because all four bills stay in the same table.
            clsOrder o = filled(21, code);
            o.TotalSumHK = k.sumHK;
            o.TotalPrice = k.total;
            Result r = RunBillTransaction(Db(), [&] { return AddNewOrder(Db(), o); });
            QVERIFY2(r.ok, qPrintable(r.reason));
            clsOrder loaded;
            loaded.Code = code;
            bool found = false;
            QVERIFY(GetOrderInfo(Db(), loaded, 21, found).ok && found);
            QCOMPARE(loaded.TotalPrice, k.total);
            // A zero amount before discount is not kept as zero: 0 and 80 load back as 80 and 80.
            // The other cases return what was stored, so 100 and 110 stay 100 and 110.
            QCOMPARE(loaded.TotalSumHK, k.sumHK == 0 ? k.total : k.sumHK);
            // saved again unchanged, it stays as it was
            r = RunBillTransaction(Db(), [&] { return EditOrder(Db(), loaded); });
            QVERIFY2(r.ok, qPrintable(r.reason));
            clsOrder again;
            again.Code = code;
            QVERIFY(GetOrderInfo(Db(), again, 21, found).ok && found);
            // For the last case the second save starts from 80 and 80 rather than 0 and 80, and
            // the total must still be 80.
            QCOMPARE(again.TotalPrice, k.total);
        }
    }

    // Delete and void find the bill by type and ID; its lines and notes go by
    // the number stored with it, not by one typed into the form's copy since.
    void deleteAndVoidByStoredNumber_data() { dbtest::AddKindRows(); }
    void deleteAndVoidByStoredNumber()
    {
        QFETCH(int, kind);
        // kTables holds no line or note table, so the two this test fills and reads in full are
        // added.
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables + QStringList{QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_OrderAuth")});
        // Two bills with one line and one note each, so that work done on the wrong bill shows in
        // the other one's rows.
        for (const auto& [id, code] : {std::pair{1, "S-1"}, std::pair{2, "S-2"}}) {
            Head h;
            h.id = id;
            h.code = QString::fromLatin1(code);
            QVERIFY(InsertHead(h));
            QVERIFY(InsertLine(QStringLiteral("JXC_IOCKCJB"), id, h.code, QStringLiteral("G1"), 2));
            // The note's type is written into the statement and has to match the type set on o
            // below.
            QVERIFY(Exec(QStringLiteral("Insert Into JXC_OrderAuth (ID, BillCode, OrderType, AuthCont) Values (?, ?, 21, 'ok')"),
                         {id, h.code}));
        }
        // ID 1 belongs to S-1 while the number typed in belongs to S-2, so the two ways of finding
        // the rows lead to different bills.
        clsOrder o;
        o.SetOrderType(21);
        o.ID = 1;
        o.Code = QStringLiteral("S-2"); // the form's copy: its number box changed
        QVERIFY(RunBillTransaction(Db(), [&] { return VoidOrder(Db(), o); }).ok);
        // The void marks the line of S-1 with -1 and leaves S-2 at 0. Going by o.Code would have
        // given the reverse.
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode || ':' || EditFlag"), {}, {}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("S-1:-1"), QStringLiteral("S-2:0")}));
        // The same o, still with the wrong number, is now deleted. The void has to come first, as
        // it needs the line of S-1 to mark.
        QVERIFY(RunBillTransaction(Db(), [&] { return DelOrder(Db(), o); }).ok);
        // Header, line and note of S-1 must all be gone. Had the lines gone by o.Code, S-1 would
        // be left in the line table in place of S-2.
        QCOMPARE(Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code")), QStringList{QStringLiteral("S-2")});
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode")), QStringList{QStringLiteral("S-2")});
        QCOMPARE(Column(QStringLiteral("JXC_OrderAuth"), QStringLiteral("BillCode")), QStringList{QStringLiteral("S-2")});
    }

    // An edit the database refuses for another reason than the number is
    // reported with that reason, not as a number held by another bill; one
    // whose new number another bill holds is told so.
    void refusedEditSaysWhy_data() { dbtest::AddKindRows(); }
    void refusedEditSaysWhy()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        clsOrder o = filled(21, QStringLiteral("RF-1"));
        clsOrder other = filled(21, QStringLiteral("RF-2"));
        // Both bills are stored before writes to their table are made to fail; the second one is
        // there to hold the number RF-2.
        QVERIFY(RunBillTransaction(Db(), [&] { return AddNewOrder(Db(), o); }).ok);
        QVERIFY(RunBillTransaction(Db(), [&] { return AddNewOrder(Db(), other); }).ok);
        o.Remark = QStringLiteral("changed");
        QVERIFY(FailWritesOf(QStringLiteral("JXC_IOCK")));
        const Result r = RunBillTransaction(Db(), [&] { return EditOrder(Db(), o); });
        // Switched off before r is looked at. A failing check leaves the function, and the set is
        // reused, so the failure would otherwise carry on into later rows.
        QVERIFY(StopFailing(QStringLiteral("JXC_IOCK")));
        QVERIFY(!r.ok);
        QVERIFY2(r.number != errOrderCodeTaken, qPrintable(r.reason));
        // The database's own words must reach the reason, so whoever reads it learns the real
        // cause.
        QVERIFY2(r.reason.contains(QStringLiteral("injected failure")), qPrintable(r.reason));

        // Writes work again here, so the number already held by the other bill is the one thing
        // left to refuse this edit.
        o.Code = QStringLiteral("RF-2");
        const Result taken = RunBillTransaction(Db(), [&] { return EditOrder(Db(), o); });
        QCOMPARE(taken.number, errOrderCodeTaken);
    }

    // A bill moved to another party by an edit leaves the totals of the party
    // it had: they no longer count it.
    void partyChangedByAnEdit_data() { dbtest::AddKindRows(); }
    void partyChangedByAnEdit()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        // The party tables are not in kTables, and a run that stopped at a failed check never
        // reached the deletes at the end. Its rows would still be here with totals other than
        // zero.
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Vender Where Code In ('VA', 'VB')")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer Where Code In ('CA', 'CB')")));
        // Totals start at zero, so after one bill of 100 the expected figure is exactly 100.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                    "Values (901, 'VA', '甲', 0, 0, 0), (902, 'VB', '乙', 0, 0, 0)")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                    "Values (901, 'CA', '丙', 0, 0, 0), (902, 'CB', '丁', 0, 0, 0)")));
        auto je = [](const QString& table, const QString& code) {
            return rt::Val(Value(table, QStringLiteral("TotalJE"), QStringLiteral("Code = ?"), {code}));
        };
        struct Case {
            long type;
            const char* table;
            const char *codeA, *codeB, *nameB;
            bool vendor;
        };
        // One case for each party table: type 31 counts for a vendor, type 41 for a customer. The
        // party names match the rows inserted above.
        const Case cases[] = {{31, "Pub_Vender", "VA", "VB", "乙", true}, {41, "Pub_Customer", "CA", "CB", "丁", false}};
        for (const Case& k : cases) {
            const QString table = QString::fromLatin1(k.table);
            clsOrder o;
            o.SetOrderType(k.type);
            o.Code = QStringLiteral("PM-%1").arg(k.type);
            o.BillDate = QStringLiteral("2026-03-01");
            o.TotalPrice = 100;
            // The direction differs between the cases, yet both expect a total of plus 100.
            o.InOutType = k.vendor ? 1 : -1;
            o.CustomerCode = QString::fromLatin1(k.codeA);
            (k.vendor ? o.Vender : o.Customer) = k.vendor ? QStringLiteral("甲") : QStringLiteral("丙");
            // The totals are updated only after the bill is stored, in the same transaction. If
            // the add fails, its result is returned and the totals step is not run.
            Result r = RunBillTransaction(Db(), [&] {
                Result a = AddNewOrder(Db(), o);
                return a ? UpdateCrmInfoByOrder(Db(), o) : a;
            });
            QVERIFY2(r.ok, qPrintable(r.reason));
            QCOMPARE(je(table, QString::fromLatin1(k.codeA)), 100.0);

            // From here o names only the new party, so the old party's code can no longer be read
            // from it.
            o.CustomerCode = QString::fromLatin1(k.codeB);
            (k.vendor ? o.Vender : o.Customer) = QString::fromUtf8(k.nameB);
            r = RunBillTransaction(Db(), [&] {
                Result e = EditOrder(Db(), o);
                return e ? UpdateCrmInfoByOrder(Db(), o) : e;
            });
            QVERIFY2(r.ok, qPrintable(r.reason));
            QCOMPARE(je(table, QString::fromLatin1(k.codeB)), 100.0);
            // The bill of 100 has moved: the new party goes from 0 to 100 and the old one from 100
            // back to 0. An old total still at 100 would mean the bill counts twice.
            QCOMPARE(je(table, QString::fromLatin1(k.codeA)), 0.0);
        }
        // Reached only when every check above passed; after a failure the deletes at the top of
        // the next run do this work.
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Vender Where Code In ('VA', 'VB')")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer Where Code In ('CA', 'CB')")));
    }
};

// The application object comes first, and the dialog and shell scopes are declared before the test
// object, so they cover every test and are destroyed after it. The exit code is that of qExec,
// which is nonzero when a test fails.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    ui::RecordingShellScope shell;
    TstHeaderTables t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_headertables.moc"
