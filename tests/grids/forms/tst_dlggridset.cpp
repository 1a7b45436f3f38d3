// The column settings dialog driven as the operator drives it: cell edits,
// tool-bar commands, the check boxes, saving, reopening.
#include "PermSupport.h"
#include "TestSupport.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QTest>

namespace {

// Dereferences the pointer without a check, so the SQL helpers below work only between OpenDbSys()
// in init() and CloseSysDbs() in cleanup().
db::Connection& sys() { return *gDbSys(); }

QString scalar(const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = sys().OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: ") + sys().LastError() + QLatin1Char('>');
    if (rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(rs->FieldName(0));
}

// The column name is joined into the SQL because a placeholder can stand only for a value; pass
// literals from the tests here. The grid type and key are bound.
QString field(int gridType, const QString& key, const QString& name)
{
    return scalar(QStringLiteral("Select ") + name + QStringLiteral(" From GridDisp Where GridType=? And [Key]=?"),
                  {gridType, key});
}

// Gives a grid type its GridList row and one visible column per key, except "Note", which is
// stored as hidden. Many expectations below rest on these values: height 360, word wrap on, width
// 1000, caption = key + "名". A failing QVERIFY here leaves this helper only, and the caller runs
// on.
void addGrid(int gridType, const QStringList& keys)
{
    QVERIFY(sys().Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, "
                                         "ChineseName) Values (?, 0, 1, 360, 1, '', ?)"),
                          {gridType, QStringLiteral("窗口%1").arg(gridType)}));
    // OrderNo counts from 1, so for 9105 the keys ID, Code, Qty, Note are stored as 1, 2, 3, 4,
    // which are also their rows in the editor below its one caption row.
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY(sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, "
                                             "Alignment, IsHidden, SqlNo, SQLFlag) Values (?, ?, ?, ?, 1000, 8, 1, ?, 0, 0)"),
                              {gridType, i + 1, keys[i], keys[i] + QStringLiteral("名"), keys[i] == QLatin1String("Note")}));
}

// The editor row whose Key cell equals the key exactly, letter case included, or -1. Tests look
// the row up again after a move, an addition or a deletion, since the numbers shift.
int rowOf(grid::GridModel* g, const QString& key)
{
    // The search starts below the fixed rows, so a caption that happens to equal the key is not
    // taken for a column row.
    const int c = g->ColIndex(QStringLiteral("Key"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, c) == key)
            return r;
    return -1;
}

// Finds an editor column by its key, so the tests do not depend on where the dialog places it.
int colOf(grid::GridModel* g, const char* key) { return g->ColIndex(QString::fromLatin1(key)); }

// Reads the order from the table and not from the editor, which shows whether a move was really
// written. A failed query gives an empty list, and that fails the comparison in the caller.
QStringList keysInOrder(int gridType)
{
    QStringList out;
    db::RecordsetPtr rs =
        sys().OpenRecordset(QStringLiteral("Select [Key] From GridDisp Where GridType=? Order By OrderNo"), {gridType});
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("Key"));
    return out;
}

} // namespace

// Each test starts from two freshly inserted grid types, 9105 with four columns and 9106 with two.
// It passes a type, and often a caller's grid and a totals grid, to dlgGridSet by Init(), fills
// the editor by Load(), and then acts through the dialog's controls. Results are read in three
// places: the editor grdCols, the GridDisp and GridList tables, and the grids that were passed in.
// Rights, product parameters and settings are shared by the whole process, so a test that changes
// rights or parameters puts them back itself.
class TstDlgGridSet : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    // Answers and records the dialogs. In (*m_dialogs)-> the star opens the unique_ptr and the
    // arrow is the scope's own operator. Answers are queued before the click that asks the
    // question.
    std::unique_ptr<ui::ScriptedDialogsScope> m_dialogs;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // the edits of the one before it.
    void init()
    {
        // Has to exist before OpenDbSys(), which opens the system database of this folder.
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        m_dialogs = std::make_unique<ui::ScriptedDialogsScope>();
        m_shell = std::make_unique<ui::RecordingShellScope>();
        SoftParm().SoftID = 0;
        QVERIFY(OpenDbSys());
        addGrid(9105, {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Qty"), QStringLiteral("Note")});
        addGrid(9106, {QStringLiteral("ID"), QStringLiteral("Note")});
        // Comes after both addGrid() calls because the definitions are read from the tables here;
        // GridInitByType() in the tests relies on them.
        InitGridDispFromDB();
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        // Starts both types with the choice off, so the row of the hidden column Note is visible
        // when the editor opens unless the test itself switches the choice on.
        SaveRegSetting(QStringLiteral("chkShow9105"), 0);
        SaveRegSetting(QStringLiteral("chkShow9106"), 0);
    }
    // Runs after a failed test too. The guards are released in the reverse order of their making.
    void cleanup()
    {
        ResetSettingsStore();
        // The databases are closed while their folder still exists; releasing the folder first
        // would pull the files from under open connections.
        CloseSysDbs();
        m_shell.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    void opensOnTheGridTypeOfTheCaller()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9105));
        dlgGridSet dlg;
        dlg.Init(&g, 9105, 0, nullptr);
        dlg.Load();
        QCOMPARE(dlg.Caption(), QStringLiteral("列设置[窗口9105][GridType=9105]"));
        QVERIFY(!dlg.cmbGrid->Enabled());
        QCOMPARE(dlg.cmbGrid->Text(), QStringLiteral("窗口9105 GridType=9105"));
        QCOMPARE(dlg.txtRowHeigh->Text(), QStringLiteral("360"));
        QCOMPARE(dlg.chkWordWrap->Value(), 1);
        // One caption row plus the four columns of 9105.
        QCOMPARE(dlg.grdCols->Rows(), 5);
        // IsShow is the reverse of the stored IsHidden: Note was inserted with IsHidden true and
        // therefore reads False here.
        QCOMPARE(dlg.grdCols->TextMatrix(rowOf(dlg.grdCols, QStringLiteral("Note")), colOf(dlg.grdCols, "IsShow")),
                 QStringLiteral("False"));
        // Editing ID, Name and column 0 is refused before the editor opens.
        QVERIFY(!dlg.grdCols->UserEdit(2, colOf(dlg.grdCols, "ID"), QStringLiteral("99")));
        QVERIFY(!dlg.grdCols->UserEdit(2, 0, QStringLiteral("99")));
        // A refused edit must not count as a change.
        QVERIFY(!dlg.Changed());
        // The sort view switches with its check box.
        QVERIFY(dlg.grdCols->ColHidden(colOf(dlg.grdCols, "SqlNo")));
        // The two views replace each other: this click shows SqlNo and SQLFlag and hides Width,
        // and the second click brings Width back. SortMode stays hidden even in the sort view.
        dlg.chkSqlNo->OperatorClick();
        QVERIFY(!dlg.grdCols->ColHidden(colOf(dlg.grdCols, "SqlNo")));
        QVERIFY(!dlg.grdCols->ColHidden(colOf(dlg.grdCols, "SQLFlag")));
        QVERIFY(dlg.grdCols->ColHidden(colOf(dlg.grdCols, "SortMode")));
        QVERIFY(dlg.grdCols->ColHidden(colOf(dlg.grdCols, "Width")));
        dlg.chkSqlNo->OperatorClick();
        QVERIFY(dlg.grdCols->ColHidden(colOf(dlg.grdCols, "SqlNo")));
        QVERIFY(!dlg.grdCols->ColHidden(colOf(dlg.grdCols, "Width")));
        dlg.Unload();
    }

    // Caption, width, order, shown state: saved on 应用, applied to the
    // caller's grid and its totals grid, there again when the dialog reopens.
    void editsAreSavedAppliedAndReopened()
    {
        grid::GridModel g, sum;
        QVERIFY(GridInitByType(&g, 9105));
        QVERIFY(GridInitByType(&sum, 9105));
        // A width of 1 that no definition holds. When 1777 is found here after Apply, it can only
        // have come from the dialog.
        sum.SetColWidth(sum.ColIndex(QStringLiteral("Qty")), 1);
        {
            // The block destroys this dialog before the second one opens, so what the second shows
            // must have been saved.
            dlgGridSet dlg;
            dlg.Init(&g, 9105, 0, &sum);
            dlg.Load();
            grid::GridModel* e = dlg.grdCols;
            // The apostrophe in the caption checks that saving copes with a quote character inside
            // a value; the table must give the same text back.
            QVERIFY(e->UserEdit(rowOf(e, QStringLiteral("Qty")), colOf(e, "Caption"), QStringLiteral("数量'(件)")));
            QVERIFY(e->UserEdit(rowOf(e, QStringLiteral("Qty")), colOf(e, "Width"), QStringLiteral("1777")));
            // The alignment list: the chosen caption is saved as its code.
            e->Select(rowOf(e, QStringLiteral("Qty")), colOf(e, "Alignment"));
            // The choice list belongs to the open cell editor, so the cell has to be selected and
            // opened before its entries can be counted or picked.
            QVERIFY(e->EditCell());
            QCOMPARE(e->ComboCount(), 3);
            e->UserComboPick(2);
            // The cell holds the code 7, while the caption 右对齐 exists only in the displayed text.
            // The code is what reaches the table.
            QCOMPARE(e->TextMatrix(rowOf(e, QStringLiteral("Qty")), colOf(e, "Alignment")), QStringLiteral("7"));
            QCOMPARE(e->DisplayText(rowOf(e, QStringLiteral("Qty")), colOf(e, "Alignment")), QStringLiteral("右对齐"));
            // One toggle in each direction: Code goes from shown to hidden and Note from hidden to
            // shown, so a save that handled only one of them would be noticed.
            QVERIFY(e->UserToggleCheck(rowOf(e, QStringLiteral("Code")), colOf(e, "IsShow")));
            QVERIFY(e->UserToggleCheck(rowOf(e, QStringLiteral("Note")), colOf(e, "IsShow")));
            QVERIFY(dlg.Changed());
            // Before 应用 nothing of the cells is written.
            QCOMPARE(field(9105, QStringLiteral("Qty"), QStringLiteral("Caption")), QStringLiteral("Qty名"));
            // A move is written at once.
            e->SetRow(rowOf(e, QStringLiteral("Qty")));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Up")));
            // Up exchanges Qty in row 3 with Code in row 2. ID, Code, Qty, Note becomes ID, Qty,
            // Code, Note in the table although Apply has not been clicked yet.
            QCOMPARE(keysInOrder(9105), (QStringList{QStringLiteral("ID"), QStringLiteral("Qty"), QStringLiteral("Code"),
                                                     QStringLiteral("Note")}));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Apply")));
            // Apply saves and leaves the dialog open; OK further down closes it as well.
            QVERIFY(dlg.IsLoaded());
            QCOMPARE(field(9105, QStringLiteral("Qty"), QStringLiteral("Caption")), QStringLiteral("数量'(件)"));
            QCOMPARE(field(9105, QStringLiteral("Qty"), QStringLiteral("Width")), QStringLiteral("1777"));
            QCOMPARE(field(9105, QStringLiteral("Qty"), QStringLiteral("Alignment")), QStringLiteral("7"));
            // Read through StrToBool so that the check does not depend on how the database spells
            // a flag as text.
            QVERIFY(rt::StrToBool(field(9105, QStringLiteral("Code"), QStringLiteral("IsHidden"))));
            QVERIFY(!rt::StrToBool(field(9105, QStringLiteral("Note"), QStringLiteral("IsHidden"))));
            // The caller's grid is laid out anew: caption, width, order, hidden column.
            const int qty = g.ColIndex(QStringLiteral("Qty"));
            QCOMPARE(g.TextMatrix(0, qty), QStringLiteral("数量'(件)"));
            QCOMPARE(g.ColWidth(qty), 1777);
            // Shows that the order was taken over and not just the cell values: Qty now stands
            // before Code.
            QVERIFY(qty < g.ColIndex(QStringLiteral("Code")));
            QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Code"))));
            QVERIFY(!g.ColHidden(g.ColIndex(QStringLiteral("Note"))));
            // The totals grid too.
            QCOMPARE(sum.ColWidth(sum.ColIndex(QStringLiteral("Qty"))), 1777);
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
            QVERIFY(!dlg.IsLoaded());
        }
        dlgGridSet again;
        again.Init(&g, 9105, 0, nullptr);
        again.Load();
        grid::GridModel* e = again.grdCols;
        // Row 0 is the caption row and ID keeps row 1, so the moved Qty comes back in row 2. The
        // lines below use that number directly.
        QCOMPARE(rowOf(e, QStringLiteral("Qty")), 2);
        QCOMPARE(e->TextMatrix(2, colOf(e, "Caption")), QStringLiteral("数量'(件)"));
        QCOMPARE(e->TextMatrix(2, colOf(e, "Width")), QStringLiteral("1777"));
        QCOMPARE(e->TextMatrix(rowOf(e, QStringLiteral("Code")), colOf(e, "IsShow")), QStringLiteral("False"));
        // 取消 leaves without saving.
        QVERIFY(e->UserEdit(2, colOf(e, "Caption"), QStringLiteral("丢弃")));
        // The edit just above was accepted by the cell, so only the missing save keeps the old
        // caption in the table.
        QVERIFY(again.tbrTop->ClickButton(QStringLiteral("Cancel")));
        QCOMPARE(field(9105, QStringLiteral("Qty"), QStringLiteral("Caption")), QStringLiteral("数量'(件)"));
    }

    // "隐藏不显示的列" is kept per grid type and hides the rows of hidden
    // columns, at opening too.
    void showHiddenChoicePerGridType()
    {
        {
            dlgGridSet dlg;
            // Without a caller's grid the dialog works on the stored definitions alone.
            dlg.Init(nullptr, 9105, 0, nullptr);
            dlg.Load();
            const int note = rowOf(dlg.grdCols, QStringLiteral("Note"));
            QVERIFY(!dlg.grdCols->RowHidden(note));
            dlg.chkShow->OperatorClick();
            QVERIFY(dlg.grdCols->RowHidden(note));
            // Only rows of hidden columns may disappear; Code is a shown column and stays.
            QVERIFY(!dlg.grdCols->RowHidden(rowOf(dlg.grdCols, QStringLiteral("Code"))));
            dlg.Unload();
        }
        // Looked up after the dialog is gone, so the test does not fix the moment at which the
        // choice is written.
        QCOMPARE(GetRegSetting(QStringLiteral("chkShow9105"), 0).toInt(), 1);
        {
            dlgGridSet dlg;
            dlg.Init(nullptr, 9105, 0, nullptr);
            dlg.Load();
            QCOMPARE(dlg.chkShow->Value(), 1);
            QVERIFY(dlg.grdCols->RowHidden(rowOf(dlg.grdCols, QStringLiteral("Note"))));
            dlg.Unload();
        }
        dlgGridSet other;
        // 9106 has a hidden Note column too. Were the choice made for 9105 to apply here, this row
        // would be hidden.
        other.Init(nullptr, 9106, 0, nullptr);
        other.Load();
        QCOMPARE(other.chkShow->Value(), 0);
        QVERIFY(!other.grdCols->RowHidden(rowOf(other.grdCols, QStringLiteral("Note"))));
        other.Unload();
    }

    // The query flag is the administrators': others are told, the cell keeps
    // its value, and the dialog counts the attempt as a change all the same.
    void queryFlagNeedsTheAdministratorRights_data()
    {
        // The rights held on object 1073. An empty list stands for having no rights records at
        // all, which is a different case from having records without right 1.
        QTest::addColumn<QList<int>>("held1073");
        QTest::addColumn<bool>("allowed");
        // With nothing recorded the flag may be set; the refusal needs records that lack right 1,
        // as in the next row.
        QTest::newRow("no rights records") << QList<int>{} << true;
        QTest::newRow("1073 without right 1") << QList<int>{2, 3} << false;
        QTest::newRow("1073 with right 1") << QList<int>{1} << true;
    }
    void queryFlagNeedsTheAdministratorRights()
    {
        QFETCH(QList<int>, held1073);
        QFETCH(bool, allowed);
        // Rights outlive a single test and cleanup() does not touch them, so they are cleared at
        // both ends. The clearing here also covers a run of this test that stopped early.
        UserPerms().Clear();
        if (!held1073.isEmpty())
            testsupport::GrantOpers(7, 1073, held1073);
        dlgGridSet dlg;
        dlg.Init(nullptr, 9105, 0, nullptr);
        dlg.Load();
        grid::GridModel* e = dlg.grdCols;
        const int r = rowOf(e, QStringLiteral("Code"));
        e->UserToggleCheck(r, colOf(e, "SQLFlag"));
        // addGrid() stores SQLFlag as 0, so an accepted toggle reads True and a refused one still
        // reads False.
        QCOMPARE(e->TextMatrix(r, colOf(e, "SQLFlag")), allowed ? QStringLiteral("True") : QStringLiteral("False"));
        QCOMPARE((*m_dialogs)->messages(),
                 allowed ? QStringList{} : QStringList{QStringLiteral("只有管理员权限才能设置查询标志！")});
        QVERIFY(dlg.Changed());
        dlg.Unload();
        UserPerms().Clear();
    }

    void addAndDeleteRows()
    {
        dlgGridSet dlg;
        dlg.Init(nullptr, 9105, 0, nullptr);
        dlg.Load();
        grid::GridModel* e = dlg.grdCols;
        e->SetRow(rowOf(e, QStringLiteral("Code")));
        QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Add")));
        // The caption row, the four stored columns and the new one.
        QCOMPARE(e->Rows(), 6);
        // The new row goes directly below the current one, here from row 2 to row 3, and becomes
        // the current row itself.
        const int added = rowOf(e, QStringLiteral("Code")) + 1;
        QCOMPARE(e->Row(), added);
        // The row data carries the ID of the GridDisp row. That the ID is found in the table shows
        // that Add inserts at once, without waiting for Apply.
        const int id = e->RowData(added).toInt();
        QCOMPARE(scalar(QStringLiteral("Select GridType From GridDisp Where ID=?"), {id}), QStringLiteral("9105"));
        QVERIFY(e->UserEdit(added, colOf(e, "Key"), QStringLiteral("Extra")));

        // System keys are refused by the key of the current row, any letter case.
        const QString refusal = QStringLiteral(" ID GroupID OrderN Code Name等字段为系统字段，不允许删除，如果不想显示这些字段可以隐藏，"
                                               "因为删除可能会导致意外的错误！");
        // Kept in a variable because the loop rewrites the key cell: once it reads "CODE", rowOf()
        // with "Code" would return -1.
        const int code = rowOf(e, QStringLiteral("Code"));
        for (const char* key : {"Code", "CODE", "code"}) {
            e->SetTextMatrix(code, colOf(e, "Key"), QString::fromLatin1(key));
            e->SetRow(code);
            (*m_dialogs)->clear();
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Delete")));
            QCOMPARE((*m_dialogs)->messages(), QStringList{refusal});
            QCOMPARE(e->Rows(), 6);
        }
        // Another row goes, from the table at once, after the question.
        e->SetRow(rowOf(e, QStringLiteral("Qty")));
        (*m_dialogs)->clear();
        (*m_dialogs)->QueueMsgResult(ui::vbYes);
        QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Delete")));
        // Six rows less Qty; the row added above is still there.
        QCOMPARE(e->Rows(), 5);
        QCOMPARE(field(9105, QStringLiteral("Qty"), QStringLiteral("ID")), QStringLiteral("<none>"));
        dlg.Unload();
    }

    // A user who may not see the confidential columns does not see them after
    // 应用 either: the grid and its totals grid keep the permission object
    // they were set up with, also when the dialog was given none.
    void confidentialColumnsStayHiddenAfterApply()
    {
        // Names Qty as a confidential column of 9105. It is set before the grids are initialised,
        // since they are laid out with it hidden already.
        SetParmValue(QStringLiteral("fieldcrypt9105"), QStringLiteral("Qty|"));
        UserPerms().Clear();
        // Records exist for object 777 but hold right 1 alone, and with that the checks below find
        // Qty hidden in both grids.
        testsupport::GrantOpers(5, 777, {1});
        grid::GridModel g, sum;
        QVERIFY(GridInitByType(&g, 9105, true, 777));
        QVERIFY(GridInitByType(&sum, 9105, true, 777));
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Qty"))));
        QVERIFY(sum.ColHidden(sum.ColIndex(QStringLiteral("Qty"))));
        {
            dlgGridSet dlg;
            dlg.Init(&g, 9105, 0, &sum);
            dlg.Load();
            grid::GridModel* e = dlg.grdCols;
            QVERIFY(e->UserEdit(rowOf(e, QStringLiteral("Qty")), colOf(e, "Caption"), QStringLiteral("数量")));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Apply")));
            // The new caption proves that Apply did lay the grid out again. Without this check,
            // Qty could count as still hidden merely because nothing had happened.
            QCOMPARE(g.TextMatrix(0, g.ColIndex(QStringLiteral("Qty"))), QStringLiteral("数量"));
            QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Qty"))));
            QVERIFY(sum.ColHidden(sum.ColIndex(QStringLiteral("Qty"))));
            // The restriction covers the listed column only, not the grid as a whole.
            QVERIFY(!g.ColHidden(g.ColIndex(QStringLiteral("Code"))));
            dlg.Unload();
        }
        // And for the next width saving of each grid.
        QCOMPARE(g.property(kGridPermObjProperty).toInt(), 777);
        QCOMPARE(sum.property(kGridPermObjProperty).toInt(), 777);
        // Takes back the parameter and the rights, so that no later test meets a confidential Qty.
        SetParmValue(QStringLiteral("fieldcrypt9105"), QString());
        UserPerms().Clear();
    }

    // Header rows, row height and word wrap: saved into GridList, taken by
    // the caller's grid, shown again when the dialog reopens and taken by a
    // grid set up afterwards, switched on as well as off.
    void gridSettingsAreSavedAndReread_data()
    {
        // Numbers are given as text because they are typed into text boxes and compared with text
        // from the table; toInt() is used only for the grid's own values.
        QTest::addColumn<QString>("fixRows");
        QTest::addColumn<QString>("rowHeight");
        QTest::addColumn<bool>("wordWrap");
        // Starting from 1 header row, 360 and wrap on, this row changes the height and the wrap,
        // and the next one the header rows and the height.
        QTest::newRow("word wrap off") << "1" << "420" << false;
        QTest::newRow("two header rows") << "2" << "300" << true;
    }
    void gridSettingsAreSavedAndReread()
    {
        QFETCH(QString, fixRows);
        QFETCH(QString, rowHeight);
        QFETCH(bool, wordWrap);
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9105)); // stored: 360 twips, word wrap on
        // Makes sure that wrap is on at the start, so finding it off later is a real change.
        QVERIFY(g.WordWrap());
        {
            dlgGridSet dlg;
            dlg.Init(&g, 9105, 0, nullptr);
            dlg.Load();
            dlg.txtFixRows->SetText(fixRows);
            dlg.txtRowHeigh->SetText(rowHeight);
            dlg.chkWordWrap->SetValue(wordWrap ? forms::CheckBox::vbChecked : forms::CheckBox::vbUnchecked);
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
            QVERIFY(!dlg.IsLoaded());
        }
        QCOMPARE(scalar(QStringLiteral("Select FixRows From GridList Where GridType=9105")), fixRows);
        QCOMPARE(scalar(QStringLiteral("Select RowHeight From GridList Where GridType=9105")), rowHeight);
        QCOMPARE(scalar(QStringLiteral("Select WordWrap From GridList Where GridType=9105")),
                 wordWrap ? QStringLiteral("1") : QStringLiteral("0"));
        // The caller's grid has the new values as soon as OK returns, without being initialised
        // again.
        QCOMPARE(g.FixedRows(), fixRows.toInt());
        QCOMPARE(g.RowHeightMin(), rowHeight.toInt());
        QCOMPARE(g.WordWrap(), wordWrap);

        dlgGridSet again;
        again.Init(&g, 9105, 0, nullptr);
        again.Load();
        QCOMPARE(again.txtFixRows->Text(), fixRows);
        QCOMPARE(again.txtRowHeigh->Text(), rowHeight);
        QCOMPARE(again.chkWordWrap->Value(), wordWrap ? 1 : 0);
        again.Unload();
        // InitGridDispFromDB() is not called again by the test. A new grid with the new values
        // therefore shows that saving refreshed the loaded definitions and not just the tables.
        grid::GridModel fresh;
        QVERIFY(GridInitByType(&fresh, 9105));
        QCOMPARE(fresh.WordWrap(), wordWrap);
        QCOMPARE(fresh.RowHeightMin(), rowHeight.toInt());
    }

    // A grid type without a GridList row or columns: every command leaves the
    // dialog and the tables whole.
    void commandsOnAnEmptyEditor()
    {
        grid::GridModel g;
        dlgGridSet dlg;
        // init() adds nothing for 9199, so the editor opens with its caption row alone.
        dlg.Init(&g, 9199, 0, nullptr);
        dlg.Load();
        QCOMPARE(dlg.grdCols->Rows(), 1);
        // The command name is passed as the message, so a failure tells which button it was.
        for (const char* k : {"Top", "Up", "Down", "Bottom", "Delete", "Apply"})
            QVERIFY2(dlg.tbrTop->ClickButton(QString::fromLatin1(k)), k);
        QCOMPARE(dlg.grdCols->Rows(), 1);
        QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Add")));
        QCOMPARE(dlg.grdCols->Rows(), 2);
        // Add works even though the type has no GridList row, and its column is in the table at
        // once.
        QCOMPARE(scalar(QStringLiteral("Select Count(*) From GridDisp Where GridType=9199")), QStringLiteral("1"));
        // The only row is first and last at the same time, so the moves have nowhere to go. Delete
        // is left out here, and the row count stays at 2.
        for (const char* k : {"Top", "Up", "Down", "Bottom", "Apply"})
            QVERIFY2(dlg.tbrTop->ClickButton(QString::fromLatin1(k)), k);
        QCOMPARE(dlg.grdCols->Rows(), 2);
        QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        QVERIFY(!dlg.IsLoaded());
    }

    // The totals grid under a list keeps each total under its own column when
    // the columns change places or one goes.
    void totalsStayUnderTheirColumnsAfterApply()
    {
        grid::GridModel g, sum;
        QVERIFY(GridInitByType(&g, 9105));
        QVERIFY(GridInitByType(&sum, 9105));
        // Rows count from 0, so the old row count is the index of the row added next.
        const int r = sum.Rows();
        sum.SetRows(r + 1);
        // ID is left empty on purpose, so that a text landing under the wrong column can be seen
        // there.
        sum.SetTextMatrix(r, sum.ColIndex(QStringLiteral("Code")), QStringLiteral("合计："));
        sum.SetTextMatrix(r, sum.ColIndex(QStringLiteral("Qty")), QStringLiteral("42"));
        sum.SetTextMatrix(r, sum.ColIndex(QStringLiteral("Note")), QStringLiteral("备"));
        dlgGridSet dlg;
        dlg.Init(&g, 9105, 0, &sum);
        dlg.Load();
        grid::GridModel* e = dlg.grdCols;
        e->SetRow(rowOf(e, QStringLiteral("Qty")));
        // Top turns ID, Code, Qty, Note into Qty, ID, Code, Note; deleting Note then leaves Qty,
        // ID, Code.
        QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Top")));
        e->SetRow(rowOf(e, QStringLiteral("Note")));
        (*m_dialogs)->QueueMsgResult(ui::vbYes);
        QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Delete")));
        QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Apply")));
        // Column 0 lies outside the definitions, so the first defined column has index 1 and three
        // remaining columns make four in all.
        QCOMPARE(sum.ColIndex(QStringLiteral("Qty")), 1);
        QCOMPARE(sum.ColIndex(QStringLiteral("Note")), -1);
        QCOMPARE(sum.Cols(), 4);
        QCOMPARE(sum.TextMatrix(r, sum.ColIndex(QStringLiteral("Qty"))), QStringLiteral("42"));
        QCOMPARE(sum.TextMatrix(r, sum.ColIndex(QStringLiteral("Code"))), QStringLiteral("合计："));
        // ID now stands in column 2, where Code with its text stood before. Carrying the totals
        // over by position instead of by key would put "合计：" here.
        QCOMPARE(sum.TextMatrix(r, sum.ColIndex(QStringLiteral("ID"))), QString());
        dlg.Unload();
    }

    // A column row added and confirmed without any cell edit keeps the place
    // and the shown state the editor gave it when the dialog reopens.
    void addedRowKeepsItsPlaceAfterOK_data()
    {
        QTest::addColumn<QString>("after"); // the current row's key; empty: the header row
        QTest::addColumn<int>("place");
        // Code is in row 2, so the new row is expected in row 3.
        QTest::newRow("after Code") << "Code" << 3;
        QTest::newRow("no current row") << "" << 1;
    }
    void addedRowKeepsItsPlaceAfterOK()
    {
        QFETCH(QString, after);
        QFETCH(int, place);
        {
            dlgGridSet dlg;
            dlg.Init(nullptr, 9105, 0, nullptr);
            dlg.Load();
            grid::GridModel* e = dlg.grdCols;
            // Row 0 is the caption row, which stands for having no column row selected; the new
            // row then becomes the first, in row 1.
            e->SetRow(after.isEmpty() ? 0 : rowOf(e, after));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("Add")));
            QCOMPARE(e->Row(), place);
            // A new column starts as not shown, and this state has to survive the save as well.
            QCOMPARE(e->TextMatrix(place, colOf(e, "IsShow")), QStringLiteral("False"));
            QVERIFY(dlg.tbrTop->ClickButton(QStringLiteral("OK")));
        }
        dlgGridSet again;
        again.Init(nullptr, 9105, 0, nullptr);
        again.Load();
        grid::GridModel* e = again.grdCols;
        QCOMPARE(e->Rows(), 6);
        // No key was typed, so the row is found again by its place and its empty key.
        QCOMPARE(e->TextMatrix(place, colOf(e, "Key")), QString());
        QCOMPARE(e->TextMatrix(place, colOf(e, "IsShow")), QStringLiteral("False"));
        QStringList keys;
        // Collects the keys of all rows, so a neighbour that changed places is noticed as well as
        // the new row.
        for (int r = e->FixedRows(); r < e->Rows(); ++r)
            keys << e->TextMatrix(r, colOf(e, "Key"));
        QStringList expected = {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Qty"), QStringLiteral("Note")};
        // The place is a grid row counted from 1 below the caption, the list counts from 0. Place
        // 3 inserts at index 2 and gives ID, Code, empty, Qty, Note; place 1 inserts at the front.
        expected.insert(place - 1, QString());
        QCOMPARE(keys, expected);
        again.Unload();
    }
};

// Supplies main() with the application object and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstDlgGridSet)
#include "tst_dlggridset.moc"
