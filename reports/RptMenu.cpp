/*
 * Switches and reads the hidden flag of reports, and recomputes executed quantities for the orders
 * a report lists. ExecTypesOfReport decides whether a report takes part; RecalcExecuted then walks
 * the recordset and runs one bill transaction per row. Failed statements come back as a Result,
 * and an rt::Error thrown during the walk is turned into one.
 */
#include "reports/RptMenu.h"
#include "bills/record/BillTxn.h"
#include "bills/record/RelExec.h"
#include "bills/record/clsOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

Result SetAnlyHidden(db::Connection& sys, long id, bool hidden)
{
    if (!sys.Execute(QStringLiteral("Update AnlyList Set IsHide = ? Where ID = ?"), {hidden ? 1 : 0, qlonglong(id)}))
        return Result::Fail(sys.LastError());
    return Result::Ok();
}

Result LoadHiddenAnlyIDs(db::Connection& sys, QList<long>& ids)
{
    ids.clear();
    db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select ID From AnlyList Where IsHide=1 Order By ID"));
    if (!rs)
        return Result::Fail(sys.LastError());
    for (; !rs->Eof(); rs->MoveNext())
        ids << long(rt::Val(rs->Text(QStringLiteral("ID"))));
    return Result::Ok();
}

ExecTypes ExecTypesOfReport(long reportID)
{
    if (reportID == 201 || reportID == 202)
        return {41, 2};
    if (reportID == 309 || reportID == 310)
        return {31, 1};
    return {};
}

Result RecalcExecuted(db::Connection& c, long reportID, db::Recordset& rs)
{
    const ExecTypes t = ExecTypesOfReport(reportID);
    if (t.executing == 0 && t.source == 0)
        return Result::Ok();
    try {
        // The recordset may arrive standing on any row, so it is rewound first; an empty one is
        // not moved.
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString code = rs.Text(QStringLiteral("BillCode"));
            const Result r = RunBillTransaction(c, [&] {
                // The flag is updated only once the quantities have succeeded, within the same
                // transaction. The two calls take the type pair in opposite order.
                const Result exec = UpdateRelOrderExec(c, code, t.executing, t.source, clsOrder());
                return exec ? UpdateRelOrderFlag(c, code, t.source, t.executing) : exec;
            });
            if (!r)
                return Result::Fail(code + QStringLiteral("：") + r.reason, r.number);
        }
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    }
    return Result::Ok();
}
