/*
 * Decides whether a bill type can reference source bills and collects from the header what the
 * picker needs. PrepareRelOrder walks the header items in order and stops at the first required
 * one that is empty, handing that item back for the focus. The source kind can change during the
 * walk, so the order of the items matters.
 */
#include "bills/order/RelOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"

bool IsExistRelOrder(long orderType)
{
    switch (orderType) {
    case 1: case 2: case 4: case 5: case 7: case 9: case 31: case 33: case 41: case 42: case 45: case 48: case 51:
    case 71: case 81: case 101: case 4702: case 4703: case 4704:
        return true;
    default:
        return false;
    }
}

RelOrderCall PrepareRelOrder(long orderType, long relType, const ControlItems* items, const QString& relCaption)
{
    RelOrderCall call;
    if (!IsExistRelOrder(orderType)) {
        call.message = QStringLiteral("该类型单据无相关单据信息");
        return call;
    }
    auto stop = [&](ControlItem* item, const char* text) {
        call.message = QString::fromUtf8(text);
        call.focus = item;
        return call;
    };
    // Items are numbered from 1; without a collection the walk is skipped and only the caption
    // counts.
    const int count = items ? items->Count() : 0;
    for (int i = 1; i <= count; ++i) {
        ControlItem* item = items->Item(i);
        if (!item || item->ControlType == ctlLabel || item->ControlType == ctlCommandButton)
            continue;
        const QString field = item->FieldName.toLower();
        const QString text = item->Text();
        if (field == QLatin1String("vender")) {
            if (relType != 0)
                continue;
            if (orderType == 71 || orderType == 1 || orderType == 5) {
                call.vender = text;
            } else {
                if (text.isEmpty())
                    return stop(item, "请选择供应商！");
                call.vender = text;
            }
        } else if (field == QLatin1String("customer")) {
            // Source kind 2 needs no customer, so an empty field does not stop it.
            if (relType == 2)
                continue;
            if (text.isEmpty())
                return stop(item, "请选择客户！");
            call.customer = text;
        } else if (field == QLatin1String("sccj")) {
            if (orderType == 4703 || orderType == 4704) {
                if (text.isEmpty())
                    return stop(item, "请选择生产车间！");
                call.customer = text;
            }
            // This takes effect for the items still to come: a vendor field after the workshop is
            // skipped, since the kind is no longer 0.
            relType = 4701;
        }
    }
    // Tested after the walk, so the caption overrides 4701 as well.
    const QString cap = relCaption.trimmed();
    if (cap == QStringLiteral("引用生产订单"))
        relType = 6;
    else if (cap == QStringLiteral("引用采购申请单"))
        relType = 9;
    else if (cap == QStringLiteral("引用领料申请单"))
        relType = 11;
    call.relType = relType;
    call.ok = true;
    return call;
}
