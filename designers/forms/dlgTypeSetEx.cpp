/*
 * Shows one grouped-table entry in two panes, its groups as a grid or a tree and the items of the
 * current group in a grid, and writes changes straight to the entry's two tables. Init has to
 * succeed before the window is loaded, because Form_Load takes the tables, grid layouts and mode
 * from the definition read there. Choosing a group sets mlngCurTypeID and refills the item grid
 * through LoadItems; tool bars and pop-up menus then act on that id and on ItemGrid(). An edited
 * cell goes to the database while it is validated, so a refused value never reaches the grid.
 * Outside callers reach one shared window through the service installed at the end.
 */
#include "designers/forms/dlgTypeSetEx.h"
#include "controls/PanePos.h"
#include "controls/forms/DlgToolBar.h"
#include "controls/forms/frmPubRes.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/TextHelp.h"
#include "core/ui/ModuleWindows.h"
#include "core/ui/WinPos.h"
#include "designers/PayrollItems.h"
#include "grids/GridCombo.h"
#include "grids/GridLoad.h"
#include "grids/GridOrder.h"
#include "grids/GridRows.h"
#include "grids/GridSetup.h"
#include "grids/GridTree.h"
#include "grids/forms/dlgGridSet.h"
#include "controls/forms/ListImport.h"
#include "platform/forms/Stacks.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/panes/Elastic.h"
#include "platform/panes/ElasticModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include <QScopedValueRollback>
#include <QPointer>
#include <algorithm>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Object number of the permission checks in this window. The operation beside it is 1 to open the
// window, 2 to add, 3 to edit cells, 4 to delete and 7 to export items.
constexpr long kRightsObject = 1246;
// Also the first part of the names under which the pane sizes are saved, so a changed value leaves
// sizes already stored unread.
const QString kForm = QStringLiteral("dlgTypeSetEx");

// Builds the bar from key and caption pairs in display order. The keys are the contract with the
// handlers: GroupCommand compares them in lower case, ItemCommand exactly as written here, so a
// key must be changed in both places.
cmdbars::Toolbar* MakeBar(const QString& name, QObject* owner, bool withSame, bool group)
{
    auto* bar = new cmdbars::Toolbar(name, owner);
    QList<QPair<const char*, const char*>> buttons{{"Add", "增加"}};
    if (group)
        buttons << qMakePair("GroupAddChild", "下级");
    if (withSame)
        buttons << qMakePair("AddSame", "类似");
    buttons << qMakePair("Edit", "修改") << qMakePair("Delete", "删除") << qMakePair("Export", "导出")
            << qMakePair("Top", "顶部") << qMakePair("Up", "向上") << qMakePair("Down", "向下")
            << qMakePair("Bottom", "底部") << qMakePair("Save", "保存") << qMakePair("PrintPreview", "打印")
            << qMakePair("Cancel", "取消") << qMakePair("Set", "设置") << qMakePair("Exit", "退出");
    // Keys are plain ASCII while captions are UTF-8 bytes behind a const char*, hence the two
    // different conversions.
    for (const auto& [key, caption] : buttons)
        bar->Buttons().Add(0, QLatin1String(key), QString::fromUtf8(caption));
    bar->Buttons().Item(QStringLiteral("Export"))->SetToolTipText(QStringLiteral("导出到Excel"));
    if (group)
        bar->Buttons().Item(QStringLiteral("GroupAddChild"))->SetToolTipText(QStringLiteral("增加子结点"));
    return bar;
}

// Gives the record id of a grid row, or 0 for a header row or a row outside the grid, so callers
// may pass a row they have not checked.
long RowID(grid::GridModel* g, int row)
{
    const int c = g->ColIndex(QStringLiteral("ID"));
    if (row < g->FixedRows() || row >= g->Rows())
        return 0;
    if (c >= 0)
        return long(rt::Val(g->TextMatrix(row, c)));
    // A layout without an ID column still identifies its rows, through the row data.
    return long(g->RowData(row).toLongLong());
}

// With several header rows the lowest one names the column: for two fixed rows the text comes from
// row 1. Without a header row the column key stands in.
QString HeaderCaption(grid::GridModel* g, int col)
{
    return g->FixedRows() > 0 ? g->TextMatrix(g->FixedRows() - 1, col) : g->ColKey(col);
}

// Returned by reference so that the opener can replace the window. The QPointer turns null by
// itself when the window is deleted, so no reader is left with a dangling pointer.
QPointer<dlgTypeSetEx>& Shared()
{
    static QPointer<dlgTypeSetEx> form;
    return form;
}

} // namespace

// Creates the controls of both modes, since the definition that decides between them is not known
// yet. Form_Load and ArrangePanes later show the ones that apply.
dlgTypeSetEx::dlgTypeSetEx(QWidget* parent) : forms::Form(kForm, parent)
{
    SetCaption(QStringLiteral("类型设置"));
    Move(0, 0, 12000, 8400);

    tbrGroup = MakeBar(QStringLiteral("tbrGroup"), this, false, true);
    auto* groupBar = new cmdbars::ToolbarView(tbrGroup);
    m_groupBarView = groupBar;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrGroup"), groupBar, tbrGroup);

    grdLeft = new grid::GridModel(this);
    grdLeft->SetEditable(grid::edKbdMouse);
    m_leftView = new grid::GridView(grdLeft);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdLeft"), m_leftView, grdLeft);

    treeGroup = new tree::TreeModel(this);
    // Keeps the chosen group marked while the focus is in the item grid.
    treeGroup->SetHideSelection(false);
    m_treeView = new tree::TreeView(treeGroup);
    Host(QStringLiteral("TreeView"), QStringLiteral("treeGroup"), m_treeView, treeGroup);

    // Index 0 belongs to the grid mode and has the 类似 button; index 1 belongs to the tree mode and
    // lacks it. mlngPage, set in Form_Load, says which of the two is in use.
    for (int i = 0; i < 2; ++i) {
        tbrTop[i] = MakeBar(QStringLiteral("tbrTop"), this, i == 0, false);
        auto* bar = new cmdbars::ToolbarView(tbrTop[i]);
        m_topBarView[i] = bar;
        Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), bar, tbrTop[i], nullptr, i);
        grdPage[i] = new grid::GridModel(this);
        grdPage[i]->SetEditable(grid::edKbdMouse);
        // Rows are selected as in a list box, several at a time, which is what DeleteItems reads
        // back with SelectedRowList.
        grdPage[i]->SetSelectionMode(grid::selListBox);
        m_pageView[i] = new grid::GridView(grdPage[i]);
        Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_pageView[i], grdPage[i], nullptr, i);
    }
    lblMsg = Create<forms::Label>(QStringLiteral("lblMsg"));

    CmdBars = new cmdbars::CommandBars(this);
    new cmdbars::CommandBarsView(CmdBars, this);

    elcMain = new panes::ElasticModel(this);

    connect(this, &forms::Form::LoadEvent, this, &dlgTypeSetEx::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgTypeSetEx::Form_Unload);
    connect(tbrGroup, &cmdbars::Toolbar::ButtonClick, this, [this](cmdbars::ToolbarButton* b) {
        if (b)
            GroupCommand(b->Key());
    });
    for (int i = 0; i < 2; ++i) {
        connect(tbrTop[i], &cmdbars::Toolbar::ButtonClick, this, [this](cmdbars::ToolbarButton* b) {
            if (b)
                ItemCommand(b->Key());
        });
        grid::GridModel* g = grdPage[i];
        connect(g, &grid::GridModel::BeforeEdit, this, &dlgTypeSetEx::grdPage_BeforeEdit);
        // The grid is captured so that the handler reads the edit from the grid that raised the
        // signal. cancel stays a reference, because the refusal travels back to the grid through
        // it.
        connect(g, &grid::GridModel::ValidateEdit, this,
                [this, g](int row, int col, bool& cancel) { grdPage_ValidateEdit(g, row, col, cancel); });
        connect(g, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
            if (button == 2)
                ShowPopupMenu(true);
        });
    }
    connect(grdLeft, &grid::GridModel::AfterRowColChange, this, &dlgTypeSetEx::grdLeft_AfterRowColChange);
    connect(grdLeft, &grid::GridModel::AfterCollapse, this, &dlgTypeSetEx::grdLeft_AfterCollapse);
    connect(grdLeft, &grid::GridModel::BeforeEdit, this, &dlgTypeSetEx::grdLeft_BeforeEdit);
    connect(grdLeft, &grid::GridModel::ValidateEdit, this, &dlgTypeSetEx::grdLeft_ValidateEdit);
    connect(grdLeft, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(false);
    });
    connect(treeGroup, &tree::TreeModel::Expand, this, [this](tree::Node n) { treeGroup_Expand(n); });
    connect(treeGroup, &tree::TreeModel::NodeClick, this, [this](tree::Node n) { treeGroup_NodeClick(n); });
    connect(CmdBars, &cmdbars::CommandBars::Execute, this, [this](cmdbars::CommandBarControl* control) {
        if (control)
            PopupCommand(control->Id());
    });
}

dlgTypeSetEx::~dlgTypeSetEx() = default;

// Reads the definition of the entry and settles which database is edited; the grids stay empty
// until Form_Load. The members are set before the connection and the tables are checked, so after
// a failure the window must be dropped, as the opener does, and not shown.
Result dlgTypeSetEx::Init(long lTypeID, db::Connection* db, long lShowType)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return Result::Fail(QStringLiteral("系统数据库没有打开。"));
    GroupedListDef def;
    if (Result r = ReadGroupedListDef(*sys, lTypeID, &def); !r) {
        WriteErrorLog(this, QStringLiteral("Init"), QString(), r.reason);
        return Result::Fail(QStringLiteral("读取类型设置[%1]失败：").arg(lTypeID) + r.reason);
    }
    if (!def.found)
        return Result::Fail(QStringLiteral("没有找到类型设置[%1]。").arg(lTypeID));
    // Both names are later put into the SQL text itself, where a bound parameter cannot stand, so
    // only plain identifiers may pass.
    for (const QString& t : {def.tableName, def.tableGroup})
        if (!db::IsSqlIdentifier(t))
            return Result::Fail(QStringLiteral("类型设置[%1]的表名[%2]无效。").arg(lTypeID).arg(t));
    m_def = def;
    // Serves twice: as the drop-down list of the Code column and in WriteItemCell when an item
    // cell is written.
    m_codes = ReadCodeLookup(*sys, def.gridTypeCmb);
    mlngShowType = lShowType;
    // A connection given by the caller wins over that of the open account set; the failure message
    // below differs by the same test.
    mDbAdo = db ? db : CurrentSession().Db();
    // 0 means that no group is current; ItemsReady(true) refuses to add items in that state.
    mlngCurTypeID = 0;
    if (!mDbAdo || !mDbAdo->IsOpen())
        return Result::Fail(db ? QStringLiteral("[%1]的数据库没有打开。").arg(m_def.name) : QStringLiteral("没有打开帐套。"));
    // An entry whose tables the connection lacks (the language texts when the
    // language database is not open, a set made before the tables) would show
    // empty grids whose writes all fail: it is refused with the reason.
    for (const QString& t : {m_def.tableGroup, m_def.tableName})
        if (!mDbAdo->TableExists(t))
            return Result::Fail(QStringLiteral("数据库中没有表[%1]，无法打开[%2]。").arg(t, m_def.name));
    return Result::Ok();
}

// ---- load and unload -------------------------------------------------------

void dlgTypeSetEx::Form_Load()
{
    mlngMsgID = kRightsObject;
    // Leaves before any pane is built or any row is read.
    if (IsOperDeniedMsg(kRightsObject, 1)) {
        Unload();
        return;
    }
    // Without the edit right the cells are shown, not edited.
    if (IsOperDenied(kRightsObject, 3))
        for (grid::GridModel* g : {grdLeft, grdPage[0], grdPage[1]})
            g->SetEditable(grid::edNone);
    // An exception leaves the rest of its own lambda undone, so statements that share one PassOver
    // stop together, while unrelated steps are wrapped apart.
    rt::PassOver([&] {
        for (cmdbars::Toolbar* bar : {tbrGroup, tbrTop[0], tbrTop[1]})
            SetDlgToolBar(bar);
    });
    // Both item grids take the same layout; the group grid has its own, gridTypeG, and gets it
    // only in grid mode.
    rt::PassOver([&] {
        for (grid::GridModel* g : grdPage)
            GridInitByType(g, int(m_def.gridType), true);
    });
    if (TreeMode()) {
        mlngPage = 1;
        rt::PassOver([&] {
            treeGroup->SetImageList(&frmPubRes::imgTreeIcons());
            // LoadIndex, IndexAdd, IndexAddEx and IndexReName are called without a table argument;
            // the tag carries the name of the group table and so is set before the first of them
            // runs.
            treeGroup->SetTag(m_def.tableGroup);
            tbrGroup->Buttons().Item(QStringLiteral("GroupAddChild"))->SetVisible(true);
            tbrGroup->Buttons().Item(QStringLiteral("Edit"))->SetVisible(true);
            // GroupCommand has no branch for these keys in tree mode, so the buttons are hidden.
            for (const char* key : {"Top", "Up", "Down", "Bottom", "Export"})
                tbrGroup->Buttons().Item(QLatin1String(key))->SetVisible(false);
            // An empty node asks for the top level; treeGroup_Expand passes the opened node for
            // the levels below.
            LoadIndex(treeGroup, mDbAdo, tree::Node(), 0);
            ExpandNode(treeGroup);
        });
    } else {
        mlngPage = 0;
        rt::PassOver([&] {
            // Adding below a node and renaming it belong to the tree. In grid mode a group is
            // renamed by editing its cells.
            tbrGroup->Buttons().Item(QStringLiteral("GroupAddChild"))->SetVisible(false);
            tbrGroup->Buttons().Item(QStringLiteral("Edit"))->SetVisible(false);
            GridInitByType(grdLeft, int(m_def.gridTypeG), true);
            // Filling the grid can move its current row, and each move would load items. The flag
            // silences grdLeft_AfterRowColChange and falls back at the end of this block, before
            // the first group is chosen below.
            const QScopedValueRollback quiet(m_filling, true);
            LoadGridBySQL(grdLeft, mDbAdo, QStringLiteral("Select * From %1 Order By OrderNo").arg(m_def.tableGroup));
        });
    }
    rt::PassOver([&] {
        for (grid::GridModel* g : grdPage) {
            for (const char* key : {"Code", "TypeF", "State", "DataType", "Alignment"}) {
                const int c = g->ColIndex(QLatin1String(key));
                // Passes over a column the layout lacks and column 0 as well, which
                // grdPage_BeforeEdit does not let the operator edit either.
                if (c <= 0)
                    continue;
                // The codes depend on the entry and were read in Init; the lists of the other
                // columns depend on the column key alone.
                g->SetColComboList(c, c == g->ColIndex(QStringLiteral("Code")) ? m_codes.list
                                                                                : ItemColumnList(QLatin1String(key)));
            }
            // The operator may sort rows and move columns, so the handlers find a column by its
            // key and a record by its id, never by a remembered position.
            g->SetExplorerBar(grid::exSortAndMove);
        }
        InitGridComboList(grdLeft, int(m_def.gridTypeG), false);
        grdLeft->SetExplorerBar(grid::exSortAndMove);
    });
    lblMsg->SetCaption(m_def.IsPayroll() ? PayrollItemsNote()
                                         : QStringLiteral("注意:ID,Code,Name等系统字段不要删除！"));
    SetCaption(m_def.name);
    ArrangePanes();
    // Stored per grid type, so entries with different item layouts keep their own window place. It
    // comes after ArrangePanes, so that a resize it causes reaches the panes.
    rt::PassOver([&] { LoadFormPosEx(this, QString::number(m_def.gridType)); });
    RestorePaneSize();
    // The first group becomes current in grid mode.
    if (!TreeMode() && grdLeft->Rows() > grdLeft->FixedRows()) {
        grdLeft->SetRow(grdLeft->FixedRows());
        grdLeft->SetCol(std::max(grdLeft->FixedCols(), grdLeft->Col()));
        // Called directly so that the items are loaded even if this row was already current and
        // the grid has no change to report. The old position is not used by the handler, hence the
        // -1 values.
        grdLeft_AfterRowColChange(-1, -1, grdLeft->Row(), grdLeft->Col());
    }
}

// Lays out the controls for the mode: tree left and items right, or group grid above and items
// below. It needs mlngPage already set and creates its containers anew, so it belongs to the load
// and is run once.
void dlgTypeSetEx::ArrangePanes()
{
    const bool treeMode = TreeMode();
    m_leftView->setVisible(!treeMode);
    m_treeView->setVisible(treeMode);
    for (int i = 0; i < 2; ++i) {
        m_pageView[i]->setVisible(i == mlngPage);
        m_topBarView[i]->setVisible(i == mlngPage);
    }
    QWidget* label = lblMsg->View();
    m_groupPane = forms::StackedColumn({m_groupBarView, treeMode ? static_cast<QWidget*>(m_treeView) : m_leftView}, 1);
    m_itemPane = forms::StackedColumn({m_topBarView[mlngPage], label, m_pageView[mlngPage]}, 2);
    if (treeMode) {
        elcMain->SetGridRows(1);
        elcMain->SetGridCols(2);
    } else {
        elcMain->SetGridRows(2);
        elcMain->SetGridCols(1);
    }
    m_elastic = new panes::Elastic(elcMain, this);
    m_elastic->SetCellWidget(0, 0, m_groupPane);
    // The position is row, then column: the items sit at 0,1 in tree mode and at 1,0 in grid mode.
    // The numbers of rows and columns set above must match, or the cell would not exist.
    m_elastic->SetCellWidget(treeMode ? 0 : 1, treeMode ? 1 : 0, m_itemPane);
    // Starting sizes only; RestorePaneSize runs later in the load and can replace them with the
    // operator's own.
    if (treeMode)
        elcMain->SetColWidth(0, 3000);
    else {
        elcMain->SetRowHeight(0, 2400);
        elcMain->SetRowHeight(1, 5000);
    }
    // No layout manages this child, so its size is set here and again in resizeEvent. Qt keeps a
    // child made after its parent was shown hidden until show is called.
    m_elastic->setGeometry(rect());
    m_elastic->show();
}

// Builds the settings name of one pane size: grid type 8003 with the suffix W0 gives
// dlgTypeSetExelcMain8003W0. Form_Unload and RestorePaneSize must pass the same suffix to find the
// same value.
QString dlgTypeSetEx::PaneName(const QString& suffix) const
{
    return kForm + QStringLiteral("elcMain") + QString::number(m_def.gridType) + suffix;
}

void dlgTypeSetEx::RestorePaneSize()
{
    int state = 1;
    rt::PassOver([&] {
        // The tree mode keeps the width of column 0, the grid mode the height of row 1; one number
        // is enough because each mode has a single divider.
        if (TreeMode())
            RegLoadSaveElasticPos(PaneName(QStringLiteral("W0")), elcMain, panes::elcColWidth, 0, state);
        else
            RegLoadSaveElasticPos(PaneName(QStringLiteral("H1")), elcMain, panes::elcRowHeight, 1, state);
    });
}

void dlgTypeSetEx::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    // The container is made during the load, so a resize that comes earlier has nothing to lay
    // out.
    if (m_elastic)
        m_elastic->setGeometry(rect());
}

// Saves window place, current group and pane size. The cancel argument is left unnamed because
// closing is never refused here.
void dlgTypeSetEx::Form_Unload(int&)
{
    rt::PassOver([&] { SaveFormPosEx(this, QString::number(m_def.gridType)); });
    rt::PassOver([&] { SaveRegSetting(QStringLiteral("ObjID"), qlonglong(mlngCurTypeID)); });
    rt::PassOver([&] {
        // The shape of the container tells the mode: two columns mean the tree mode and W0, two
        // rows the grid mode and H1.
        if (elcMain->GridCols() > 1)
            RegSaveElasticPos(PaneName(QStringLiteral("W0")), elcMain, panes::elcColWidth, 0, 1);
        if (elcMain->GridRows() > 1)
            RegSaveElasticPos(PaneName(QStringLiteral("H1")), elcMain, panes::elcRowHeight, 1, 1);
    });
}

// ---- groups ----------------------------------------------------------------

void dlgTypeSetEx::LoadItems(long groupID)
{
    grid::GridModel* g = ItemGrid();
    // Emptied before the query, so that a failed read leaves an empty grid and not the items of
    // the group shown before.
    g->SetRows(g->FixedRows());
    if (m_def.tableName.isEmpty() || !mDbAdo)
        return;
    // In OrderNo order in both modes, so that the moves renumber what is shown.
    const QString sql = QStringLiteral("Select * From %1 Where ObjID=? Order By OrderNo").arg(m_def.tableName);
    // The group id is bound, while the table name stands in the text after its check in Init. The
    // cast is needed because QVariant has no constructor for a plain long.
    db::RecordsetPtr rs = mDbAdo->OpenRecordset(sql, {qlonglong(groupID)});
    if (!rs) {
        WriteErrorLog(this, QStringLiteral("LoadGridInfo"), sql, mDbAdo->LastError());
        return;
    }
    // While the flag is set grdPage_ValidateEdit returns at once, so loading rows cannot write
    // them back to the database.
    const QScopedValueRollback quiet(m_filling, true);
    LoadGridByRs(g, rs.get(), true);
}

// Makes the group of the new row current and shows its items. There is no test for an unchanged
// row, so a direct call with the present row loads its items; Form_Load and DeleteGroupRows use
// that.
void dlgTypeSetEx::grdLeft_AfterRowColChange(int /*oldRow*/, int /*oldCol*/, int newRow, int /*newCol*/)
{
    if (m_filling || newRow < grdLeft->FixedRows() || newRow >= grdLeft->Rows())
        return;
    mlngCurTypeID = RowID(grdLeft, newRow);
    LoadItems(mlngCurTypeID);
}

// Reads the sub-groups when a row is opened. Closing a row only sets mbChange.
void dlgTypeSetEx::grdLeft_AfterCollapse(int row, int state)
{
    if (row < grdLeft->FixedRows() || row >= grdLeft->Rows())
        return;
    mbChange = true;
    if (state != grid::outlineExpanded)
        return;
    rt::PassOver([&] {
        const grid::GridNode node = grdLeft->GetNode(row);
        // The opened row can be the last one, so the bound is tested before the row below is read.
        if (row + 1 < grdLeft->Rows() && grdLeft->RowData(row + 1).toLongLong() == -1)
            LoadGridChild(grdLeft, mDbAdo, QStringLiteral("RS_Employee"), node, QStringLiteral("GroupID"));
        LoadGridIndex(grdLeft, mDbAdo, m_def.tableGroup, node);
    });
}

// RowID takes the record's identity from the ID column, so an edited ID would send later writes to
// another record.
void dlgTypeSetEx::grdLeft_BeforeEdit(int /*row*/, int col, bool& cancel)
{
    if (grdLeft->ColKey(col) == QLatin1String("ID"))
        cancel = true;
}

// Writes the cell while the grid still holds the old text: EditText is the new value, TextMatrix
// the stored one. Only when the database accepts the write is the edit allowed to end normally.
void dlgTypeSetEx::grdLeft_ValidateEdit(int row, int col, bool& cancel)
{
    if (m_def.tableName.isEmpty() || !mDbAdo)
        return;
    CellWrite w;
    w.table = m_def.tableGroup;
    w.id = RowID(grdLeft, row);
    w.key = grdLeft->ColKey(col);
    w.caption = HeaderCaption(grdLeft, col);
    w.kind = CellKindOf(grdLeft->ColDataType(col));
    w.text = grdLeft->EditText();
    // An index below 0 means that no list entry is chosen; the code then stays empty and the typed
    // text alone is passed on.
    w.entryCode = grdLeft->ComboIndex() >= 0 ? grdLeft->ComboData() : QString();
    w.list = grdLeft->ColComboList(col);
    const QString stored = grdLeft->TextMatrix(row, col);
    // A column with a value list can store a code and show a caption. Text equal to either one
    // means nothing was changed, and no statement is sent.
    if (w.text == stored || w.text == grdLeft->DisplayText(row, col))
        return;
    const Result r = WriteGroupCell(*mDbAdo, w);
    if (!r) {
        WriteErrorLog(this, QStringLiteral("grdLeft_ValidateEdit"), QStringLiteral("strSql") + w.key, r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        // cancel refuses the new text and CancelEdit ends the edit, so the stored value shows
        // again.
        cancel = true;
        grdLeft->CancelEdit();
    }
}

void dlgTypeSetEx::treeGroup_Expand(const tree::Node& node)
{
    rt::PassOver([&] { LoadIndex(treeGroup, mDbAdo, node, 0); });
}

// Clicking the current group again keeps its rows as they are. After the current group was deleted
// the id is 0, so the next click on a group loads its items.
void dlgTypeSetEx::treeGroup_NodeClick(const tree::Node& node)
{
    if (node.IsNothing())
        return;
    const long id = NodeKeyID(node.Key());
    if (id == mlngCurTypeID)
        return;
    mlngCurTypeID = id;
    LoadItems(id);
}

// Runs a group command by key, in lower case, so that Delete and delete are one command, and with
// several spellings for most actions. Exceptions end here because Qt does not support them leaving
// a slot; the key is declared outside the try so that the log entry can name it.
void dlgTypeSetEx::GroupCommand(const QString& keyIn)
{
    const QString key = keyIn.toLower();
    try {
        if (key == u"exit") {
            Unload();
            return;
        }
        // The tree branch returns for every key, so the row commands below it see the group grid
        // only in grid mode.
        if (TreeMode()) {
            if (key == u"groupadd" || key == u"add") {
                if (!IsOperDeniedMsg(kRightsObject, 2))
                    IndexAdd(treeGroup, mDbAdo, 0);
            } else if (key == u"groupaddchild" || key == u"addchild") {
                // 1 asks for a node below the selected one, the 下级 button; the 0 passed for 增加
                // adds without going down a level.
                if (!IsOperDeniedMsg(kRightsObject, 2))
                    IndexAddEx(treeGroup, mDbAdo, 1);
            } else if (key == u"groupedit" || key == u"edit") {
                IndexReName(treeGroup, mDbAdo);
            } else if (key == u"groupdel" || key == u"del" || key == u"delete") {
                DeleteTreeGroup();
            }
            return;
        }
        if (key == u"add")
            AddGroupRow();
        else if (key == u"delete" || key == u"del")
            DeleteGroupRows();
        else if (key == u"first" || key == u"top")
            MoveRow(grdLeft, m_def.tableGroup, grid::nmFirst);
        else if (key == u"up")
            MoveRow(grdLeft, m_def.tableGroup, grid::nmUp);
        else if (key == u"down")
            MoveRow(grdLeft, m_def.tableGroup, grid::nmDown);
        else if (key == u"last" || key == u"bottom")
            MoveRow(grdLeft, m_def.tableGroup, grid::nmLast);
        else if (key == u"export" || key == u"excel")
            ListExport(this, grdLeft, Caption());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrGroup_ButtonClick"), key);
    }
}

void dlgTypeSetEx::AddGroupRow()
{
    if (IsOperDeniedMsg(kRightsObject, 2))
        return;
    // The new record is saved at once and its grid row returned, below 0 on failure. Groups pass
    // no owner column or value here, whereas AddItem passes ObjID and the group id.
    const int row = GridSaveNewRows(grdLeft, grid::ntNextSibling, mDbAdo, m_def.tableGroup, QString(), QVariant());
    if (row < 0) {
        ui::MsgBox(QStringLiteral("增加分组失败：") + mDbAdo->LastError(), ui::vbExclamation);
        return;
    }
    // Moving to the new row makes the new group current through grdLeft_AfterRowColChange, so
    // items added next belong to it.
    grdLeft->SetRow(row);
}

void dlgTypeSetEx::DeleteGroupRows()
{
    if (IsOperDeniedMsg(kRightsObject, 4))
        return;
    // Receives the item table too, since items go with their group. What really went is then read
    // from the grid, which covers a deletion that was declined as well as one that was carried
    // out.
    GridDelFromDBEx(grdLeft, mDbAdo, m_def.tableGroup, m_def.tableName);
    // The current group may be gone with its items.
    bool present = false;
    for (int r = grdLeft->FixedRows(); r < grdLeft->Rows(); ++r)
        if (RowID(grdLeft, r) == mlngCurTypeID)
            present = true;
    if (!present) {
        // The id and the items are cleared first, so that nothing of the deleted group stays when
        // no row is left to take its place.
        mlngCurTypeID = 0;
        ItemGrid()->SetRows(ItemGrid()->FixedRows());
        if (grdLeft->Row() >= grdLeft->FixedRows() && grdLeft->Row() < grdLeft->Rows())
            grdLeft_AfterRowColChange(-1, -1, grdLeft->Row(), grdLeft->Col());
    }
}

// Deletes the selected group after a question that states how many items go with it. The order
// matters: count, ask, delete in the database, and only then remove the node, so a failure leaves
// the tree as it was.
void dlgTypeSetEx::DeleteTreeGroup()
{
    if (IsOperDeniedMsg(kRightsObject, 4))
        return;
    const tree::Node node = treeGroup->SelectedItem();
    // A selected node can be something other than a group; its key decides.
    if (node.IsNothing() || !IsGroupNodeKey(node.Key())) {
        ui::MsgBox(QStringLiteral("请先选择要删除的分组！"), ui::vbExclamation);
        return;
    }
    const long id = NodeKeyID(node.Key());
    int items = 0;
    if (Result r = CountGroupItems(*mDbAdo, m_def.tableGroup, m_def.tableName, id, &items); !r) {
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    QString question = QStringLiteral("确实要删除分组：") + node.Text() + QStringLiteral("吗？");
    // With 5 items the question gains a sentence naming 5 and warning that they cannot be
    // restored; for an empty group the short question is enough.
    if (items > 0)
        question += QStringLiteral("该分组下的%1个项目将一并删除，删除后不可恢复！").arg(items);
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    if (Result r = DeleteGroupWithItems(*mDbAdo, m_def.tableGroup, m_def.tableName, id); !r) {
        WriteErrorLog(this, QStringLiteral("tbrGroup_ButtonClick"), m_def.tableGroup, r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    treeGroup->Nodes().Remove(node);
    // The deleted node need not be the current group: deleting group 7 while the items of group 3
    // are shown leaves those items alone.
    if (id == mlngCurTypeID) {
        mlngCurTypeID = 0;
        ItemGrid()->SetRows(ItemGrid()->FixedRows());
    }
}

// Serves both panes, so the table passed must be the one whose rows the grid shows. A failure
// without a reason gives no message.
void dlgTypeSetEx::MoveRow(grid::GridModel* g, const QString& table, int code)
{
    if (const Result r = ProcGridMove(g, code, true, mDbAdo, table); !r && !r.reason.isEmpty())
        ui::MsgBox(QStringLiteral("移动失败：") + r.reason, ui::vbExclamation);
}

// ---- items -----------------------------------------------------------------

bool dlgTypeSetEx::ItemsReady(bool needGroup)
{
    if (m_def.tableName.isEmpty() || !mDbAdo)
        return false;
    // A new item needs a group id for its ObjID column. Deleting works on rows already shown, so
    // DeleteItems passes false.
    if (needGroup && mlngCurTypeID <= 0) {
        ui::MsgBox(NoGroupMessage(), ui::vbExclamation);
        return false;
    }
    return true;
}

// Runs an item command by key, case included, unlike GroupCommand. First, Last and Excel are
// accepted beside the keys the bar itself uses.
void dlgTypeSetEx::ItemCommand(const QString& key)
{
    try {
        grid::GridModel* g = ItemGrid();
        if (key == QLatin1String("Add")) {
            AddItem(false, false);
        } else if (key == QLatin1String("AddSame")) {
            AddItem(true, false);
        } else if (key == QLatin1String("Delete")) {
            DeleteItems();
        } else if (key == QLatin1String("Top") || key == QLatin1String("First")) {
            MoveRow(g, m_def.tableName, grid::nmFirst);
        } else if (key == QLatin1String("Up")) {
            MoveRow(g, m_def.tableName, grid::nmUp);
        } else if (key == QLatin1String("Down")) {
            MoveRow(g, m_def.tableName, grid::nmDown);
        } else if (key == QLatin1String("Bottom") || key == QLatin1String("Last")) {
            MoveRow(g, m_def.tableName, grid::nmLast);
        } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
            if (!IsOperDeniedMsg(kRightsObject, 7))
                ListExport(this, g, Caption());
        } else if (key == QLatin1String("Exit")) {
            Unload();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), key);
    }
}

// Saves a new item in the current group and sets its State to 0. With like set it also gives it a
// code and a name derived from a neighbouring row. Each value enters the grid only after the
// database took it, so both keep showing the same.
void dlgTypeSetEx::AddItem(bool like, bool /*fromPopup*/)
{
    if (IsOperDeniedMsg(kRightsObject, 2))
        return;
    if (!ItemsReady(true))
        return;
    grid::GridModel* g = ItemGrid();
    // Taken before the insertion, which can change the current row.
    const int above = g->Row();
    const int row = GridSaveNewRows(g, grid::ntNextSibling, mDbAdo, m_def.tableName, QStringLiteral("ObjID"),
                                    qlonglong(mlngCurTypeID));
    if (row < 0) {
        ui::MsgBox(QStringLiteral("增加失败：") + mDbAdo->LastError(), ui::vbExclamation);
        return;
    }
    const long id = RowID(g, row);
    const int stateCol = g->ColIndex(QStringLiteral("State"));
    if (stateCol > 0) {
        CellWrite w;
        w.table = m_def.tableName;
        w.id = id;
        w.key = QStringLiteral("State");
        w.kind = CellKind::Number;
        w.text = QStringLiteral("0");
        if (WriteGroupCell(*mDbAdo, w))
            g->SetTextMatrix(row, stateCol, QStringLiteral("0"));
    }
    if (like) {
        const int codeCol = g->ColIndex(QStringLiteral("Code"));
        const int nameCol = g->ColIndex(QStringLiteral("Name"));
        // Prefers the row that was current, if it lies above the new one, and otherwise takes the
        // row just above. With the new row at 4, a current row 3 is used as it is, while a current
        // row 6 gives 3. If the new row is the first data row, only a header lies above and
        // nothing is copied.
        const int from = above >= g->FixedRows() && above < row ? above : row - 1;
        if (from >= g->FixedRows() && from != row) {
            const QString code = codeCol > 0 ? GetNextCode(g->TextMatrix(from, codeCol)) : QString();
            const QString name = nameCol > 0 ? GetNextCode(g->TextMatrix(from, nameCol)) : QString();
            // Code and name go in one call, empty for a column the grid lacks. After a refusal the
            // new item stays, without the derived values.
            if (const Result r = WriteItemCodeName(*mDbAdo, m_def.tableName, id, code, name); !r) {
                ui::MsgBox(r.reason, ui::vbExclamation);
            } else {
                if (codeCol > 0)
                    g->SetTextMatrix(row, codeCol, code);
                if (nameCol > 0)
                    g->SetTextMatrix(row, nameCol, name);
            }
        }
    }
    g->SetRow(row);
    // Scrolls the new row into view, at a column that is not a fixed one.
    g->ShowCell(row, std::max(g->FixedCols(), g->Col()));
}

void dlgTypeSetEx::DeleteItems()
{
    if (IsOperDeniedMsg(kRightsObject, 4))
        return;
    if (!ItemsReady(false))
        return;
    grid::GridModel* g = ItemGrid();
    std::vector<int> rows = g->SelectedRowList();
    // Without a selection the current row is meant, provided it is a data row.
    if (rows.empty() && g->Row() >= g->FixedRows() && g->Row() < g->Rows())
        rows.push_back(g->Row());
    std::sort(rows.begin(), rows.end());
    // The check covers the whole selection before anything is deleted, so one row that must stay
    // stops the command for all of them. Payroll entries are marked because the check takes that
    // into account.
    if (const QString refusal = ItemDeleteRefusal(*g, rows, m_def.IsPayroll()); !refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation);
        return;
    }
    GridDelFromDB(g, mDbAdo, m_def.tableName);
}

// Column 0 and the ID are not editable, and nothing is while the entry has no item table to write
// to.
void dlgTypeSetEx::grdPage_BeforeEdit(int /*row*/, int col, bool& cancel)
{
    grid::GridModel* g = ItemGrid();
    if (m_def.tableName.isEmpty() || col <= 0 || g->ColKey(col) == QLatin1String("ID"))
        cancel = true;
}

// The item counterpart of grdLeft_ValidateEdit. It also passes the codes read in Init, and a write
// can hand back a name to show beside the cell.
void dlgTypeSetEx::grdPage_ValidateEdit(grid::GridModel* g, int row, int col, bool& cancel)
{
    if (m_def.tableName.isEmpty() || !mDbAdo || m_filling)
        return;
    CellWrite w;
    w.table = m_def.tableName;
    w.id = RowID(g, row);
    w.key = g->ColKey(col);
    w.caption = HeaderCaption(g, col);
    w.kind = CellKindOf(g->ColDataType(col));
    w.text = g->EditText();
    w.entryCode = g->ComboIndex() >= 0 ? g->ComboData() : QString();
    // Only the coded columns send their value list along; for others it stays empty.
    w.list = IsCodedItemColumn(w.key) ? ItemColumnList(w.key) : QString();
    const QString stored = g->TextMatrix(row, col);
    // Picking the entry already stored is no change either: with 1 stored, choosing the entry
    // whose code is 1 gives its caption as the text, but the codes agree.
    if (w.text == stored || (!w.entryCode.isEmpty() && w.entryCode == stored) || w.text == g->DisplayText(row, col))
        return;
    QString name;
    const Result r = WriteItemCell(*mDbAdo, w, m_codes, &name);
    if (!r) {
        WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"), w.key, r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        cancel = true;
        g->CancelEdit();
        return;
    }
    if (!name.isEmpty()) {
        const int nameCol = g->ColIndex(QStringLiteral("Name"));
        // The edited cell is left out, since it takes its text from the edit that is just ending.
        if (nameCol >= 0 && nameCol != col)
            g->SetTextMatrix(row, nameCol, name);
    }
}

// ---- pop-up menus ----------------------------------------------------------

void dlgTypeSetEx::ShowPopupMenu(bool itemGrid)
{
    try {
        cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        // The ids are the only link to PopupCommand, which switches on the same numbers: below 10
        // for the item grid, from 11 on for the group grid.
        auto add = [&](int id, const QString& caption, bool group) {
            bar->Controls().Add(cmdbars::ControlButton, id, caption)->SetBeginGroup(group);
        };
        if (itemGrid) {
            add(1, QStringLiteral("增加"), false);
            add(3, QStringLiteral("删除"), false);
            add(5, QStringLiteral("显示隐藏列"), true);
            // AutoFill tests for the same grid type, so the two places must change together.
            if (m_def.gridType == 8003)
                add(4, QStringLiteral("自动填充数据"), true);
        } else {
            add(11, QStringLiteral("增加"), false);
            add(12, QStringLiteral("删除"), false);
            add(14, QStringLiteral("显示隐藏列"), true);
        }
        bar->ShowPopup();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"));
    }
}

void dlgTypeSetEx::PopupCommand(int id)
{
    try {
        switch (id) {
        case 1:
            AddItem(false, true);
            break;
        case 3:
            DeleteItems();
            break;
        case 4:
            AutoFill();
            break;
        case 5:
            ShowColumns(ItemGrid(), m_def.gridType);
            break;
        case 11:
            // Commands 11 and 12 work on rows of grdLeft, which is hidden and not filled in tree
            // mode.
            if (!TreeMode())
                AddGroupRow();
            break;
        case 12:
            if (!TreeMode())
                DeleteGroupRows();
            break;
        case 14:
            ShowColumns(grdLeft, m_def.gridTypeG);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("CmdBars_Execute"), QString::number(id));
    }
}

// gridType must be the layout of g: gridType for the item grids and gridTypeG for the group grid.
void dlgTypeSetEx::ShowColumns(grid::GridModel* g, long gridType)
{
    dlgGridSet dlg;
    dlg.Init(g, gridType, 0, nullptr);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    // The modal dialog may have been hidden rather than unloaded when Show returns; it is unloaded
    // here before it goes out of scope.
    if (dlg.IsLoaded())
        dlg.Unload();
}

// Adds payroll items to the current group, working from the system database into the item table of
// the open one. It checks the type, the right to add and the current group before it asks the
// operator.
void dlgTypeSetEx::AutoFill()
{
    if (m_def.gridType != 8003)
        return;
    if (IsOperDeniedMsg(kRightsObject, 2))
        return;
    if (!ItemsReady(true))
        return;
    if (ui::MsgBox(AutoFillQuestion(), ui::vbOKCancel | ui::vbQuestion) != ui::vbOK)
        return;
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    int added = 0;
    if (const Result r = AutoFillPayrollItems(*mDbAdo, *sys, m_def.tableName, mlngCurTypeID, m_def.gridTypeCmb, &added);
        !r) {
        WriteErrorLog(this, QStringLiteral("AutoFillGrid"), m_def.tableName, r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    // The rows were added in the database, not in the grid, so the group is read again to show
    // them.
    LoadItems(mlngCurTypeID);
}

// ---- the shared window -----------------------------------------------------

dlgTypeSetEx* OpenTypeSetEx()
{
    // A window that was initialised but not yet loaded, or already unloaded and waiting for its
    // deletion, counts as not open.
    dlgTypeSetEx* f = Shared().data();
    return f && f->IsLoaded() ? f : nullptr;
}

namespace {

// The window of the openers: one editor at a time; opening it for an entry
// while it is open closes the one shown (its closing steps run) and loads
// the new entry afresh, so that no grid shows one entry's rows while its
// statements go to another entry's tables.
class TypeSetExOpener : public TypeSetExWindow {
public:
    Result Init(long lTypeID, db::Connection* conn, long lShowType) override
    {
        QPointer<dlgTypeSetEx>& f = Shared();
        if (f) {
            if (f->IsLoaded())
                f->Unload();
            // Deleted from the event loop and not at once, because this call can come from a
            // handler of the very window being replaced.
            f->deleteLater();
            f = nullptr;
        }
        f = new dlgTypeSetEx;
        // The window frees itself after it was unloaded, however it was closed, and Shared() then
        // turns null.
        QObject::connect(f.data(), &forms::Form::Unloaded, f.data(), &QObject::deleteLater);
        const Result r = f->Init(lTypeID, conn, lShowType);
        if (!r) {
            // After a failed Init no window is kept, so a Show that follows finds none and does
            // nothing.
            f->deleteLater();
            f = nullptr;
        }
        return r;
    }
    void SetParm(long lParm) override
    {
        if (dlgTypeSetEx* f = Shared().data())
            f->SetParm(lParm);
    }
    void Show(int modal, QWidget* owner) override
    {
        // Held in a QPointer because a modal Show runs an event loop in which the window can be
        // closed and deleted; the pointer is therefore tested again afterwards.
        QPointer<dlgTypeSetEx> f = Shared();
        if (!f)
            return;
        f->Show(modal, owner ? owner : ui::MainShell().OwnerWindow());
        // A modal window that was only hidden is unloaded here, so that its closing steps run. A
        // modeless Show returns at once and leaves the window open.
        if (modal && f && f->IsLoaded())
            f->Unload();
    }
};

// Stands in front of the service installed before: it answers TypeSetEx itself and passes the
// other calls overridden here to that service, so several windows can be installed one after
// another.
class TypeSetExWindows : public RecordWindowService {
public:
    RecordWindowService* before = nullptr;

    CustomerBrowse& SharedCustomer() override { return Before().SharedCustomer(); }
    CustomerBrowse* NewCustomer() override { return Before().NewCustomer(); }
    void ObjectAddEdit(const ObjectAddEditArgs& args) override { Before().ObjectAddEdit(args); }
    TypeSetWindow& TypeSet() override { return Before().TypeSet(); }
    TypeSetExWindow& TypeSetEx() override
    {
        // One opener for the whole run is enough; it has no state of its own, the window being
        // kept in Shared().
        static TypeSetExOpener opener;
        return opener;
    }

private:
    RecordWindowService& Before()
    {
        // With no earlier service the base class answers the call, so callers still get a valid
        // object.
        static RecordWindowService plain;
        return before ? *before : plain;
    }
};

} // namespace

void InstallTypeSetExWindow(Services& services)
{
    // Static because the service registry is given its address, which must outlive this call.
    static TypeSetExWindows windows;
    RecordWindowService* prior = services.Find<RecordWindowService>();
    // On a second call the registered service is this object itself. Taking it as the earlier one
    // would make Before() lead back here and each forwarded call recurse without end, so the value
    // from the first call is kept.
    windows.before = prior == &windows ? windows.before : prior;
    services.Provide<RecordWindowService>(&windows);
}
