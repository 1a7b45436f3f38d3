// Adding, copying, changing and approving a record through the record input
// form: the right tested before the form opens, the record it gets, the child
// rule, the owner window, and the action-log row written only after a save;
// the stand-in of the form while it is not built. A fake form stands in for
// the window and records what it was given.
#include "PermSupport.h"
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "core/NotBuilt.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/RecordInputForm.h"
#include "records/RecordOpsEdit.h"
#include <QApplication>
#include <QWidget>

using namespace billtest;

namespace {

constexpr long kMsg = 4343;

// What the fake form was told, and the result it gives.
struct FormLog {
    bool made = false, shown = false;
    RecordInputSetup setup;
    QString record;             // the ID of the record set's row, "empty" for none, "none" without a set
    QString baseTable;
    db::Connection* conn = nullptr;
    long needAuth = -1, pid = -1, relID = -1;
    QWidget* owner = nullptr;
    int ret = inputNotSaved;    // what the form answers after its show
};

class FakeForm : public RecordInputForm {
public:
    explicit FakeForm(FormLog& log) : m_log(log) { m_log.made = true; }
    void Init(const RecordInputSetup& s) override
    {
        m_log.setup = s;
        m_log.record = !s.Rs ? QStringLiteral("none") : s.Rs->Eof() ? QStringLiteral("empty") : s.Rs->Text(QStringLiteral("ID"));
        m_log.baseTable = s.Rs ? s.Rs->BaseTable() : QString();
        m_ret = inputNotSaved;
    }
    void SetDbAdo(db::Connection* c) override { m_log.conn = c; }
    void SetNeedAuth(long n) override { m_log.needAuth = n; }
    void SetPID(long id) override { m_log.pid = id; }
    void SetRelID(long id) override { m_log.relID = id; }
    void SetSelGroup(long, const QString&, const QString&) override {}
    void ShowModal(QWidget* owner) override
    {
        m_log.shown = true;
        m_log.owner = owner;
        m_ret = m_log.ret;
    }
    int Ret() const override { return m_ret; }

private:
    FormLog& m_log;
    int m_ret = inputNotSaved;
};

class FakeFormScope {
public:
    FakeFormScope()
    {
        m_before = InstallRecordInputForm([this] { return std::make_unique<FakeForm>(log); });
    }
    ~FakeFormScope() { InstallRecordInputForm(m_before); }
    FormLog log;

private:
    RecordInputMaker m_before;
};

// A grid of records 7 ("C7") and 8 ("C8"), the current row as given (0: none);
// row 2 is a child (outline level 1).
std::unique_ptr<grid::GridModel> recordGrid(int currentRow)
{
    auto g = std::make_unique<grid::GridModel>();
    g->SetCols(3);
    g->SetFixedRows(1);
    g->SetRows(1);
    g->SetColKey(1, QStringLiteral("ID"));
    g->SetColKey(2, QStringLiteral("Code"));
    g->AddItem(QStringLiteral("1\t7\tC7"));
    g->AddItem(QStringLiteral("2\t8\tC8"));
    g->SetRowOutlineLevel(2, 1);
    g->SetRow(currentRow);
    return g;
}

RecordEditCall editCall(int oper, grid::GridModel* g)
{
    RecordEditCall c;
    c.Oper = oper;
    c.Grid = g;
    c.GridType = 7002;
    c.TableName = QStringLiteral("T_Edit");
    c.TableGroup = QStringLiteral("T_EditGroup");
    c.MsgID = kMsg;
    c.ParentValue = 3;
    return c;
}

} // namespace

class TstRecordEdit : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    void openSet(int kind)
    {
        if (SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(OpenReusedSet(m_scratch, kind, {QStringLiteral("Sys_Log")}));
        for (const char* t : {"T_Edit", "Equip_WX", "Equip_JYJLM"}) {
            const QString table = QString::fromLatin1(t);
            if (!Db().TableExists(table))
                QVERIFY(Exec(QStringLiteral("Create Table ") + table + QStringLiteral(" (ID INTEGER, Code VARCHAR(50))")));
            QVERIFY(Exec(QStringLiteral("Delete From ") + table));
        }
        for (const int id : {7, 8, 42})
            QVERIFY(Exec(QStringLiteral("Insert Into T_Edit (ID, Code) Values (?, ?)"), {id, QStringLiteral("C%1").arg(id)}));
        SysSetting().AutoLog = 1;
    }

private slots:
    void initTestCase() { m_prog = std::make_unique<testsupport::ProgramFolder>(true); }
    void cleanupTestCase() { CurrentSession().Reset(); }
    void cleanup()
    {
        UserPerms().Clear();
        SysSetting().AutoLog = 0;
    }

    // The right asked before anything opens: 8 counts as the add right, 3
    // as the browse right (the change right is the form's, at its save).
    void rightBeforeTheForm_data()
    {
        QTest::addColumn<int>("oper");
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<bool>("opens");
        QTest::newRow("add, browse only") << 2 << QList<int>{1} << false;
        QTest::newRow("add, add right") << 2 << QList<int>{2} << true;
        QTest::newRow("copy, browse and change") << 8 << QList<int>{1, 3} << false;
        QTest::newRow("copy, add right") << 8 << QList<int>{2} << true;
        QTest::newRow("change, browse only") << 3 << QList<int>{1} << true;
        QTest::newRow("change, change without browse") << 3 << QList<int>{2, 3} << false;
        QTest::newRow("approve, browse only") << 5 << QList<int>{1} << false;
        QTest::newRow("approve, audit right") << 5 << QList<int>{5} << true;
    }
    void rightBeforeTheForm()
    {
        QFETCH(int, oper);
        QFETCH(QList<int>, held);
        QFETCH(bool, opens);
        openSet(db::KindFile);
        testsupport::GrantOpers(1, kMsg, held);
        ui::ScriptedDialogsScope dialogs;
        FakeFormScope form;
        auto g = recordGrid(1);
        const int r = ObjectAddEdit(editCall(oper, g.get()));
        QCOMPARE(form.log.shown, opens);
        QCOMPARE(r, opens ? int(inputNotSaved) : 0);
        QCOMPARE(dialogs->messages().size(), opens ? 0 : 1);
        if (opens) {
            QCOMPARE(form.log.setup.Oper, oper); // the form gets the caller's operation
            QCOMPARE(form.log.setup.MsgID, kMsg);
        } else {
            QVERIFY(dialogs->messages().first().contains(QStringLiteral("没有对该操作的权限")));
        }
    }

    // Which record the form gets, and what it is told besides.
    void recordAndSetUp_data()
    {
        QTest::addColumn<int>("oper");
        QTest::addColumn<bool>("withGrid");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<long>("recordID");
        QTest::addColumn<long>("addChild");
        QTest::addColumn<int>("result");      // 0: nothing opened
        QTest::addColumn<QString>("record");
        QTest::addColumn<long>("pid");
        QTest::addColumn<QString>("message");
        const QString oneLevel = QStringLiteral("只能增加一个层次的子节点，请移动到该节点的父节点再点击增加子节点！");
        QTest::newRow("add without a grid: the empty set") << 2 << false << 0 << 0L << 0L << 2 << "empty" << -1L << QString();
        QTest::newRow("change, no current row") << 3 << true << 0 << 0L << 0L << 0 << "" << -1L << QString();
        QTest::newRow("change the current row") << 3 << true << 1 << 0L << 0L << 2 << "7" << -1L << QString();
        QTest::newRow("a named record wins over the row") << 3 << true << 1 << 42L << 0L << 2 << "42" << -1L << QString();
        QTest::newRow("a named record without a grid") << 3 << false << 0 << 42L << 0L << 2 << "42" << -1L << QString();
        QTest::newRow("copy the current row") << 8 << true << 1 << 0L << 0L << 2 << "7" << -1L << QString();
        QTest::newRow("change without a grid or record") << 3 << false << 0 << 0L << 0L << 0 << "" << -1L << QString();
        QTest::newRow("child of a top row") << 2 << true << 1 << 0L << 1L << 2 << "empty" << 7L << QString();
        QTest::newRow("child of a child") << 2 << true << 2 << 0L << 1L << 0 << "" << -1L << oneLevel;
    }
    void recordAndSetUp()
    {
        QFETCH(int, oper);
        QFETCH(bool, withGrid);
        QFETCH(int, currentRow);
        QFETCH(long, recordID);
        QFETCH(long, addChild);
        QFETCH(int, result);
        QFETCH(QString, record);
        QFETCH(long, pid);
        QFETCH(QString, message);
        openSet(db::KindFile);
        ui::RecordingShell shell;
        QWidget mainWindow;
        shell.owner = &mainWindow;
        ui::ShellScope shellScope(&shell);
        ui::ScriptedDialogsScope dialogs;
        FakeFormScope form;
        auto g = recordGrid(currentRow);
        RecordEditCall c = editCall(oper, withGrid ? g.get() : nullptr);
        c.MsgID = 0;
        c.RecordID = recordID;
        c.AddChild = addChild;
        c.NeedAuth = 1;
        QCOMPARE(ObjectAddEdit(c), result);
        QCOMPARE(form.log.shown, result != 0);
        QCOMPARE(dialogs->messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (result == 0)
            return;
        QCOMPARE(form.log.record, record);
        QCOMPARE(form.log.pid, pid);
        QCOMPARE(form.log.needAuth, 1L);
        QCOMPARE(form.log.relID, -1L);
        QCOMPARE(form.log.conn, nullptr); // no connection given: the form uses the open set's
        QCOMPARE(form.log.owner, &mainWindow);
        QCOMPARE(form.log.setup.GridType, 7002L);
        QCOMPARE(form.log.setup.ParentID, 3L);
        QCOMPARE(form.log.setup.TableGroup, QStringLiteral("T_EditGroup"));
        QCOMPARE(form.log.setup.Grid, withGrid ? g.get() : nullptr);
    }

    // A caller's window owns the form; a given connection reads the record
    // and goes to the form; a related record is handed on.
    void ownerConnectionAndRelatedRecord()
    {
        openSet(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        FakeFormScope form;
        QWidget dialog;
        auto g = recordGrid(1);
        RecordEditCall c = editCall(3, g.get());
        c.MsgID = 0;
        c.Owner = &dialog;
        c.Conn = &Db();
        c.RelID = 9;
        QCOMPARE(ObjectAddEdit(c), int(inputNotSaved));
        QCOMPARE(form.log.owner, &dialog);
        QCOMPARE(form.log.conn, &Db());
        QCOMPARE(form.log.relID, 9L);
        QCOMPARE(form.log.record, QStringLiteral("7"));
    }

    // The log row comes only after the form saved, and only with action
    // logging on: "增加" for an add or a copy (no code: the code is the new
    // record's), "修改" with the record's code for a change.
    void logOnlyAfterASave_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("oper");
        QTest::addColumn<int>("ret");
        QTest::addColumn<int>("autoLog");
        QTest::addColumn<QStringList>("rows");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            QTest::newRow(qPrintable(k + "add saved")) << kind << 2 << 1 << 1 << QStringList{QStringLiteral("|增加")};
            QTest::newRow(qPrintable(k + "add cancelled")) << kind << 2 << 2 << 1 << QStringList{};
            QTest::newRow(qPrintable(k + "change saved")) << kind << 3 << 1 << 1 << QStringList{QStringLiteral("C7|修改")};
            QTest::newRow(qPrintable(k + "change cancelled")) << kind << 3 << 2 << 1 << QStringList{};
            QTest::newRow(qPrintable(k + "copy saved")) << kind << 8 << 1 << 1 << QStringList{QStringLiteral("|增加")};
            QTest::newRow(qPrintable(k + "approval saved")) << kind << 5 << 1 << 1 << QStringList{QStringLiteral("C7|修改")};
            QTest::newRow(qPrintable(k + "change saved, logging off")) << kind << 3 << 1 << 0 << QStringList{};
        }
    }
    void logOnlyAfterASave()
    {
        QFETCH(int, kind);
        QFETCH(int, oper);
        QFETCH(int, ret);
        QFETCH(int, autoLog);
        QFETCH(QStringList, rows);
        openSet(kind);
        SysSetting().AutoLog = autoLog;
        ui::ScriptedDialogsScope dialogs;
        FakeFormScope form;
        form.log.ret = ret;
        auto g = recordGrid(1);
        RecordEditCall c = editCall(oper, g.get());
        c.MsgID = 0;
        QCOMPARE(ObjectAddEdit(c), ret);
        QCOMPARE(dbtest::Rows(Db(), QStringLiteral("Select BillCode, Action From Sys_Log Order By ID")), rows);
        if (!rows.isEmpty())
            QCOMPARE(Value(QStringLiteral("Sys_Log"), QStringLiteral("LoginUserName"), QStringLiteral("1=1")),
                     QStringLiteral("Admin"));
    }

    // Until the record input form is built its stand-in says so, once, and
    // closes as a form closed without saving: nothing is logged.
    void standInSaysNotBuilt()
    {
        openSet(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        auto g = recordGrid(1);
        RecordEditCall c = editCall(3, g.get());
        c.MsgID = 0;
        QCOMPARE(ObjectAddEdit(c), int(inputNotSaved));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("「资料录入」功能模块尚未构建。")});
        QCOMPARE(dialogs->messages().first(), NotBuiltText(QStringLiteral("资料录入")));
        QCOMPARE(Count(QStringLiteral("Sys_Log")), 0);
    }

    // A plan row carried out: the record it adds by the plan table in any
    // letter case, pointing back to the plan row; another table opens nothing.
    void planRowCarriedOut_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("table");
        QTest::addColumn<long>("list");
        QTest::newRow("repair plan") << "Equip_WXJH" << "Equip_WX" << 6003L;
        QTest::newRow("repair plan, lower case") << "equip_wxjh" << "Equip_WX" << 6003L;
        QTest::newRow("inspection plan") << "EQUIP_JYJH" << "Equip_JYJLM" << 6022L;
        QTest::newRow("no plan table") << "Equip_WX" << "" << 0L;
    }
    void planRowCarriedOut()
    {
        QFETCH(QString, plan);
        QFETCH(QString, table);
        QFETCH(long, list);
        openSet(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        FakeFormScope form;
        form.log.ret = inputSaved;
        auto g = recordGrid(2); // the plan row 8
        const int r = ObjectAddExec(g.get(), plan, 5, QStringLiteral("设备甲"));
        QCOMPARE(form.log.shown, !table.isEmpty());
        QCOMPARE(r, table.isEmpty() ? 0 : int(inputSaved));
        if (table.isEmpty())
            return;
        QCOMPARE(form.log.setup.Oper, 2);
        QCOMPARE(form.log.setup.GridType, list);
        QCOMPARE(form.log.setup.ParentID, 5L);
        QCOMPARE(form.log.setup.Detail, QStringLiteral("设备甲"));
        QCOMPARE(form.log.record, QStringLiteral("empty"));
        QCOMPARE(form.log.baseTable.toLower(), table.toLower());
        QCOMPARE(form.log.relID, 8L);
        QCOMPARE(dbtest::Rows(Db(), QStringLiteral("Select BillCode, Action From Sys_Log")), QStringList{QStringLiteral("|增加")});
    }

    // The record of a mixed result list: its own table, list and parent,
    // operation 3 without a rights test, nothing logged; no record, nothing.
    void recordOfAMixedList()
    {
        openSet(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        testsupport::GrantOpers(1, kMsg, {}); // no right at all: the form's save asks
        FakeFormScope form;
        form.log.ret = inputSaved;
        grid::GridModel g;
        g.SetCols(5);
        g.SetFixedRows(1);
        g.SetRows(1);
        for (const auto& [c, key] : {std::pair{1, "OrderID"}, {2, "OrderType"}, {3, "ObjID"}, {4, "TableName"}})
            g.SetColKey(c, QString::fromLatin1(key));
        g.AddItem(QStringLiteral("1\t0\t7002\t3\tT_Edit"));
        g.AddItem(QStringLiteral("2\t42\t7002\t3\tT_Edit"));
        g.SetRow(1);
        QCOMPARE(ObjectEditFind(&g, nullptr, kMsg), 0);
        QVERIFY(!form.log.made);
        g.SetRow(2);
        QCOMPARE(ObjectEditFind(&g, nullptr, kMsg), int(inputSaved));
        QCOMPARE(form.log.setup.Oper, 3);
        QCOMPARE(form.log.setup.GridType, 7002L);
        QCOMPARE(form.log.setup.ParentID, 3L);
        QCOMPARE(form.log.record, QStringLiteral("42"));
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(Count(QStringLiteral("Sys_Log")), 0);
    }
};

QTEST_MAIN(TstRecordEdit)
#include "tst_recordedit.moc"
