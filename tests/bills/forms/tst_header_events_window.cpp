// The header events of the bill form driven through its generated header on
// a sales issue, on sets of both kinds: choices of invoice and discount type
// changing the bill and its lines, the customer choice on a bill with lines
// from related bills, spins, the buttons opening their pickers, the answers
// of the pickers for each field kind, and nothing before the form loaded.
#include "bills/forms/dlgOrder.h"
#include "FormTestSupport.h"
#include "bills/order/BillWindows.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "lookup/Lists.h"
#include "grids/GridSetup.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "../BillTestSupport.h"
#include "../../PermSupport.h"
#include "../../TestSupport.h"

#include <QApplication>

using namespace billtest;

namespace {

struct FakeTypeSet : TypeSetPicker {
    QString* key;
    int result;
    QString name;
    FakeTypeSet(QString* k, int r, QString n) : key(k), result(r), name(std::move(n)) {}
    void Init(const QString& k, db::Connection*, const QString&, bool) override { *key = k; }
    void SetReadMode() override {}
    void SetGridShowTree(int) override {}
    void SetParentInfo(forms::Form*, ControlItem*) override {}
    void ShowModal() override {}
    int ModalResult() const override { return result; }
    int GetGridShowTree() const override { return 0; }
    bool SelectedNodeText(QString*) const override { return false; }
    QString GridCell(const QString&) const override { return name; }
    void Close() override {}
};

class FakePickers : public PickerService {
public:
    QStringList calls;
    forms::Form* owner = nullptr;
    QString typeSetKey;
    int typeSetResult = 1;
    QString typeSetName;
    void SelectCustomer(forms::Form* f, bool, const QString&) override { owner = f; calls << "customer"; }
    void SelectVender(forms::Form* f, bool, const QString&) override { owner = f; calls << "vender"; }
    void SelectEmployee(forms::Form* f, bool) override { owner = f; calls << "employee"; }
    void SelectGoods(forms::Form* f) override { owner = f; calls << "goods"; }
    void SelectTypeDetail(forms::Form* f, ControlItems*, ControlItem*, int) override { owner = f; calls << "typedetail"; }
    std::unique_ptr<TypeSetPicker> NewTypeSet() override
    {
        calls << "typeset";
        return std::make_unique<FakeTypeSet>(&typeSetKey, typeSetResult, typeSetName);
    }
};

bool goods(const QString& code, int group, int agioFlag)
{
    static int id = 7300;
    return Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice, AgioFlag) Values (?, ?, ?, ?, ?, 1, 9, ?)"),
                {++id, group, code, QStringLiteral("商品") + code, QStringLiteral("个"), agioFlag});
}

using formtest::col;

void typeLine(dlgOrder& f, const QString& code, double amount, double price)
{
    grid::GridModel& g = *f.grdPage;
    const int row = g.Rows() - 1;
    QVERIFY(g.UserEdit(row, col(f, "CLCode"), code));
    QVERIFY(RowMtl(g, row));
    QVERIFY(g.UserEdit(row, col(f, "Amount"), QString::number(amount)));
    QVERIFY(g.UserEdit(row, col(f, "OriginPrice"), QString::number(price)));
}

ControlItem* item(dlgOrder& f, const char* field, int kind = -99)
{
    for (ControlItem* it : f.Context().mCtrlItems->Items())
        if (it->FieldName.compare(QString::fromLatin1(field), Qt::CaseInsensitive) == 0 &&
            (kind == -99 ? it->ControlType != ctlCommandButton && it->ControlType != ctlUpDown : it->ControlType == kind))
            return it;
    return nullptr;
}

// Loads the list of a header combo as its focus does and chooses the entry of the text.
bool choose(dlgOrder& f, const char* field, const QString& text)
{
    ControlItem* it = item(f, field);
    if (!it || !it->cmbBox)
        return false;
    f.Context().mCtrlItems->RaiseGotFocus(it);
    for (int i = 0; i < it->cmbBox->ListCount(); ++i)
        if (it->cmbBox->List(i) == text) {
            // As the list widget does it: the entry's text into the edit field, then the choice.
            if (it->cmbBox->Style() != forms::ComboBox::vbComboDropdownList)
                it->cmbBox->SetTextFromView(text);
            it->cmbBox->ChooseEntry(i);
            return true;
        }
    qWarning() << "no entry" << text << "in" << field << it->cmbBox->ListCount();
    return false;
}

clsMtlPtr lineAt(dlgOrder& f, int i) { return RowMtl(*f.grdPage, f.grdPage->FixedRows() + i); }

} // namespace

class TestEventsDlgOrder : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    // A loaded sales issue with two typed lines: W1 (drinks) 2 x 10, W2 (gift boxes) 1 x 100.
    void open(dlgOrder& f)
    {
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJGroup")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (2, 0, 1, '0101', '饮料')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (7, 0, 2, '04', '礼盒')")));
        QVERIFY(goods(QStringLiteral("W1"), 2, 1));
        QVERIFY(goods(QStringLiteral("W2"), 7, 1));
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        QVERIFY(f.Context().mCtrlItems);
        QVERIFY(f.Context().FormLoaded);
        grid::GridModel& g = *f.grdPage;
        if (g.ColIndex(QStringLiteral("Cess")) < 0) {
            g.SetCols(g.Cols() + 1);
            g.SetColKey(g.Cols() - 1, QStringLiteral("Cess"));
        }
        typeLine(f, QStringLiteral("W1"), 2, 10);
        typeLine(f, QStringLiteral("W2"), 1, 100);
        QCOMPARE(lineAt(f, 0)->GroupName, QStringLiteral("饮料"));
        f.Context().Changed = false;
    }

private slots:
    void initTestCase()
    {
        ParmSet().MoneyLen = 2;
        m_program.Open();
    }
    void cleanupTestCase()
    {
        m_program.Close();
    }

    void choices_data() { dbtest::AddKindRows(); }
    void choices()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        open(f);
        clsOrder& o = *f.Context().Order;

        // Before the form has loaded a choice changes nothing.
        f.Context().FormLoaded = false;
        QVERIFY(choose(f, "InvoiceType", QStringLiteral("增值税发票")));
        QCOMPARE(o.Cess, 0.0);
        QVERIFY(!f.Context().Changed);
        QVERIFY(choose(f, "InvoiceType", QStringLiteral("收据")));
        f.Context().FormLoaded = true;

        // The VAT invoice: tax 17 on the bill and every line, the totals after it.
        QVERIFY(choose(f, "InvoiceType", QStringLiteral("增值税发票")));
        QCOMPARE(o.Cess, 17.0);
        QCOMPARE(lineAt(f, 0)->Cess, 17.0);
        QCOMPARE(lineAt(f, 1)->Cess, 17.0);
        QVERIFY(f.Context().Changed);
        QCOMPARE(o.TotalPrice, 120 * 1.17);
        QVERIFY(choose(f, "InvoiceType", QStringLiteral("普通发票")));
        QCOMPARE(o.Cess, 0.0);
        QCOMPARE(lineAt(f, 1)->Cess, 0.0);

        // A discount type with a group list: the drinks by their group, the
        // gift boxes by theirs, the header field shows the bill's discount.
        f.Context().Changed = false;
        QVERIFY(choose(f, "AgioType", QStringLiteral("会员分类折扣")));
        QCOMPARE(o.Agio, 0.95);
        QCOMPARE(o.AgioType, QStringLiteral("会员分类折扣"));
        QVERIFY(o.Remark.contains(QStringLiteral("饮料:0.8;")));
        QCOMPARE(lineAt(f, 0)->Agio(), 0.8);
        QCOMPARE(lineAt(f, 1)->Agio(), 0.85);
        QCOMPARE(item(f, "Agio")->Text(), QStringLiteral("0.95"));
        QCOMPARE(o.TotalPrice, 2 * 10 * 0.8 + 100 * 0.85);
        QVERIFY(f.Context().Changed);
        QVERIFY(!lineAt(f, 0)->IsSaved);

        // The blank entry (code -1): no discount, the type kept.
        QVERIFY(choose(f, "AgioType", QStringLiteral(" ")));
        QCOMPARE(o.Agio, 1.0);
        QCOMPARE(o.AgioType, QStringLiteral("会员分类折扣"));

        // A discount type whose row was deleted: no discount.
        o.Remark.clear();
        QVERIFY(Exec(QStringLiteral("Delete From Pub_TypeDetail Where Name=?"), {QStringLiteral("九折")}));
        QVERIFY(choose(f, "AgioType", QStringLiteral("九折")));
        QCOMPARE(o.Agio, 1.0);
        QCOMPARE(o.AgioType, QStringLiteral("九折"));
        QCOMPARE(lineAt(f, 1)->Agio(), 1.0);

        // A discount type without a factor of its own leaves the prices whole (not 0).
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name, Agio) Values (9801, 11560, 9, '09', '不打折', 0)")));
        item(f, "AgioType")->IsLoadList = false;
        QVERIFY(choose(f, "AgioType", QStringLiteral("不打折")));
        QCOMPARE(o.Agio, 1.0);
        QCOMPARE(lineAt(f, 1)->Agio(), 1.0);
        QCOMPARE(item(f, "Agio")->Text(), QStringLiteral("1"));
        QCOMPARE(o.TotalPrice, 120.0);

        // "...置空" empties the field before its rule.
        ControlItem* agio = item(f, "AgioType");
        agio->cmbBox->AddItem(QStringLiteral("...置空"));
        agio->cmbBox->SetItemData(agio->cmbBox->NewIndex(), 0);
        f.Context().Changed = false;
        agio->cmbBox->ChooseEntry(agio->cmbBox->NewIndex());
        QCOMPARE(agio->cmbBox->Text(), QString());
        QCOMPARE(agio->cmbBox->ListIndex(), -1);
        QVERIFY(f.Context().Changed);

        // Another customer on a bill with lines from related bills takes the lines away.
        QVERIFY(choose(f, "Customer", QStringLiteral("华东商贸有限公司")));
        QCOMPARE(o.Customer, QStringLiteral("华东商贸有限公司"));
        o.HasRelOrder = true;
        o.Customer = QStringLiteral("北方百货有限公司"); // the same one again: kept
        QVERIFY(choose(f, "Customer", QStringLiteral("北方百货有限公司")));
        QVERIFY(lineAt(f, 0));
        QVERIFY(choose(f, "Customer", QStringLiteral("南城便利店")));
        QCOMPARE(f.grdPage->Rows(), f.grdPage->FixedRows());
        QCOMPARE(o.Customer, QStringLiteral("南城便利店"));
        // The totals follow the lines taken away.
        QCOMPARE(o.TotalPrice, 0.0);
        QCOMPARE(item(f, "TotalPrice")->Text().toDouble(), 0.0);
        f.Context().Changed = false;
    }

    void otherRules_data() { dbtest::AddKindRows(); }
    // The rules of the lists a layout may add: payment kinds showing the
    // amount columns, the change type setting the in/out kind, the
    // settlement kind choosing the account, the currency of every line,
    // the warehouse of a stored bill; the side list read-only with its buttons.
    void otherRules()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        open(f);
        ControlItems& items = *f.Context().mCtrlItems;
        clsOrder& o = *f.Context().Order;
        grid::GridModel& g = *f.grdPage;
        const QString keep = gstrLocalMoney();

        // Payment kind: code 1 hides the three amount columns, the others show them.
        g.SetCols(g.Cols() + 1);
        g.SetColKey(g.Cols() - 1, QStringLiteral("YSFMoney"));
        items.AddCtrl(ctlComboBox, QStringLiteral("SKType"), {}, 0, 0, 600, 300);
        QVERIFY(choose(f, "SKType", QStringLiteral("预收款")));
        QVERIFY(g.ColHidden(g.Cols() - 1));
        QVERIFY(f.Context().Changed);
        QVERIFY(choose(f, "SKType", QStringLiteral("应收款")));
        QVERIFY(!g.ColHidden(g.Cols() - 1));
        QCOMPARE(lineAt(f, 0)->Amount(), 2.0);

        // Change type: its in/out kind into the bill and the locked "InOutType" list.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name, InOutType) Values (9701, 72, 1, '01', '盘盈入库', 1)")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name, InOutType) Values (9702, 72, 2, '02', '报损出库', -1)")));
        items.AddCtrl(ctlComboBox, QStringLiteral("InOutType"), {}, 0, 0, 600, 300);
        items.AddCtrl(ctlComboBox, QStringLiteral("ChangeType"), {}, 0, 0, 600, 300);
        QVERIFY(choose(f, "ChangeType", QStringLiteral("报损出库")));
        QCOMPARE(o.ChangeType, QStringLiteral("报损出库"));
        QCOMPARE(o.InOutType, -1L);
        QCOMPARE(item(f, "InOutType")->Text(), QStringLiteral("出仓类"));
        QVERIFY(!item(f, "InOutType")->cmbBox->Enabled());
        QVERIFY(choose(f, "ChangeType", QStringLiteral("盘盈入库")));
        QCOMPARE(o.InOutType, 1L);
        QCOMPARE(item(f, "InOutType")->Text(), QStringLiteral("入仓类"));

        // Settlement kind: cash chooses the first account, on account empties it.
        items.AddCtrl(ctlComboBox, QStringLiteral("InAccount"), {}, 0, 0, 600, 300);
        QVERIFY(choose(f, "JSType", QStringLiteral("现款结算")));
        QCOMPARE(item(f, "InAccount")->Text(), QStringLiteral("现金"));
        QVERIFY(choose(f, "JSType", QStringLiteral("往来结算")));
        QCOMPARE(item(f, "InAccount")->Text(), QString());

        // Currency: every line and the goods looked up afterwards.
        items.AddCtrl(ctlComboBox, QStringLiteral("MoneyList"), {}, 0, 0, 600, 300);
        ControlItem* money = item(f, "MoneyList");
        QVERIFY(money);
        money->FieldName = QStringLiteral("MoneyType"); // the layout's currency as a list
        money->cmbBox->AddItem(QStringLiteral("美元"));
        money->IsLoadList = true;
        money->cmbBox->ChooseEntry(0);
        QCOMPARE(gstrLocalMoney(), QStringLiteral("美元"));
        QCOMPARE(lineAt(f, 0)->MoneyType, QStringLiteral("美元"));
        QCOMPARE(lineAt(f, 1)->MoneyType, QStringLiteral("美元"));
        gstrLocalMoney() = keep;

        // The warehouse of a bill not stored yet, then of a stored one.
        items.AddCtrl(ctlComboBox, QStringLiteral("InCK"), {}, 0, 0, 600, 300);
        ControlItem* inck = item(f, "InCK");
        inck->cmbBox->AddItem(QStringLiteral("总仓"));
        inck->cmbBox->AddItem(QStringLiteral("门店"));
        inck->IsLoadList = true;
        inck->cmbBox->ChooseEntry(0);
        QVERIFY(!f.Context().CKChanged);
        Head h;
        h.id = 8801;
        h.type = 41;
        h.code = o.Code;
        QVERIFY(InsertHead(h));
        inck->cmbBox->ChooseEntry(1);
        QVERIFY(f.Context().CKChanged);

        // The side list: no edit starts, the buttons are there (hidden with it).
        bool cancel = false;
        emit f.grdLeft->BeforeEdit(1, 1, cancel);
        QVERIFY(cancel);
        QCOMPARE(f.cmdSelect[0]->Caption(), QStringLiteral(">>"));
        QCOMPARE(f.cmdSelect[1]->Caption(), QStringLiteral("<<"));
        QCOMPARE(f.Context().grdLeft, f.grdLeft);
        f.Context().Changed = false;
    }

    void spinsAndPickers_data() { dbtest::AddKindRows(); }
    void spinsAndPickers()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        ui::ScriptedDialogsScope dialogs;
        FakePickers pickers;
        PickerService* before = InstallPickers(&pickers);
        dlgOrder f;
        open(f);
        ControlItems& items = *f.Context().mCtrlItems;
        clsOrder& o = *f.Context().Order;

        // Spins: the leading number plus or minus the step, no bounds.
        items.AddCtrl(ctlTextBox, QStringLiteral("Custom5"), {}, 0, 0, 600, 300);
        auto* upd = static_cast<forms::UpDown*>(items.AddCtrl(ctlUpDown, QStringLiteral("Custom5"), {}, 600, 0, 200, 300));
        QVERIFY(upd);
        ControlItem* box = item(f, "Custom5");
        box->SetText(QStringLiteral("4"));
        f.Context().FormLoaded = false; // while the form loads a spin does nothing
        f.Context().Changed = false;
        items.RaiseUpClick(item(f, "Custom5", ctlUpDown));
        QCOMPARE(box->Text(), QStringLiteral("4"));
        QVERIFY(!f.Context().Changed);
        f.Context().FormLoaded = true;
        struct Spin { const char* text; bool up; const char* want; };
        for (const Spin& s : {Spin{"abc", true, "1"}, Spin{"0", false, "-1"}, Spin{"12.5kg", true, "13.5"}, Spin{"10", true, "11"}}) {
            box->SetText(QString::fromLatin1(s.text));
            f.Context().Changed = false;
            if (s.up)
                items.RaiseUpClick(item(f, "Custom5", ctlUpDown));
            else
                items.RaiseDownClick(item(f, "Custom5", ctlUpDown));
            QCOMPARE(box->Text(), QString::fromLatin1(s.want));
            QVERIFY(f.Context().Changed);
        }

        // The buttons open their pickers over the form and keep the field for the answer.
        struct Button { const char* field; const char* call; const char* pick; };
        items.AddCtrl(ctlCommandButton, QStringLiteral("JSDW"), {}, 0, 0, 200, 300);
        items.AddCtrl(ctlCommandButton, QStringLiteral("LRMan"), {}, 0, 0, 200, 300);
        items.AddCtrl(ctlCommandButton, QStringLiteral("HTCode"), {}, 0, 0, 200, 300);
        items.AddCtrl(ctlCommandButton, QStringLiteral("CLCode"), {}, 0, 0, 200, 300);
        for (const Button& b : {Button{"Customer", "customer", "Customer"}, Button{"JSDW", "vender", "Vender"},
                                Button{"CLCode", "goods", "clcode"},
                                Button{"EmpMan", "employee", "empman"}, Button{"LRMan", "employee", "lrman"},
                                Button{"HTCode", "typedetail", "htcode"}}) {
            ControlItem* button = item(f, b.field, ctlCommandButton);
            QVERIFY2(button, b.field);
            pickers.calls.clear();
            f.Context().Changed = false;
            items.RaiseClick(button);
            QCOMPARE(pickers.calls, QStringList{QString::fromLatin1(b.call)});
            QCOMPARE(pickers.owner, static_cast<forms::Form*>(&f));
            QCOMPARE(f.Context().PickField, QString::fromLatin1(b.pick));
            QVERIFY(f.Context().Changed);
        }

        // The old-code list: the browse form as a picker, kind 6 for product 36, else 4.
        struct Wins : BillWindows {
            QList<int> kinds;
            forms::Form* caller = nullptr;
            void ShowCustomerPicker(forms::Form* c, int kind) override
            {
                caller = c;
                kinds << kind;
            }
        } wins;
        BillWindows* beforeWins = InstallBillWindows(&wins);
        items.AddCtrl(ctlCommandButton, QStringLiteral("OldCode"), {}, 0, 0, 200, 300);
        const int softBefore = SoftParm().SoftID;
        for (int soft : {0, 36}) {
            SoftParm().SoftID = soft;
            f.Context().Changed = false;
            items.RaiseClick(item(f, "OldCode", ctlCommandButton));
            QVERIFY(f.Context().Changed);
        }
        SoftParm().SoftID = softBefore;
        InstallBillWindows(beforeWins);
        QCOMPARE(wins.kinds, (QList<int>{4, 6}));
        QCOMPARE(wins.caller, static_cast<forms::Form*>(&f));
        QCOMPARE(f.Context().PickField, QStringLiteral("OldCode"));

        // The answers, by the field that opened the picker.
        f.Context().PickField = QStringLiteral("Customer");
        f.SetControlText(QStringLiteral("X"), QStringLiteral("北方百货有限公司"), 2);
        QCOMPARE(item(f, "Customer")->Text(), QStringLiteral("北方百货有限公司"));
        QCOMPARE(o.Customer, QStringLiteral("北方百货有限公司"));
        QCOMPARE(o.CustomerCode, QStringLiteral("KH002"));

        f.Context().PickField = QStringLiteral("Vender");
        f.SetControlText(QStringLiteral("X"), QStringLiteral("苏州精工制造厂"), 2);
        QCOMPARE(o.Vender, QStringLiteral("苏州精工制造厂"));
        QCOMPARE(o.CustomerCode, QStringLiteral("GYS002"));

        items.AddCtrl(ctlTextBox, QStringLiteral("Custom3"), {}, 0, 0, 600, 300);
        f.Context().PickField = QStringLiteral("lrman");
        f.SetControlText(QStringLiteral("ZY002"), QStringLiteral("李明"), 2);
        QCOMPARE(item(f, "Custom3")->Text(), QStringLiteral("021-60001002"));

        f.Context().PickField = QStringLiteral("htcode");
        f.SetControlText(QStringLiteral("HT-9"), QStringLiteral("年度供货合同"), 9);
        QCOMPARE(o.HTCode, QStringLiteral("HT-9"));
        QCOMPARE(o.ProjName, QStringLiteral("年度供货合同"));

        items.AddCtrl(ctlTextBox, QStringLiteral("OldCode"), {}, 0, 0, 600, 300);
        f.Context().PickField = QStringLiteral("OldCode");
        f.SetControlText(QStringLiteral("XS-OLD-1"), QStringLiteral("旧单"), 4);
        QCOMPARE(o.OldCode, QStringLiteral("XS-OLD-1"));
        QCOMPARE(item(f, "OldCode")->Text(), QStringLiteral("XS-OLD-1"));

        // Members stand in for customers in product 22: the member's code, no fill-in.
        QVERIFY(Exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (5, 'HY005', '会员五')")));
        const int soft = SoftParm().SoftID;
        SoftParm().SoftID = 22;
        f.Context().PickField = QStringLiteral("Customer");
        f.SetControlText(QStringLiteral("X"), QStringLiteral("会员五"), 5);
        SoftParm().SoftID = soft;
        QCOMPARE(o.Customer, QStringLiteral("会员五"));
        QCOMPARE(o.CustomerCode, QStringLiteral("HY005"));

        // The classification-list editor of a field: confirmed, the list is
        // read again and the field shows the row chosen; cancelled, the field
        // stays, the bill is marked all the same.
        items.AddCtrl(ctlComboBox, QStringLiteral("PayType"), {}, 0, 0, 600, 300);
        items.AddCtrl(ctlCommandButton, QStringLiteral("PayType"), {}, 0, 0, 200, 300);
        ControlItem* pay = item(f, "PayType");
        pay->cmbBox->SetText(QStringLiteral("现金"));
        pay->IsLoadList = true;
        pickers.typeSetResult = 2;
        f.Context().Changed = false;
        items.RaiseClick(item(f, "PayType", ctlCommandButton));
        QCOMPARE(pickers.typeSetKey, QStringLiteral("2K"));
        QCOMPARE(pay->Text(), QStringLiteral("现金"));
        QVERIFY(pay->IsLoadList);
        QVERIFY(f.Context().Changed);
        pickers.typeSetResult = 1;
        pickers.typeSetName = QStringLiteral("月结");
        items.RaiseClick(item(f, "PayType", ctlCommandButton));
        QCOMPARE(pay->Text(), QStringLiteral("月结"));
        QVERIFY(!pay->IsLoadList);

        // The lists 41 and 42 need the classification-settings right: refused, nothing opens or changes.
        pay->cmbBox->SetTag(QStringLiteral("41"));
        const long permUser = glngPermUserID();
        testsupport::GrantOpers(991, 1246, {});
        pickers.calls.clear();
        f.Context().Changed = false;
        items.RaiseClick(item(f, "PayType", ctlCommandButton));
        QVERIFY(pickers.calls.isEmpty());
        QVERIFY(!f.Context().Changed);
        QCOMPARE(pay->Text(), QStringLiteral("月结"));
        QVERIFY(dialogs->messages().join('|').contains(QStringLiteral("没有对该操作的权限")));
        testsupport::GrantOpers(991, 1246, {1});
        items.RaiseClick(item(f, "PayType", ctlCommandButton));
        QCOMPARE(pickers.calls, QStringList{"typeset"});
        QCOMPARE(pickers.typeSetKey, QStringLiteral("41K"));
        UserPerms().SetPermUserID(permUser);

        InstallPickers(before);
        f.Context().Changed = false;
    }
};

QTEST_MAIN(TestEventsDlgOrder)
#include "tst_header_events_window.moc"
