/*
 * Runs DBSysInit() on databases in a temporary program folder and compares the definition tables
 * of the system database with the definition file, or with their own state before the call. The
 * fill tests start from makeFolder(), which sets SysInfo.ValueF to 0, the state in which a fill is
 * due; a successful fill turns it to 1. The file at m_cfg is the source and gDbSys() the target,
 * and definitionRows() reads both in the same form. The path test needs no database and checks
 * DftCfgFilePath() alone.
 */
#include "EngineFixture.h"
#include "TestSupport.h"
#include "accounts/SysFill.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>

using namespace enginetest;

namespace {
// makeFolder() empties these tables. definitionRows() spells out its own query for each, so a
// change to this list needs one there too.
const char* kDefTables[] = {"GridList", "GridDisp", "OrderList", "OrderField", "DBTblList", "DBTblField"};

// The definition rows of a connection, table by table, without the IDs of
// GridDisp (the system database numbers those itself).
QStringList definitionRows(db::Connection* c)
{
    // The tables end up in one flat list, so each query sorts its rows to let two connections
    // compare by position. The IDs of OrderField and DBTblField are left out as well: the fill may
    // renumber detail rows.
    QStringList out;
    out << Rows(c, QStringLiteral("Select GridType, SoftID, TblName, ChineseName From GridList Order By GridType"));
    out << Rows(c, QStringLiteral("Select GridType, OrderNo, [Key], Caption, Width From GridDisp Order By GridType, OrderNo"));
    out << Rows(c, QStringLiteral("Select ID, OrderType, Name From OrderList Order By ID"));
    out << Rows(c, QStringLiteral("Select ObjID, Code, Title From OrderField Order By ObjID, Code"));
    out << Rows(c, QStringLiteral("Select ID, tblName, Caption From DBTblList Order By ID"));
    out << Rows(c, QStringLiteral("Select ObjID, Code, Title From DBTblField Order By ObjID, Code"));
    return out;
}
} // namespace

class TstSysFill : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    QString m_cfg; // the definition file

    // A definition file with the shipped definitions and a bill type and a
    // business table with two fields each, and a system database whose
    // definition tables hold one stale grid.
    void makeFolder(bool withFile = true)
    {
        // Connections close first, because the assignment to m_prog destroys any earlier folder
        // along with its files.
        CloseSysDbs();
        m_prog = std::make_unique<testsupport::ProgramFolder>();
        // With RunInfo 0, DftCfgFilePath() points into the program folder, which makes it the same
        // file as m_cfg.
        SysIni().RunInfo = 0;
        SoftParm().DftCfgFile = QStringLiteral("syscfg12.sys");
        m_cfg = m_prog->file(QStringLiteral("Data/syscfg12.sys"));
        QVERIFY(MakeFile(m_prog->file(QStringLiteral("Data/vqcfg.sys")), QStringLiteral("vqcfg")));
        if (withFile)
            makeDefinitionFile(m_cfg);
        QVERIFY(OpenDbSys());
        db::Connection* sys = gDbSys();
        for (const char* t : kDefTables)
            EXEC_ON(sys, QStringLiteral("Delete From ") + QLatin1String(t));
        // Grid 528 stands for a definition the file also holds, so the fill must replace its list
        // row and its column. Grid 999 has a column only and is absent from the file, so that
        // column must survive.
        EXEC_ON(sys, QStringLiteral("Insert Into GridList (GridType, SoftID, TblName, ChineseName) Values (528, 0, 'old', '旧')"));
        EXEC_ON(sys, QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width) Values (528, 1, 'Old', '旧列', 10)"));
        EXEC_ON(sys, QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width) Values (999, 1, 'Keep', '保留', 10)"));
        // ID 40 is the largest in OrderField: the two fields of bill type 5, numbered 1 and 2 in
        // the file, must arrive as 41 and 42.
        EXEC_ON(sys, QStringLiteral("Insert Into OrderField (ID, ObjID, Code, Title) Values (40, 77, 'Other', '别的')"));
        EXEC_ON(sys, QStringLiteral("Update SysInfo Set ValueF=0"));
    }

    void makeDefinitionFile(const QString& file)
    {
        QVERIFY(MakeFile(file, QStringLiteral("syscfg12")));
        auto c = OpenFile(file);
        // Only the bill types below: the shipped ones would meet the IDs used here.
        EXEC_ON(c, QStringLiteral("Delete From OrderList"));
        EXEC_ON(c, QStringLiteral("Delete From OrderField"));
        EXEC_ON(c, QStringLiteral("Insert Into OrderList (ID, OrderType, Name) Values (5, 11, '销售单')"));
        EXEC_ON(c, QStringLiteral("Insert Into OrderField (ID, ObjID, Code, Title) Values (1, 5, 'BillCode', '单号')"));
        EXEC_ON(c, QStringLiteral("Insert Into OrderField (ID, ObjID, Code, Title) Values (2, 5, 'BillDate', '日期')"));
        // DBTblList and DBTblField are not emptied first, so table 8 joins whatever the file
        // already has.
        EXEC_ON(c, QStringLiteral("Insert Into DBTblList (ID, tblName, Caption) Values (8, 'Customer', '客户')"));
        EXEC_ON(c, QStringLiteral("Insert Into DBTblField (ID, ObjID, Code, Title) Values (1, 8, 'Code', '编号')"));
        EXEC_ON(c, QStringLiteral("Insert Into DBTblField (ID, ObjID, Code, Title) Values (2, 8, 'Name', '名称')"));
    }

    QString valueF() { return Scalar(gDbSys(), QStringLiteral("Select ValueF From SysInfo")); }

private slots:
    // Qt Test calls this after each test function and each data row, failed ones included, so no
    // connection or RunInfo value leaks into the next.
    void cleanup()
    {
        CloseSysDbs();
        m_prog.reset();
        SysIni().RunInfo = 0;
    }

    void fillCopiesTheDefinitionsAndMarksTheDatabase()
    {
        makeFolder();
        DBSysInit();
        auto file = OpenFile(m_cfg);
        // The expectation is read from the file itself, so it follows the shipped definitions when
        // they change.
        QStringList expected = definitionRows(file.get());
        QStringList got = definitionRows(gDbSys());
        // A grid type the file does not hold keeps its columns.
        QVERIFY(got.removeOne(QStringLiteral("999|1|Keep|保留|10")));
        QVERIFY(got.contains(QStringLiteral("77|Other|别的")));
        got.removeOne(QStringLiteral("77|Other|别的"));
        QCOMPARE(got, expected);
        QVERIFY(!got.join(QLatin1Char('\n')).contains(QStringLiteral("旧")));
        QCOMPARE(valueF(), QStringLiteral("1"));
        // The detail rows of bill types get identifiers after the largest one.
        QCOMPARE(Rows(gDbSys(), QStringLiteral("Select ID From OrderField Where ObjID=5 Order By ID")),
                 QStringList({QStringLiteral("41"), QStringLiteral("42")}));
    }

    void filledDatabaseIsNotTouched()
    {
        makeFolder();
        // The stale grid 528 is still there and the file is present, so a fill would show up as
        // changed rows.
        EXEC_ON(gDbSys(), QStringLiteral("Update SysInfo Set ValueF=1"));
        const QStringList before = definitionRows(gDbSys());
        DBSysInit();
        QCOMPARE(definitionRows(gDbSys()), before);
    }

    void missingRowIsAddedAfterTheFill()
    {
        makeFolder();
        EXEC_ON(gDbSys(), QStringLiteral("Delete From SysInfo"));
        DBSysInit();
        // Comparing the whole list also proves that exactly one row was added.
        QCOMPARE(Rows(gDbSys(), QStringLiteral("Select ValueF From SysInfo")), QStringList{QStringLiteral("1")});
        QVERIFY(Rows(gDbSys(), QStringLiteral("Select ID From OrderList")).contains(QStringLiteral("5")));
    }

    void missingFileIsTriedAgainAtTheNextStart()
    {
        makeFolder(false);
        const QStringList before = definitionRows(gDbSys());
        DBSysInit();
        QCOMPARE(valueF(), QStringLiteral("0"));
        QCOMPARE(definitionRows(gDbSys()), before);
        // Same folder and same open system database: only the file is new, and ValueF still at 0
        // lets the second call fill.
        makeDefinitionFile(m_cfg);
        DBSysInit();
        QCOMPARE(valueF(), QStringLiteral("1"));
        QVERIFY(Rows(gDbSys(), QStringLiteral("Select ID From DBTblList")).contains(QStringLiteral("8")));
    }

    void brokenFileLeavesTheDefinitionsAsTheyWere()
    {
        makeFolder();
        auto file = OpenFile(m_cfg);
        // The other tables stay readable, so unchanged rows show that a file lacking one table
        // contributes nothing.
        EXEC_ON(file, QStringLiteral("Drop Table DBTblList"));
        file.reset();
        const QStringList before = definitionRows(gDbSys());
        DBSysInit();
        QCOMPARE(valueF(), QStringLiteral("0"));
        QCOMPARE(definitionRows(gDbSys()), before);
    }

    // Each definition goes in whole or not at all: one whose detail row the
    // system database refuses keeps what it had, the others go in. Values
    // keep their Null.
    void refusedDefinitionKeepsWhatItHad()
    {
        makeFolder();
        db::Connection* sys = gDbSys();
        EXEC_ON(sys, QStringLiteral("Insert Into OrderList (ID, OrderType, Name) Values (5, 11, '旧单')"));
        EXEC_ON(sys, QStringLiteral("Insert Into OrderField (ID, ObjID, Code, Title) Values (30, 5, 'Old', '旧')"));
        // The rows present so far satisfy the index; it takes effect only when the fill inserts.
        EXEC_ON(sys, QStringLiteral("Create Unique Index OrderField_Code On OrderField (ObjID, Code)"));
        {
            auto file = OpenFile(m_cfg);
            // Fields 1 and 3 of bill type 5 now share the code BillCode. The second one breaks the
            // index, and the old bill with its field 30 must be back afterwards.
            EXEC_ON(file, QStringLiteral("Insert Into OrderField (ID, ObjID, Code, Title) Values (3, 5, 'BillCode', '又一个')"));
            // Title is omitted and so Null, which must arrive as Null and not as empty text.
            EXEC_ON(file, QStringLiteral("Insert Into DBTblField (ID, ObjID, Code) Values (3, 8, 'Memo')"));
        }
        DBSysInit();
        QCOMPARE(Rows(sys, QStringLiteral("Select ID, Name From OrderList")), QStringList{QStringLiteral("5|旧单")});
        QCOMPARE(Rows(sys, QStringLiteral("Select ID, Code From OrderField Where ObjID=5")),
                 QStringList{QStringLiteral("30|Old")});
        QCOMPARE(Rows(sys, QStringLiteral("Select Code, Title From DBTblField Where ObjID=8 Order By Code")),
                 QStringList({QStringLiteral("Code|编号"), QStringLiteral("Memo|<null>"), QStringLiteral("Name|名称")}));
        // A refused definition does not hold back the mark, so the next start will not try it
        // again.
        QCOMPARE(valueF(), QStringLiteral("1"));
    }

    void definitionFilePath_data()
    {
        QTest::addColumn<int>("runInfo");
        QTest::addColumn<bool>("parent");
        QTest::newRow("program folder") << 0 << false;
        QTest::newRow("data root above") << 1 << true;
        QTest::newRow("other mode") << 2 << false;
    }
    void definitionFilePath()
    {
        QFETCH(int, runInfo);
        QFETCH(bool, parent);
        testsupport::ProgramFolder prog;
        SysIni().RunInfo = runInfo;
        SoftParm().DftCfgFile = QStringLiteral("syscfg12.sys");
        // For a program folder /x/prog, RunInfo 1 expects /x/Data/syscfg12.sys, the other two rows
        // /x/prog/Data/syscfg12.sys.
        const QString root = parent ? QFileInfo(prog.path()).absolutePath() : prog.path();
        QCOMPARE(DftCfgFilePath(), root + QStringLiteral("/Data/syscfg12.sys"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared ahead of qExec() so that the scripted dialogs stay in force for the whole run.
    ui::ScriptedDialogsScope dialogs;
    TstSysFill t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_sysfill.moc"
