/*
 * Two switches over the bill type number, with no state or database behind them and no calls
 * between them, so a type missing from one gets that switch's default whatever the other says.
 */
#include "bills/record/BillHelp.h"

bool GetRelOperCaption(long orderType, QString& caption)
{
    switch (orderType) {
    // Types 1, 4, 5 and 7 fill the caption yet answer false, so callers must test the result, not
    // whether caption has text.
    case 1:
        caption = QStringLiteral("引用相关订单");
        return false;
    case 2:
    case 48:
        caption = QStringLiteral("引用销售报价单");
        return true;
    case 4:
    case 5:
        caption = QStringLiteral("引用物资需求单");
        return false;
    case 7:
        caption = QStringLiteral("引用以往物资需求单");
        return false;
    case 31:
        caption = QStringLiteral("引用采购订单");
        return true;
    case 33:
    case 71:
    case 101:
        caption = QStringLiteral("引用采购收货单");
        return true;
    case 41:
        caption = QStringLiteral("引用销售订单");
        return true;
    case 42:
    case 81:
        caption = QStringLiteral("引用销售出库单");
        return true;
    case 45:
        caption = QStringLiteral("引用代销单");
        return true;
    case 51:
        return true;
    default:
        return false;
    }
}

long GetDftRelOrderType(long orderType)
{
    switch (orderType) {
    case 1:
        return 5;
    case 4:
    case 7:
    case 51:
    case 2451:
        return 7;
    default:
        return 0;
    }
}
