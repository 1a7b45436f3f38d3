/*
 * Handles typing in the bill header: Enter looks up or recalculates what the field stands for,
 * then moves the focus on and marks the bill changed. mCtrlItems_KeyPress picks a helper by field
 * name, and the helper answers Next::Stop to keep the focus where it is and leave the mark alone.
 * Typing in a goods or quantity field also sets a flag in the context. HeaderFieldLeft uses that
 * flag to run the same look-up when the field is left without Enter, and the helpers clear it so
 * the work is not done twice.
 */
#include "bills/order/HeaderKeys.h"
#include "bills/order/HotelMode.h"
#include "bills/order/HeaderFill.h"
#include "bills/order/LineUpdates.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/BillTax.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DropDown.h"
#include "controls/FillIns.h"
#include "controls/ValueLists.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlBom.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridPop.h"
#include "grids/PopCodeList.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"

namespace {

// What a branch leaves to the common ending.
enum class Next { Finish, Stop };

// A failed read gives an empty text, which the number conversions in this file turn into 0.
QString itemText(ControlItem* item)
{
    QString text;
    rt::PassOver([&] { text = item->Text(); });
    return text;
}

ControlItem* headerItem(const OrderContext& ctx, const char* field)
{
    return ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(QString::fromLatin1(field)) : nullptr;
}

void showHeader(const OrderContext& ctx, const char* field, const QString& text)
{
    if (ControlItem* it = headerItem(ctx, field))
        rt::PassOver([&] { it->SetText(text); });
}

// The number in a header field; 0 without the field.
double headerNumber(const OrderContext& ctx, const char* field)
{
    ControlItem* it = headerItem(ctx, field);
    return it ? rt::Val(itemText(it)) : 0.0;
}

// The control a pick list opens under.
forms::Control* nearControl(ControlItem* item)
{
    // The order matters for an item with several controls: its text box wins over its combo, and
    // mCtrl is the last resort.
    if (item->txtBox)
        return item->txtBox;
    if (item->cmbBox)
        return item->cmbBox;
    return item->mCtrl.data();
}

// Customer or vendor by exact name within the operator's data scope, or the
// row chosen from the pick list of near matches.
Next counterpart(OrderContext& ctx, OrderView& view, ControlItem* item, bool vender)
{
    // The typed name is tried as an exact match first, and only a miss opens the pick list. Both
    // ways end with a code, by which the full row is read. Next::Stop, on a cancelled list or a
    // missing record set, leaves the bill as it was.
    db::Connection* conn = gDbAdo();
    if (!conn)
        return Next::Stop;
    QString table, groupTable;
    if (vender) {
        table = QStringLiteral("Pub_Vender");
        groupTable = QStringLiteral("Pub_VenGroup");
    } else if (ctx.HotelMode || glngUseMember() == 1) {
        table = QStringLiteral("Member");
        groupTable = QStringLiteral("Mem_Group");
    } else {
        table = QStringLiteral("Pub_Customer");
        groupTable = QStringLiteral("Pub_CusGroup");
    }
    // The same condition limits the name query and the pick list. The read by code further down
    // goes without it, because its code has come out of one of these two.
    const QString scope = GroupScopeCondition(groupTable, QStringLiteral("GroupID"));
    const QString typed = itemText(item);
    db::RecordsetPtr byName = conn->OpenRecordset(
        QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name=? And ") + scope, {typed});
    if (!byName)
        return Next::Stop;
    QString code = typed;
    // code goes in as the typed text and comes back as the chosen code, while name receives the
    // text to show in the field.
    if (byName->RecordCount() < 1) {
        QString name;
        if (!ShowPopCodeListByTextBoxEx(nearControl(item), code, table, name, scope))
            return Next::Stop;
        rt::PassOver([&] { item->SetText(name); });
    } else {
        // The typed text is the counterpart's name: the bill is filled from
        // that row, found again by its code.
        code = byName->Text(QStringLiteral("Code"));
    }
    db::RecordsetPtr rs =
        conn->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=?"), {code});
    if (!rs)
        return Next::Stop;
    if (rs->RecordCount() < 1)
        view.HeaderFocusNext(item);
    if (!vender) {
        UpdateCtrlByRs(ctx, view, *rs);
        return Next::Finish;
    }
    if (!ctx.HotelMode && ctx.Order && rs->RecordCount() > 0) {
        // Vender has to be in the record before UpdateVenderInfo below, which finds the row by
        // that name. In the hospitality mode the record is not touched here.
        rt::PassOver([&] { ctx.Order->CustomerCode = rs->Text(QStringLiteral("Code")); });
        rt::PassOver([&] { ctx.Order->Vender = rs->Text(QStringLiteral("Name")); });
        rt::PassOver([&] { ctx.Order->JHAddress = rs->Text(QStringLiteral("HomeAddress")); });
    }
    rt::PassOver([&] { UpdateVenderInfo(ctx, view); });
    return Next::Finish;
}

Next employee(OrderContext& ctx, ControlItem* item, int KeyAscii)
{
    // Runs before the record is filled, so that EmpMan takes the text the field holds after the
    // shared key handling.
    CtrlItems_KeyPress(ctx.mCtrlItems, item, KeyAscii);
    if (!ctx.HotelMode && ctx.Order)
        ctx.Order->EmpMan = itemText(item);
    return Next::Finish;
}

// The components a bill of materials put into the line grid follow the
// bill type's tax as typed lines do: a bill whose grid has no tax column
// (an assembly, a production order) adds none to them.
void untaxedComponents(OrderContext& ctx)
{
    // A bill type that adds tax keeps the components as they were expanded.
    if (ctx.AddsTax || !ctx.grdPage)
        return;
    grid::GridModel& g = *ctx.grdPage;
    for (int row = g.FixedRows(); row < g.Rows(); ++row) {
        clsMtlPtr m = g.RowObject<clsMtl>(row);
        // Rows without a record, blank lines and lines already without tax are left alone, which
        // avoids rewriting them.
        if (!m || m->Code.isEmpty() || m->Cess == 0)
            continue;
        ApplyBillTax(false, *m);
        // Puts the unchanged price through its setter again now that the tax has been altered,
        // before the row is written back to the grid.
        m->SetCJPrice(m->CJPrice());
        UpdateMtlToGrid(g, m, row, false);
    }
}

// The header goods by code (ClCode, Custom10).
Next headerGoods(OrderContext& ctx, ControlItem* item)
{
    const QString typed = itemText(item);
    // Cleared before the look-up, so that leaving the field after Enter does not start it a second
    // time.
    ctx.HeaderGoodsTyped = false;
    if (!IsExistMtlCode(typed)) {
        // An unknown code opens the pick list. When it is cancelled, the field keeps the typed
        // text and the look-up below runs with that.
        QString code = typed;
        if (ShowPopCodeListByTextBox(nearControl(item), code, typed))
            rt::PassOver([&] { item->SetText(code); });
    }
    const QString customer = ctx.Order ? ctx.Order->Customer : QString();
    // The field is read again because the pick may have replaced the typed text.
    clsMtlPtr mtl = GetMtlFromDBByCode(itemText(item), 1, customer, QStringLiteral("Code"));
    if (!mtl || mtl->Code.isEmpty())
        return Next::Finish;
    showHeader(ctx, "clname", mtl->Name);
    showHeader(ctx, "xhtype", mtl->XHType);
    showHeader(ctx, "unit", mtl->Unit);
    // A stored quantity of 0 would show an empty order; 1 also gives headerQuantity a base for its
    // ratio.
    if (mtl->Amount() == 0)
        mtl->SetAmount(1);
    const QString amount = rt::NumText(mtl->Amount());
    showHeader(ctx, "JGAmount", amount);
    showHeader(ctx, "Amount", amount);
    showHeader(ctx, "Custom9", amount);
    showHeader(ctx, "Custom8", mtl->Name);
    // The quantity was just set by this code, not by the user, so leaving its field must not scale
    // the lines.
    ctx.HeaderAmountTyped = false;
    ctx.HeaderMtl = mtl->Clone();
    if (ctx.ChildGridType > 0 && ctx.grdPage) {
        // The order counts: the components must be in the grid before their tax is taken off, and
        // the totals come last so that they include both steps.
        ExpandMtlBOM(*ctx.grdPage, *ctx.HeaderMtl);
        untaxedComponents(ctx);
        CalcOrderMtlPrice(ctx);
    }
    return Next::Finish;
}

// The header quantity (Amount, JGAmount, Custom9).
Next headerQuantity(OrderContext& ctx, OrderView& view, ControlItem* item)
{
    // A quantity may be typed before any goods was looked up; a blank record then takes it.
    if (!ctx.HeaderMtl)
        ctx.HeaderMtl = std::make_shared<clsMtl>();
    clsMtl& head = *ctx.HeaderMtl;
    ctx.HeaderAmountTyped = false;
    const double quantity = rt::Val(itemText(item));
    // The lines get the change as a factor, not the quantity itself: from 2 to 6 the ratio is 3. A
    // former quantity of 0 counts as 1, so typing 5 gives 5.
    const double ratio = quantity / (head.Amount() == 0 ? 1.0 : head.Amount());
    // Stored after the ratio is taken, as the base for the next edit.
    head.SetAmount(quantity);
    // Falls back to the code shown in the header; Custom10 counts only for order type 6. With
    // neither field there is nothing to scale and Enter stops. HeaderFieldLeft does not reach this
    // branch, since it requires a code beforehand.
    if (head.Code.isEmpty()) {
        if (ControlItem* code = headerItem(ctx, "CLCode"))
            head.Code = itemText(code);
        else if (ControlItem* custom = ctx.OrderType == 6 ? headerItem(ctx, "Custom10") : nullptr)
            head.Code = itemText(custom);
        else
            return Next::Stop;
    }
    UpdateAllMtlByKey(ctx, view, QStringLiteral("Amount"), ratio);
    // Unit price from the total: a TotalPrice of 300 with an Amount of 4 shows 75. An Amount of 0
    // divides by 1, so the price equals the total.
    if (ctx.OrderType == 58) {
        if (ControlItem* price = headerItem(ctx, "Price")) {
            const double q = headerNumber(ctx, "Amount");
            const QString text = rt::NumText(headerNumber(ctx, "TotalPrice") / (q == 0 ? 1.0 : q));
            rt::PassOver([&] { price->SetText(text); });
        }
    }
    // These order types expand the bill of materials again from the header goods with its new
    // quantity, after the scaling above.
    if ((ctx.OrderType == 6 || ctx.OrderType == 58 || ctx.OrderType == 4702) && ctx.grdPage) {
        ExpandMtlBOM(*ctx.grdPage, head);
        untaxedComponents(ctx);
        CalcOrderMtlPrice(ctx);
    }
    return Next::Finish;
}

// The money keys of an ordinary bill. The stay of the hospitality mode is
// not kept here, so its keys change nothing.
Next money(OrderContext& ctx, const QString& key, ControlItem* item, OrderView& view)
{
    const double value = rt::Val(itemText(item));
    if (ctx.HotelMode)
        return Next::Finish;
    if (key == u"agio") {
        if (ctx.Order) {
            ctx.Order->Agio = value;
            UpdateAllMtlByKey(ctx, view, QStringLiteral("Agio"), ctx.Order->Agio);
        }
    } else if (key == u"yhmoney") {
        if (ctx.Order) {
            ctx.Order->SetYHMoney(value);
            // The reduction is stored for any bill, but only fee bills recompute their totals from
            // it here.
            if (ctx.PropType == 2)
                CalcOrderFeePrice(ctx, QStringLiteral("yhmoney"));
        }
    } else if (key == u"totalprice") {
        if (ctx.Order && ctx.PropType == 2)
            CalcOrderFeePrice(ctx, QStringLiteral("totalprice"));
    } else if (key == u"realsfmoney") {
        if (ctx.Order) {
            ctx.Order->RealSFMoney = value;
            // The check for the field is needed because headerNumber returns 0 without it, which
            // would wipe the total in the record.
            if (headerItem(ctx, "TotalPrice"))
                ctx.Order->TotalPrice = headerNumber(ctx, "TotalPrice");
        }
    } else if (key == u"begindate") {
        if (ControlItem* remain = headerItem(ctx, "RemainTimes")) {
            rt::PassOver([&] {
                const QString text = itemText(item);
                // Leaves only the lambda: a text that is no date keeps RemainTimes as it was, and
                // Enter still moves on.
                if (!rt::IsDate(text))
                    return;
                // 0.02 × 86400 seconds = 1728, or 28 min 48 s: a begin of 08:00:00 gives 08:28:48.
                const QDateTime at = rt::CDate(text).addSecs(1728); // 0.02 day
                remain->SetValue(at);
            });
        }
    }
    // "yhagio", "price" and the keys of a stay change nothing.
    return Next::Finish;
}

bool oneOf(const QString& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

} // namespace

void mCtrlItems_KeyPress(OrderContext& ctx, OrderView& view, ControlItem* ctrlItem, int& KeyAscii)
{
    if (!ctx.FormLoaded || !ctrlItem)
        return;
    const QString alias = GetFieldKeyAlias(ctrlItem->FieldName).toLower();
    // Stands before the test for Enter, so a user without the right is stopped at the first key
    // typed into the discount. KeyAscii is a reference, so the caller sees the replaced key.
    if (alias == u"agio" && IsOperDenied(ctx.MsgID, 3)) {
        ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName +
                       QStringLiteral("没有对该操作的权限，执行该操作需要有结账修改的权限 ,请联系管理员为您开通权限！") +
                       QStringLiteral("\r\r是否以其他用户登录？"),
                   ui::vbExclamation | ui::vbOKOnly);
        KeyAscii = 3;
        return;
    }
    const QString typedKey = ctrlItem->FieldName.toLower();
    // Enter, Tab and 0 do not count as typing; any other key, Backspace included, does.
    if (KeyAscii != 13 && KeyAscii != 9 && KeyAscii != 0) {
        // What the focus leaving the field looks up.
        if (typedKey == u"clcode" || typedKey == u"custom10")
            ctx.HeaderGoodsTyped = true;
        else if (oneOf(typedKey, {"amount", "jgamount", "custom9"}))
            ctx.HeaderAmountTyped = true;
    }
    if (KeyAscii != 13)
        return;
    if (ctrlItem->ControlType != ctlTextBox && ctrlItem->ControlType != ctlComboBox &&
        ctrlItem->ControlType != ctlDTPicker)
        return;
    const QString key = ctrlItem->FieldName.toLower();
    // The default lets a field without a rule of its own still move the focus on and mark the
    // bill. It also holds after an exception, because next is assigned only when a helper returns.
    Next next = Next::Finish;
    try {
        if (key == u"customercode") {
            // In the hospitality mode the number is a member's card, looked
            // up by the mode; elsewhere the code is filled from the customer
            // (UpdateCtrlByRs), so Enter only moves on.
            if (ctx.HotelMode)
                HotelModeWins().UpdateByCustomerCode(ctx, view, itemText(ctrlItem));
        } else if (key == u"empcode") {
            if (ctx.mCtrlItems)
                UpdateEmpByCode(*ctx.mCtrlItems, itemText(ctrlItem));
        } else if (key == u"customer") {
            next = counterpart(ctx, view, ctrlItem, false);
        } else if (key == u"vender") {
            next = counterpart(ctx, view, ctrlItem, true);
        } else if (key == u"empman") {
            next = employee(ctx, ctrlItem, KeyAscii);
        } else if (key == u"cess") {
            UpdateAllMtlByKey(ctx, view, QStringLiteral("Cess"), rt::Val(itemText(ctrlItem)));
        } else if (key == u"clcode" || key == u"custom10") {
            next = headerGoods(ctx, ctrlItem);
        } else if (oneOf(key, {"amount", "jgamount", "custom9"})) {
            next = headerQuantity(ctx, view, ctrlItem);
        } else if (oneOf(key, {"agio", "yhagio", "yhmoney", "price", "totalprice", "realsfmoney", "bkzfmoney",
                               "djqmoney", "yzdays", "xzdays", "begindate"})) {
            next = money(ctx, key, ctrlItem, view);
        }
    } catch (const std::exception&) {
        // A failing step is passed over; the ending still runs.
    }
    if (next == Next::Stop)
        return;
    view.HeaderFocusNext(ctrlItem);
    ctx.Changed = true;
}

void HeaderFieldLeft(OrderContext& ctx, OrderView& view, ControlItem* ctrlItem)
{
    // HeaderLookingUp blocks re-entry: the pick list opened by headerGoods can take the focus and
    // so raise this event again while the first look-up is still running.
    if (!ctx.FormLoaded || !ctrlItem || ctx.HeaderLookingUp || ctrlItem->ControlType != ctlTextBox)
        return;
    const QString key = ctrlItem->FieldName.toLower();
    const bool goods = key == u"clcode" || key == u"custom10";
    const bool quantity = oneOf(key, {"amount", "jgamount", "custom9"});
    if (!goods && !quantity)
        return;
    // False after Enter, since the helpers have cleared the flag, and false when the user only
    // passed through the field.
    if (!(goods ? ctx.HeaderGoodsTyped : ctx.HeaderAmountTyped))
        return;
    // An emptied field starts no look-up and keeps the goods and lines already there.
    if (itemText(ctrlItem).trimmed().isEmpty())
        return;
    // The quantity of header goods not yet looked up scales nothing.
    if (quantity && (!ctx.HeaderMtl || ctx.HeaderMtl->Code.isEmpty()))
        return;
    ctx.HeaderLookingUp = true;
    // The destructor resets the flag on each way out, exceptions included; a flag left set would
    // switch off this look-up for the rest of the form's life.
    struct Done {
        OrderContext& ctx;
        ~Done() { ctx.HeaderLookingUp = false; }
    } done{ctx};
    // The helpers' Next result is not used, because the focus is already leaving the field and
    // needs no moving on.
    try {
        if (goods)
            headerGoods(ctx, ctrlItem);
        else
            headerQuantity(ctx, view, ctrlItem);
    } catch (const std::exception&) {
        // A failing step is passed over, as after Enter.
    }
    // Reached after a failed look-up too, since the typed text itself is a change.
    ctx.Changed = true;
}
