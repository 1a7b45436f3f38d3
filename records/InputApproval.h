#pragma once
// The approval controls of the record input form, without widgets: the
// comment a result proposes, the flows the operator may choose with their
// steps, what the record has been through (OA_AuthStep) and where it stands,
// and the approver cells of the approval grid. Names are compared as whole
// entries of their comma-separated lists (records/ApprovalNames.h); values
// go into the statements bound.
#include "core/Result.h"
#include "records/Approval.h"
#include "records/InputContext.h"
#include <QList>
#include <QString>

namespace inputauth {

// The comment a chosen result brings: "通过" gives "同意", "未通过" "不同意";
// any other result keeps the comment as it is.
QString DefaultAuthNote(const QString& result, const QString& note);

// The approver columns of the approval grid (authmanlist, uselist,
// uselistperm, any letter case) edit with a button in the cell; only
// "authmanlist" (exactly) opens the employee picker.
bool IsApproverKey(const QString& colKey);
bool OpensEmployeePicker(const QString& colKey);

// The next approvers with a picked name added after a ",", once.
QString AppendApprover(const QString& list, const QString& picked);

// What the approval frame shows of a record.
struct AuthInfo {
    QList<approval::FlowChoice> flows; // those the maker may start
    long flowID = 0;                   // the record's flow, else the first the maker may start
    int step = 0;                      // the step reached (0: not submitted)
    int lastStep = 0;                  // the flow's last step (0: a flow without steps)
    QString stepName;
    QString approvers;                 // who acts at the step at hand
    QString status;                    // AuthStatus of the record (of its latest action when the table has none)
    QString maker;                     // BillMan of a stored record, else the logged-in user
};

// Reads the flows of the table (ctx.GridType) open to the maker of the
// record (its BillMan; the logged-in user for a new record) and, for a
// stored record, the flow it is in, its state and its step; with a grid,
// its rows are the record's actions in that flow (OA_AuthStep by their
// order, columns by key).
Result LoadAuthInfo(db::Connection& c, const InputContext& ctx, const QString& user, AuthInfo& info,
                    grid::GridModel* done = nullptr);

// The states of the approval frame.
enum class AuthPhase {
    NoFlow,    // no flow open to the maker, or a flow without steps: nothing to submit to
    Preparing, // the maker's record before step 1 (not submitted, or waiting for step 1)
    InFlow,    // the maker's view of a record between the first and the last step
    Approving, // opened to approve: the step after the one reached
    Finished,  // concluded ("办理审结"), or the last step reached
};

// What the frame and the form's tool bars show in a state.
struct AuthPane {
    AuthPhase phase = AuthPhase::NoFlow;
    int step = 0;               // the step at hand (lblStepNo's tag): approving, the step after the one reached
    QString stepText;           // lblStepNo
    QString approvers;          // txtAuthManList
    QString approversLabel;     // lblAuthManList
    QString nextApprovers;      // txtNextAuthManList (the next step's approvers)
    QString nextLabel;          // lblAuthManListNext: "下阶段审核人", "终审" at the last step
    bool nextShown = false;     // txtNextAuthManList and cmdSelAuth
    bool nextLabelShown = false;
    bool decisionShown = false; // result, comment and the current approvers' label (approving)
    QString authingText;        // lblAuthing
    bool enlarged = false;      // state and step texts in large type (finished)
    bool flowEnabled = false;   // cmbFlow
    // The tool bars.
    QString submitCaption;      // BatchSubmit: "提交", "审核" for the last step's approval
    bool submitShown = true;
    bool submitEnabled = false;
    bool okEnabled = true;
    QString okCaption;          // empty: as it is; "保存" while preparing
    bool propEnabled = false;   // the sub-record tool bar
    bool printShown = false;    // the tool bar's 打印 and the template list
    bool lockStrict = false;    // the strict fields are disabled for everybody
};

// The state of the frame: the rules of the flow over the record's info,
// whether the form approves, the set's PrintFlagAuth (1: no print before
// the flow concluded) and the form's sub-record grid type (6094 keeps its
// sub-record print when finished). The step names and next approvers are
// read from the flow's steps on c.
AuthPane AuthPaneOf(db::Connection& c, const AuthInfo& info, bool approveMode, bool printFlagAuth, long detailGridType);
// The text the frame shows when there is no flow to submit to (the refusal of a submission without flow).
QString NoFlowText();

// What the approval command hands over: approving (a decision) or
// submitting, the decision with its comment, the approvers of the step at
// hand, the next approvers, the flow chosen and the step the pane showed
// the record at.
struct AuthRequest {
    bool approveMode = false;
    QString result;
    QString note;
    QString approvers;
    QString nextApprovers;
    long flowID = 0;
    int seenStep = -1;
};

// The checks before the record is saved for the command, each told: a
// decision needs a result ("请选择审核意见！") and the operator among the
// approvers at hand (an empty list admits everybody); a submission of a
// table that needs approval a record whose flow has not gone past its
// first step, and a flow ("还未选定流程!").
bool AuthChecks(db::Connection& c, const InputContext& ctx, bool needAuth, const AuthRequest& r);

// The decision or submission of the saved record (ctx.RecordID), in its own
// transaction (records/Approval.h, SaveAuthInfoOne): caption is the table's.
Result SaveAuth(db::Connection& c, const InputContext& ctx, const QString& caption, const AuthRequest& r,
                approval::Outcome* outcome = nullptr);

// Fills the grid with the steps of the flow (OA_FlowStep by StepNo),
// columns by key; no rows for flow 0.
Result LoadAuthSteps(db::Connection& c, long flowID, grid::GridModel* steps);

}  // namespace inputauth
