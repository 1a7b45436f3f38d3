// The line grid of the real bill form, on both kinds of set: a sales issue
// typed through the grid's editor and keys (code, Enter to the quantity,
// discount, tax), the header total and the totals row, saved and opened
// again with the same lines and totals; the in-cell buttons of the goods
// code (goods picker, the finder, an empty answer) and of the price cells
// (price dialog); the right button's pop-up kind; the changed mark.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "bills/forms/dlgPrice.h"
#include "bills/order/LineEdit.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridPop.h"
#include "grids/PopCodeList.h"
#include "grids/GridSetup.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Shell.h"
#include "../BillTestSupport.h"
#include "../../TestSupport.h"

#include <QApplication>

using namespace billtest;

namespace {

bool goods(const QString& code, double sale, double cess)
{
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, Cess, AgioFlag) "
                               "Values (?, ?, ?, ?, ?, ?, ?, 1)"),
                {qlonglong(code.right(2).toInt() + 8800), code, QStringLiteral("商品") + code, QStringLiteral("个"), 1,
                 sale, cess});
}

using formtest::col;

QString cell(dlgOrder& f, int row, const char* key) { return f.grdPage->TextMatrix(row, col(f, key)); }

QString head(dlgOrder& f, const char* field)
{
    forms::Control* c = f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(field)) : nullptr;
    return c ? c->Text() : QStringLiteral("<no field>");
}

void setHead(dlgOrder& f, const char* field, const QString& text)
{
    forms::Control* c = f.Context().mCtrlItems ? f.Context().mCtrlItems->GetItemCtrl(QString::fromLatin1(field)) : nullptr;
    QVERIFY2(c, field);
    c->SetText(text);
}

// Types text into the current cell the way the operator does: a key opens
// the editor, the text goes in, Enter closes it (key down and key up).
void typeInto(grid::GridModel& g, const QString& text)
{
    QVERIFY(g.EditCell());
    g.SetEditText(text);
    g.UserKeyDown(ui::vbKeyReturn);
    QVERIFY(!g.IsEditing());
    g.UserKeyUp(ui::vbKeyReturn);
}

// A press on the right end of a cell, where its button shows.
void pressButton(grid::GridModel& g, int row, int c)
{
    const double right = g.Cell(grid::cpLeft, row, c).toDouble() + g.Cell(grid::cpWidth, row, c).toDouble();
    g.UserMouseDown(row, c, ui::vbLeftButton, 0, right - 30, 10);
}

} // namespace

class TestLineGridWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")}));
        QVERIFY(goods(QStringLiteral("G11"), 10, 0));
        QVERIFY(goods(QStringLiteral("G12"), 20, 10));
        InitSysParms();
        ParmSet().MoneyLen = 2;
        ParmSet().AllowZeroKC = 1;
        SysSetting().KeyEnter = 0;
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
    }
    void cleanupTestCase()
    {
        SetPopEditorService({});
        m_program.Close();
    }

    // A sales issue typed through the grid, saved and opened again.
    void salesIssueRoad_data() { dbtest::AddKindRows(); }
    void salesIssueRoad()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        QString code;
        {
            dlgOrder f;
            f.Init(nullptr, 41);
            f.SetMsgID(1084);
            f.Load();
            QVERIFY(f.Context().Order);
            QVERIFY(!f.Context().Changed);
            grid::GridModel& g = *f.grdPage;
            const int r = g.FixedRows();
            setHead(f, "Customer", QStringLiteral("华东商贸有限公司"));
            setHead(f, "OutCK", QStringLiteral("总仓"));
            ControlItem* js = f.Context().mCtrlItems->GetItem(QStringLiteral("JSType"));
            QVERIFY(js && js->cmbBox);
            js->cmbBox->AddItem(QStringLiteral("现金"));
            js->cmbBox->SetItemData(0, 1);
            js->cmbBox->SetListIndex(0);
            // Code, Enter: the quantity cell opens.
            g.Select(r, col(f, "CLCode"));
            typeInto(g, QStringLiteral("G11"));
            QVERIFY(f.Context().Changed);
            QCOMPARE(g.ColKey(g.Col()), QStringLiteral("Amount"));
            QVERIFY(g.IsEditing());
            g.SetEditText(QStringLiteral("5"));
            g.UserKeyDown(ui::vbKeyReturn);
            g.UserKeyUp(ui::vbKeyReturn); // on to the next line's code
            QCOMPARE(g.Row(), r + 1);
            QCOMPARE(g.ColKey(g.Col()), QStringLiteral("CLCode"));
            g.SetEditText(QStringLiteral("G12"));
            g.UserKeyDown(ui::vbKeyReturn);
            QVERIFY(g.UserEdit(r, col(f, "Agio"), QStringLiteral("0.8")));
            QCOMPARE(cell(f, r, "SumP"), QStringLiteral("40"));
            QCOMPARE(cell(f, r + 1, "Price"), QStringLiteral("22"));
            QCOMPARE(cell(f, r + 1, "SumCess"), QStringLiteral("2"));
            QCOMPARE(f.Context().Order->TotalPrice, 62.0);
            QCOMPARE(f.Context().Order->TotalSumHK, 70.0);
            QCOMPARE(head(f, "TotalPrice"), QStringLiteral("62"));
            QCOMPARE(f.grdSum->TextMatrix(0, col(f, "SumP")), QStringLiteral("62"));
            QCOMPARE(f.grdSum->TextMatrix(0, col(f, "Amount")), QStringLiteral("6"));
            QCOMPARE(f.grdSum->TextMatrix(0, col(f, "Unit")), QString());
            QCOMPARE(f.grdSum->TextMatrix(0, col(f, "CLCode")), QStringLiteral("合计："));
            // A computed cell stays closed to the editor.
            g.Select(r, col(f, "SumP"));
            QVERIFY(!g.EditCell());
            QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
            code = f.Context().Order->Code;
            QVERIFY2(!f.Context().Changed, qPrintable(dialogs->messages().join(u'|')));
        }
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {code}), 2);
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code})),
                 62.0);
        // Opened again: the same lines, amounts and totals.
        auto o = std::make_shared<clsOrder>();
        o->SetOrderType(41);
        o->Code = code;
        dlgOrder f;
        f.Init(o, 41);
        f.SetMsgID(1084);
        f.Load();
        grid::GridModel& g = *f.grdPage;
        const int r = g.FixedRows();
        QCOMPARE(cell(f, r, "CLCode"), QStringLiteral("G11"));
        QCOMPARE(cell(f, r, "Agio"), QStringLiteral("0.8"));
        QCOMPARE(cell(f, r, "SumP"), QStringLiteral("40"));
        QCOMPARE(cell(f, r + 1, "SumP"), QStringLiteral("22"));
        QCOMPARE(f.grdSum->TextMatrix(0, col(f, "SumP")), QStringLiteral("62"));
        QCOMPARE(head(f, "TotalPrice"), QStringLiteral("62"));
        QVERIFY(!f.Context().Changed);
    }

    // A number no line can take typed into the grid's quantity editor is
    // refused there, naming the cell, and the editor stays open; a bill date
    // outside the supported range in the header's date picker is refused at
    // the save, naming the field, with nothing stored and the bill kept on
    // screen; corrected, both are taken.
    void refusedValues_data() { dbtest::AddKindRows(); }
    void refusedValues()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        QVERIFY(f.Context().Order);
        grid::GridModel& g = *f.grdPage;
        const int r = g.FixedRows();
        setHead(f, "Customer", QStringLiteral("华东商贸有限公司"));
        setHead(f, "OutCK", QStringLiteral("总仓"));
        ControlItem* js = f.Context().mCtrlItems->GetItem(QStringLiteral("JSType"));
        QVERIFY(js && js->cmbBox);
        js->cmbBox->AddItem(QStringLiteral("现金"));
        js->cmbBox->SetItemData(0, 1);
        js->cmbBox->SetListIndex(0);
        g.Select(r, col(f, "CLCode"));
        typeInto(g, QStringLiteral("G11"));
        QCOMPARE(g.ColKey(g.Col()), QStringLiteral("Amount"));
        QVERIFY(g.IsEditing());
        for (const char* typed : {"1e400", "1e14"}) {
            g.SetEditText(QString::fromLatin1(typed));
            g.UserKeyDown(ui::vbKeyReturn);
            QVERIFY(g.IsEditing()); // the editor stays on the typed text
            QVERIFY2(dialogs->messages().last().startsWith(QStringLiteral("第1行[数量]的值[") + QString::fromLatin1(typed)),
                     qPrintable(dialogs->messages().last()));
            QCOMPARE(cell(f, r, "Amount"), QStringLiteral("1"));
            QCOMPARE(cell(f, r, "SumP"), QStringLiteral("10"));
        }
        g.SetEditText(QStringLiteral("5"));
        g.UserKeyDown(ui::vbKeyReturn);
        QVERIFY(!g.IsEditing());
        QCOMPARE(cell(f, r, "SumP"), QStringLiteral("50"));
        QCOMPARE(f.Context().Order->TotalPrice, 50.0);

        f.dtpDate->SetValue(QDateTime(QDate(2100, 1, 1), QTime(9, 0)));
        const QString code = f.Context().Order->Code;
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
        QCOMPARE(dialogs->messages().last(),
                 QStringLiteral("单据日期[2100-01-01 09:00:00]不是有效的日期，请输入1900-01-01至2099-12-31之间的日期！"));
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("Code=?"), {f.Context().Order->Code}), 0);
        QCOMPARE(f.Context().Order->ID, 0L);
        QCOMPARE(cell(f, r, "SumP"), QStringLiteral("50"));
        f.dtpDate->SetValue(QDateTime(QDate(2099, 12, 31), QTime(9, 0)));
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
        QVERIFY2(f.Context().Order->ID > 0, qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {f.Context().Order->Code}), 1);
        QVERIFY(!code.isEmpty());
    }

    // The goods-code button: the first press shows it, a press on it opens the goods picker.
    void goodsButton()
    {
        openSet(db::KindFile);
        QString asked;
        int kindAsked = -1;
        QString answer = QStringLiteral("G12");
        SetPopEditorService([&](const PopEditorRequest& req, QString& result) {
            asked = req.title;
            kindAsked = req.kind;
            result = answer;
            return true;
        });
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        f.Context().Order->Agio = 0.9;
        grid::GridModel& g = *f.grdPage;
        const int r = g.FixedRows();
        const int c = col(f, "CLCode");
        g.UserMouseDown(r, c, ui::vbLeftButton, 0, g.Cell(grid::cpLeft, r, c).toDouble() + 30, 10);
        QVERIFY(!g.CellPicture(r, c).isNull()); // shown, nothing opened
        QVERIFY(asked.isEmpty());
        pressButton(g, r, c);
        QCOMPARE(asked, QStringLiteral("请选择商品"));
        QCOMPARE(kindAsked, 2);
        QVERIFY(g.CellPicture(r, c).isNull());
        QCOMPARE(RowMtl(g, r)->Code, QStringLiteral("G12"));
        QCOMPARE(RowMtl(g, r)->Amount(), 1.0);
        QCOMPARE(RowMtl(g, r)->Agio(), 0.9);
        QCOMPARE(f.Context().Order->TotalPrice, 19.8);
        QVERIFY(f.Context().Changed);
        // An empty answer clears the row to an empty line.
        answer.clear();
        pressButton(g, r, c);
        pressButton(g, r, c);
        QVERIFY(RowMtl(g, r)->Code.isEmpty());
        QCOMPARE(cell(f, r, "CLCode"), QString());
        QCOMPARE(f.Context().Order->TotalPrice, 0.0);
        // A saved line: the press clears the picture and opens nothing.
        asked.clear();
        QVERIFY(g.UserEdit(r, c, QStringLiteral("G11")));
        RowMtl(g, r)->IsSaved = true;
        pressButton(g, r, c);
        QVERIFY(asked.isEmpty());
        QVERIFY(g.CellPicture(r, c).isNull());
        f.Context().Changed = false;
    }

    // The price button opens the price dialog on the line; its confirmed line replaces the row's.
    void priceButton()
    {
        openSet(db::KindFile);
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        grid::GridModel& g = *f.grdPage;
        const int r = g.FixedRows();
        QVERIFY(g.UserEdit(r, col(f, "CLCode"), QStringLiteral("G11")));
        QVERIFY(g.UserEdit(r, col(f, "Amount"), QStringLiteral("3")));
        f.Context().Changed = false;
        bool shown = false;
        int answer = 1;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* dlg = qobject_cast<dlgPrice*>(&form);
            QVERIFY(dlg && dlg->mcMtl);
            shown = true;
            QCOMPARE(dlg->mcMtl->Amount(), 3.0);
            dlg->mcMtl->SetOriginPrice(12);
            dlg->mRet = answer;
            form.Unload();
        });
        const int c = col(f, "CJPrice");
        g.UserMouseDown(r, c, ui::vbLeftButton, 0, g.Cell(grid::cpLeft, r, c).toDouble() + 30, 10);
        QVERIFY(!shown);
        pressButton(g, r, c);
        QVERIFY(shown);
        QCOMPARE(RowMtl(g, r)->OriginPrice(), 12.0);
        QCOMPARE(cell(f, r, "SumP"), QStringLiteral("36"));
        QCOMPARE(f.Context().Order->TotalPrice, 36.0);
        QVERIFY(f.Context().Changed);
        // Cancelled: the line stays.
        shown = false;
        answer = 2;
        pressButton(g, r, c);
        pressButton(g, r, c);
        QVERIFY(shown);
        QCOMPARE(RowMtl(g, r)->OriginPrice(), 12.0);
        f.Context().Changed = false;
    }

    // The pop-up kind of the right button.

    // A goods code retyped to one no goods has, the pick list left without
    // a choice: the row no longer names goods, so the header total leaves it
    // out at once and the save does not store it; the other line is saved
    // with that total.
    void cancelledCodeLeavesNoLine_data() { dbtest::AddKindRows(); }
    void cancelledCodeLeavesNoLine()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        const PopCodeChooser before = SetPopCodeChooser([](const PopCodeRequest&, const db::RecordsetPtr&) { return -1; });
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        setHead(f, "Customer", QStringLiteral("华东商贸有限公司"));
        setHead(f, "OutCK", QStringLiteral("总仓"));
        ControlItem* js = f.Context().mCtrlItems->GetItem(QStringLiteral("JSType"));
        QVERIFY(js && js->cmbBox);
        js->cmbBox->AddItem(QStringLiteral("现金"));
        js->cmbBox->SetItemData(0, 1);
        js->cmbBox->SetListIndex(0);
        grid::GridModel& g = *f.grdPage;
        const int r = g.FixedRows();
        QVERIFY(g.UserEdit(r, col(f, "CLCode"), QStringLiteral("G11")));
        QVERIFY(g.UserEdit(r, col(f, "Amount"), QStringLiteral("5")));
        QVERIFY(g.UserEdit(r + 1, col(f, "CLCode"), QStringLiteral("G12")));
        QCOMPARE(f.Context().Order->TotalPrice, 72.0);
        QVERIFY(g.UserEdit(r, col(f, "CLCode"), QStringLiteral("ZZZ-NONE")));
        SetPopCodeChooser(before);
        QCOMPARE(cell(f, r, "CLCode"), QString());
        QCOMPARE(cell(f, r, "CLName"), QString());
        QCOMPARE(f.Context().Order->TotalPrice, 22.0);
        QCOMPARE(head(f, "TotalPrice"), QStringLiteral("22"));
        QVERIFY(f.tbrTop[0]->ClickButton(QStringLiteral("Save")));
        QVERIFY2(!f.Context().Changed, qPrintable(dialogs->messages().join(u'|')));
        const QString code = f.Context().Order->Code;
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode=?"), {code}), 1);
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), QStringLiteral("Code=?"), {code})),
                 22.0);
    }

    void popupKind()
    {
        openSet(db::KindFile);
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        QCOMPARE(f.LinePopupKind(), 0);
        f.Context().MsgID = 1163;
        QCOMPARE(f.LinePopupKind(), 7);
        f.Context().MsgID = 1084;
        f.Context().ChildGridType = 2205;
        QCOMPARE(f.LinePopupKind(), 6);
        f.Context().ChildGridType = 157;
        QCOMPARE(f.LinePopupKind(), 1);
        f.Context().Changed = false;
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestLineGridWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_line_grid_window.moc"
