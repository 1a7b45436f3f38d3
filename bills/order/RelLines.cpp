/*
 * Turns the rows picked in a related-bill list into rows of the bill form's grid.
 * InsertRelOrderInfo sends each selected row to one of three inserters: goods lines for forms
 * below type 60, fee rows for the others, where a source of type 101 is first resolved to the
 * bills it names. Each inserter opens its query, refuses what the grid already takes, appends the
 * rows and runs the price calculation once at the end. The helpers raise rt::Error; the inserters
 * log it and answer false, so a std::exception does not reach their caller.
 */
#include "bills/order/RelLines.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/BillTax.h"
#include "bills/record/clsFee.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridLoad.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "trees/GroupTree.h"
#include <QHash>
#include <algorithm>
#include <exception>

namespace {

const char* const kForm = "dlgOrder";

// Logs the current failure under the procedure's name.
void LogFailure(const std::exception& e, const char* proc)
{
    // The log call gets just the form and the procedure name, so the failure itself has to be put
    // into rt::Err() before it.
    rt::Err().Set(e);
    WriteErrorLog(kForm, QString::fromLatin1(proc));
}

// A statement of the account set, or an rt::Error with the database's reason.
db::RecordsetPtr Open(const QString& sql, const QVariantList& params)
{
    db::Connection* c = gDbAdo();
    if (!c)
        rt::Raise(rt::errObjectNotSet, QStringLiteral("没有打开的账套"));
    db::RecordsetPtr rs = c->OpenRecordset(sql, params);
    // Raising here spares the callers a null test. The message carries the statement with its
    // placeholders, not the bound values.
    if (!rs)
        rt::Raise(rt::errDatabase, c->LastError() + QStringLiteral(" [") + sql + QLatin1Char(']'));
    return rs;
}

// A table name cannot be bound as a parameter and is joined into the statement, so it must pass as
// a plain identifier first. An empty name means the bill type has no table.
void CheckTable(const QString& table, long orderType)
{
    if (table.isEmpty() || !db::IsSqlIdentifier(table))
        rt::Raise(rt::errInvalidCall, QStringLiteral("单据类型%1没有对应的表").arg(orderType));
}

// The row to fill next: the last data row when it is still free (no line and
// no text), otherwise a new row after the last one.
int AppendLineRow(grid::GridModel& g)
{
    const int last = g.Rows() - 1;
    if (last >= g.FixedRows() && !g.IsTotalsRow(last)) {
        bool free = true;
        if (g.HasRowObject(last)) {
            // A row whose object is not a goods line, such as a fee, gives no line here and so
            // counts as taken.
            const clsMtlPtr line = RowMtl(g, last);
            free = line && line->Code.isEmpty();
        }
        // Fixed columns are left out of the test, so text in them does not make a row count as
        // filled.
        for (int c = g.FixedCols(); free && c < g.Cols(); ++c)
            if (!g.TextMatrix(last, c).trimmed().isEmpty())
                free = false;
        if (free)
            return last;
    }
    g.SetRows(g.Rows() + 1);
    return g.Rows() - 1;
}

// The fields of the current record by lower-case name, as cell texts.
QHash<QString, QString> RecordTexts(const db::Recordset& rs)
{
    QHash<QString, QString> out;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString name = rs.FieldName(i).toLower();
        // When a query returns the same field name twice, the first one wins.
        if (!out.contains(name))
            out.insert(name, GridCellText(rs.Value(i)));
    }
    return out;
}

// Writes the fields into the data columns of the row by key; BCSFMoney stays
// empty for the operator, a column naming no field stays empty.
void FillFeeRow(grid::GridModel& g, int row, const QHash<QString, QString>& fields)
{
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        const QString key = g.ColKey(c).toLower();
        if (key.isEmpty() || key == u"bcsfmoney") {
            g.SetTextMatrix(row, c, QString());
            continue;
        }
        g.SetTextMatrix(row, c, fields.value(key));
    }
}

// Builds the fee object from the cells, so the row must be filled before this is called. The
// source type is set again after the read, so that it holds whatever the read put there.
void HangFee(grid::GridModel& g, int row, long lngOrderType)
{
    auto fee = std::make_shared<clsFee>();
    fee->RelOrderType = lngOrderType;
    GetFeeFromGridByRow(g, row, *fee);
    fee->RelOrderType = lngOrderType;
    g.SetRowObject<clsFee>(row, fee);
}

} // namespace

long FirstRelLineID(const OrderContext& ctx)
{
    // Starting at 0 keeps the result negative even when all stored IDs are positive. With a
    // smallest table ID of 12 and grid lines -1 and -2, low ends at -2 and the answer is -3.
    long low = 0;
    if (!ctx.LineTable.isEmpty())
        low = std::min(low, GetMinID(gDbAdo(), ctx.LineTable, QStringLiteral("ID")));
    if (const grid::GridModel* g = ctx.grdPage) {
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            if (const clsMtlPtr line = RowMtl(*g, r))
                low = std::min(low, long(line->ID));
    }
    return low - 1;
}

// Looks in three places because a row may carry the source code in its cell, its goods line or its
// fee object; a grid without the RelBillCode column is still covered by the objects. The
// comparison is exact, so callers pass the code as it is stored.
bool IsRelBillInGrid(const grid::GridModel& g, const QString& sCode)
{
    const int col = g.ColIndex(QStringLiteral("RelBillCode"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (col >= 0 && g.TextMatrix(r, col) == sCode)
            return true;
        if (const clsMtlPtr line = RowMtl(g, r); line && line->RelBillCode == sCode)
            return true;
        if (const auto fee = g.RowObject<clsFee>(r); fee && fee->RelBillCode == sCode)
            return true;
    }
    return false;
}

bool InsertRelOrderInfo(OrderContext& ctx, OrderView& view, grid::GridModel& grdSrc)
{
    try {
        const int codeCol = grdSrc.ColIndex(QStringLiteral("Code"));
        const int typeCol = grdSrc.ColIndex(QStringLiteral("OrderType"));
        if (codeCol < 0 || typeCol < 0)
            rt::Raise(rt::errBadIndex, QStringLiteral("来源单据表缺少Code或OrderType列"));
        // A row refused or failed inside an inserter does not stop the loop: the inserter has
        // shown or logged it, and the next row is taken. The answer true therefore means that the
        // selection was gone through, not that lines were added.
        std::vector<int> rows = grdSrc.SelectedRowList();
        for (int r : rows) {
            if (r < grdSrc.FixedRows() || r >= grdSrc.Rows() || grdSrc.IsTotalsRow(r))
                continue;
            const QString sCode = grdSrc.TextMatrix(r, codeCol).trimmed();
            const long type = long(rt::Val(grdSrc.TextMatrix(r, typeCol)));
            if (sCode.isEmpty())
                continue;
            // The type of the form being filled decides between goods and fee lines; the type of
            // the source row only picks the table to read.
            if (ctx.OrderType < 60) {
                InsertMtlByRelOrder(ctx, view, sCode, type);
            } else if (type == 101) {
                db::RecordsetPtr rs =
                    Open(QStringLiteral("Select * From v_JXC_SQDetail Where BillCode =?"), {sCode});
                // The bills named by the requisition are copied out and the recordset closed
                // before the first insert, because each InsertFeeBySQD opens a query of its own.
                QList<QPair<QString, long>> listed;
                for (; !rs->Eof(); rs->MoveNext())
                    listed.append({rs->Text(QStringLiteral("RelBillCode")), long(rt::Val(rs->Text(QStringLiteral("RelOrderType"))))});
                rs->Close();
                for (const auto& l : listed)
                    InsertFeeBySQD(ctx, view, l.first, l.second);
            } else {
                InsertFeeByRelOrder(ctx, view, sCode, type);
            }
        }
        return true;
    } catch (const std::exception& e) {
        LogFailure(e, "InsertRelOrderInfo");
        return false;
    }
}

// Takes the open lines of one source bill, or with lID not 0 just that line. sCLCode matters only
// in the second case, for the test against goods already in the grid.
bool InsertMtlByRelOrder(OrderContext& ctx, OrderView&, const QString& sCode, long lngOrderType,
                         const QString& sCLCode, long lID)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g)
        return false;
    try {
        const QString table = GetOrderDetailTableName(lngOrderType);
        CheckTable(table, lngOrderType);
        // Fully executed lines are not offered: Amount 10 with AmountExec 10 is left out, while 10
        // with an empty AmountExec counts as fully open.
        QString sql = QStringLiteral("Select * From ") + table +
                      QStringLiteral(" Where (Amount-COALESCE(AmountExec,0)>0) And BillCode =?");
        QVariantList params{sCode};
        if (lID != 0) {
            sql += QStringLiteral(" And ID=?");
            params << qlonglong(lID);
        }
        db::RecordsetPtr rs = Open(sql, params);

        if (IsRelBillInGrid(*g, sCode)) {
            // A whole bill is refused as soon as one row comes from it. A single line may still
            // follow, but its goods code is compared with every row of the grid, not only with the
            // rows of this bill.
            if (lID == 0) {
                ui::MsgBox(QStringLiteral("不能重复引用单据！"), ui::vbExclamation);
                return false;
            }
            const int codeCol = g->ColIndex(QStringLiteral("CLCode"));
            for (int r = g->FixedRows(); r < g->Rows(); ++r) {
                const clsMtlPtr line = RowMtl(*g, r);
                if ((codeCol >= 0 && g->TextMatrix(r, codeCol) == sCLCode) || (line && line->Code == sCLCode)) {
                    ui::MsgBox(QStringLiteral("不能重复引用商品资料！"), ui::vbExclamation);
                    return false;
                }
            }
        }

        // Read once before the loop and then counted down, so three new lines starting at -3 get
        // -3, -4 and -5 without another look at the table.
        long nextID = FirstRelLineID(ctx);
        bool added = false;
        for (; !rs->Eof(); rs->MoveNext()) {
            auto line = std::make_shared<clsMtl>();
            line->Serial(true, *rs);
            // The new line takes what the source still has open: 10 ordered and 4 executed give a
            // line of 6. The executed amount is reset further down, because nothing of the new
            // line has been executed yet.
            const double open =
                rt::Val(rs->Text(QStringLiteral("Amount"))) - rt::Val(rs->Text(QStringLiteral("AmountExec")));
            line->UnAmountExec = open;
            line->SetAmount(open);
            // A line from a goods bill becomes a new, unsaved line linked to its source. Lines of
            // other source types skip this and keep the ID and marks they were read with.
            if (lngOrderType < 60) {
                line->RelLineID = line->ID; // the source line, before the line gets its temporary ID
                line->ID = int(nextID--);
                line->RelOrderType = int(lngOrderType);
                line->RelBillCode = sCode;
                line->PreID = 0;
                line->AmountExec = 0;
                line->CheckFlag = 0;
                line->IsSaved = false;
                line->BillCode = ctx.Order ? ctx.Order->Code : QString();
            }
            // The tax step comes after the open amount is set and before the grid is filled, so
            // that it works on the final quantity and its changes reach the cells.
            ApplyBillTax(ctx.AddsTax, *line);
            const int row = AppendLineRow(*g);
            try {
                UpdateMtlToGrid(*g, line, row, true);
                if (lngOrderType < 60) {
                    const int amountCol = g->ColIndex(QStringLiteral("Amount"));
                    if (amountCol >= 0)
                        g->SetTextMatrix(row, amountCol, rt::NumText(line->Amount()));
                    const int idCol = g->ColIndex(QStringLiteral("ID"));
                    if (idCol >= 0)
                        g->SetTextMatrix(row, idCol, QString::number(line->ID));
                    const int keepID = line->ID;
                    const double keepSale = line->SalePrice;
                    // The row is read back so that line and cells agree. The read can replace ID
                    // and SalePrice, which is why both are saved before it and restored after it.
                    UpdateGridRowToMtl(*g, row, *line);
                    line->ID = keepID; // the reader takes only stored IDs
                    line->SalePrice = keepSale;
                    g->SetRowObject<clsMtl>(row, line);
                }
            } catch (const rt::Error& e) {
                // A missing column or item is logged and the row stays, so one incomplete grid
                // layout does not end the whole reference. Any other error goes to the outer catch
                // and stops the loop.
                if (e.number() != rt::errBadIndex && e.number() != rt::errItemNotFound)
                    throw;
                LogFailure(e, "InsertMtlByRelOrder");
            }
            added = true;
        }
        rs->Close();
        CalcOrderMtlPrice(ctx);
        if (ctx.Order)
            ctx.Order->HasRelOrder = true;
        // The form counts as changed only when a row was really added; a source without open lines
        // still answers true.
        if (added)
            ctx.Changed = true;
        return true;
    } catch (const std::exception& e) {
        LogFailure(e, "InsertMtlByRelOrder");
        return false;
    }
}

bool InsertFeeByRelOrder(OrderContext& ctx, OrderView&, const QString& sCode, long lngOrderType)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g)
        return false;
    try {
        const QString table = GetOrderTableName(lngOrderType);
        CheckTable(table, lngOrderType);
        db::RecordsetPtr rs = Open(QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code =?"), {sCode});
        if (IsRelBillInGrid(*g, sCode)) {
            ui::MsgBox(QStringLiteral("不能重复引用单据！"), ui::vbExclamation);
            return false;
        }
        bool added = false;
        for (; !rs->Eof(); rs->MoveNext()) {
            QHash<QString, QString> f = RecordTexts(*rs);
            const auto num = [&](const char* k) { return rt::Val(f.value(QString::fromLatin1(k))); };
            // The four amounts are taken before the inserts below, because ysfmoney is then
            // replaced by a sum. With total 1000, advance 200, paid 300 and back 50, ysfmoney
            // becomes 500 and wsfmoney 450.
            const double total = num("totalprice"), advance = num("yusfk"), paid = num("ysfmoney"), back = num("ytmoney");
            // YSFMoney shows what was settled so far, the advance included.
            f.insert(QStringLiteral("ysfmoney"), rt::NumText(advance + paid));
            f.insert(QStringLiteral("sysfmoney"), rt::NumText(advance + paid));
            // The source bill's own code and date become the related ones of the fee row.
            // IsRelBillInGrid finds the code there when the same bill is picked again.
            f.insert(QStringLiteral("relbillcode"), f.value(QStringLiteral("code")));
            f.insert(QStringLiteral("relbilldate"), f.value(QStringLiteral("billdate")));
            f.insert(QStringLiteral("reltotalprice"), rt::NumText(total));
            f.insert(QStringLiteral("wsfmoney"), rt::NumText(total - advance - paid - back));
            const int row = AppendLineRow(*g);
            FillFeeRow(*g, row, f);
            HangFee(*g, row, lngOrderType);
            added = true;
        }
        rs->Close();
        CalcOrderFeePrice(ctx, QString());
        if (added)
            ctx.Changed = true;
        return true;
    } catch (const std::exception& e) {
        LogFailure(e, "InsertFeeByRelOrder");
        return false;
    }
}

// sCode is the code of the bill the requisition row refers to, not the code of the requisition
// itself. Unlike InsertFeeByRelOrder, the amounts are shown as the view returns them, without any
// calculation here.
bool InsertFeeBySQD(OrderContext& ctx, OrderView&, const QString& sCode, long lngOrderType)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g)
        return false;
    try {
        db::RecordsetPtr rs = Open(QStringLiteral("Select * From v_JXC_SQDetail Where RelBillCode =?"), {sCode});
        if (IsRelBillInGrid(*g, sCode)) {
            ui::MsgBox(QStringLiteral("不能重复引用单据！"), ui::vbExclamation);
            return false;
        }
        bool added = false;
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = AppendLineRow(*g);
            FillFeeRow(*g, row, RecordTexts(*rs));
            HangFee(*g, row, lngOrderType);
            added = true;
        }
        rs->Close();
        CalcOrderFeePrice(ctx, QString());
        if (added)
            ctx.Changed = true;
        return true;
    } catch (const std::exception& e) {
        LogFailure(e, "InsertFeeBySQD");
        return false;
    }
}
