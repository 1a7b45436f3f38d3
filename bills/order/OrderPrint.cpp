/*
 * Handles the data side of printing a bill: refusing a repeated print, marking the bill as
 * executed, and preparing its lines by size. For the size print, the goods lines of the grid are
 * copied into JXC_IOCKCJBEx under a session key and then read back, joined with v_PubCJB, as the
 * recordset to print. The mark and the copied lines are each written in a transaction of their
 * own.
 */
#include "bills/order/OrderPrint.h"
#include "bills/record/BillTxn.h"
#include "core/ErrorLog.h"
#include "core/SysParm.h"
#include "goods/line/MtlGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "security/Permissions.h"
#include <QCoreApplication>
#include <QUuid>

// Refuses only in mode 0, for a bill with FlagE above 0, while PrintOne is 1. Lacking either of
// the two rights is then enough.
bool PrintOnceRefused(const clsOrder& order, long mode)
{
    if (mode != 0 || order.FlagE <= 0 || ParmSet().PrintOne != 1)
        return false;
    return IsOperDenied(1249, 1) || IsOperDenied(1073, 1);
}

Result MarkOrderPrinted(db::Connection& c, clsOrder& order, const QString& headTable)
{
    // Having nothing to mark counts as success: the setting is off, the bill is void, or it has no
    // stored ID.
    if (ParmSet().PrintExec != 1 || order.FlagE <= -1 || order.ID <= 0)
        return {};
    if (!db::IsSqlIdentifier(headTable))
        return Result::Fail(QStringLiteral("表名无效：") + headTable);
    const long id = order.ID;
    const long type = order.OrderType();
    const Result r = RunBillTransaction(c, [&]() -> Result {
        // The bill of that type and ID; a void row stays void.
        if (!c.Execute(QStringLiteral("Update %1 Set FlagE=1 Where ID=? And OrderType=? And FlagE>-1").arg(headTable),
                       {QVariant(qlonglong(id)), QVariant(qlonglong(type))}, 600))
            return DbFail(c, QStringLiteral("打印标记"));
        return {};
    });
    if (r)
        order.FlagE = order.FlagE + 1;
    return r;
}

bool PrintsSizes(const OrderContext& ctx)
{
    return ctx.PrintCM != 0 &&
           (ctx.LineTable == QLatin1String("JXC_IOCKCJB") || ctx.LineTable == QLatin1String("JXC_OrderCJB"));
}

bool SizeColumns(const grid::GridModel& g, int& first, int& last)
{
    first = last = -1;
    if (g.Rows() < 1)
        return false;
    for (int c = g.FixedCols(); c < g.Cols(); ++c)
        if (g.TextMatrix(0, c).startsWith(QStringLiteral("尺码"))) {
            first = c;
            break;
        }
    if (first < 0)
        return false;
    // SizeEx closes the size block. If sizes start at column 6 and SizeEx is column 12, the range
    // is 6 to 11; without SizeEx to the right of first, it runs to the last column.
    const int sizeEx = g.ColIndex(QStringLiteral("SizeEx"));
    last = sizeEx > first ? sizeEx - 1 : g.Cols() - 1;
    return true;
}

QString PrintSessionKey()
{
    // Created on the first call and kept until the program ends, so every print of one run shares
    // the key.
    static const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key;
}

Result GetSizePrintLines(db::Connection& c, const OrderContext& ctx, const QString& session, db::RecordsetPtr& out)
{
    out.reset();
    const grid::GridModel* g = ctx.grdPage;
    if (!g || !ctx.Order)
        return Result::Fail(QStringLiteral("没有单据"));
    int first = -1, last = -1;
    // Without size columns first stays -1, and the lines are still written, just without size
    // values.
    SizeColumns(*g, first, last);
    const Result written = RunBillTransaction(c, [&]() -> Result {
        // Clearing the session's earlier rows keeps a second print from doubling them. It shares
        // the transaction with the inserts, so a failure brings the old rows back.
        if (!c.Execute(QStringLiteral("Delete From JXC_IOCKCJBEx Where SessionID=?"), {QVariant(session)}, 600))
            return DbFail(c, QStringLiteral("尺码打印"));
        // The condition is never true, so this opens an empty recordset that serves only for
        // adding rows.
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJBEx Where 1=-1"), 300);
        if (!rs)
            return DbFail(c, QStringLiteral("尺码打印"));
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            const clsMtlPtr m = RowMtl(*g, r);
            if (!m)
                continue;
            rs->AddNew();
            m->Serial(false, *rs);
            // Fields are numbered by position, not by heading: the column at first goes to 1M, the
            // one two further right to 3M.
            if (first >= 0)
                for (int col = first, k = 1; col <= last; ++col, ++k) {
                    const QString field = QString::number(k) + u'M';
                    if (rs->FieldIndex(field) < 0) {
                        // A size beyond the table's last numbered field.
                        WriteErrorLog("dlgOrder", QStringLiteral("GetSubRsEx"), field, QStringLiteral("字段不存在"));
                        continue;
                    }
                    rs->SetValue(field, rt::Val(g->TextMatrix(r, col)));
                }
            // Set after Serial, so these values stand whatever it wrote to the same fields.
            rs->SetValue(QStringLiteral("BillCode"), ctx.Order->Code);
            rs->SetValue(QStringLiteral("PerJS"), m->PerJS());
            rs->SetValue(QStringLiteral("SessionID"), session);
            rs->Update();
        }
        return {};
    });
    if (!written)
        return written;
    // The left join keeps lines whose CLCode has no match in the view; their GroupName is null.
    QString sql = QStringLiteral("SELECT J.*, J.OriginPrice*J.Amount As SumHK, V.GroupName FROM JXC_IOCKCJBEx AS J "
                                 "LEFT JOIN v_PubCJB AS V ON J.CLCode = V.Code Where J.SessionID=? And J.BillCode=?");
    // The type conditions narrow only what is read back; the table still holds all copied lines.
    if (ctx.OrderType == 58)
        sql += QStringLiteral(" And J.IsZZCX=0");
    if (ctx.OrderType == 57)
        sql += QStringLiteral(" And J.IOType<0");
    sql += QStringLiteral(" Order By J.OrderNo");
    out = c.OpenRecordset(sql, {QVariant(session), QVariant(ctx.Order->Code)}, 300);
    if (!out)
        return DbFail(c, QStringLiteral("尺码打印"));
    return {};
}
