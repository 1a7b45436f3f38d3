// The approval engine on account sets of both kinds: whole names in the
// name lists, approvers resolved through the maker's user groups, one row
// per row of the state table of one action, two stations passing one step at
// once, batches with bad rows, the equipment effects in the approval's
// transaction, and an older set brought up to the approval tables.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/Approval.h"
#include "records/ApprovalBatch.h"
#include "records/ApprovalData.h"
#include "records/ApprovalEquip.h"
#include "records/ApprovalNames.h"
#include "../platform/db/DbFixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <thread>

using namespace approval;

namespace {

// The table and the number that stands for it in the DBID columns. Flow, history and state rows
// are found by this number, so a test on another table passes a pair of its own, such as JXC_IOCK
// with 31.
const QString kTable = QStringLiteral("Pub_Customer");
constexpr long kDBID = 9001;

// The file kind needs no server and is never skipped. The test function itself has to call QSKIP,
// because the macro leaves the function it stands in.
bool noServer(int kind)
{
    return kind == db::KindServer && !dbtest::TestServer().ok;
}

// Turns each record into one text with its cells joined by "|", so a whole result can be compared
// with a string list. A cell with no text leaves nothing between the bars: a new customer's state
// reads "|0|".
QStringList rows(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs) {
        // qFail marks the running test as failed but does not leave it. The caller goes on with an
        // empty list.
        QTest::qFail(qPrintable(c.LastError()), __FILE__, __LINE__);
        return out;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i)
            cells << rs->Value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString one(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    const QStringList r = rows(c, sql, params);
    return r.isEmpty() ? QStringLiteral("<none>") : r.first();
}

// Reports a failed statement with its SQL and returns false. Callers wrap it in QVERIFY or return
// at once, because qFail alone would let the test run on.
bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// The record's approval state as one text.
QString recordState(db::Connection& c, long id, const QString& table = kTable)
{
    // The cells come as AuthStatus|AuthStepNo|NextAuthMan, for example "等待办理|1|乙,": step 1 is done
    // and 乙 is next. The table name is joined into the SQL, so it must be a name fixed by the
    // test.
    return one(c, QStringLiteral("Select AuthStatus, AuthStepNo, NextAuthMan From ") + table + QStringLiteral(" Where ID=?"),
               {qlonglong(id)});
}

} // namespace

// Runs the approval engine against real databases, a file set and a server set, with most tests
// repeated for both kinds. A test takes its connection from set(), which builds the set once and
// empties the approval rows on every call, then adds flows and records with the small helpers and
// compares the stored rows as text. Since the sets are shared by the tests, new rows should use
// IDs in the ranges that set() clears.
class TstApproval : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Held from initTestCase to cleanupTestCase, so a recording shell is installed for the whole
    // run.
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    // One open connection per kind, entered after creation and opening have both succeeded.
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
    // The file path for the file kind, the database name for the server kind. station() opens its
    // second session with it.
    QMap<int, QString> m_names;

    // The set of the kind, made from the shipped template once; the
    // approval rows of the tests emptied.
    db::Connection* set(int kind)
    {
        if (!m_sets.contains(kind)) {
            auto c = std::make_shared<db::Connection>();
            // A random 32-bit number in hex keeps the names apart when several runs use the same
            // server.
            const QString name = QStringLiteral("vbt_apr%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            // The template is found through VELBO_SOURCE_DIR, so the variable must name the source
            // folder before the tests start.
            const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
            QString why;
            if (kind == db::KindFile) {
                c->SetKind(db::KindFile);
                const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
                why = c->CreateDatabase(file, source);
                c->SetSource(file);
                m_names[kind] = file;
            } else {
                dbtest::SetServer(*c, dbtest::TestServer());
                why = c->CreateDatabase(name, source);
                c->SetDBName(name);
                m_names[kind] = name;
                // Noted before the result is looked at, so the cleanup also tries to drop a
                // database whose creation stopped halfway.
                m_created << name;
            }
            // CreateDatabase answers with the reason for a failure; an empty text means success.
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(why), __FILE__, __LINE__);
                return nullptr;
            }
            if (!c->Open()) {
                QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
            // Stored last: after a failed creation or opening the next call finds no entry and
            // starts over with a new name.
            m_sets[kind] = c;
        }
        db::Connection* c = m_sets[kind].get();
        // Runs on every call, so each data row starts from the same state. The limits spare the
        // template's own rows: flows up to 900, customers and vendors up to 500, users and groups
        // up to 100. Steps are picked by ObjID, the flow they belong to. Tables without a
        // condition are emptied whole.
        for (const char* sql :
             {"Delete From OA_AuthStep", "Delete From OA_FlowAuthList", "Delete From OA_FlowStep Where ObjID>900",
              "Delete From OA_FlowList Where ID>900", "Delete From Pub_Customer Where ID>500",
              "Delete From Pub_Vender Where ID>500", "Delete From Sys_Users Where ID>100",
              "Delete From Sys_UGroup Where ID>100", "Delete From EquipMent", "Delete From Equip_MX",
              "Delete From Equip_ZCIO"})
            if (!exec(*c, QString::fromLatin1(sql)))
                return nullptr;
        return c;
    }
    // A second session on the set of the kind: another station.
    std::unique_ptr<db::Connection> station(int kind)
    {
        // A connection of its own, not a second pointer to the shared one, so that its
        // transactions and locks are separate. The set must already have been made by set(), which
        // fills m_names. The caller owns the result; null means that opening failed.
        auto o = std::make_unique<db::Connection>();
        if (kind == db::KindFile) {
            o->SetKind(db::KindFile);
            o->SetSource(m_names[kind]);
        } else {
            dbtest::SetServer(*o, dbtest::TestServer());
            o->SetDBName(m_names[kind]);
        }
        if (!o->Open()) {
            QTest::qFail(qPrintable(o->LastError()), __FILE__, __LINE__);
            return nullptr;
        }
        return o;
    }
    // Holds the files of the file kind and removes them when it is destroyed. It is declared after
    // m_sets and so destroyed before it, which is why cleanupTestCase closes the connections
    // first.
    QTemporaryDir m_dir;
    // The server databases to drop at the end. File sets are not listed, since they go with m_dir.
    QStringList m_created;

    // A flow of the test table with its steps, each step "name=approvers".
    static bool flow(db::Connection& c, long id, const QStringList& steps, const QString& perm = QStringLiteral("[所有人]"),
                     int order = 1, long dbID = kDBID)
    {
        // order goes into StepS, which ranks the flows a user may start, and perm names those
        // users. IsStop is 0, so the flow is in use.
        if (!exec(c, QStringLiteral("Insert Into OA_FlowList (ID, Name, DBID, UserListPerm, StepS, IsStop) Values (?, ?, ?, ?, ?, 0)"),
                  {qlonglong(id), QStringLiteral("流程%1").arg(id), qlonglong(dbID), perm, order}))
            return false;
        // Step rows get the ID flow * 10 + index: flow 901 with two steps uses 9010 and 9011,
        // numbered as steps 1 and 2. More than ten steps would reach the IDs of flow 902. The text
        // is cut at the first "=", so "二=李四,李" gives the name 二 and the approvers 李四,李.
        for (int i = 0; i < steps.size(); ++i)
            if (!exec(c, QStringLiteral("Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (?, ?, ?, ?, ?)"),
                      {qlonglong(id * 10 + i), qlonglong(id), i + 1, steps[i].section(QLatin1Char('='), 0, 0),
                       steps[i].section(QLatin1Char('='), 1)}))
                return false;
        return true;
    }
    // Writes no approval column, so the record starts without a flow. The table may be any that
    // has ID, Code, Name and BillMan; mixedBatch uses it for Pub_Vender.
    static bool customer(db::Connection& c, long id, const QString& maker = QStringLiteral("王销售"),
                         const QString& table = kTable)
    {
        return exec(c, QStringLiteral("Insert Into ") + table + QStringLiteral(" (ID, Code, Name, BillMan) Values (?, ?, ?, ?)"),
                    {qlonglong(id), QStringLiteral("T%1").arg(id), QStringLiteral("记录%1").arg(id), maker});
    }
    static Action action(long flowID, long id, const QString& result, const QString& user, const QString& note = {})
    {
        // An empty result makes the action a submission; 通过 is a pass and 未通过 a rejection. The
        // fields not set here, such as expectedStep and addApprovers, keep the defaults of Action.
        Action a;
        a.caption = QStringLiteral("客户");
        a.flowID = flowID;
        a.tableID = kDBID;
        a.table = kTable;
        a.recordID = id;
        a.result = result;
        a.note = note;
        a.user = user;
        return a;
    }
    // Runs a script of actions: "s" a submission by the maker, "p:甲" a pass by 甲, "r:乙" a rejection by 乙.
    static Result run(db::Connection& c, long flowID, long id, const QString& step, const QString& note = {})
    {
        // "p:甲" gives the user 甲. "s" has no colon and is signed 王销售, whatever BillMan the record
        // has. A text that is neither "s" nor starts with "p" runs as a rejection, so a mistyped
        // step does not stop the test by itself.
        const QString user = step.section(QLatin1Char(':'), 1);
        if (step == QLatin1String("s"))
            return SaveAuthInfoOne(c, action(flowID, id, {}, QStringLiteral("王销售"), note));
        const QString result = step.startsWith(QLatin1Char('p')) ? QStringLiteral("通过") : QStringLiteral("未通过");
        return SaveAuthInfoOne(c, action(flowID, id, result, user, note));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_shell = std::make_unique<ui::RecordingShellScope>();
    }
    void cleanupTestCase()
    {
        // The connections close before anything is removed: PostgreSQL refuses a plain drop of a
        // database that still has sessions, and the files lie in m_dir, which is destroyed before
        // m_sets.
        m_sets.clear();
        if (dbtest::TestServer().ok) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_created)
                admin.DropDatabase(n);
        }
        m_shell.reset();
    }

    // Names are whole entries: a part of a longer name is no member.
    void nameLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("contained");
        QTest::newRow("whole") << "李四,王五" << "王五" << true;
        QTest::newRow("part of a name") << "李四,王五" << "李" << false;
        // Blanks around an entry and the case of letters don't count, and a closing comma does no
        // harm. The stored lists end in one, as in "甲,".
        QTest::newRow("blanks and case") << " Admin , 王五," << "admin" << true;
        QTest::newRow("lone comma") << "," << "李四" << false;
        QTest::newRow("longer name") << "王五一" << "王五" << false;
    }
    void nameLists()
    {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(bool, contained);
        QCOMPARE(NameListContains(list, name), contained);
        // For a list of plain names, the right to act is the same question as membership, so both
        // functions must give the same answer for each row.
        QCOMPARE(MayAct(list, name), contained);
    }
    void merge_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("merged");
        QTest::newRow("new names") << "A,B" << "B,C" << "A,B,C";
        QTest::newRow("empty base") << "" << "C" << "C";
        // A search for the text would find 王五 inside 王五一 and leave it out. Compared by whole
        // entries it is new and is appended.
        QTest::newRow("inside a longer name") << "王五一" << "王五" << "王五一,王五";
        // The added list is checked against what has been merged so far, so the second C finds the
        // first. The order is the base first, then the new names as they come.
        QTest::newRow("repeated in the added") << "A" << "C,C" << "A,C";
    }
    void merge()
    {
        QFETCH(QString, base);
        QFETCH(QString, added);
        QFETCH(QString, merged);
        QCOMPARE(MergeNameList(base, added), merged);
    }

    void approvers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("resolved");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            QTest::addRow("%s: own leaders and a name", k) << kind << "[本级领导],张三" << "组员甲" << "李四,张三";
            // A placeholder that nobody matches becomes an empty entry, not the end of the list:
            // the comma before 张三 stays.
            QTest::addRow("%s: no leader in the group", k) << kind << "[本级领导],张三" << "孤员" << ",张三";
            QTest::addRow("%s: leaders above", k) << kind << "[上级领导]" << "组员甲" << "部长";
            QTest::addRow("%s: top group", k) << kind << "[上级领导]" << "部长" << "Admin,老板"; // Admin leads group 0
            // Without a user row there is no group to look in, so the text comes back with its
            // placeholder as it was.
            QTest::addRow("%s: maker unknown", k) << kind << "[本级领导],张三" << "无名" << "[本级领导],张三";
        }
    }
    // "[本级领导]" and "[上级领导]" through the maker's group and the group above.
    void approvers()
    {
        QFETCH(int, kind);
        QFETCH(QString, list);
        QFETCH(QString, maker);
        QFETCH(QString, resolved);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // Group 101 lies under the root 0, and groups 102 and 103 lie under 101. So the level
        // above 组员甲 in group 102 is 101, and the level above 部长 in group 101 is 0.
        for (const auto& [id, parent] : {std::pair{101, 0}, {102, 101}, {103, 101}})
            QVERIFY(exec(*c, QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Name) Values (?, ?, ?)"),
                         {id, parent, QStringLiteral("组%1").arg(id)}));
        // An AuthGrade above 0 makes a leader here: 李四 leads group 102, 部长 leads 101 and 老板 leads
        // the root. Group 103 has 孤员 with grade 0 and so no leader. The names are char literals,
        // hence fromUtf8.
        for (const auto& [id, name, group, grade] :
             {std::tuple{101, "李四", 102, 1}, {102, "王五", 102, 0}, {103, "组员甲", 102, 0}, {104, "部长", 101, 2},
              {105, "孤员", 103, 0}, {106, "老板", 0, 1}})
            QVERIFY(exec(*c, QStringLiteral("Insert Into Sys_Users (ID, Name, GroupID, AuthGrade, IsGroup) Values (?, ?, ?, ?, 0)"),
                         {id, QString::fromUtf8(name), group, grade}));
        QVERIFY(flow(*c, 901, {QStringLiteral("审核=") + list}));
        QString stepName;
        // The maker's name, not the acting user's, decides which group the placeholders mean. The
        // step's name comes back through the last argument.
        QCOMPARE(GetStepAuthManList(*c, 901, 1, maker, &stepName), resolved);
        QCOMPARE(stepName, QStringLiteral("审核"));
    }

    void flowsAndActors_data() { dbtest::AddKindRows(); }
    // Who may start a flow, and who has acted, by whole names.
    void flowsAndActors()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The StepS ranks are 1, 3 and 2 and so differ from the order of the IDs. This shows that
        // flows are chosen by rank: 901, then 903, then 902.
        QVERIFY(flow(*c, 901, {QStringLiteral("一=甲")}, QStringLiteral("李四,王有福"), 1));
        QVERIFY(flow(*c, 902, {QStringLiteral("一=甲")}, QStringLiteral("[所有人]"), 3));
        QVERIFY(flow(*c, 903, {QStringLiteral("一=甲")}, QStringLiteral("[所有人]"), 2));
        QCOMPARE(GetUserFlowID(*c, QStringLiteral("李四"), kDBID), 901L);
        // 李 is not on the list of 901, so the flows open to everyone remain, and 903 with rank 2
        // comes before 902 with rank 3.
        QCOMPARE(GetUserFlowID(*c, QStringLiteral("李"), kDBID), 903L); // not a part of 李四
        QCOMPARE(GetUserFlowID(*c, QStringLiteral("王有"), kDBID), 903L);
        // No flow belongs to table 9999; 0 means that there is none.
        QCOMPARE(GetUserFlowID(*c, QStringLiteral("李四"), 9999), 0L);
        QStringList offered;
        for (const FlowChoice& f : StartableFlows(*c, QStringLiteral("王有福"), kDBID))
            offered << QString::number(f.id) + f.name;
        QCOMPARE(offered, (QStringList{"901流程901", "903流程903", "902流程902"}));
        QCOMPARE(GetFlowMaxStep(*c, 901), 1);
        // An unknown flow has no steps and gives 0, not an error.
        QCOMPARE(GetFlowMaxStep(*c, 999), 0);

        QVERIFY(customer(*c, 501));
        // Both names may act on every step, and one is part of the other. After the passes by 李四,
        // 李 and 李四, a comparison by text would lose 李, and one without a check for repeats would
        // name 李四 twice.
        QVERIFY(flow(*c, 904, {QStringLiteral("一=李四,李"), QStringLiteral("二=李四,李"), QStringLiteral("三=李四,李")}));
        for (const QString& step : {QStringLiteral("s"), QStringLiteral("p:李四"), QStringLiteral("p:李"), QStringLiteral("p:李四")}) {
            const Result r = run(*c, 904, 501, step);
            QVERIFY2(r.ok, qPrintable(r.reason));
        }
        QCOMPARE(GetAuthEdManList(*c, 501, kDBID), QStringLiteral("李四,李"));
        // The column keeps a closing comma, while GetAuthEdManList returns the same names without
        // it.
        QCOMPARE(one(*c, QStringLiteral("Select AuthEdManList From Pub_Customer Where ID=501")), QStringLiteral("李四,李,"));
        // Catches the message that CanStartFlow shows when it refuses. It has to be in place
        // before the call, since this program has no windows.
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!CanStartFlow(*c, 501, kDBID));
        QCOMPARE(dialogs->messages().size(), 1);
    }

    // One row per row of the state table of one action, and the mends:
    // the script before the event, the event, then what it wrote.
    void stateTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("flow");   // "3": 甲, 乙, 丙; "1": one step 甲; "empty": a step nobody resolves to
        QTest::addColumn<QString>("before"); // actions before the event, ";"-separated
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("record");  // AuthStatus|AuthStepNo|NextAuthMan
        QTest::addColumn<QString>("history"); // the latest row: StepName|StepNo|AuthResult|AuthStatus|AuthMan|AuthNote
        QTest::addColumn<int>("historyRows");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            // Starts a row with its kind. The values that follow must come in the order of the
            // columns from "flow" on, because Qt Test fills a row by position.
            auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s: %s", k, name) << kind; };
            row("first submission") << "3" << "" << "s" << "" << true << "等待办理|0|甲," << "发起申请|0|提交|||" << 1;
            // The second submission leaves the record as it was, and the history still has one
            // row, not two.
            row("submitted twice") << "3" << "s" << "s" << "" << true << "等待办理|0|甲," << "发起申请|0|提交|||" << 1;
            // The step number rises from 0 to 1 and the turn passes to 乙. The history row is
            // marked 审结 for its own step, while the record goes on waiting.
            row("pass below the last") << "3" << "s" << "p:甲" << "很好" << true << "等待办理|1|乙,"
                                       << "一|1|通过|审结|甲|很好" << 2;
            // Four rows are one submission and three passes. Nobody is next any more, which leaves
            // a lone comma. A pass without a note is stored with 同意.
            row("pass of the last step") << "3" << "s;p:甲;p:乙" << "p:丙" << "" << true << "办理审结|3|,"
                                         << "三|3|通过|审结|丙|同意" << 4;
            // The record goes back to its maker at step 0, whatever step it had reached. The
            // history row names the step that was refused, 二, but carries the number 0.
            row("rejection") << "3" << "s;p:甲" << "r:乙" << "" << true << "未提交/未通过|0|王销售,"
                             << "二|0|未通过|未通过|乙|不同意" << 3;
            row("rejection keeps its note") << "3" << "s" << "r:甲" << "缺附件" << true << "未提交/未通过|0|王销售,"
                                            << "一|0|未通过|未通过|甲|缺附件" << 2;
            // At step 1 a submission is still accepted. Status, step and next approver don't
            // change, but the history gains a row under the name of step 1.
            row("submission at step 1") << "3" << "s;p:甲" << "s" << "" << true << "等待办理|1|乙,"
                                        << "一|1|提交|||" << 3;
            // A new round begins at step 0, and one history row is left for this record and flow:
            // the four of the finished round are no longer found.
            row("concluded flow submitted again") << "3" << "s;p:甲;p:乙;p:丙" << "s" << "" << true << "等待办理|0|甲,"
                                                  << "发起申请|0|提交|||" << 1;
            // From step 2 on, a flow that is still running refuses a new submission and keeps its
            // history.
            row("submission between steps") << "3" << "s;p:甲;p:乙" << "s" << "" << false << "等待办理|2|丙,"
                                             << "二|2|通过|审结|乙|同意" << 3;
            // The record stands at step 1 here as well, but it is concluded. It must start a new
            // round and not be treated like the submission at step 1 above, which keeps the step.
            row("concluded one-step flow again") << "1" << "s;p:甲" << "s" << "" << true << "等待办理|0|甲,"
                                                 << "发起申请|0|提交|||" << 1;
            row("pass by another user") << "3" << "s" << "p:丁" << "" << false << "等待办理|0|甲,"
                                        << "发起申请|0|提交|||" << 1;
            // A pass or a rejection acts only on a record waiting in the flow.
            row("pass before any submission") << "1" << "" << "p:甲" << "" << false << "|0|" << "" << 0;
            row("rejection before any submission") << "3" << "" << "r:甲" << "" << false << "|0|" << "" << 0;
            // After a rejection NextAuthMan names the maker, so a check of the name alone would
            // let this pass through. The status has to be looked at too.
            row("maker's pass of a rejected record") << "3" << "s;r:甲" << "p:王销售" << "" << false
                                                     << "未提交/未通过|0|王销售," << "一|0|未通过|未通过|甲|不同意" << 2;
            // The step's only approver is [本级领导], and the maker's group has no leader. Accepting
            // the submission would leave a record waiting for nobody.
            row("a step nobody approves") << "empty" << "" << "s" << "" << false << "|0|" << "" << 0;
            row("no flow") << "none" << "" << "s" << "" << false << "|0|" << "" << 0;
        }
    }
    void stateTable()
    {
        QFETCH(int, kind);
        QFETCH(QString, flow);
        QFETCH(QString, before);
        QFETCH(QString, event);
        QFETCH(QString, note);
        QFETCH(bool, ok);
        QFETCH(QString, record);
        QFETCH(QString, history);
        QFETCH(int, historyRows);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        long flowID = 901;
        // The fetched variable flow hides the helper of the same name, hence this-> on the calls.
        if (flow == QLatin1String("3"))
            QVERIFY(this->flow(*c, 901, {QStringLiteral("一=甲"), QStringLiteral("二=乙"), QStringLiteral("三=丙")}));
        else if (flow == QLatin1String("1"))
            QVERIFY(this->flow(*c, 901, {QStringLiteral("一=甲")}));
        else if (flow == QLatin1String("empty"))
            QVERIFY(this->flow(*c, 901, {QStringLiteral("一=[本级领导]")}));
        else
            flowID = 0;
        // The maker of the record: in a group without leaders for the empty step.
        QString maker = QStringLiteral("王销售");
        if (flow == QLatin1String("empty")) {
            // A new group 103 with 孤员 as its one member and AuthGrade 0, so that [本级领导] resolves
            // to nobody for this record.
            maker = QStringLiteral("孤员");
            QVERIFY(exec(*c, QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Name) Values (103, 0, '无领导组')")));
            QVERIFY(exec(*c, QStringLiteral("Insert Into Sys_Users (ID, Name, GroupID, AuthGrade, IsGroup) "
                                            "Values (105, ?, 103, 0, 0)"),
                         {maker}));
        }
        QVERIFY(customer(*c, 501, maker));
        // Empty parts are skipped: without that, a row with no earlier actions would run one empty
        // step, which run() takes for a rejection. Each earlier action must succeed, or the event
        // would meet another state than the row describes.
        for (const QString& step : before.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const Result r = run(*c, flowID, 501, step);
            QVERIFY2(r.ok, qPrintable(step + QStringLiteral(": ") + r.reason));
        }
        // Read just before the event, so a refusal can be shown to leave the record as it stood. A
        // refusal must also give a reason.
        const QString beforeState = recordState(*c, 501);
        const Result r = run(*c, flowID, 501, event, note);
        QVERIFY2(r.ok == ok, qPrintable(r.reason));
        if (!ok) {
            QCOMPARE(recordState(*c, 501), beforeState);
            QVERIFY(!r.reason.isEmpty());
        }
        QCOMPARE(recordState(*c, 501), record);
        // Newest first, so entry 0 is the row written by the event, if it wrote one.
        const QStringList h = rows(*c, QStringLiteral("Select StepName, StepNo, AuthResult, AuthStatus, AuthMan, AuthNote From "
                                                      "OA_AuthStep Where ObjID=501 And DBID=? And FlowID=? Order By ID Desc"),
                                   {qlonglong(kDBID), qlonglong(flowID)});
        QCOMPARE(h.size(), historyRows);
        // value(0) gives an empty text when there is no row, which fits the empty history column
        // of the refused first actions; at(0) would stop the program there.
        QCOMPARE(h.value(0), history);
        if (historyRows > 0) {
            // The state row follows the record.
            QCOMPARE(one(*c, QStringLiteral("Select AuthStatus, AuthStepNo, NextAuthMan From OA_FlowAuthList Where ObjID=501")),
                     record);
            // FlowEDate must be set exactly while the record is concluded. The rows that submit a
            // concluded record again expect 0, so a new round has to clear it.
            const bool concluded = record.startsWith(QStringLiteral("办理审结"));
            QCOMPARE(one(*c, QStringLiteral("Select Count(*) From Pub_Customer Where ID=501 And FlowEDate Is Not Null")),
                     concluded ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            // set() emptied the table before this row, so the count covers everything the event
            // could have written.
            QCOMPARE(one(*c, QStringLiteral("Select Count(*) From OA_FlowAuthList")), QStringLiteral("0"));
        }
    }

    void registerAndStateRow_data() { dbtest::AddKindRows(); }
    // The register keeps one row per record under a new ID at every write;
    // the state row takes BillCode before Code and Title before Name; a
    // record without history stands at step 0 before step 1 of its flow.
    void registerAndStateRow()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The date is bound as a parameter, which leaves its form to the driver for both kinds. It
        // is read back below as "2026-03-01 09:30:00".
        QVERIFY(exec(*c, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillMan, BillDate) Values (601, 31, 'RK-1', "
                                        "'王销售', ?)"),
                     {QDateTime(QDate(2026, 3, 1), QTime(9, 30))}));
        QVERIFY(AddEditAuthList(*c, 31, QStringLiteral("采购收货"), QStringLiteral("JXC_IOCK"), 601).ok);
        const QString first = one(*c, QStringLiteral("Select ID From HT_Auth Where OrderID=601 And OrderType=31"));
        QVERIFY(AddEditAuthList(*c, 31, QStringLiteral("采购收货"), QStringLiteral("JXC_IOCK"), 601).ok);
        QCOMPARE(rows(*c, QStringLiteral("Select OrderCaption, TableName, BillMan, BillDate From HT_Auth Where OrderID=601")),
                 QStringList{QStringLiteral("采购收货|JXC_IOCK|王销售|2026-03-01 09:30:00")});
        // The second write replaced the row instead of changing it: there is still one row for the
        // record, but its ID is another. Nothing should keep an HT_Auth ID over a write.
        QVERIFY(one(*c, QStringLiteral("Select ID From HT_Auth Where OrderID=601")) != first);
        // The table argument must be a plain table name. One that carries a second statement has
        // to be refused.
        QVERIFY(!AddEditAuthList(*c, 31, QStringLiteral("x"), QStringLiteral("JXC_IOCK; Drop Table HT_Auth"), 601).ok);

        QVERIFY(flow(*c, 901, {QStringLiteral("一=甲,乙"), QStringLiteral("二=[本级领导]")}, QStringLiteral("[所有人]"), 1, 31));
        // Both texts start with a marker, so the checks can tell an output that was filled from
        // one that was left alone.
        QString stepName = QStringLiteral("未动"), next = QStringLiteral("未动");
        // Without history the step is 0, but the name and the approvers already are those of step
        // 1, the one to be passed next.
        QCOMPARE(GetCurAuthStep(*c, 601, 31, 901, &stepName, &next), 0);
        QCOMPARE(stepName, QStringLiteral("一"));
        QCOMPARE(next, QStringLiteral("甲,乙"));
        stepName = next = QStringLiteral("未动");
        QCOMPARE(GetCurAuthStep(*c, 601, 31, 999, &stepName, &next), 0);
        // An unknown flow also gives 0 and leaves both outputs untouched, so the return value
        // alone does not tell the two cases apart.
        QCOMPARE(stepName + next, QStringLiteral("未动未动"));

        Action a;
        a.caption = QStringLiteral("采购收货");
        a.flowID = 901;
        a.tableID = 31;
        a.table = QStringLiteral("JXC_IOCK");
        a.recordID = 601;
        a.user = QStringLiteral("王销售");
        // Joined to the approvers of step 1: "甲,乙" with "丙,甲" gives "甲,乙,丙,", in which 甲 is not
        // repeated. The result stays empty, so this is a submission.
        a.addApprovers = QStringLiteral("丙,甲");
        QVERIFY(SaveAuthInfoOne(*c, a).ok);
        QCOMPARE(one(*c, QStringLiteral("Select Code, Name, OrderCaption, AuthStepName, NextAuthMan, AuthMan From "
                                        "OA_FlowAuthList Where ObjID=601 And DBID=31 And FlowID=901")),
                 QStringLiteral("RK-1||采购收货|发起申请|甲,乙,丙,|王销售"));
        QVERIFY(customer(*c, 501));
        QVERIFY(exec(*c, QStringLiteral("Update Pub_Customer Set Name='客户名' Where ID=501")));
        // The same action is turned to a customer. Table number, table, record, flow and added
        // approvers all have to change together; names left in addApprovers would join the
        // approvers of flow 902 as well.
        a.tableID = kDBID;
        a.table = kTable;
        a.recordID = 501;
        a.addApprovers.clear();
        QVERIFY(flow(*c, 902, {QStringLiteral("一=甲")}));
        a.flowID = 902;
        QVERIFY(SaveAuthInfoOne(*c, a).ok);
        QCOMPARE(one(*c, QStringLiteral("Select Code, Name From OA_FlowAuthList Where ObjID=501")), QStringLiteral("T501|客户名"));
    }

    void concurrentPasses_data() { dbtest::AddKindRows(); }
    // Two stations pass the same step at once: one pass is written, the
    // other is refused with the reason, and the record stands one step on.
    void concurrentPasses()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // The same approver on every step: only the step tells the two passes apart.
        QVERIFY(flow(*c, 901, {QStringLiteral("一=甲"), QStringLiteral("二=甲"), QStringLiteral("三=甲")}));
        QVERIFY(customer(*c, 501));
        QVERIFY(run(*c, 901, 501, QStringLiteral("s")).ok);
        // One round per step: round 0 passes step 1, and round 2 passes step 3 and concludes the
        // flow. Each round opens two new sessions, so none carries a transaction over from the
        // round before.
        for (int round = 0; round < 3; ++round) {
            auto a = station(kind), b = station(kind);
            QVERIFY(a && b);
            // A starting gate: each thread counts itself in and waits for the other, so both saves
            // begin at nearly the same time.
            std::atomic<int> ready{0};
            Result ra, rb;
            auto pass = [&](db::Connection* on, Result* out) {
                Action act = action(901, 501, QStringLiteral("通过"), QStringLiteral("甲"));
                // The step the station saw when it decided. Without it the slower pass in round 0
                // would find the record at step 1, where 甲 may act again, and would pass step 2
                // unseen.
                act.expectedStep = round;
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                *out = SaveAuthInfoOne(*on, act);
            };
            std::thread ta(pass, a.get(), &ra), tb(pass, b.get(), &rb);
            // Both threads are joined before any check. A QVERIFY that failed earlier would return
            // with a running std::thread, whose destructor ends the program, and the results may
            // not be read before the threads are done.
            ta.join();
            tb.join();
            // Exactly one of the two is ok: both passing and both failing are errors alike.
            QVERIFY2(ra.ok != rb.ok, qPrintable(ra.reason + QStringLiteral(" / ") + rb.reason));
            const Result& refused = ra.ok ? rb : ra;
            // Which reason comes back depends on the timing and the kind of database: the loser
            // either sees that the record has moved on, or gives up on a lock or on the account
            // set's file.
            QVERIFY2(refused.reason == RecordChangedText() || refused.reason.contains(QStringLiteral("锁")) ||
                         refused.reason.contains(QStringLiteral("帐套文件")),
                     qPrintable(refused.reason));
            // After round 0 the record stands at step 1 with one pass in the history. A refused
            // pass that left a row behind would make the count 2.
            QCOMPARE(one(*c, QStringLiteral("Select AuthStepNo From Pub_Customer Where ID=501")), QString::number(round + 1));
            QCOMPARE(one(*c, QStringLiteral("Select Count(*) From OA_AuthStep Where ObjID=501 And AuthResult=?"),
                         {QStringLiteral("通过")}),
                     QString::number(round + 1));
        }
        QCOMPARE(recordState(*c, 501), QStringLiteral("办理审结|3|,"));
    }

    void batch_data() { dbtest::AddKindRows(); }
    // Passes and rejections of a list waiting for the user: a bad cell and a
    // refused row are counted failed, the others locked.
    void batch()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(flow(*c, 901, {QStringLiteral("一=甲"), QStringLiteral("二=乙")}));
        for (long id : {501, 502, 503, 504, 505}) {
            QVERIFY(customer(*c, id));
            QVERIFY(run(*c, 901, id, QStringLiteral("s")).ok);
        }
        QVERIFY(run(*c, 901, 502, QStringLiteral("p:甲")).ok); // 502 waits for 乙 now
        BatchGrid g;
        // The cells of each row are found by the position of their key here, so keys and rows have
        // to change together. Keys with "@" are the columns the user fills in or the batch marks.
        g.keys = {QStringLiteral("ID"), QStringLiteral("BillMan"), QStringLiteral("FlowID"), QStringLiteral("@AuthNote"),
                  QStringLiteral("@AuthNoPass"), QStringLiteral("@AuthPass"), QStringLiteral("@IsLock")};
        g.rows = {{"", "", "", "", "True", "True", ""}, // the batch row, never acted on
                  {"501", "王销售", "901", "可以", "False", "True", ""},
                  {"502", "王销售", "901", "", "False", "True", ""},  // not 甲's turn
                  {"503", "王销售", "901", "不行", "True", "True", ""}, // both: a rejection
                  {"504", "王销售", "abc", "", "False", "True", ""},  // bad flow cell
                  {"505", "王销售", "901", "", "False", "False", ""}}; // no decision
        BatchRequest req;
        // State 1 reads the pass and rejection ticks. The other two states, used in mixedBatch,
        // read @AuthSubmit instead.
        req.authState = 1;
        req.caption = QStringLiteral("客户");
        req.tableID = kDBID;
        req.table = kTable;
        req.user = QStringLiteral("甲");
        BatchReport report;
        const Result r = SaveAuthInfoAll(*c, req, g, report);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // The 5 counts the data rows, 505 without a decision included; the 2 are the refused 502
        // and the unreadable 504. The call itself is ok although rows failed.
        QCOMPARE(report.Summary(), QStringLiteral("已经提交[5]条记录\r[2]条记录信息不全不能通过审批!"));
        QCOMPARE(report.reasons.size(), 2);
        QVERIFY(report.reasons.at(0).contains(NotApproverText(QStringLiteral("甲"))));
        QStringList locks;
        for (const QStringList& row : g.rows)
            locks << row.at(6);
        // The lock mark goes to the rows that were saved, 501 and 503. The failed rows and the
        // undecided one stay open, so they can be sent again.
        QCOMPARE(locks, (QStringList{"", "True", "", "True", "", ""}));
        QCOMPARE(recordState(*c, 501), QStringLiteral("等待办理|1|乙,"));
        // The note typed into the grid's @AuthNote cell ends up on the record.
        QCOMPARE(one(*c, QStringLiteral("Select AuthNote From Pub_Customer Where ID=501")), QStringLiteral("可以"));
        QCOMPARE(recordState(*c, 503), QStringLiteral("未提交/未通过|0|王销售,"));
        QCOMPARE(recordState(*c, 504), QStringLiteral("等待办理|0|甲,"));
        QCOMPARE(recordState(*c, 505), QStringLiteral("等待办理|0|甲,"));

        // Nothing ticked: the summary says so.
        BatchGrid none;
        none.keys = g.keys;
        none.rows = {{"", "", "", "", "", "", ""}, {"505", "王销售", "901", "", "False", "False", ""}};
        // Having nothing to do is no error: the call succeeds, and the summary carries the
        // message. The report of the batch before is passed in again, and none of its counts may
        // show.
        QVERIFY(SaveAuthInfoAll(*c, req, none, report).ok);
        QCOMPARE(report.Summary(), QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!"));
        // No FlowID column: refused before any record is touched.
        BatchGrid noFlow;
        noFlow.keys = {QStringLiteral("ID"), QStringLiteral("BillMan"), QStringLiteral("@AuthPass")};
        noFlow.rows = {{"", "", ""}, {"505", "王销售", "True"}};
        const Result rf = SaveAuthInfoAll(*c, req, noFlow, report);
        QVERIFY(!rf.ok);
        QVERIFY(rf.reason.contains(QStringLiteral("FlowID")));
        QCOMPARE(recordState(*c, 505), QStringLiteral("等待办理|0|甲,"));
    }

    void mixedBatch_data() { dbtest::AddKindRows(); }
    // A list of several tables submits each record in its own table; a row
    // whose table cannot be told is counted failed; a chosen flow is written
    // into every ticked row.
    void mixedBatch()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(flow(*c, 901, {QStringLiteral("一=甲")}));
        // A flow for table 9002 with another approver than flow 901. The name in NextAuthMan
        // therefore shows which flow was used.
        QVERIFY(flow(*c, 902, {QStringLiteral("一=乙")}, QStringLiteral("[所有人]"), 1, 9002));
        QVERIFY(customer(*c, 501));
        QVERIFY(customer(*c, 501, QStringLiteral("王销售"), QStringLiteral("Pub_Vender"))); // the same ID in another table
        BatchGrid g;
        g.keys = {QStringLiteral("DBID"), QStringLiteral("ObjID"), QStringLiteral("BillMan"), QStringLiteral("FlowID"),
                  QStringLiteral("@AuthSubmit"), QStringLiteral("@IsLock")};
        g.rows = {{"", "", "", "", "True", ""},
                  {"9002", "501", "王销售", "0", "True", ""},  // the maker's flow of the vendors
                  {"x", "501", "王销售", "0", "True", ""},     // bad table cell
                  {"9999", "501", "王销售", "0", "True", ""},  // a table nobody knows
                  {"9002", "501", "王销售", "", "True", ""}};   // empty flow cell
        BatchRequest req;
        req.authState = 2;
        req.tableID = kDBID;
        req.table = kTable;
        req.user = QStringLiteral("王销售");
        // Gives the table for a DBID cell; an empty text means that the number is unknown. Such a
        // row must fail and not fall back to req.table, which names the customers here.
        req.tableOf = [](long dbID) { return dbID == 9002 ? QStringLiteral("Pub_Vender") : QString(); };
        BatchReport report;
        QVERIFY(SaveAuthInfoAll(*c, req, g, report).ok);
        // Four data rows, of which the bad table cell, the unknown table and the empty flow cell
        // fail. A flow cell of "0" is different from an empty one: it has the maker's flow looked
        // up.
        QCOMPARE(report.Summary(), QStringLiteral("已经提交[4]条记录\r[3]条记录信息不全不能通过审批!"));
        QCOMPARE(recordState(*c, 501, QStringLiteral("Pub_Vender")), QStringLiteral("等待办理|0|乙,"));
        QCOMPARE(recordState(*c, 501), QStringLiteral("|0|")); // the customer of the same ID untouched
        QCOMPARE(g.rows[1][5], QStringLiteral("True"));

        // State 0: the chosen flow for the whole batch, written into the rows.
        BatchGrid own;
        own.keys = {QStringLiteral("ID"), QStringLiteral("BillMan"), QStringLiteral("FlowID"), QStringLiteral("@AuthSubmit"),
                    QStringLiteral("@IsLock")};
        // Record 777 does not exist. Its row shows that a record that fails does not stop the
        // others.
        own.rows = {{"", "", "", "", ""}, {"501", "王销售", "0", "True", ""}, {"777", "王销售", "0", "True", ""}};
        req.authState = 0;
        // Without a DBID column all rows belong to req.table, so the lookup is taken out.
        req.tableOf = {};
        // State 0 needs a chosen flow and is refused as a whole without one. The same grid is sent
        // again below, so this call must not have locked its rows.
        QVERIFY(!SaveAuthInfoAll(*c, req, own, report).ok); // no flow chosen
        req.chosenFlow = 901;
        QVERIFY(SaveAuthInfoAll(*c, req, own, report).ok);
        QCOMPARE(report.Summary(), QStringLiteral("已经提交[2]条记录\r[1]条记录信息不全不能通过审批!"));
        QCOMPARE(own.rows[1][2], QStringLiteral("901"));
        // The chosen flow is written into the ticked row even though its record fails; the summary
        // counts that one failure.
        QCOMPARE(own.rows[2][2], QStringLiteral("901"));
        QCOMPARE(recordState(*c, 501), QStringLiteral("等待办理|0|甲,"));
    }

    void equipment_data() { dbtest::AddKindRows(); }
    // The effects of a concluded out sheet are written with its approval,
    // or not at all; a recomputation for a sheet being edited writes nothing.
    void equipment()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(flow(*c, 901, {QStringLiteral("一=甲")}, QStringLiteral("[所有人]"), 1, 5303));
        QVERIFY(exec(*c, QStringLiteral("Insert Into EquipMent (ID, Code, Name, Amount, AmountDJ, Price, SumP) "
                                        "Values (1, 'E1', '车床', 3, 3, 10, 30)")));
        // Three units of the same equipment in 总仓. Sheet 21 takes 12 and 13, and 11 stays behind
        // to show that no other unit is touched.
        for (int id : {11, 12, 13})
            QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_MX (ID, ObjID, CKName, DBState) Values (?, 1, '总仓', '')"), {id}));
        // The unit list begins with a comma, and this empty entry must not count as a bad number.
        // Two units fit the sheet's AmountEx of 2.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, CWCode, MXList, InCK, OutCK, Address, "
                                        "LYType, AmountEx, BillMan) Values (21, 1, '出库', '', ',12,13', '分仓', '总仓', "
                                        "'二楼', '调拨出库', 2, '王销售')")));
        // The list starts with a valid unit, 12, and ends in x. The approval has to fail as a
        // whole, not after handling the first entry.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, CWCode, MXList, InCK, OutCK, Address, "
                                        "LYType, AmountEx, BillMan) Values (22, 1, '出库', '', '12,x', '分仓', '总仓', "
                                        "'二楼', '调拨出库', 1, '王销售')")));
        auto act = [&](long id, const QString& result, const QString& user) {
            Action a;
            a.flowID = 901;
            a.tableID = 5303;
            a.table = QStringLiteral("Equip_ZCIO");
            a.recordID = id;
            a.result = result;
            a.user = user;
            return SaveAuthInfoOne(*c, a);
        };
        // Records any message the engine would show. The list must still be empty after the failed
        // approval: the reason comes back in the result instead.
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(act(21, {}, QStringLiteral("王销售")).ok);
        // The flow has one step, so this pass concludes it, and the units move in the same call.
        QVERIFY(act(21, QStringLiteral("通过"), QStringLiteral("甲")).ok);
        QCOMPARE(rows(*c, QStringLiteral("Select ID, CKName, Address, LYType, DBState From Equip_MX Order By ID")),
                 (QStringList{"11|总仓|||", "12|分仓|二楼|调拨出库|完成", "13|分仓|二楼|调拨出库|完成"}));
        // A unit list that is no list of numbers stops the approval with its effects.
        QVERIFY(act(22, {}, QStringLiteral("王销售")).ok);
        // Taken after the submission, so it is the waiting state that the failed pass has to leave
        // in place.
        const QString before = recordState(*c, 22, QStringLiteral("Equip_ZCIO"));
        const Result bad = act(22, QStringLiteral("通过"), QStringLiteral("甲"));
        QVERIFY(!bad.ok);
        QVERIFY(bad.reason.contains(QStringLiteral("x")));
        QCOMPARE(recordState(*c, 22, QStringLiteral("Equip_ZCIO")), before);
        // The one row is the submission; the history row of the failed pass was taken back with
        // the rest.
        QCOMPARE(one(*c, QStringLiteral("Select Count(*) From OA_AuthStep Where ObjID=22")), QStringLiteral("1"));
        QVERIFY(dialogs->messages().isEmpty());

        // The other sheets' totals for a sheet being edited; the register keeps its figures.
        const QString register_ = one(*c, QStringLiteral("Select Amount, AmountOut, AmountKC, SumP From EquipMent Where ID=1"));
        EquipTotals t;
        // Naming table 5303 and record 21 leaves that sheet out of the sum. What remains is sheet
        // 22 with its quantity of 1, which counts although its approval failed.
        QVERIFY(CalcEquipSBAmount(*c, 1, 5303, 21, t).ok);
        QCOMPARE(t.out, 1.0);
        QCOMPARE(one(*c, QStringLiteral("Select Amount, AmountOut, AmountKC, SumP From EquipMent Where ID=1")), register_);
        // With 0 and 0 no sheet is left out, so out is 2 + 1 = 3, and this time the totals are
        // written to the register.
        QVERIFY(CalcEquipSBAmount(*c, 1, 0, 0, t).ok);
        QCOMPARE(t.out, 3.0);
        QCOMPARE(rt::Val(one(*c, QStringLiteral("Select AmountOut From EquipMent Where ID=1"))), 3.0);
        // The result is 0 - 3: there is no sheet that brings units in, and the Amount of 3 typed
        // into the register does not enter, as that would give 0. Val compares numbers, so the
        // text form of the column does not matter.
        QCOMPARE(rt::Val(one(*c, QStringLiteral("Select AmountKC From EquipMent Where ID=1"))), -3.0);
    }

    void submitChecks_data()
    {
        QTest::addColumn<QString>("values"); // AmountEx|InCK|OutCK|LYType
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("no quantity, no warehouse")
            << "0|||领用" << QStringList{"出库数量必须大于0！ \r不能提交审核", "做出库时候，转入仓库等字段不能为空！ \r不能提交审核"};
        QTest::newRow("transfer to itself") << "1|A|A|调拨出库" << QStringList{"转入仓库不能跟转出仓库是同一个仓库"};
        QTest::newRow("transfer elsewhere") << "1|B|A|调拨出库" << QStringList{};
    }
    // The out sheet's submission check: one warning with every failed rule.
    void submitChecks()
    {
        QFETCH(QString, values);
        QFETCH(QStringList, parts);
        // Empty parts are kept: "0|||领用" must give four cells, or the accesses up to v[3] would
        // run past the end.
        const QStringList v = values.split(QLatin1Char('|'));
        RecordRow row;
        // The row's keys are in lower case, although the columns are written AmountEx, InCK, OutCK
        // and LYType in the database.
        row.values = {{QStringLiteral("amountex"), v[0]}, {QStringLiteral("inck"), v[1]}, {QStringLiteral("outck"), v[2]},
                      {QStringLiteral("lytype"), v[3]}};
        ui::ScriptedDialogsScope dialogs;
        // Never opened: for an out sheet these rules are decided from the row's values alone.
        db::Connection none;
        QCOMPARE(CheckEquipSubmit(none, 5303, row), parts.isEmpty());
        // The first data row breaks two rules and still expects one message, so the parts are then
        // looked for in that same text.
        QCOMPARE(dialogs->messages().size(), parts.isEmpty() ? 0 : 1);
        for (const QString& p : parts)
            QVERIFY2(dialogs->messages().first().contains(p), qPrintable(dialogs->messages().first()));
    }

    void upgrade_data() { dbtest::AddKindRows(); }
    // A set made before the engine: its history keeps its rows and is
    // numbered by the database from then on; the records get their columns.
    void upgrade()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        // A bare database of the test fixture, not the set made from the template, which would
        // already have the new tables.
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        // ID is a plain number here, which the database does not fill in, and the table has no
        // AuthNote column. Both have to change without losing rows.
        QVERIFY(exec(*c, QStringLiteral("Create Table OA_AuthStep (ID INTEGER NOT NULL, DBID INTEGER DEFAULT 0, FlowID INTEGER "
                                        "DEFAULT 0, ObjID INTEGER DEFAULT 0, StepNo INTEGER DEFAULT 0, StepName VARCHAR(100), "
                                        "AuthMan VARCHAR(50), AuthTime DATETIME, AuthResult VARCHAR(50), AuthCont TEXT, "
                                        "NextAuthMan VARCHAR(255))")));
        QVERIFY(exec(*c, QStringLiteral("Create Table OA_FlowAuthList (ID INTEGER NOT NULL, DBID INTEGER DEFAULT 0, FlowID "
                                        "INTEGER DEFAULT 0, ObjID INTEGER DEFAULT 0, StepNo INTEGER DEFAULT 0)")));
        QVERIFY(exec(*c, QStringLiteral("Create Table Pub_Customer (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100))")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into OA_AuthStep (ID, DBID, ObjID, AuthMan, AuthCont) Values (7, 1, 2, '甲', '旧')")));
        const Result r = UpgradeApprovalTables(*c);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // The upgrade must be repeatable: a second run over the new tables succeeds and leaves the
        // rows checked below as they are.
        QVERIFY(UpgradeApprovalTables(*c).ok); // a second time: nothing left to do
        QCOMPARE(rows(*c, QStringLiteral("Select ID, AuthMan, AuthCont From OA_AuthStep")), QStringList{"7|甲|旧"});
        // No ID is given. On the old table this insert would fail, since ID may not be null and
        // has no default.
        QVERIFY(exec(*c, QStringLiteral("Insert Into OA_AuthStep (DBID, ObjID, AuthNote) Values (1, 2, '新')")));
        const QStringList after = rows(*c, QStringLiteral("Select ID, AuthNote From OA_AuthStep Order By ID"));
        QCOMPARE(after.size(), 2);
        // The old row keeps its ID 7, and its new AuthNote is empty: the text in AuthCont is not
        // copied over.
        QCOMPARE(after[0], QStringLiteral("7|"));
        // Numbering has to go on after the kept rows. Starting at 1 would run into ID 7 some
        // inserts later.
        QVERIFY2(after[1].section(QLatin1Char('|'), 0, 0).toInt() > 7 && after[1].endsWith(QStringLiteral("|新")),
                 qPrintable(after[1]));
        // Selecting a column fails when it does not exist, so this checks for the columns without
        // reading any data.
        for (const char* col : {"FlowID", "AuthStepNo", "NextAuthMan", "AuthEdManList", "FlowEDate"})
            QVERIFY2(c->TryExecute(QStringLiteral("Select %1 From Pub_Customer").arg(QLatin1String(col))), col);
        for (const char* table : {"OA_FlowStep", "HT_Auth", "HT_AUTHTemp", "EquipMent", "Equip_MX"})
            QVERIFY2(c->TableExists(QString::fromLatin1(table)), table);
        QVERIFY(c->ViewExists(QStringLiteral("v_Equip_ZCIO")));
    }
};

// Runs with a QCoreApplication and no window system, so a test that reaches a message has to put a
// ScriptedDialogsScope in place first.
QTEST_GUILESS_MAIN(TstApproval)
#include "tst_approval.moc"
