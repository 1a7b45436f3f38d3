/*
 * Puts the designers' windows behind the program's window services and adds their menu command.
 * DesignersModule::Install places static wrapper objects in front of the record window, picker and
 * bill window services; a wrapper answers the calls it has a window for and passes the rest to the
 * service kept in its before pointer. The type-list editor comes in two forms: one shared window
 * for the openers, and a form of its own for a single pick, whose result is read after it has
 * closed. The layout designer is run modally on the stack, and mRet 1 marks a confirmed choice.
 */
#include "designers/forms/Module.h"
#include "designers/forms/DesignerIconTable.h"
#include "bills/order/BillWindows.h"
#include "browse/BrowseListLayout.h"
#include "designers/forms/dlgDBStyle.h"
#include "designers/forms/dlgStyle.h"
#include "designers/forms/dlgTypeSet.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "controls/ValueLists.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridLoad.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"
#include "designers/forms/dlgTypeSetEx.h"
#include "platform/ui/Shell.h"

namespace {

// The bill windows this module builds: the layout designer; every other
// window is the one installed before.
class DesignerBillWindows : public ForwardingBillWindows {
public:
    bool ShowDBStyle(forms::Form* owner, long id, long id2, const QString& table) override
    {
        return ShowLayoutDesigner(owner, id, id2, table);
    }
    bool ShowTypeSetPick(forms::Form* caller, const QString& listKey, const QString& table, bool showTree,
                         QString& picked) override;
};

// The designer in group mode: the group's layout chosen among the group
// type and its variants.
bool chooseGroupLayout(QWidget* owner, const GroupLayoutAsk& ask, long* chosen)
{
    *chosen = 0;
    dlgDBStyle form(owner ? owner : ui::MainShell().OwnerWindow());
    // InitEx has to come first: it sets the starting layout to gridType, and SetGroupType then
    // replaces that with current when current is above 0. With gridType 50 and current 52 the
    // designer starts on 52; with current 0 it stays on 50.
    form.InitEx(ask.gridType, ask.softID, QStringLiteral("DBTblDftRpt"));
    form.SetGroupType(ask.gridTypeOrg, ask.current, ask.groupName);
    form.Show(forms::vbModal, owner ? owner : ui::MainShell().OwnerWindow());
    // Without a confirmation *chosen keeps the 0 written on entry.
    if (form.mRet != 1)
        return false;
    *chosen = form.GetSelObj();
    return true;
}

// ---- the type-list editor --------------------------------------------------

// The shared editor of the list commands, the router and the modeless openers.
class SharedTypeSetWindow : public TypeSetWindow {
public:
    Result Init(const QString& strKey, db::Connection* conn, const QString& strDetailTable, bool bShowNav) override
    {
        SharedTypeSet()->Init(strKey, conn, strDetailTable, bShowNav);
        return Result::Ok();
    }
    void SetMsgID(long lMsgID) override { SharedTypeSet()->SetMsgID(lMsgID); }
    Result InitEx(long lTypeID, const QString& strCu) override { return SharedTypeSet()->InitEx(lTypeID, strCu); }
    void Show(int modal, QWidget* owner) override
    {
        dlgTypeSet* w = SharedTypeSet();
        QWidget* over = owner ? owner : ui::MainShell().OwnerWindow();
        // There is one shared window, so a call while it is showing brings it to the front and
        // returns at once; modal and owner have no effect then.
        if (w->IsShown()) {
            w->raise();
            w->activateWindow();
            return;
        }
        w->Show(modal, over);
        // A modal showing ends hidden (a confirmed choice) or unloaded.
        if (modal == forms::vbModal && w->IsLoaded())
            w->Unload();
    }
};

// A window of its own for one picker click.
class TypeSetPickerWindow : public TypeSetPicker {
public:
    // The form must outlive its closing, because callers read the chosen row or node after
    // ShowModal returns. Deletion is therefore left to the destructor.
    TypeSetPickerWindow() : m_form(new dlgTypeSet()) { m_form->setAttribute(Qt::WA_DeleteOnClose, false); }
    ~TypeSetPickerWindow() override
    {
        if (m_form) {
            if (m_form->IsLoaded())
                m_form->Unload();
            // Deferred to the event loop, so that events still queued for the form do not meet a
            // deleted object.
            m_form->deleteLater();
        }
    }
    void Init(const QString& key, db::Connection* conn, const QString& table, bool bShowNav) override
    {
        if (m_form)
            m_form->Init(key, conn, table, bShowNav);
    }
    void SetReadMode() override
    {
        if (m_form)
            m_form->SetReadMode();
    }
    void SetGridShowTree(int flag) override
    {
        if (m_form)
            m_form->SetGridShowTree(flag);
    }
    void SetParentInfo(forms::Form* frmParent, ControlItem* contItem) override
    {
        if (m_form)
            m_form->SetParentInfo(frmParent, contItem);
    }
    void ShowModal() override
    {
        if (m_form)
            m_form->Show(forms::vbModal, ui::MainShell().OwnerWindow());
    }
    // A vanished form reports 2; callers accept 1 alone, so this counts as no choice.
    int ModalResult() const override { return m_form ? m_form->ModalResult : 2; }
    int GetGridShowTree() const override { return m_form ? m_form->GetGridShowTree() : 0; }
    bool SelectedNodeText(QString* text) const override
    {
        if (!m_form)
            return false;
        tree::Node sel = m_form->treeRight->SelectedItem();
        if (!sel)
            return false;
        *text = sel.Text();
        return true;
    }
    // Returns the text of the current data row in the column with this key. An unknown column or a
    // cursor outside the data rows gives an empty string: with one fixed row and no data, row 0
    // fails the FixedRows test.
    QString GridCell(const QString& columnKey) const override
    {
        if (!m_form)
            return {};
        grid::GridModel* g = m_form->grdPage;
        const int col = g->ColIndex(columnKey);
        const int row = g->Row();
        if (col < 0 || row < g->FixedRows() || row >= g->Rows())
            return {};
        return g->TextMatrix(row, col);
    }
    void Close() override
    {
        if (m_form && m_form->IsLoaded())
            m_form->Unload();
    }

private:
    // Becomes null by itself if the form is destroyed elsewhere, which is why the methods test it
    // before use.
    QPointer<dlgTypeSet> m_form;
};

// Replaces the type-list editor in the record window service and forwards the other calls.
class TypeSetRecordWindows : public RecordWindowService {
public:
    RecordWindowService* before = nullptr;

    CustomerBrowse& SharedCustomer() override { return Before().SharedCustomer(); }
    CustomerBrowse* NewCustomer() override { return Before().NewCustomer(); }
    void ObjectAddEdit(const ObjectAddEditArgs& args) override { Before().ObjectAddEdit(args); }
    TypeSetWindow& TypeSet() override
    {
        static SharedTypeSetWindow shared;
        return shared;
    }
    TypeSetExWindow& TypeSetEx() override { return Before().TypeSetEx(); }

private:
    // Falls back to a base-class object when nothing was installed earlier, so the forwarding
    // methods need no null test.
    RecordWindowService& Before()
    {
        static RecordWindowService plain;
        return before ? *before : plain;
    }
};

// Supplies the type-list pickers itself; the customer, goods, employee and similar selections go
// on to the earlier service.
class TypeSetPickers : public PickerService {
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
    void SelectXMObj(forms::Form* frm, ControlItems* c, ControlItem* i, int n) override { Before().SelectXMObj(frm, c, i, n); }
    void SelectZLObj(forms::Form* frm, ControlItems* c, ControlItem* i) override { Before().SelectZLObj(frm, c, i); }
    void SelectTreeNode(forms::Form* frm, int cmdID, int nodeID, const QString& table, int allRights) override
    {
        Before().SelectTreeNode(frm, cmdID, nodeID, table, allRights);
    }
    void SelectGoods(forms::Form* frm) override { Before().SelectGoods(frm); }
    std::unique_ptr<TypeSetPicker> NewTypeSet() override { return std::make_unique<TypeSetPickerWindow>(); }
    // The list of the item's field (number when above 0) as a picker; the
    // chosen item's name goes into the field's value control.
    void SelectTypeDetail(forms::Form* frm, ControlItems* items, ControlItem* item, int number) override
    {
        if (!items || !item)
            return;
        // The value control is looked up by field name in the collection, and the result is
        // written to the item found there, not to the one passed in.
        ControlItem* own = items->GetItem(item->FieldName);
        if (!own)
            return;
        // An explicit number wins over the list registered for the field; 0 from both means there
        // is nothing to pick from.
        const long list = number > 0 ? number : GetTypeListIDByField(item->FieldName);
        if (list == 0)
            return;
        TypeSetPickerWindow dlg;
        // The list key is the number followed by K, so list 191 is opened as 191K.
        dlg.Init(QString::number(list) + QLatin1Char('K'), gDbAdo(), QStringLiteral("Pub_TypeDetail"), false);
        dlg.SetParentInfo(frm, own);
        dlg.ShowModal();
        if (dlg.ModalResult() != 1)
            return;
        const QString name = dlg.GridCell(QStringLiteral("Name"));
        // An empty name leaves the field's present value alone.
        if (!name.isEmpty())
            own->SetText(name);
    }

private:
    PickerService& Before()
    {
        static PickerService plain;
        return before ? *before : plain;
    }
};

} // namespace

// The line cells' list pickers of the bill form (191K subjects as a tree, 193K summaries).
bool ShowTypeSetPickFor(forms::Form* caller, const QString& listKey, const QString& table, bool showTree, QString& picked)
{
    TypeSetPickerWindow dlg;
    if (showTree)
        dlg.SetGridShowTree(1);
    dlg.SetParentInfo(caller, nullptr);
    dlg.Init(listKey, gDbAdo(), table.isEmpty() ? QStringLiteral("Pub_TypeDetail") : table, false);
    dlg.ShowModal();
    if (dlg.ModalResult() != 1)
        return false;
    // The display mode is asked of the form after it closes rather than taken from showTree, so
    // the result is read from the view the form reports: the selected tree node, or the Name cell
    // of the current row.
    if (dlg.GetGridShowTree() == 1)
        return dlg.SelectedNodeText(&picked);
    picked = dlg.GridCell(QStringLiteral("Name"));
    return !picked.isEmpty();
}

bool ShowLayoutDesigner(QWidget* owner, long id, long id2, const QString& reportTable)
{
    QWidget* over = owner ? owner : ui::MainShell().OwnerWindow();
    dlgDBStyle form(over);
    // The report table name alone selects the mode: an exact OrderDftRpt means bill types, other
    // names mean table layouts.
    if (reportTable == QLatin1String("OrderDftRpt"))
        form.Init(id, id2, reportTable);
    else
        form.InitEx(id, id2, reportTable);
    form.Show(forms::vbModal, over);
    return form.mRet == 1;
}

bool DesignerBillWindows::ShowTypeSetPick(forms::Form* caller, const QString& listKey, const QString& table, bool showTree,
                                          QString& picked)
{
    return ShowTypeSetPickFor(caller, listKey, table, showTree, picked);
}

void DesignersModule::Install(Services& services)
{
    // The type-list editor behind the openers and the pickers.
    static TypeSetRecordWindows records;
    RecordWindowService* prior = services.Find<RecordWindowService>();
    // If the service found is this same object, the earlier before is kept; pointing it at itself
    // would make the forwarding methods call themselves without end.
    records.before = prior == &records ? records.before : prior;
    services.Provide<RecordWindowService>(&records);
    static TypeSetPickers pickers;
    // Skipped when these pickers are already the installed ones. A self-reference handed back is
    // cleared, and Before() then uses its plain fallback.
    if (&Pickers() != &pickers) {
        pickers.before = InstallPickers(&pickers);
        if (pickers.before == &pickers)
            pickers.before = nullptr;
    }

    InstallTypeSetExWindow(services);
    static DesignerBillWindows bills;
    if (&BillWins() != &bills) {
        bills.before = InstallBillWindows(&bills);
        if (bills.before == &bills)
            bills.before = nullptr;
    }
    InstallGroupLayoutChooser(chooseGroupLayout);
}

void DesignersModule::Commands(CommandTable& table)
{
    // Definitions are changed by a logged-in operator only.
    table.Add(cmdOrderStyle, [](const CommandCall& call) { ShowOrderStyleEditor(call.owner); },
              CommandTable::NeedsOpenSet);
    // Row 0 is taken by position, not searched by id; it is the row for 43100, the value of
    // cmdOrderStyle, so a new row must not be put ahead of it.
    table.SetIcon(cmdOrderStyle, QString::fromLatin1(designericons::kTable[0].icon));
}
