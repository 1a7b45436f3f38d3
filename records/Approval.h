#pragma once
// The approval engine: flows (v_OA_FlowList) with their steps (OA_FlowStep),
// the history of a record (OA_AuthStep, numbered by the database in the order
// of the actions), its current state in a flow (OA_FlowAuthList), the
// register of records under approval (HT_Auth) and the approval columns of
// the record's own row (FlowID, AuthStepNo, AuthStepName, AuthStatus,
// AuthResult, AuthNote, AuthMan, AuthTime, NextAuthMan, AuthEdManList,
// FlowSDate, FlowEDate beside the maker BillMan). A column a table lacks is
// passed over by every reader and writer.
//
// States of a record (AuthStatus): empty (never submitted), "等待办理"
// (waiting for the next approver), "办理审结" (concluded), "未提交/未通过"
// (rejected, back with the maker). Name lists compare whole names
// (records/ApprovalNames.h). Values go into the statements bound; a table
// name that is no plain identifier is refused before any statement.
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace approval {

// A flow a user may start: its ID and Name.
struct FlowChoice {
    long id = 0;
    QString name;
};
// The flows of the table (v_OA_FlowList, by StepS) that the user may start:
// their UserListPerm names him, or holds "[所有人]". The list the flow
// choice offers.
QList<FlowChoice> StartableFlows(db::Connection& c, const QString& user, long tableID);
// The first of them; 0 when there is none.
long GetUserFlowID(db::Connection& c, const QString& user, long tableID);
// The highest StepNo of the flow; 0 without steps.
int GetFlowMaxStep(db::Connection& c, long flowID);
// The Name of the step; empty when there is no such step.
QString GetFlowStepName(db::Connection& c, long flowID, int stepNo);
// The approvers of the step with "[本级领导]" replaced by the leaders
// (AuthGrade above 0) of the maker's user group and "[上级领导]" by those of
// the group above it (one level up only), names joined by ","; the step's
// Name into stepName when the step exists. A maker without a user row gets
// the list as stored.
QString GetStepAuthManList(db::Connection& c, long flowID, int stepNo, const QString& maker, QString* stepName = nullptr);
// The step the record has reached in the flow: the StepNo of its latest
// history row, with its StepName and NextAuthMan; without history 0, and the
// Name and AuthManList (as stored) of step 1 when the flow has one.
int GetCurAuthStep(db::Connection& c, long recordID, long tableID, long flowID, QString* stepName = nullptr,
                   QString* nextApprovers = nullptr);
// Everybody who has acted on the record (all flows), each name once, in the
// order of their first action, joined by ",".
QString GetAuthEdManList(db::Connection& c, long recordID, long tableID);
// Whether the user may act on a record whose NextAuthMan is the list: an
// empty list lets everybody act, otherwise the user must be one of its names.
bool MayAct(const QString& nextApprovers, const QString& user);
// The refusal MayAct gives: the user's name followed by the reason.
QString NotApproverText(const QString& user);
// MayAct for the logged-in user; False after a warning.
bool IsNextAuthMan(const QString& nextApprovers);
// False (after a warning) when the record's state row in any flow stands at
// step 2 or beyond.
bool CanStartFlow(db::Connection& c, long recordID, long tableID);
// True for the tables whose browse lists may be combined queries.
bool IsSqlUnionTable(const QString& table);

// Writes the record's HT_Auth row (one per record and table), under a new ID
// on every write, from the record's columns of the register's names.
Result AddEditAuthList(db::Connection& c, long tableID, const QString& caption, const QString& table, long recordID);

// One approval action on one record.
struct Action {
    QString caption;     // of the record's table or bill type (OA_FlowAuthList.OrderCaption)
    long flowID = 0;     // 1 or more
    long tableID = 0;    // the record's table (DBID)
    QString table;       // the record's table name
    long recordID = 0;   // the record's ID
    QString result;      // empty: submission; "通过" pass; "未通过" rejection; other texts are recorded as given
    QString note;        // a pass without note stores "同意", a rejection without note "不同意"
    QString addApprovers; // names added to those who act next (not by a rejection)
    // The step the operator saw the record at (AuthStepNo); -1: the step read
    // when the action starts. The action is refused when the record has
    // moved on meanwhile.
    int expectedStep = -1;
    // The user acting; empty: the logged-in user.
    QString user;
};

// What an action wrote.
struct Outcome {
    int step = 0;         // the step written (AuthStepNo)
    QString stepName;
    QString status;       // the record's new AuthStatus
    QString nextApprovers;
    bool concluded = false;
};

// Carries out the action and records it everywhere it shows: a history row,
// the record's approval columns, its state row and, when the flow
// concludes, the effects of the concluded approval (records/ApprovalEquip.h),
// all in one transaction of c (a level inside the caller's when c has one
// open). The transaction first holds the record's row and reads its step
// again: when another station has acted on the record since the action
// started (or since the step the caller expected), the action is refused
// with RecordChangedText() and nothing is written. A pass or rejection of a
// record that is not waiting in the flow (never submitted to it, rejected
// back to its maker, or concluded) is refused (NotWaitingText), and so is one
// by a user who is not among the record's next approvers
// (NotApproverText); a step whose approvers resolve to nobody is refused
// before the record reaches it. The equipment checks ask and tell the
// operator themselves, before the transaction: their refusal has no reason.
// A submission of a record that stands between two steps of a running flow
// is refused; a concluded flow submitted again starts at step 0 with the
// approvers of step 1.
Result SaveAuthInfoOne(db::Connection& c, const Action& action, Outcome* outcome = nullptr);

// "该记录的审批状态已被其他用户改变，请刷新后重新操作！"
QString RecordChangedText();
// "该记录未提交审批、已被退回或已审结，不能审核！"
QString NotWaitingText();

} // namespace approval
