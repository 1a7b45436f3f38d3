/*
 * Fills and switches the "Oper" drop-down and generates follow-on bills. LoadOperMenu adds the
 * items for a bill type, and UpdateOperMenu later enables or hides them as the bill's state
 * changes. RelOrderTargetOfKey turns a build key into the target type that BuildRelOrder expects.
 * Both generators check the connection, run the making inside RunBillTransaction and open a form
 * only once a bill has come back, so a failed or empty run opens nothing.
 */
#include "bills/forms/FollowOnMenu.h"
#include "bills/order/LineGridSync.h"
#include "bills/order/OrderContext.h"
#include "bills/record/BillTxn.h"
#include "bills/record/FollowOn.h"
#include "core/Session.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::pair<const char*, const char*>>; // caption, key

Items itemsOf(long orderType)
{
    switch (orderType) {
    case 1: return {{"生成采购收货单", "buildcgrkd"}};
    case 2: return {{"生成销售出库单", "buildxsckd"}};
    case 6: return {{"生成领料出库单", "buildcklld"}, {"生成采购订单", "buildscddtocgdd"}};
    case 31: return {{"生成采购退货单", "buildcgthd"}};
    case 41: return {{"生成销售退货单", "buildxsthd"}};
    case 53: return {{"选择验收单", "SelYSD"}};
    case 4701: return {{"完工处理", "FinishWork"}, {"反完工处理", "UnFinishWork"}};
    case 4702:
        return {{"选择计划单", "SelJHD"},   {"生产领料单", "BuildLLD"},   {"生成退料单", "BuildTLD"},
                {"生成验收单", "BuildYSD"}, {"完工处理", "FinishWork"}, {"反完工处理", "UnFinishWork"},
                {"检查加工单", "CheckBom"}};
    case 4703: return {{"选择验收单", "SelYSD"}};
    case 4704: return {{"选择加工单", "SelJGD"}, {"检查验收单", "CheckBom"}};
    default: return {};
    }
}

cmdbars::ToolbarButton* operButton(cmdbars::Toolbar& bar)
{
    const QString key = QStringLiteral("Oper");
    return bar.Buttons().Exists(key) ? bar.Buttons().Item(key) : nullptr;
}

void enableItem(cmdbars::ToolbarButton& b, const char* key, bool on)
{
    const QString k = QString::fromLatin1(key);
    if (b.ButtonMenus().Exists(k))
        b.ButtonMenus().Item(k)->SetEnabled(on);
}

// The message after a generation: the pair's text, with the made bill's caption.
QString doneText(const RelOrderPlan& plan, const clsOrder& made)
{
    // Only a text that holds the marker goes through arg: on a text without one, QString::arg
    // changes nothing and prints a runtime warning.
    return plan.message.contains(QLatin1String("%1")) ? plan.message.arg(made.OrderCaption) : plan.message;
}

} // namespace

void LoadOperMenu(cmdbars::Toolbar& bar, long orderType)
{
    cmdbars::ToolbarButton* b = operButton(bar);
    if (!b)
        return;
    const Items items = itemsOf(orderType);
    if (orderType == 4701)
        b->ButtonMenus().Clear();
    if (items.empty()) {
        b->SetVisible(false);
        return;
    }
    for (const auto& [caption, key] : items) {
        const QString k = QString::fromLatin1(key);
        // A key already in the menu is skipped, so loading the same type twice does not double its
        // items.
        if (!b->ButtonMenus().Exists(k))
            b->ButtonMenus().Add(0, k, QString::fromUtf8(caption));
    }
}

void UpdateOperMenu(cmdbars::Toolbar& bar, long orderType, const clsOrder* cOrder)
{
    cmdbars::ToolbarButton* b = operButton(bar);
    if (!b)
        return;
    b->SetVisible(true);
    if (orderType < 4701 || orderType > 4704) {
        b->SetVisible(false);
        return;
    }
    if (orderType != 4702)
        return;
    // Only a FlagFinish of 1 counts as finished. The four making items are then disabled and
    // "UnFinishWork" enabled; for a null bill or any other flag it is the reverse. "SelJHD" and
    // "CheckBom" are not touched.
    const bool finished = cOrder && cOrder->mcSCD && cOrder->mcSCD->FlagFinish() == 1;
    for (const char* key : {"BuildLLD", "BuildTLD", "BuildYSD", "FinishWork"})
        enableItem(*b, key, !finished);
    enableItem(*b, "UnFinishWork", finished);
}

long RelOrderTargetOfKey(const QString& key)
{
    static const std::pair<const char*, long> map[] = {
        {"buildcgrkd", 31}, {"buildcklld", 51}, {"buildxsckd", 41},      {"buildcgdd", 1},   {"buildscddtocgdd", 1},
        {"buildxsddtoscdd", 6}, {"buildsczld", 10}, {"buildcgthd", 33}, {"buildxsthd", 42},
    };
    // The key is lowered but the table is not, so a new entry must be written in lower case.
    // "BuildXSCKD" becomes "buildxsckd" and gives 41; "BuildLLD" has no entry and gives 0.
    const QString k = key.toLower();
    for (const auto& [name, type] : map)
        if (k == QLatin1String(name))
            return type;
    return 0;
}

bool BuildRelOrder(const clsOrderPtr& cOrder, long targetType, const grid::GridModel& grid, const QString& dateText)
{
    if (!cOrder)
        return false;
    // A pair that makes nothing ends here without a message, before the connection is looked at.
    const RelOrderPlan plan = GetRelOrderPlan(cOrder->OrderType(), targetType);
    if (!plan.makes)
        return false;
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen()) {
        ui::MsgBox(QStringLiteral("当前没有打开的帐套"), ui::vbExclamation);
        return false;
    }
    clsOrderPtr made;
    BillContent lines;
    // The lines are read from the grid before the transaction starts. The callback hands the new
    // bill back through the captured made, while the Result tells only success or failure.
    PullLines(grid, lines);
    const Result r = RunBillTransaction(*c, [&] { return MakeRelOrder(*c, *cOrder, targetType, lines, dateText, made); });
    if (!r) {
        if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    // Success without a bill is a third outcome, apart from failure: the run went through but left
    // made null. It must be caught before made is dereferenced below.
    if (!made) {
        ui::MsgBox(QStringLiteral("当前单据已没有未执行的商品，没有生成新单据。"), ui::vbExclamation);
        return false;
    }
    if (!plan.message.isEmpty())
        ui::MsgBox(doneText(plan, *made), ui::vbExclamation);
    if (plan.open)
        OpenOrderForm(made, made->OrderType(), 0, plan.modal);
    return true;
}

bool BuildOrderByMtlUse(const QString& unused, const grid::GridModel& grid)
{
    (void)unused;
    db::Connection* c = gDbAdo();
    if (!c || !c->IsOpen()) {
        ui::MsgBox(QStringLiteral("当前没有打开的帐套"), ui::vbExclamation);
        return false;
    }
    clsOrderPtr made;
    // No pair plan is looked up here: the grid itself goes into the callback, and the form always
    // opens modeless.
    const Result r = RunBillTransaction(*c, [&] { return MakeOrderByMtlUse(*c, grid, made); });
    if (!r) {
        if (!r.reason.isEmpty())
            ui::MsgBox(r.reason, ui::vbExclamation);
        return false;
    }
    if (!made) {
        ui::MsgBox(QStringLiteral("报表中没有货品，没有生成领料单。"), ui::vbExclamation);
        return false;
    }
    OpenOrderForm(made, 2451, 2451, false);
    return true;
}
