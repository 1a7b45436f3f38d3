// The audit, execution and reference marks of a stored bill. Each writes its
// own columns of the header row (found by type and ID), its change number and
// the action row, nothing else of the header: what other bills and the line
// rewrite derive stays as stored.
#include "bills/SysLog.h"
#include "bills/order/OrderOps.h"
#include "bills/order/OrderOpsDetail.h"
#include "bills/order/OrderVersion.h"
#include "bills/record/AdvanceBill.h"
#include "bills/record/BillTxn.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <QDateTime>
#include <utility>

using namespace orderops;

namespace {

const QString kNotStored = QStringLiteral(
    "当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！");
const QString kNotDone = QStringLiteral("无法完成此操作");

// Writes the given columns of the bill's header row and the action row,
// under the next change number of the bill as the form read it.
Result WriteMarks(db::Connection& c, const OrderContext& ctx, clsOrder& order,
                  const QList<std::pair<QString, QVariant>>& columns)
{
    const QString table = HeadTableOf(ctx, order);
    if (!db::IsSqlIdentifier(table))
        return Result::Fail(QStringLiteral("单据类型[%1]没有主表").arg(order.OrderType()));
    if (Result r = TakeChangeNo(c, order, table); !r.ok)
        return r;
    QStringList sets;
    QVariantList params;
    for (const auto& [name, value] : columns) {
        sets << name + QStringLiteral("=?");
        params << value;
    }
    params << QVariant::fromValue<qlonglong>(order.OrderType()) << QVariant::fromValue<qlonglong>(order.ID);
    if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" Where OrderType=? And ID=?"),
                   params))
        return DbFail(c, kNotDone);
    if (c.RowsAffected() != 1)
        return Result::Fail(QStringLiteral("单据[%1]已不在数据库中").arg(order.Code));
    AddLogInfo(c, order, QStringLiteral("修改操作"));
    return Result::Ok();
}

bool HasStoredBill(const OrderContext& ctx)
{
    return ctx.Order && ctx.Order->ID != 0;
}

QVariant DateValue(const QString& text)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return at.isValid() ? QVariant(at) : QVariant(text);
}

} // namespace

QString OrderFlagText(const clsOrder& order)
{
    if (order.FlagE == -1)
        return QStringLiteral("作废");
    QString text = order.CheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核");
    if (order.FlagE > 0)
        text += QStringLiteral("[已执行]");
    return text;
}

void ProcAudit(OrderContext& ctx, OrderView& view, long value)
{
    if (IsOperDeniedMsg(ctx.MsgID, 5))
        return;
    if (!ctx.Order) {
        ui::MsgBox(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"), ui::vbExclamation);
        return;
    }
    clsOrder& order = *ctx.Order;
    if (value == 1 && order.CheckFlag == 1) {
        ui::MsgBox(QStringLiteral("已经审核不能再审核！"), ui::vbExclamation);
        return;
    }
    if (order.ID == 0) {
        ui::MsgBox(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"), ui::vbExclamation);
        return;
    }
    if (value != 1 && ParmSet().AuditSame == 1 && order.AuthMan != UserName()) {
        ui::MsgBox(QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[") + order.AuthMan +
                       QStringLiteral("]审核，请联系[") + order.AuthMan + QStringLiteral("反审]"),
                   ui::vbInformation);
        return;
    }
    const BillContent before = ctx.CopyContent(); // the document as it was
    // The record stays alive whatever the form does while a message box is up.
    const clsOrderPtr held = ctx.Order;
    order.CheckFlag = value == 1 ? 1 : 0;
    if (value == 1) {
        order.AuthDate = NowText();
        order.AuthMan = UserName();
    } else {
        order.AuthDate.clear();
        order.AuthMan.clear();
    }
    bool made = false;
    const QString dateText = view.DateText();
    const Result r = RunOnSet(ctx, [&](db::Connection& c) {
        Result w = WriteMarks(c, ctx, order,
                              {{QStringLiteral("CheckFlag"), QVariant::fromValue<qlonglong>(order.CheckFlag)},
                               {QStringLiteral("AuthMan"), order.AuthMan},
                               {QStringLiteral("AuthDate"), DateValue(order.AuthDate)}});
        if (w.ok && value == 1 && order.OrderType() < 10 && order.YUSFK > 0)
            w = BuildYUSFKOrder(c, order, dateText, made);
        return w;
    });
    if (!r.ok) {
        ctx.Restore(before); // the marks as stored
        view.ShowOrderFlag();
        ShowFailure(kNotDone, r);
        return;
    }
    // The form shows the bill as stored now before the message comes up:
    // the message box runs the events of the window, which must find the
    // bill whole, and nothing of the bill is touched once it is closed.
    ctx.Loaded = held->Clone();
    view.LockOrderUI(value == 1);
    view.ShowOrderFlag();
    // The auditor and audit time on the form; a bill with unsaved edits
    // keeps them on the form (showing the record again would drop them).
    if (!ctx.Changed)
        view.LoadUIFromOrder(held);
    if (value != 1)
        ui::MsgBox(QStringLiteral("单据反审核成功！"), ui::vbInformation);
    else if (held->OrderType() >= 10)
        ui::MsgBox(QStringLiteral("单据审核成功！"), ui::vbInformation);
    else if (made)
        ui::MsgBox(QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"), ui::vbExclamation);
}

void ProcExec(OrderContext& ctx, OrderView& view, long value)
{
    if (IsOperDeniedMsg(ctx.MsgID, 6))
        return;
    if (!ctx.Order) {
        ui::MsgBox(kNotStored, ui::vbExclamation);
        return;
    }
    clsOrder& order = *ctx.Order;
    if (value == 1 && order.FlagE == 1) {
        ui::MsgBox(QStringLiteral("已经执行不能再执行！"), ui::vbExclamation);
        return;
    }
    if (!HasStoredBill(ctx)) {
        ui::MsgBox(kNotStored, ui::vbExclamation);
        return;
    }
    if (order.FlagE == -1) {
        ui::MsgBox(value == 1 ? QStringLiteral("单据已经作废，无法执行！") : QStringLiteral("单据已经作废，无法反执行！"),
                   ui::vbExclamation);
        return;
    }
    const BillContent before = ctx.CopyContent(); // the document as it was
    order.FlagE = value == 1 ? 1 : 0;
    const Result r = RunOnSet(ctx, [&](db::Connection& c) {
        // Voided on another station since the form read it: stays void.
        if (Result w = CheckStoredMarks(c, order, value == 1 ? 6 : 7); !w.ok)
            return w;
        return WriteMarks(c, ctx, order, {{QStringLiteral("FlagE"), QVariant::fromValue<qlonglong>(order.FlagE)}});
    });
    if (!r.ok) {
        ctx.Restore(before);
        view.ShowOrderFlag();
        ShowFailure(kNotDone, r);
        return;
    }
    // The form shows the new state before the message box runs its events.
    ctx.Loaded = order.Clone();
    if (value == 1)
        view.LockOrderUI(true);
    view.ShowOrderFlag();
    ui::MsgBox(value == 1 ? QStringLiteral("单据执行成功！") : QStringLiteral("单据反执行成功！"), ui::vbInformation);
}

void ProcReference(OrderContext& ctx, OrderView& view, long value)
{
    if (IsOperDeniedMsg(ctx.MsgID, 6))
        return;
    if (!ctx.Order) {
        ui::MsgBox(kNotStored, ui::vbExclamation);
        return;
    }
    clsOrder& order = *ctx.Order;
    if (value == 1 && order.FlagF == 1) {
        ui::MsgBox(QStringLiteral("已经引用不能再引用！"), ui::vbExclamation);
        return;
    }
    if (!HasStoredBill(ctx)) {
        ui::MsgBox(kNotStored, ui::vbExclamation);
        return;
    }
    const BillContent before = ctx.CopyContent(); // the document as it was
    order.FlagF = value == 1 ? 1 : 0;
    const Result r = RunOnSet(ctx, [&](db::Connection& c) {
        return WriteMarks(c, ctx, order, {{QStringLiteral("FlagF"), QVariant::fromValue<qlonglong>(order.FlagF)}});
    });
    if (!r.ok) {
        ctx.Restore(before);
        view.ShowOrderFlag();
        ShowFailure(kNotDone, r);
        return;
    }
    // The form shows the new state before the message box runs its events.
    ctx.Loaded = order.Clone();
    if (value == 1)
        view.LockOrderUI(true);
    view.ShowOrderFlag();
    ui::MsgBox(value == 1 ? QStringLiteral("单据引用成功！") : QStringLiteral("单据反引用成功！"), ui::vbInformation);
}
