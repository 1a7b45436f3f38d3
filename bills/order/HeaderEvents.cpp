/*
 * Carries the user's actions in the bill header over to the bill record, the other header fields
 * and the line grid. HeaderClick sends a list choice through comboChoice to comboRule and a button
 * to HeaderButtonClick, which leaves the field's key in ctx.PickField for SetControlText to read
 * when the picker answers. Rules report back with a bool: false means they stopped early and the
 * bill is not marked changed. Rules that fill from a counterpart store its name in the record
 * first, because the fill functions look the row up by that name.
 */
#include "bills/order/HeaderEvents.h"
#include "bills/order/BillWindows.h"
#include "bills/order/HeaderFill.h"
#include "bills/order/LineUpdates.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/OrderStore.h"
#include "controls/ClickDispatch.h"
#include "controls/ControlItems.h"
#include "controls/DropDown.h"
#include "controls/FillIns.h"
#include "controls/Pickers.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "goods/line/MtlGrid.h"
#include "lookup/BillServices.h"
#include "lookup/Lists.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "security/Permissions.h"
#include <exception>

namespace {

// Lower case goes in and comes out, so the result can be compared with the lower-case literals
// used by the callers.
QString alias(const QString& key) { return GetFieldKeyAlias(key.toLower()).toLower(); }

// The value item of a field: the first item of that field that is no button or up-down.
ControlItem* valueItem(ControlItems* items, const QString& field)
{
    if (!items)
        return nullptr;
    // An up-down or a picker button carries the same field name as the box it serves; skipping
    // both kinds makes sure that text is read from and written to the box.
    for (ControlItem* it : items->Items())
        if (it && it->FieldName.compare(field, Qt::CaseInsensitive) == 0 && it->ControlType != ctlCommandButton &&
            it->ControlType != ctlUpDown)
            return it;
    return nullptr;
}

void setFieldText(ControlItems* items, const QString& field, const QString& text)
{
    if (ControlItem* it = valueItem(items, field))
        rt::PassOver([&] { it->SetText(text); });
}

QString codeByName(const QString& name, const QString& table)
{
    // An invalid result becomes an empty code, so callers overwrite the code of the former
    // counterpart instead of keeping it.
    const QVariant v = GetValueByNameEx(name, table, QStringLiteral("Code"));
    return v.isValid() ? v.toString() : QString();
}

// The code of the chosen entry; false when none is chosen.
bool chosenCode(const ControlItem& item, int& code)
{
    // On false, code is left as the caller set it, so it may only be read after a true result.
    forms::ComboBox* cmb = item.cmbBox;
    if (!cmb || cmb->ListIndex() < 0)
        return false;
    code = cmb->ItemData(cmb->ListIndex());
    return true;
}

void applyDiscount(OrderContext& ctx, OrderView& view, double agio)
{
    // Both limits count as money bills: types 60 and 2000 recompute the fee totals, while 58 or
    // 2001 pass the discount to the goods lines.
    if (ctx.OrderType < 60 || ctx.OrderType > 2000)
        UpdateAllMtlByKey(ctx, view, QStringLiteral("Agio"), agio);
    else
        ::CalcOrderFeePrice(ctx, QStringLiteral("agio"));
    setFieldText(ctx.mCtrlItems, QStringLiteral("Agio"), rt::NumText(agio));
}

// The discount of a discount type or member grade; false when the click stops.
bool discountRule(OrderContext& ctx, OrderView& view, ControlItem& item)
{
    if (!ctx.Order)
        return false;
    clsOrder& o = *ctx.Order;
    int code = 0;
    const bool chosen = chosenCode(item, code);
    // A negative entry code means full price and skips the table read.
    if (chosen && code < 0) {
        o.Agio = 1;
    } else {
        // The text is stored before the check, so a typed type without a list entry is kept in the
        // record while the discount stays as it was.
        o.AgioType = item.Text();
        if (!chosen)
            return false;
        db::RecordsetPtr rs = OpenRsByID(code, nullptr, QStringLiteral("Pub_TypeDetail"));
        // Without a record set the discount comes from the number at the start of the text: "0.9
        // VIP" gives 0.9. Text without a number gives 0, which is raised to 1 below.
        if (!rs) {
            o.Agio = rt::Val(item.Text());
        } else if (!rs->Eof()) {
            o.Agio = rt::Val(rs->Text(QStringLiteral("Agio")));
            o.Remark = rs->IsNull(QStringLiteral("Remark")) ? QString() : rs->Text(QStringLiteral("Remark"));
        } else {
            o.Agio = 1;
        }
        if (o.Agio == 0) // a type without a discount of its own leaves the prices as they are
            o.Agio = 1;
    }
    applyDiscount(ctx, view, o.Agio);
    return true;
}

bool comboRule(OrderContext& ctx, OrderView& view, ControlItem& item);

// The rule of a header list's choice; false when the click stops before marking the bill.
bool comboChoice(OrderContext& ctx, OrderView& view, ControlItem& item)
{
    forms::ComboBox* cmb = item.cmbBox;
    static bool emptying = false; // the emptying below raises the combo's click again
    if (emptying)
        return false;
    bool emptied = false;
    if (cmb && cmb->Text().trimmed() == QStringLiteral("...置空")) {
        emptying = true;
        // The pass-over also protects the flag: an exception escaping here would leave emptying
        // set, and later list choices would all be ignored.
        rt::PassOver([&] {
            cmb->SetListIndex(-1);
            if (cmb->Style() != forms::ComboBox::vbComboDropdownList)
                cmb->SetText(QString());
        });
        emptying = false;
        emptied = true;
    }
    // comboRule has to stand first, since the other order would skip the rule for an emptied
    // field. With no entry chosen the rule often returns false, and emptied then still gets the
    // bill marked.
    return comboRule(ctx, view, item) || emptied; // an emptied field is a change
}

bool comboRule(OrderContext& ctx, OrderView& view, ControlItem& item)
{
    const QString key = item.FieldName.toLower();
    int code = 0;
    grid::GridModel* g = ctx.grdPage;
    if (key == u"sktype" || key == u"fktype") {
        const bool chosen = chosenCode(item, code);
        // With nothing chosen the columns are shown again, so emptying the field undoes an earlier
        // hiding. A column the grid lacks has index -1 and is skipped.
        if (g)
            for (const char* col : {"YSFMoney", "YTMoney", "WSFMoney"}) {
                const int c = g->ColIndex(QString::fromLatin1(col));
                if (c >= 0)
                    g->SetColHidden(c, chosen && code == 1);
            }
    } else if (key == u"changetype") {
        if (!ctx.Order || !chosenCode(item, code))
            return false;
        ctx.Order->ChangeType = item.Text();
        long inOut = 0;
        // A failed read or a missing row leaves inOut at 0, which selects the second entry of the
        // in/out list below.
        rt::PassOver([&] {
            db::RecordsetPtr rs = OpenRsByID(code, nullptr, QStringLiteral("Pub_TypeDetail"));
            if (rs && !rs->Eof())
                inOut = long(rt::Val(rs->Text(QStringLiteral("InOutType"))));
        });
        ctx.Order->InOutType = inOut;
        if (ControlItem* io = valueItem(ctx.mCtrlItems, QStringLiteral("InOutType")); io && io->cmbBox) {
            // The list must be loaded before an entry is chosen; with an empty list the count
            // check below would skip the selection.
            if (!io->IsLoadList) {
                LoadCmbList(io->cmbBox, QStringLiteral("InOutType"), true, 0);
                io->IsLoadList = true;
            }
            // InOutType 1 maps to entry 0, any other value to entry 1. A click raised by this
            // selection ends in the "shown only" rule and changes nothing more.
            const int want = ctx.Order->InOutType == 1 ? 0 : 1;
            if (want < io->cmbBox->ListCount())
                io->cmbBox->SetListIndex(want);
            io->cmbBox->SetEnabled(false);
        }
    } else if (key == u"jstype") {
        if (ControlItem* acc = valueItem(ctx.mCtrlItems, QStringLiteral("inaccount")); acc && chosenCode(item, code)) {
            if (code == 0) {
                acc->SetText(QString());
            } else if (code == 1 && acc->cmbBox) {
                // Loads only a list that is neither flagged as loaded nor already filled, so
                // existing entries are not replaced.
                if (!acc->IsLoadList && acc->cmbBox->ListCount() == 0) {
                    LoadCmbList(acc->cmbBox, acc->FieldName, true, 0);
                    acc->IsLoadList = true;
                }
                if (acc->cmbBox->ListCount() > 0)
                    acc->cmbBox->SetListIndex(0);
            }
        }
    } else if (key == u"invoicetype") {
        if (!ctx.Order)
            return false;
        // An emptied field has no chosen entry and so also sets the tax back to 0.
        const double rate = (chosenCode(item, code) && code == 2) ? 17 : 0;
        setFieldText(ctx.mCtrlItems, QStringLiteral("Cess"), rt::NumText(rate));
        ctx.Order->Cess = rate;
        UpdateAllMtlByKey(ctx, view, QStringLiteral("Cess"), rate);
    } else if (key == u"agiotype" || key == u"memgrade") {
        if (!discountRule(ctx, view, item))
            return false;
    } else if (key == u"vender") {
        if (!ctx.Order)
            return false;
        // The name goes into the record first, since UpdateVenderInfo reads the vendor by it. The
        // vendor's code shares the CustomerCode member with customers.
        ctx.Order->Vender = item.Text();
        ctx.Order->CustomerCode = codeByName(ctx.Order->Vender, QStringLiteral("Pub_Vender"));
        UpdateVenderInfo(ctx, view);
    } else if (key == u"customer") {
        if (!ctx.Order)
            return false;
        clsOrder& o = *ctx.Order;
        const int soft = SoftParm().SoftID;
        // Products 21 and 22 only refresh the code: no contact fields are filled, no discount is
        // applied and no lines are removed.
        if (soft == 21) {
            o.CustomerCode = codeByName(o.Customer, QStringLiteral("Pub_Customer"));
        } else if (soft == 22) {
            o.CustomerCode = codeByName(o.Customer, QStringLiteral("Member"));
        } else {
            const QString text = item.Text();
            // Compared while the record still holds the old name. Cutting the grid to its fixed
            // rows drops all lines, and the recalculation keeps the bill totals from showing the
            // removed ones.
            if (text != o.Customer && o.HasRelOrder && g) {
                g->SetRows(g->FixedRows()); // the lines came from the other customer's bills
                ::CalcOrderMtlPrice(ctx);
            }
            // Must be worked out before o.Customer is overwritten, or it would be false each time.
            // Choosing the same customer again refreshes the contact fields but leaves the
            // discount in the bill untouched.
            const bool other = text != o.Customer;
            o.Customer = text;
            UpdateCustomerInfo(ctx, view);
            if (other)
                UpdateCustomerAgio(ctx, view);
        }
    } else if (key == u"moneytype") {
        const QString money = item.Text();
        // Set through the returned reference and outside the grid check, so the currency holds for
        // the run even without a grid.
        gstrLocalMoney() = money;
        if (g) {
            const int c = g->ColIndex(QStringLiteral("MoneyType"));
            for (int r = g->FixedRows(); r < g->Rows(); ++r) {
                // The cell and the record behind the row are written separately; a row without a
                // record still gets its cell.
                if (c >= 0)
                    g->SetTextMatrix(r, c, money);
                if (const clsMtlPtr line = RowMtl(*g, r))
                    line->MoneyType = money;
            }
        }
    } else if (key == u"inck" || key == u"outck") {
        // Assigned, not accumulated: for a bill that is not stored yet the flag becomes false.
        ctx.CKChanged = ctx.Order && IsExistOrder(*ctx.Order);
    } else if (key == u"inouttype" || key == u"agio" || key == u"member" || key == u"realsfmoney" || key == u"ydsd") {
        // shown only
    } else if (ctx.mCtrlItems) {
        CtrlItems_Click(*ctx.mCtrlItems, item);
    }
    return true;
}

} // namespace

void HeaderSpin(OrderContext& ctx, ControlItem& item, bool up)
{
    if (!ctx.FormLoaded)
        return;
    rt::PassOver([&] {
        // The event comes from the up-down itself, so the box holding the number is looked up by
        // the shared field name. The return below leaves only the lambda, and the bill is marked
        // changed even without a box.
        ControlItem* box = valueItem(ctx.mCtrlItems, item.FieldName);
        if (!box)
            return;
        const int step = item.updDown ? item.updDown->Increment() : 1;
        // With step 1, "12 pcs" goes up to "13", losing the text after the number; an empty box
        // counts as 0 and goes down to -1.
        const double n = rt::Val(box->Text());
        box->SetText(rt::NumText(up ? n + step : n - step));
    });
    ctx.Changed = true;
}

void HeaderGotFocus(OrderContext& ctx, ControlItem& item)
{
    if (ctx.mCtrlItems)
        rt::PassOver([&] { CtrlItems_GotFocus(ctx.mCtrlItems, &item, 0); });
}

void HeaderClick(OrderContext& ctx, OrderView& view, ControlItem& item)
{
    if (!ctx.FormLoaded)
        return;
    try {
        switch (item.ControlType) {
        case ctlComboBox:
            if (comboChoice(ctx, view, item))
                ctx.Changed = true;
            break;
        case ctlCommandButton:
            // Sets the changed mark itself, because a refused or unavailable editor returns
            // without it.
            HeaderButtonClick(ctx, view, item);
            break;
        case ctlCheckBox: // "hourjf" (hourly charging) belongs to the hospitality bill
        default:
            ctx.Changed = true;
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("mCtrlItems_Click"), item.FieldName);
    }
}

void HeaderButtonClick(OrderContext& ctx, OrderView& view, ControlItem& item)
{
    const QString key = alias(item.FieldName);
    forms::Form* owner = view.PickerOwner();
    PickerService& p = Pickers();
    if (key == u"vender") {
        // In each branch PickField is set before the picker opens, since SetControlText uses it to
        // tell which field the answer belongs to.
        ctx.PickField = QStringLiteral("Vender");
        p.SelectVender(owner, false, QString());
    } else if (key == u"customer") {
        ctx.PickField = QStringLiteral("Customer");
        p.SelectCustomer(owner, false, QString());
    } else if (key == u"oldcode") {
        ctx.PickField = QStringLiteral("OldCode");
        BillWins().ShowCustomerPicker(owner, SoftParm().SoftID == 36 ? 6 : 4);
    } else if (key == u"clcode" || key == u"custom10") {
        ctx.PickField = key;
        p.SelectGoods(owner);
    } else if (key == u"htcode" || key == u"projname") {
        ctx.PickField = key;
        p.SelectTypeDetail(owner, ctx.mCtrlItems, &item, 0);
    } else if (key == u"empman") {
        ctx.PickField = item.FieldName.toLower();
        p.SelectEmployee(owner, false);
    } else {
        // The classification-list editor of the field's list.
        ControlItem* own = valueItem(ctx.mCtrlItems, item.FieldName);
        forms::ComboBox* cmb = own ? own->cmbBox.data() : nullptr;
        if (!cmb)
            return;
        // The combo's tag caches the list's id: 0 or empty means not resolved yet, and the id
        // found by field name is stored so that later clicks skip the look-up.
        if (rt::Val(cmb->Tag()) == 0) {
            const long id = GetTypeListIDByField(item.FieldName);
            if (id == 0)
                return; // no list, nothing to edit
            cmb->SetTag(QString::number(id));
        }
        const QString tag = cmb->Tag().trimmed();
        if ((tag == u"41" || tag == u"42") && IsOperDeniedMsg(1246, 1))
            return;
        std::unique_ptr<TypeSetPicker> dlg = p.NewTypeSet();
        if (!dlg)
            return;
        dlg->Init(tag + QStringLiteral("K"), gDbAdo(), QStringLiteral("Pub_TypeDetail"), false);
        dlg->SetParentInfo(owner, own);
        dlg->ShowModal();
        if (dlg->ModalResult() == 1) {
            // The list is reloaded before the text is set, so that an entry just added in the
            // editor is already in the list. own cannot be null here, as cmb was taken from it.
            own->IsLoadList = false;
            LoadCmbList(cmb, item.FieldName, true, 0);
            own->SetText(dlg->GridCell(QStringLiteral("Name")));
        }
        dlg->Close();
    }
    ctx.Changed = true;
}

void SetControlText(OrderContext& ctx, OrderView& view, const QString& sCode, const QString& sText, long lID, double)
{
    ControlItems* items = ctx.mCtrlItems;
    // Runs before the bill is checked, so the chosen text shows even when there is no record to
    // store it in.
    setFieldText(items, ctx.PickField, sText);
    const QString key = alias(ctx.PickField);
    clsOrder* o = ctx.Order.get();
    if (key == u"vender") {
        if (!o)
            return;
        o->Vender = sText;
        // The code look-up and the fill-in are passed over separately, so a failed look-up does
        // not keep the contact fields from being filled.
        rt::PassOver([&] { o->CustomerCode = codeByName(sText, QStringLiteral("Pub_Vender")); });
        rt::PassOver([&] { UpdateVenderInfo(ctx, view); });
    } else if (key == u"customer") {
        if (!o)
            return;
        o->Customer = sText;
        if (SoftParm().SoftID == 22) {
            rt::PassOver([&] { o->CustomerCode = codeByName(sText, QStringLiteral("Member")); });
        } else {
            rt::PassOver([&] { o->CustomerCode = codeByName(sText, QStringLiteral("Pub_Customer")); });
            rt::PassOver([&] { UpdateCustomerInfo(ctx, view); });
            rt::PassOver([&] { UpdateCustomerAgio(ctx, view); });
        }
    } else if (key == u"empman") {
        // The telephone is only read when the header has the field; an employee without one
        // empties it, so no former number stays behind.
        if (valueItem(items, QStringLiteral("custom3"))) {
            const QVariant tel = GetValueByNameEx(sText, QStringLiteral("RS_Employee"), QStringLiteral("Tel"));
            setFieldText(items, QStringLiteral("custom3"), tel.isValid() ? tel.toString() : QString());
        }
    } else if (key == u"htcode" || key == u"projname") {
        if (o) {
            o->HTCode = sCode;
            o->ProjName = sText;
        }
        if (items) {
            int id = int(lID);
            rt::PassOver([&] { UpdateCtrlByHTB(*items, sText, id); });
        }
    } else if (key == u"oldcode") {
        if (o) {
            o->OldCode = sCode;
            setFieldText(items, ctx.PickField, o->OldCode);
        }
    }
}
