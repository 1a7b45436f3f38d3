// The data clean-up dialog: groups of tables from SoftParm.TableList,
// emptied entry by entry on a scratch account set.
#include "AccountSetFixture.h"
#include "TestSupport.h"
#include "PermSupport.h"
#include "accounts/forms/dlgDBClear.h"
#include "core/Calc.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "security/Permissions.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QTest>

using acctest::AccountSet;

namespace {
// Semicolons separate the groups, the first colon ends a group's name and bars separate its
// tables. The tests mark entries by position: 0 is Sys_Log, 1 is T1 and T2, 2 is T3 between empty
// table names, 3 is a table no test creates. Reordering the text changes what SetSelected marks.
const QString TestList = QStringLiteral("日志:Sys_Log;两表:T1|T2;空名:|T3||;缺表:NoSuch");
}

// Each dialog test builds its own AccountSet, stores a table list in SoftParm, and only then
// creates dlgDBClear and takes it through Init and Show. Entries are marked with SetSelected and
// cleared by cmdOK_Click, whose question is answered from the results queued in the
// ScriptedDialogsScope. What happened is read back from the recorded messages, the row counts and
// Sys_Log.
class TstDlgDBClear : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    void useTableList(const QString& list)
    {
        // SoftID 12 is the id that initTestCase puts into SoftParm(), so the two must stay equal
        // for the dialog to find this list.
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update SoftParm Set TableList=? Where SoftID=12"), QVariantList{list}));
    }
    static void makeTables(AccountSet& set)
    {
        // Each table gets exactly one row, so a later count of 0 means cleared and 1 means
        // untouched or rolled back.
        for (const char* t : {"T1", "T2", "T3"}) {
            QVERIFY(set.conn()->Execute(QStringLiteral("Create Table %1 (ID INTEGER)").arg(QLatin1String(t))));
            QVERIFY(set.conn()->Execute(QStringLiteral("Insert Into %1 (ID) Values (1)").arg(QLatin1String(t))));
        }
        // The Action value 'old' tells this row apart from the log rows that the clearing itself
        // writes.
        QVERIFY(set.conn()->Execute(QStringLiteral("Insert Into Sys_Log (BillCode, Action) Values ('x', 'old')")));
    }
    static int rows(AccountSet& set, const QString& table)
    {
        return set.scalar(QStringLiteral("Select Count(*) From ") + table).toInt();
    }

private slots:
    void initTestCase()
    {
        // The program folder exists before the system database is opened, and cleanupTestCase
        // closes the databases before it drops the folder.
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        SoftParm().SoftID = 12;
    }
    void cleanupTestCase()
    {
        CloseSysDbs();
        m_prog.reset();
    }
    // Both objects outlive a single test: logging is off unless a test turns it on, and
    // permissions left by an earlier test are dropped.
    void init() { SysSetting().AutoLog = 0; UserPerms().Clear(); }

    void parse_data()
    {
        // names and funcs run in parallel: position i of both describes the group expected at
        // index i.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("funcs");
        QTest::newRow("two entries") << "单据:A|B;日志:Sys_Log" << QStringList{"单据", "日志"} << QStringList{"A|B", "Sys_Log"};
        QTest::newRow("no colon") << "A|B" << QStringList{""} << QStringList{"A|B"};
        // Only the first colon splits, so the name is X and the rest, A:B, stays together as the
        // table part.
        QTest::newRow("second colon stays") << "X:A:B" << QStringList{"X"} << QStringList{"A:B"};
        QTest::newRow("empty") << "" << QStringList{} << QStringList{};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QStringList, funcs);
        const QList<TableGroup> g = ParseTableList(text);
        // The sizes are compared first because the loop uses the index of g to read names and
        // funcs.
        QCOMPARE(g.size(), names.size());
        for (int i = 0; i < g.size(); ++i) {
            // The key is the zero-based position followed by K, so the second group has "1K", the
            // key that the dictionary test looks up.
            QCOMPARE(g[i].Key, QString::number(i) + QLatin1Char('K'));
            QCOMPARE(g[i].Name, names[i]);
            QCOMPARE(g[i].Func, funcs[i]);
        }
    }

    void loadingFillsTheListAndTheDictionary()
    {
        AccountSet set;
        useTableList(TestList);
        ui::ScriptedDialogsScope dialogs;
        // The dialog gets only the address of this map, so it is declared before the dialog and
        // outlives it.
        std::map<QString, std::shared_ptr<clsCalcParm>> dic;
        dlgDBClear dlg;
        dlg.Init(set.conn(), &dic);
        dlg.Show();
        // All four groups are listed, the one with the missing table included: loading does not
        // filter by what the set contains.
        QCOMPARE(dlg.ListCount(), 4);
        QCOMPARE(dic.size(), size_t(4));
        QCOMPARE(dic["1K"]->Name, QStringLiteral("两表"));
        QCOMPARE(dic["1K"]->Func, QStringLiteral("T1|T2"));
        dlg.Unload();
    }

    void clearingMarkedEntries()
    {
        AccountSet set;
        makeTables(set);
        useTableList(TestList);
        SysSetting().AutoLog = 1;
        ui::ScriptedDialogsScope dialogs;
        // The answer has to be queued before cmdOK_Click, which asks for confirmation while it
        // runs.
        dialogs->QueueMsgResult(ui::vbOK);
        dlgDBClear dlg;
        dlg.Init(set.conn());
        dlg.Show();
        // Entry 1 stays unmarked, which is why T1 and T2 must still hold their row afterwards.
        dlg.SetSelected(0, true);
        dlg.SetSelected(2, true);
        dlg.SetSelected(3, true); // a table this set lacks has nothing to clear
        dlg.cmdOK_Click();
        QCOMPARE(dialogs->messages().last(), QStringLiteral("清除数据成功！"));
        QCOMPARE(rows(set, QStringLiteral("T1")), 1);
        QCOMPARE(rows(set, QStringLiteral("T2")), 1);
        QCOMPARE(rows(set, QStringLiteral("T3")), 0);
        // One log row per marked entry, not per table.
        QCOMPARE(set.scalar(QStringLiteral("Select Count(*) From Sys_Log Where BillCode='数据清理'")), QStringLiteral("3"));
        // Entry 0 empties Sys_Log itself, yet three new rows are found there: the old row goes,
        // while the record of the clearing survives it.
        QCOMPARE(set.scalar(QStringLiteral("Select Count(*) From Sys_Log Where Action='old'")), QStringLiteral("0"));
        dlg.Unload();
    }

    void anEntryThatFailsIsLeftWhole()
    {
        AccountSet set;
        makeTables(set);
        // The trigger makes every delete on T2 fail. T1 stands before T2 in the same entry, so its
        // delete has to be undone when T2 refuses.
        QVERIFY(set.conn()->Execute(QStringLiteral(
            "Create Trigger T2Keep Before Delete On T2 Begin Select Raise(Abort, 'kept'); End")));
        useTableList(TestList);
        SysSetting().AutoLog = 1;
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbOK);
        dlgDBClear dlg;
        dlg.Init(set.conn());
        dlg.Show();
        dlg.SetSelected(1, true);
        dlg.SetSelected(2, true);
        dlg.cmdOK_Click();
        const QString last = dialogs->messages().last();
        // The closing message names the group and the table that stopped it, here 两表(T2).
        QVERIFY2(last.contains(QStringLiteral("两表(T2)")), qPrintable(last));
        QVERIFY(!dialogs->messages().contains(QStringLiteral("清除数据成功！")));
        QCOMPARE(rows(set, QStringLiteral("T1")), 1); // taken back with T2
        QCOMPARE(rows(set, QStringLiteral("T2")), 1);
        QCOMPARE(rows(set, QStringLiteral("T3")), 0); // the other entry went through
        QCOMPARE(set.scalar(QStringLiteral("Select Count(*) From Sys_Log Where BillCode='数据清理'")), QStringLiteral("1"));
        dlg.Unload();
    }

    void cancellingClearsNothing()
    {
        AccountSet set;
        makeTables(set);
        useTableList(TestList);
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbCancel);
        dlgDBClear dlg;
        dlg.Init(set.conn());
        dlg.Show();
        dlg.SetSelected(2, true);
        dlg.cmdOK_Click();
        // The one message is the question itself; after Cancel neither a success nor a failure
        // text follows.
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(rows(set, QStringLiteral("T3")), 1);
        dlg.Unload();
    }

    void aUserWithoutTheRightNeverSeesTheList_data()
    {
        // Each row names one permission object, and the same refusal is expected for either of
        // them.
        QTest::addColumn<int>("object");
        QTest::newRow("1073") << 1073;
        QTest::newRow("1249") << 1249;
    }
    void aUserWithoutTheRightNeverSeesTheList()
    {
        QFETCH(int, object);
        AccountSet set;
        useTableList(TestList);
        LoginUser().UserName = QStringLiteral("Clerk");
        LoginUser().UserID = 5;
        // The first argument matches the UserID set above. The permissions are in place before the
        // dialog is created, and operations 2 and 3 alone do not open it.
        testsupport::GrantOpers(5, object, {2, 3});
        ui::ScriptedDialogsScope dialogs;
        dlgDBClear dlg;
        dlg.Init(set.conn());
        dlg.Show();
        // Comparing the whole list also proves that the refusal is shown just once. The form never
        // becomes visible, so the test has nothing to unload.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！")});
        QCOMPARE(dlg.ListCount(), 0);
        QVERIFY(!dlg.IsShown());
    }

    void withoutTableListThereIsNothingToClear()
    {
        AccountSet set;
        useTableList(QString());
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbOK);
        dlgDBClear dlg;
        dlg.Init(set.conn());
        dlg.Show();
        QCOMPARE(dlg.ListCount(), 0);
        dlg.cmdOK_Click();
        // With no entries nothing can fail, so a confirmed run still ends with the success text.
        QCOMPARE(dialogs->messages().last(), QStringLiteral("清除数据成功！"));
        dlg.Unload();
    }
};

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget is created, so it comes before the tests
    // run.
    QApplication app(argc, argv);
    TstDlgDBClear t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dlgdbclear.moc"
