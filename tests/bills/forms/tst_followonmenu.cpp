// The follow-on commands of the bill form: the "Oper" items by bill type and
// production state, the build keys, and a generation run from the form - the
// message after the commit, the made bill opened only once the transaction
// is over, a failure told and nothing opened; the issue bill of the goods-use
// report.
#include "bills/forms/FollowOnMenu.h"
#include "bills/order/OrderContext.h"
#include "bills/record/OrderStore.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/clsMtl.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "bills/BillTestSupport.h"
#include "TestSupport.h"

#include <QApplication>

using namespace billtest;

namespace {

// One call of the order opener as the tests see it: the arguments it was given, and whether a
// transaction was open at that moment. The shared pointer keeps the made bill alive for the checks
// that follow.
struct Opened {
    clsOrderPtr order;
    long lngID = 0, msgID = 0;
    bool modal = false;
    bool inTransaction = false;
};

// Each type is deleted before it is inserted, so an existing row with the same ID does not get in
// the way. The first statement that fails ends the function with false. The last number is the
// stock direction: 1 for type 31, which brings goods in, and -1 for type 51, which takes them out.
// The captions matter as well, since buildFromForm finds the one of type 31 in its message.
bool defineTypes()
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return false;
    const std::tuple<int, const char*, const char*, int> types[] = {
        {1, "采购订单", "CG", 1}, {31, "采购收货单", "RK", 1}, {51, "领料出库单", "LL", -1}};
    for (const auto& [type, caption, pre, io] : types)
        if (!sys->Execute(QStringLiteral("Delete From OrderList Where ID=?"), QVariantList{type}) ||
            !sys->Execute(QStringLiteral("Insert Into OrderList (ID, ParentID, OrderType, Name, Caption, OrderCaption, "
                                         "BusinessType, SoftID, GridType, ChildGridType, RelGridType, InOutType, PreCode, "
                                         "Format) Values (?, 0, ?, ?, ?, ?, 0, 0, 0, 0, 0, ?, ?, 'yyyymmdd')"),
                          QVariantList{type, type, QString::fromUtf8(caption), QString::fromUtf8(caption),
                                       QString::fromUtf8(caption), io, QString::fromLatin1(pre)}))
            return false;
    return true;
}

// The menu collection counts from 1, hence the loop up to and including Count(). The keys come
// back in menu order, so comparing the lists also checks where new items were added.
QStringList menuKeys(cmdbars::Toolbar& bar)
{
    QStringList keys;
    const auto& menus = bar.Buttons().Item(QStringLiteral("Oper"))->ButtonMenus();
    for (int i = 1; i <= menus.Count(); ++i)
        keys << menus.Item(i)->Key();
    return keys;
}

// The tool bar as the form designs it: "Oper" with its own two items.
void designBar(cmdbars::Toolbar& bar)
{
    // Clearing first lets one bar serve many cases: items added and visibility set for the
    // previous type go away with the old buttons.
    bar.Buttons().Clear();
    bar.Buttons().Add(0, QStringLiteral("Save"), QStringLiteral("保存"));
    cmdbars::ToolbarButton* b = bar.Buttons().Add(0, QStringLiteral("Oper"), QStringLiteral("执行"), cmdbars::tbrDropdown);
    b->ButtonMenus().Add(0, QStringLiteral("exec"), QStringLiteral("执行"));
    b->ButtonMenus().Add(0, QStringLiteral("unexec"), QStringLiteral("反执行"));
}

// A production companion with a fixed finish state. The menu code needs only FlagFinish(), so the
// two transfer methods are left empty and nothing is read or written through it.
class Production : public OrderCompanion {
public:
    explicit Production(int f) : m_f(f) {}
    void SerialRsField(bool, db::Recordset&, int) override {}
    void SerialCtrlItem(bool, ControlItem&) override {}
    int FlagFinish() const override { return m_f; }

private:
    int m_f;
};

} // namespace

class TestFollowOnMenu : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // The shell scope is made before the program folder and released after it; cleanupTestCase
    // keeps to this order.
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    // Filled by the opener that initTestCase installs, and emptied before each test and data row,
    // so the sizes checked are those of the current run.
    QList<Opened> m_opened;

    // A purchase order CG1 (A 10, B 4 into 总仓) and its lines as the form's grid holds them.
    clsOrderPtr writeOrder(grid::GridModel& g)
    {
        // Each failing step returns null, which the callers check before they go on. The order is
        // read back through GetOrderInfo instead of being filled by hand, so the tests start from
        // a bill as the program loads it.
        Head h;
        h.table = QStringLiteral("JXC_Order");
        h.id = 1;
        h.type = 1;
        h.code = QStringLiteral("CG1");
        // The helper writes the head with table, ID, type and number; warehouse and date are added
        // by the update. The conditions stop at the first failure, so no line is written for a
        // head that is missing.
        if (!InsertHead(h) || !Exec(QStringLiteral("Update JXC_Order Set InCK='总仓', BillDate='2026-12-01' Where ID=1")) ||
            !InsertLine(QStringLiteral("JXC_OrderCJB"), 11, QStringLiteral("CG1"), QStringLiteral("A"), 10) ||
            !InsertLine(QStringLiteral("JXC_OrderCJB"), 12, QStringLiteral("CG1"), QStringLiteral("B"), 4))
            return nullptr;
        auto o = std::make_shared<clsOrder>();
        o->Code = QStringLiteral("CG1");
        bool found = false;
        if (!GetOrderInfo(Db(), *o, 1, found).ok || !found)
            return nullptr;
        // One column and one fixed header row are enough, because the lines travel as row objects
        // and not as cell text.
        g.SetCols(1);
        g.SetRows(1);
        g.SetFixedRows(1);
        db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select * From JXC_OrderCJB Order By ID"));
        // A recordset that could not be opened ends the loop at once and leaves the grid without
        // lines.
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            // Each row needs an object of its own. With a shared one, both rows would show B, the
            // line read last.
            auto m = std::make_shared<clsMtl>();
            m->Serial(true, *rs);
            g.SetRowObject<clsMtl>(g.AddItem(), m);
        }
        return o;
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        QVERIFY(defineTypes());
        // The opener notes the call instead of opening a window. It reads the transaction state at
        // the moment of the call, which cannot be found out afterwards. The lambda holds this, so
        // it must be taken out before the test object goes.
        SetOrderOpener([this](const clsOrderPtr& o, long lngID, long msgID, bool modal) {
            // Without an open bill database the state is recorded as false.
            m_opened.append({o, lngID, msgID, modal, gDbAdo() && gDbAdo()->InTransaction()});
        });
    }
    void cleanupTestCase()
    {
        // The opener is removed first, so nothing can call into the test object during the rest of
        // the shutdown. The databases are closed before the program folder is released.
        SetOrderOpener({});
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }
    void init()
    {
        m_opened.clear();
        ParmSet().AllowZeroKC = 0;
    }

    // The items each bill type adds after the form's own; 4701 replaces
    // them; a type without items hides the button.
    void operItems()
    {
        // keys is the complete menu in its order, visible the state of the "Oper" button after
        // loading.
        struct Case {
            long type;
            QStringList keys;
            bool visible;
        };
        const Case cases[] = {
            {1, {"exec", "unexec", "buildcgrkd"}, true},
            {2, {"exec", "unexec", "buildxsckd"}, true},
            {6, {"exec", "unexec", "buildcklld", "buildscddtocgdd"}, true},
            {31, {"exec", "unexec", "buildcgthd"}, true},
            {41, {"exec", "unexec", "buildxsthd"}, true},
            {53, {"exec", "unexec", "SelYSD"}, true},
            {4701, {"FinishWork", "UnFinishWork"}, true},
            {4702, {"exec", "unexec", "SelJHD", "BuildLLD", "BuildTLD", "BuildYSD", "FinishWork", "UnFinishWork", "CheckBom"}, true},
            {4704, {"exec", "unexec", "SelJGD", "CheckBom"}, true},
            {81, {"exec", "unexec"}, false},
        };
        // The one bar is designed anew for each type. Type 81 shows that hiding concerns the
        // button only: its two designed items are still in the menu.
        cmdbars::Toolbar bar;
        for (const Case& k : cases) {
            designBar(bar);
            LoadOperMenu(bar, k.type);
            QCOMPARE(menuKeys(bar), k.keys);
            QCOMPARE(bar.Buttons().Item(QStringLiteral("Oper"))->Visible(), k.visible);
        }
        // Loading twice adds nothing twice; a bar without the button is left alone.
        designBar(bar);
        LoadOperMenu(bar, 1);
        LoadOperMenu(bar, 1);
        // Three are the two designed items and buildcgrkd; a second load that added again would
        // give four.
        QCOMPARE(menuKeys(bar).size(), 3);
        cmdbars::Toolbar empty;
        LoadOperMenu(empty, 1);
        // The null bill is deliberate: with no "Oper" button on the bar, the call must return
        // without adding one.
        UpdateOperMenu(empty, 4702, nullptr);
        QCOMPARE(empty.Buttons().Count(), 0);
    }

    // "Oper" stays for the production bills only; the production items of
    // 4702 follow its production state (none attached: not finished).
    void operState()
    {
        cmdbars::Toolbar bar;
        designBar(bar);
        LoadOperMenu(bar, 4702);
        // Reads the state afresh at each call, so the same lambda serves before and after an
        // update.
        auto enabled = [&](const char* key) {
            return bar.Buttons().Item(QStringLiteral("Oper"))->ButtonMenus().Item(QString::fromLatin1(key))->Enabled();
        };
        // This bill has no production companion yet, which counts as not finished: building and
        // finishing are on, undoing the finish is off.
        clsOrder bill;
        UpdateOperMenu(bar, 4702, &bill);
        QVERIFY(bar.Buttons().Item(QStringLiteral("Oper"))->Visible());
        QVERIFY(enabled("BuildLLD") && enabled("FinishWork") && !enabled("UnFinishWork"));
        // With a finish flag of 1 the states turn round: building and finishing go off, and only
        // undoing the finish comes on.
        bill.mcSCD = std::make_shared<Production>(1);
        UpdateOperMenu(bar, 4702, &bill);
        QVERIFY(!enabled("BuildLLD") && !enabled("BuildTLD") && !enabled("BuildYSD") && !enabled("FinishWork") &&
                enabled("UnFinishWork"));
        // Selecting a plan and checking the bill of materials do not depend on the finish state.
        QVERIFY(enabled("SelJHD") && enabled("CheckBom"));
        // The menu on the bar is still that of 4702; only the type passed in decides the
        // visibility. Type 31 hides the button and 4701 brings it back, so the update has to set
        // both directions and not just hide.
        UpdateOperMenu(bar, 31, &bill);
        QVERIFY(!bar.Buttons().Item(QStringLiteral("Oper"))->Visible());
        UpdateOperMenu(bar, 4701, &bill);
        QVERIFY(bar.Buttons().Item(QStringLiteral("Oper"))->Visible());
    }

    // A key maps to the type of the bill it makes, and 0 means that the key makes none through
    // this path. Upper and lower case count as equal, as the first two pairs show. Several keys
    // may lead to one type: buildcgdd and buildscddtocgdd both give 1. BuildLLD gives 0 although
    // it is a menu item of type 4702.
    void buildKeys()
    {
        const std::pair<const char*, long> cases[] = {
            {"buildcgrkd", 31}, {"BuildCGRKD", 31}, {"buildcklld", 51}, {"buildxsckd", 41}, {"buildcgdd", 1},
            {"buildscddtocgdd", 1}, {"buildxsddtoscdd", 6}, {"buildsczld", 10}, {"buildcgthd", 33}, {"buildxsthd", 42},
            {"BuildLLD", 0}, {"SelYSD", 0}, {"exec", 0}, {"", 0},
        };
        for (const auto& [key, type] : cases)
            QVERIFY2(RelOrderTargetOfKey(QString::fromLatin1(key)) == type, key);
    }

    // From the form: the bill is made, then the operator told, then it opens,
    // outside the transaction; a second run tells that nothing is open.
    void buildFromForm_data() { dbtest::AddKindRows(); }
    void buildFromForm()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        grid::GridModel g;
        clsOrderPtr src = writeOrder(g);
        QVERIFY(src);
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(BuildRelOrder(src, 31, g, QStringLiteral("2026-12-20")));
        // The whole list is compared, so a second message would fail the test too. The name in
        // brackets is the caption that defineTypes stored for type 31.
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("已经成功生成[采购收货单]，还有部分信息未完善，请继续完善并保存")});
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].lngID, 31L);
        QCOMPARE(m_opened[0].msgID, 0L);
        QVERIFY(!m_opened[0].modal);
        // The opener must run after the commit. If the bill were opened inside the transaction,
        // the flag recorded at the call would be true.
        QVERIFY(!m_opened[0].inTransaction);
        // The bill handed to the opener is looked up in the store by its number, which proves that
        // the opened object and the saved row belong together.
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=? And OrderType=31"), {m_opened[0].order->Code}), 1);

        // Another type of the form's drop-down that makes nothing from an order.
        dialogs->clear();
        // A purchase order yields no bill of type 33. The call returns false without a message,
        // and the count of opened bills stays at the 1 of the first run.
        QVERIFY(!BuildRelOrder(src, 33, g, {}));
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(m_opened.size(), 1);
    }

    // A failure is told after the rollback; nothing opens and nothing stays.
    void failureTold_data() { dbtest::AddKindRows(); }
    void failureTold()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        grid::GridModel g;
        clsOrderPtr src = writeOrder(g);
        QVERIFY(src);
        // Only writes of the line table fail. A head row left in JXC_IOCK would therefore show
        // that the bill was not undone as a whole.
        QVERIFY(FailWritesOf(QStringLiteral("JXC_IOCKCJB")));
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!BuildRelOrder(src, 31, g, {}));
        QCOMPARE(dialogs->messages().size(), 1);
        // The text of the database error has to reach the operator, and in a single message.
        QVERIFY(dialogs->messages().first().contains(QLatin1String("injected failure")));
        QVERIFY(m_opened.isEmpty());
        // The count has no condition, so it covers the whole table and not just one number.
        QCOMPARE(Count(QStringLiteral("JXC_IOCK")), 0);
        QVERIFY(!Db().InTransaction());
    }

    // The goods-use report's rows become the lines of an issue bill.
    void issueFromGoodsUse_data() { dbtest::AddKindRows(); }
    void issueFromGoodsUse()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        // This test puts no goods into stock, so issuing 3 and 4 pieces needs negative stock to be
        // allowed. init() sets the option back to 0 before the next run.
        ParmSet().AllowZeroKC = 1;
        grid::GridModel g;
        g.SetCols(5);
        g.SetRows(1);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        // The report is read by column key. Column 0 is the fixed one and gets no key, so the keys
        // start at column 1.
        const QStringList keys{"Code", "Name", "SumAmount", "AvgPrice"};
        for (int i = 0; i < keys.size(); ++i)
            g.SetColKey(i + 1, keys[i]);
        // Cells are separated by tabs and the first goes into the fixed column. The row thus reads
        // as number 1, code A, its name, amount 3 and average price 2.5.
        g.AddItem(QStringLiteral("1\tA\t商品A\t3\t2.5"));
        g.AddItem(QStringLiteral("2\tB\t商品B\t4\t10"));
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(BuildOrderByMtlUse({}, g));
        QCOMPARE(m_opened.size(), 1);
        // The window is opened under 2451, both as ID and as message ID, while the stored bill has
        // type 51, as checked below.
        QCOMPARE(m_opened[0].lngID, 2451L);
        QCOMPARE(m_opened[0].msgID, 2451L);
        const QString code = m_opened[0].order->Code;
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("Remark"), QStringLiteral("Code=?"), {code}),
                 QStringLiteral("由货品领用产生"));
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("OrderType"), QStringLiteral("Code=?"), {code}),
                 QStringLiteral("51"));
        // Sorting by OrderNo makes the comparison depend on the order of the report rows, which
        // the bill has to keep.
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("CLCode"), QStringLiteral("BillCode=?"), {code},
                        QStringLiteral("OrderNo")),
                 (QStringList{"A", "B"}));
        // -1 is the stock direction that defineTypes gave type 51; both lines have to carry it.
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("IOType"), QStringLiteral("BillCode=?"), {code}),
                 (QStringList{"-1", "-1"}));
        // SumAmount of the report becomes the line's amount, 4 for B. The stored value is turned
        // into a number first, so its text form, such as 4 or 4.00, does not matter.
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("Amount"), QStringLiteral("BillCode=? And CLCode='B'"),
                               {code})),
                 4.0);
        // The report's AvgPrice becomes the cost price of the line, 2.5 for A.
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("CostPrice"),
                               QStringLiteral("BillCode=? And CLCode='A'"), {code})),
                 2.5);
    }
};

// The macro supplies main with an application object. The moc file is included after it because
// the test class is declared in this source file and not in a header.
QTEST_MAIN(TestFollowOnMenu)
#include "tst_followonmenu.moc"
