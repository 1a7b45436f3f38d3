// Saving the column settings of a grid type: the editor rows into GridDisp,
// the grid settings into GridList, the keys the business table lacks, new
// column rows, and the user fields of the business table on both kinds.
#include "TestSupport.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "grids/GridSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QTest>

namespace {

// Drives the column settings editor against a real system database and checks the outcome with
// plain SQL. Before each test init opens a system database and adds grid type 9103 with five
// column rows. A test loads those rows into an editor grid, changes cells by key and column name,
// calls the save or add function, and reads the stored values back past the editor. Tests that
// need the business table also open an account set of a given kind, which becomes the global
// gDbAdo until cleanup closes it.
db::Connection& sys() { return *gDbSys(); }

// Gives the first column of the first row as text. A failed query and an empty result come back as
// marker texts instead of a crash, so a comparison that fails shows the reason. Callers that add
// toInt() get 0 for either marker.
QString scalar(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: ") + c.LastError() + QLatin1Char('>');
    // No row is told apart from a row whose column is empty: the first gives the marker, the
    // second an empty text.
    if (rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(rs->FieldName(0));
}

// A column name cannot be a bound parameter, so name goes into the SQL text, while the grid type
// and the key are bound. The query has no order, so the key should occur once in its grid type.
QString field(int gridType, const QString& key, const QString& name)
{
    return scalar(sys(), QStringLiteral("Select ") + name + QStringLiteral(" From GridDisp Where GridType=? And [Key]=?"),
                  {gridType, key});
}

// Grid type 9103 over the business table T9103 (ID, Code, Name, Qty).
void addGrid()
{
    // A failing QVERIFY returns from this helper alone, not from its caller, but the failure still
    // counts for the running test.
    QVERIFY(sys().Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, "
                                         "ChineseName) Values (9103, 0, 1, 300, 0, 'T9103', '设置甲')")));
    // ID, Code and Qty are columns of T9103. NoSuch is not, and neither is GroupName, which the
    // field check accepts all the same. Name is in the table but gets no column row.
    const QStringList keys = {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Qty"),
                              QStringLiteral("NoSuch"), QStringLiteral("GroupName")};
    // The place in the list gives OrderNo, so ID is 1, Code 2, Qty 3, NoSuch 4 and GroupName 5.
    // The caption is the key with 名 behind it, as in Code名.
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY(sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, "
                                             "Alignment, IsHidden, SqlNo, SQLFlag, SortMode, EditType, DBNotExist) "
                                             "Values (9103, ?, ?, ?, 1000, 8, 1, 0, 0, 0, 'Asc', 'tpEdit', 0)"),
                              {i + 1, keys[i], keys[i] + QStringLiteral("名")}));
}

// Finds a row by the text in its Key cell, skipping the fixed rows. The comparison minds letter
// case, which keeps Code and code apart.
int rowOf(grid::GridModel& g, const QString& key)
{
    const int c = g.ColIndex(QStringLiteral("Key"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, c) == key)
            return r;
    // A missing key gives -1, and set() passes that on unchecked, so tests name keys that are in
    // the editor.
    return -1;
}

// Looks the row up again at each call, so rows may move between calls. Once the Key cell itself
// has been changed, the row is found under its new key alone.
void set(grid::GridModel& g, const QString& key, const char* column, const QString& text)
{
    g.SetTextMatrix(rowOf(g, key), g.ColIndex(QString::fromLatin1(column)), text);
}

} // namespace

// The folder and the dialog scope are made anew for each test. The scratch object lives as long as
// the test object and supplies the account sets.
class TstGridSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    // While this scope lives, messages are collected in a list, which lets tests compare the exact
    // texts and their number.
    std::unique_ptr<ui::ScriptedDialogsScope> m_dialogs;
    dbtest::Scratch m_scratch;

    // The account set: a scratch database of the kind holding T9103.
    bool openSet(int kind)
    {
        // Without a test server the server kind cannot be opened. The callers turn false into a
        // skip, so the file kind is still tested on such a machine.
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            return false;
        // The global takes over the new connection. It stays open for the functions under test,
        // which get no connection as a parameter, until cleanup calls CloseDbAdo.
        gDbAdoRef() = m_scratch.make(kind);
        if (!gDbAdo())
            return false;
        // Leaves NoSuch, GroupName and SumCost out of the table. The missing key test depends on
        // that.
        return gDbAdo()->Execute(
            QStringLiteral("Create Table T9103 (ID int, Code varchar(20), Name varchar(50), Qty float)"));
    }

private slots:
    // Runs before each test function and each of its data rows, so changes made to the definitions
    // of 9103 do not reach the next one.
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        m_dialogs = std::make_unique<ui::ScriptedDialogsScope>();
        SoftParm().SoftID = 0;
        QVERIFY(OpenDbSys());
        // Comes before addGrid, so the rows of 9103 are not there yet at this point. The save test
        // still expects GridInitByType to find the type afterwards.
        InitGridDispFromDB();
        addGrid();
    }
    // Closes both databases while the folder still exists and drops the folder last. CloseDbAdo
    // also runs after tests that opened no account set.
    void cleanup()
    {
        CloseDbAdo();
        CloseSysDbs();
        m_dialogs.reset();
        m_folder.reset();
    }

    void editorLoadsTheRowsOfTheGridType()
    {
        grid::GridModel g;
        GridSetPrepareEditor(&g);
        QVERIFY(GridSetLoadRows(&g, 9103, 0));
        // One fixed header row and the five column rows.
        QCOMPARE(g.Rows(), 6);
        QCOMPARE(g.Cols(), 14);
        const int r = rowOf(g, QStringLiteral("Code"));
        QCOMPARE(r, 2);
        // Column 0 shows the number of the row.
        QCOMPARE(g.TextMatrix(r, 0), QStringLiteral("2"));
        // The editor shows the opposite of what is stored: IsHidden 0 appears as IsShow True.
        QCOMPARE(g.TextMatrix(r, g.ColIndex(QStringLiteral("IsShow"))), QStringLiteral("True"));
        QCOMPARE(g.TextMatrix(r, g.ColIndex(QStringLiteral("SQLFlag"))), QStringLiteral("False"));
        QCOMPARE(g.TextMatrix(r, g.ColIndex(QStringLiteral("Caption"))), QStringLiteral("Code名"));
        // Coded cells show the captions of their codes.
        QCOMPARE(g.TextMatrix(r, g.ColIndex(QStringLiteral("DataType"))), QStringLiteral("字符串"));
        QCOMPARE(g.TextMatrix(r, g.ColIndex(QStringLiteral("Alignment"))), QStringLiteral("左对齐"));
        // The row carries the ID of its GridDisp record. This ties an editor row to its record
        // even after the key has been edited.
        QCOMPARE(g.RowData(r).toInt(), scalar(sys(), QStringLiteral("Select ID From GridDisp Where GridType=9103 And [Key]='Code'")).toInt());
        QVERIFY(g.IsSubtotal(r));
        QCOMPARE(g.RowOutlineLevel(r), 0);
        // Layout view: the sort columns hidden; sort view the other way round.
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("SqlNo"))));
        QVERIFY(!g.ColHidden(g.ColIndex(QStringLiteral("Width"))));
        // The last argument picks the view, 0 for layout and 1 for sorting. The columns exist in
        // both views and differ in being hidden.
        QVERIFY(GridSetLoadRows(&g, 9103, 1));
        QVERIFY(!g.ColHidden(g.ColIndex(QStringLiteral("SortMode"))));
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Format"))));
    }

    // Typed texts are saved as typed, quotes included; numbers by their
    // leading number, coded cells by their code; OrderNo by the editor place.
    void saveWritesEveryRowBound()
    {
        grid::GridModel editor, target;
        GridSetPrepareEditor(&editor);
        QVERIFY(GridSetLoadRows(&editor, 9103, 0));
        QVERIFY(GridInitByType(&target, 9103));
        set(editor, QStringLiteral("Code"), "Caption", QStringLiteral("编'码 -- ; drop"));
        set(editor, QStringLiteral("Code"), "Format", QStringLiteral("'#0'"));
        set(editor, QStringLiteral("Code"), "Width", QStringLiteral("1500.5px"));
        set(editor, QStringLiteral("Code"), "Alignment", QStringLiteral("居中")); // a caption writes its code
        set(editor, QStringLiteral("Code"), "DataType", QStringLiteral("5")); // a code as it is
        set(editor, QStringLiteral("Qty"), "Alignment", QStringLiteral("7"));
        set(editor, QStringLiteral("Code"), "SortMode", QStringLiteral("Desc"));
        set(editor, QStringLiteral("Qty"), "IsShow", QStringLiteral("False"));
        set(editor, QStringLiteral("Qty"), "SQLFlag", QString()); // not a truth value: counts as true
        // Moves Qty from row 3 to row 1, which gives the order Qty, ID, Code, NoSuch, GroupName.
        // No OrderNo is typed; the save has to take it from the rows.
        editor.SetRowPosition(rowOf(editor, QStringLiteral("Qty")), 1);

        GridSetValues v;
        v.gridType = 9103;
        // Holds no number at all, so the save uses 1 and also writes that back into v, where the
        // caller can see it.
        v.fixRows = QStringLiteral("abc");
        v.rowHeight = QStringLiteral("200");
        v.wordWrap = true;
        v.changed = true;
        QVERIFY(SaveGridSet(v, &editor, &target));
        QCOMPARE(v.fixRows, QStringLiteral("1"));
        QCOMPARE(scalar(sys(), QStringLiteral("Select FixRows From GridList Where GridType=9103")), QStringLiteral("1"));
        QCOMPARE(scalar(sys(), QStringLiteral("Select RowHeight From GridList Where GridType=9103")), QStringLiteral("200"));
        QCOMPARE(scalar(sys(), QStringLiteral("Select WordWrap From GridList Where GridType=9103")), QStringLiteral("1"));
        // The height 200 is stored as typed, yet the grid gets 300. Further down 270 reaches the
        // grid unchanged, so 300 stands in for heights that are too small and is not itself the
        // lower limit.
        QCOMPARE(target.RowHeightMin(), 300);
        QVERIFY(target.WordWrap());

        QCOMPARE(field(9103, QStringLiteral("Code"), QStringLiteral("Caption")), QStringLiteral("编'码 -- ; drop"));
        QCOMPARE(field(9103, QStringLiteral("Code"), QStringLiteral("Format")), QStringLiteral("'#0'"));
        // Of 1500.5px the leading number is kept, fraction included.
        QCOMPARE(field(9103, QStringLiteral("Code"), QStringLiteral("Width")).toDouble(), 1500.5);
        QCOMPARE(field(9103, QStringLiteral("Code"), QStringLiteral("Alignment")), QStringLiteral("4"));
        QCOMPARE(field(9103, QStringLiteral("Code"), QStringLiteral("DataType")), QStringLiteral("5"));
        QCOMPARE(field(9103, QStringLiteral("Qty"), QStringLiteral("Alignment")), QStringLiteral("7"));
        // This cell was not edited. It holds the caption for code 1, so the save must translate
        // the caption back and not store it as text.
        QCOMPARE(field(9103, QStringLiteral("ID"), QStringLiteral("Alignment")), QStringLiteral("1")); // shown as 左对齐
        QCOMPARE(field(9103, QStringLiteral("Code"), QStringLiteral("SortMode")), QStringLiteral("Desc"));
        QCOMPARE(field(9103, QStringLiteral("Qty"), QStringLiteral("OrderNo")), QStringLiteral("1"));
        // ID moved down one place because Qty went in front of it.
        QCOMPARE(field(9103, QStringLiteral("ID"), QStringLiteral("OrderNo")), QStringLiteral("2"));
        // IsShow False has to arrive as IsHidden true. The stored text is read through StrToBool,
        // so its exact spelling does not matter.
        QVERIFY(rt::StrToBool(field(9103, QStringLiteral("Qty"), QStringLiteral("IsHidden"))));
        QCOMPARE(field(9103, QStringLiteral("Qty"), QStringLiteral("SQLFlag")), QStringLiteral("1"));
        QVERIFY(!rt::StrToBool(field(9103, QStringLiteral("Code"), QStringLiteral("IsHidden"))));
        QVERIFY((*m_dialogs)->messages().isEmpty()); // no business field list: nothing reported

        // Without a cell edit only GridList is written.
        set(editor, QStringLiteral("Code"), "Caption", QStringLiteral("不写"));
        // The flag decides whether the GridDisp rows are written. The caption typed just before
        // must therefore stay out of the database, while the new row height goes to GridList and
        // the grid.
        v.changed = false;
        v.rowHeight = QStringLiteral("270");
        QVERIFY(SaveGridSet(v, &editor, &target));
        QCOMPARE(target.RowHeightMin(), 270);
        QCOMPARE(field(9103, QStringLiteral("Code"), QStringLiteral("Caption")), QStringLiteral("编'码 -- ; drop"));
    }

    // Two rows with one key cannot both be saved. The second keeps its old record, the others are
    // written, and the save as a whole still succeeds.
    void repeatedKeyIsRefusedForItsRowOnly()
    {
        grid::GridModel editor;
        GridSetPrepareEditor(&editor);
        QVERIFY(GridSetLoadRows(&editor, 9103, 0));
        // The index is taken before the key changes. Afterwards a search for Code would stop at
        // the real Code row above, and the caption would land there.
        const int qty = rowOf(editor, QStringLiteral("Qty"));
        set(editor, QStringLiteral("Qty"), "Key", QStringLiteral("Code"));
        editor.SetTextMatrix(qty, editor.ColIndex(QStringLiteral("Caption")), QStringLiteral("重复"));
        // Remembers the record by ID, because its key is about to change from NoSuch to code.
        const QVariant other = editor.RowData(rowOf(editor, QStringLiteral("NoSuch")));
        set(editor, QStringLiteral("NoSuch"), "Key", QStringLiteral("code")); // another key: letter case counts
        GridSetValues v;
        v.gridType = 9103;
        v.fixRows = QStringLiteral("1");
        v.rowHeight = QStringLiteral("300");
        v.changed = true;
        QVERIFY(SaveGridSet(v, &editor, nullptr));
        QCOMPARE((*m_dialogs)->messages(),
                 QStringList{QStringLiteral("编码【Code】已经存在！重复编码将不能保持，请更改重复的编码使其唯一")});
        // The old key still finds the record, and its caption is the old one: neither edit of the
        // refused row was stored.
        QCOMPARE(field(9103, QStringLiteral("Qty"), QStringLiteral("Caption")), QStringLiteral("Qty名"));
        QCOMPARE(scalar(sys(), QStringLiteral("Select [Key] From GridDisp Where ID=?"), {other}), QStringLiteral("code"));
        // The refused row still takes up a place: ID 1, Code 2, the refused row 3, and this one 4.
        QCOMPARE(scalar(sys(), QStringLiteral("Select OrderNo From GridDisp Where ID=?"), {other}), QStringLiteral("4"));
    }

    // Keys the business table lacks are marked and told once, on both kinds.
    void missingKeysAreMarkedAndTold_data() { dbtest::AddKindRows(); }
    void missingKeysAreMarkedAndTold()
    {
        QFETCH(int, kind);
        // The data rows name the kinds of database, and one that cannot be opened is skipped, not
        // failed.
        if (!openSet(kind))
            QSKIP("no account set of this kind");
        auto fields = GridSetFieldList(QStringLiteral("T9103"));
        QVERIFY(fields);
        // Field names are matched without regard to letter case, unlike the keys in the editor.
        QVERIFY(IsExistField(QStringLiteral("qty"), fields.get()));
        QVERIFY(IsExistField(QStringLiteral("GROUPNAME"), fields.get()));
        QVERIFY(!IsExistField(QStringLiteral("NoSuch"), fields.get()));
        // Without a field list a name counts as existing. That is why a save with no list reports
        // nothing.
        QVERIFY(IsExistField(QStringLiteral("NoSuch"), nullptr));
        // A text that is no plain table name gives no list, so it does not get as far as being run
        // as SQL.
        QVERIFY(!GridSetFieldList(QStringLiteral("T9103; drop table T9103")));

        grid::GridModel editor;
        GridSetPrepareEditor(&editor);
        QVERIFY(GridSetLoadRows(&editor, 9103, 0));
        set(editor, QStringLiteral("ID"), "Key", QStringLiteral("SumCost")); // never reported, but marked
        GridSetValues v;
        v.gridType = 9103;
        v.fixRows = QStringLiteral("1");
        v.rowHeight = QStringLiteral("300");
        v.changed = true;
        v.businessTable = QStringLiteral("T9103");
        // A borrowed pointer: the local fields keeps ownership and has to outlive the call to
        // SaveGridSet.
        v.fieldList = fields.get();
        QVERIFY(SaveGridSet(v, &editor, nullptr));
        QCOMPARE((*m_dialogs)->messages(),
                 QStringList{QStringLiteral("[NoSuch]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！")});
        // The mark is stored with the column row. SumCost gets it too, though the message names
        // NoSuch alone.
        QCOMPARE(field(9103, QStringLiteral("NoSuch"), QStringLiteral("DBNotExist")), QStringLiteral("1"));
        QCOMPARE(field(9103, QStringLiteral("SumCost"), QStringLiteral("DBNotExist")), QStringLiteral("1"));
        QCOMPARE(field(9103, QStringLiteral("GroupName"), QStringLiteral("DBNotExist")), QStringLiteral("0"));
        QCOMPARE(field(9103, QStringLiteral("Code"), QStringLiteral("DBNotExist")), QStringLiteral("0"));
    }

    // QTest runs this before the test of the same name and calls that test once for each kind
    // added here.
    void userFieldsOfTheBusinessTable_data() { dbtest::AddKindRows(); }
    void userFieldsOfTheBusinessTable()
    {
        QFETCH(int, kind);
        if (!openSet(kind))
            QSKIP("no account set of this kind");
        const QString tbl = QStringLiteral("T9103");
        // The result is false for the types that make a column and for 5 and 11, which make none.
        // It therefore says nothing about success, and the field list has to be read again to find
        // out.
        for (int type : {3, 7, 14, 200, 5, 11})
            QCOMPARE(RsFieldAdd(QStringLiteral("U%1").arg(type), type, tbl, tbl), false);
        auto fields = GridSetFieldList(tbl);
        for (int type : {3, 7, 14, 200})
            QVERIFY2(fields->HasField(QStringLiteral("U%1").arg(type)), qPrintable(QString::number(type)));
        QVERIFY(!fields->HasField(QStringLiteral("U5")));
        QVERIFY(!fields->HasField(QStringLiteral("U11")));
        // The date field takes today's date by default.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into T9103 (ID) Values (1)")));
        // The insert named ID alone, so the 0 comes from the default of the new column.
        QCOMPARE(scalar(*gDbAdo(), QStringLiteral("Select U3 From T9103")), QStringLiteral("0"));
        QVERIFY(!scalar(*gDbAdo(), QStringLiteral("Select U7 From T9103")).isEmpty());
        // Refused: no business table, a fixed bill table, "groupname", names that are no identifiers.
        RsFieldAdd(QStringLiteral("V1"), 3, tbl, QString());
        RsFieldAdd(QStringLiteral("V2"), 3, tbl, QStringLiteral("JXC_Order"));
        RsFieldAdd(QStringLiteral("GroupName"), 3, tbl, tbl);
        // The name contains a second statement. Reading the field list of T9103 afterwards shows
        // that the table is still there.
        RsFieldAdd(QStringLiteral("V3 int; drop table T9103"), 3, tbl, tbl);
        fields = GridSetFieldList(tbl);
        for (const char* f : {"V1", "V2", "GroupName"})
            QVERIFY2(!fields->HasField(QString::fromLatin1(f)), f);
        QVERIFY(fields);

        // Without a business table nothing is dropped, and the result is the same false as for the
        // drop that works below.
        QCOMPARE(RsFeildDelete(QStringLiteral("U200"), tbl, QString()), false);
        QVERIFY(GridSetFieldList(tbl)->HasField(QStringLiteral("U200")));
        QCOMPARE(RsFeildDelete(QStringLiteral("U200"), tbl, tbl), false);
        QVERIFY(!GridSetFieldList(tbl)->HasField(QStringLiteral("U200")));
    }

    void addedColumnRow()
    {
        grid::GridModel editor;
        GridSetPrepareEditor(&editor);
        // An empty editor: the new row is the first data row.
        const int maxID = scalar(sys(), QStringLiteral("Select Max(ID) From GridDisp")).toInt();
        int r = AddGridDispRow(&editor, 6, &sys(), QStringLiteral("GridDisp"), QStringLiteral("GridType"), 9104, 0);
        QCOMPARE(r, 1);
        // The new record takes the next ID after the largest one, and the editor row carries it as
        // a loaded row does.
        QCOMPARE(editor.RowData(r).toInt(), maxID + 1);
        QCOMPARE(editor.TextMatrix(r, 0), QStringLiteral("1"));
        QCOMPARE(editor.TextMatrix(r, editor.ColIndex(QStringLiteral("Width"))), QStringLiteral("1000"));
        QCOMPARE(scalar(sys(), QStringLiteral("Select OrderNo From GridDisp Where ID=?"), {maxID + 1}),
                 QStringLiteral("1")); // the new row's place
        QCOMPARE(scalar(sys(), QStringLiteral("Select GridType From GridDisp Where ID=?"), {maxID + 1}),
                 QStringLiteral("9104"));

        // Next to the current row, in a loaded editor.
        QVERIFY(GridSetLoadRows(&editor, 9103, 0));
        // Makes Code the current row. The new row then goes in at 3 and Qty moves from 3 to 4.
        editor.SetRow(2);
        r = AddGridDispRow(&editor, 6, &sys(), QStringLiteral("GridDisp"), QStringLiteral("GridType"), 9103, 0);
        QCOMPARE(r, 3);
        // The header, the five loaded rows and the new one. The row added for 9104 above is gone,
        // since loading replaces what the editor held.
        QCOMPARE(editor.Rows(), 7);
        // A new column starts out not shown.
        QCOMPARE(editor.TextMatrix(r, editor.ColIndex(QStringLiteral("IsShow"))), QStringLiteral("False"));
        QCOMPARE(editor.TextMatrix(4, editor.ColIndex(QStringLiteral("Key"))), QStringLiteral("Qty"));
        // A failed insert gives -1 and leaves the editor without a row that has no record behind
        // it.
        QCOMPARE(AddGridDispRow(&editor, 6, &sys(), QStringLiteral("No Such"), {}, {}, 0), -1);
        QCOMPARE(editor.Rows(), 7);
    }

    // A system database whose GridDisp lacks SortMode gets the column at the
    // first load; the direction saved afterwards is there at the next load.
    void sortModeColumnIsAddedAtLoad()
    {
        QVERIFY(sys().Execute(QStringLiteral("Alter Table GridDisp Drop Column SortMode")));
        grid::GridModel editor;
        GridSetPrepareEditor(&editor);
        QVERIFY(GridSetLoadRows(&editor, 9103, 1));
        QCOMPARE(editor.Rows(), 6);
        // Existing records have no value in the new column, and the cell shows this as empty text.
        QCOMPARE(editor.TextMatrix(rowOf(editor, QStringLiteral("Code")), editor.ColIndex(QStringLiteral("SortMode"))),
                 QString());
        // The condition matches no row, but the recordset still knows its fields.
        QVERIFY(sys().OpenRecordset(QStringLiteral("Select * From GridDisp Where 1=-1"))->HasField(QStringLiteral("SortMode")));
        set(editor, QStringLiteral("Code"), "SortMode", QStringLiteral("Desc"));
        GridSetValues v;
        v.gridType = 9103;
        v.fixRows = QStringLiteral("1");
        v.rowHeight = QStringLiteral("300");
        v.changed = true;
        QVERIFY(SaveGridSet(v, &editor, nullptr));
        // Loading again replaces the typed text, so the value compared next comes from the
        // database.
        QVERIFY(GridSetLoadRows(&editor, 9103, 1));
        QCOMPARE(editor.TextMatrix(rowOf(editor, QStringLiteral("Code")), editor.ColIndex(QStringLiteral("SortMode"))),
                 QStringLiteral("Desc"));
    }

    // A user field added with a default can be dropped again, the date field
    // whose default the file engine fills by itself too.
    void addedUserFieldsCanBeDropped_data() { dbtest::AddKindRows(); }
    void addedUserFieldsCanBeDropped()
    {
        QFETCH(int, kind);
        if (!openSet(kind))
            QSKIP("no account set of this kind");
        const QString tbl = QStringLiteral("T9103");
        for (int type : {3, 7, 14})
            RsFieldAdd(QStringLiteral("D%1").arg(type), type, tbl, tbl);
        for (int type : {3, 7, 14})
            QVERIFY2(GridSetFieldList(tbl)->HasField(QStringLiteral("D%1").arg(type)), qPrintable(QString::number(type)));
        for (int type : {3, 7, 14})
            RsFeildDelete(QStringLiteral("D%1").arg(type), tbl, tbl);
        for (int type : {3, 7, 14})
            QVERIFY2(!GridSetFieldList(tbl)->HasField(QStringLiteral("D%1").arg(type)), qPrintable(QString::number(type)));
        // The table takes rows as before, and the field can be added again.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into T9103 (ID) Values (2)")));
        // Adding the field again works only if the drop left nothing of the first one behind.
        RsFieldAdd(QStringLiteral("D7"), 7, tbl, tbl);
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into T9103 (ID) Values (3)")));
        // Row 2 was inserted while D7 did not exist, so row 3 is the one that shows the default at
        // work.
        QVERIFY(!scalar(*gDbAdo(), QStringLiteral("Select D7 From T9103 Where ID=3")).isEmpty());
    }
};

// Makes the main function for this class. The include below it is needed because a Q_OBJECT class
// defined in a source file has its generated code pulled in there.
QTEST_MAIN(TstGridSettings)
#include "tst_gridsettings.moc"
