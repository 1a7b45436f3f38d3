/*
 * Supplies a record form's approval frame with its data and rules. LoadAuthInfo reads flow, step,
 * approvers and status into an AuthInfo, and AuthPaneOf turns that snapshot into captions and
 * enabled states, querying only for step names and next approvers. When the user acts, AuthChecks
 * decides whether the command may go on, and SaveAuth then hands the request to the approval code.
 * No state is kept here between calls, so a pane is only as current as the AuthInfo it was built
 * from.
 */
#include "records/InputApproval.h"
#include "grids/GridLoad.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "records/ApprovalNames.h"
#include "platform/ui/Dialogs.h"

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
    // A pick of blanks only returns the list unchanged instead of passing an empty name to the
    // merge.
    return picked.trimmed().isEmpty() ? list : MergeNameList(list, picked);
}

Result LoadAuthInfo(db::Connection& c, const InputContext& ctx, const QString& user, AuthInfo& info, grid::GridModel* done)
{
    info = AuthInfo{};
    info.maker = user;
    const QString table = ctx.TableName.trimmed();
    long recordFlow = 0;
    QString recordStatus;
    bool hasStatus = false;
    // The name goes into the statement text, so one that is no identifier skips this read; flow
    // and status then come from the fallbacks below.
    if (ctx.RecordID > 0 && ctx.Oper != 8 && db::IsSqlIdentifier(table)) {
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                              {num(ctx.RecordID)});
        if (!rs)
            return Fail(c);
        if (!rs->Eof()) {
            if (rs->HasField(QStringLiteral("FlowID")))
                recordFlow = long(rt::Val(rs->Text(QStringLiteral("FlowID"))));
            if (rs->HasField(QStringLiteral("AuthStatus"))) {
                hasStatus = true;
                recordStatus = rs->Text(QStringLiteral("AuthStatus")).trimmed();
            }
            // The flows offered are those of the record's maker, whoever looks at it.
            if (rs->HasField(QStringLiteral("BillMan")) && !rs->Text(QStringLiteral("BillMan")).trimmed().isEmpty())
                info.maker = rs->Text(QStringLiteral("BillMan")).trimmed();
        }
    }
    // Has to follow the record read, because info.maker may have changed there from the logged-in
    // user to BillMan.
    info.flows = approval::StartableFlows(c, info.maker, ctx.GridType);
    // A stored FlowID of 7 stays 7 even if that flow is not among those offered; without one the
    // first offered flow is taken, or 0 when there is none.
    info.flowID = recordFlow > 0 ? recordFlow : (info.flows.isEmpty() ? 0 : info.flows.first().id);
    if (info.flowID > 0) {
        info.lastStep = approval::GetFlowMaxStep(c, info.flowID);
        // A new record has no actions yet, so its approvers are those of step 1 and info.step
        // stays 0.
        if (ctx.RecordID > 0)
            info.step = approval::GetCurAuthStep(c, ctx.RecordID, ctx.GridType, info.flowID, &info.stepName, &info.approvers);
        else
            info.approvers = approval::GetStepAuthManList(c, info.flowID, 1, info.maker, &info.stepName);
    }
    if (ctx.RecordID > 0) {
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select * From OA_AuthStep Where DBID=? And FlowID=? And ObjID=? Order By ID"),
            {num(ctx.GridType), num(info.flowID), num(ctx.RecordID)});
        if (!rs)
            return Fail(c);
        if (done)
            LoadGridByRs(done, rs.get(), true);
        // The rows come by ID and overwrite status one after another, so the latest action's
        // status remains. MoveFirst rewinds whatever filling the grid may have read.
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            info.status = rs->Text(QStringLiteral("AuthStatus"));
    } else if (done && done->Rows() > done->FixedRows()) {
        // A new record has no actions: rows left from an earlier one go, the fixed rows stay.
        done->SetRows(done->FixedRows());
    }
    // The record's own column outranks the action rows, even when it is empty.
    if (hasStatus)
        info.status = recordStatus;
    return Result::Ok();
}

QString NoFlowText() { return QStringLiteral("还未选定流程!"); }

AuthPane AuthPaneOf(db::Connection& c, const AuthInfo& info, bool approveMode, bool printFlagAuth, long detailGridType)
{
    AuthPane p;
    const QString notSubmitted = QStringLiteral("未提交/未通过");
    // An empty status counts as not yet submitted, so either value leaves the submit button usable
    // on the maker's side.
    const bool mayResubmit = info.status.isEmpty() || info.status == notSubmitted;
    p.submitCaption = QStringLiteral("提交");
    p.printShown = !approveMode && !printFlagAuth;
    p.approvers = info.approvers;
    p.nextLabel = QStringLiteral("下阶段审核人");
    // The concluded status is enough by itself. Otherwise the step decides, and the lastStep test
    // keeps a flow without steps (0 >= 0) from passing as finished.
    const bool finished =
        info.status == QStringLiteral("办理审结") || (info.flowID > 0 && info.lastStep > 0 && info.step >= info.lastStep);
    if (finished) {
        p.phase = AuthPhase::Finished;
        p.step = info.step;
        p.stepText = QStringLiteral("审批状态提示：");
        p.authingText = QStringLiteral("已经审核通过,请点击取消或者关闭按钮退出审核界面");
        p.enlarged = true;
        p.lockStrict = true;
        p.printShown = true;
        p.submitShown = false;
        p.okEnabled = !approveMode;
        // The asset sheet of 6094 keeps its sub-record print.
        p.propEnabled = detailGridType == 6094;
        return p;
    }
    if (info.flowID <= 0 || info.lastStep <= 0) {
        // Nothing to submit to: the print stays as the set's rule has it.
        p.phase = AuthPhase::NoFlow;
        p.stepText = NoFlowText();
        p.submitEnabled = false;
        p.okEnabled = !approveMode;
        p.flowEnabled = !approveMode;
        p.propEnabled = !approveMode;
        return p;
    }
    // From here info.step is below info.lastStep, so the increment for approving cannot go past
    // the last step: with 2 of 3 reached, the pane approves 3.
    int step = info.step;
    if (approveMode)
        ++step;
    p.step = step;
    p.approversLabel = QStringLiteral("本阶段审核人:") + info.approvers;
    if (!approveMode && step == 0) {
        p.phase = AuthPhase::Preparing;
        p.stepText = QStringLiteral("完善数据");
        p.nextApprovers = approval::GetStepAuthManList(c, info.flowID, 1, info.maker);
        p.propEnabled = true;
        p.okCaption = QStringLiteral("保存");
        p.flowEnabled = true;
        p.submitEnabled = mayResubmit;
        return p;
    }
    p.phase = approveMode ? AuthPhase::Approving : AuthPhase::InFlow;
    p.stepText = approval::GetFlowStepName(c, info.flowID, step);
    if (step == info.lastStep) {
        p.nextLabel = QStringLiteral("终审");
        p.nextLabelShown = true;
        if (approveMode)
            p.submitCaption = QStringLiteral("审核");
    } else {
        p.nextApprovers = approval::GetStepAuthManList(c, info.flowID, step + 1, info.maker);
        p.nextShown = true;
        p.nextLabelShown = true;
    }
    if (approveMode) {
        p.decisionShown = true;
        p.okEnabled = false;
        p.submitEnabled = true;
        p.authingText = QStringLiteral("当前正在审核 如果不通过会自动返回上一个审核步骤");
    } else {
        p.submitEnabled = mayResubmit;
        // The maker can still confirm at step 1; from step 2 on OK is disabled.
        p.okEnabled = step <= 1;
    }
    return p;
}

bool AuthChecks(db::Connection& c, const InputContext& ctx, bool needAuth, const AuthRequest& r)
{
    if (r.approveMode) {
        if (r.result.trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("请选择审核意见！"), ui::vbExclamation);
            return false;
        }
        return approval::IsNextAuthMan(r.approvers);
    }
    if (needAuth && !approval::CanStartFlow(c, ctx.RecordID, ctx.GridType))
        return false;
    if (r.flowID < 1) {
        ui::MsgBox(NoFlowText());
        return false;
    }
    return true;
}

Result SaveAuth(db::Connection& c, const InputContext& ctx, const QString& caption, const AuthRequest& r,
                approval::Outcome* outcome)
{
    approval::Action a;
    a.caption = caption;
    a.flowID = r.flowID;
    a.tableID = ctx.GridType;
    a.table = ctx.TableName;
    a.recordID = ctx.RecordID;
    // A submission carries neither result nor note, whatever the request holds, and -1 as its
    // expected step; a decision hands on the step the pane showed.
    a.result = r.approveMode ? r.result.trimmed() : QString();
    a.note = r.approveMode ? r.note : QString();
    a.addApprovers = r.nextApprovers;
    a.expectedStep = r.approveMode ? r.seenStep : -1;
    return approval::SaveAuthInfoOne(c, a, outcome);
}

Result LoadAuthSteps(db::Connection& c, long flowID, grid::GridModel* steps)
{
    // Without a grid there is nothing to fill, which counts as success and runs no query.
    if (!steps)
        return Result::Ok();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From OA_FlowStep Where ObjID=? Order By StepNo"), {num(flowID)});
    if (!rs)
        return Fail(c);
    LoadGridByRs(steps, rs.get(), true);
    return Result::Ok();
}

}  // namespace inputauth
