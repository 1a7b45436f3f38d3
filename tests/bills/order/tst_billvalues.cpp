// The values a bill must refuse before its save writes anything, through the
// bill form's commands on sets of both kinds: quantities below the stored
// places, numbers the columns cannot hold or that are no numbers, bill
// dates outside the real dates of the supported range, goods codes the goods
// table does not hold, negative quantities outside the return types, and
// texts that are no valid Unicode. Each refusal names where it is and
// leaves the database as it was; the edges that are taken are stored alike
// on both kinds.
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderOps.h"
#include "bills/record/BillValueChecks.h"
#include "lookup/OrderTables.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "../record/StoredLinesSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <cmath>
#include <limits>

using namespace linestest;

namespace {

// Plays the screen side of the form for the bill commands: plain fields answer for the code and
// date boxes, and SelectLine only records the row it was given. A test can therefore set the date
// text before a save and read afterwards which line was made current.
class View : public OrderView {
public:
    QString code;
    // Defaults to the moment of construction, so a case that is not about dates saves with a date
    // inside the supported range.
    QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Starts at -1, which is no grid row, so a check for row 1 or 2 passes only when the save
    // really called SelectLine.
    int selected = -1;
    QString CodeText() const override { return code; }
    void SetCodeText(const QString& c) override { code = c; }
    QString DateText() const override { return date; }
    void SelectLine(int row) override { selected = row; }
};

// A bill form of one type over grids of its own.
struct Form {
    OrderContext ctx;
    grid::GridModel page, detail, sum;
    View view;
    // The context gets the addresses of this object's own grids, so a Form must stay where it was
    // built: a copy's context would still point at the grids of the first one.
    explicit Form(long type, long inOut)
    {
        ctx.DefID = type;
        ctx.OrderType = type;
        ctx.InOutType = inOut;
        ctx.ChildGridType = 1;
        ctx.GridType = type;
        ctx.PreCode = QStringLiteral("V%1-").arg(type);
        ctx.Caption = QStringLiteral("单据%1").arg(type);
        // Header and line table come from the same lookups by type that the tests use when they
        // read the database back, so both sides look in the same place.
        ctx.HeadTable = GetOrderTableName(type);
        ctx.LineTable = GetOrderDetailTableName(type);
        ctx.PropType = GetPropType(type);
        ctx.grdPage = &page;
        ctx.grdDetail = &detail;
        ctx.grdSum = &sum;
        fill(page, {});
    }
    // Opens a bill and puts the given lines into it. Changes to a line are made before this call;
    // changes to the header must follow it, because ctx.Order is set up here. A failing QVERIFY
    // returns from start() only and the calling test runs on, so the first failure reported is the
    // one to read.
    void start(const QList<clsMtlPtr>& lines)
    {
        ProcOrder(ctx, view, 2, true);
        QVERIFY(ctx.Order);
        // Only a receiving form (1) books into a warehouse. An issue (-1) and a sales order (0)
        // both take the other branch and name ZC as the outgoing one.
        if (ctx.InOutType == 1)
            ctx.Order->InCK = ZC;
        else
            ctx.Order->OutCK = ZC;
        // The lines carry the same warehouse as the header, and they get it before fill() puts
        // them into the grid.
        for (const clsMtlPtr& l : lines)
            l->CKName = ZC;
        fill(page, lines);
    }
    bool save() { return ProcSaveOrder(ctx, view, 0); }
};

// Reads the quantity on hand of one goods in warehouse ZC, the warehouse that start() gives to its
// bills.
double stock(db::Connection& c, const QString& code)
{
    return num(c, QStringLiteral("Select Amount From JXC_CKCJB Where CKName=? And CLCode=?"), {ZC, code});
}

// Takes a comparable picture of the database: the support snapshot, then one joined string each
// for order headers, stock bill headers and stock quantities. A refused save must leave two such
// pictures equal. The Order By clauses matter, since without them equal tables could come back in
// a different row order and look changed.
QStringList state(db::Connection& c)
{
    QStringList s = snapshot(c);
    for (const char* sql : {"Select ID, OrderType, Code From JXC_Order Order By ID",
                            "Select ID, OrderType, Code From JXC_IOCK Order By ID",
                            "Select CKName, CLCode, Amount From JXC_CKCJB Order By CKName, CLCode"})
        s << rows(c, QString::fromLatin1(sql)).join(QLatin1Char(';'));
    return s;
}

// Input only: NaN is unequal even to itself, so a result must not be compared with this constant
// by ==.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

// The data-driven tests use the case name as both label and switch: the test body matches the text
// to decide what to change, and for dates and stored quantities it cuts the value out of the name.
// Renaming a case can therefore change or disable what it tests.
class TestBillValues : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Held by pointer so that the recording shell starts in initTestCase and ends in
    // cleanupTestCase, not with the test object itself.
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    // Qt Test calls this before each data row, so a row starts with these two settings whatever an
    // earlier row left in them.
    void init()
    {
        SysSetting().AutoCKTip = 1;
        SysSetting().AutoLog = 0;
    }
    void cleanupTestCase()
    {
        // The session is closed first, while the recording shell is still in place.
        CurrentSession().Reset();
        m_shell.reset();
    }

    // Each refused value: the save says where and why, stores nothing, and
    // (for a line) makes the line the current one.
    void refused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("kase");
        QTest::addColumn<QString>("message");
        // Each message is a fragment that must appear in what the dialogs told. Some are kept
        // short on purpose of matching: the 1e300 row fixes the line, goods and field but not how
        // so large a number is printed.
        const struct {
            const char* kase;
            const char* message;
        } cases[] = {
            {"quantity 0.00004", "第1行商品[G1]数量[4E-05]按数据库保存的4位小数为0"},
            {"quantity 1e-9", "按数据库保存的4位小数为0"},
            {"quantity 1e14", "第1行商品[G1][数量]的值[100000000000000]超出数据库可以保存的范围"},
            {"quantity 1e300", "第1行商品[G1][数量]"},
            {"quantity NaN", "第1行商品[G1][数量]的值[非数字]不是有效的数字"},
            {"quantity infinity", "第1行商品[G1][数量]的值[无穷大]不是有效的数字"},
            {"price 1e16", "第1行商品[G1][原价]的值[10000000000000000]超出数据库可以保存的范围"},
            {"price NaN", "第1行商品[G1][原价]的值[非数字]不是有效的数字"},
            {"money 1e15", "第1行商品[G1][金额]的值[1000000000000000]超出数据库可以保存的范围"},
            {"second line money", "第2行商品[G1][金额]"},
            {"line value overflow", "第1行商品[G1][积分合计]的值超出可以计算的范围"},
            {"date 2026-13-45", "单据日期[2026-13-45]不是有效的日期，请输入1900-01-01至2099-12-31之间的日期！"},
            {"date abc", "单据日期[abc]不是有效的日期"},
            {"date 0001-01-01", "单据日期[0001-01-01]不是有效的日期"},
            {"date 9999-12-31", "单据日期[9999-12-31]不是有效的日期"},
            {"date 1899-12-30", "单据日期[1899-12-30]不是有效的日期"},
            {"date 2100-01-01", "单据日期[2100-01-01]不是有效的日期"},
            {"date empty", "单据日期[]不是有效的日期"},
            {"unknown goods", "第1行商品[NOSUCH]不在商品资料中，请选择已有的商品！"},
            {"negative issue", "第1行商品[G1]数量[-5]不能为负数"},
            {"negative receipt", "第1行商品[G1]数量[-5]不能为负数"},
            {"negative sales order", "第1行商品[G1]数量[-5]不能为负数"},
            {"surrogate header remark", "单据[备注]含有无效的字符"},
            {"surrogate customer", "单据[客户]含有无效的字符"},
            {"surrogate line remark", "第1行商品[G1][备注]含有无效的字符"},
            {"surrogate line text", "第1行商品[G1][自定义文本1]含有无效的字符"},
        };
        // The same cases run on a file set and a server set; the prefix keeps the row names apart.
        // Messages hold Chinese text and need fromUtf8, while the case names are plain ASCII.
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const auto& c : cases)
                QTest::addRow("%s %s", kind == db::KindFile ? "file" : "server", c.kase)
                    << kind << QString::fromLatin1(c.kase) << QString::fromUtf8(c.message);
    }
    void refused()
    {
        QFETCH(QString, kase);
        QFETCH(QString, message);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        // negativeReturnMeetsStock gets a stock refusal with this at 0. Here it is 1, and the
        // message check shows that the value itself was the reason.
        ParmSet().AllowZeroKC = 1;
        ui::ScriptedDialogsScope dialogs;
        long type = 31, inOut = 1; // a receipt: no stock in the way
        // Together with the receipt, these two types show the negative rule for goods coming in,
        // goods going out and an order that is neither.
        if (kase == u"negative issue")
            type = 41, inOut = -1;
        if (kase == u"negative sales order")
            type = 2, inOut = 0;
        Form f(type, inOut);
        // A good line of quantity 2 at price 3; the chain below spoils one thing in it, so a
        // refusal can be traced to that one change.
        clsMtlPtr l = line(QStringLiteral("G1"), 2, 3);
        QList<clsMtlPtr> lines{l};
        // U+D800 is the first half of a surrogate pair with nothing after it, which is not valid
        // UTF-16. The customer case below uses a lone second half, U+DC01, so both kinds of broken
        // pair are covered.
        const QString lone = QStringLiteral("备注") + QChar(0xD800);
        // Limits are reached one at a time. For money, 1e7 and 1e8 fit their own columns but their
        // product 1e15 does not. For the overflow case, 1e10 is a quantity that fits, yet 1e10
        // times 1e300 is 1e310, past the largest double of about 1.8e308. The NaN price is written
        // straight to the field instead of through SetOriginPrice.
        if (kase == u"quantity 0.00004")
            l->SetAmount(0.00004);
        else if (kase == u"quantity 1e-9")
            l->SetAmount(1e-9);
        else if (kase == u"quantity 1e14")
            l->SetAmount(1e14);
        else if (kase == u"quantity 1e300")
            l->SetAmount(1e300);
        else if (kase == u"quantity NaN")
            l->SetAmount(kNaN);
        else if (kase == u"quantity infinity")
            l->SetAmount(kInf);
        else if (kase == u"price 1e16")
            l->SetOriginPrice(1e16);
        else if (kase == u"price NaN")
            l->mOriginPrice = kNaN;
        else if (kase == u"money 1e15")
            l->SetAmount(1e7), l->SetCJPrice(1e8);
        else if (kase == u"second line money") {
            clsMtlPtr big = line(QStringLiteral("G1"), 1e7, 1e8);
            lines << big;
        } else if (kase == u"line value overflow")
            l->SetAmount(1e10), l->JF = 1e300;
        else if (kase == u"unknown goods")
            l->Code = QStringLiteral("NOSUCH");
        else if (kase.startsWith(u"negative"))
            l->SetAmount(-5);
        else if (kase == u"surrogate line remark")
            l->Remark = lone;
        else if (kase == u"surrogate line text")
            l->CusText1 = lone;
        f.start(lines);
        // mid(5) drops the leading "date ", so "date 2100-01-01" types 2100-01-01 into the date
        // box; the word "empty" stands for an empty box.
        if (kase.startsWith(u"date "))
            f.view.date = kase.mid(5) == u"empty" ? QString() : kase.mid(5);
        // The bill object has a date of its own, so it is cleared too and the save finds no date
        // in either place.
        if (kase == u"date empty")
            f.ctx.Order->BillDate.clear();
        if (kase == u"surrogate header remark")
            f.ctx.Order->Remark = lone;
        if (kase == u"surrogate customer")
            f.ctx.Order->Customer = QStringLiteral("客户") + QChar(0xDC01);
        // The code and the picture are taken after start() and before save(), so the comparison
        // measures the save alone and not what opening the bill did.
        const QString code = f.ctx.Order->Code;
        const QStringList before = state(*c);
        QVERIFY(!f.save());
        const QString told = dialogs->messages().join(QLatin1Char('\n'));
        QVERIFY2(told.contains(message), qPrintable(told));
        // The refusal must give the real reason and not come out as a complaint about field
        // length.
        QVERIFY2(!told.contains(QStringLiteral("字段长度")), qPrintable(told));
        QCOMPARE(state(*c), before);
        // An ID still at 0 shows that the refused bill was not left looking like a stored one.
        QCOMPARE(f.ctx.Order->ID, 0L);
        QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From ") + GetOrderTableName(type) +
                                 QStringLiteral(" Where Code=?"),
                         {code})),
                 0);
        if (kase == u"second line money")
            QCOMPARE(f.view.selected, 2);
        else if (kase.startsWith(u"quantity") || kase.startsWith(u"price") || kase == u"unknown goods")
            QCOMPARE(f.view.selected, 1);
    }

    // The edges that are taken: quantities rounded to the stored places, the
    // largest numbers the columns hold, the first and last dates, negative
    // quantities of a return, texts outside the basic plane; stored alike on
    // both kinds.
    void taken_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("kase");
        QTest::addColumn<QString>("stored");
        // How this text is read depends on the case: as a number for quantities, as the start of
        // the stored date for dates, and as the exact remark for the astral text. The first two
        // rows show rounding to four places, up from the half: 0.00005 becomes 0.0001, where
        // 0.00004 in refused_data becomes 0.
        const struct {
            const char* kase;
            const char* stored; // the stored quantity, or the stored text
        } cases[] = {
            {"quantity 0.00005", "0.0001"},
            {"quantity 1.23456", "1.2346"},
            {"quantity 99999999999999", "99999999999999"},
            {"date 1900-01-01", "1900-01-01"},
            {"date 2099-12-31 23:59:59", "2099-12-31"},
            {"negative sales return", "-5"},
            {"astral text", "备注\xF0\x9F\x98\x80"},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const auto& c : cases)
                QTest::addRow("%s %s", kind == db::KindFile ? "file" : "server", c.kase)
                    << kind << QString::fromLatin1(c.kase) << QString::fromUtf8(c.stored);
    }
    void taken()
    {
        QFETCH(QString, kase);
        QFETCH(QString, stored);
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        // Stock may not run short here, which is why the negative return below needs a receipt
        // first.
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        // Brings 10 into stock through a real receipt, so that the return of -5 has something to
        // take from and ends at 10 - 5 = 5.
        if (kase == u"negative sales return") {
            Form rk(31, 1);
            rk.start({line(QStringLiteral("G1"), 10)});
            QVERIFY(rk.save());
            QCOMPARE(stock(*c, QStringLiteral("G1")), 10.0);
        }
        const long type = kase == u"negative sales return" ? 42 : 31;
        Form f(type, 1);
        clsMtlPtr l = line(QStringLiteral("G1"), 2, 1);
        // mid(9) drops "quantity " and the rest is the number to enter, such as 1.23456.
        if (kase.startsWith(u"quantity "))
            l->SetAmount(rt::Val(kase.mid(9)));
        if (kase == u"negative sales return")
            l->SetAmount(-5);
        // Outside the basic plane a character takes two QChars, a complete surrogate pair. It must
        // pass the same check that refuses a lone half.
        if (kase == u"astral text")
            l->Remark = stored;
        f.start({l});
        if (kase.startsWith(u"date "))
            f.view.date = kase.mid(5);
        // On failure the collected dialog texts are printed, which tell why the save was refused.
        QVERIFY2(f.save(), qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        const QString code = f.ctx.Order->Code;
        const QString table = GetOrderDetailTableName(type);
        if (kase.startsWith(u"quantity") || kase.startsWith(u"negative")) {
            const double amount = num(*c, QStringLiteral("Select Amount From ") + table + QStringLiteral(" Where BillCode=?"), {code});
            QCOMPARE(amount, rt::Val(stored));
            QCOMPARE(l->Amount(), rt::Val(stored)); // the form's line holds what is stored
        }
        if (kase.startsWith(u"date ")) {
            const QStringList d = rows(*c, QStringLiteral("Select BillDate From ") + GetOrderTableName(type) +
                                               QStringLiteral(" Where Code=?"),
                                       {code});
            QVERIFY(!d.isEmpty());
            // Only the beginning is compared, because a time of day may follow the date in the
            // stored text.
            QVERIFY2(d.first().startsWith(stored), qPrintable(d.first()));
        }
        if (kase == u"negative sales return")
            QCOMPARE(stock(*c, QStringLiteral("G1")), 5.0); // taken back the way of the sale
        if (kase == u"astral text")
            QCOMPARE(rows(*c, QStringLiteral("Select Remark From ") + table + QStringLiteral(" Where BillCode=?"), {code}),
                     QStringList{stored});
    }

    // A negative quantity in a return type still moves stock, under the
    // same stock rule as any move: beyond the stock it is refused.
    void negativeReturnMeetsStock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    // No receipt comes first, so taking 5 away would leave less than nothing. Type 42 allows the
    // minus sign, as taken() shows, so the refusal here comes from the stock rule. The message
    // only has to name the goods; its wording is left open.
    void negativeReturnMeetsStock()
    {
        LINES_OPEN_SET(c);
        QVERIFY(goods(*c, QStringLiteral("G1")));
        ParmSet().AllowZeroKC = 0;
        ui::ScriptedDialogsScope dialogs;
        Form f(42, 1);
        f.start({line(QStringLiteral("G1"), -5)});
        const QStringList before = state(*c);
        QVERIFY(!f.save());
        QCOMPARE(state(*c), before);
        QVERIFY2(dialogs->messages().join(QLatin1Char('\n')).contains(QStringLiteral("G1")),
                 qPrintable(dialogs->messages().join(QLatin1Char('\n'))));
        QCOMPARE(int(num(*c, QStringLiteral("Select Count(*) From JXC_IOCK Where Code=?"), {f.ctx.Order->Code})), 0);
    }

    // The rule over every goods bill type shipped in OrderList: a negative
    // quantity stands only in the return types and in the types whose
    // quantity carries its own sign.
    void negativeRuleOverShippedTypes()
    {
        // The list is read from the source tree named by the environment variable; without it the
        // open below fails and so does the test.
        QFile f(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/definitions/rows/OrderList.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Columns are found by their heading, so they may move within the list. Lines are split at
        // each comma with no handling of quotes, so cells up to the two columns used must contain
        // none.
        const QStringList head = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
        const int typeCol = int(head.indexOf(QStringLiteral("OrderType")));
        const int captionCol = int(head.indexOf(QStringLiteral("Caption")));
        QVERIFY(typeCol >= 0 && captionCol >= 0);
        // type: negative allowed, caption as shipped
        const QHash<long, std::pair<bool, QString>> expected{
            {1, {false, QStringLiteral("采购订单")}},  {2, {false, QStringLiteral("销售订单")}},
            {3, {false, QStringLiteral("采购计划")}},  {4, {false, QStringLiteral("销售报价单")}},
            {5, {false, QStringLiteral("采购询价单")}}, {6, {false, QStringLiteral("生产订单")}},
            {7, {false, QStringLiteral("销售合同")}},  {8, {false, QStringLiteral("采购合同")}},
            {9, {false, QStringLiteral("采购申请单")}}, {10, {false, QStringLiteral("生产指令单")}},
            {31, {false, QStringLiteral("采购收货")}}, {33, {true, QStringLiteral("采购退货")}},
            {35, {false, QStringLiteral("估计入库")}}, {36, {false, QStringLiteral("现款采购")}},
            {41, {false, QStringLiteral("销售开单")}}, {42, {true, QStringLiteral("销售退货")}},
            {43, {false, QStringLiteral("委托代销")}}, {44, {false, QStringLiteral("现款销售")}},
            {45, {false, QStringLiteral("代销结算")}}, {51, {false, QStringLiteral("领料")}},
            {52, {true, QStringLiteral("退料")}},      {53, {false, QStringLiteral("生产入库")}},
            {54, {true, QStringLiteral("存货调价")}},  {55, {false, QStringLiteral("库存变更单")}},
            {56, {true, QStringLiteral("库存盘点")}},  {57, {false, QStringLiteral("库存调拨")}},
            {58, {true, QStringLiteral("组装拆卸")}},
        };
        // Records which types were really checked, for the test after the loop.
        QSet<long> seen;
        while (!f.atEnd()) {
            const QStringList cells = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
            if (cells.size() <= std::max(typeCol, captionCol))
                continue;
            const long type = cells[typeCol].toLong();
            // Leaves out types that are not goods bills by GetPropType, and numbers above 60.
            if (GetPropType(type) != 1 || type > 60)
                continue;
            // A goods type added to the list fails here until its rule is stated in the table
            // above.
            QVERIFY2(expected.contains(type), qPrintable(QStringLiteral("no rule stated for type %1").arg(type)));
            // operator[] on a const QHash returns a copy; binding it to a const reference keeps
            // that copy alive for the rest of the loop body.
            const auto& [allowed, caption] = expected[type];
            QCOMPARE(cells[captionCol], caption);
            QCOMPARE(NegativeQuantityAllowed(type), allowed);
            // Being a return type is narrower than allowing a minus sign: 33, 42 and 52 have 退 in
            // their caption and are both, while 54, 56 and 58 allow negatives without being
            // returns.
            QCOMPARE(IsReturnBillType(type), caption.contains(QStringLiteral("退")));
            seen.insert(type);
        }
        // Guards against a loop that skipped its rows and so passed without checking: one plain
        // sale, one return and one stock count must have been met.
        QVERIFY(seen.contains(41) && seen.contains(42) && seen.contains(56));
    }

    // What the columns hold, by the rule both kinds follow.
    void storedNumbers_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        // The largest whole quantity below the limit, the same value that taken() really stores.
        QTest::newRow("quantity below 1e14") << "Amount" << 99999999999999.0 << true;
        // These are sixteen digits; kept to fifteen they round up to 1e14, so the limit is tested
        // on the rounded value and not on the value as given.
        QTest::newRow("quantity rounding up to 1e14") << "Amount" << 99999999999999.99 << false;
        // The lower-case name must reach the same limit as "Amount" above.
        QTest::newRow("quantity 1e14") << "amount" << 1e14 << false;
        // The limit holds for the size of the number, so the negative side ends at the same place.
        QTest::newRow("negative quantity limit") << "PDAmount" << -1e14 << false;
        QTest::newRow("money below 1e15") << "SumP" << 999999999999999.0 << true;
        QTest::newRow("money 1e15") << "TotalPrice" << 1e15 << false;
        // Also sixteen digits, but the last is 0, so rounding to fifteen leaves it unchanged and
        // below 1e16.
        QTest::newRow("price below 1e16") << "CJPrice" << 9999999999999990.0 << true;
        // Stored to 15 significant digits, this one becomes 1e16.
        QTest::newRow("price rounding to 1e16") << "CJPrice" << 9999999999999998.0 << false;
        QTest::newRow("price 1e16") << "OriginPrice" << 1e16 << false;
        // This column has no such decimal limit, and 1e300 fits. The next two rows show that a
        // column of this kind still refuses what is not a finite number.
        QTest::newRow("double column") << "CostPrice" << 1e300 << true;
        QTest::newRow("double NaN") << "Agio" << kNaN << false;
        QTest::newRow("double infinity") << "Cess" << -kInf << false;
    }
    void storedNumbers()
    {
        QFETCH(QString, column);
        QFETCH(double, value);
        QTEST(FitsStoredNumber(column, value), "fits");
    }
};

QTEST_GUILESS_MAIN(TestBillValues)
#include "tst_billvalues.moc"
