/*
 * Copies a counterpart's stored row into the bill record and the header fields, and its discount
 * into the goods lines. UpdateCtrlByRs works on a row the caller has found, while the other
 * functions find theirs by the name in the bill, so that name must be set first. Each value is
 * copied in its own pass-over, which lets one missing column fail alone.
 */
#include "bills/order/HeaderFill.h"
#include "bills/order/LineUpdates.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ValueLists.h"
#include "lookup/BillServices.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

// The current row's text of a field; raises when the row lacks the field.
QString field(const db::Recordset& rs, const char* name)
{
    const QString f = QString::fromLatin1(name);
    // Throwing, rather than returning an empty text, stops the caller's assignment before it
    // happens, so the target keeps its old value instead of being blanked.
    if (!rs.HasField(f))
        throw rt::Error(3265, QStringLiteral("Item not found in this collection: ") + f);
    return rs.Text(f);
}

bool onRow(db::Recordset& rs) { return rs.RecordCount() > 0 && !rs.Eof(); }

// Header fields filled from the counterpart's row, each where the header
// has it and the row has its source; a missing one leaves its field as it was.
struct FieldSource {
    const char* header;
    const char* source;
};

void fillHeader(const OrderContext& ctx, const db::Recordset& rs, std::initializer_list<FieldSource> fields)
{
    if (!ctx.mCtrlItems)
        return;
    for (const FieldSource& f : fields) {
        ControlItem* item = ctx.mCtrlItems->GetItem(QString::fromLatin1(f.header));
        if (!item)
            continue;
        // field() is evaluated before SetText, so a missing column never touches the item.
        rt::PassOver([&] { item->SetText(field(rs, f.source)); });
    }
}

} // namespace

void UpdateCtrlByRs(OrderContext& ctx, OrderView& view, db::Recordset& rs)
{
    if (!onRow(rs))
        return;
    // Used for the header field when there is no bill record.
    double agio = 1;
    if (ctx.Order) {
        clsOrder& o = *ctx.Order;
        rt::PassOver([&] { o.CustomerCode = field(rs, "Code"); });
        rt::PassOver([&] { o.Customer = field(rs, "Name"); });
        rt::PassOver([&] { o.JHAddress = field(rs, "HomeAddress"); });
        // A counterpart without a discount deals at the full price: 1, since
        // a discount of 0 would make every line's amount 0.
        rt::PassOver([&] { o.Agio = rt::Val(field(rs, "YHAgio")); });
        // Catches an empty or zero YHAgio; a failed read keeps the bill's former discount.
        if (o.Agio == 0)
            o.Agio = 1;
        agio = o.Agio;
        // Needs o.Customer from above for its look-up. With glngUseMember() 1 it returns at once,
        // so a member is not overwritten by a customer of the same name.
        rt::PassOver([&] { UpdateCustomerInfo(ctx, view); });
    }
    // The lines follow the discount only when the header shows it; otherwise only the record has
    // it.
    if (ControlItem* item = ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(QStringLiteral("Agio")) : nullptr) {
        rt::PassOver([&] { item->SetText(rt::NumText(agio)); });
        rt::PassOver([&] { UpdateAllMtlByKey(ctx, view, QStringLiteral("Agio"), agio); });
    }
    ctx.Changed = true;
}

void UpdateCustomerAgio(OrderContext& ctx, OrderView& view)
{
    if (glngUseMember() == 1 || !ctx.Order || ctx.Order->Customer.isEmpty())
        return;
    db::RecordsetPtr rs = GetRsByName(ctx.Order->Customer, QStringLiteral("Pub_Customer"));
    if (!rs || !onRow(*rs))
        return;
    double agio = 0;
    // Unlike in UpdateCtrlByRs, a failed read here leaves 0 and so resets the discount to 1.
    rt::PassOver([&] { agio = rt::Val(field(*rs, "YHAgio")); });
    rs->Close();
    if (agio == 0)
        agio = 1;
    ctx.Order->Agio = agio;
    if (ControlItem* item = ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(QStringLiteral("Agio")) : nullptr) {
        rt::PassOver([&] { item->SetText(rt::NumText(agio)); });
        rt::PassOver([&] { UpdateAllMtlByKey(ctx, view, QStringLiteral("Agio"), agio); });
    }
}

void UpdateCustomerInfo(OrderContext& ctx, OrderView&)
{
    if (glngUseMember() == 1 || !ctx.Order)
        return;
    db::RecordsetPtr rs = GetRsByName(ctx.Order->Customer, QStringLiteral("Pub_Customer"));
    if (!rs || !onRow(*rs))
        return;
    // Set apart from fillHeader, which does nothing without a header collection.
    rt::PassOver([&] { ctx.Order->CustomerCode = field(*rs, "Code"); });
    fillHeader(ctx, *rs,
               {{"JHAddress", "CorpAddress"},
                {"LinkMan", "LinkMan"},
                {"LinkCall", "Phone"},
                {"Custom1", "CrmCust1"},
                {"Custom2", "CrmCust2"},
                {"EmpMan", "BillMan"},
                {"CorpFax", "CorpFax"},
                {"CustomerCode", "Code"}});
    rs->Close();
}

void UpdateVenderInfo(OrderContext& ctx, OrderView&)
{
    if (!ctx.Order)
        return;
    db::RecordsetPtr rs = GetRsByName(ctx.Order->Vender, QStringLiteral("Pub_Vender"));
    if (!rs || !onRow(*rs))
        return;
    // Vendors use the same CustomerCode member as customers.
    rt::PassOver([&] { ctx.Order->CustomerCode = field(*rs, "Code"); });
    fillHeader(ctx, *rs,
               {{"LinkMan", "LinkMan"},
                {"LinkCall", "CorpTel"},
                {"HeadShip", "HeadShip"},
                {"CorpFax", "CorpFax"},
                {"CorpAddress", "CorpAddress"},
                {"CustomerCode", "Code"}});
    rs->Close();
}
