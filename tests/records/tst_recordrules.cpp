// The edit and delete rules of records and their deletion with the dependent
// rows, on a set made from the shipped template, on SQLite and PostgreSQL:
// the rule matrix, the cascade through the relation table, a delete undone
// whole by an injected failure, the delete of empty records, and the shipped
// relation rows that keep customers, vendors and employees in use by bills.
#include "PermSupport.h"
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/RecordRules.h"
#include <QCoreApplication>
#include <thread>

using namespace billtest;

namespace {

constexpr long kMsg = 4242;    // the rights object of the test table
constexpr long kList = 7001;   // its list identifier
constexpr long kOtherList = 9999;

const QStringList kTemplateTables = {QStringLiteral("Sys_Log"),     QStringLiteral("OA_AuthStep"),
                                     QStringLiteral("OA_FlowAuthList"), QStringLiteral("JXC_IOCK"),
                                     QStringLiteral("JXC_Order"),   QStringLiteral("Pub_Customer"),
                                     QStringLiteral("Pub_Vender"),  QStringLiteral("RS_Employee"),
                                     QStringLiteral("Member"),      QStringLiteral("Mem_Pay")};

// The test's own tables: the records, their lines (cascade by ID), rows
// shared with other masters (cascade by ID and list), rows that keep a
// record in use by its code, and a table with a result but no approval.
const QList<QPair<QString, QString>> kTestTables = {
    {QStringLiteral("T_Rec"), QStringLiteral("ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), BillMan VARCHAR(50), "
                                             "AuthStatus VARCHAR(50), AuthResult VARCHAR(50), OrderNo INTEGER")},
    {QStringLiteral("T_RecLine"), QStringLiteral("ID INTEGER, ObjID INTEGER")},
    {QStringLiteral("T_Shared"), QStringLiteral("ID INTEGER, ObjID INTEGER, GridType INTEGER")},
    {QStringLiteral("T_Use"), QStringLiteral("ID INTEGER, RecCode VARCHAR(50)")},
    {QStringLiteral("T_NoAuth"), QStringLiteral("ID INTEGER, Name VARCHAR(100), AuthResult VARCHAR(50)")},
    // Rows that name a record by its code and name together: in use, and deleted with it.
    {QStringLiteral("T_Pair"), QStringLiteral("ID INTEGER, PCode VARCHAR(50), PName VARCHAR(100)")},
    {QStringLiteral("T_PairLine"), QStringLiteral("ID INTEGER, LCode VARCHAR(50), LName VARCHAR(100)")},
    {QStringLiteral("HT_Auth"), QStringLiteral("ID INTEGER, OrderID INTEGER, OrderType INTEGER")},
    // The records' files and pictures, kept beside the records by name.
    {QStringLiteral("T_RecFJ"), QStringLiteral("ID INTEGER, ObjID INTEGER, FileName VARCHAR(255)")},
    {QStringLiteral("T_RecImg"), QStringLiteral("ID INTEGER, ObjID INTEGER, FileName VARCHAR(255)")},
};

QString deniedText()
{
    return QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！");
}

// A grid of the records: row number, ID, Code, Name; one fixed row.
std::unique_ptr<grid::GridModel> recordGrid(const QList<int>& ids, bool withName = true)
{
    auto g = std::make_unique<grid::GridModel>();
    g->SetCols(withName ? 4 : 3);
    g->SetFixedRows(1);
    g->SetRows(1);
    g->SetColKey(1, QStringLiteral("ID"));
    g->SetColKey(2, QStringLiteral("Code"));
    if (withName)
        g->SetColKey(3, QStringLiteral("Name"));
    for (int i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        const QString name = Value(QStringLiteral("T_Rec"), QStringLiteral("Name"), QStringLiteral("ID = ?"), {id});
        QString text = QString::number(i + 1) + QLatin1Char('\t') + QString::number(id) + QStringLiteral("\tC") +
                       QString::number(id);
        if (withName)
            text += QLatin1Char('\t') + (name == QLatin1String("<null>") ? QString() : name);
        g->AddItem(text);
    }
    return g;
}

void selectRows(grid::GridModel& g, const QList<int>& ids)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        g.SetIsSelected(r, ids.contains(g.TextMatrix(r, 1).toInt()));
}

QStringList gridIDs(const grid::GridModel& g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, 1);
    return out;
}

QStringList ids(const QList<int>& list)
{
    QStringList out;
    for (int i : list)
        out << QString::number(i);
    return out;
}

DeleteCall recordCall(grid::GridModel* g, long msg = kMsg)
{
    DeleteCall call;
    call.ListID = kList;
    call.MsgID = msg;
    call.Grid = g;
    call.TableName = QStringLiteral("T_Rec");
    return call;
}

QString messagesText(ui::ScriptedDialogs& d) { return d.messages().join(QStringLiteral(" || ")); }

} // namespace

class TstRecordRules : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    // The set of the kind with the test tables made and emptied, five
    // records T_Rec 1..5 ("C1" "名1" … OrderNo 1..5), each with one line, one
    // shared row of its list and one of another list, approval history of its
    // list and of another, its approval state and its register row.
    void openSet(int kind)
    {
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(OpenReusedSet(m_scratch, kind, kTemplateTables));
        for (const auto& [table, columns] : kTestTables) {
            if (!Db().TableExists(table))
                QVERIFY(Exec(QStringLiteral("Create Table ") + table + QStringLiteral(" (") + columns + QLatin1Char(')')));
            QVERIFY(Exec(QStringLiteral("Delete From ") + table));
        }
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(Exec(QStringLiteral("Insert Into T_Rec (ID, Code, Name, BillMan, AuthStatus, AuthResult, OrderNo) "
                                        "Values (?, ?, ?, '', '', '', ?)"),
                         {i, QStringLiteral("C%1").arg(i), QStringLiteral("名%1").arg(i), i}));
            QVERIFY(Exec(QStringLiteral("Insert Into T_RecLine (ID, ObjID) Values (?, ?)"), {10 + i, i}));
            QVERIFY(Exec(QStringLiteral("Insert Into T_Shared (ID, ObjID, GridType) Values (?, ?, ?)"),
                         {20 + i, i, qlonglong(kList)}));
            QVERIFY(Exec(QStringLiteral("Insert Into T_Shared (ID, ObjID, GridType) Values (?, ?, ?)"),
                         {30 + i, i, qlonglong(kOtherList)}));
            for (const long list : {kList, kOtherList})
                QVERIFY(Exec(QStringLiteral("Insert Into OA_AuthStep (ID, DBID, FlowID, ObjID, StepNo) Values (?, ?, 1, ?, 1)"),
                             {qlonglong(list == kList ? 40 + i : 60 + i), qlonglong(list), i}));
            QVERIFY(Exec(QStringLiteral("Insert Into OA_FlowAuthList (ID, DBID, FlowID, ObjID, StepNo) Values (?, ?, 1, ?, 1)"),
                         {50 + i, qlonglong(kList), i}));
            QVERIFY(Exec(QStringLiteral("Insert Into HT_Auth (ID, OrderID, OrderType) Values (?, ?, ?)"),
                         {70 + i, i, qlonglong(kList)}));
            for (int n = 0; n < 2; ++n)
                QVERIFY(Exec(QStringLiteral("Insert Into T_RecFJ (ID, ObjID, FileName) Values (?, ?, ?)"),
                             {80 + 2 * i + n, i, QStringLiteral("附件%1.pdf").arg(n)}));
            QVERIFY(Exec(QStringLiteral("Insert Into T_RecImg (ID, ObjID, FileName) Values (?, ?, ?)"),
                         {95 + i, i, QStringLiteral("照片.jpg")}));
        }
        ParmSet().OnlyOperMe = 0;
        SysSetting().AutoLog = 0;
    }

    QStringList remaining() { return Column(QStringLiteral("T_Rec"), QStringLiteral("ID")); }

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        db::Connection& sys = *gDbSys();
        // The test table's relations: lines by ID (beside a table the set does
        // not hold), shared rows by ID and list, and a refusal by code.
        QVERIFY(sys.Execute(QStringLiteral("Delete From SysTblRelD Where TableName = 'T_Rec'")));
        QVERIFY2(sys.Execute(QStringLiteral("Insert Into SysTblRelD (ID, TableName, TableRel, RelKey, RelKey2, RelField, RelMode) "
                                            "Values (901, 'T_Rec', 'T_RecLine|T_Missing', 'ObjID', '', '', 0), "
                                            "(902, 'T_Rec', 'T_Shared', 'ObjID', 'GridType', '', 0), "
                                            "(903, 'T_Rec', 'T_Use', 'RecCode', '', 'Code', 1), "
                                            "(904, 'T_Rec', 'T_Pair', 'PCode,PName', '', 'Code,Name', 1), "
                                            "(905, 'T_Rec', 'T_PairLine', 'LCode,LName', '', 'Code,Name', 0)")),
                 qPrintable(sys.LastError()));
    }
    void cleanupTestCase()
    {
        CloseSysDbs();
        CurrentSession().Reset();
    }
    void cleanup()
    {
        ParmSet().OnlyOperMe = 0;
        UserPerms().Clear();
    }

    // Rows 2 and 4 of five: each goes with its lines, its shared rows of its
    // own list (not those of another), its approval rows of its list and its
    // forced log row; the rest is numbered 1, 2, 3 in the grid and in OrderNo.
    void deleteCascadesLogsAndRenumbers_data() { dbtest::AddKindRows(); }
    void deleteCascadesLogsAndRenumbers()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        testsupport::GrantOpers(1, kMsg, {1, 4});
        auto g = recordGrid({1, 2, 3, 4, 5});
        selectRows(*g, {2, 4});
        dialogs->QueueMsgResult(ui::vbYes);
        int deleted = -1;
        QVERIFY(ObjectDel(recordCall(g.get()), &deleted));
        QCOMPARE(deleted, 2);
        QCOMPARE(dialogs->messages().size(), 1); // the question only
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("是否删除下列行？")));

        const QStringList kept = ids({1, 3, 5});
        QCOMPARE(remaining(), kept);
        QCOMPARE(Column(QStringLiteral("T_Rec"), QStringLiteral("OrderNo"), {}, {}, QStringLiteral("ID")),
                 ids({1, 2, 3}));
        QCOMPARE(gridIDs(*g), kept);
        QCOMPARE((QStringList{g->TextMatrix(1, 0), g->TextMatrix(2, 0), g->TextMatrix(3, 0)}), ids({1, 2, 3}));
        QCOMPARE(Column(QStringLiteral("T_RecLine"), QStringLiteral("ObjID")), kept);
        QCOMPARE(Column(QStringLiteral("T_Shared"), QStringLiteral("ObjID"), QStringLiteral("GridType = ?"), {qlonglong(kList)}), kept);
        QCOMPARE(Column(QStringLiteral("T_Shared"), QStringLiteral("ObjID"), QStringLiteral("GridType = ?"), {qlonglong(kOtherList)}),
                 ids({1, 2, 3, 4, 5}));
        QCOMPARE(Column(QStringLiteral("OA_AuthStep"), QStringLiteral("ObjID"), QStringLiteral("DBID = ?"), {qlonglong(kList)}), kept);
        QCOMPARE(Column(QStringLiteral("OA_AuthStep"), QStringLiteral("ObjID"), QStringLiteral("DBID = ?"), {qlonglong(kOtherList)}),
                 ids({1, 2, 3, 4, 5}));
        QCOMPARE(Column(QStringLiteral("OA_FlowAuthList"), QStringLiteral("ObjID")), kept);
        QCOMPARE(Column(QStringLiteral("HT_Auth"), QStringLiteral("OrderID")), kept);
        // The files and the picture rows go with their record.
        QCOMPARE(Column(QStringLiteral("T_RecFJ"), QStringLiteral("ObjID"), {}, {}, QStringLiteral("ID")),
                 ids({1, 1, 3, 3, 5, 5}));
        QCOMPARE(Column(QStringLiteral("T_RecImg"), QStringLiteral("ObjID"), {}, {}, QStringLiteral("ID")), kept);
        // Forced: written with action logging off.
        QCOMPARE(Column(QStringLiteral("Sys_Log"), QStringLiteral("Action")),
                 (QStringList{QStringLiteral("删除C2名2"), QStringLiteral("删除C4名4")}));
        QCOMPARE(Column(QStringLiteral("Sys_Log"), QStringLiteral("Operation")),
                 (QStringList{QStringLiteral("删除"), QStringLiteral("删除")}));
        QCOMPARE(Column(QStringLiteral("Sys_Log"), QStringLiteral("LoginUserName")),
                 (QStringList{QStringLiteral("Admin"), QStringLiteral("Admin")}));
    }

    // Who may delete what: the rights, the approval state, the maker, the
    // records in use, the question. A refused row refuses the whole selection.
    void deleteRuleMatrix_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("msg");
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<int>("onlyOperMe");
        QTest::addColumn<QString>("billMan2");     // BillMan of record 2
        QTest::addColumn<QString>("authResult2");  // AuthResult of record 2
        QTest::addColumn<bool>("inUse2");          // record 2's code is used
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<int>>("kept");
        QTest::addColumn<QString>("firstMessage"); // what the first box begins with

        const QString ask = QStringLiteral("是否删除下列行？");
        const QString approved = QStringLiteral("名2已提交审核，不能修改或删除！");
        struct Case {
            const char* name;
            long msg;
            QList<int> held;
            int onlyOperMe;
            const char* billMan;
            const char* authResult;
            bool inUse;
            QList<int> selected;
            int answer;
            QList<int> kept;
            QString first;
        };
        const QList<int> all{1, 2, 3, 4, 5}, without2{1, 3, 4, 5};
        const QList<Case> cases = {
            {"without the delete right", kMsg, {1}, 0, "", "", false, {2}, ui::vbYes, all, deniedText()},
            {"approved, no audit right", kMsg, {1, 4}, 0, "", "通过", false, {2}, ui::vbYes, all, approved},
            {"approved, auditor", kMsg, {1, 4, 5}, 0, "", "通过", false, {2}, ui::vbYes, without2, ask},
            {"waiting, no audit right", kMsg, {1, 4}, 0, "", "提交", false, {2}, ui::vbYes, all, approved},
            {"rejected", kMsg, {1, 4}, 0, "", "未通过", false, {2}, ui::vbYes, without2, ask},
            {"second of three refused", kMsg, {1, 4}, 0, "", "通过", false, {1, 2, 3}, ui::vbYes, all, approved},
            {"another maker, own records only", kMsg, {1, 4}, 1, "张三", "", false, {2}, ui::vbYes, all,
             QStringLiteral("该单据由[张三]制作")},
            {"own record, own records only", kMsg, {1, 4}, 1, "Admin", "", false, {2}, ui::vbYes, without2, ask},
            {"no maker, own records only", kMsg, {1, 4}, 1, "", "", false, {2}, ui::vbYes, without2, ask},
            {"another maker, rule off", kMsg, {1, 4}, 0, "张三", "", false, {2}, ui::vbYes, without2, ask},
            {"another maker, auditor", kMsg, {1, 4, 5}, 1, "张三", "", false, {2}, ui::vbYes, without2, ask},
            {"in use by its code", kMsg, {1, 4, 5}, 0, "", "", true, {3, 2}, ui::vbYes, all,
             QStringLiteral("「名2」已被使用(T_Use)，不能删除！")},
            {"answered No", kMsg, {1, 4}, 0, "", "", false, {2}, ui::vbNo, all, ask},
            {"no rights object: only the administrator rule", 0, {}, 1, "张三", "通过", false, {2}, ui::vbYes, without2, ask},
        };
        for (const int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Case& c : cases)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QStringLiteral(": ") + QString::fromUtf8(c.name)))
                    << kind << c.msg << c.held << c.onlyOperMe << QString::fromUtf8(c.billMan)
                    << QString::fromUtf8(c.authResult) << c.inUse << c.selected << c.answer << c.kept << c.first;
    }
    void deleteRuleMatrix()
    {
        QFETCH(int, kind);
        QFETCH(long, msg);
        QFETCH(QList<int>, held);
        QFETCH(int, onlyOperMe);
        QFETCH(QString, billMan2);
        QFETCH(QString, authResult2);
        QFETCH(bool, inUse2);
        QFETCH(QList<int>, selected);
        QFETCH(int, answer);
        QFETCH(QList<int>, kept);
        QFETCH(QString, firstMessage);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Update T_Rec Set BillMan = ?, AuthResult = ? Where ID = 2"), {billMan2, authResult2}));
        if (inUse2)
            QVERIFY(Exec(QStringLiteral("Insert Into T_Use (ID, RecCode) Values (1, 'C2')")));
        ParmSet().OnlyOperMe = onlyOperMe;
        if (!held.isEmpty())
            testsupport::GrantOpers(1, kMsg, held);
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(answer);
        auto g = recordGrid({1, 2, 3, 4, 5});
        selectRows(*g, selected);
        const Result r = ObjectDel(recordCall(g.get(), msg));
        QVERIFY2(!dialogs->messages().isEmpty(), "nothing was shown");
        QVERIFY2(dialogs->messages().first().startsWith(firstMessage), qPrintable(messagesText(*dialogs)));
        QCOMPARE(remaining(), ids(kept));
        QCOMPARE(gridIDs(*g), ids(kept));
        QCOMPARE(bool(r), kept.size() < 5);
        // The dependents and the log follow the record.
        QCOMPARE(Count(QStringLiteral("T_RecLine")), kept.size());
        QCOMPARE(Count(QStringLiteral("OA_FlowAuthList")), kept.size());
        QCOMPARE(Count(QStringLiteral("Sys_Log")), 5 - kept.size());
    }

    // The administrator, in any letter case, is never changed or deleted, not
    // even by an auditor; a longer name is no administrator. A table without
    // an approval state has no approval rule, whatever its result says.
    void recordRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        const QString admin = QStringLiteral("用户Admin为系统管理员不能删除，请勿修改或删除！");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            QTest::newRow(qPrintable(k + "Admin")) << kind << "Sys_Users" << "Admin" << false << admin;
            QTest::newRow(qPrintable(k + "aDMIN")) << kind << "Sys_Users" << "aDMIN" << false << admin;
            QTest::newRow(qPrintable(k + "admin2")) << kind << "Sys_Users" << "admin2" << true << QString();
            QTest::newRow(qPrintable(k + "result without state")) << kind << "T_NoAuth" << "甲" << true << QString();
        }
    }
    void recordRules()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Delete From Sys_Users Where ID = 900")));
        if (table == QLatin1String("Sys_Users"))
            QVERIFY(Exec(QStringLiteral("Insert Into Sys_Users (ID, Name) Values (900, ?)"), {name}));
        else
            QVERIFY(Exec(QStringLiteral("Insert Into T_NoAuth (ID, Name, AuthResult) Values (900, ?, '通过')"), {name}));
        for (const QList<int>& held : {QList<int>{1, 4}, QList<int>{1, 4, 5}}) {
            testsupport::GrantOpers(1, kMsg, held);
            ui::ScriptedDialogsScope dialogs;
            QCOMPARE(CanEditRecord(kMsg, 900, table), allowed);
            QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        }
        QVERIFY(Exec(QStringLiteral("Delete From Sys_Users Where ID = 900")));
    }

    // One transaction a record: a step that fails takes its record back
    // whole (row, dependents, log), is told with its reason, and stops the
    // work; the records done before stay done, those after are not touched.
    void failureKeepsTheRecordWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QList<int>>("kept");
        QTest::addColumn<QStringList>("logged");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            // Only record 2 has a line: record 3 goes, 2 fails, 1 stays untouched.
            QTest::newRow(qPrintable(k + "a line")) << kind << "T_RecLine" << QList<int>{1, 2, 4, 5}
                                                    << QStringList{QStringLiteral("删除C3名3")};
            QTest::newRow(qPrintable(k + "the log row")) << kind << "Sys_Log" << QList<int>{1, 2, 3, 4, 5} << QStringList{};
            QTest::newRow(qPrintable(k + "the approval state")) << kind << "OA_FlowAuthList" << QList<int>{1, 2, 3, 4, 5}
                                                                << QStringList{};
            QTest::newRow(qPrintable(k + "the record")) << kind << "T_Rec" << QList<int>{1, 2, 3, 4, 5} << QStringList{};
            QTest::newRow(qPrintable(k + "the files")) << kind << "T_RecFJ" << QList<int>{1, 2, 3, 4, 5} << QStringList{};
            QTest::newRow(qPrintable(k + "the picture")) << kind << "T_RecImg" << QList<int>{1, 2, 3, 4, 5} << QStringList{};
        }
    }
    void failureKeepsTheRecordWhole()
    {
        QFETCH(int, kind);
        QFETCH(QString, failing);
        QFETCH(QList<int>, kept);
        QFETCH(QStringList, logged);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Delete From T_RecLine Where ObjID <> 2")));
        const QStringList dependents = {QStringLiteral("T_RecLine"), QStringLiteral("T_Shared"), QStringLiteral("OA_AuthStep"),
                                        QStringLiteral("OA_FlowAuthList"), QStringLiteral("HT_Auth"),
                                        QStringLiteral("T_RecFJ"),         QStringLiteral("T_RecImg")};
        testsupport::GrantOpers(1, kMsg, {1, 4});
        QVERIFY(FailWritesOf(failing));
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        auto g = recordGrid({1, 2, 3, 4, 5});
        selectRows(*g, {1, 2, 3});
        const Result r = ObjectDel(recordCall(g.get()));
        QVERIFY(StopFailing(failing));
        QVERIFY(!r);
        QCOMPARE(remaining(), ids(kept));
        QCOMPARE(gridIDs(*g), ids(kept));
        QCOMPARE(Column(QStringLiteral("Sys_Log"), QStringLiteral("Action")), logged);
        // Every kept record keeps its dependents.
        for (const QString& t : dependents) {
            const QString key = t == QLatin1String("HT_Auth") ? QStringLiteral("OrderID") : QStringLiteral("ObjID");
            for (int id : kept)
                QVERIFY2(t == QLatin1String("T_RecLine") && id != 2 ? true : Count(t, key + QStringLiteral(" = ?"), {id}) > 0,
                         qPrintable(t + QLatin1Char(' ') + QString::number(id)));
        }
        const QStringList shown = dialogs->messages();
        QCOMPARE(shown.size(), 2);
        const QString failed = kept.contains(3) ? QStringLiteral("C3 名3") : QStringLiteral("C2 名2");
        QVERIFY2(shown[1].startsWith(QStringLiteral("删除失败：") + failed), qPrintable(shown[1]));
        QVERIFY2(shown[1].contains(QStringLiteral("injected failure")), qPrintable(shown[1]));
    }

    // A record another station deleted after the list was loaded: its row
    // leaves the grid, nothing is logged for it, the others are deleted.
    void recordGoneMeanwhile_data() { dbtest::AddKindRows(); }
    void recordGoneMeanwhile()
    {
        QFETCH(int, kind);
        openSet(kind);
        testsupport::GrantOpers(1, kMsg, {1, 4});
        auto g = recordGrid({1, 2, 3, 4, 5});
        selectRows(*g, {2, 3});
        QVERIFY(Exec(QStringLiteral("Delete From T_Rec Where ID = 2")));
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(ObjectDel(recordCall(g.get())));
        QCOMPARE(remaining(), ids({1, 4, 5}));
        QCOMPARE(gridIDs(*g), ids({1, 4, 5}));
        QCOMPARE(Column(QStringLiteral("Sys_Log"), QStringLiteral("Action")), QStringList{QStringLiteral("删除C3名3")});
    }

    // Two stations deleting one record at once on the server: the second
    // waits for the first's commit, then finds the record gone and writes
    // nothing; the record is deleted and logged once.
    void twoStationsDeleteOneRecord()
    {
        openSet(db::KindServer);
        std::unique_ptr<db::Connection> other = OpenStation(), watcher = OpenStation();
        QVERIFY(other && watcher);
        const DeleteCall call = recordCall(nullptr);
        auto first = std::make_unique<db::Transaction>(Db());
        QVERIFY(DeleteRecord(Db(), call, 2, QStringLiteral("C2"), QStringLiteral("名2")));
        Result second = Result::Fail(QStringLiteral("not run"));
        std::thread station([&] {
            db::Transaction tr(*other);
            second = DeleteRecord(*other, call, 2, QStringLiteral("C2"), QStringLiteral("名2"));
            if (second && !tr.Commit())
                second = Result::Fail(other->LastError());
        });
        // The second station waits on the record's lock.
        bool waiting = false;
        for (int i = 0; i < 100 && !waiting; ++i) {
            QTest::qWait(50);
            waiting = dbtest::Scalar(*watcher, QStringLiteral("Select Count(*) From pg_stat_activity Where "
                                                              "wait_event_type = 'Lock'")).toInt() > 0;
        }
        QVERIFY(first->Commit());
        station.join();
        QVERIFY(waiting);
        QVERIFY2(second, qPrintable(second.reason));
        QCOMPARE(remaining(), ids({1, 3, 4, 5}));
        QCOMPARE(Column(QStringLiteral("Sys_Log"), QStringLiteral("Action")), QStringList{QStringLiteral("删除C2名2")});
        QCOMPARE(Count(QStringLiteral("T_RecLine"), QStringLiteral("ObjID = 2")), 0);
    }

    // 删空: the records of the grid whose name is empty (blanks count as
    // empty), after the right, the rules and the question, each deleted as a
    // record is deleted; a grid without the column deletes nothing.
    void deleteEmpty_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<bool>("approved5");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<int>>("kept");
        QTest::addColumn<QString>("firstMessage");
        const QString ask = QStringLiteral("是否删除下列空记录？");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            QTest::newRow(qPrintable(k + "asked and deleted")) << kind << QList<int>{1, 4} << false << int(ui::vbYes)
                                                               << QList<int>{1, 3} << ask;
            QTest::newRow(qPrintable(k + "answered No")) << kind << QList<int>{1, 4} << false << int(ui::vbNo)
                                                         << QList<int>{1, 2, 3, 4, 5} << ask;
            QTest::newRow(qPrintable(k + "without the delete right")) << kind << QList<int>{1} << false << int(ui::vbYes)
                                                                      << QList<int>{1, 2, 3, 4, 5} << deniedText();
            QTest::newRow(qPrintable(k + "an approved empty record")) << kind << QList<int>{1, 4} << true << int(ui::vbYes)
                                                                      << QList<int>{1, 2, 3, 4, 5}
                                                                      << QStringLiteral("已提交审核，不能修改或删除！");
        }
    }
    void deleteEmpty()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, held);
        QFETCH(bool, approved5);
        QFETCH(int, answer);
        QFETCH(QList<int>, kept);
        QFETCH(QString, firstMessage);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Update T_Rec Set Name = '' Where ID In (2, 5)")));
        QVERIFY(Exec(QStringLiteral("Update T_Rec Set Name = '  ' Where ID = 4")));
        if (approved5)
            QVERIFY(Exec(QStringLiteral("Update T_Rec Set AuthResult = '通过' Where ID = 5")));
        testsupport::GrantOpers(1, kMsg, held);
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(answer);
        auto g = recordGrid({1, 2, 3, 4, 5});
        selectRows(*g, {3});
        int deleted = -1;
        ObjectDelNull(recordCall(g.get()), QStringLiteral("Name"), &deleted);
        QVERIFY2(!dialogs->messages().isEmpty(), "nothing was shown");
        QVERIFY2(dialogs->messages().first().contains(firstMessage), qPrintable(messagesText(*dialogs)));
        QCOMPARE(remaining(), ids(kept));
        QCOMPARE(gridIDs(*g), ids(kept));
        QCOMPARE(deleted, 5 - kept.size());
        QCOMPARE(Column(QStringLiteral("T_RecLine"), QStringLiteral("ObjID")), ids(kept));
        QCOMPARE(Count(QStringLiteral("Sys_Log"), QStringLiteral("Operation = ?"), {QStringLiteral("删除")}), 5 - kept.size());
        if (kept.size() == 2)
            QCOMPARE(Column(QStringLiteral("T_Rec"), QStringLiteral("OrderNo"), {}, {}, QStringLiteral("ID")), ids({1, 2}));
        else // a refusal or a No gives the operator's own selection back
            QCOMPARE(g->SelectedRowList(), std::vector<int>{3});
    }

    void deleteEmptyWithoutTheColumn_data() { dbtest::AddKindRows(); }
    void deleteEmptyWithoutTheColumn()
    {
        QFETCH(int, kind);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Update T_Rec Set Name = '' Where ID = 2")));
        testsupport::GrantOpers(1, kMsg, {1, 4});
        ui::ScriptedDialogsScope dialogs;
        auto g = recordGrid({1, 2, 3, 4, 5}, false);
        int deleted = -1;
        QVERIFY(ObjectDelNull(recordCall(g.get()), QStringLiteral("Name"), &deleted));
        QCOMPARE(deleted, 0);
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(remaining(), ids({1, 2, 3, 4, 5}));
        QCOMPARE(Column(QStringLiteral("T_Rec"), QStringLiteral("OrderNo"), {}, {}, QStringLiteral("ID")), ids({1, 2, 3, 4, 5}));
    }

    // A rule pairing the code and the name: a row holding both keeps the
    // record, a row with its code under another name does not; a record
    // without a code is named by rows with an empty or Null code and its
    // name. The rows deleted with the record are named the same way.
    void pairedCodeAndName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");     // record 2's code (its name is 名2)
        QTest::addColumn<QStringList>("uses"); // T_Pair rows "code|name", "<null>" a Null code
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("lines"); // T_PairLine IDs left
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            QTest::newRow(qPrintable(k + "code and name in use")) << kind << "C2" << QStringList{"C2|名2"} << true
                                                                  << QStringList{"1", "2", "3", "4"};
            QTest::newRow(qPrintable(k + "the code under another name")) << kind << "C2" << QStringList{"C2|别名"} << false
                                                                         << QStringList{"2", "3", "4"};
            QTest::newRow(qPrintable(k + "no code, the name with a Null code")) << kind << "" << QStringList{"<null>|名2"}
                                                                                << true << QStringList{"1", "2", "3", "4"};
            QTest::newRow(qPrintable(k + "no code, the name with an empty code")) << kind << "" << QStringList{"|名2"}
                                                                                  << true << QStringList{"1", "2", "3", "4"};
            QTest::newRow(qPrintable(k + "no code, the name under a code")) << kind << "" << QStringList{"C9|名2"} << false
                                                                            << QStringList{"1", "2", "4"};
        }
    }
    void pairedCodeAndName()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QStringList, uses);
        QFETCH(bool, refused);
        QFETCH(QStringList, lines);
        openSet(kind);
        QVERIFY(Exec(QStringLiteral("Update T_Rec Set Code = ? Where ID = 2"), {code}));
        for (int i = 0; i < uses.size(); ++i) {
            const QStringList f = uses[i].split(QLatin1Char('|'));
            QVERIFY(Exec(QStringLiteral("Insert Into T_Pair (ID, PCode, PName) Values (?, ?, ?)"),
                         {i + 1, f[0] == QLatin1String("<null>") ? QVariant() : QVariant(f[0]), f[1]}));
        }
        // Lines of the record by code, of its code under another name, with
        // an empty code and its name, and of another record.
        QVERIFY(Exec(QStringLiteral("Insert Into T_PairLine (ID, LCode, LName) Values (1, 'C2', '名2'), (2, 'C2', '别名'), "
                                    "(3, '', '名2'), (4, 'C3', '名3')")));
        ui::ScriptedDialogsScope dialogs;
        testsupport::GrantOpers(1, kMsg, {1, 4});
        auto g = recordGrid({1, 2, 3});
        selectRows(*g, {2});
        dialogs->QueueMsgResult(ui::vbYes);
        const Result r = ObjectDel(recordCall(g.get()));
        QCOMPARE(bool(r), !refused);
        QCOMPARE(remaining(), refused ? ids({1, 2, 3, 4, 5}) : ids({1, 3, 4, 5}));
        if (refused)
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("「名2」已被使用(T_Pair)，不能删除！")});
        QCOMPARE(Column(QStringLiteral("T_PairLine"), QStringLiteral("ID"), {}, {}, QStringLiteral("ID")), lines);
    }

    // The shipped relation rows: a customer, vendor or employee that bills
    // name, or a member with payments, is refused; a customer whose code only
    // a vendor's bill carries is not in use.
    void shippedRulesKeepRecordsInUse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("refusal"); // empty: deleted
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            QTest::newRow(qPrintable(k + "customer on a bill")) << kind << "Pub_Customer" << 1
                                                                << QStringLiteral("「客户甲」已被使用(JXC_IOCK)，不能删除！");
            QTest::newRow(qPrintable(k + "customer code on a vendor's bill")) << kind << "Pub_Customer" << 2 << QString();
            QTest::newRow(qPrintable(k + "vendor on an order")) << kind << "Pub_Vender" << 1
                                                                << QStringLiteral("「客户乙」已被使用(JXC_Order)，不能删除！");
            QTest::newRow(qPrintable(k + "vendor without bills")) << kind << "Pub_Vender" << 2 << QString();
            QTest::newRow(qPrintable(k + "employee named on a bill")) << kind << "RS_Employee" << 1
                                                                      << QStringLiteral("「王五」已被使用(JXC_IOCK)，不能删除！");
            QTest::newRow(qPrintable(k + "employee whose name is longer")) << kind << "RS_Employee" << 2 << QString();
            QTest::newRow(qPrintable(k + "member with payments")) << kind << "Member" << 1
                                                                  << QStringLiteral("「会员甲」已被使用(Mem_Pay)，不能删除！");
            QTest::newRow(qPrintable(k + "member without")) << kind << "Member" << 2 << QString();
        }
    }
    void shippedRulesKeepRecordsInUse()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(int, id);
        QFETCH(QString, refusal);
        openSet(kind);
        for (const auto& [t, rows] : QList<QPair<QString, QStringList>>{
                 {QStringLiteral("Pub_Customer"), {QStringLiteral("C01|客户甲"), QStringLiteral("C02|客户乙")}},
                 {QStringLiteral("Pub_Vender"), {QStringLiteral("C02|客户乙"), QStringLiteral("V09|供应商丁")}},
                 {QStringLiteral("RS_Employee"), {QStringLiteral("E01|王五"), QStringLiteral("E02|王五一")}},
                 {QStringLiteral("Member"), {QStringLiteral("M01|会员甲"), QStringLiteral("M02|会员乙")}}}) {
            for (int i = 0; i < rows.size(); ++i) {
                const QStringList f = rows[i].split(QLatin1Char('|'));
                QVERIFY(Exec(QStringLiteral("Insert Into ") + t + QStringLiteral(" (ID, Code, Name) Values (?, ?, ?)"),
                             {i + 1, f[0], f[1]}));
            }
        }
        // A sale to 客户甲 by 王五; a purchase bill and an order of the vendor 客户乙 (code C02).
        Head sale;
        sale.id = 1;
        sale.code = QStringLiteral("XS-1");
        sale.customerCode = QStringLiteral("C01");
        sale.customer = QStringLiteral("客户甲");
        QVERIFY(InsertHead(sale));
        QVERIFY(Exec(QStringLiteral("Update JXC_IOCK Set EmpMan = '王五' Where ID = 1")));
        Head purchase;
        purchase.id = 2;
        purchase.code = QStringLiteral("JH-1");
        purchase.customerCode = QStringLiteral("C02");
        purchase.vender = QStringLiteral("客户乙");
        QVERIFY(InsertHead(purchase));
        purchase.table = QStringLiteral("JXC_Order");
        purchase.type = 1;
        QVERIFY(InsertHead(purchase));
        QVERIFY(Exec(QStringLiteral("Insert Into Mem_Pay (ID, Code, ObjID, JFValue) Values (1, 'P1', 1, 100)")));

        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        grid::GridModel g;
        g.SetCols(3);
        g.SetFixedRows(1);
        g.SetRows(1);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("Code"));
        g.AddItem(QStringLiteral("1\t%1\tX").arg(id));
        g.SetIsSelected(1, true);
        DeleteCall call;
        call.Grid = &g;
        call.TableName = table;
        call.ListID = 2;
        const Result r = ObjectDel(call);
        QCOMPARE(Count(table, QStringLiteral("ID = ?"), {id}), refusal.isEmpty() ? 0 : 1);
        QCOMPARE(bool(r), refusal.isEmpty());
        if (refusal.isEmpty())
            QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("是否删除下列行？")));
        else
            QCOMPARE(dialogs->messages(), QStringList{refusal});
    }
};

QTEST_GUILESS_MAIN(TstRecordRules)
#include "tst_recordrules.moc"
