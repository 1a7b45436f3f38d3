// The sub-record grid and the approval controls of the record input form,
// driven as the operator does: the right-click menu through the command
// bars inserts and deletes rows, typed cells, the date cell's editor (Esc
// leaves the cell, Enter writes the date, no scrolling while it is open),
// the button of a user-list cell with its picks, on both kinds with the
// rows saved after; then the approval controls: the comment a result
// proposes, the flow choice with its steps, the next approvers picked once.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "browse/forms/InputApproval.h"
#include "browse/forms/InputSubGrid.h"
#include "core/SysDb.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/InputSubRows.h"
#include "SubGridSupport.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace billtest;

namespace {

std::unique_ptr<grid::GridModel> lineGrid()
{
    auto g = std::make_unique<grid::GridModel>();
    const QStringList keys{QStringLiteral("ID"), QStringLiteral("PID"), QStringLiteral("ObjID"), QStringLiteral("IOType"),
                           QStringLiteral("IODate"), QStringLiteral("Remark")};
    subgridtest::KeyedColumns(*g, keys, true);
    g->SetColDataType(5, grid::dtDate);
    return g;
}

// Picks handed to the widget as a picker hands them to the form's SetControlText.
struct FakeUserPicker {
    QStringList picks;
    int opened = 0;
    std::function<bool(const QString&)> take;
    InputNamePicker before;
    explicit FakeUserPicker(bool employees = false) : m_employees(employees)
    {
        InputNamePicker p = [this](forms::Form*, bool) {
            ++opened;
            for (const QString& n : picks)
                take(n);
        };
        before = employees ? SetInputEmployeePicker(p) : SetInputUserPicker(p);
    }
    ~FakeUserPicker() { m_employees ? SetInputEmployeePicker(before) : SetInputUserPicker(before); }

private:
    bool m_employees;
};

void clickCell(grid::GridView& v, int row, int col, Qt::MouseButton button = Qt::LeftButton, int fromRight = -1)
{
    const QRect r = v.CellRect(row, col);
    const QPoint at = fromRight < 0 ? r.center() : QPoint(r.right() - fromRight, r.center().y());
    QTest::mouseClick(v.viewport(), button, Qt::NoModifier, at);
}

// Types into the grid's current cell as the operator does: the first key
// opens the editor, the rest goes to it, Enter closes it.
void typeIntoCell(grid::GridView& v, const QString& text)
{
    QTest::keyClicks(&v, text.left(1));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace

class TstInputSubGrid : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        CloseSysDbs();
    }

    void menuTypingAndDates_data() { dbtest::AddKindRows(); }
    void menuTypingAndDates()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, QStringList{QStringLiteral("Equip_IOD")});
        for (int i = 1; i <= 3; ++i)
            QVERIFY(Exec(QStringLiteral("Insert Into Equip_IOD (ID, PID, ObjID, IOType, IODate, Remark) Values (?, 7, ?, '出库', ?, ?)"),
                         {10 + i, 100 + i, QStringLiteral("2026-03-0%1 00:00:00").arg(i), QStringLiteral("r%1").arg(i)}));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        auto g = lineGrid();
        InputContext ctx;
        ctx.Conn = gDbAdo();
        ctx.SubGrid = g.get();
        ctx.GridType = 6027;
        ctx.SubTable = QStringLiteral("Equip_IOD");
        ctx.RelField = QStringLiteral("PID");
        ctx.Oper = 3;
        ctx.RecordID = 7;
        InputSubGrid w;
        int changes = 0;
        connect(&w, &InputSubGrid::RowsChanged, &w, [&] { ++changes; });
        w.Setup(&ctx, 0);
        QVERIFY(w.Load());
        QCOMPARE(g->Rows(), 4);
        w.resize(900, 300);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        grid::GridView& v = *w.View();

        // 插入 from the right-click menu on row 2: a new row 3 after it.
        clickCell(v, 2, 6);
        popups->QueueChoice(1124);
        clickCell(v, 2, 6, Qt::RightButton);
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().last().ids, (QList<int>{1124, 1126, 3}));
        QCOMPARE(popups->shown().last().items, (QStringList{QStringLiteral("插入"), QStringLiteral("删除"), QStringLiteral("显示隐藏列")}));
        QCOMPARE(g->Rows(), 5);
        QCOMPARE(g->Row(), 3);
        QCOMPARE(g->TextMatrix(3, 6), QString());
        QCOMPARE(g->TextMatrix(4, 6), QStringLiteral("r3"));
        QCOMPARE(g->TextMatrix(4, 0), QStringLiteral("4"));

        // Typing into the new row's cells.
        clickCell(v, 3, 4);
        typeIntoCell(v, QStringLiteral("in"));
        clickCell(v, 3, 6);
        typeIntoCell(v, QStringLiteral("new line"));
        QCOMPARE(g->TextMatrix(3, 4), QStringLiteral("in"));
        QCOMPARE(g->TextMatrix(3, 6), QStringLiteral("new line"));

        // The date cell of row 1: its date in the editor; Esc leaves the cell as it was.
        clickCell(v, 1, 5);
        QTest::keyClick(&v, Qt::Key_F2);
        QDateEdit* date = w.DateEditor();
        QVERIFY(date);
        QCOMPARE(date->date(), QDate(2026, 3, 1));
        QVERIFY(date->geometry().intersects(v.CellRect(1, 5)));
        QVERIFY(!g->UserScroll(2, 0)); // no scrolling while it is open
        date->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(date, Qt::Key_Up);
        QCOMPARE(date->date(), QDate(2026, 3, 2));
        QTest::keyClick(date, Qt::Key_Escape);
        QVERIFY(!w.DateEditor());
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("2026-03-01 00:00:00"));

        // The empty date cell of the new row opens on yesterday; Enter writes it.
        clickCell(v, 3, 5);
        QTest::keyClicks(&v, QStringLiteral("5"));
        date = w.DateEditor();
        QVERIFY(date);
        QCOMPARE(date->date(), QDate::currentDate().addDays(-1));
        date->setDate(QDate(2026, 4, 9));
        const int before = changes;
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(!w.DateEditor());
        QCOMPARE(g->TextMatrix(3, 5), QStringLiteral("2026-04-09"));
        QVERIFY(changes > before);

        // Leaving the editor for another cell writes its date too.
        clickCell(v, 2, 5);
        QTest::keyClick(&v, Qt::Key_F2);
        QVERIFY(w.DateEditor());
        w.DateEditor()->setDate(QDate(2026, 5, 1));
        v.setFocus(Qt::MouseFocusReason);
        QVERIFY(!w.DateEditor());
        QCOMPARE(g->TextMatrix(2, 5), QStringLiteral("2026-05-01"));

        // 删除 from the menu on row 1 (line 11), confirmed: gone from the grid, still in the table.
        clickCell(v, 1, 6);
        g->SetIsSelected(1, true);
        popups->QueueChoice(1126);
        dialogs->QueueMsgResult(ui::vbYes);
        clickCell(v, 1, 6, Qt::RightButton);
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(Count(QStringLiteral("Equip_IOD"), QStringLiteral("PID=7")), 3);
        QVERIFY(popups->problems().isEmpty());

        // The save writes what the grid shows.
        QVERIFY(Db().BeginTrans());
        QVERIFY(inputsub::SaveSubRows(ctx));
        QVERIFY(Db().CommitTrans());
        QCOMPARE(Column(QStringLiteral("Equip_IOD"), QStringLiteral("Remark"), QStringLiteral("PID=7")),
                 (QStringList{QStringLiteral("new line"), QStringLiteral("r2"), QStringLiteral("r3")}));
        QCOMPARE(Value(QStringLiteral("Equip_IOD"), QStringLiteral("IOType"), QStringLiteral("Remark='new line'")),
                 QStringLiteral("in"));
        QCOMPARE(Value(QStringLiteral("Equip_IOD"), QStringLiteral("IODate"), QStringLiteral("ID=12")).left(10),
                 QStringLiteral("2026-05-01"));
        QVERIFY(!g->TextMatrix(2, 1).isEmpty());
        QVERIFY(dialogs->problems().isEmpty());
    }

    // The button at the right of a user-list cell opens the operator picker;
    // its picks join the cell once each; a click beside the button opens
    // nothing; the stock-take sheet's menu has its fourth entry.
    void userListCells()
    {
        cmdbars::ScriptedPopupsScope popups;
        grid::GridModel g;
        g.SetCols(4);
        g.SetFixedCols(1);
        g.SetFixedRows(1);
        g.SetRows(1);
        g.SetColKey(1, QStringLiteral("StepNo"));
        g.SetColKey(2, QStringLiteral("AuthManList"));
        g.SetColKey(3, QStringLiteral("UserListSee"));
        for (int c = 1; c < 4; ++c)
            g.SetColWidth(c, 2000);
        g.AddItem(QStringLiteral("1\t1\t李四"));
        InputContext ctx;
        ctx.SubGrid = &g;
        ctx.GridType = 5036;
        InputSubGrid w;
        w.Setup(&ctx, 0);
        w.resize(700, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FakeUserPicker picker;
        picker.take = [&](const QString& n) { return w.TakePick(n); };
        picker.picks = {QStringLiteral("张三"), QStringLiteral("李")};
        clickCell(*w.View(), 1, 2, Qt::LeftButton, 4);
        QCOMPARE(picker.opened, 1);
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("李四,张三,李"));
        picker.picks = {QStringLiteral("张三")};
        clickCell(*w.View(), 1, 2, Qt::LeftButton, 4);
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("李四,张三,李"));
        QVERIFY(g.CellPicture(1, 2).isNull()); // the button goes after the pick
        clickCell(*w.View(), 1, 2); // the middle of the cell: the button shows, nothing opens
        QCOMPARE(picker.opened, 2);
        QVERIFY(!g.CellPicture(1, 2).isNull());
        QCOMPARE(g.CellPictureAlignment(1, 2), int(grid::alRightCenter));
        clickCell(*w.View(), 1, 1);
        QVERIFY(g.CellPicture(1, 2).isNull());
        clickCell(*w.View(), 1, 3, Qt::LeftButton, 4);
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("张三"));
        QVERIFY(!w.TakePick(QStringLiteral("王五"))); // no pick pending

        popups->QueueDismiss();
        clickCell(*w.View(), 1, 1, Qt::RightButton);
        QCOMPARE(popups->shown().last().ids, (QList<int>{1124, 1126, 3, -4}));
        int asked = 0;
        connect(&w, &InputSubGrid::CommandRequested, &w, [&](int id) { asked = id; });
        popups->QueueChoice(-4);
        clickCell(*w.View(), 1, 1, Qt::RightButton);
        QCOMPARE(asked, -4);

        // Read only (approving): no edit, no pick, the row commands disabled.
        w.SetReadOnly(true);
        QVERIFY(!g.UserEdit(1, 1, QStringLiteral("2")));
        clickCell(*w.View(), 1, 2, Qt::LeftButton, 4);
        QCOMPARE(picker.opened, 3);
        popups->QueueDismiss();
        clickCell(*w.View(), 1, 1, Qt::RightButton);
        QCOMPARE(popups->shown().last().items,
                 (QStringList{QStringLiteral("插入(x)"), QStringLiteral("删除(x)"), QStringLiteral("显示隐藏列"),
                              QStringLiteral("自动盘点资产(x)")}));
        QCOMPARE(w.InsertRow(), -1);
        QCOMPARE(g.Rows(), 2);
    }

    // Set up again (the form laid out anew over the same rows): each click
    // and edit is handled once, not once per set-up.
    void setupAgainHandlesOnce()
    {
        cmdbars::ScriptedPopupsScope popups;
        grid::GridModel g;
        subgridtest::KeyedColumns(g, {QStringLiteral("StepNo"), QStringLiteral("AuthManList")}, true);
        g.AddItem(QStringLiteral("1\t1\t李四"));
        InputContext ctx;
        ctx.SubGrid = &g;
        ctx.GridType = 5036;
        InputSubGrid w;
        w.Setup(&ctx, 0);
        w.Setup(&ctx, 0);
        w.resize(700, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FakeUserPicker picker;
        picker.take = [&](const QString& n) { return w.TakePick(n); };
        picker.picks = {QStringLiteral("张三")};
        clickCell(*w.View(), 1, 2, Qt::LeftButton, 4);
        QCOMPARE(picker.opened, 1);
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("李四,张三"));
        popups->QueueDismiss();
        clickCell(*w.View(), 1, 1, Qt::RightButton);
        QCOMPARE(popups->shown().size(), 1);
    }

    // On a goods-line grid the quantity typed sets the money (Price × Amount)
    // and the row's goods line follows its cells.
    void goodsLineAmount()
    {
        grid::GridModel g;
        const QStringList keys{QStringLiteral("CLCode"), QStringLiteral("Price"), QStringLiteral("Amount"), QStringLiteral("SumP")};
        subgridtest::KeyedColumns(g, keys);
        g.AddItem(QStringLiteral("1\tG01\t2.5\t1\t2.5"));
        InputContext ctx;
        ctx.SubGrid = &g;
        ctx.GridType = 4077;
        ctx.PropType = 1;
        InputSubGrid w;
        w.Setup(&ctx, 0);
        QVERIFY(g.UserEdit(1, 3, QStringLiteral("4件")));
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("4"));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("10"));
        const clsMtlPtr line = RowMtl(g, 1);
        QVERIFY(line);
        QCOMPARE(line->Amount(), 4.0);
    }

    // A result proposes its comment; the flows the user may start with their
    // steps; the next approvers picked twice hold the name once; the
    // approver cell of the approval grid takes the picked employees.
    void approvalControls()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, QStringList{});
        QVERIFY(Exec(QStringLiteral("Delete From OA_FlowList Where ID=90")));
        QVERIFY(Exec(QStringLiteral("Insert Into OA_FlowList (ID, Code, Name, DBID, UserListPerm, StepS, IsStop) "
                                    "Values (90, '90', '无步骤流程', 1, 'Admin', 3, 0)")));
        InputContext ctx;
        ctx.Conn = gDbAdo();
        ctx.GridType = 1;
        ctx.TableName = QStringLiteral("JXC_Order");
        InputApproval w;
        w.Setup(&ctx);
        QVERIFY(w.Load());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.FlowBox()->count(), 2);
        QCOMPARE(w.FlowID(), 12L);
        QCOMPARE(w.StepGrid()->Rows(), 3);
        QCOMPARE(w.StepGrid()->TextMatrix(2, 2), QStringLiteral("经理审批"));
        long announced = -1;
        connect(&w, &InputApproval::FlowChanged, &w, [&](long id) { announced = id; });
        w.ChooseFlow(1);
        QCOMPARE(w.FlowID(), 90L);
        QCOMPARE(announced, 90L);
        QCOMPARE(w.StepGrid()->Rows(), 1);
        w.FlowBox()->addItem(QStringLiteral("无数据"));
        w.ChooseFlow(2);
        QCOMPARE(w.FlowID(), 0L);

        struct Case {
            const char* result;
            const char* note;
        };
        w.NoteBox()->setCurrentText(QStringLiteral("看看"));
        for (const Case& c : {Case{"同意", "看看"}, Case{"通过", "同意"}, Case{"不同意", "同意"}, Case{"未通过", "不同意"}}) {
            w.ChooseResult(QString::fromUtf8(c.result));
            QCOMPARE(w.Note(), QString::fromUtf8(c.note));
        }

        FakeUserPicker picker;
        picker.take = [&](const QString& n) { return w.TakePick(n); };
        picker.picks = {QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("李四")};
        QTest::mouseClick(w.SelButton(), Qt::LeftButton);
        QCOMPARE(w.NextApprovers(), QStringLiteral("张三,李四"));
        QCOMPARE(w.SelMode(), 0);

        // The approver cell: a button in the cell, the employee picker behind it.
        grid::GridModel& a = *w.AuthGrid();
        const int col = a.ColIndex(QStringLiteral("AuthManList"));
        QVERIFY(col > 0);
        QCOMPARE(a.ColKey(col), QStringLiteral("authmanlist"));
        a.AddItem(QString());
        FakeUserPicker employees(true);
        employees.take = [&](const QString& n) { return w.TakePick(n); };
        employees.picks = {QStringLiteral("王五")};
        a.Select(1, col);
        QVERIFY(a.EditCell());
        QVERIFY(a.EffectiveComboList(col).cellButton);
        a.UserCellButton(1, col);
        QCOMPARE(employees.opened, 1);
        QCOMPARE(a.TextMatrix(1, col), QStringLiteral("王五"));
        const int other = a.ColIndex(QStringLiteral("AuthMan"));
        a.Select(1, other);
        QVERIFY(!a.EditCell());
        // A key in another case shows the button but opens no picker.
        a.SetColKey(col, QStringLiteral("AuthManList"));
        a.Select(1, col);
        QVERIFY(a.EditCell());
        QVERIFY(a.EffectiveComboList(col).cellButton);
        a.UserCellButton(1, col);
        QCOMPARE(employees.opened, 1);
        a.CancelEdit();
    }
};

QTEST_MAIN(TstInputSubGrid)
#include "tst_inputsubgrid.moc"
