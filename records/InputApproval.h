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
    QList<approval::FlowChoice> flows; // those the operator may start
    long flowID = 0;                   // the record's flow, else the first the operator may start
    int step = 0;                      // the step reached (0: not submitted)
    QString stepName;
    QString approvers;                 // who acts at that step
    QString status;                    // AuthStatus of the record's latest action
};

// Reads the flows of the table (ctx.GridType) open to the user and, for a
// stored record, the flow it is in and its step; with a grid, its rows are
// the record's actions (OA_AuthStep by their order, columns by key).
Result LoadAuthInfo(db::Connection& c, const InputContext& ctx, const QString& user, AuthInfo& info,
                    grid::GridModel* done = nullptr);

// Fills the grid with the steps of the flow (OA_FlowStep by StepNo),
// columns by key; no rows for flow 0.
Result LoadAuthSteps(db::Connection& c, long flowID, grid::GridModel* steps);

}  // namespace inputauth
