/*
 * Decides which sub-record cells may be edited and checks and completes what was typed.
 * CheckSubCell normalises the edit text, applies MoveLimit to quantities and, on disposal sheets,
 * goes on to CheckDisposal, which asks the database what is left of the asset and holds an
 * accepted amount for SaveSubRows. SubCellChanged comes after the edit and passes the line to the
 * asset rules. The remaining functions serve the user-list cells and supply the menus as data.
 */
#include "records/InputSubRowsEdit.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/GridRows.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "records/ApprovalNames.h"
#include "records/InputAssets.h"
#include "records/InputSubRows.h"

namespace inputsub {

namespace {

const QString kLog = QStringLiteral("InputSubRows");

bool Is(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The number of a row's cell by column key; 0 when the grid has no such column.
double CellNumber(const grid::GridModel& g, int row, const char* key)
{
    const int c = g.ColIndex(QLatin1String(key));
    return c < 0 ? 0 : rt::Val(g.TextMatrix(row, c));
}

// False means the grid has no such column and nothing was set; CheckDisposal uses this to notice a
// missing SumP.
bool SetCell(grid::GridModel& g, int row, const char* key, const QString& text)
{
    const int c = g.ColIndex(QLatin1String(key));
    if (c < 0)
        return false;
    g.SetTextMatrix(row, c, text);
    return true;
}

QString N(double v) { return rt::NumText(v); }

// Empty when the layout lacks the control; MoveLimit then matches no kind and sets no limit.
QString MovementKind(const InputContext& ctx)
{
    if (!ctx.Ctrls)
        return {};
    ControlItem* item = ctx.Ctrls->GetItem(QStringLiteral("ZCIOType"));
    return item ? item->Text().trimmed() : QString();
}

// The quantity an asset line may move by the sheet's movement kind.
CellCheck MoveLimit(const QString& kind, double n, double amount, double in, double out, double stock)
{
    // A quantity equal to the limit passes. For 入库 with 10 registered and 4 already in, 6 is
    // accepted and 7 refused.
    CellCheck r;
    if (kind == QStringLiteral("入库") && n > amount - in)
        r.warning = QStringLiteral("已入库") + N(in) + QStringLiteral("本次入库不能大于 (") + N(amount - in) + QStringLiteral(")");
    else if (kind == QStringLiteral("直接领用") && n > amount - out)
        r.warning = QStringLiteral("资产登记是") + N(amount) + QStringLiteral("已经出库 ") + N(out) +
                    QStringLiteral(",本次直接领用不能大于 (") + N(amount - out) + QStringLiteral(")");
    else if (kind == QStringLiteral("出库") && n > stock)
        r.warning = QStringLiteral("库存只有") + N(stock) + QStringLiteral("本次出库不能大于 (") + N(stock) + QStringLiteral(")");
    r.refused = !r.warning.isEmpty();
    return r;
}

// What the equipment has, its quantities recomputed without the row: read
// inside a transaction that is taken back, so the check writes nothing.
struct EquipFigures {
    bool found = false;
    QString kind;
    double amountDJ = 0, price = 0, amountOut = 0, amountCZ = 0, amountHB = 0;
};

EquipFigures ReadEquipment(db::Connection& c, long objID, long rowID)
{
    EquipFigures e;
    // Only a transaction begun by this call is rolled back below, which keeps the check from
    // ending one it did not start.
    const bool own = c.BeginTrans();
    CalcEquipSBAmount(objID, 5106, rowID);
    // Has to run between the recalculation and the rollback, as the rollback also takes back the
    // recomputed quantities.
    if (db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From EquipMent Where ID=?"), {QVariant(qlonglong(objID))});
        rs && !rs->Eof()) {
        // A field the table lacks reads as 0 instead of failing.
        auto num = [&](const char* f) { return rs->HasField(QLatin1String(f)) ? rt::Val(rs->Text(QLatin1String(f))) : 0.0; };
        e.found = true;
        e.kind = rs->HasField(QStringLiteral("ZCIOType")) ? rs->Text(QStringLiteral("ZCIOType")).trimmed() : QString();
        e.amountDJ = num("AmountDJ");
        e.price = num("Price");
        e.amountOut = num("AmountOut");
        e.amountCZ = num("AmountCZ");
        e.amountHB = num("AmountHB");
    }
    if (own)
        c.RollbackTrans();
    return e;
}

CellCheck CheckDisposal(InputContext& ctx, int row, double n, CellCheck moved)
{
    grid::GridModel& g = *ctx.SubGrid;
    const long objID = long(CellNumber(g, row, "ObjID"));
    const long rowID = long(CellNumber(g, row, "ID"));
    db::Connection* c = ctx.Conn ? ctx.Conn : gDbAdo();
    // Without a connection or an ObjID the figures stay 0 and the kind empty, so neither limit
    // below applies and the result of MoveLimit stands.
    const EquipFigures e = c && objID > 0 ? ReadEquipment(*c, objID, rowID) : EquipFigures{};
    CellCheck r = moved;
    const QString head = QStringLiteral("]已处置[") + N(e.amountCZ) + QStringLiteral("]已验收[") + N(e.amountHB) +
                         QStringLiteral("]本次处置数量不能大于 (");
    // The kind stored with the equipment decides here, not the sheet's control. With 10 out, 3
    // disposed of and 2 accepted, 5 may still go and 6 is refused; 直接领用 starts from the registered
    // quantity instead.
    if (e.kind == QStringLiteral("入库")) {
        const double limit = e.amountOut - e.amountCZ - e.amountHB;
        if (n > limit)
            r = {true, QStringLiteral("该资产出库[") + N(e.amountOut) + head + N(limit) + QStringLiteral(")")};
    } else if (e.kind == QStringLiteral("直接领用")) {
        const double limit = e.amountDJ - e.amountCZ - e.amountHB;
        if (n > limit)
            r = {true, QStringLiteral("该资产登记[") + N(e.amountDJ) + head + N(limit) + QStringLiteral(")")};
    }
    // Leaves before any cell or held amount is touched, so a refusal has no effect on the line.
    if (r.refused)
        return r;
    SetCell(g, row, "Amount", N(n));
    // Ignored for a line whose ID is still empty, since rowID is then 0.
    HoldDisposal(ctx, rowID, n);
    // Uses the equipment's stored price, not the grid's Price cell: 25 times 4 gives 100. Without
    // a SumP column SumPrice is not set either.
    if (!SetCell(g, row, "SumP", N(e.price * n))) {
        WriteErrorLog(kLog, QStringLiteral("CheckSubCell"), QStringLiteral("GridType=5106"), QStringLiteral("no SumP column"));
        return r;
    }
    SetCell(g, row, "SumPrice", N(e.price * n));
    return r;
}

}  // namespace

bool MayEditSubCell(const InputContext& ctx, const QString& colKey)
{
    // Tested first, so grid type 6091 is also exempt from the asset sheet's short list.
    if (ctx.GridType == 6091)
        return true;
    if (ctx.PropType == 6) {
        for (const char* k : {"AmountEx", "ISState", "Memo", "DelReason", "BJMoney"})
            if (Is(colKey, k))
                return true;
        return false;
    }
    if (Is(colKey, "ZSCode") || Is(colKey, "JYCost"))
        return ctx.JYDone;
    return true;
}

QDate DateEditorStart(const QString& cellText, const QDate& today)
{
    QDate d = rt::IsDate(cellText.trimmed()) ? rt::CDate(cellText.trimmed()).date() : today.addDays(-1);
    // Catches the stored empty date, which is a valid date and so passes the test above.
    if (d == QDate(1901, 1, 1))
        d = today;
    return d;
}

CellCheck CheckSubCell(InputContext& ctx, int row, int col)
{
    CellCheck r;
    if (!ctx.SubGrid)
        return r;
    grid::GridModel& g = *ctx.SubGrid;
    const QString key = g.ColKey(col);
    try {
        if (Is(key, "Amount")) {
            const double amount = rt::Val(g.EditText());
            g.SetEditText(N(amount));
            // SumP is left as it is when there is no Price column; CellNumber would otherwise give
            // 0 and wipe the sum.
            if (g.ColIndex(QStringLiteral("Price")) >= 0)
                SetCell(g, row, "SumP", N(CellNumber(g, row, "Price") * amount));
        } else if (Is(key, "AmountEx")) {
            const double n = rt::Val(g.EditText());
            g.SetEditText(N(n));
            // These limits come from the line's own cells, whereas CheckDisposal reads the
            // equipment again.
            const CellCheck moved = MoveLimit(MovementKind(ctx), n, CellNumber(g, row, "Amount"),
                                              CellNumber(g, row, "AmountIn"), CellNumber(g, row, "AmountOut"),
                                              CellNumber(g, row, "AmountKC"));
            r = ctx.GridType == 5106 ? CheckDisposal(ctx, row, n, moved) : moved;
        } else if (Is(key, "BJMoney") || Is(key, "Price")) {
            g.SetEditText(N(rt::Val(g.EditText())));
        }
    } catch (const std::exception& e) {
        WriteErrorLog(kLog, QStringLiteral("grdPage_ValidateEdit"), {}, QString::fromUtf8(e.what()));
    }
    return r;
}

void SubCellChanged(InputContext& ctx, int row, int col)
{
    // Rejects header rows and rows outside the grid, so the asset rules get an existing line.
    if (!ctx.SubGrid || row < ctx.SubGrid->FixedRows() || row >= ctx.SubGrid->Rows())
        return;
    AssetRules().LineChanged(ctx, row, ctx.SubGrid->ColKey(col));
}

bool IsUserListKey(const QString& colKey)
{
    return Is(colKey, "userlistsee") || Is(colKey, "authmanlist") || Is(colKey, "userlistperm");
}

QString AppendUserName(const QString& list, const QString& picked)
{
    // A blank pick returns the list exactly as it was, without passing it through MergeNameList.
    if (picked.trimmed().isEmpty())
        return list;
    return MergeNameList(list, picked);
}

bool AppendToUserListCell(InputContext& ctx, const QString& colKey, const QString& picked)
{
    if (!ctx.SubGrid || !IsUserListKey(colKey))
        return false;
    grid::GridModel& g = *ctx.SubGrid;
    const int c = g.ColIndex(colKey);
    // The name goes to the grid's current row, so that row must still be the one the picker was
    // opened for.
    const int r = g.Row();
    if (c < 0 || r < g.FixedRows() || r >= g.Rows())
        return false;
    g.SetTextMatrix(r, c, AppendUserName(g.TextMatrix(r, c), picked));
    // True means the cell was found, even if the name was already listed and the text did not
    // change.
    return true;
}

QList<MenuEntry> SubGridMenu(long gridType)
{
    QList<MenuEntry> m{{cmdInsertRow, QStringLiteral("插入")},
                       {cmdDeleteRows, QStringLiteral("删除")},
                       {cmdShowColumns, QStringLiteral("显示隐藏列")}};
    if (gridType == 5036)
        m.append({cmdAutoStockTake, QStringLiteral("自动盘点资产")});
    return m;
}

// Same caption as in SubGridMenu but a different ID, so a handler can tell the two grids apart.
QList<MenuEntry> ApprovalGridMenu() { return {{cmdAuthColumns, QStringLiteral("显示隐藏列")}}; }

}  // namespace inputsub
