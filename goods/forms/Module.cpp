#include "goods/forms/Module.h"
#include "bills/order/BillWindows.h"
#include "controls/Pickers.h"
#include "core/ui/ModuleWindows.h"
#include "goods/forms/frmGoods.h"
#include "goods/forms/popParms.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridPop.h"
#include "platform/forms/Form.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include <QPointer>

namespace {

enum : int { cmdGoodsList = 1175 };

// The goods form opened by the command router and the main window: one
// shared instance, made again when it was destroyed.
class GoodsFormWindow : public GoodsWindow {
public:
    Result Init(long lngType, forms::Form* frmParent) override
    {
        Form().Init(lngType, frmParent);
        return Result::Ok();
    }
    void SetMsgID(long lMsgID) override { Form().SetMsgID(lMsgID); }
    void Show(int modal, QWidget* owner) override { Form().Show(modal, owner); }

    frmGoods& Form()
    {
        if (!m_form)
            m_form = new frmGoods;
        return *m_form;
    }

private:
    QPointer<frmGoods> m_form;
};

class GoodsWindows : public GoodsWindowService {
public:
    GoodsWindow& Goods() override { return m_window; }

private:
    GoodsFormWindow m_window;
};

// A goods form of its own for one opener: given back when it unloads.
frmGoods* NewPicker(forms::Form* opener, const clsMtlPtr& line)
{
    auto* f = new frmGoods;
    QObject::connect(f, &forms::Form::Unloaded, f, &QObject::deleteLater);
    f->Init(1, opener, line);
    return f;
}

// The goods form as picker for the generated forms' goods buttons; every other
// picker stays with the service installed before.
class GoodsPickers : public PickerService {
public:
    PickerService* before = nullptr;

    void SelectCustomer(forms::Form* frm, bool multi, const QString& caption) override
    {
        Before().SelectCustomer(frm, multi, caption);
    }
    void SelectVender(forms::Form* frm, bool multi, const QString& caption) override
    {
        Before().SelectVender(frm, multi, caption);
    }
    void SelectEmployee(forms::Form* frm, bool multi) override { Before().SelectEmployee(frm, multi); }
    void SelectXMObj(forms::Form* frm, ControlItems* items, ControlItem* item, int number) override
    {
        Before().SelectXMObj(frm, items, item, number);
    }
    void SelectZLObj(forms::Form* frm, ControlItems* items, ControlItem* item) override
    {
        Before().SelectZLObj(frm, items, item);
    }
    void SelectTreeNode(forms::Form* frm, int cmdID, int nodeID, const QString& table, int allRights) override
    {
        Before().SelectTreeNode(frm, cmdID, nodeID, table, allRights);
    }
    void SelectTypeDetail(forms::Form* frm, ControlItems* items, ControlItem* item, int number) override
    {
        Before().SelectTypeDetail(frm, items, item, number);
    }
    std::unique_ptr<TypeSetPicker> NewTypeSet() override { return Before().NewTypeSet(); }

    // Kind 1 over the host, edit-text-box mode, modal; the picks go to the
    // host's SetMtl.
    void SelectGoods(forms::Form* frm) override
    {
        frmGoods* f = NewPicker(frm, {});
        f->SetEditTextBox();
        f->Show(forms::vbModal, ui::MainShell().OwnerWindow());
        if (f->IsLoaded())
            f->Unload();
    }

private:
    PickerService& Before()
    {
        static PickerService plain;
        return before ? *before : plain;
    }
};

// The goods form as the bill form's goods finder; the other windows of the
// bill form stay with the service installed before.
class GoodsBillWindows : public ForwardingBillWindows {
public:
    void ShowGoodsFinder(forms::Form* caller, const clsMtlPtr& line, bool modal) override
    {
        frmGoods* f = NewPicker(caller, line);
        f->Show(modal ? forms::vbModal : forms::vbModeless, ui::MainShell().OwnerWindow());
        if (modal && f->IsLoaded())
            f->Unload();
    }
};

// The goods form in browse mode, without a goods line.
void GoodsList(const CommandCall& cmd)
{
    if (IsOperDeniedMsg(cmd.id, 1))
        return;
    GoodsWindow& g = Openers().Goods();
    const bool ok = g.Init(0, nullptr).ok;
    g.SetMsgID(cmd.id);
    if (ok)
        g.Show(forms::vbModeless, cmd.owner);
}

} // namespace

void GoodsModule::Install(Services& services)
{
    SetPopEditorService(&ShowPopParms);
    // Goods grid rows carry the goods line record.
    InstallGoodsLineServices();

    static GoodsWindows windows;
    services.Provide<GoodsWindowService>(&windows);
    static GoodsPickers pickers;
    if (&Pickers() != &pickers) {
        pickers.before = InstallPickers(&pickers);
        if (pickers.before == &pickers)
            pickers.before = nullptr;
    }
    static GoodsBillWindows bills;
    if (&BillWins() != &bills) {
        bills.before = InstallBillWindows(&bills);
        if (bills.before == &bills)
            bills.before = nullptr;
    }
}

void GoodsModule::Commands(CommandTable& table) { table.Add(cmdGoodsList, GoodsList); }
