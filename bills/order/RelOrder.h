#pragma once
// The related-order menu of the bill form: which bill types take lines
// from source bills, and what the reference command hands to the
// related-bill picker (the header's vendor, customer or workshop and the
// source kind), checked against the header first.
#include <QString>

class ControlItems;
class ControlItem;

// True exactly for the bill types that reference source bills.
bool IsExistRelOrder(long orderType);

// What the reference command gives the picker, or why it stops.
struct RelOrderCall {
    bool ok = false;
    QString message;              // shown when !ok (exclamation icon)
    ControlItem* focus = nullptr; // the header field to fill, when one is missing
    QString vender;
    QString customer;             // the customer, or the production workshop
    long relType = 0;             // the source kind after the header and the caption
};

// The reference of a bill of orderType with the source kind relType (0 the
// default kind, or the bill type chosen on the menu), over the header items
// and the caption of the reference button. The header's vendor goes along
// for the default kind of every bill type but the payment (71), where it may
// be empty; purchase orders (1) and quotations (5) pass it as well, so that
// their vendor-filtered list shows that vendor's bills. A workshop field
// makes the source kind 4701; the captions "引用生产订单", "引用采购申请单"
// and "引用领料申请单" choose 6, 9 and 11 whatever came before.
RelOrderCall PrepareRelOrder(long orderType, long relType, const ControlItems* items, const QString& relCaption);
