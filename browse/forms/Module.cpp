#include "browse/forms/Module.h"
#include "bills/order/BillWindows.h"
#include "browse/forms/dlgCustomer.h"
#include "browse/forms/dlgInputEx.h"
#include "core/Session.h"
#include "goods/forms/GoodsEditCommands.h"
#include "lookup/BillServices.h"
#include "records/RecordInputForm.h"
#include "controls/Pickers.h"
#include "core/ui/ModuleWindows.h"
#include "platform/ui/Shell.h"
#include "records/InputRules.h"
#include "records/RecordPickers.h"
#include "bills/forms/FollowOnMenu.h"
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgOrder.h"
#include "io/forms/ProcExport.h"
#include "reports/forms/frmReportTools.h"
#include "trees/forms/TreeMaint.h"
#include "trees/forms/TreeMove.h"
#include <QPointer>

namespace {

// The browse form behind the openers' CustomerBrowse: each Init starts a
// fresh form (the shared one closes the form an earlier command left open);
// the setters' values are kept until Show hands them to it. A new window
// (owned) gives itself back when its form goes.
class BrowseWindow : public CustomerBrowse {
public:
    explicit BrowseWindow(bool owned) : m_owned(owned) {}
    ~BrowseWindow() override
    {
        if (m_form)
            QObject::disconnect(m_form, nullptr, nullptr, nullptr);
    }

    Result Init(long lType, forms::Form* frmP) override
    {
        Fresh().Init(lType, frmP);
        m_settings.ShowNav = true;
        m_settings.ShowProp = true;
        return Result::Ok();
    }
    Result InitEx(long lType, const QString& strTable, forms::Form* frmP) override
    {
        Fresh().InitEx(lType, strTable, frmP);
        m_settings.ShowNav = false;
        m_settings.ShowProp = true;
        return Result::Ok();
    }
    void Show(int modal, QWidget* owner) override
    {
        if (!m_form)
            Fresh();
        QPointer<dlgCustomer> f(m_form);
        const CustomerBrowseSettings& s = m_settings;
        if (s.MsgID)
            f->SetMsgID(s.MsgID);
        f->SetShowProp(s.ShowProp);
        f->SetShowNav(s.ShowNav);
        f->SetShowTree(s.ShowTree);
        if (s.PropID)
            f->SetPropID(s.PropID);
        if (!s.SqlCont.isEmpty())
            f->SetSqlCont(s.SqlCont);
        f->SetAuthState(s.AuthState);
        f->SetAuthAuthBatch(s.AuthBatch);
        f->SetBrowState(s.BrowState);
        f->SetLoadAll(s.LoadAll);
        if (!s.Parm.isEmpty())
            f->SetParm(s.Parm);
        if (m_owned)
            QObject::connect(f, &QObject::destroyed, [this] {
                m_form = nullptr;
                delete this;
            });
        f->Show(modal, owner);
        if (modal == forms::vbModal && f && f->IsLoaded())
            f->Unload();
        else if (f && !f->IsLoaded() && !f->isVisible())
            f->deleteLater();
    }
    void Unload() override
    {
        if (m_form) {
            QObject::disconnect(m_form, &QObject::destroyed, nullptr, nullptr);
            if (m_form->IsLoaded())
                m_form->Unload();
            m_form->deleteLater();
            m_form = nullptr;
        }
        if (m_owned)
            delete this;
    }

    dlgCustomer* Form() const { return m_form.data(); }

private:
    dlgCustomer& Fresh()
    {
        if (m_form) {
            QObject::disconnect(m_form, &QObject::destroyed, nullptr, nullptr);
            if (m_form->IsLoaded())
                m_form->Unload();
            m_form->deleteLater();
        }
        m_form = new dlgCustomer;
        QObject::connect(m_form, &forms::Form::Unloaded, m_form, &QObject::deleteLater);
        return *m_form;
    }

    bool m_owned;
    QPointer<dlgCustomer> m_form;
};

// The openers' browse forms; the record input form and the type lists stay
// with the service installed before.
class BrowseWindows : public RecordWindowService {
public:
    RecordWindowService* before = nullptr;

    CustomerBrowse& SharedCustomer() override
    {
        static BrowseWindow shared(false);
        return shared;
    }
    CustomerBrowse* NewCustomer() override { return new BrowseWindow(true); }
    void ObjectAddEdit(const ObjectAddEditArgs& args) override { Before().ObjectAddEdit(args); }
    TypeSetWindow& TypeSet() override { return Before().TypeSet(); }
    TypeSetExWindow& TypeSetEx() override { return Before().TypeSetEx(); }

private:
    RecordWindowService& Before()
    {
        static RecordWindowService plain;
        return before ? *before : plain;
    }
};

// A browse form of its own as a modal picker over the caller; it is given
// back when it unloads.
dlgCustomer* NewPicker()
{
    auto* f = new dlgCustomer;
    QObject::connect(f, &forms::Form::Unloaded, f, &QObject::deleteLater);
    return f;
}

// Modal over owner (null: the main window).
void ShowPicker(dlgCustomer* f, QWidget* owner = nullptr)
{
    QPointer<dlgCustomer> keep(f);
    f->Show(forms::vbModal, owner ? owner : ui::MainShell().OwnerWindow());
    if (keep && keep->IsLoaded())
        keep->Unload();
    else if (keep && !keep->IsLoaded())
        keep->deleteLater();
}

// Plays the set-up calls of a picker plan onto a fresh browse form, in
// their order, with the calling form as the one the picks go back to.
void ApplyPickerPlan(dlgCustomer& f, const PickerPlan& plan, forms::Form* caller)
{
    for (const PickerCall& call : plan.calls) {
        switch (call.kind) {
        case PickerCall::Init:
            f.Init(call.number, caller);
            break;
        case PickerCall::InitEx:
            f.InitEx(call.number, call.text, caller);
            break;
        case PickerCall::SetParm:
            f.SetParm(call.text);
            break;
        case PickerCall::SetHideToolBar:
            f.SetHideToolBar(call.number);
            break;
        case PickerCall::SetShowProp:
            f.SetShowProp(call.number != 0);
            break;
        case PickerCall::SetShowNav:
            f.SetShowNav(call.number != 0);
            break;
        case PickerCall::SetShowTree:
            f.SetShowTree(call.number);
            break;
        case PickerCall::SetMulInsert:
            f.SetMulInsert(call.number);
            break;
        case PickerCall::SetSqlCont:
            f.SetSqlCont(call.text);
            break;
        }
    }
}

// The picker of a plan, modal over the main window, or over the calling
// form when the plan says so.
void ShowPlan(const PickerPlan& plan, forms::Form* caller)
{
    dlgCustomer* f = NewPicker();
    ApplyPickerPlan(*f, plan, caller);
    ShowPicker(f, plan.overCaller && caller ? caller : nullptr);
}

class BrowsePickers : public PickerService {
public:
    PickerService* before = nullptr;

    void SelectCustomer(forms::Form* frm, bool multi, const QString& caption) override
    {
        ShowPlan(CustomerPicker(multi, caption), frm);
    }
    void SelectVender(forms::Form* frm, bool multi, const QString& caption) override
    {
        ShowPlan(VenderPicker(multi, caption), frm);
    }
    void SelectEmployee(forms::Form* frm, bool multi) override { ShowPlan(EmployeePicker(multi), frm); }
    void SelectXMObj(forms::Form* frm, ControlItems*, ControlItem*, int) override { ShowPlan(XMObjPicker(), frm); }
    void SelectZLObj(forms::Form* frm, ControlItems*, ControlItem*) override { ShowPlan(ZLObjPicker(), frm); }
    void SelectTreeNode(forms::Form* frm, int cmdID, int nodeID, const QString& table, int allRights) override
    {
        Before().SelectTreeNode(frm, cmdID, nodeID, table, allRights);
    }
    void SelectTypeDetail(forms::Form* frm, ControlItems* items, ControlItem* item, int number) override
    {
        Before().SelectTypeDetail(frm, items, item, number);
    }
    void SelectGoods(forms::Form* frm) override { Before().SelectGoods(frm); }
    std::unique_ptr<TypeSetPicker> NewTypeSet() override { return Before().NewTypeSet(); }

private:
    PickerService& Before()
    {
        static PickerService plain;
        return before ? *before : plain;
    }
};

class BrowseBillWindows : public ForwardingBillWindows {
public:
    void ShowCustomerPicker(forms::Form* caller, int kind) override
    {
        dlgCustomer* f = NewPicker();
        f->Init(kind, caller);
        if (f->mstrCaption.isEmpty())
            f->SetParm(QStringLiteral("资料选择"));
        f->SetHideToolBar(1);
        f->SetShowProp(false);
        ShowPicker(f);
    }
};

// The goods form's editor: the record input form on the goods row, whose
// save hands the edited row back instead of writing it (the goods form
// writes it with its change rules).
std::optional<clsMtl> EditGoodsRecord(const clsMtl& goods, long msgID, QWidget* owner)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return std::nullopt;
    auto form = std::make_unique<dlgInputEx>();
    RecordInputSetup setup;
    setup.Oper = 3;
    setup.GridType = 4;
    setup.ParentID = goods.GroupID;
    setup.Rs = OpenRsByID(int(goods.ID), c, QStringLiteral("Pub_CJB"));
    setup.TableGroup = QStringLiteral("Pub_CJGroup");
    setup.MsgID = msgID;
    form->Init(setup);
    std::optional<clsMtl> edited;
    form->HeldWrite = [&](db::Recordset& row) {
        clsMtl g = goods;
        g.Serial(true, row);
        edited = g;
        return Result::Ok();
    };
    form->ShowModal(owner ? owner : ui::MainShell().OwnerWindow());
    if (form->Ret() != inputSaved)
        return std::nullopt;
    return edited;
}

// What the report window uses of the windows above it: the grid export,
// the group-tree editing of its report tree, the bill behind a row in view mode.
void InstallReportTools()
{
    ReportWindowTools t;
    t.exportGrid = &ProcExport;
    t.addGroup = [](tree::TreeModel* tree, db::Connection* c, int mode) {
        if (mode == 0)
            IndexAdd(tree, c, 0);
        else
            IndexAddEx(tree, c, 1);
    };
    t.deleteGroup = &IndexDel;
    t.renameGroup = &IndexReName;
    t.moveGroup = &IndexMoveUpDown;
    t.viewBill = [](const clsOrderPtr& order, long type, long msgID, QWidget* owner) {
        auto* form = new dlgOrder();
        form->Init(order, type, 0, 0, QString());
        if (msgID)
            form->SetMsgID(msgID);
        form->SetSeeMode(1);
        ShowOrderForm(form, false, owner ? owner : ui::MainShell().OwnerWindow());
    };
    t.issueFromGrid = [](grid::GridModel* grid) {
        if (grid)
            BuildOrderByMtlUse(QString(), *grid);
    };
    InstallReportWindowTools(std::move(t));
}

} // namespace

void BrowseModule::Install(Services& services)
{
    InstallReportTools();
    InstallRecordInputForm([] { return std::unique_ptr<RecordInputForm>(new dlgInputEx); });
    SetGoodsRecordEditor(&EditGoodsRecord);
    static BrowseWindows windows;
    RecordWindowService* prior = services.Find<RecordWindowService>();
    windows.before = prior == &windows ? windows.before : prior;
    services.Provide<RecordWindowService>(&windows);
    static BrowsePickers pickers;
    if (&Pickers() != &pickers) {
        pickers.before = InstallPickers(&pickers);
        if (pickers.before == &pickers)
            pickers.before = nullptr;
    }
    // The record input form's pickers of objects and users.
    inputrules::InstallPickerPlanShow(&ShowPlan);
    static BrowseBillWindows bills;
    if (&BillWins() != &bills) {
        bills.before = InstallBillWindows(&bills);
        if (bills.before == &bills)
            bills.before = nullptr;
    }
}
