// The save command of the bill form and the transactions that write a bill.
#include "bills/order/OrderOps.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderOpsDetail.h"
#include "bills/record/AvgCost.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "bills/record/RelExec.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlStock.h"
#include "grids/GridSelect.h"
#include "lookup/OrderCode.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include <QDate>
#include <QDateTime>
#include <cmath>

namespace orderops {

ContextSnapshot::ContextSnapshot(const OrderContext& ctx)
{
    m_hadOrder = bool(ctx.Order);
    if (ctx.Order)
        m_order = std::make_shared<clsOrder>(*ctx.Order);
    m_loadedID = ctx.LoadedID;
    m_changed = ctx.Changed;
    m_rePrice = ctx.RePrice;
    if (const grid::GridModel* g = ctx.grdPage) {
        m_rows = g->Rows();
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            if (clsMtlPtr line = RowMtl(*g, r))
                m_lines.emplace_back(r, *line);
            else if (auto fee = g->RowObject<clsFee>(r))
                m_fees.emplace_back(r, *fee);
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c)
                cells << g->TextMatrix(r, c);
            m_cells.push_back(cells);
        }
    }
}

void ContextSnapshot::Restore(OrderContext& ctx) const
{
    if (m_hadOrder && ctx.Order)
        *ctx.Order = *m_order;
    ctx.LoadedID = m_loadedID;
    ctx.Changed = m_changed;
    ctx.RePrice = m_rePrice;
    grid::GridModel* g = ctx.grdPage;
    if (!g || g->Rows() != m_rows)
        return;
    for (const auto& [row, line] : m_lines)
        if (clsMtlPtr now = RowMtl(*g, row))
            *now = line;
    for (const auto& [row, fee] : m_fees)
        if (auto now = g->RowObject<clsFee>(row))
            *now = fee;
    int i = 0;
    for (int r = g->FixedRows(); r < g->Rows() && i < int(m_cells.size()); ++r, ++i) {
        const QStringList& cells = m_cells[size_t(i)];
        for (int c = 0; c < g->Cols() && c < cells.size(); ++c)
            if (g->TextMatrix(r, c) != cells[c])
                g->SetTextMatrix(r, c, cells[c]);
    }
}

QList<clsMtlPtr> GridLines(const OrderContext& ctx)
{
    QList<clsMtlPtr> lines;
    if (const grid::GridModel* g = ctx.grdPage)
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            if (clsMtlPtr line = RowMtl(*g, r))
                lines << line;
    return lines;
}

Result RunOnSet(OrderContext& ctx, const std::function<Result(db::Connection&)>& body)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    ContextSnapshot snapshot(ctx);
    ui::BusyScope busy;
    const Result r = RunBillTransaction(*c, [&] { return body(*c); });
    if (!r.ok)
        snapshot.Restore(ctx);
    return r;
}

void ShowNotices(const BillWriteOutcome& out)
{
    for (const QString& n : out.notices)
        ui::MsgBox(n, ui::vbInformation);
}

void OpenGenerated(const OrderContext& ctx, const BillWriteOutcome& out)
{
    for (const clsOrderPtr& o : out.generated)
        if (o)
            OpenOrderForm(o, o->OrderType(), ctx.MsgID, false);
}

void ShowFailure(const QString& head, const Result& r)
{
    QString text = head;
    if (!r.reason.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\r")) + r.reason;
    if (!text.isEmpty())
        ui::MsgBox(text, ui::vbExclamation);
}

QString UserName()
{
    return LoginUser().UserName;
}

QString HeadTableOf(const OrderContext& ctx, const clsOrder& order)
{
    return ctx.HeadTable.isEmpty() ? GetOrderTableName(order.OrderType()) : ctx.HeadTable;
}

QString NowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

Result CheckStoredMarks(db::Connection& c, const clsOrder& order, int oper)
{
    const QString table = GetOrderTableName(order.OrderType());
    if (!db::IsSqlIdentifier(table) || order.ID == 0)
        return Result::Ok();
    QString sql = QStringLiteral("Select CheckFlag, FlagE From ") + table + QStringLiteral(" Where OrderType=? And ID=?");
    if (c.Kind() == db::KindServer)
        sql += QStringLiteral(" For Update");
    db::RecordsetPtr rs = c.OpenRecordset(sql, QVariantList{qlonglong(order.OrderType()), qlonglong(order.ID)});
    if (!rs)
        return DbFail(c);
    if (rs->Eof())
        return Result::Ok();
    const long check = long(rt::Val(rs->Text(QStringLiteral("CheckFlag"))));
    const long flagE = long(rt::Val(rs->Text(QStringLiteral("FlagE"))));
    rs.reset();
    if (oper == 4 || oper == 9) {
        // Another station may have made a bill from this one since the form asked.
        QString list;
        bool has = false;
        if (Result y = IsHasYY(c, order, list, has); !y.ok)
            return y;
        if (has)
            return Result::Fail((oper == 4 ? QStringLiteral("该单据已被引用，无法修改或删除！")
                                           : QStringLiteral("该单据已被引用，无法作废！")) +
                                QStringLiteral("\r") + list);
    }
    switch (oper) {
    case 3:
        if (flagE == -1)
            return Result::Fail(QStringLiteral("单据已经作废，不能修改!"));
        if (check == 1)
            return Result::Fail(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！"));
        if (flagE > 0)
            return Result::Fail(QStringLiteral("该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！"));
        break;
    case 4:
        if (check == 1)
            return Result::Fail(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！"));
        if (flagE >= 1)
            return Result::Fail(QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！"));
        break;
    case 9:
        if (flagE == -1)
            return Result::Fail(QStringLiteral("单据已经作废！"));
        break;
    case 6:
        if (flagE == -1)
            return Result::Fail(QStringLiteral("单据已经作废，无法执行！"));
        break;
    case 7:
        if (flagE == -1)
            return Result::Fail(QStringLiteral("单据已经作废，无法反执行！"));
        break;
    default:
        break;
    }
    return Result::Ok();
}

} // namespace orderops

using namespace orderops;

namespace {

// The day a bill's number is counted in: its date, or today when it has none that reads.
QString NumberDate(const clsOrder& order)
{
    const QString d = order.BillDate.trimmed().left(10);
    return QDate::fromString(d, QStringLiteral("yyyy-MM-dd")).isValid() ? d : QString();
}

// Inserts the header; a number another station stored meanwhile is replaced
// by the next free one and the insert tried again.
Result InsertHeader(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out)
{
    clsOrder& order = *ctx.Order;
    const QString first = order.Code;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const Result r = AddNewOrder(c, order);
        if (r.ok || r.number != errOrderCodeTaken) {
            if (r.ok && order.Code != first)
                out.notices << QStringLiteral("单据编号[%1]已被占用，已改为[%2]。").arg(first, order.Code);
            return r;
        }
        OrderCodeRequest req;
        req.isBill = true;
        req.orderType = order.OrderType();
        req.preCode = ctx.PreCode;
        req.format = ctx.Format;
        req.date = NumberDate(order);
        req.userID = LoginUser().UserID;
        QString code;
        const Result taken = TakeOrderCode(&c, req, code);
        if (!taken.ok)
            return taken;
        if (code.isEmpty() || code == order.Code)
            return Result::Fail(QStringLiteral("单据编号[%1]已被占用，无法取得新的编号").arg(order.Code),
                                errOrderCodeTaken);
        order.Code = code;
    }
    return Result::Fail(QStringLiteral("单据编号[%1]已被占用，无法取得新的编号").arg(order.Code), errOrderCodeTaken);
}

bool IsStockBill(const OrderContext& ctx)
{
    return ctx.PropType == 1 && ctx.OrderType > 10;
}

// The line rewrite (which locks the stock rows of the old and new pairs
// first), then the stock check of every pair before the commit.
Result WriteLines(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out)
{
    for (const clsMtlPtr& line : GridLines(ctx))
        line->BillCode = ctx.Order->Code;
    QList<StockMove> moves;
    Result r = SaveProp(c, ctx, &out.generated, &moves);
    if (!r.ok)
        return r;
    if (IsStockBill(ctx)) {
        r = CheckStockInTransaction(c, ctx.Order->Code, moves);
        if (!r.ok)
            return r;
    }
    return UpdateCrmInfoByOrder(c, *ctx.Order);
}

} // namespace

Result SaveNewBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out)
{
    if (!ctx.Order)
        return Result::Fail(QStringLiteral("还未选定单据"));
    ctx.Order->ObjID = ctx.ObjID ? ctx.ObjID : ctx.Order->ObjID;
    const Result r = InsertHeader(c, ctx, out);
    if (!r.ok)
        return r;
    return WriteLines(c, ctx, out);
}

Result SaveStoredBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out)
{
    if (!ctx.Order)
        return Result::Fail(QStringLiteral("还未选定单据"));
    clsOrder& order = *ctx.Order;
    Result r = CheckStoredMarks(c, order, 3);
    if (!r.ok)
        return r;
    QString later;
    bool hasLater = false;
    r = IsHasNextOrder(c, order, later, hasLater);
    if (!r.ok)
        return r;
    r = EditOrder(c, order);
    if (!r.ok)
        return r;
    if (hasLater) {
        out.notices << QStringLiteral("已保存主表部分内容，商品出入库信息无法保存！") + QStringLiteral("\r") + later;
        return UpdateCrmInfoByOrder(c, order);
    }
    return WriteLines(c, ctx, out);
}

bool IsValidMtl(OrderContext& ctx, OrderView& view)
{
    const bool onlyWarn = SysSetting().AutoCKTip == 0;
    ui::ProgressScope progress(QStringLiteral("开始检验数据！"));
    grid::GridModel* g = ctx.grdPage;
    const long type = ctx.OrderType;
    if (!g || !ctx.Order || ((type < 11 || type > 59) && ctx.MsgID != 1164) || type == 56 || type == 58)
        return true;
    clsOrder& order = *ctx.Order;

    // Zero quantities refuse; rows without code and name go (bottom-up, so a
    // removed row does not move the rows still to visit).
    for (int r = g->Rows() - 1; r >= g->FixedRows(); --r) {
        clsMtlPtr line = RowMtl(*g, r);
        if (!line)
            continue;
        if (!line->Code.isEmpty() && line->Amount() == 0) {
            ui::MsgBox(QStringLiteral("商品[") + line->Code + QStringLiteral("]数量为0,请输入数量或者删除！"),
                       ui::vbExclamation);
            g->SetRow(r);
            view.SelectLine(r);
            return onlyWarn;
        }
        if (line->Code.isEmpty() && line->Name.isEmpty())
            g->RemoveItem(r);
    }

    auto itemText = [&](const QString& key, QString& target) {
        if (ctx.mCtrlItems)
            if (ControlItem* item = ctx.mCtrlItems->GetItem(key))
                target = item->Text();
    };
    QList<StockLineCheck> checks;
    QList<int> rowOf;
    const int rows = g->Rows();
    for (int r = g->FixedRows(); r < rows; ++r) {
        clsMtlPtr line = RowMtl(*g, r);
        if (!line)
            continue;
        line->BillCode = order.Code;
        if (line->Code.isEmpty())
            continue;
        auto add = [&](const QString& warehouse, int direction) {
            checks << StockLineCheck{warehouse, line, direction};
            rowOf << r;
        };
        if (type == 55) {
            if (order.InOutType == -1) {
                itemText(QStringLiteral("InCK"), order.OutCK);
                add(order.OutCK, -1);
            } else if (order.InOutType == 1) {
                itemText(QStringLiteral("InCK"), order.InCK);
                add(order.InCK, 1);
            }
        } else if (type == 57) {
            add(order.InCK, 1);
            add(order.OutCK, -1);
        } else if (type == 2103 || type == 2203 || type == 2403) {
            if (!line->IsSaved)
                add(SysSetting().DftCK, -1);
        } else if (order.InOutType == 1) {
            add(order.InCK, 1);
        } else {
            add(order.OutCK, -1);
        }
        progress.SetValue(rows > 1 ? int(std::lround(r * 100.0 / (rows - 1))) : 100);
    }
    int failed = -1;
    const bool ok = IsValidMtlLines(checks, &failed);
    if (!ok && failed >= 0 && failed < rowOf.size()) {
        g->SetRow(rowOf[failed]);
        view.SelectLine(rowOf[failed]);
    }
    for (int i = 0; i < checks.size(); ++i)
        if (checks[i].line->KCFlag != 0 && g->Cols() > g->FixedCols())
            g->SetCell(grid::cpBackColor, qint64(0xB58BFA), rowOf[i], g->FixedCols(), rowOf[i], g->Cols() - 1);
    return ok || onlyWarn;
}

bool ProcSaveOrder(OrderContext& ctx, OrderView& view, int mode)
{
    if (ctx.HotelMode) {
        ShowNotBuilt(QStringLiteral("餐饮酒店"));
        return false;
    }
    if (!ctx.Order) {
        ui::MsgBox(QStringLiteral("还未选定单据，请先增加或选择单据！"), ui::vbExclamation);
        return false;
    }
    clsOrder& order = *ctx.Order;
    if (order.CheckFlag == 1) {
        ui::MsgBox(QStringLiteral("单据已经审核过，不能修改!"), ui::vbInformation);
        return false;
    }
    if (order.FlagE == -1 && order.ID != 0) {
        ui::MsgBox(QStringLiteral("单据已经作废，不能修改!"), ui::vbInformation);
        return false;
    }
    if (!SaveUIToOrder(ctx, view, order))
        return false;
    if (ctx.ChildGridType > 0 && (!ctx.grdPage || ctx.grdPage->Rows() <= ctx.grdPage->FixedRows())) {
        ui::MsgBox(QStringLiteral("单据没有数据，将无法保存！"), ui::vbExclamation);
        return false;
    }
    if (ctx.PropType == 1) {
        if (!IsValidMtl(ctx, view))
            return false;
    } else if (ctx.PropType == 4 || ctx.OrderType == 5101) {
        if (GridGetColSum(ctx.grdPage, QStringLiteral("DebitMoney")) !=
            GridGetColSum(ctx.grdPage, QStringLiteral("CreditMoney"))) {
            ui::MsgBox(QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"), ui::vbExclamation);
            return false;
        }
    }
    if (ctx.mCtrlItems && !IsValidData(*ctx.mCtrlItems))
        return false;

    bool saved = false;
    if (order.ID != 0) {
        // Writing a stored bill is its edit, under the edit right.
        if (IsOperDeniedMsg(ctx.MsgID, 3))
            return false;
        saved = EditStoredBill(ctx, view, false);
    } else {
        BillWriteOutcome out;
        const Result r = RunOnSet(ctx, [&](db::Connection& c) { return SaveNewBill(c, ctx, out); });
        if (!r.ok) {
            ShowFailure(QStringLiteral("保存失败"), r);
            return false;
        }
        saved = true;
        ctx.Changed = false;
        ctx.Saved = true;
        ctx.CKChanged = false;
        ctx.Loaded = ctx.Order->Clone();
        ctx.LoadedID = ctx.Order->ID;
        view.SetCodeText(ctx.Order->Code);
        ShowNotices(out);
        ui::MsgBox(QStringLiteral("已经成功保存到数据库中!"), ui::vbInformation);
        OpenGenerated(ctx, out);
    }
    if (!saved)
        return false;
    if (mode != 0)
        ProcOrder(ctx, view, 2, true);
    return true;
}
