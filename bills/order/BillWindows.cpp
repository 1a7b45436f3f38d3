#include "bills/order/BillWindows.h"
#include "core/NotBuilt.h"

void BillWindows::ShowGoodsFinder(forms::Form*, const clsMtlPtr&, bool) { ShowNotBuilt(QStringLiteral("商品查找")); }

bool BillWindows::ShowDBStyle(forms::Form*, long, long, const QString&)
{
    ShowNotBuilt(QStringLiteral("单据设计"));
    // False means no layout was confirmed, so a caller sees the same answer as after a cancelled
    // dialog.
    return false;
}

void BillWindows::GridImportMtl(forms::Form*, grid::GridModel*, long, const QString&, long)
{
    ShowNotBuilt(QStringLiteral("商品导入"));
}

bool BillWindows::AnlyPDCKCJB(forms::Form*, grid::GridModel*, const QString&)
{
    ShowNotBuilt(QStringLiteral("自动盘点"));
    return false;
}

void BillWindows::ShowTechnicianPicker(forms::Form*) { ShowNotBuilt(QStringLiteral("技师选择")); }

bool BillWindows::ShowTypeSetPick(forms::Form*, const QString&, const QString&, bool, QString&)
{
    // picked is left as the caller passed it; only a true result gives it a meaning.
    ShowNotBuilt(QStringLiteral("类别设置"));
    return false;
}

void BillWindows::ShowFindOrder(forms::Form*, long) { ShowNotBuilt(QStringLiteral("单据查询")); }

void BillWindows::ShowImpData(forms::Form*, grid::GridModel*, long, const QString&, long, const QString&)
{
    ShowNotBuilt(QStringLiteral("数据导入"));
}

void BillWindows::ShowCustomerPicker(forms::Form*, int) { ShowNotBuilt(QStringLiteral("资料选择")); }

namespace {
BillWindows g_default;
// Not owned: whoever installs a service keeps it alive until another one, or null, is installed.
BillWindows* g_installed = nullptr;
} // namespace

BillWindows& BillWins() { return g_installed ? *g_installed : g_default; }

// Falls back to g_default and not to BillWins(), which would return this very object while it is
// installed and make the call recurse without end.
BillWindows& ForwardingBillWindows::Before() { return before ? *before : g_default; }

void ForwardingBillWindows::ShowGoodsFinder(forms::Form* caller, const clsMtlPtr& line, bool modal)
{
    Before().ShowGoodsFinder(caller, line, modal);
}

bool ForwardingBillWindows::ShowDBStyle(forms::Form* owner, long id, long id2, const QString& table)
{
    return Before().ShowDBStyle(owner, id, id2, table);
}

void ForwardingBillWindows::GridImportMtl(forms::Form* parent, grid::GridModel* grid, long gridType, const QString& table,
                                          long objID)
{
    Before().GridImportMtl(parent, grid, gridType, table, objID);
}

bool ForwardingBillWindows::AnlyPDCKCJB(forms::Form* caller, grid::GridModel* grid, const QString& warehouse)
{
    return Before().AnlyPDCKCJB(caller, grid, warehouse);
}

void ForwardingBillWindows::ShowCustomerPicker(forms::Form* caller, int kind) { Before().ShowCustomerPicker(caller, kind); }

void ForwardingBillWindows::ShowTechnicianPicker(forms::Form* caller) { Before().ShowTechnicianPicker(caller); }

bool ForwardingBillWindows::ShowTypeSetPick(forms::Form* caller, const QString& listKey, const QString& table,
                                            bool showTree, QString& picked)
{
    return Before().ShowTypeSetPick(caller, listKey, table, showTree, picked);
}

void ForwardingBillWindows::ShowFindOrder(forms::Form* caller, long orderType) { Before().ShowFindOrder(caller, orderType); }

void ForwardingBillWindows::ShowImpData(forms::Form* caller, grid::GridModel* grid, long gridType, const QString& table,
                                        long objID, const QString& keyColumn)
{
    Before().ShowImpData(caller, grid, gridType, table, objID, keyColumn);
}

// The result belongs in the new service's before field, or the services installed earlier drop out
// of the chain. With A installed first and B second, B gets A as before, and a call neither
// overrides runs B, A, default. Installing the same service twice in a row returns the service
// itself, which must not become its own before.
BillWindows* InstallBillWindows(BillWindows* service)
{
    BillWindows* before = g_installed;
    g_installed = service;
    return before;
}
