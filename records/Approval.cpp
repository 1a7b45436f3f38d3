/*
 * Moves records through multi-step approval flows kept in the database. OA_FlowStep defines a
 * flow's steps and approvers, OA_AuthStep holds a history row per action, OA_FlowAuthList a state
 * row per record, table and flow, and the record's own columns mirror that state where it has
 * them. SaveAuthInfoOne reads and checks without a lock, then opens a transaction, locks the
 * record, reads again, works out the new step and writes history, record and state row together.
 * AddEditAuthList separately replaces a record's HT_Auth entry.
 */
#include "records/Approval.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalEquip.h"
#include "records/ApprovalNames.h"
#include "trees/GroupTree.h"
#include <QDateTime>
#include <QRegularExpression>

namespace approval {

namespace {

const QString kOwnLeaders = QStringLiteral("[本级领导]");
const QString kUpperLeaders = QStringLiteral("[上级领导]");
const QString kEverybody = QStringLiteral("[所有人]");

// A table name cannot be bound as a parameter, so SaveAuthInfoOne tests it here before joining it
// into SQL: Equip_2 passes, a name with a space, dot or quote does not.
bool plainName(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// QVariant has no constructor for long, so the IDs are widened to qlonglong before they are bound.
QVariant num(long v)
{
    return QVariant(qlonglong(v));
}

Result dbFail(db::Connection& c)
{
    return Result::Fail(c.LastError(), rt::errDatabase);
}

QString text(const db::RecordsetPtr& rs, const QString& field)
{
    // A null recordset or an absent column reads as empty, so callers need no test for optional
    // columns.
    return rs && rs->HasField(field) ? rs->Text(field) : QString();
}

// The names of the users of a group with AuthGrade above 0, joined by ",".
QString leadersOf(db::Connection& c, long group)
{
    QStringList names;
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select Name From Sys_Users Where GroupID=? And AuthGrade>0 Order By ID"),
                        QVariantList{num(group)});
    // A failed query and a group without leaders both end as an empty string.
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString n = rs->Text(QStringLiteral("Name")).trimmed();
        if (!n.isEmpty())
            names << n;
    }
    return names.join(QLatin1Char(','));
}

// The latest history row of a record in a flow.
struct Head {
    qlonglong id = 0; // 0: no history
    int step = 0;
    QString stepName, next, result;
};

bool latestHead(db::Connection& c, long recordID, long tableID, long flowID, Head& head)
{
    // Reset first, so a record without history comes back as id 0, step 0 and true; false means
    // that no recordset could be opened.
    head = Head{};
    // The highest ID counts as the latest action, so the IDs in OA_AuthStep must grow with each
    // insert.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Top 1 * From OA_AuthStep Where ObjID=? And DBID=? "
                                                         "And FlowID=? Order By ID Desc"),
                                          QVariantList{num(recordID), num(tableID), num(flowID)});
    if (!rs)
        return false;
    if (!rs->Eof()) {
        head.id = qlonglong(rt::Val(rs->Text(QStringLiteral("ID"))));
        head.step = int(rt::Val(rs->Text(QStringLiteral("StepNo"))));
        head.stepName = text(rs, QStringLiteral("StepName"));
        head.next = text(rs, QStringLiteral("NextAuthMan"));
        head.result = text(rs, QStringLiteral("AuthResult"));
    }
    return true;
}

// The record's columns among these, each with its value.
struct ColumnWrite {
    QStringList columns;
    QVariantList values;
    void Set(const RecordRow& row, const QString& column, const QVariant& value)
    {
        // Tables differ in the approval columns they carry, so a column the row lacks is skipped.
        // Both lists grow together, which keeps each ? matched to its value.
        if (!row.Has(column))
            return;
        columns << column + QStringLiteral("=?");
        values << value;
    }
};

QVariant nullDate()
{
    // A null that still has the date type, used to clear FlowEDate while a flow is open.
    return QVariant(QMetaType(QMetaType::QDateTime));
}

// Writes the record's state row in the flow (one per record, table and flow).
Result writeStateRow(db::Connection& c, const Action& a, const RecordRow& rec, const Outcome& o, const QString& result,
                     const QString& user, const QDateTime& now, const QString& edList)
{
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ID From OA_FlowAuthList Where ObjID=? And DBID=? And FlowID=?"),
        QVariantList{num(a.recordID), num(a.tableID), num(a.flowID)});
    if (!rs)
        return dbFail(c);
    qlonglong id = 0;
    // A missing row is inserted with its keys and start date only; the update below fills the rest
    // for new and existing rows alike. FlowSDate therefore keeps the date of the first action.
    if (rs->Eof()) {
        if (!LockNewID(&c, QStringLiteral("OA_FlowAuthList")))
            return dbFail(c);
        id = GetNewID(&c, QStringLiteral("OA_FlowAuthList"));
        if (id <= 0)
            return dbFail(c);
        if (!c.Execute(QStringLiteral("Insert Into OA_FlowAuthList (ID, ObjID, DBID, FlowID, FlowSDate) Values (?, ?, ?, ?, ?)"),
                       QVariantList{id, num(a.recordID), num(a.tableID), num(a.flowID), now}))
            return dbFail(c);
    } else {
        id = qlonglong(rt::Val(rs->Text(QStringLiteral("ID"))));
    }
    // BillCode wins over Code, and Title over Name, wherever the record has the column, even when
    // it is empty.
    QString code = rec.Text(QStringLiteral("Code"));
    if (rec.Has(QStringLiteral("BillCode")))
        code = rec.Text(QStringLiteral("BillCode"));
    QString name = rec.Text(QStringLiteral("Name"));
    if (rec.Has(QStringLiteral("Title")))
        name = rec.Text(QStringLiteral("Title"));
    // FlowEDate gets a date only from the action that concludes the flow; any other action sets it
    // back to null, so a restarted flow counts as open again.
    if (!c.Execute(QStringLiteral("Update OA_FlowAuthList Set Code=?, Name=?, OrderCaption=?, AuthStepName=?, "
                                  "AuthStepNo=?, StepNo=?, BillMan=?, BillDate=?, AuthTime=?, AuthMan=?, AuthResult=?, "
                                  "AuthStatus=?, NextAuthMan=?, AuthEdManList=?, FlowEDate=? Where ID=?"),
                   QVariantList{code, name, a.caption, o.stepName, o.step, o.step, rec.Text(QStringLiteral("BillMan")),
                                rec.Text(QStringLiteral("BillDate")), now, user, result, o.status, o.nextApprovers,
                                edList, o.concluded ? QVariant(now) : nullDate(), id}))
        return dbFail(c);
    return Result::Ok();
}

} // namespace

QList<FlowChoice> StartableFlows(db::Connection& c, const QString& user, long tableID)
{
    QList<FlowChoice> flows;
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ID, Name, UserListPerm From v_OA_FlowList Where DBID=? Order By StepS, ID"),
        QVariantList{num(tableID)});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString perm = rs->Text(QStringLiteral("UserListPerm"));
        // The everybody mark may stand anywhere in the permission text, while a user must be found
        // as a name in the list.
        if (perm.contains(kEverybody) || NameListContains(perm, user))
            flows.append({long(rt::Val(rs->Text(QStringLiteral("ID")))), rs->Text(QStringLiteral("Name"))});
    }
    return flows;
}

long GetUserFlowID(db::Connection& c, const QString& user, long tableID)
{
    const QList<FlowChoice> flows = StartableFlows(c, user, tableID);
    // The first flow in StepS, ID order wins. 0 means none, and SaveAuthInfoOne refuses a flowID
    // below 1.
    return flows.isEmpty() ? 0 : flows.first().id;
}

int GetFlowMaxStep(db::Connection& c, long flowID)
{
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select Max(StepNo) From OA_FlowStep Where ObjID=?"), QVariantList{num(flowID)});
    // Max over no rows still returns one row, holding null, so a flow without steps needs the null
    // test and gives 0.
    if (!rs || rs->Eof() || rs->Value(0).isNull())
        return 0;
    return int(rt::Val(rs->Value(0).toString()));
}

QString GetFlowStepName(db::Connection& c, long flowID, int stepNo)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Name From OA_FlowStep Where StepNo=? And ObjID=?"),
                                          QVariantList{stepNo, num(flowID)});
    return rs && !rs->Eof() ? rs->Text(QStringLiteral("Name")) : QString();
}

// Reads a step's approvers and replaces the leader marks by names from the maker's group and its
// parent group. With leaders A and B in the maker's group, "[本级领导],C" becomes "A,B,C". An unknown
// step gives an empty list and leaves stepName as it was.
QString GetStepAuthManList(db::Connection& c, long flowID, int stepNo, const QString& maker, QString* stepName)
{
    db::RecordsetPtr step = c.OpenRecordset(
        QStringLiteral("Select Name, AuthManList From OA_FlowStep Where StepNo=? And ObjID=?"), QVariantList{stepNo, num(flowID)});
    if (!step || step->Eof())
        return {};
    QString list = step->Text(QStringLiteral("AuthManList"));
    if (stepName)
        *stepName = step->Text(QStringLiteral("Name"));
    if (!list.contains(kOwnLeaders) && !list.contains(kUpperLeaders))
        return list;
    db::RecordsetPtr user =
        c.OpenRecordset(QStringLiteral("Select GroupID From Sys_Users Where Name=?"), QVariantList{maker});
    // An unknown maker leaves the marks in the list; SaveAuthInfoOne strips them before it counts
    // approvers, so a mark alone does not pass as somebody.
    if (!user || user->Eof())
        return list;
    const long group = long(rt::Val(user->Text(QStringLiteral("GroupID"))));
    if (list.contains(kOwnLeaders))
        list.replace(kOwnLeaders, leadersOf(c, group));
    if (list.contains(kUpperLeaders)) {
        QString ignored;
        const QVariant parent = GetIndexParent(&c, group, QStringLiteral("Sys_UGroup"), ignored);
        // Without a valid parent group 0 is looked up. When no leader is found the mark becomes
        // empty text and the commas around it stay.
        list.replace(kUpperLeaders, leadersOf(c, parent.isValid() ? long(parent.toLongLong()) : 0));
    }
    return list;
}

int GetCurAuthStep(db::Connection& c, long recordID, long tableID, long flowID, QString* stepName, QString* nextApprovers)
{
    Head head;
    if (latestHead(c, recordID, tableID, flowID, head) && head.id != 0) {
        if (stepName)
            *stepName = head.stepName;
        if (nextApprovers)
            *nextApprovers = head.next;
        return head.step;
    }
    // With no history the record stands at step 0, waiting for step 1. The approvers come back as
    // stored, with leader marks unresolved, unlike those from GetStepAuthManList.
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select Name, AuthManList From OA_FlowStep Where ObjID=? And StepNo=1"), QVariantList{num(flowID)});
    if (rs && !rs->Eof()) {
        if (stepName)
            *stepName = rs->Text(QStringLiteral("Name"));
        if (nextApprovers)
            *nextApprovers = rs->Text(QStringLiteral("AuthManList"));
    }
    return 0;
}

QString GetAuthEdManList(db::Connection& c, long recordID, long tableID)
{
    QString list;
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select AuthMan From OA_AuthStep Where ObjID=? And DBID=? Order By ID"), QVariantList{num(recordID), num(tableID)});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Text(QStringLiteral("AuthMan")).trimmed();
        // Keeps the order of first action. Submissions are stored with an empty AuthMan and drop
        // out here: rows A, empty, B, A give "A,B". The query has no FlowID, so the names come
        // from all flows of the record.
        if (name.isEmpty() || NameListContains(list, name))
            continue;
        list += list.isEmpty() ? name : QStringLiteral(",") + name;
    }
    return list;
}

bool MayAct(const QString& nextApprovers, const QString& user)
{
    // An empty list restricts nobody; a list holding just a comma is not empty and goes to the
    // name test.
    return nextApprovers.trimmed().isEmpty() || NameListContains(nextApprovers, user);
}

QString NotApproverText(const QString& user)
{
    return user + QStringLiteral("无审批该流程权限,请联系管理员开通此审批流程权限！");
}

bool IsNextAuthMan(const QString& nextApprovers)
{
    const QString user = LoginUser().UserName;
    // The same rule as in SaveAuthInfoOne, but the refusal is shown in a message box here, whereas
    // that method returns the text to its caller.
    if (MayAct(nextApprovers, user))
        return true;
    ui::MsgBox(NotApproverText(user), ui::vbExclamation);
    return false;
}

bool CanStartFlow(db::Connection& c, long recordID, long tableID)
{
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select AuthStepNo From OA_FlowAuthList Where ObjID=? And DBID=? Order By ID"),
        QVariantList{num(recordID), num(tableID)});
    // Looks at the state row with the lowest ID only. Step 0 or 1, or no row, lets the flow start;
    // step 2 or more refuses it.
    if (rs && !rs->Eof() && rt::Val(rs->Text(QStringLiteral("AuthStepNo"))) >= 2) {
        ui::MsgBox(QStringLiteral("当前单据已经通过流程审核，除非下一流程有不通过才能重新发起申请，所有审核流程重新开始！"),
                   ui::vbExclamation);
        return false;
    }
    return true;
}

bool IsSqlUnionTable(const QString& table)
{
    const QString t = table.toLower();
    return t == QLatin1String("htb") || t == QLatin1String("equipment") || t == QLatin1String("equip_lbsubject");
}

Result AddEditAuthList(db::Connection& c, long tableID, const QString& caption, const QString& table, long recordID)
{
    RecordRow rec;
    if (const Result r = ReadRecord(c, table, recordID, rec); !r)
        return r;
    // The old entry is deleted and a new one with a fresh ID inserted in one transaction, so that
    // neither is meant to take effect without the other. Each failure returns before Commit.
    db::Transaction tr(c);
    if (!LockNewID(&c, QStringLiteral("HT_Auth")))
        return dbFail(c);
    const int id = GetNewID(&c, QStringLiteral("HT_Auth"));
    if (id <= 0)
        return dbFail(c);
    if (!c.Execute(QStringLiteral("Delete From HT_Auth Where OrderID=? And OrderType=?"), QVariantList{num(recordID), num(tableID)}))
        return dbFail(c);
    QStringList columns{QStringLiteral("ID"), QStringLiteral("OrderID"), QStringLiteral("OrderType"),
                        QStringLiteral("OrderCaption"), QStringLiteral("TableName"), QStringLiteral("BillDate")};
    QString billDate = rec.Text(QStringLiteral("BillDate"));
    // A record without a bill date is entered under the current time.
    if (billDate.isEmpty())
        billDate = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVariantList values{id, num(recordID), num(tableID), caption, table, billDate};
    // These names are fixed here and do not come from input, so they can be joined into the
    // statement. Columns the record lacks are left out of the insert.
    for (const char* name : {"Cont", "BillMan", "HTCode", "ProjName", "BillCode", "FileName", "RelPath", "FilePath", "FileExt"}) {
        const QString n = QString::fromLatin1(name);
        if (rec.Has(n)) {
            columns << n;
            values << rec.Text(n);
        }
    }
    // These two are bound as numbers, the ones above as text.
    for (const char* name : {"ObjID", "FileLength"}) {
        const QString n = QString::fromLatin1(name);
        if (rec.Has(n)) {
            columns << n;
            values << rec.Number(n);
        }
    }
    // One ? per column, however many optional ones were found: six fixed and two optional columns
    // give eight marks for eight values.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    if (!c.Execute(QStringLiteral("Insert Into HT_Auth (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") Values (") +
                       marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   values))
        return dbFail(c);
    if (!tr.Commit())
        return dbFail(c);
    return Result::Ok();
}

QString NotWaitingText()
{
    return QStringLiteral("该记录未提交审批、已被退回或已审结，不能审核！");
}

QString RecordChangedText()
{
    return QStringLiteral("该记录的审批状态已被其他用户改变，请刷新后重新操作！");
}

// Carries out one action on a record: an empty result submits it, 通过 passes a step, 未通过 rejects
// it, and any other text is recorded without moving the step. Each failure returns before Commit.
Result SaveAuthInfoOne(db::Connection& c, const Action& a, Outcome* outcome)
{
    if (a.flowID < 1)
        return Result::Fail(QStringLiteral("还未选定审核流程!"));
    if (!plainName(a.table))
        return Result::Fail(QStringLiteral("表名无效：") + a.table, rt::errInvalidCall);
    const QString user = a.user.isEmpty() ? LoginUser().UserName : a.user;
    const bool pass = a.result == QStringLiteral("通过");
    const bool reject = a.result == QStringLiteral("未通过");
    const bool submit = a.result.isEmpty();

    // What the operator acts on, read before any lock: the equipment checks
    // may ask him, and nothing is held meanwhile.
    RecordRow rec;
    if (const Result r = ReadRecord(c, a.table, a.recordID, rec); !r)
        return r;
    const int max = GetFlowMaxStep(c, a.flowID);
    Head seen;
    if (!latestHead(c, a.recordID, a.tableID, a.flowID, seen))
        return dbFail(c);
    // A negative expectedStep skips this test; otherwise the latest step must still be the one the
    // caller saw.
    if (a.expectedStep >= 0 && seen.step != a.expectedStep)
        return Result::Fail(RecordChangedText());
    if (submit && !CheckEquipSubmit(c, a.tableID, rec))
        return Result::Fail();
    // Only the pass that would conclude the flow needs the end check: with max 3 and step 2 seen,
    // 2 + 1 >= 3 holds.
    if (pass && seen.step + 1 >= max && !CheckEquipAuthEnd(c, gDbSys(), a.tableID, rec))
        return Result::Fail();

    db::Transaction tr(c);
    // Holds the record's row to the end of the transaction: a second station
    // acting on the same record waits here, then finds the step moved on.
    if (!c.Execute(QStringLiteral("Update ") + a.table + QStringLiteral(" Set ID=ID Where ID=?"), QVariantList{num(a.recordID)}))
        return dbFail(c);
    Head head;
    if (!latestHead(c, a.recordID, a.tableID, a.flowID, head))
        return dbFail(c);
    // A newer history row has another ID, so this catches somebody else's action even when it left
    // the step number the same.
    if (head.id != seen.id)
        return Result::Fail(RecordChangedText());
    // Read again under the lock, because the maker and the next approvers used below must be the
    // current ones.
    if (const Result r = ReadRecord(c, a.table, a.recordID, rec); !r)
        return r;

    // Whole seconds only; the same moment goes into the history, the record and the state row.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    const QString maker = rec.Text(QStringLiteral("BillMan"));
    // Where the table has the column, the record itself says who may act; otherwise its latest
    // history row does.
    const QString recordNext =
        rec.Has(QStringLiteral("NextAuthMan")) ? rec.Text(QStringLiteral("NextAuthMan")) : head.next;
    int cur = head.step;
    Outcome o;
    o.stepName = head.stepName;
    o.status = QStringLiteral("等待办理");
    QString result = a.result;
    QString note = a.note;
    QString actor;
    QString historyStatus;
    QString next;
    bool dropHistory = false;
    // The approvers of the step the record goes to next must name somebody.
    auto nextStep = [&](int step) -> Result {
        QString name;
        // Also sets the outer next, which is merged with addApprovers further down.
        next = GetStepAuthManList(c, a.flowID, step, maker, &name);
        QString named = MergeNameList(next, a.addApprovers);
        named.remove(kOwnLeaders).remove(kUpperLeaders); // a leader nobody resolved to is nobody
        // A step beyond max is let through without approvers, as when a flow has no steps (max 0)
        // and a submit asks for step 1.
        if (step <= max && SplitNameList(named).isEmpty())
            return Result::Fail(QStringLiteral("审批步骤[") + name + QStringLiteral("]没有可以办理的审批人，不能提交到该步骤，"
                                                                                       "请先设置该步骤的审批人！"));
        return Result::Ok();
    };
    if (pass || reject) {
        // Only a record waiting in the flow is passed or rejected: one never
        // submitted, back with its maker after a rejection, or concluded is not.
        const bool concludedBefore = head.result == QStringLiteral("通过") && head.step >= max;
        if (head.id == 0 || head.result == QStringLiteral("未通过") || concludedBefore)
            return Result::Fail(NotWaitingText());
        if (!MayAct(recordNext, user))
            return Result::Fail(NotApproverText(user));
    }
    if (pass) {
        // Example with max 3: a record at step 1 moves to 2 and the approvers of step 3 are looked
        // up; the following pass reaches 3, concludes the flow and looks up nobody.
        ++cur;
        o.stepName = GetFlowStepName(c, a.flowID, cur);
        // Each pass marks its history row this way, an intermediate one too; o.status and
        // o.concluded tell whether the whole flow has ended.
        historyStatus = QStringLiteral("审结");
        if (cur >= max) {
            o.status = QStringLiteral("办理审结");
            o.concluded = true;
        } else if (const Result r = nextStep(cur + 1); !r) {
            return r;
        }
        actor = user;
        if (note.trimmed().isEmpty())
            note = QStringLiteral("同意");
    } else if (reject) {
        // cur is the last step passed, so the step being refused is cur + 1. Its name must be read
        // before cur goes back to 0.
        o.stepName = GetFlowStepName(c, a.flowID, cur + 1);
        actor = user;
        cur = 0;
        o.status = QStringLiteral("未提交/未通过");
        historyStatus = QStringLiteral("未通过");
        // The record returns to its maker alone; addApprovers is not merged on a rejection.
        next = maker + QStringLiteral(",");
        if (note.trimmed().isEmpty())
            note = QStringLiteral("不同意");
    } else if (submit) {
        // Without max >= 1 a new record in a flow without steps would count as concluded, since 0
        // >= 0 holds.
        if (max >= 1 && cur >= max) {
            // A concluded flow starts again from its first step.
            dropHistory = true;
            cur = 0;
        } else if (cur > 1) {
            return Result::Fail(QStringLiteral("该记录正在审批流程中（第") + QString::number(cur) +
                                QStringLiteral("步），不能重新提交！"));
        }
        result = QStringLiteral("提交");
        // Step 0 is the application itself. A submit at step 1 keeps that step and its history and
        // looks up the approvers of step 2 again.
        o.stepName = cur == 0 ? QStringLiteral("发起申请") : GetFlowStepName(c, a.flowID, cur);
        if (const Result r = nextStep(cur + 1); !r)
            return r;
        // A second submission replaces the first one's history.
        if (cur == 0 && head.id != 0 && head.step == 0 && head.result == QStringLiteral("提交"))
            dropHistory = true;
    } else {
        // Any other result keeps the step and the approvers the record already had.
        next = recordNext;
    }
    // Stored lists end in a comma, an empty one included; the rejection branch has added its own.
    if (!reject) {
        next = MergeNameList(next, a.addApprovers);
        if (!next.endsWith(QLatin1Char(',')))
            next += QLatin1Char(',');
    }
    o.step = cur;
    o.nextApprovers = next;

    // The delete must come before the insert, or it would take the new row too. History ending in
    // a rejection stays on resubmission, because its latest result is not 提交.
    if (dropHistory &&
        !c.Execute(QStringLiteral("Delete From OA_AuthStep Where DBID=? And FlowID=? And ObjID=?"),
                   QVariantList{num(a.tableID), num(a.flowID), num(a.recordID)}))
        return dbFail(c);
    // No ID is given, so the table must number the row itself. The note is stored in both AuthNote
    // and AuthCont.
    if (!c.Execute(QStringLiteral("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepName, StepNo, AuthTime, AuthMan, "
                                  "AuthResult, AuthNote, AuthCont, NextAuthMan, AuthStatus) Values (?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?)"),
                   QVariantList{num(a.tableID), num(a.flowID), num(a.recordID), o.stepName, cur, now, actor, result, note,
                                note, next, historyStatus}))
        return dbFail(c);
    // Read after the insert, so that the user who has just passed or rejected is included; with
    // nobody yet the text is a single comma.
    const QString edList = GetAuthEdManList(c, a.recordID, a.tableID) + QStringLiteral(",");

    ColumnWrite w;
    w.Set(rec, QStringLiteral("AuthStepName"), o.stepName);
    w.Set(rec, QStringLiteral("AuthStepNo"), cur);
    w.Set(rec, QStringLiteral("AuthTime"), now);
    // The record names the user for a submit too, while the history row leaves AuthMan empty then,
    // which keeps submitters out of the list of those who have acted.
    w.Set(rec, QStringLiteral("AuthMan"), user);
    w.Set(rec, QStringLiteral("AuthResult"), result);
    w.Set(rec, QStringLiteral("AuthNote"), note);
    w.Set(rec, QStringLiteral("AuthStatus"), o.status);
    w.Set(rec, QStringLiteral("NextAuthMan"), next);
    w.Set(rec, QStringLiteral("AuthEdManList"), edList);
    w.Set(rec, QStringLiteral("FlowID"), num(a.flowID));
    // The record's start date is written when the action leaves it at step 1, normally the first
    // pass; the state row has its start date from its insert.
    if (cur == 1)
        w.Set(rec, QStringLiteral("FlowSDate"), now);
    w.Set(rec, QStringLiteral("FlowEDate"), o.concluded ? QVariant(now) : nullDate());
    // A table with none of these columns skips the update, since an empty Set list would not be
    // valid SQL.
    if (!w.columns.isEmpty()) {
        QVariantList values = w.values;
        // The ID goes last, to match the ? of the Where clause.
        values << num(a.recordID);
        if (!c.Execute(QStringLiteral("Update ") + a.table + QStringLiteral(" Set ") + w.columns.join(QStringLiteral(", ")) +
                           QStringLiteral(" Where ID=?"),
                       values))
            return dbFail(c);
    }
    if (const Result r = writeStateRow(c, a, rec, o, result, user, now, edList); !r)
        return r;
    // The follow-up of a concluded flow runs before Commit, so its failure keeps the approval from
    // being committed.
    if (o.concluded)
        if (const Result r = SaveAuthInfoOneAfter(c, a.tableID, a.table, a.recordID); !r)
            return r;
    if (!tr.Commit())
        return dbFail(c);
    // Filled only after the commit, so a caller does not see an outcome that was not stored.
    if (outcome)
        *outcome = o;
    return Result::Ok();
}

} // namespace approval
