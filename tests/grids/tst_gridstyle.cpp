// The grid style file: export of definitions into a file made from the
// template, import back into the system database, whole or not at all.
#include "PermSupport.h"
#include "TestSupport.h"
#include "core/SysParm.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "grids/GridStyle.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QFile>
#include <QTest>

namespace {

// Moves grid definitions between the system database and style files and compares both sides with
// plain SQL. Before each test init opens a system database in a program folder and puts in grid
// types 9100 and 9101. A test exports, changes one side so that old and new can be told apart,
// imports or exports again, and compares the columns as lists of text. Some tests call the export
// and import functions directly, others go through the command, which asks for the file and
// reports by message. A connection to a style file is closed before the next export or import uses
// that file.
db::Connection& sys() { return *gDbSys(); }

// Reads one value as text from either side, the system database or a style file. Errors and empty
// results become marker texts that show up in a failed comparison.
QString scalar(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: ") + c.LastError() + QLatin1Char('>');
    if (rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(rs->FieldName(0));
}

// The columns of a grid type as "key:caption:width" in OrderNo order.
QStringList columns(db::Connection& c, int gridType)
{
    // Leaves the ID out on purpose: an import gives the columns new identifiers, and the lists
    // must still compare equal.
    QStringList out;
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gridType});
    // A query that fails ends the loop at once and looks like a grid type without columns. Null
    // values give empty parts, so a row with nothing but a key reads K::
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("Key")) + u':' + rs->Text(QStringLiteral("Caption")) + u':' +
                   rs->Text(QStringLiteral("Width"));
    return out;
}

void addGrid(db::Connection& c, int gridType, const QString& name, const QStringList& keys)
{
    // Clears the grid type first, so the helper works the same whether or not the database already
    // holds rows for it.
    QVERIFY(c.Execute(QStringLiteral("Delete From GridList Where GridType=?"), {gridType}));
    QVERIFY(c.Execute(QStringLiteral("Delete From GridDisp Where GridType=?"), {gridType}));
    QVERIFY(c.Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, "
                                     "ChineseName) Values (?, 0, 1, 300, 0, '', ?)"),
                      {gridType, name}));
    int n = 0;
    for (const QString& k : keys) {
        // Counts from 1 and also sets the width. The first column of 9100 becomes ID:ID名:1001 and
        // the third Qty:Qty名:1003, so a swapped or lost row changes the list.
        ++n;
        QVERIFY(c.Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, "
                                         "Alignment, IsHidden) Values (?, ?, ?, ?, ?, 8, 1, 0)"),
                          {gridType, n, k, k + QStringLiteral("名"), 1000 + n}));
    }
}

} // namespace

// The helper objects are made in init and released in cleanup, so each test and each data row
// starts with a new folder and new definitions.
class TstGridStyle : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<ui::ScriptedDialogsScope> m_dialogs;
    // Stands in for the shell during a test, as the dialog scope does for messages and file
    // questions.
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    // Places the style files of a test inside its program folder, so they do not meet those of
    // another test.
    QString file(const QString& name) const { return m_folder->file(name); }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        m_dialogs = std::make_unique<ui::ScriptedDialogsScope>();
        m_shell = std::make_unique<ui::RecordingShellScope>();
        SoftParm().SoftID = 0;
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        // 9100 is the type most tests change. 9101 serves as the neighbour that has to stay as it
        // was.
        addGrid(sys(), 9100, QStringLiteral("样式甲"), {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Qty")});
        addGrid(sys(), 9101, QStringLiteral("样式乙"), {QStringLiteral("ID"), QStringLiteral("Name")});
    }
    // Releases things in the opposite order to init: the databases first, the folder they were
    // opened from last.
    void cleanup()
    {
        CloseSysDbs();
        m_shell.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    void templateHoldsTheSixTablesWithoutRows()
    {
        QVERIFY(QFile::exists(StyleTemplatePath()));
        db::Connection t;
        // The export makes a new file from this template, so a row left in it would end up in each
        // file made that way.
        QVERIFY(OpenStyleFile(t, StyleTemplatePath()));
        for (const char* table : {"GridList", "GridDisp", "OrderList", "OrderField", "DBTblList", "DBTblField"}) {
            QVERIFY2(t.TableExists(QString::fromLatin1(table)), table);
            QCOMPARE(scalar(t, QStringLiteral("Select Count(*) From ") + QString::fromLatin1(table)), QStringLiteral("0"));
        }
        QVERIFY(!t.TableExists(QStringLiteral("OrderListField")));
        // The default style file carries the shipped grid layouts.
        db::Connection d;
        QVERIFY(OpenStyleFile(d, m_folder->file(QStringLiteral("Data/default.grd"))));
        QCOMPARE(scalar(d, QStringLiteral("Select ChineseName From GridList Where GridType=528")), QStringLiteral("帐套"));
        // Something that is no style file does not open as one.
        m_folder->write(QStringLiteral("plain.grd"), "not a database");
        db::Connection p;
        // The file exists and can be read, but its content is no database, so opening has to fail
        // and not give an empty style file.
        QVERIFY(!OpenStyleFile(p, file(QStringLiteral("plain.grd"))));
    }

    // Export, change the system database, import: the exported layout comes
    // back, with new identifiers of the system database for the columns.
    void exportThenImportRoundTrip()
    {
        const QString path = file(QStringLiteral("9100.grd"));
        const QStringList before = columns(sys(), 9100);
        // The three numbers after the path are the grid type, the bill type and the table entry. A
        // 0 leaves that part out.
        QVERIFY(ExportStyleFile(path, 9100, 0, 0));
        // A second export into the same file adds to it.
        QVERIFY(ExportStyleFile(path, 9101, 0, 0));
        {
            db::Connection f;
            // The inner block closes the connection at its end, before the same file is exported
            // into again.
            QVERIFY(OpenStyleFile(f, path));
            QCOMPARE(columns(f, 9100), before);
            QCOMPARE(columns(f, 9101).size(), 2);
        }
        // Exported again after a change: the file's rows of the grid type are replaced.
        QVERIFY(sys().Execute(QStringLiteral("Update GridDisp Set Caption='代码' Where GridType=9100 And [Key]='Code'")));
        QVERIFY(ExportStyleFile(path, 9100, 0, 0));
        const QStringList exported = columns(sys(), 9100);

        QVERIFY(sys().Execute(QStringLiteral("Update GridDisp Set Caption='乱', Width=1 Where GridType=9100")));
        QVERIFY(sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key]) Values (9100, 9, 'Extra')")));
        // Taken after Extra was added, so it is the largest identifier in use just before the
        // import.
        const int maxBefore = scalar(sys(), QStringLiteral("Select Max(ID) From GridDisp")).toInt();

        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9100));
        QVERIFY(ImportStyleFile(path, &g, 9100, 0, 0));
        // Covers three things at once: the spoiled captions and widths are back, the order is
        // kept, and Extra, which the file lacks, is gone.
        QCOMPARE(columns(sys(), 9100), exported);
        QCOMPARE(columns(sys(), 9101).size(), 2); // untouched
        // The smallest new identifier is above the old largest one, so no column kept the
        // identifier it had in the file.
        QVERIFY(scalar(sys(), QStringLiteral("Select Min(ID) From GridDisp Where GridType=9100")).toInt() > maxBefore);
        // The grid shows the imported columns at once, and the definition is the imported one.
        QCOMPARE(g.TextMatrix(0, g.ColIndex(QStringLiteral("Code"))), QStringLiteral("代码"));
        grid::GridModel fresh;
        QVERIFY(GridInitByType(&fresh, 9100));
        // The three columns of the definition and one in front of them.
        QCOMPARE(fresh.Cols(), 4);
        QCOMPARE(fresh.ColIndex(QStringLiteral("Extra")), -1);
    }

    // Bill types and table entries: the detail rows take the next identifiers
    // of the system database, whatever they had in the file.
    void importedOrderFieldsTakeTheNextIdentifiers()
    {
        const QString path = file(QStringLiteral("bill.grd"));
        QVERIFY(sys().Execute(QStringLiteral("Insert Into OrderList (ID, Name) Values (77, '样式单')")));
        // The identifiers 3 and 4 are kept low so they differ from the ones the import must give.
        // The quote in the title would break an insert put together as plain text.
        for (int id : {3, 4})
            QVERIFY(sys().Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Code, Title) Values (?, 77, ?, ?)"),
                                  {id, QStringLiteral("F%1").arg(id), QStringLiteral("标题'%1").arg(id)}));
        QVERIFY(ExportStyleFile(path, 0, 77, 0));
        QVERIFY(sys().Execute(QStringLiteral("Delete From OrderField Where ObjID=77")));
        // Lifts the largest identifier to at least 540. With the old 3 and 4 the rows could not
        // pass the check below.
        QVERIFY(sys().Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Code) Values (540, 5, 'Other')")));
        // The largest identifier is read before the import, so the first imported row must get
        // exactly this one.
        const int next = scalar(sys(), QStringLiteral("Select Max(ID) From OrderField")).toInt() + 1;

        QVERIFY(ImportStyleFile(path, nullptr, 0, 77, 0));
        db::RecordsetPtr rs = sys().OpenRecordset(QStringLiteral("Select * From OrderField Where ObjID=77 Order By ID"));
        QStringList got;
        for (; rs && !rs->Eof(); rs->MoveNext())
            got << rs->Text(QStringLiteral("ID")) + u' ' + rs->Text(QStringLiteral("Title"));
        // The rows keep their order while the numbers change: 3 becomes next and 4 becomes next +
        // 1.
        QCOMPARE(got, (QStringList{QStringLiteral("%1 标题'3").arg(next), QStringLiteral("%1 标题'4").arg(next + 1)}));
    }

    // A failing import leaves the system database as it was, and says why.
    void failingImportIsRolledBack_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<bool>("refuseRow");
        // The file is exported without a bill type, so asking for 88 on import finds nothing,
        // although the grid type itself is there.
        QTest::newRow("bill type missing from the file") << 88 << false;
        QTest::newRow("column row refused half way") << 0 << true;
    }
    void failingImportIsRolledBack()
    {
        QFETCH(int, billType);
        QFETCH(bool, refuseRow);
        const QString path = file(QStringLiteral("9100.grd"));
        // Has to be in place before the export, so that the file contains the row that the trigger
        // later refuses.
        QVERIFY(sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key]) Values (9100, 4, 'Bad')")));
        QVERIFY(ExportStyleFile(path, 9100, 0, 0));
        // Local texts that differ from the file. Without them a finished import and one that was
        // undone would look alike.
        QVERIFY(sys().Execute(QStringLiteral("Update GridDisp Set Caption='本地' Where GridType=9100")));
        QVERIFY(sys().Execute(QStringLiteral("Update GridList Set ChineseName='本地表' Where GridType=9100")));
        // The trigger sits in the system database alone and comes after the export, so it hits the
        // import and nothing before it. ABORT makes the insert fail with an error.
        if (refuseRow)
            QVERIFY(sys().Execute(QStringLiteral("Create Trigger NoBad Before Insert On GridDisp When NEW.[Key]='Bad' "
                                                 "Begin Select RAISE(ABORT, 'refused'); End")));
        const QStringList before = columns(sys(), 9100);
        const int logBefore = int(m_folder->logLines().size());

        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9100));
        // The result works as a truth value and carries the reason as text, which must not be
        // empty on failure.
        const Result r = ImportStyleFile(path, &g, 9100, billType, 0);
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        // The columns and, in the next check, the grid settings are both the local ones, so
        // neither table kept a part of the import.
        QCOMPARE(columns(sys(), 9100), before);
        QCOMPARE(scalar(sys(), QStringLiteral("Select ChineseName From GridList Where GridType=9100")),
                 QStringLiteral("本地表"));
        QVERIFY(int(m_folder->logLines().size()) > logBefore);
        QVERIFY(m_folder->logLines().last().contains(QStringLiteral("GridDispImpExpSingle")));

        // Through the command the operator is told, and no success is claimed.
        (*m_dialogs)->QueueText(path);
        // The first argument is the direction, 1 for import and -1 for export. The path queued
        // above answers the question for the file.
        GridDispImpExp(1, &g, 9100, billType, 0);
        const QStringList shown = (*m_dialogs)->messages();
        // Exactly one message: a failure followed by a success text would make two.
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith(QStringLiteral("导入失败")));
        QCOMPARE(columns(sys(), 9100), before);
    }

    void commandsTellTheirOutcome()
    {
        const QString path = file(QStringLiteral("cmd.grd"));
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9100));
        // The width is changed in the grid alone, while GridDisp still says 1003. Finding 2222 in
        // the file shows that the command took it from the grid.
        g.SetColWidth(g.ColIndex(QStringLiteral("Qty")), 2222); // the export carries the widths on screen
        (*m_dialogs)->QueueText(path);
        GridDispImpExp(-1, &g, 9100, 0, 0);
        QCOMPARE((*m_dialogs)->messages(), QStringList{QStringLiteral("成功导出！")});
        db::Connection f;
        QVERIFY(OpenStyleFile(f, path));
        QCOMPARE(scalar(f, QStringLiteral("Select Width From GridDisp Where [Key]='Qty'")), QStringLiteral("2222"));
        // The import below opens the same file.
        f.Close();

        (*m_dialogs)->clear();
        (*m_dialogs)->QueueText(path);
        GridDispImpExp(1, &g, 9100, 0, 0);
        QCOMPARE((*m_dialogs)->messages(), QStringList{QStringLiteral("成功导入")});
        (*m_dialogs)->clear();
        QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblList (ID, TblName) Values (66, 'T66')")));
        QVERIFY(ExportStyleFile(path, 0, 0, 66));
        (*m_dialogs)->QueueText(path);
        // With no grid type there is no grid to refresh, so the success message also asks the
        // operator to reopen the window.
        GridDispImpExp(1, &g, 0, 0, 66);
        QCOMPARE((*m_dialogs)->messages(),
                 QStringList{QStringLiteral("成功导入, 请先退出该窗体，然后重新进入该窗体以使导入样式的生效！")});

        // Cancelled dialogs do nothing; a missing template stops the export.
        (*m_dialogs)->clear();
        (*m_dialogs)->QueueCancel();
        GridDispImpExp(1, &g, 9100, 0, 0);
        QVERIFY((*m_dialogs)->messages().isEmpty());
        // Comes last because an export into a new file needs the template. The next test gets its
        // own folder.
        QVERIFY(QFile::remove(StyleTemplatePath()));
        GridDispImpExp(-1, &g, 9100, 0, 0);
        QCOMPARE((*m_dialogs)->messages(),
                 QStringList{QStringLiteral("模版文件") + StyleTemplatePath() + QStringLiteral("不存在，无法导出！")});
        QVERIFY(!ExportStyleFile(file(QStringLiteral("none.grd")), 9100, 0, 0));
        // The refused export must not leave an empty file behind.
        QVERIFY(!QFile::exists(file(QStringLiteral("none.grd"))));
    }

    void allGridTypes()
    {
        const QString path = file(QStringLiteral("all.grd"));
        // The condition is handed over with its leading blanks and the word and, a form the
        // condition test below covers as well.
        QVERIFY(ExportAllStyles(path, QStringLiteral("  and GridType In (9100, 9101)")));
        db::Connection f;
        QVERIFY(OpenStyleFile(f, path));
        QCOMPARE(scalar(f, QStringLiteral("Select Count(*) From GridList")), QStringLiteral("2"));
        // A grid type the running product does not list comes in as well.
        QVERIFY(f.Execute(QStringLiteral("Insert Into GridList (GridType, ChineseName) Values (9102, '别处')")));
        // The row has neither caption nor width, so its entry in the list further down is the key
        // and two empty parts.
        QVERIFY(f.Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key]) Values (9102, 1, 'K')")));
        f.Close();
        // Deletes the columns of 9101 so that finding two of them later proves they came from the
        // file.
        QVERIFY(sys().Execute(QStringLiteral("Delete From GridDisp Where GridType=9101")));
        QVERIFY(ImportAllStyles(path));
        QCOMPARE(columns(sys(), 9101).size(), 2);
        QCOMPARE(columns(sys(), 9102), QStringList{QStringLiteral("K::")});
        // An import from a file that does not exist reports failure.
        QVERIFY(!ImportAllStyles(file(QStringLiteral("missing.grd"))));
    }

    void conditionOfTheExportOfAll_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("sql");
        QTest::newRow("none") << "" << "Select * From GridList";
        // The blanks around the condition are cut off, and 1=1 is put before a leading and, which
        // would otherwise follow Where directly.
        QTest::newRow("and") << "  and SoftID=1 " << "Select * From GridList Where 1=1 and SoftID=1";
        QTest::newRow("AND") << "AND SoftID=1" << "Select * From GridList Where AND SoftID=1";
        QTest::newRow("product") << "SoftID In (0,1)" << "Select * From GridList Where SoftID In (0,1)";
    }
    void conditionOfTheExportOfAll()
    {
        QFETCH(QString, condition);
        QFETCH(QString, sql);
        // The function just builds the text, so the rows need no matching data in the database.
        QCOMPARE(GridListSqlByCondition(condition), sql);
    }

    // The imported layout is applied with the permission object the grid was
    // set up with: a user who may not see a confidential column still does not.
    void importKeepsConfidentialColumnsHidden()
    {
        const QString path = file(QStringLiteral("crypt.grd"));
        // Marks Qty of grid type 9100 as confidential. The number in the parameter name is the
        // grid type.
        SetParmValue(QStringLiteral("fieldcrypt9100"), QStringLiteral("Qty|"));
        UserPerms().Clear();
        testsupport::GrantOpers(5, 777, {1});
        grid::GridModel g;
        // Sets the grid up with object 777, the one named in the grant above. The import call
        // further down is not given it, so it has to come from the grid.
        QVERIFY(GridInitByType(&g, 9100, true, 777));
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Qty"))));
        QVERIFY(ExportStyleFile(path, 9100, 0, 0));
        QVERIFY(ImportStyleFile(path, &g, 9100, 0, 0));
        // The import builds the columns again, which would bring Qty into view if the permission
        // check were left out this time.
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Qty"))));
        QVERIFY(!g.ColHidden(g.ColIndex(QStringLiteral("Code"))));
        // Takes the parameter and the permissions back, so later tests do not find Qty hidden.
        SetParmValue(QStringLiteral("fieldcrypt9100"), QString());
        UserPerms().Clear();
    }

    // The grid settings of an imported grid type (header rows, row height,
    // word wrap) reach the grid and the cached definition, so the column
    // settings dialog shows them and does not write the old ones back.
    void importedGridSettingsAreTaken_data()
    {
        QTest::addColumn<bool>("withGrid");
        // The import also accepts no grid. The stored and cached settings must be renewed in that
        // case too.
        QTest::newRow("grid given") << true;
        QTest::newRow("no grid") << false;
    }
    void importedGridSettingsAreTaken()
    {
        QFETCH(bool, withGrid);
        const QString path = file(QStringLiteral("settings.grd"));
        QVERIFY(ExportStyleFile(path, 9100, 0, 0));
        {
            db::Connection f;
            QVERIFY(OpenStyleFile(f, path));
            // Changes the file and not the system database: height 300 to 450, word wrap 0 to 1,
            // header rows 1 to 2. Whatever shows these values later got them from the file.
            QVERIFY(f.Execute(QStringLiteral("Update GridList Set RowHeight=450, WordWrap=1, FixRows=2 Where GridType=9100")));
        }
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9100));
        // Makes sure the grid starts with the old setting, so the check after the import proves a
        // change.
        QVERIFY(!g.WordWrap());
        QVERIFY(ImportStyleFile(path, withGrid ? &g : nullptr, 9100, 0, 0));
        if (withGrid) {
            QCOMPARE(g.RowHeightMin(), 450);
            QVERIFY(g.WordWrap());
            QCOMPARE(g.FixedRows(), 2);
        }
        // Asks for the definition held in memory, not the table. If the import wrote the database
        // alone, the old 300, 0 and 1 would still be here.
        auto def = gGridDisps()->ByType(9100);
        QVERIFY(def);
        QCOMPARE(def->GetRowHeightMin(), 450);
        QCOMPARE(def->GetWordWrap(), 1);
        QCOMPARE(def->GetFixRows(), 2);
        // A grid set up after the import must agree with the one that was open during it.
        grid::GridModel fresh;
        QVERIFY(GridInitByType(&fresh, 9100));
        QCOMPARE(fresh.RowHeightMin(), 450);
        QVERIFY(fresh.WordWrap());
        QCOMPARE(fresh.FixedRows(), 2);
        // The second header row shifts no columns: ID stays at 1 and Code at 2.
        QCOMPARE(fresh.ColIndex(QStringLiteral("Code")), 2);
    }

    // A style file collects grid types: a column whose identifier the file
    // already gives to a column of another grid type (identifiers are taken
    // again after the largest one was deleted) is exported all the same.
    void exportIntoAFileHoldingTheSameColumnIdentifiers()
    {
        const QString path = file(QStringLiteral("collect.grd"));
        QVERIFY(ExportStyleFile(path, 9101, 0, 0));
        // This is the identifier of column Name, the last one of 9101, which the file now holds as
        // well.
        const int last = scalar(sys(), QStringLiteral("Select Max(ID) From GridDisp Where GridType=9101")).toInt();
        QVERIFY(sys().Execute(QStringLiteral("Delete From GridDisp Where ID=?"), {last}));
        // Gives the freed identifier to a column of 9100. In the system database it is unique
        // again, but in the file it still belongs to 9101.
        QVERIFY(sys().Execute(QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, Width) "
                                             "Values (?, 9100, 4, 'Extra', '新列', 900)"),
                              {last}));
        const Result r = ExportStyleFile(path, 9100, 0, 0);
        // Prints the reason when the export fails, which a plain QVERIFY would not do.
        QVERIFY2(r, qPrintable(r.reason));
        db::Connection f;
        QVERIFY(OpenStyleFile(f, path));
        QCOMPARE(columns(f, 9100), columns(sys(), 9100));
        QCOMPARE(columns(f, 9101).size(), 2); // the other grid type's columns stay
        f.Close();

        // Back into the system database: every column of both grid types.
        QVERIFY(sys().Execute(QStringLiteral("Delete From GridDisp Where GridType In (9100, 9101)")));
        QVERIFY(ImportStyleFile(path, nullptr, 9100, 0, 0));
        QVERIFY(ImportStyleFile(path, nullptr, 9101, 0, 0));
        // ID, Code, Qty and Extra: the column with the shared identifier came through the file and
        // back.
        QCOMPARE(columns(sys(), 9100).size(), 4);
        // Name had been deleted from the system database before the second export, so it can only
        // come from the file.
        QCOMPARE(columns(sys(), 9101).size(), 2);
    }

    // A failing export into an existing file leaves the file as it was; one
    // made for the export goes with it.
    void failingExportLeavesTheFile()
    {
        const QString path = file(QStringLiteral("kept.grd"));
        QVERIFY(ExportStyleFile(path, 9100, 0, 0));
        db::Connection before;
        QVERIFY(OpenStyleFile(before, path));
        const QStringList kept = columns(before, 9100);
        // Closed before the next export into the same file.
        before.Close();
        // The database now differs from the file, so a grid type part that was written despite the
        // failure would show.
        QVERIFY(sys().Execute(QStringLiteral("Update GridDisp Set Caption='改过' Where GridType=9100")));
        // Grid type 9100 could be exported, but bill type 88 does not exist. One missing part
        // makes the whole export fail.
        const Result r = ExportStyleFile(path, 9100, 88, 0); // no bill type 88
        QVERIFY(!r);
        QVERIFY(!r.reason.isEmpty());
        db::Connection f;
        QVERIFY(OpenStyleFile(f, path));
        // The captions are still the ones from the first export, so the failed second one changed
        // nothing.
        QCOMPARE(columns(f, 9100), kept);
        f.Close();
        const QString fresh = file(QStringLiteral("fresh.grd"));
        QVERIFY(!ExportStyleFile(fresh, 9100, 88, 0));
        // Here the file did not exist before the call, so undoing the export means removing it.
        QVERIFY(!QFile::exists(fresh));
        (*m_dialogs)->QueueText(path);
        // The command is called without a grid here, and the failure must still reach the operator
        // as a single message.
        GridDispImpExp(-1, nullptr, 9100, 88, 0);
        QCOMPARE((*m_dialogs)->messages().size(), 1);
        QVERIFY((*m_dialogs)->messages().first().startsWith(QStringLiteral("导出失败")));
    }
};

// Supplies the main function that runs the private slots as tests. The include after it brings in
// the code generated for the Q_OBJECT class above.
QTEST_MAIN(TstGridStyle)
#include "tst_gridstyle.moc"
