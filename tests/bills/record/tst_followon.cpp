// Generated follow-on bills on sets of both kinds: a receipt from a purchase
// order with the open quantities, each line naming its source line, and the
// order's executed quantities after it; a second generation replacing only
// the bill generated before; returns and issues from stock bills; a failure
// inside the generation leaving the set as it was.
#include "bills/order/LineGridSync.h"
#include "bills/record/BillTxn.h"
#include "bills/record/FollowOn.h"
#include "bills/record/OrderStore.h"
#include "bills/record/RelExec.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlStock.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "bills/BillTestSupport.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <atomic>
#include <thread>

using namespace billtest;

namespace {

// Warehouse names as stored in the bills and the stock rows. The purchase order and the receipts
// use ZC; MD appears only as the warehouse the delivery CK9 goes out of.
const QString ZC = QStringLiteral("总仓");
const QString MD = QStringLiteral("门店");

// The bill types the tests make, in the system database: caption, prefix, format.
bool defineTypes()
{
    // The types go into the system database, not the bill set, so OpenDbSys() has to have
    // succeeded before this runs.
    db::Connection* sys = gDbSys();
    if (!sys)
        return false;
    // The field io becomes InOutType: 1 for goods coming in, -1 for goods going out. With the
    // format yyyymmdd, pre gives the start of a generated code, as RK and 2026-12-20 give
    // RK20261220.
    struct T {
        int type;
        const char* caption;
        const char* pre;
        int io;
    };
    const T types[] = {{1, "采购订单", "CG", 1},  {2, "销售订单", "XD", -1}, {31, "采购收货单", "RK", 1},
                       {33, "采购退货单", "CT", -1}, {41, "销售出库单", "CK", -1}, {42, "销售退货单", "XT", 1},
                       {51, "领料出库单", "LL", -1}};
    for (const T& t : types) {
        // The old row is deleted before the insert, so a type the system database already holds is
        // replaced instead of being stored twice.
        if (!sys->Execute(QStringLiteral("Delete From OrderList Where ID=?"), QVariantList{t.type}) ||
            !sys->Execute(QStringLiteral("Insert Into OrderList (ID, ParentID, OrderType, Name, Caption, OrderCaption, "
                                         "BusinessType, SoftID, GridType, ChildGridType, RelGridType, InOutType, PreCode, "
                                         "Format) Values (?, 0, ?, ?, ?, ?, 0, 0, 0, 0, 0, ?, ?, 'yyyymmdd')"),
                          QVariantList{t.type, t.type, QString::fromUtf8(t.caption), QString::fromUtf8(t.caption),
                                       QString::fromUtf8(t.caption), t.io, QString::fromLatin1(t.pre)})) {
            qWarning() << sys->LastError();
            return false;
        }
    }
    return true;
}

// A source bill with its lines (goods, quantity; IDs from firstID on).
struct Src {
    QString table;
    QString lineTable;
    long type;
    QString code;
    long io;
    QString inCK, outCK;
    QList<std::pair<QString, double>> lines;
    long firstID;
};

// Writes the header and lines straight into the tables, without the program's save, then brings
// the stock rows in line. It stops at the first failing step and returns false; rows written
// before that stay.
bool writeSource(const Src& s)
{
    Head h;
    h.table = s.table;
    h.id = s.firstID;
    h.type = s.type;
    h.code = s.code;
    h.inOutType = s.io;
    h.vender = QStringLiteral("供应商甲");
    // TotalPrice is 999, which no sum of the lines gives. A generated bill that shows 120 must
    // therefore have added up its own lines and not copied the source's total.
    if (!InsertHead(h) ||
        !Exec(QStringLiteral("Update ") + s.table +
                  QStringLiteral(" Set InCK=?, OutCK=?, BillDate=?, OrderCaption=?, TotalPrice=999 Where Code=?"),
              {s.inCK, s.outCK, QStringLiteral("2026-12-01"), QStringLiteral("源单%1").arg(s.type), s.code}))
        return false;
    long id = s.firstID;
    int no = 0;
    for (const auto& l : s.lines) {
        // A line lies in the warehouse its goods move through: the outgoing one for a direction
        // below 0, else the incoming one.
        const QString wh = s.io < 0 ? s.outCK : s.inCK;
        // The ID is raised before use because the header already holds firstID. OrderNo counts
        // from 1 and gives the order in which fillGrid and the checks read the lines.
        if (!InsertLine(s.lineTable, ++id, s.code, l.first, l.second, s.io, wh) ||
            !Exec(QStringLiteral("Update ") + s.lineTable + QStringLiteral(" Set OrderNo=?, Price=10, CJPrice=10, "
                                                                           "OriginPrice=10, Agio=1 Where ID=?"),
                  {++no, qlonglong(id)}))
            return false;
    }
    // The kept stock rows follow the stored bill, as a save's do.
    return PutBillStockIn(Db(), s.code).ok;
}

// Reads a stored header the way a form would and returns null both when the read fails and when
// there is no such bill, so callers test the pointer before using it.
clsOrderPtr load(long type, const QString& code)
{
    auto o = std::make_shared<clsOrder>();
    o->Code = code;
    bool found = false;
    if (!GetOrderInfo(Db(), *o, type, found).ok || !found)
        return nullptr;
    o->SetOrderType(type);
    return o;
}

// The source bill's lines as its form's grid holds them; the copies' AmountExec
// is stale on purpose (the stored figure counts).
void fillGrid(grid::GridModel& g, const QString& lineTable, const QString& code)
{
    g.SetCols(2);
    // Row 0 is the fixed heading row, so the first bill line lands in row 1 and a bill of three
    // lines gives Rows() == 4.
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetColKey(1, QStringLiteral("CLCode"));
    db::RecordsetPtr rs =
        Db().OpenRecordset(QStringLiteral("Select * From ") + lineTable + QStringLiteral(" Where BillCode=? Order By OrderNo"),
                           QVariantList{code});
    // A query that could not be opened gives a null record set; the loop then does not run and the
    // grid keeps its heading row alone.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        auto m = std::make_shared<clsMtl>();
        m->Serial(true, *rs);
        m->AmountExec = 0;
        // The leading tab skips column 0, so the goods code falls into column 1, the one keyed
        // CLCode. The whole line hangs on the row as its object.
        const int row = g.AddItem(QStringLiteral("\t") + m->Code);
        g.SetRowObject<clsMtl>(row, m);
    }
}

// A receipt made by hand from order lines (line ID, goods, quantity).
bool handReceipt(const QString& code, long id, const QString& order, const QList<std::tuple<long, QString, double>>& lines)
{
    // Only ID, type and code are set here; the table stays at the default of Head. The header
    // takes the given id and the lines the numbers after it, so RK0 with 100 has lines from 101.
    Head h;
    h.id = id;
    h.type = 31;
    h.code = code;
    if (!InsertHead(h))
        return false;
    for (const auto& [rel, goods, amount] : lines)
        if (!InsertLine(QStringLiteral("JXC_IOCKCJB"), ++id, code, goods, amount, 1, ZC) ||
            !Exec(QStringLiteral("Update JXC_IOCKCJB Set RelBillCode=?, RelOrderType=1, RelLineID=? Where ID=?"),
                  {order, qlonglong(rel), qlonglong(id)}))
            return false;
    if (!PutBillStockIn(Db(), code).ok)
        return false;
    clsOrder r;
    r.Code = code;
    r.SetOrderType(31);
    return RefreshSources(Db(), r, {{order, 1}}).ok;
}

// The goods lines of a grid as the bill document's content they come from.
BillContent linesOf(const grid::GridModel& g)
{
    BillContent doc;
    PullLines(g, doc);
    return doc;
}

// Runs one generation in a transaction of its own on the set's connection, so a failed Result also
// means rollback. The bill comes back through made, which stays null when the call succeeds but
// there was nothing to make. The fixed date keeps the generated code and remark predictable.
Result generate(const clsOrder& src, long target, const grid::GridModel& g, clsOrderPtr& made)
{
    return RunBillTransaction(Db(), [&] { return MakeRelOrder(Db(), src, target, linesOf(g), QStringLiteral("2026-12-20"), made); });
}

// Reads the kept stock row of one goods in one warehouse. The stored text goes through rt::Val, so
// 15 and 15.0000 compare as the same number.
double stock(const QString& wh, const QString& goods)
{
    return rt::Val(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CKName=? And CLCode=?"),
                         {wh, goods}));
}

// Goods A stands on two lines, so a test notices quantities matched by goods instead of by line.
// In all 19 pieces at price 10 are ordered, worth 190.
const Src kOrder{QStringLiteral("JXC_Order"), QStringLiteral("JXC_OrderCJB"), 1, QStringLiteral("CG1"), 1, ZC, {},
                 {{QStringLiteral("A"), 10}, {QStringLiteral("A"), 5}, {QStringLiteral("B"), 4}}, 10};

} // namespace

// The slots that need a set open a fresh one themselves, most of them once per database kind
// through their data rows, so no bill is carried from one run to the next. The system database
// with its bill types is shared by all of them.
class TestFollowOn : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Held by pointer because both are made in initTestCase() and released in a chosen order in
    // cleanupTestCase(), not whenever the test object goes.
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase()
    {
        // The shell comes first and the folder second, since opening the system database follows
        // both; defineTypes() needs that database open.
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        QVERIFY(defineTypes());
    }
    void cleanupTestCase()
    {
        // Taken down against the order of the setup: the session lets go first, the system
        // databases are closed, and only then do the program folder and the shell go.
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }
    // Qt Test calls this before each test function and each of its data rows. returnsAndIssues()
    // sets the value to 1, and without the reset the tests after it would run with that setting.
    void init() { ParmSet().AllowZeroKC = 0; }

    // A receipt from a purchase order: the lines still open, at their open
    // quantities, each naming its order line; the order executed after it;
    // the grid and its lines untouched. Order lines 11 (A 10), 12 (A 5), 13
    // (B 4); by hand 3 of line 11 and all of line 13 were received.
    void receiptFromOrder_data() { dbtest::AddKindRows(); }
    void receiptFromOrder()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(writeSource(kOrder));
        QVERIFY(handReceipt(QStringLiteral("RK0"), 100, QStringLiteral("CG1"), {{11, "A", 3}, {13, "B", 4}}));
        clsOrderPtr src = load(1, QStringLiteral("CG1"));
        QVERIFY(src);
        grid::GridModel g;
        fillGrid(g, QStringLiteral("JXC_OrderCJB"), QStringLiteral("CG1"));
        QCOMPARE(g.Rows(), 4);

        clsOrderPtr made;
        const Result r = generate(*src, 31, g, made);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(made);
        // The code is the prefix of type 31 followed by the date handed to the generation, not
        // today's date; the running number after it is left open.
        QVERIFY(made->Code.startsWith(QLatin1String("RK20261220")));
        QCOMPARE(made->OrderType(), 31L);
        // OldCode holds the source bill's code. It is the link by which the later tests count the
        // receipts belonging to an order.
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("OldCode"), QStringLiteral("Code=?"), {made->Code}),
                 QStringLiteral("CG1"));
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("Remark"), QStringLiteral("Code=?"), {made->Code}),
                 QStringLiteral("源单1[CG1在2026-12-01]产生"));
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("BillMan"), QStringLiteral("Code=?"), {made->Code}),
                 QStringLiteral("Admin"));
        // 7 + 5 pieces at price 10 make 120.
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"),
                               {made->Code})),
                 120.0);
        const QString mine = QStringLiteral("BillCode=?");
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("RelLineID"), mine, {made->Code}, QStringLiteral("OrderNo")),
                 (QStringList{"11", "12"}));
        // Amounts may come back as 7 or as 7.0000 depending on how the database gives them, so the
        // empty decimals are cut off before the comparison.
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Amount"), mine, {made->Code}, QStringLiteral("OrderNo"))
                     .replaceInStrings(QStringLiteral(".0000"), QString()),
                 (QStringList{"7", "5"}));
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("RelBillCode"), mine, {made->Code}),
                 (QStringList{"CG1", "CG1"}));
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("RelOrderType"), mine, {made->Code}),
                 (QStringList{"1", "1"}));
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("CKName"), mine, {made->Code}), (QStringList{ZC, ZC}));
        // The order is received in full: every line executed, the order marked.
        QCOMPARE(Column(QStringLiteral("JXC_OrderCJB"), QStringLiteral("AmountExec"), QStringLiteral("BillCode='CG1'"), {},
                        QStringLiteral("OrderNo"))
                     .replaceInStrings(QStringLiteral(".0000"), QString()),
                 (QStringList{"10", "5", "4"}));
        // FlagF turns 1 only now that the hand-made receipt and the generated one together cover
        // all three lines.
        QCOMPARE(Value(QStringLiteral("JXC_Order"), QStringLiteral("FlagF"), QStringLiteral("Code='CG1'")), QStringLiteral("1"));
        // The order itself adds no stock. The 15 are the 3 received by hand plus the generated 7
        // and 5.
        QCOMPARE(stock(ZC, QStringLiteral("A")), 15.0);
        // The grid keeps the order's own lines.
        for (int row = 1; row < g.Rows(); ++row) {
            QCOMPARE(g.RowObject<clsMtl>(row)->BillCode, QStringLiteral("CG1"));
            QCOMPARE(g.RowObject<clsMtl>(row)->ID, 10 + row);
        }
        // Still the ordered 10 and not the open 7: the generation works on the content pulled from
        // the grid and must not write its quantities back into the row objects.
        QCOMPARE(g.RowObject<clsMtl>(1)->Amount(), 10.0);
    }

    // Generating again replaces the bill generated before and nothing else:
    // the hand-made receipt stays; a generated receipt the operator audited
    // stays, and with nothing open no bill is made.
    void generatingAgainReplacesOnlyTheGenerated_data() { dbtest::AddKindRows(); }
    void generatingAgainReplacesOnlyTheGenerated()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(writeSource(kOrder));
        QVERIFY(handReceipt(QStringLiteral("RK0"), 100, QStringLiteral("CG1"), {{11, "A", 3}}));
        // RK0 now carries the same OldCode as a generated receipt would, and CheckFlag marks it as
        // audited. A replacement that went by OldCode alone would delete it.
        QVERIFY(Exec(QStringLiteral("Update JXC_IOCK Set OldCode='CG1', CheckFlag=1 Where Code='RK0'")));
        clsOrderPtr src = load(1, QStringLiteral("CG1"));
        grid::GridModel g;
        fillGrid(g, QStringLiteral("JXC_OrderCJB"), QStringLiteral("CG1"));

        clsOrderPtr first, second, third;
        QVERIFY(generate(*src, 31, g, first).ok && first);
        // The first receipt has to be taken back before the open quantities are worked out. If it
        // still counted, all lines would be executed and this call would make nothing.
        QVERIFY(generate(*src, 31, g, second).ok && second);
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("OldCode='CG1'")), 2); // RK0 and the second
        // The object handed back must agree with the stored row in both code and ID, since a
        // caller goes on working with that object.
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=? And ID=?"), {second->Code, qlonglong(second->ID)}), 1);
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode='RK0'")), 1);
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Amount"), QStringLiteral("BillCode=?"), {second->Code},
                        QStringLiteral("OrderNo"))
                     .replaceInStrings(QStringLiteral(".0000"), QString()),
                 (QStringList{"7", "5", "4"}));
        // 3 from RK0 plus 7 and 5 from the second receipt. Had the first one's stock stayed, this
        // would read 27.
        QCOMPARE(stock(ZC, QStringLiteral("A")), 15.0);
        QCOMPARE(stock(ZC, QStringLiteral("B")), 4.0);
        // Audited by the operator it stays; with nothing open nothing is made.
        QVERIFY(Exec(QStringLiteral("Update JXC_IOCK Set CheckFlag=1 Where Code=?"), {second->Code}));
        // Having nothing left to receive is a success without a bill, not an error, so ok and the
        // null pointer are checked apart.
        QVERIFY(generate(*src, 31, g, third).ok);
        QVERIFY(!third);
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("OldCode='CG1'")), 2);
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {second->Code}), 3);
    }

    // The stock check runs before the commit: a delivery beyond the stock is
    // refused and leaves nothing; a replaced receipt whose goods were sold
    // since is checked with its replacement, not half way.
    void stockChecked_data() { dbtest::AddKindRows(); }
    void stockChecked()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        // Sales order for 5 of goods A out of ZC. Its IDs start at 500 because it shares both
        // tables with kOrder, whose IDs run from 10 to 13.
        const Src xd{QStringLiteral("JXC_Order"), QStringLiteral("JXC_OrderCJB"), 2, QStringLiteral("XD1"), -1, {}, ZC,
                     {{QStringLiteral("A"), 5}}, 500};
        QVERIFY(writeSource(xd) && writeSource(kOrder));
        clsOrderPtr sale = load(2, QStringLiteral("XD1"));
        grid::GridModel gs;
        fillGrid(gs, QStringLiteral("JXC_OrderCJB"), QStringLiteral("XD1"));
        clsOrderPtr made;
        // Refused because A has only been ordered so far: neither order puts anything into the
        // stock.
        Result r = generate(*sale, 41, gs, made);
        QVERIFY(!r.ok);
        // The message has to name the goods that fall short, so the operator knows which line to
        // change.
        QVERIFY2(r.reason.contains(QStringLiteral("A")), qPrintable(r.reason));
        // No bill of any type is left in these tables, so the delivery's header and lines went
        // with the rollback.
        QCOMPARE(Count(QStringLiteral("JXC_IOCK")), 0);
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB")), 0);

        clsOrderPtr order = load(1, QStringLiteral("CG1"));
        grid::GridModel g;
        fillGrid(g, QStringLiteral("JXC_OrderCJB"), QStringLiteral("CG1"));
        QVERIFY(generate(*order, 31, g, made).ok && made);
        QVERIFY(generate(*sale, 41, gs, made).ok && made);  // 5 of the 15 received
        QCOMPARE(stock(ZC, QStringLiteral("A")), 10.0);
        clsOrderPtr again;
        // Taking back the first receipt alone would leave 10 - 15 = -5 of A, and a check at that
        // point would refuse. Only after the new receipt adds its 15 is the figure right again at
        // 10.
        r = generate(*order, 31, g, again);
        QVERIFY2(r.ok && again, qPrintable(r.reason));
        QCOMPARE(stock(ZC, QStringLiteral("A")), 10.0);
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("OrderType=31")), 1);
    }

    // Returns move the warehouse to the other side and turn the direction;
    // an issue from a stock bill is refused once the source is referenced;
    // pairs the rules do not know make nothing.
    void returnsAndIssues_data() { dbtest::AddKindRows(); }
    void returnsAndIssues()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        // CK9 takes 2 of A from MD, where nothing was ever received, so that warehouse stands
        // below zero until the return brings the 2 back. init() sets the value to 0 again before
        // the next run.
        ParmSet().AllowZeroKC = 1;
        // All three sources go into the same header and line tables, hence the starts at 200, 300
        // and 400 that keep their IDs apart.
        const Src rk{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), 31, QStringLiteral("RK9"), 1, ZC, {},
                     {{QStringLiteral("A"), 6}}, 200};
        const Src ck{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), 41, QStringLiteral("CK9"), -1, {}, MD,
                     {{QStringLiteral("A"), 2}}, 300};
        const Src rk2{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), 31, QStringLiteral("RK8"), 1, ZC, {},
                      {{QStringLiteral("A"), 6}}, 400};
        QVERIFY(writeSource(rk) && writeSource(ck) && writeSource(rk2));
        // The source, the target type and what the generated bill must then hold: both warehouses
        // of the header, the direction, the warehouse of its line and the remark.
        struct Case {
            const Src* src;
            long target;
            const char* inCK;
            const char* outCK;
            long io;
            const char* lineCK;
            const char* remark;
        };
        // RK9 came into ZC, so its return leaves ZC with direction -1; CK9 left MD, so its return
        // enters MD with 1. The issue draws on RK8 and not on RK9, so it starts from a receipt no
        // earlier pair has used.
        const Case cases[] = {
            {&rk, 33, "", "总仓", -1, "总仓", "源单31[2026-12-01]产生"},
            {&ck, 42, "门店", "", 1, "门店", "源单41[2026-12-01]产生"},
            {&rk2, 51, "", "总仓", -1, "总仓", "直拨领用单由采购入库单[RK8]产生"},
        };
        for (const Case& k : cases) {
            clsOrderPtr src = load(k.src->type, k.src->code);
            QVERIFY(src);
            grid::GridModel g;
            fillGrid(g, k.src->lineTable, k.src->code);
            clsOrderPtr made;
            const Result r = generate(*src, k.target, g, made);
            QVERIFY2(r.ok && made, qPrintable(r.reason));
            const QString where = QStringLiteral("Code=?");
            // The warehouse a bill does not use may be stored as null or as an empty text; both
            // count as empty here.
            QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("InCK"), where, {made->Code}).replace("<null>", ""),
                     QString::fromUtf8(k.inCK));
            QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("OutCK"), where, {made->Code}).replace("<null>", ""),
                     QString::fromUtf8(k.outCK));
            QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("InOutType"), where, {made->Code})), double(k.io));
            // The two returns name the source's caption and date, while the issue has a wording of
            // its own with the source's code.
            QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("Remark"), where, {made->Code}), QString::fromUtf8(k.remark));
            QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("IOType"), QStringLiteral("BillCode=?"), {made->Code}),
                     QStringList{QString::number(k.io)});
            QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("CKName"), QStringLiteral("BillCode=?"), {made->Code}),
                     QStringList{QString::fromUtf8(k.lineCK)});
            // The line points back to its source with the source's own type, 31 or 41, and not
            // with the type of the new bill.
            QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("RelOrderType"), QStringLiteral("BillCode=?"),
                            {made->Code}),
                     QStringList{QString::number(k.src->type)});
        }
        clsOrderPtr src = load(31, QStringLiteral("RK9"));
        grid::GridModel g;
        fillGrid(g, QStringLiteral("JXC_IOCKCJB"), QStringLiteral("RK9"));
        // The mark is set on the loaded object and not in the database, so the refusal is tested
        // whatever the return made above has stored.
        src->FlagF = 1;
        clsOrderPtr made;
        Result r = generate(*src, 51, g, made);
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, QStringLiteral("已经引用完毕，不能再生成领料出库单！"));
        // With the mark gone, the outcome of the next call depends on the pair alone. 31 to 41 is
        // not a known pair, which counts as success with no bill made.
        src->FlagF = 0;
        const int before = Count(QStringLiteral("JXC_IOCK"));
        QVERIFY(generate(*src, 41, g, made).ok);
        QVERIFY(!made);
        QCOMPARE(Count(QStringLiteral("JXC_IOCK")), before);
    }

    // A failure at any step of the generation, the replacement of the earlier
    // bill included, leaves the set as it was.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        // Two database kinds times four tables give eight rows, named by kind and table so that a
        // failure shows which write was blocked.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const char* t : {"JXC_IOCK", "JXC_IOCKCJB", "JXC_CKCJB", "JXC_OrderCJB"})
                QTest::newRow(qPrintable(dbtest::KindName(kind) + "-" + t)) << kind << QString::fromLatin1(t);
    }
    void failureLeavesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(writeSource(kOrder));
        clsOrderPtr src = load(1, QStringLiteral("CG1"));
        grid::GridModel g;
        fillGrid(g, QStringLiteral("JXC_OrderCJB"), QStringLiteral("CG1"));
        clsOrderPtr first;
        // A receipt must exist already, so that the failing run also has to take one back. Its
        // removal is then part of what the rollback must undo.
        QVERIFY(generate(*src, 31, g, first).ok && first);
        const QStringList tables{"JXC_IOCK", "JXC_IOCKCJB", "JXC_CKCJB", "JXC_Order", "JXC_OrderCJB"};
        // Taken after the first receipt and before writes are blocked: the state to return to
        // includes that receipt, its stock and the order's executed quantities.
        const QStringList before = Snapshot(tables);
        QVERIFY(FailWritesOf(table));
        clsOrderPtr made;
        const Result r = generate(*src, 31, g, made);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        // The block is lifted before the comparison, so the set is back to normal when its content
        // is read.
        QVERIFY(StopFailing(table));
        QCOMPARE(Snapshot(tables), before);
        // The transaction has to be closed on the failing path too, or later work on this
        // connection would run inside it.
        QVERIFY(!Db().InTransaction());
    }

    // A generated stock bill is a bill of the source's party: the party's
    // totals count it as soon as it is stored, once however often it is made.
    void partyTotalsCountTheGenerated_data() { dbtest::AddKindRows(); }
    void partyTotalsCountTheGenerated()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(writeSource(kOrder));
        // writeSource() gives the order only the party's name. The code is added here so that the
        // order and the party row below agree in both.
        QVERIFY(Exec(QStringLiteral("Update JXC_Order Set CustomerCode='V01' Where Code='CG1'")));
        // A row with either the same code or the same name is removed first, so that V01 is the
        // only party the bills can be counted for.
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Vender Where Code='V01' Or Name=?"), {QStringLiteral("供应商甲")}));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                    "Values (901, 'V01', ?, 0, 0, 0)"),
                     {QStringLiteral("供应商甲")}));
        clsOrderPtr src = load(1, QStringLiteral("CG1"));
        QVERIFY(src);
        grid::GridModel g;
        fillGrid(g, QStringLiteral("JXC_OrderCJB"), QStringLiteral("CG1"));
        const QString totals = QStringLiteral("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Vender Where Code='V01'");
        for (int round = 0; round < 2; ++round) {
            clsOrderPtr made;
            const Result r = generate(*src, 31, g, made);
            QVERIFY2(r.ok && made, qPrintable(r.reason));
            // 10 + 5 + 4 pieces at price 10 are 190, none of it paid. The second round replaces
            // the first receipt, so the figures stay at 190 and do not grow to 380.
            QCOMPARE(dbtest::Rows(Db(), totals), QStringList{QStringLiteral("190|0|190")});
        }
    }

    // A void bill is never executed: nothing is generated from it, also when
    // another station voided it after the form loaded it.
    void nothingFromAVoidBill_data() { dbtest::AddKindRows(); }
    void nothingFromAVoidBill()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(writeSource(kOrder));
        clsOrderPtr src = load(1, QStringLiteral("CG1"));
        QVERIFY(src);
        grid::GridModel g;
        fillGrid(g, QStringLiteral("JXC_OrderCJB"), QStringLiteral("CG1"));
        // Header and lines are voided in the database after src and the grid were loaded, so both
        // still show a valid bill. The refusal can therefore only come from reading the stored
        // bill again inside the generation.
        QVERIFY(Exec(QStringLiteral("Update JXC_Order Set FlagE=-1 Where Code='CG1'")));
        QVERIFY(Exec(QStringLiteral("Update JXC_OrderCJB Set EditFlag=-1 Where BillCode='CG1'")));
        const QStringList tables{"JXC_IOCK", "JXC_IOCKCJB", "JXC_CKCJB", "JXC_Order", "JXC_OrderCJB"};
        const QStringList before = Snapshot(tables);
        clsOrderPtr made;
        const Result r = generate(*src, 31, g, made);
        QVERIFY(!r.ok);
        // The reason must contain the word for void, so that a refusal for some other cause does
        // not pass.
        QVERIFY2(r.reason.contains(QStringLiteral("作废")), qPrintable(r.reason));
        QVERIFY(!made);
        QCOMPARE(Snapshot(tables), before);
    }

    // Two stations generate the receipt of one order at once: the second
    // waits for the first and then replaces its receipt; the order is
    // received once, not twice.
    void twoStationsOneSource()
    {
        // Run for the server kind only, because the test needs two connections that hold
        // transactions on one set at the same time. It has no data rows, so it checks for the
        // server itself.
        if (billtest::SkipKind(int(db::KindServer)))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(billtest::OpenSet(m_scratch, int(db::KindServer)));
        QVERIFY(writeSource(kOrder));
        clsOrderPtr src = load(1, QStringLiteral("CG1"));
        QVERIFY(src);
        // One grid per thread, so that neither reads lines the other is using. Only src is shared,
        // and it is passed as const.
        grid::GridModel g1, g2;
        fillGrid(g1, QStringLiteral("JXC_OrderCJB"), QStringLiteral("CG1"));
        fillGrid(g2, QStringLiteral("JXC_OrderCJB"), QStringLiteral("CG1"));
        auto first = OpenStation(), second = OpenStation();
        QVERIFY(first && second);
        // Fixes who goes first: the second thread begins its transaction only after the first has
        // built its receipt but not yet committed it.
        std::atomic<int> step{0};
        Result r1, r2;
        clsOrderPtr m1, m2;
        std::thread one([&] {
            // The transaction is opened by hand and not through RunBillTransaction(), so that the
            // commit can be held back after the receipt is written.
            first->BeginTrans();
            r1 = MakeRelOrder(*first, *src, 31, linesOf(g1), QStringLiteral("2026-12-20"), m1);
            step = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the second station is under way now
            // Commits a success and rolls back a failure. A commit that fails turns the result
            // into a failure with the connection's message, while a failed rollback keeps the
            // reason already there.
            if (!(r1 ? first->CommitTrans() : first->RollbackTrans()) && r1)
                r1 = Result::Fail(first->LastError());
        });
        std::thread two([&] {
            while (step < 1)
                std::this_thread::yield();
            second->BeginTrans();
            r2 = MakeRelOrder(*second, *src, 31, linesOf(g2), QStringLiteral("2026-12-20"), m2);
            if (!(r2 ? second->CommitTrans() : second->RollbackTrans()) && r2)
                r2 = Result::Fail(second->LastError());
        });
        // The results and bills are written inside the threads, so they are read only after both
        // joins, and the checks run on the test's own thread.
        one.join();
        two.join();
        QVERIFY2(r1.ok && m1, qPrintable(r1.reason));
        QVERIFY2(r2.ok && m2, qPrintable(r2.reason));
        // Exactly one receipt is left and it is the second station's, which shows that the second
        // saw the first's committed bill and replaced it.
        QCOMPARE(Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code"), QStringLiteral("OrderType=31")),
                 QStringList{m2->Code});
        QCOMPARE(Column(QStringLiteral("JXC_OrderCJB"), QStringLiteral("AmountExec"), QStringLiteral("BillCode='CG1'"), {},
                        QStringLiteral("OrderNo"))
                     .replaceInStrings(QStringLiteral(".0000"), QString()),
                 (QStringList{"10", "5", "4"}));
        // Two receipts standing side by side would give 30.
        QCOMPARE(stock(ZC, QStringLiteral("A")), 15.0);
    }

    // What the operator is told and how the bill opens, by pair.
    void plans()
    {
        // The field message only says whether the operator is told something; the text itself is
        // not compared.
        struct Case {
            long src, target;
            bool makes, open, modal, message;
        };
        // 31 to 51 is the pair that makes a bill without opening it or saying anything. The last
        // two pairs are unknown and must give a plan with everything off.
        const Case cases[] = {
            {1, 31, true, true, false, true},   {2, 41, true, true, false, true},  {1, 10, true, true, false, true},
            {31, 33, true, true, false, false}, {41, 42, true, true, false, false}, {31, 51, true, false, false, false},
            {6, 51, true, true, true, true},    {6003, 51, true, true, true, true}, {6, 1, true, true, true, true},
            {31, 41, false, false, false, false}, {81, 31, false, false, false, false},
        };
        for (const Case& k : cases) {
            const RelOrderPlan p = GetRelOrderPlan(k.src, k.target);
            // Names the pair in the failure output, such as 31->33, since all cases run in one
            // loop without data rows.
            const QByteArray what = QByteArray::number(int(k.src)) + "->" + QByteArray::number(int(k.target));
            QVERIFY2(p.makes == k.makes && p.open == k.open && p.modal == k.modal && p.message.isEmpty() == !k.message,
                     what.constData());
        }
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFollowOn)
#include "tst_followon.moc"
