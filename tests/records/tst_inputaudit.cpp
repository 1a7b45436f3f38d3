// The record input form's audit, execution and approval frame over their
// engines, on sets of both kinds: each audit and execution step with what
// it tells, writes and logs, a write the database refuses leaving the
// record, the form's state and the log as they were; the frame's states
// along a flow (no flow, a flow without steps, preparing, submitted,
// approving, the last step, finished, rejected) with what the tool bars
// show; whole names in the approver and starter lists; the record print's
// data and parameters.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/Approval.h"
#include "records/InputApproval.h"
#include "records/InputAudit.h"
#include "records/InputPrint.h"
#include "records/InputSave.h"
#include "core/Session.h"

using namespace billtest;

namespace {

// Both tables are dropped and created afresh on each open, because the slots change them:
// printData, for one, adds columns to T_NoFlag, and adding them a second time would fail. Emptying
// Sys_Log lets the expected log counts start from 0. The statements are chained with &&, so the
// first that fails stops the rest and open() reports it.
bool FillSet()
{
    // A table that does not exist yet is skipped, so the first fill of a set does not fail on the
    // drop.
    for (const char* t : {"T_AuditRec", "T_NoFlag"})
        if (Db().TableExists(QString::fromLatin1(t)) && !Exec(QStringLiteral("Drop Table ") + QLatin1String(t)))
            return false;
    // T_AuditRec carries a flag, a date and a man for the audit and again for the execution;
    // T_NoFlag has none of them and serves the "no column" steps. The dates and ExecMan are left
    // out of the insert and start as Null, so a fresh record reads as "0||" for both triples.
    return Exec(QStringLiteral("Create Table T_AuditRec (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), CheckFlag INTEGER, "
                               "AuthDate DATETIME, AuthMan VARCHAR(50), FlagE INTEGER, FKDate DATETIME, ExecMan VARCHAR(50))")) &&
           Exec(QStringLiteral("Create Table T_NoFlag (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100))")) &&
           Exec(QStringLiteral("Insert Into T_AuditRec (ID, Code, Name, CheckFlag, FlagE, AuthMan) Values (1, 'R1', '一号', 0, 0, '')")) &&
           Exec(QStringLiteral("Insert Into T_NoFlag (ID, Code, Name) Values (1, 'N1', '无标志')")) && Exec(QStringLiteral("Delete From Sys_Log"));
}

// The stored flag, date and man of a record, as "1|2026-12-28|Admin" (an empty date for Null).
QString Stored(const char* flag, const char* date, const char* man)
{
    // The column names are put into the text because a statement parameter can stand for a value
    // but not for a column; callers pass literals only.
    db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select %1, %2, %3 From T_AuditRec Where ID=1")
                                                 .arg(QLatin1String(flag), QLatin1String(date), QLatin1String(man)));
    // No expected text equals this one, so a lost record shows up as a failed comparison and not
    // as an empty state.
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    const QVariant d = rs->Value(1);
    // The flag goes through a double so that it prints alike whatever numeric type the set
    // returns, and the date is cut to its day so that the time of the write does not matter.
    return QString::number(int(rs->Value(0).toDouble())) + QLatin1Char('|') +
           (d.isNull() ? QString() : d.toDateTime().date().toString(Qt::ISODate)) + QLatin1Char('|') + rs->Text(QString::fromLatin1(man));
}

}  // namespace

// Each slot with a kind column runs once per kind of set and starts with open(), which rebuilds
// the tables and logs Admin in. Settings, permissions and the login are global to the program, so
// a slot that changes them puts them back before it ends.
class TstInputAudit : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Made once in initTestCase and kept for the life of the test object, so one recording shell
    // serves all slots.
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    // This must stay a void function, since QVERIFY leaves it with a plain return. Slots that need
    // another user change LoginUser() after calling it.
    void open(int kind)
    {
        // The parentheses around the list are needed: the preprocessor does not treat braces as
        // grouping, and the commas between the names would otherwise split it into several macro
        // arguments.
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("OA_AuthStep"), QStringLiteral("OA_FlowAuthList"), QStringLiteral("HT_Auth")}));
        QVERIFY(FillSet());
        InitSysParms();
        LoginUser().LoggedIn = true;
        LoginUser().UserName = QStringLiteral("Admin");
    }

    static void addKinds()
    {
        // The column's name and type must match the QFETCH(int, kind) of the slots, which is why
        // the kinds are cast to int below.
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }

    // Audit and execution step by step: each step's message, the stored
    // columns, the form's state and the log rows. The refused write (a
    // trigger) leaves all of them as before.
    void auditAndExecute_data() { addKinds(); }
    // All steps work on the same record and the same form state, so each row starts from where the
    // one before left off. Inserting or moving a row changes the expected state, stored text and
    // log count of those after it.
    void auditAndExecute()
    {
        QFETCH(int, kind);
        open(kind);
        // Without the automatic log the row counts could not be checked; the setting is switched
        // off again at the end.
        SysSetting().AutoLog = 1;
        const QString today = rt::Now().date().toString(Qt::ISODate);
        // Declared outside the loop on purpose: the engines update CheckFlag and FlagE in it, and
        // the next step has to see them, as "audit again" does when it is refused because the flag
        // is already 1.
        InputFormState st;
        st.TableName = QStringLiteral("T_AuditRec");
        st.Caption = QStringLiteral("测试资料");
        st.GridType = 99101;
        InputContext ctx;
        ctx.Conn = gDbAdo();

        enum What { Audit, Exec };
        struct Step {
            const char* name;
            What what;
            // 0 stands for a record that has not been saved yet.
            long id;
            const char* table;
            // 1 audits or executes, 0 withdraws.
            int flag;
            bool fail;            // the table refuses writes
            // Only the start is compared, so a message may go on with details after it.
            const char* told;     // the message's start
            bool done;
            long state;           // the form's flag afterwards
            const char* stored;   // flag|date|man afterwards (date "T": today)
            int logs;             // Sys_Log rows afterwards
        };
        // The log grows only with an audit or its withdrawal that succeeds: 0 rows, then 1 after
        // "audit", 2 after "withdraw", and still 2 through all execution steps. The "no column"
        // steps expect "0||" because the stored text is read from T_AuditRec whatever table the
        // step names, which shows that the record there was not touched.
        const Step steps[] = {
            {"audit unsaved", Audit, 0, "T_AuditRec", 1, false, "还未保存不能审核！", false, 0, "0||", 0},
            {"audit no column", Audit, 1, "T_NoFlag", 1, false, "不支持审核操作！", false, 0, "0||", 0},
            {"audit refused write", Audit, 1, "T_AuditRec", 1, true, "无法完成此操作", false, 0, "0||", 0},
            {"audit", Audit, 1, "T_AuditRec", 1, false, "单据审核成功！", true, 1, "1|T|Admin", 1},
            {"audit again", Audit, 1, "T_AuditRec", 1, false, "已经审核不能再审核！", false, 1, "1|T|Admin", 1},
            {"withdraw refused write", Audit, 1, "T_AuditRec", 0, true, "无法完成此操作", false, 1, "1|T|Admin", 1},
            {"withdraw", Audit, 1, "T_AuditRec", 0, false, "单据反审核成功！", true, 0, "0||", 2},
            {"execute unsaved", Exec, 0, "T_AuditRec", 1, false, "还未保存不能执行！", false, 0, "0||", 2},
            {"execute no column", Exec, 1, "T_NoFlag", 1, false, "不支持执行操作！", false, 0, "0||", 2},
            {"execute refused write", Exec, 1, "T_AuditRec", 1, true, "无法完成此操作", false, 0, "0||", 2},
            {"execute", Exec, 1, "T_AuditRec", 1, false, "单据执行成功！", true, 1, "1|T|Admin", 2},
            {"execute again", Exec, 1, "T_AuditRec", 1, false, "已经执行不能再执行！", false, 1, "1|T|Admin", 2},
            {"withdraw execution", Exec, 1, "T_AuditRec", 0, false, "单据反执行成功！", true, 0, "0||", 2},
        };
        for (const Step& s : steps) {
            // A new scope for each step, so that the count of one message below covers this step
            // alone.
            ui::ScriptedDialogsScope dialogs;
            st.ID = s.id;
            st.TableName = QString::fromLatin1(s.table);
            // The refusal is put on just before the call and lifted right after it, ahead of the
            // checks: a failing check returns from the slot, and writes would otherwise still be
            // refused.
            if (s.fail)
                QVERIFY(FailWritesOf(QStringLiteral("T_AuditRec")));
            const inputaudit::Outcome out = s.what == Audit ? inputaudit::ProcAudit(st, ctx, s.flag) : inputaudit::ProcExec(st, ctx, s.flag);
            if (s.fail)
                QVERIFY(StopFailing(QStringLiteral("T_AuditRec")));
            const QString where = QString::fromLatin1(s.name);
            // Exactly one message is expected, for a success as for a refusal; a second one fails
            // the step even if the first is right.
            QVERIFY2(dialogs->messages().size() == 1 && dialogs->messages().first().startsWith(QString::fromUtf8(s.told)),
                     qPrintable(where + QStringLiteral(": ") + dialogs->messages().join(u'|')));
            QCOMPARE(out.Done, s.done);
            // The form's flag and the stored columns are checked separately, since a refused write
            // must leave both alone and a good one must move both.
            QCOMPARE(s.what == Audit ? st.CheckFlag : st.FlagE, s.state);
            const QString stored = s.what == Audit ? Stored("CheckFlag", "AuthDate", "AuthMan") : Stored("FlagE", "FKDate", "ExecMan");
            // The T is replaced together with its bars, so only the date's place can match:
            // "1|T|Admin" becomes "1|2026-12-28|Admin" on that day, while "0||" stays as it is.
            QCOMPARE(stored, QString::fromUtf8(s.stored).replace(QStringLiteral("|T|"), QLatin1Char('|') + today + QLatin1Char('|')));
            QVERIFY2(Count(QStringLiteral("Sys_Log")) == s.logs, qPrintable(where));
        }
        // The log row names the record and the caption the button carried.
        QStringList actions = Column(QStringLiteral("Sys_Log"), QStringLiteral("Action"), {}, {});
        // The rows are read without an order, so they are sorted by character code, which puts 反审
        // before 审核.
        actions.sort();
        QCOMPARE(actions, (QStringList{QStringLiteral("测试资料:反审"), QStringLiteral("测试资料:审核")}));
        QCOMPARE(Value(QStringLiteral("Sys_Log"), QStringLiteral("BillCode"), QStringLiteral("Action=?"), {QStringLiteral("测试资料:审核")}),
                 QStringLiteral("R1"));
        SysSetting().AutoLog = 0;
    }

    // The captions and the field lists' keys, codes and stored texts.
    void captionsAndFieldLists()
    {
        // The argument is the present flag. A button names what a click would do next, so 1 gives
        // 反审, while a label names the state as it is, so 1 gives 已审核.
        QCOMPARE(inputaudit::AuditButton(0), QStringLiteral("审核"));
        QCOMPARE(inputaudit::AuditButton(1), QStringLiteral("反审"));
        QCOMPARE(inputaudit::AuditLabel(1), QStringLiteral("已审核"));
        QCOMPARE(inputaudit::ExecButton(1), QStringLiteral("反执行"));
        QCOMPARE(inputaudit::ExecLabel(0), QStringLiteral("未执行"));
        InputFormState st;
        st.TableName = QStringLiteral("Pub_Customer");
        st.GridType = 5202;
        struct Case {
            const char* key;
            bool known;
            int mode;
            const char* code;
        };
        // The keys are matched whatever their case. The code of SetField starts with the table
        // name, "Pub_Customer" + "fieldlist", whereas the other two start with the grid type,
        // "5202" + "fieldcrypt" and "5202" + "fieldstrict". A key outside the three is reported as
        // unknown.
        for (const Case& c : {Case{"SetField", true, 15, "Pub_Customerfieldlist"}, Case{"setcryptfield", true, 19, "5202fieldcrypt"},
                              Case{"SETFIELDSTRICT", true, 20, "5202fieldstrict"}, Case{"styleexp", false, 0, ""}}) {
            inputaudit::FieldList l;
            QCOMPARE(inputaudit::FieldListOfKey(QString::fromLatin1(c.key), l), c.known);
            // For an unknown key the list has no meaning, so its mode and code are not asked for.
            if (!c.known)
                continue;
            QCOMPARE(inputaudit::FieldListMode(l), c.mode);
            QCOMPARE(inputaudit::FieldListCode(st, l), QString::fromLatin1(c.code));
        }
        // Each entry is cut at its bar and closed with one, the last included, so two entries give
        // "Code|Name|" and none gives an empty text.
        QCOMPARE(inputaudit::JoinFieldList({QStringLiteral("Code|编号"), QStringLiteral("Name|名称")}), QStringLiteral("Code|Name|"));
        QCOMPARE(inputaudit::JoinFieldList({}), QString());

        // The lists need right 1 on both permission-editor objects, whatever the form's rights.
        for (const long refused : {0L, 1073L, 1249L}) {
            // Each round starts without entries, so a refusal set for 1073 is gone when 1249 is
            // tried.
            UserPerms().Clear();
            UserPerms().SetPermUserID(1);
            // In the round with 0 no entry is added and the change is allowed; in the others a
            // single object is refused, which shows that one missing right is enough.
            if (refused) {
                clsPerm p;
                p.UserID = 1;
                p.MsgID = refused;
                p.PermString = QStringLiteral("XAAAAAAAAA");
                UserPerms().Set(p);
            }
            ui::ScriptedDialogsScope dialogs;
            QCOMPARE(inputaudit::MayChangeFieldLists(), refused == 0);
            // The user is told only when refused; the allowed round must not show this message.
            QCOMPARE(dialogs->messages().join(u'|').contains(QStringLiteral("没有对该操作的权限")), refused != 0);
        }
        UserPerms().Clear();
        UserPerms().SetPermUserID(1);
    }

    // The execution of a contract payment record rolls the contract up in
    // its transaction: a roll-up that fails takes the execution back; a
    // record filed under no contract is not rolled up.
    void executionRollsTheContractUp_data() { addKinds(); }
    void executionRollsTheContractUp()
    {
        QFETCH(int, kind);
        open(kind);
        // FillSet does not rebuild this table, so one already in the set is dropped here and
        // replaced by a small one with a known record.
        if (Db().TableExists(QStringLiteral("HT_FKB")))
            QVERIFY(Exec(QStringLiteral("Drop Table HT_FKB")));
        QVERIFY(Exec(QStringLiteral("Create Table HT_FKB (ID INTEGER, Code VARCHAR(50), FlagE INTEGER, FKDate DATETIME, ExecMan VARCHAR(50))")));
        QVERIFY(Exec(QStringLiteral("Insert Into HT_FKB (ID, Code, FlagE) Values (1, 'FK1', 0)")));
        struct Rollup : InputRollups {
            int calls = 0;
            long owner = 0;
            bool fail = false;
            Result AfterSave(InputContext& ctx, long) override
            {
                ++calls;
                // The contract reaches the roll-up through the context, not through the second
                // argument, which is ignored here.
                owner = ctx.OwnerID;
                return fail ? Result::Fail(QStringLiteral("合同汇总失败")) : Result::Ok();
            }
        };
        auto owned = std::make_unique<Rollup>();
        // Taken before the move, because owned is empty afterwards. The pointer may be used only
        // until the roll-ups are uninstalled at the end of the slot.
        Rollup* roll = owned.get();
        InstallInputRollups(std::move(owned));
        InputFormState st;
        // In lower case although the table was created as HT_FKB: the contract payment table must
        // be recognised whatever the case of its name.
        st.TableName = QStringLiteral("ht_fkb");
        st.ID = 1;
        InputContext ctx;
        ctx.Conn = gDbAdo();
        struct Case {
            long contract;
            bool fail;
            int flag;
            bool done;
            // The total of calls so far, not those of the case alone.
            int calls;
            const char* stored;
        };
        // The first two cases have no contract: the flag goes to 1 and back to 0 with no call. In
        // the third the roll-up for contract 7 fails, so the call is counted but the flag stays 0.
        // The fourth repeats it with a roll-up that succeeds, giving a second call and a flag of
        // 1.
        for (const Case& c : {Case{0, false, 1, true, 0, "1"}, Case{0, false, 0, true, 0, "0"}, Case{7, true, 1, false, 1, "0"},
                              Case{7, false, 1, true, 2, "1"}}) {
            ui::ScriptedDialogsScope dialogs;
            st.ParentID = c.contract;
            roll->fail = c.fail;
            QCOMPARE(inputaudit::ProcExec(st, ctx, c.flag).Done, c.done);
            QCOMPARE(roll->calls, c.calls);
            // Before the first call the owner is still 0, so there is nothing to compare.
            if (c.calls)
                QCOMPARE(roll->owner, 7L);
            QCOMPARE(Value(QStringLiteral("HT_FKB"), QStringLiteral("FlagE"), QStringLiteral("ID=1")), QString::fromLatin1(c.stored));
            if (c.fail)
                QVERIFY(dialogs->messages().join(u'|').contains(QStringLiteral("合同汇总失败")));
        }
        InstallInputRollups(nullptr);
    }

    // The frame along a flow of two steps (部门审核 by 张三丰, 经理审批 by
    // Admin) with the set's rule against printing before the end: each row
    // an action (or none) by a user, then the frame as the maker or an
    // approver sees it.
    void approvalFrameStates_data() { addKinds(); }
    // The rows form one story on record 901 and depend on their order: each setup and each action
    // stays in force for the rows below.
    void approvalFrameStates()
    {
        QFETCH(int, kind);
        open(kind);
        // The set is reused, so the rows with the numbers this slot inserts are removed first;
        // otherwise a second run would find them already there.
        QVERIFY(Exec(QStringLiteral("Delete From OA_FlowStep Where ObjID>900")));
        QVERIFY(Exec(QStringLiteral("Delete From OA_FlowList Where ID>900")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer Where ID=901")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, BillMan, FlowID, AuthStepNo) "
                                    "Values (901, 1, 'KH901', '审批客户', 'Admin', 0, 0)")));
        ParmSet().PrintFlagAuth = 1;
        InputContext ctx;
        ctx.Conn = gDbAdo();
        // The flows inserted by the setups carry this number as their DBID, which ties them to the
        // record's form.
        ctx.GridType = 99102;
        ctx.TableName = QStringLiteral("Pub_Customer");
        ctx.RecordID = 901;
        using P = inputauth::AuthPhase;
        struct Row {
            const char* name;
            const char* setup;    // statements before (";"-separated), or ""
            const char* actor;    // who acts ("" nobody)
            const char* result;   // the action's result (submission: "")
            const char* viewer;
            bool approve;         // the viewer approves
            P phase;
            const char* stepText;
            const char* next;     // next approvers or "终审"
            bool submitShown, submitEnabled, printShown;
            const char* status;   // the record's AuthStatus
        };
        // Flow 901 admits "Admin,张三丰", so a maker named 张三 finds no flow although his name lies
        // within the list. Once submitted, 张三丰 passes step 1 and Admin refuses at step 2, which
        // returns the record to the maker with submitting enabled again; both steps then have to
        // be passed anew before the record is finished. Printing is shown in the last row only,
        // because PrintFlagAuth is 1.
        const Row rows[] = {
            {"no flow", "", "", "", "Admin", false, P::NoFlow, "还未选定流程!", "", true, false, false, ""},
            {"flow without steps", "Insert Into OA_FlowList (ID, Code, Name, DBID, UserListPerm, StepS, IsStop) "
             "Values (902, '902', '空流程', 99102, '[所有人]', 0, 0)", "", "", "Admin", false, P::NoFlow, "还未选定流程!", "", true, false, false, ""},
            {"preparing", "Delete From OA_FlowList Where ID=902;"
             "Insert Into OA_FlowList (ID, Code, Name, DBID, UserListPerm, StepS, IsStop) Values (901, '901', '两级', 99102, 'Admin,张三丰', 2, 0);"
             "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (901, 901, 1, '部门审核', '张三丰');"
             "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (902, 901, 2, '经理审批', 'Admin')",
             "", "", "Admin", false, P::Preparing, "完善数据", "张三丰", true, true, false, ""},
            {"a name within another's starts no flow", "Update Pub_Customer Set BillMan='张三' Where ID=901", "", "", "Admin", false, P::NoFlow, "还未选定流程!", "", true, false, false, ""},
            {"submitted", "Update Pub_Customer Set BillMan='Admin' Where ID=901", "Admin", "", "Admin", false, P::Preparing, "完善数据", "张三丰", true, false, false, "等待办理"},
            {"approving the first step", "", "", "", "张三丰", true, P::Approving, "部门审核", "Admin", true, true, false, "等待办理"},
            {"first step passed, the maker's view", "", "张三丰", "通过", "Admin", false, P::InFlow, "部门审核", "Admin", true, false, false, "等待办理"},
            {"approving the last step", "", "", "", "Admin", true, P::Approving, "经理审批", "终审", true, true, false, "等待办理"},
            {"rejected back to the maker", "", "Admin", "未通过", "Admin", false, P::Preparing, "完善数据", "张三丰", true, true, false, "未提交/未通过"},
            {"submitted again", "", "Admin", "", "Admin", false, P::Preparing, "完善数据", "张三丰", true, false, false, "等待办理"},
            {"passed", "", "张三丰", "通过", "Admin", false, P::InFlow, "部门审核", "Admin", true, false, false, "等待办理"},
            {"passed the last step: finished", "", "Admin", "通过", "Admin", false, P::Finished, "审批状态提示：", "下阶段审核人", false, false, true, "办理审结"},
        };
        for (const Row& r : rows) {
            const QString where = QString::fromUtf8(r.name);
            // The setup is split at every semicolon, so no text inside a statement may contain
            // one. An empty setup yields no parts and runs nothing.
            for (const QString& sql : QString::fromUtf8(r.setup).split(u';', Qt::SkipEmptyParts))
                QVERIFY2(Exec(sql), qPrintable(where));
            ui::ScriptedDialogsScope dialogs;
            if (*r.actor) {
                LoginUser().UserName = QString::fromUtf8(r.actor);
                // A result means an approval (5); an empty one means the maker submits from the
                // change form (3).
                ctx.Oper = *r.result ? 5 : 3;
                inputauth::AuthInfo seen;
                // The state is read as the actor sees it at this moment, because the request below
                // takes its approvers, flow and step from it and they move with each action.
                QVERIFY(inputauth::LoadAuthInfo(Db(), ctx, LoginUser().UserName, seen));
                inputauth::AuthRequest req;
                req.approveMode = *r.result;
                req.result = QString::fromUtf8(r.result);
                req.approvers = seen.approvers;
                req.flowID = seen.flowID;
                req.seenStep = seen.step;
                // The checks come before the save, as they do for the command; they tell their
                // refusals through the dialogs, hence the messages in the failure text, while
                // SaveAuth returns its reason.
                QVERIFY2(inputauth::AuthChecks(Db(), ctx, true, req), qPrintable(where + dialogs->messages().join(u'|')));
                const Result done = inputauth::SaveAuth(Db(), ctx, QStringLiteral("客户资料"), req);
                QVERIFY2(done, qPrintable(where + QStringLiteral(": ") + done.reason));
            }
            LoginUser().UserName = QString::fromUtf8(r.viewer);
            ctx.Oper = r.approve ? 5 : 3;
            inputauth::AuthInfo info;
            // Loaded again after the action and for the viewer, who may be someone other than the
            // actor.
            QVERIFY(inputauth::LoadAuthInfo(Db(), ctx, LoginUser().UserName, info));
            // The flows offered are the maker's, whoever looks.
            QCOMPARE(info.maker, Value(QStringLiteral("Pub_Customer"), QStringLiteral("BillMan"), QStringLiteral("ID=901")));
            const inputauth::AuthPane p = inputauth::AuthPaneOf(Db(), info, r.approve, true, 0);
            QVERIFY2(p.phase == r.phase, qPrintable(where + QStringLiteral(": phase ") + QString::number(int(p.phase))));
            QCOMPARE(p.stepText, QString::fromUtf8(r.stepText));
            // Where the approvers are not shown, the label beside them carries the text. The check
            // below accepts the label as well, as 终审 and 下阶段审核人 are expected in that column too.
            const QString next = p.nextShown ? p.nextApprovers : (p.nextLabelShown ? p.nextLabel : p.nextApprovers);
            QVERIFY2(next == QString::fromUtf8(r.next) || p.nextLabel == QString::fromUtf8(r.next),
                     qPrintable(where + QStringLiteral(": ") + next + QLatin1Char('/') + p.nextLabel));
            QVERIFY2(p.submitShown == r.submitShown && p.submitEnabled == r.submitEnabled,
                     qPrintable(where + QStringLiteral(": submit ") + QString::number(p.submitShown) + QString::number(p.submitEnabled)));
            QVERIFY2(p.printShown == r.printShown, qPrintable(where));
            const QString status = Value(QStringLiteral("Pub_Customer"), QStringLiteral("AuthStatus"), QStringLiteral("ID=901"));
            // A Null status is read as "<null>"; it is turned into an empty text, which the rows
            // before the first submission expect.
            QCOMPARE(status == QStringLiteral("<null>") ? QString() : status, QString::fromUtf8(r.status));
            if (p.phase == P::Approving && p.nextLabel == QStringLiteral("终审"))
                QCOMPARE(p.submitCaption, QStringLiteral("审核"));
            // A finished record must also be locked strictly.
            if (p.phase == P::Finished)
                QVERIFY(p.lockStrict);
        }
        ParmSet().PrintFlagAuth = 0;
    }

    // The command's refusals before anything is saved: no result, an
    // approver whose name only lies within a listed one, no flow.
    void approvalRefusals_data() { addKinds(); }
    // Only the checks are called and nothing is saved, so the cases do not depend on one another.
    void approvalRefusals()
    {
        QFETCH(int, kind);
        open(kind);
        InputContext ctx;
        ctx.Conn = gDbAdo();
        ctx.GridType = 99103;
        ctx.TableName = QStringLiteral("Pub_Customer");
        ctx.RecordID = 0;
        struct Case {
            const char* name;
            const char* user;
            bool approve;
            const char* result;
            const char* approvers;
            long flow;
            bool passes;
            const char* told;
        };
        // When approving, a result is needed first, then the user's whole name in the list: with
        // "张三丰,李四", 张三 is refused and 李四 passes, and an empty list admits anyone. When submitting,
        // neither is asked for, but the flow must not be 0.
        for (const Case& c : {Case{"no result", "Admin", true, "", "", 1, false, "请选择审核意见！"},
                              Case{"part of a name", "张三", true, "通过", "张三丰,李四", 1, false, "无审批该流程权限"},
                              Case{"whole name", "李四", true, "通过", "张三丰,李四", 1, true, ""},
                              Case{"empty list admits", "王五", true, "通过", "", 1, true, ""},
                              Case{"no flow", "Admin", false, "", "", 0, false, "还未选定流程!"},
                              Case{"a flow", "Admin", false, "", "", 3, true, ""}}) {
            ui::ScriptedDialogsScope dialogs;
            LoginUser().UserName = QString::fromUtf8(c.user);
            inputauth::AuthRequest r;
            r.approveMode = c.approve;
            r.result = QString::fromUtf8(c.result);
            r.approvers = QString::fromUtf8(c.approvers);
            r.flowID = c.flow;
            QVERIFY2(inputauth::AuthChecks(Db(), ctx, true, r) == c.passes, c.name);
            // A request that passes must also be silent.
            QVERIFY2(c.passes ? dialogs->messages().isEmpty() : dialogs->messages().join(u'|').contains(QString::fromUtf8(c.told)),
                     qPrintable(QString::fromUtf8(c.name) + dialogs->messages().join(u'|')));
        }
        LoginUser().UserName = QStringLiteral("Admin");
    }

    // The print's data: without sub-records the record and, for a table
    // that needs approval, its history without the submission; the parent's
    // columns as parameters; the settlement sheet only for a completed project.
    void printData_data() { addKinds(); }
    void printData()
    {
        QFETCH(int, kind);
        open(kind);
        // Two history rows for record 1 under flow 7: step 0 is the submission, which the print
        // leaves out, and step 1 the approval it keeps. Their DBID equals the form's GridType
        // below.
        QVERIFY(Exec(QStringLiteral("Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, StepName, AuthMan, AuthResult) Values "
                                    "(99104, 7, 1, 0, '发起申请', 'Admin', ''), (99104, 7, 1, 1, '部门审核', '张三丰', '通过')")));
        // The record needs a FlowID to be matched with its history; the column goes away when
        // FillSet next rebuilds the table.
        QVERIFY(Exec(QStringLiteral("Alter Table T_NoFlag Add FlowID INTEGER")));
        QVERIFY(Exec(QStringLiteral("Update T_NoFlag Set FlowID=7")));
        InputFormState st;
        st.TableName = QStringLiteral("T_NoFlag");
        st.GridType = 99104;
        st.ID = 1;
        st.NeedAuth = 1;
        inputprint::PrintData d = inputprint::RecordPrintData(Db(), st, {});
        QVERIFY(d.main && !d.main->Eof());
        QCOMPARE(d.main->Text(QStringLiteral("Code")), QStringLiteral("N1"));
        QVERIFY(d.sub);
        // One row of the two, so the submission has been left out.
        QCOMPARE(d.sub->RecordCount(), 1);
        QCOMPARE(d.sub->Text(QStringLiteral("StepName")), QStringLiteral("部门审核"));
        st.NeedAuth = 0;
        d = inputprint::RecordPrintData(Db(), st, {});
        // Without approval there is no history to print, and the second data set holds the record
        // itself.
        QCOMPARE(d.sub->Text(QStringLiteral("Code")), QStringLiteral("N1"));
        // A sub-record table that cannot be read: its data is the record.
        st.GridTypeC = 7001;
        st.TableSub = QStringLiteral("T_Missing");
        d = inputprint::RecordPrintData(Db(), st, {});
        // Both point to the same recordset, so moving in one moves the other.
        QVERIFY(d.sub && d.sub == d.main);

        db::RecordsetPtr parent = Db().OpenRecordset(QStringLiteral("Select Code, Name From T_AuditRec Where ID=1"));
        const auto parms = inputprint::ParentParms(parent.get());
        // One parameter for each column of the parent, named "l_" plus the column's name in lower
        // case: Code gives l_code with the value R1.
        QCOMPARE(parms.size(), 2);
        QCOMPARE(parms.first(), (QPair<QString, QString>{QStringLiteral("l_code"), QStringLiteral("R1")}));

        QVERIFY(Exec(QStringLiteral("Alter Table T_NoFlag Add WGState VARCHAR(20)")));
        struct Case {
            const char* file;
            int type;
            const char* state;
            bool allowed;
        };
        // Only the first case is refused, where everything comes together: the settlement sheet,
        // type 0 and a project not yet 完工. A completed project, another type or another report is
        // enough to allow the print, even with an empty state.
        for (const Case& c : {Case{"工程项目财务结算单.rpt", 0, "在建", false}, Case{"其他\\工程项目财务结算单", 0, "完工", true},
                              Case{"工程项目财务结算单.tab", 1, "在建", true}, Case{"工程项目财务结算单", 2, "", true},
                              Case{"项目资料", 0, "在建", true}}) {
            QVERIFY(Exec(QStringLiteral("Update T_NoFlag Set WGState=?"), {QString::fromUtf8(c.state)}));
            // Opened after the update in each round, so that the check reads the state just
            // written.
            db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select * From T_NoFlag Where ID=1"));
            ui::ScriptedDialogsScope dialogs;
            QCOMPARE(inputprint::SettlementAllowed(QString::fromUtf8(c.file), c.type, rs.get()), c.allowed);
            // A refusal has to be told, and an allowed print must show nothing.
            QCOMPARE(dialogs->messages().isEmpty(), c.allowed);
        }
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated code is included below;
// without it the test would not link.
QTEST_MAIN(TstInputAudit)
#include "tst_inputaudit.moc"
