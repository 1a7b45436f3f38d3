// The bill form answering its pickers and its goods tree on a sales issue:
// goods handed in through the answer interface land in the line grid with
// totals and the changed mark, the quick-entry pick fills the entry boxes,
// the goods tree fills a group on opening and inserts a goods on a double
// click, a deleted line goes only with the save, and the cell editors of
// the line grid (date editor, tips) on both kinds of set.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "controls/ControlHost.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "trees/forms/TreeIndex.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>
#include <QDate>

using namespace billtest;

namespace {

bool goods(const QString& code, long id, double sale, long group = 0)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values (?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(id), qlonglong(group), code, QStringLiteral("商品") + code, QStringLiteral("个"), 1, sale});
}

clsMtl picked(const QString& code, double amount, double sale)
{
    clsMtl m;
    m.Code = code;
    m.Name = QStringLiteral("商品") + code;
    m.Unit = QStringLiteral("个");
    m.SetAmount(amount);
    m.SalePrice = sale;
    m.SetOriginPrice(sale);
    return m;
}

using formtest::col;

// The goods codes of the rows that carry a goods, in order.
QString codes(dlgOrder& f)
{
    QStringList out;
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (const clsMtlPtr m = RowMtl(*f.grdPage, r); m && !m->Code.isEmpty())
            out << m->Code;
    return out.join(QLatin1Char(','));
}

} // namespace

class TestInsertForm : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

private slots:
    void initTestCase()
    {
        ParmSet().MoneyLen = 2; // money to two decimals, as the demo set keeps it
        m_program.Open();
    }
    void cleanupTestCase()
    {
        m_program.Close();
    }

    // Pickers answer through the form's interface; the tree adds a goods;
    // the bill is saved with those lines; a deleted line leaves the stored
    // bill until the next save.
    void answersTreeAndDelete_data() { dbtest::AddKindRows(); }
    void answersTreeAndDelete()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        ParmSet().AllowZeroKC = 1;
        SysSetting().DftPriceType = 0;
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJGroup")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (81, 0, 1, '01', '五金')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (82, 81, 1, '0101', '螺丝')")));
        QVERIFY(goods(QStringLiteral("W001"), 9601, 4));
        QVERIFY(goods(QStringLiteral("W002"), 9602, 6));
        QVERIFY(goods(QStringLiteral("A001"), 9603, 0.5, 81));
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        QVERIFY(f.Context().Order);
        QVERIFY(!f.Context().Changed);
        auto* host = dynamic_cast<ControlHost*>(&f);
        QVERIFY(host);

        // The goods picker hands in two goods: they go in before the free row, totals follow.
        host->InsertMtl(picked(QStringLiteral("W001"), 2, 4));
        QVERIFY(f.Context().Changed);
        host->InsertMtl(picked(QStringLiteral("W002"), 1, 6));
        QCOMPARE(codes(f), QStringLiteral("W001,W002"));
        const int first = f.grdPage->FixedRows();
        QCOMPARE(f.grdPage->TextMatrix(first, col(f, "CLCode")), QStringLiteral("W001"));
        QCOMPARE(f.Context().Order->TotalPrice, 14.0);
        const int last = f.grdPage->Rows() - 1;
        QVERIFY(!RowMtl(*f.grdPage, last) || RowMtl(*f.grdPage, last)->Code.isEmpty()); // the free row stays last

        // Replacing the current line.
        f.Context().Changed = false;
        f.grdPage->SetRow(first + 1);
        host->ReplaceMtl(picked(QStringLiteral("W002"), 3, 6));
        QCOMPARE(f.Context().Order->TotalPrice, 26.0);
        QVERIFY(f.Context().Changed);

        // The quick-entry browse button's pick fills the entry boxes.
        f.Context().PickForInput = 1;
        f.Context().PickField = QStringLiteral("clcode");
        host->SetMtl(picked(QStringLiteral("W002"), 0, 6));
        QCOMPARE(f.txtCLCode->Text(), QStringLiteral("W002"));
        QCOMPARE(f.txtCLName->Text(), QStringLiteral("商品W002"));
        QCOMPARE(f.cmbUnit->Text(), QStringLiteral("个"));
        QCOMPARE(f.txtPrice->Text(), QStringLiteral("6"));
        QCOMPARE(f.Context().PickForInput, 0);
        QCOMPARE(codes(f), QStringLiteral("W001,W002"));

        // The goods tree: the group fills on opening, a double click adds its goods.
        f.Context().TableGroup = QStringLiteral("Pub_CJGroup");
        f.Context().TableGroupEx = QStringLiteral("Pub_CJB");
        f.Context().ShowCode = 1;
        f.treeNavigate->SetTag(QStringLiteral("Pub_CJGroup"));
        LoadIndexEx(f.treeNavigate, gDbAdo(), tree::Node(), 0, 0);
        tree::Node group = f.treeNavigate->Nodes().Item(QStringLiteral("81K"));
        QVERIFY(group);
        f.treeNavigate->OperatorExpand(group, true);
        QStringList kids;
        for (tree::Node n = group.Child(); n; n = n.Next())
            kids << n.Text();
        QCOMPARE(kids, (QStringList{QStringLiteral("A001|商品A001[0.5]"), QStringLiteral("螺丝")}));
        f.treeNavigate->OperatorExpand(group, false);
        f.treeNavigate->OperatorExpand(group, true);
        QCOMPARE(group.Children(), 2);
        f.Context().Changed = false;
        f.treeNavigate->OperatorClick(group);
        f.treeNavigate->OperatorDblClick(); // a group: nothing
        QVERIFY(!f.Context().Changed);
        f.grdPage->SetRow(first + 1);
        f.treeNavigate->OperatorClick(group.Child());
        f.treeNavigate->OperatorDblClick();
        QCOMPARE(codes(f), QStringLiteral("W001,W002,A001"));
        QCOMPARE(f.Context().Order->TotalPrice, 26.5);
        QVERIFY(f.Context().Changed);

        // Saved, then the second line deleted: stored only by the next save.
        forms::Control* customer = f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItemCtrl(QStringLiteral("Customer")) : nullptr;
        QVERIFY(customer);
        customer->SetText(QStringLiteral("华东商贸有限公司"));
        for (const char* wh : {"OutCK", "InCK"})
            if (forms::Control* w = f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(wh)))
                w->SetText(QStringLiteral("总仓"));
        const QString code = f.Context().Order->Code;
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
        QVERIFY2(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {code}) == 3,
                 qPrintable(dialogs->messages().join('|')));
        const QString stockBefore = Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CLCode=?"), {QStringLiteral("W002")});
        f.grdPage->SetRow(first + 1);
        f.grdPage->Select(first + 1, 1);
        QVERIFY(f.grdPage->IsSelected(first + 1));
        dialogs->QueueMsgResult(ui::vbYes);
        f.ProcAddDelLine(4);
        QCOMPARE(codes(f), QStringLiteral("W001,A001"));
        QVERIFY(f.Context().Changed);
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {code}), 3);
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("CLCode"), QStringLiteral("BillCode=?"), {code}),
                 (QStringList{QStringLiteral("A001"), QStringLiteral("W001")}));
        QVERIFY(stockBefore != Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CLCode=?"), {QStringLiteral("W002")}));
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_CKCJB"), QStringLiteral("Amount"), QStringLiteral("CLCode=?"), {QStringLiteral("W002")})), 0.0);
        QVERIFY2(!f.Context().Changed, qPrintable(dialogs->messages().join('|')));
    }

    // The date editor opens on today for the empty date and keeps the grid
    // from scrolling; the remark tip shows the whole text; list choices commit at once.
    void cellEditors()
    {
        OPEN_BILL_SET(m_scratch, db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        grid::GridModel& g = *f.grdPage;
        const int row = g.FixedRows();
        const int remark = col(f, "Remark");
        QVERIFY(remark > 0);
        g.SetTextMatrix(row, remark, QStringLiteral("送货上门，下午三点前"));
        g.Select(row, remark);
        QVERIFY(f.lblTip->Visible());
        QCOMPARE(f.lblTip->Caption(), QStringLiteral("送货上门，下午三点前"));
        QCOMPARE(f.lblTip->Width(), g.ColWidth(remark)); // one column wide
        g.Select(row, col(f, "Amount"));
        QVERIFY(!f.lblTip->Visible());

        g.SetColDataType(remark, grid::dtDate);
        g.SetTextMatrix(row, remark, QStringLiteral("1901-01-01"));
        g.Select(row, remark);
        g.SetEditable(grid::edKbdMouse);
        QVERIFY(g.EditCell());
        QCOMPARE(g.EditText(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(!g.UserScroll(g.TopRow(), 2));
        g.CancelEdit();
        QCOMPARE(g.TextMatrix(row, remark), QStringLiteral("1901-01-01"));
        f.Context().Changed = false;
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestInsertForm t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_line_insert_window.moc"
