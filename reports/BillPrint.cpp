/*
 * Reads saved bills with their print parameters and runs them through report templates without a
 * preview. PrintOrder handles one bill: OpenBillPrintData gathers header, lines and parameters,
 * then the caller's control opens the template, takes the data, fills and prints, and the first
 * step that fails ends the run. A batch uses two separate calls, CheckBatchTemplate for the
 * template and OpenBillBatch for the rows. The remaining functions fill the template combo of a
 * bill type and give the group condition for report statements.
 */
#include "reports/BillPrint.h"
#include "bills/record/PrintData.h"
#include "bills/record/clsOrder.h"
#include "controls/ComboList.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/forms/Intrinsics.h"
#include "platform/report/ReportControl.h"
#include "reports/RptSheet.h"
#include "security/Permissions.h"
#include <QFileInfo>

namespace {

// Hands r back unchanged, so a caller can log and return in one statement; a success writes
// nothing.
Result Logged(const QString& proc, const Result& r)
{
    if (!r)
        WriteErrorLog("mdlRpt", proc, {}, r.reason);
    return r;
}

// Reads the connection's last error, so it belongs directly after the failed call, before another
// statement runs. Without an error text, what stands alone and the colon is left out.
QString Failed(db::Connection& c, const QString& what)
{
    const QString why = c.LastError();
    return why.isEmpty() ? what : what + QStringLiteral("：") + why;
}

} // namespace

Result OpenBillPrintData(db::Connection& c, const clsOrder& bill, BillPrintData& out)
{
    // Drops the data of an earlier call. A failure further down can still leave the header set, so
    // out is usable only after Ok.
    out = {};
    const long type = bill.OrderType();
    const QString head = GetOrderTableName(type);
    const QString lines = GetOrderDetailTableName(type);
    if (!db::IsSqlIdentifier(head))
        return Result::Fail(QStringLiteral("单据类型[%1]没有单据表").arg(type));
    out.header = c.OpenRecordset(QStringLiteral("Select * From ") + head + QStringLiteral(" Where Code=?"), {bill.Code});
    if (!out.header)
        return Result::Fail(Failed(c, QStringLiteral("读取单据[") + bill.Code + QStringLiteral("]出错")));
    if (db::IsSqlIdentifier(lines)) {
        out.lines = c.OpenRecordset(
            QStringLiteral("Select * From ") + lines + QStringLiteral(" Where BillCode=? Order By OrderNo, ID"), {bill.Code});
        if (!out.lines)
            return Result::Fail(Failed(c, QStringLiteral("读取单据[") + bill.Code + QStringLiteral("]的明细出错")));
    } else {
        out.lines = out.header; // a bill type without lines prints its header
    }
    PrintParms built;
    BuildRptParm(c, built, bill, type, lines);
    for (const auto& [k, v] : built)
        out.parms.Add(k, v);
    out.parms.Add(QStringLiteral("billman"), LoginUser().UserName);
    return Result::Ok();
}

// The bill is read and the file looked for before rpt is touched, so an unreadable bill or a
// missing template leaves the caller's control as it was.
Result PrintOrder(db::Connection& c, const clsOrder& bill, report::ReportControl& rpt, const QString& templatePath,
                  const QString& pdfFile)
{
    const QString proc = QStringLiteral("PrintOrder");
    BillPrintData data;
    if (const Result r = OpenBillPrintData(c, bill, data); !r)
        return Logged(proc, r);
    if (!QFileInfo::exists(templatePath))
        return Logged(proc, Result::Fail(QStringLiteral("报表文件[") + templatePath + QStringLiteral("]不存在")));
    if (const report::Outcome o = rpt.OpenFile(templatePath); !o)
        return Logged(proc, Result::Fail(QStringLiteral("打开报表文件出错!") + o.reason));
    // The main/sub flag is read from the sheet, so the template has to be open before the record
    // sets are chosen.
    if (RptIsMainSub(rpt.sheet()))
        rpt.SetMainSubRecordset(data.header, data.lines);
    else
        rpt.SetRecordset(data.lines);
    QVariantMap parms;
    for (const QString& k : data.parms.Keys())
        parms.insert(k, data.parms.Value(k));
    rpt.ApplyParameters(parms);
    if (const report::Outcome o = rpt.Fill(); !o)
        return Logged(proc, Result::Fail(QStringLiteral("报表数据生成失败：") + o.reason));
    if (const report::Outcome o = rpt.PrintOut(bill.Code, pdfFile); !o)
        return Logged(proc, Result::Fail(QStringLiteral("打印任务没有发出：") + o.reason));
    return Result::Ok();
}

QString BatchMainSubMessage()
{
    return QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！");
}

QString BatchNoBillMessage()
{
    return QStringLiteral("请选中要打印的单据！");
}

Result CheckBatchTemplate(const QString& templatePath)
{
    // A control of its own, gone at return, so the check does not replace a template open
    // elsewhere.
    report::ReportControl rpt;
    if (const report::Outcome o = rpt.OpenFile(templatePath); !o)
        return Result::Fail(QStringLiteral("打开报表文件出错!") + o.reason);
    if (RptIsMainSub(rpt.sheet()))
        return Result::Fail(BatchMainSubMessage());
    return Result::Ok();
}

// parms is added to, not cleared. When the company values fail, lines is already open, so the
// result decides whether the two may be used.
Result OpenBillBatch(db::Connection& c, const QStringList& codes, db::RecordsetPtr& lines, RptParms& parms)
{
    lines.reset();
    if (codes.isEmpty())
        return Result::Fail(BatchNoBillMessage());
    QStringList marks;
    QVariantList values;
    // Three codes give "?,?,?" and three values in the same order. A code listed twice gets two
    // placeholders, but In still yields its rows once.
    for (const QString& code : codes) {
        marks << QStringLiteral("?");
        values << code;
    }
    lines = c.OpenRecordset(QStringLiteral("Select * From v_cjio Where BillCode In (") + marks.join(QLatin1Char(','))
                                + QStringLiteral(") Order By BillCode, ID"),
                            values);
    if (!lines)
        return Result::Fail(Failed(c, QStringLiteral("读取单据明细出错")));
    if (!AddCompanyParms(parms, &c))
        return Result::Fail(Failed(c, QStringLiteral("读取公司信息出错")));
    parms.Add(QStringLiteral("billman"), LoginUser().UserName);
    return Result::Ok();
}

// Nothing is returned: a null combo is ignored, and a failed read is only logged, after which the
// selection below still runs.
void LoadCmbOrderDftRpt(long orderType, const QString& currentFile, forms::ComboBox* combo, const QString& formName)
{
    if (!combo)
        return;
    db::Connection* sys = gDbSys();
    db::RecordsetPtr rs = sys ? sys->OpenRecordset(QStringLiteral("Select * From OrderDftRpt Where ObjID=? Order By OrderNo"),
                                                   {qlonglong(orderType)})
                              : nullptr;
    if (rs)
        LoadComboListByRs(combo, rs, QStringLiteral("FileName"), formName + combo->Name() + QString::number(orderType),
                          true);
    else
        WriteErrorLog("mdlRpt", QStringLiteral("LoadCmbOrderDftRpt"), QString::number(orderType),
                      sys ? sys->LastError() : QStringLiteral("系统数据库没有打开"));
    // Runs after the loading so that an exact match overrides the remembered entry. Without a
    // match the earlier choice stays.
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->List(i) == currentFile) {
            combo->SetListIndex(i);
            break;
        }
    // Reached after a failed read as well as for a bill type without templates, so the current
    // file can still be chosen.
    if (combo->ListCount() == 0) {
        combo->AddItem(currentFile);
        combo->SetListIndex(0);
    }
}

QString GetRptGroupPermSql(const QString& table)
{
    // Kept in lower case because the name is lowered before the comparison: "Pub_Customer" matches
    // "pub_customer".
    static const QStringList grouped = {QStringLiteral("pub_customer"), QStringLiteral("equipment"),
                                        QStringLiteral("member"),       QStringLiteral("htb"),
                                        QStringLiteral("rs_employee"),  QStringLiteral("pub_cjb")};
    if (!grouped.contains(table.toLower()))
        return {};
    return GetGroupPermSql(table, QStringLiteral("GroupID"), 0, 0, 0);
}
