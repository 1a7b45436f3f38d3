#include "records/InputApproval.h"
#include "grids/GridLoad.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "records/ApprovalNames.h"

namespace inputauth {

namespace {

QVariant num(long v) { return QVariant(qlonglong(v)); }

Result Fail(db::Connection& c) { return Result::Fail(QStringLiteral("审批信息读取失败：") + c.LastError()); }

}  // namespace

QString DefaultAuthNote(const QString& result, const QString& note)
{
    if (result == QStringLiteral("通过"))
        return QStringLiteral("同意");
    if (result == QStringLiteral("未通过"))
        return QStringLiteral("不同意");
    return note;
}

bool IsApproverKey(const QString& colKey)
{
    const QString k = colKey.toLower();
    return k == QLatin1String("authmanlist") || k == QLatin1String("uselist") || k == QLatin1String("uselistperm");
}

bool OpensEmployeePicker(const QString& colKey) { return colKey == QLatin1String("authmanlist"); }

QString AppendApprover(const QString& list, const QString& picked)
{
    return picked.trimmed().isEmpty() ? list : MergeNameList(list, picked);
}

Result LoadAuthInfo(db::Connection& c, const InputContext& ctx, const QString& user, AuthInfo& info, grid::GridModel* done)
{
    info = AuthInfo{};
    info.flows = approval::StartableFlows(c, user, ctx.GridType);
    if (!info.flows.isEmpty())
        info.flowID = info.flows.first().id;
    const QString table = ctx.TableName.trimmed();
    if (ctx.RecordID > 0 && db::IsSqlIdentifier(table)) {
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                              {num(ctx.RecordID)});
        if (!rs)
            return Fail(c);
        if (!rs->Eof() && rs->HasField(QStringLiteral("FlowID")))
            if (const long f = long(rt::Val(rs->Text(QStringLiteral("FlowID")))); f > 0)
                info.flowID = f;
    }
    if (info.flowID > 0) {
        if (ctx.RecordID > 0)
            info.step = approval::GetCurAuthStep(c, ctx.RecordID, ctx.GridType, info.flowID, &info.stepName, &info.approvers);
        else
            info.approvers = approval::GetStepAuthManList(c, info.flowID, 1, user, &info.stepName);
    }
    if (ctx.RecordID > 0) {
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select * From OA_AuthStep Where ObjID=? And DBID=? Order By ID"), {num(ctx.RecordID), num(ctx.GridType)});
        if (!rs)
            return Fail(c);
        if (done)
            LoadGridByRs(done, rs.get(), true);
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            info.status = rs->Text(QStringLiteral("AuthStatus"));
    } else if (done && done->Rows() > done->FixedRows()) {
        done->SetRows(done->FixedRows());
    }
    return Result::Ok();
}

Result LoadAuthSteps(db::Connection& c, long flowID, grid::GridModel* steps)
{
    if (!steps)
        return Result::Ok();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From OA_FlowStep Where ObjID=? Order By StepNo"), {num(flowID)});
    if (!rs)
        return Fail(c);
    LoadGridByRs(steps, rs.get(), true);
    return Result::Ok();
}

}  // namespace inputauth
