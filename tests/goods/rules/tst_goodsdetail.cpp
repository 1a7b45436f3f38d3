// The detail rows of a goods (stock rows and limits, price cells), the save
// and audit of a bill of materials, and the goods library file commands,
// on both kinds.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/BomSave.h"
#include "goods/rules/GoodsDetailRows.h"
#include "goods/rules/GoodsLibrary.h"
#include "goods/rules/MtlFile.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QFile>
#include <QTest>
#include <optional>

using billtest::Column;
using billtest::Count;
using billtest::Exec;
using billtest::Value;

namespace {

// Each test but upgradeOldSet hands this list to OPEN_REUSED_BILL_SET; upgradeOldSet creates its
// own tables in an old layout instead.
const QStringList kTables{"Pub_CJB", "Pub_CJGroup", "SC_BOM", "JXC_CKCJB", "JXC_CK", "Pub_CJPrice", "Sys_Permission"};

// Data rows for the tests that vary by database kind alone. QFETCH finds a column by its name, so
// "kind" must stay spelled as the tests fetch it.
void addKinds()
{
    QTest::addColumn<int>("kind");
    for (int kind : {int(db::KindFile), int(db::KindServer)})
        QTest::newRow(qPrintable(dbtest::KindName(kind))) << kind;
}

// Goods P (the product, ID 1), A, B, C, D (IDs 2..5).
bool addGoods()
{
    // Counted up before each insert, so the order of the list fixes the IDs. product() and the
    // lookups with "ID = 1" rely on P coming first.
    int id = 0;
    for (const char* code : {"P", "A", "B", "C", "D"})
        if (!Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit) Values (?, 1, ?, ?, '个')"),
                  {++id, QString::fromLatin1(code), QStringLiteral("商品") + QString::fromLatin1(code)}))
            return false;
    return true;
}

// Saved bills as "Parent>Code" edges.
bool addBills(const QStringList& edges)
{
    // The first edge gets ID 101, and the same number serves as its OrderNo, so a bill keeps the
    // order of the list. "A>B" is cut at the '>' into ParentCode A and Code B. A second call
    // starts at 101 again.
    int id = 100;
    for (const QString& e : edges)
        if (!Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (?, ?, ?, 1, ?)"),
                  {++id, e.section(u'>', 0, 0), e.section(u'>', 1), id}))
            return false;
    return true;
}

// The columns bomGrid lays out. ID is among them because the tests read back from the grid the
// identifiers a save puts there.
const QStringList kBomKeys{"ID", "Code", "Name", "Amount", "BarCode", "CodeEx", "CusText1", "Remark"};

// A bill-of-materials grid: one row per (code, amount, remark), each with its line.
void bomGrid(grid::GridModel& g, const QList<std::tuple<QString, double, QString>>& rows)
{
    // The columns come first, then one row per tuple in the order given; that order is what a save
    // later turns into OrderNo.
    goodstest::LayOut(g, kBomKeys);
    for (const auto& [code, amount, remark] : rows) {
        // A fresh record per row, since the grid row keeps hold of it: bomSaveUndone gets it back
        // through RowMtl to look at IsSaved. The bar code is derived from the code (B gives
        // "bc-B"), so a test can tell whose value reached the table.
        auto m = std::make_shared<clsMtl>();
        m->Code = code;
        m->SetAmount(amount);
        m->Remark = remark;
        m->BarCode = QStringLiteral("bc-") + code;
        UpdateMtlToGrid(g, m, g.AddItem(), false);
    }
}

// Built in memory and not read from the database, with only ID and Code filled. BillMan therefore
// starts empty, which lets a test see whether a save stamped the maker, and an ID such as 99 gives
// a record that no row stands behind.
clsMtl product(int id = 1, const QString& code = QStringLiteral("P"))
{
    clsMtl p;
    p.ID = id;
    p.Code = code;
    return p;
}

} // namespace

// The data functions set up the cases and Qt Test runs each test once per row. A test opens its
// set, fills it through the helpers above, calls one rule and then compares the tables with what
// they held before. Where a write has to fail, FailWritesOf is switched on just for that one call,
// and the snapshot is taken before it.
class TstGoodsDetail : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Left empty until initTestCase builds it, so the folder is made once for the whole run and
    // lasts as long as the test object.
    std::optional<testsupport::ProgramFolder> m_folder;

private slots:
    void initTestCase() { m_folder.emplace(true); }
    void cleanupTestCase() { CurrentSession().Reset(); }

    // The checks before a save, each refusal writing nothing.
    void bomChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QStringList>("bills");
        QTest::addColumn<QString>("refusal"); // "" saves; "cycle": the cycle message
        // "grid" holds the codes entered for product P, "bills" the edges already stored before
        // the save.
        struct Case { const char* name; QStringList grid, bills; QString refusal; };
        // Codes are compared without regard to case, and the message quotes the code as entered:
        // "a" after "A" is a repeat, "p" is the product itself. In the two-step cycle the new P>A
        // meets the stored A>B and B>P, which leads back to P. In the diamond C is reached through
        // both A and B, but nothing leads back to P, so meeting a goods twice is not taken for a
        // cycle.
        const QList<Case> cases{
            {"plain", {"A", "B"}, {}, ""},
            {"unknown code", {"A", "X9"}, {}, "编码【X9】 的商品不存在！"},
            {"repeated code, other case", {"A", "B", "a"}, {}, "编码【a】 已经存在！"},
            {"own code", {"A", "p"}, {}, "编码【p】 跟主编码相同，请重新选择!"},
            {"two-step cycle", {"A"}, {"A>B", "B>P"}, "cycle"},
            {"diamond", {"A", "B"}, {"A>C", "B>C", "C>D"}, ""},
            {"empty rows left out", {"", "A", ""}, {}, ""},
        };
        // Two kinds times seven cases make fourteen rows; the kind goes into the row name so that
        // a failure shows which database it came from.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Case& c : cases)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + u' ' + QString::fromUtf8(c.name)))
                    << kind << c.grid << c.bills << c.refusal;
    }
    void bomChecks()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, grid);
        QFETCH(QStringList, bills);
        QFETCH(QString, refusal);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        // The goods have to be there before the save, as a code without a goods is refused; X9 is
        // the one code in the cases that addGoods does not create.
        QVERIFY(addGoods());
        QVERIFY(addBills(bills));
        ui::RecordingShellScope shell;
        // Must be in place before SaveBomGrid runs: the cycle refusal is reported through a
        // dialog, and this scope collects the messages for the check below.
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        QList<std::tuple<QString, double, QString>> rows;
        for (const QString& code : grid)
            rows.append({code, 2, QString()});
        bomGrid(g, rows);
        // Counts the bills stored by addBills too, so the comparison after a refusal also notices
        // a stored row that went missing.
        const int before = Count(QStringLiteral("SC_BOM"));
        clsMtl p = product();
        const Result r = SaveBomGrid(g, p, QStringLiteral("Admin"));
        if (refusal.isEmpty()) {
            QVERIFY2(r.ok, qPrintable(r.reason));
            // Blank rows are not expected in the table: {"", "A", ""} has three grid rows, two of
            // them blank, and leaves one stored row.
            QCOMPARE(Count(QStringLiteral("SC_BOM"), QStringLiteral("ParentCode = 'P'")), int(grid.size() - grid.count(QString())));
            return;
        }
        QVERIFY(!r.ok);
        if (refusal == QLatin1String("cycle")) {
            // For a cycle the text has already been shown in a dialog, so the result fails with an
            // empty reason. A caller that shows each reason must allow for an empty one.
            QVERIFY(r.reason.isEmpty());
            // Checked first because last() must not be called on an empty list.
            QVERIFY(!dialogs->messages().isEmpty());
            QVERIFY(dialogs->messages().last().contains(QStringLiteral("循环引用")));
        } else {
            QCOMPARE(r.reason, refusal);
        }
        QCOMPARE(Count(QStringLiteral("SC_BOM")), before);
        // The maker belongs to a save that went through; a refused one leaves the caller's record
        // unstamped.
        QVERIFY(p.BillMan.isEmpty());
    }

    // The rows written, the maker stamped once, new identifiers per save,
    // OrderNo the grid row; an empty grid deletes the bill.
    void bomSaveWrites_data() { addKinds(); }
    void bomSaveWrites()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addGoods());
        // An older bill with a component the grid does not have. The check for exactly B and A
        // further down shows that a save replaces the stored rows and does not add to them.
        QVERIFY(addBills({"P>D"}));
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        // B stands before A so that grid order and code order differ, 2.5 shows that fractions
        // survive, and the quote in "it's" shows that a remark reaches the table unaltered.
        bomGrid(g, {{"B", 2.5, "第一"}, {"A", 1, "it's"}});
        clsMtl p = product();
        QVERIFY(SaveBomGrid(g, p, QStringLiteral("张三"), QDate(2026, 3, 4)).ok);
        QCOMPARE(Column(QStringLiteral("SC_BOM"), QStringLiteral("Code"), QStringLiteral("ParentCode = 'P'"), {},
                        QStringLiteral("OrderNo")),
                 (QStringList{"B", "A"}));
        // Grid rows count from 1, so the first row, B, is stored with OrderNo 1.
        QCOMPARE(Column(QStringLiteral("SC_BOM"), QStringLiteral("OrderNo"), QStringLiteral("ParentCode = 'P'")),
                 (QStringList{"1", "2"}));
        QCOMPARE(Value(QStringLiteral("SC_BOM"), QStringLiteral("Remark"), QStringLiteral("Code = 'A'")), QStringLiteral("it's"));
        QCOMPARE(Value(QStringLiteral("SC_BOM"), QStringLiteral("BarCode"), QStringLiteral("Code = 'B'")), QStringLiteral("bc-B"));
        QCOMPARE(rt::Val(Value(QStringLiteral("SC_BOM"), QStringLiteral("Amount"), QStringLiteral("Code = 'B'"))), 2.5);
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("BillMan"), QStringLiteral("ID = 1")), QStringLiteral("张三"));
        QVERIFY(Value(QStringLiteral("Pub_CJB"), QStringLiteral("BillDate"), QStringLiteral("ID = 1")).startsWith("2026-03-04"));
        // The caller's record is stamped along with the stored row; the second save below is given
        // this same record.
        QCOMPARE(p.BillMan, QStringLiteral("张三"));
        const QStringList firstIds = Column(QStringLiteral("SC_BOM"), QStringLiteral("ID"), QStringLiteral("ParentCode = 'P'"));
        // The save puts the identifiers it made into the ID column of the grid, so grid and table
        // name the same rows afterwards.
        QCOMPARE(goodstest::Column(g, QStringLiteral("ID")), firstIds);

        // Rows moved: the second save follows the grid, new identifiers, maker kept.
        g.SetRowPosition(2, 1);
        // Another name and date are passed on purpose: the goods already has a maker, so 李四 must
        // not replace 张三.
        QVERIFY(SaveBomGrid(g, p, QStringLiteral("李四"), QDate(2026, 5, 6)).ok);
        QCOMPARE(Column(QStringLiteral("SC_BOM"), QStringLiteral("Code"), QStringLiteral("ParentCode = 'P'"), {},
                        QStringLiteral("OrderNo")),
                 (QStringList{"A", "B"}));
        // Compared in OrderNo order because the grid now lists A before B; each identifier has to
        // sit on the row it was stored for.
        QCOMPARE(goodstest::Column(g, QStringLiteral("ID")),
                 Column(QStringLiteral("SC_BOM"), QStringLiteral("ID"), QStringLiteral("ParentCode = 'P'"), {},
                        QStringLiteral("OrderNo")));
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("BillMan"), QStringLiteral("ID = 1")), QStringLiteral("张三"));

        grid::GridModel empty;
        bomGrid(empty, {});
        QVERIFY(SaveBomGrid(empty, p, QStringLiteral("Admin")).ok);
        QCOMPARE(Count(QStringLiteral("SC_BOM"), QStringLiteral("ParentCode = 'P'")), 0);
    }

    // A write that fails after the old rows went: nothing changes, in the
    // database, the product record or the grid.
    void bomSaveUndone_data() { addKinds(); }
    void bomSaveUndone()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addGoods());
        // The stored components D and C share nothing with the grid's A, so a replacement that was
        // only partly taken back would show in the snapshot.
        QVERIFY(addBills({"P>D", "P>C"}));
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        bomGrid(g, {{"A", 1, ""}});
        const QStringList before = billtest::Snapshot({QStringLiteral("SC_BOM"), QStringLiteral("Pub_CJB")});
        const QString idCell = goodstest::Cell(g, 1, QStringLiteral("ID"));
        clsMtl p = product();
        // Pub_CJB is where the maker is stamped. Failing that table and not SC_BOM lets the
        // exchange of the component rows go ahead, which gives the save something to take back.
        QVERIFY(billtest::FailWritesOf(QStringLiteral("Pub_CJB")));
        const Result r = SaveBomGrid(g, p, QStringLiteral("Admin"));
        // Switched off before the result is checked, because a failing QVERIFY leaves the function
        // at once and would skip this call.
        QVERIFY(billtest::StopFailing(QStringLiteral("Pub_CJB")));
        QVERIFY(!r.ok);
        // The text of the database error has to come through to the caller in the reason.
        QVERIFY(r.reason.contains(QStringLiteral("injected failure")));
        QCOMPARE(billtest::Snapshot({QStringLiteral("SC_BOM"), QStringLiteral("Pub_CJB")}), before);
        QVERIFY(p.BillMan.isEmpty());
        // The grid must not show identifiers of rows that were rolled back, and its lines must
        // still count as unsaved, so that the user can try again from the same grid.
        QCOMPARE(goodstest::Cell(g, 1, QStringLiteral("ID")), idCell);
        QCOMPARE(RowMtl(g, 1)->IsSaved, false);
    }

    // Audit and un-audit: the refusals, the stored mark and the record put
    // back when the store fails.
    void bomAudit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("audit");     // 1 audit, 0 un-audit
        QTest::addColumn<int>("flag");      // CheckFlag before
        QTest::addColumn<QString>("auditor"); // AuthMan before
        QTest::addColumn<int>("auditSame");
        QTest::addColumn<QString>("refusal");
        struct Case { const char* name; int id, audit, flag; QString auditor; int same; QString refusal; };
        // The operator is Admin in each case. With the same-person rule on (1), a bill audited by
        // 王五 is refused to Admin; with it off (0), Admin may un-audit it. ID 0 stands for a
        // product not yet saved. ID 99 has no row, as addGoods makes 1 to 5, so a store that
        // reaches no row has to count as a failure.
        const QList<Case> cases{
            {"audit", 1, 1, 0, "", 1, ""},
            {"audit twice", 1, 1, 1, "Admin", 0, "已经审核不能再审核！"},
            {"no ID", 0, 1, 0, "", 0, "还未选择单据！请选择单据！或先保存当前单据！"},
            {"un-audit by the auditor", 1, 0, 1, "Admin", 1, ""},
            {"un-audit by another, same rule on", 1, 0, 1, "王五", 1,
             "系统设置了单据审核和反审核必须是同一个人！该单据被[王五]审核，请联系[王五反审]"},
            {"un-audit by another, same rule off", 1, 0, 1, "王五", 0, ""},
            {"goods row gone", 99, 1, 0, "", 0, "无法完成此操作"},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Case& c : cases)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + u' ' + QString::fromUtf8(c.name)))
                    << kind << c.id << c.audit << c.flag << c.auditor << c.same << c.refusal;
    }
    void bomAudit()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(int, audit);
        QFETCH(int, flag);
        QFETCH(QString, auditor);
        QFETCH(int, auditSame);
        QFETCH(QString, refusal);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addGoods());
        clsMtl p = product(id);
        // The mark is put on the record only, while the stored row keeps what addGoods gave it.
        // "Audit twice" is thus refused by what the record says.
        p.CheckFlag = flag;
        p.AuthMan = auditor;
        p.AuthDate = auditor.isEmpty() ? QString() : QStringLiteral("2026-01-02");
        const Result r = StoreBomAudit(p, audit, QStringLiteral("Admin"), auditSame, QDate(2026, 2, 3));
        if (!refusal.isEmpty()) {
            QVERIFY(!r.ok);
            QCOMPARE(r.reason, refusal);
            // A refusal hands the record back with its old mark, so a form showing it still
            // matches the table. For ID 99 this covers a store that was tried and failed.
            QCOMPARE(p.CheckFlag, flag);
            QCOMPARE(p.AuthMan, auditor);
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(p.CheckFlag, audit);
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("CheckFlag"), QStringLiteral("ID = 1")), QString::number(audit));
        // Un-auditing stores an empty text as the auditor but NULL as the date, which Value shows
        // as "<null>". The lookups can name ID 1 because the cases that succeed all use it.
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("AuthMan"), QStringLiteral("ID = 1")),
                 audit == 1 ? QStringLiteral("Admin") : QStringLiteral(""));
        if (audit == 1)
            QVERIFY(Value(QStringLiteral("Pub_CJB"), QStringLiteral("AuthDate"), QStringLiteral("ID = 1")).startsWith("2026-02-03"));
        else
            QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("AuthDate"), QStringLiteral("ID = 1")), QStringLiteral("<null>"));
    }

    void bomAuditStoreFails_data() { addKinds(); }
    void bomAuditStoreFails()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addGoods());
        clsMtl p = product();
        // Audited by Admin and un-audited by Admin: the checks let this pass, so the failure can
        // only come from the store itself.
        p.CheckFlag = 1;
        p.AuthMan = QStringLiteral("Admin");
        p.AuthDate = QStringLiteral("2026-01-02");
        QVERIFY(billtest::FailWritesOf(QStringLiteral("Pub_CJB")));
        const Result r = StoreBomAudit(p, 0, QStringLiteral("Admin"), 1);
        QVERIFY(billtest::StopFailing(QStringLiteral("Pub_CJB")));
        // The audit answers with its general message, not with the database's text as SaveBomGrid
        // does.
        QCOMPARE(r.reason, QStringLiteral("无法完成此操作"));
        QCOMPARE(p.CheckFlag, 1);
        QCOMPARE(p.AuthMan, QStringLiteral("Admin"));
        QCOMPARE(p.AuthDate, QStringLiteral("2026-01-02"));
    }

    // The stock tab: a row per warehouse in the operator's scope, missing
    // rows added with database-made identifiers, a warehouse outside the
    // scope neither listed nor given a row.
    void stockRows_data() { addKinds(); }
    void stockRows()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addGoods());
        // OrderNo differs from the ID order: 门店 has ID 2 but OrderNo 1. The expected list can
        // therefore only come from sorting by OrderNo.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_CK (ID, ParentID, OrderNo, Code, Name) Values "
                                    "(1, 0, 2, '01', '总仓'), (2, 0, 1, '02', '门店'), (3, 0, 3, '03', '外库')")));
        // A has a stock row in one of three warehouses, so opening the tab has to add two, with
        // zero amounts, and leave the 7 and 50 alone.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                                    "Values ('总仓', 'A', 7, 50, 5)")));
        db::RecordsetPtr rs;
        QVERIFY(OpenStockRows(QStringLiteral("A"), rs).ok);
        QStringList seen;
        // The amounts go through a number and back to text, so that the two databases may write
        // the same value differently.
        for (; !rs->Eof(); rs->MoveNext())
            seen << rs->Text("CKName") + u'=' + QString::number(rt::Val(rs->Text("Amount"))) + u'/' +
                        QString::number(rt::Val(rs->Text("UpAmount")));
        QCOMPARE(seen, (QStringList{"门店=0/0", "总仓=7/50", "外库=0/0"}));
        // The insert above gave no ID either; three rows with ID > 0 show that the database
        // numbered that row and the added ones.
        QCOMPARE(Count(QStringLiteral("JXC_CKCJB"), QStringLiteral("CLCode = 'A' And ID > 0")), 3);
        QVERIFY(OpenStockRows(QStringLiteral("A"), rs).ok); // nothing added twice
        QCOMPARE(Count(QStringLiteral("JXC_CKCJB"), QStringLiteral("CLCode = 'A'")), 3);

        // The operator sees warehouses 1 and 2 only.
        UserPerms().SetPermUserID(1);
        // PermString lists warehouse IDs between bars: "|1|2|" covers 总仓 and 门店 and leaves out 外库
        // with ID 3.
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, ?, '|1|2|')"),
                     {qlonglong(102000 + SoftParm().SoftID)}));
        // B has no stock rows yet, so the count of 2 below also proves that opening the tab did
        // not create one for 外库.
        QVERIFY(OpenStockRows(QStringLiteral("B"), rs).ok);
        seen.clear();
        for (; !rs->Eof(); rs->MoveNext())
            seen << rs->Text("CKName");
        QCOMPARE(seen, (QStringList{"门店", "总仓"}));
        QCOMPARE(Count(QStringLiteral("JXC_CKCJB"), QStringLiteral("CLCode = 'B'")), 2);
    }

    // A limit written for every selected goods in one warehouse, a missing
    // stock row added; a failing write changes none of them.
    void stockLimit_data() { addKinds(); }
    void stockLimit()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addGoods());
        // C has a row in 门店 only. Setting its limit in 总仓 has to add a row there and leave the
        // other warehouse at 0.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) Values "
                                    "('总仓', 'A', 3, 90, 1), ('总仓', 'B', 4, 80, 2), ('门店', 'C', 0, 0, 0)")));
        QVERIFY(SetStockLimit({"C", "A", "B"}, QStringLiteral("总仓"), QStringLiteral("DownAmount"), 12.5).ok);
        QCOMPARE(Column(QStringLiteral("JXC_CKCJB"), QStringLiteral("DownAmount"), QStringLiteral("CKName = '总仓'"), {},
                        QStringLiteral("CLCode")),
                 (QStringList{"12.5", "12.5", "12.5"}));
        // Only the named limit is written: A and B keep 90 and 80, and the row added for C starts
        // with 0.
        QCOMPARE(Column(QStringLiteral("JXC_CKCJB"), QStringLiteral("UpAmount"), QStringLiteral("CKName = '总仓'"), {},
                        QStringLiteral("CLCode")),
                 (QStringList{"90", "80", "0"}));
        QCOMPARE(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("DownAmount"), QStringLiteral("CKName = '门店'")), QStringLiteral("0"));
        // SQL cannot take a column name as a bound value, so the name itself has to be checked.
        // Amount is a real column but no limit, and a text that merely begins with UpAmount is
        // refused as a whole.
        QVERIFY(!SetStockLimit({"A"}, QStringLiteral("总仓"), QStringLiteral("Amount"), 1).ok);
        QVERIFY(!SetStockLimit({"A"}, QStringLiteral("总仓"), QStringLiteral("UpAmount=0,Amount"), 1).ok);

        const QStringList before = billtest::Snapshot({QStringLiteral("JXC_CKCJB")});
        QVERIFY(billtest::FailWritesOf(QStringLiteral("JXC_CKCJB")));
        // A has a row in 总仓 and D has none, so the call needs both a changed and an added row;
        // neither may remain.
        const Result r = SetStockLimit({"A", "D"}, QStringLiteral("总仓"), QStringLiteral("UpAmount"), 7);
        QVERIFY(billtest::StopFailing(QStringLiteral("JXC_CKCJB")));
        QVERIFY(!r.ok);
        QCOMPARE(billtest::Snapshot({QStringLiteral("JXC_CKCJB")}), before);
    }

    // Price cells: numbers checked, texts bound as they are.
    void priceCell_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // "" for a refusal
        struct Case { const char* name; QString column, text, stored; };
        // A number is trimmed, so " 12.5 " is stored as 12.5, but it must be a number as a whole:
        // "12元" is refused and not cut to 12, and an empty text does not become 0. Remark takes
        // its text as it is, quotes included. ID is a real column but may not be edited.
        const QList<Case> cases{
            {"number", "SalePrice", " 12.5 ", "12.5"},
            {"negative", "Agio", "-0.5", "-0.5"},
            {"letters in a number", "SalePrice", "12元", ""},
            {"empty number", "CJPrice", "", ""},
            {"statement in a number", "SalePrice", "1 Where 1=1", ""},
            {"text with a quote", "Remark", "it's 1' Or '1'='1", "it's 1' Or '1'='1"},
            {"unknown column", "NoSuch", "1", ""},
            {"identifier", "ID", "5", ""},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Case& c : cases)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + u' ' + QString::fromUtf8(c.name)))
                    << kind << c.column << c.text << c.stored;
    }
    void priceCell()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        // Two price rows of the same goods, so an update that looked for the code and not the ID
        // would change both.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJPrice (ID, Code, SalePrice, Agio, CJPrice, Remark) Values "
                                    "(1, 'A', 3, 1, 3, 'x'), (2, 'A', 4, 1, 4, 'y')")));
        const QStringList before = billtest::Snapshot({QStringLiteral("Pub_CJPrice")});
        const Result r = SetPriceCell(1, column, text);
        if (stored.isEmpty()) {
            QVERIFY(!r.ok);
            QCOMPARE(billtest::Snapshot({QStringLiteral("Pub_CJPrice")}), before);
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Value(QStringLiteral("Pub_CJPrice"), column, QStringLiteral("ID = 1")), stored);
        // The second row starts with 4, 1 and 'y', none of which is an expected value, so equality
        // here would mean that the change had reached it.
        QCOMPARE(Value(QStringLiteral("Pub_CJPrice"), column, QStringLiteral("ID = 2")) == stored, false);
    }

    // An old set gets the component columns, the picture table and the
    // unique stock row; a second run changes nothing.
    void upgradeOldSet_data() { addKinds(); }
    void upgradeOldSet()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        // A connection of its own, not the shared set, because the tables must have the old layout
        // when the upgrade starts.
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("Create Table SC_BOM (ID INTEGER, ParentCode VARCHAR(50), Code VARCHAR(50), "
                                          "Amount FLOAT, OrderNo INTEGER, Remark VARCHAR(255))")));
        QVERIFY(c->Execute(QStringLiteral("Create Table JXC_CKCJB (ID COUNTER, CKName VARCHAR(100), CLCode VARCHAR(50), "
                                          "Amount FLOAT, UpAmount FLOAT, DownAmount FLOAT)")));
        QVERIFY(UpgradeGoodsDetailTables(*c).ok);
        QVERIFY(UpgradeGoodsDetailTables(*c).ok);
        // Naming the added columns in the insert is the test for them: the statement fails if one
        // is absent. The Pub_CJImg insert does the same for the picture table.
        QVERIFY(c->Execute(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, BarCode, CodeEx, CusText1, CusText2, CusText3) "
                                          "Values (1, 'P', 'A', 'b', 'e', '1', '2', '3')")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_CJImg (ID, ObjID, FileName) Values (1, 1, 'x')")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode) Values ('总仓', 'A')")));
        // The same warehouse and goods a second time must be refused by the database, which keeps
        // one stock row per pair.
        QVERIFY(!c->Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode) Values ('总仓', 'A')")));
        QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select Count(*) From JXC_CKCJB Where ID > 0")), QStringList{"1"});
    }

    // Save to a goods file and import from one: whole or nothing.
    void librarySaveImport_data() { addKinds(); }
    void librarySaveImport()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        ui::RecordingShellScope shell;
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, RelKey) Values (1, 0, '', '所有', '1')")));
        QVERIFY(addGoods());
        QVERIFY(addBills({"P>A", "P>B"}));
        // The kind is part of the name, so the two data rows do not meet in one file; a file left
        // by an earlier run is removed first.
        const QString file = m_scratch.file(QStringLiteral("lib-%1.mtl").arg(kind));
        QFile::remove(file);
        QVERIFY(SaveGoodsLibrary(*gDbAdo(), file).ok);
        // A is renamed and D deleted between the saves, so the file's contents show which of the
        // two saves it holds.
        QVERIFY(Exec(QStringLiteral("Update Pub_CJB Set Name = 'changed' Where Code = 'A'")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJB Where Code = 'D'")));
        QVERIFY(SaveGoodsLibrary(*gDbAdo(), file).ok); // the second save replaces the first
        {
            // The connection lives in this block only, so the file is closed again before the
            // import opens it.
            std::unique_ptr<db::Connection> c;
            QVERIFY(OpenGoodsLibrary(file, c).ok);
            QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select Code, Name From Pub_CJB Order By ID")),
                     dbtest::Rows(*gDbAdo(), QStringLiteral("Select Code, Name From Pub_CJB Order By ID")));
            QCOMPARE(dbtest::Rows(*c, QStringLiteral("Select Count(*) From SC_BOM")), QStringList{"2"});
            QVERIFY(c->ViewExists(QStringLiteral("v_Pub_CJB")));
        }

        // The set changes; the import brings the file's library back, its
        // bills of materials included (a bill the file lacks goes).
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (50, 'NEW', '新')")));
        QVERIFY(addBills({"NEW>A"}));
        QVERIFY(ImportGoodsLibrary(file, *gDbAdo()).ok);
        // NEW is gone because the file does not have it, and D stays away because it was deleted
        // before the second save.
        QCOMPARE(Column(QStringLiteral("Pub_CJB"), QStringLiteral("Code"), {}, {}, QStringLiteral("ID")),
                 (QStringList{"P", "A", "B", "C"}));
        QCOMPARE(Value(QStringLiteral("Pub_CJB"), QStringLiteral("Name"), QStringLiteral("Code = 'A'")), QStringLiteral("changed"));
        QCOMPARE(Column(QStringLiteral("SC_BOM"), QStringLiteral("ParentCode || '>' || Code"), {}, {},
                        QStringLiteral("ID")),
                 (QStringList{"P>A", "P>B"}));
        QVERIFY(ImportGoodsLibrary(file, *gDbAdo()).ok); // twice: the same, not doubled
        QCOMPARE(Count(QStringLiteral("SC_BOM")), 2);

        // An import whose writes fail leaves the library as it was.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (60, 'KEEP', '留')")));
        // KEEP is not in the file, so an import that got through would remove it; finding it
        // unchanged shows that the goods were rolled back along with the failed SC_BOM writes.
        const QStringList before = billtest::Snapshot({QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), QStringLiteral("SC_BOM")});
        QVERIFY(billtest::FailWritesOf(QStringLiteral("SC_BOM")));
        const Result failed = ImportGoodsLibrary(file, *gDbAdo());
        QVERIFY(billtest::StopFailing(QStringLiteral("SC_BOM")));
        QVERIFY(!failed.ok);
        QCOMPARE(billtest::Snapshot({QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), QStringLiteral("SC_BOM")}), before);
    }

    // Files that are no goods files: refused, nothing changed, nothing left.
    void libraryForeignFiles_data() { addKinds(); }
    void libraryForeignFiles()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(addGoods());
        const QString foreign = m_scratch.file(QStringLiteral("foreign-%1.mtl").arg(kind));
        QFile::remove(foreign);
        {
            QFile empty(foreign); // an empty file is an empty SQLite database
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        {
            db::Connection c;
            c.SetKind(db::KindFile);
            c.SetSource(foreign);
            QVERIFY(c.Open());
            // The file now has a table with a library name but not the rest, so the name Pub_CJB
            // alone must not make it pass for a goods file.
            QVERIFY(c.Execute(QStringLiteral("Create Table Pub_CJB (ID INTEGER, Code VARCHAR(50))")));
            c.Close();
        }
        const QStringList before = billtest::Snapshot({QStringLiteral("Pub_CJB"), QStringLiteral("SC_BOM")});
        const Result imp = ImportGoodsLibrary(foreign, *gDbAdo());
        QVERIFY(!imp.ok);
        QVERIFY(imp.reason.contains(QStringLiteral("不是商品文件")));
        QCOMPARE(billtest::Snapshot({QStringLiteral("Pub_CJB"), QStringLiteral("SC_BOM")}), before);
        std::unique_ptr<db::Connection> c;
        QVERIFY(!OpenGoodsLibrary(foreign, c).ok);
        // After a refusal the caller's pointer stays empty, so no half-opened connection is handed
        // out.
        QVERIFY(!c);
        QVERIFY(!ImportGoodsLibrary(m_scratch.file(QStringLiteral("missing.mtl")), *gDbAdo()).ok);
        QVERIFY(!SaveGoodsLibrary(*gDbAdo(), foreign).ok); // not a goods file: not overwritten
        QVERIFY(QFile::exists(foreign));

        // A save whose source lacks a library table makes no file.
        db::Connection src;
        // The foreign file now serves as the source: it has Pub_CJB but no groups or bills of
        // materials, so the save has to fail.
        src.SetKind(db::KindFile);
        src.SetSource(foreign);
        QVERIFY(src.Open());
        const QString made = m_scratch.file(QStringLiteral("made-%1.mtl").arg(kind));
        // Removed beforehand, so that the check at the end can only find a file this save has
        // made.
        QFile::remove(made);
        QVERIFY(!SaveGoodsLibrary(src, made).ok);
        QVERIFY(!QFile::exists(made));
    }
};

// Runs with a plain QCoreApplication and no windows. The moc file is included below because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstGoodsDetail)
#include "tst_goodsdetail.moc"
