/*
 * Shows one list of types at a time for maintenance: a navigation tree picks the list, and its
 * items appear either in an editable grid or in an item tree. Init or InitEx supplies the
 * connection and tables, Form_Load checks the rights, and OpeningSteps fills the navigation tree
 * and selects the start list. SelectList then takes table, grid layout and form from the list's
 * definition and loads the items. The commands work on m_curKey and m_itemTable, so these two have
 * to match the list on display. Grid edits go to the database as each cell is validated, so there
 * is no separate save. Confirm hides the window with ModalResult 1 for a caller that wants a
 * choice, while Exit unloads it.
 */
#include "designers/forms/dlgTypeSet.h"
#include "controls/PanePos.h"
#include "controls/forms/DlgToolBar.h"
#include "controls/forms/ListImport.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/ModuleWindows.h"
#include "core/ui/WinPos.h"
#include "grids/GridCombo.h"
#include "grids/GridLoad.h"
#include "grids/GridOrder.h"
#include "grids/GridRows.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
#include "lookup/Lists.h"
#include "lookup/MemGrade.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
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
#include "records/forms/dlgInputDB.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include "trees/forms/TreeMove.h"
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The product's report index as the tree loader takes it: the reports'
// identifiers, a "0" (every report) setting no limit.
QString ReportRoots(const QString& index)
{
    QStringList ids;
    for (const long id : ParseRptIndex(index))
        ids << QString::number(id);
    // Identifiers 3 and 7 become "3,7"; when the parser yields none, the result is an empty
    // string.
    return ids.join(u',');
}

// A QPointer turns null by itself when the window is destroyed, which is how SharedTypeSet knows
// that it has to build a new one.
QPointer<dlgTypeSet> gShared;

// The right checked before the window opens (operation 1). In tree form AddItem and DeleteItems
// check it too, with operations 2 and 4; in grid form they check mlngMsgID instead.
constexpr long kEditorRight = 1182;

// Also the prefix of the stored settings for code display and pane width, so changing the text
// would leave what users have saved under the old keys unread.
const QString kName = QStringLiteral("dlgTypeSet");

// Popup areas.
enum { areaGrid = 1, areaNav = 2, areaTree = 3 };

// Compares whole keys without regard to case. The name must be plain Latin-1, since it is read as
// such.
bool KeyIs(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

QString DenyText()
{
    return QStringLiteral("用户") + LoginUser().UserName +
           QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + QStringLiteral("\r\r") +
           QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

} // namespace

dlgTypeSet* SharedTypeSet()
{
    if (!gShared) {
        auto* dlg = new dlgTypeSet();
        // Deletion is left to the Unloaded connection below. deleteLater waits for the event loop,
        // so a handler that is still running on the window when it unloads can finish first.
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        // The next opening after a close makes a new window.
        QObject::connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
        gShared = dlg;
    }
    return gShared.data();
}

// Builds and hosts the controls first and connects their signals last, so that setting them up
// does not run the handlers. No list is read here; that waits for OpeningSteps.
dlgTypeSet::dlgTypeSet(QWidget* parent) : forms::Form(kName, parent)
{
    SetCaption(QStringLiteral("类别维护"));
    Move(0, 0, 9600, 6600);

    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    // The keys are the names RunButton and ApplyTreeFormButtons look buttons up by. A new button
    // needs a branch in RunButton, or pressing it does nothing.
    struct Btn { const char* key; const char* caption; };
    const Btn buttons[] = {{"Add", "增加"},       {"Edit", "修改"},   {"Delete", "删除"}, {"Import", "导入"},
                           {"Export", "导出"},    {"Top", "顶部"},    {"Left", "向左"},   {"Right", "向右"},
                           {"Up", "向上"},        {"Down", "向下"},   {"Bottom", "底部"}, {"Save", "保存"},
                           {"PrintPreview", "打印"}, {"Cancel", "取消"}, {"Set", "设置"}, {"OK", "确定"},
                           {"Select", "选择"},    {"Exit", "退出"}};
    for (const Btn& b : buttons)
        tbrTop->Buttons().Add(0, QString::fromLatin1(b.key), QString::fromUtf8(b.caption));
    tbrTop->Buttons().Item(QStringLiteral("Export"))->SetToolTipText(QStringLiteral("导出到Excel"));
    // In tree form this button gets a drop-down. Its entries go through tbrTop_ButtonMenuClick:
    // AddChild runs command 10 and Add runs command 9.
    cmdbars::ToolbarButton* add = tbrTop->Buttons().Item(QStringLiteral("Add"));
    add->ButtonMenus().Add(0, QStringLiteral("AddChild"), QStringLiteral("增加下级"));
    add->ButtonMenus().Add(0, QStringLiteral("Add"), QStringLiteral("增加同级"));
    // Save, print, cancel and set have no action in this window.
    for (const char* k : {"Save", "PrintPreview", "Cancel", "Set"})
        tbrTop->Buttons().Item(QString::fromLatin1(k))->SetVisible(false);
    auto* barView = new cmdbars::ToolbarView(tbrTop);
    m_barView = barView;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), barView, tbrTop);

    treeNavigate = new tree::TreeModel(this);
    m_navView = new tree::TreeView(treeNavigate);
    Host(QStringLiteral("TreeView"), QStringLiteral("treeNavigate"), m_navView, treeNavigate);

    grdPage = new grid::GridModel(this);
    grdPage->SetEditable(grid::edKbdMouse);
    // Rows are chosen for deletion as in a list box.
    grdPage->SetSelectionMode(grid::selListBox);
    m_gridView = new grid::GridView(grdPage);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_gridView, grdPage);

    treeRight = new tree::TreeModel(this);
    m_rightView = new tree::TreeView(treeRight);
    Host(QStringLiteral("TreeView"), QStringLiteral("treeRight"), m_rightView, treeRight);

    m_elc = new panes::ElasticModel(this);
    // Column 0 holds the navigation tree and column 1 the items. Only column 0 is marked as fixed
    // in width.
    m_elc->SetGridCols(2);
    m_elc->SetColWidth(0, 2400);
    m_elc->SetFixed(panes::elcColWidth, 0, true);
    m_elc->SetColWidth(1, 7000);
    auto* elc = new panes::Elastic(m_elc, this);
    elc->setObjectName(QStringLiteral("elcMain"));
    elc->SetCellWidget(0, 0, m_navView);
    // The grid and the item tree share this one cell. LoadItems shows one and hides the other
    // according to m_treeForm; until then the tree stays hidden.
    auto* right = new QWidget(elc);
    auto* rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    rightLay->addWidget(m_gridView);
    rightLay->addWidget(m_rightView);
    m_rightView->hide();
    elc->SetCellWidget(0, 1, right);
    m_elcView = elc;

    CmdBars = new cmdbars::CommandBars(this);
    new cmdbars::CommandBarsView(CmdBars, this);

    connect(this, &forms::Form::LoadEvent, this, &dlgTypeSet::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgTypeSet::Form_Unload);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgTypeSet::tbrTop_ButtonClick);
    connect(tbrTop, &cmdbars::Toolbar::ButtonMenuClick, this, &dlgTypeSet::tbrTop_ButtonMenuClick);
    connect(treeNavigate, &tree::TreeModel::NodeClick, this, &dlgTypeSet::treeNavigate_NodeClick);
    connect(treeNavigate, &tree::TreeModel::Expand, this, &dlgTypeSet::treeNavigate_Expand);
    connect(treeNavigate, &tree::TreeModel::MouseDown, this, &dlgTypeSet::treeNavigate_MouseDown);
    connect(treeRight, &tree::TreeModel::Expand, this, &dlgTypeSet::treeRight_Expand);
    connect(treeRight, &tree::TreeModel::MouseDown, this, &dlgTypeSet::treeRight_MouseDown);
    connect(treeRight, &tree::TreeModel::DblClick, this, &dlgTypeSet::treeRight_DblClick);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgTypeSet::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::ValidateEdit, this, &dlgTypeSet::grdPage_ValidateEdit);
    connect(grdPage, &grid::GridModel::AfterEdit, this, &dlgTypeSet::grdPage_AfterEdit);
    connect(grdPage, &grid::GridModel::CellButtonClick, this, &dlgTypeSet::grdPage_CellButtonClick);
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgTypeSet::grdPage_MouseDown);
    // Only a resize by the user sets this flag. SelectList reads it before changing the grid
    // layout and Form_Unload before closing, so that untouched widths are not written each time.
    connect(grdPage, &grid::GridModel::AfterUserResize, this, [this](int, int) { m_widthsChanged = true; });
    // A missing control is passed on as id 0, which CmdBars_Execute ignores.
    connect(CmdBars, &cmdbars::CommandBars::Execute, this,
            [this](cmdbars::CommandBarControl* control) { CmdBars_Execute(control ? control->Id() : 0); });
    // Without the navigation pane, column 0 is put back to width 1 after every layout, the same
    // width OpeningSteps gives it. Otherwise a layout could bring the pane back into view.
    connect(m_elc, &panes::ElasticModel::Layout, this, [this] {
        if (!m_showNav)
            m_elc->SetColWidth(0, 1);
    });
    LayoutControls();
}

dlgTypeSet::~dlgTypeSet() = default;

// List keys are the list's number followed by K, so "12K" stands for list 12. OpeningSteps takes a
// result of 0 as the sign that the key is a code and not a number.
long dlgTypeSet::CurrentList() const { return TypeKeyNumber(m_curKey); }

void dlgTypeSet::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutControls();
}

void dlgTypeSet::LayoutControls()
{
    // Sizing the form can raise a resize event while the constructor is still building, before the
    // panes exist.
    if (!m_elcView)
        return;
    const int top = m_barView ? m_barView->sizeHint().height() : 0;
    if (m_barView)
        m_barView->setGeometry(0, 0, width(), top);
    // The lower bounds keep the geometry positive in a tiny window: with a height of 50 and a bar
    // of 40 only 10 would be left, so 60 is used.
    m_elcView->setGeometry(0, top, std::max(100, width()), std::max(60, height() - top));
}

// ---- public interface --------------------------------------------------------

void dlgTypeSet::Init(const QString& strKey, db::Connection* conn, const QString& strTableName, bool bShowNav)
{
    // An empty key falls back to the list that was current when the window last closed, stored by
    // Form_Unload as ObjID. The fields set here also undo the grouped mode of an earlier InitEx.
    // What SetParm and SetParentInfo stored is left alone.
    m_curKey = strKey.isEmpty() ? GetRegSetting(QStringLiteral("ObjID"), QString()).toString() : strKey;
    m_showNav = bShowNav;
    m_itemTable = strTableName;
    m_initTable = strTableName;
    mDbAdo = conn;
    m_navTable = QStringLiteral("Pub_TypeList");
    m_grouped = false;
    m_reportLists = false;
    // 2 means that nothing was chosen; only Confirm and a double click in the item tree change it
    // to 1.
    ModalResult = 2;
    if (m_opened && IsLoaded()) {
        // A request that reaches the open window shows the list asked for,
        // so that the list shown and the table written stay in step.
        OpeningSteps();
    }
}

void dlgTypeSet::SetParm(bool bShowCheck, const QString& strNavIndex)
{
    // Only zero or not zero matters to the readers of m_check. The value and the index take effect
    // when OpeningSteps next runs, which shows the check boxes and the OK button and ticks the
    // nodes.
    m_check = bShowCheck ? -1 : 0;
    mstrNavIndex = strNavIndex;
    ModalResult = 2;
}

void dlgTypeSet::SetParentInfo(forms::Form* frmParent, ControlItem* contItem)
{
    // Being a picker adds the Select button and the popup entry for choosing, and lets a double
    // click in the item tree choose. The double click also needs a non-null parent.
    m_parent = frmParent;
    m_parentItem = contItem;
    m_picker = true;
}

Result dlgTypeSet::InitEx(long lTypeID, const QString& strCu)
{
    db::Connection* sys = gDbSys();
    // This way of opening works on the system database. The groups in the navigation tree and the
    // items come from the two tables named in the TypeList row, and m_grouped stops later steps
    // from looking up a definition for each list.
    mDbAdo = sys;
    if (!sys)
        return Result::Fail(QStringLiteral("系统数据库没有打开"));
    db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From TypeList Where ID=?"), {qlonglong(lTypeID)});
    if (!rs)
        return Result::Fail(QStringLiteral("读取TypeList失败：") + sys->LastError());
    if (rs->RecordCount() > 0 && !rs->Eof()) {
        m_listName = rs->Text(QStringLiteral("Name"));
        m_itemTable = rs->Text(QStringLiteral("TableName"));
        m_navTable = rs->Text(QStringLiteral("TableGroup"));
        m_gridType = long(rt::Val(rs->Text(QStringLiteral("GridType"))));
    }
    rs->Close();
    m_showNav = true;
    m_grouped = true;
    // Only the report lists take their start key from strCu; for other types the argument is not
    // used and m_curKey stays as it was. The flag also makes OpeningSteps limit the tree to the
    // roots in RptStrIndex.
    m_reportLists = lTypeID == 28;
    if (m_reportLists)
        m_curKey = strCu;
    // The grid has to be laid out here, because SelectList skips its own layout step while
    // m_grouped is set.
    GridInitByType(grdPage, int(m_gridType), true);
    // A loaded window only repeats the opening steps; otherwise loading it brings Form_Load, which
    // runs them after the rights check.
    if (IsLoaded())
        OpeningSteps();
    else
        Load();
    ModalResult = 2;
    return Result::Ok();
}

// ---- opening and closing -----------------------------------------------------

void dlgTypeSet::Form_Load()
{
    try {
        // An mlngMsgID of 0 means that no object right is attached, so just the editor's own right
        // counts. The unload is queued because the form is still inside its load event, and
        // m_opened stays false so that Init does not run the opening steps on it.
        if (IsOperDeniedMsg(kEditorRight, 1) || (mlngMsgID > 0 && IsOperDeniedMsg(mlngMsgID, 1))) {
            QMetaObject::invokeMethod(this, [this] { Unload(); }, Qt::QueuedConnection);
            return;
        }
        // Operation 3 is the right to edit. Without it the window still opens, but the grid is
        // read-only, and the flag also stops the cell buttons.
        m_gridLocked = mlngMsgID > 0 && IsOperDenied(mlngMsgID, 3);
        if (m_gridLocked)
            grdPage->SetEditable(grid::edNone);
        m_showCode = GetRegSetting(kName + QStringLiteral("ShowCode"), 1).toInt();
        LoadFormPosEx(this, m_curKey);
        SetDlgToolBar(tbrTop);
        // From here on Init refreshes the open window itself instead of leaving the work to the
        // load event.
        m_opened = true;
        OpeningSteps();
        LayoutControls();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

void dlgTypeSet::OpeningSteps()
{
    // A list named by its code ("Bank") opens as its number's key.
    if (!m_grouped && mDbAdo && !m_curKey.isEmpty() && CurrentList() == 0) {
        // The id stays 0 when no list has this code, and the key is then kept as given. A code
        // found under number 12 becomes "12K", which CurrentList can read.
        long id = 0;
        if (const Result r = TypeListIdByCode(*mDbAdo, m_curKey, &id); !r)
            WriteErrorLog(this, QStringLiteral("Form_Load"), m_curKey, r.reason);
        else if (id != 0)
            m_curKey = QString::number(id) + QLatin1Char('K');
    }
    // Sets the buttons even when no node ends up selected below; SelectList repeats the test for
    // the list it is given.
    TreeFormTest(CurrentList());
    treeNavigate->Nodes().Clear();
    // The tree's Tag carries its table name. It must be set before LoadIndex, which is passed no
    // table of its own.
    treeNavigate->SetTag(m_navTable);
    db::Connection* c = mDbAdo;
    if (c && m_reportLists)
        LoadIndex(treeNavigate, c, {}, 0, 0, ReportRoots(SoftParm().RptStrIndex));
    else if (c && m_showNav)
        LoadIndex(treeNavigate, c, {}, 0, 0, SoftParm().StrIndex);
    if (c && m_showNav)
        ExpandNode(treeNavigate);

    // The start list.
    bool selected = false;
    // Nodes count from 1. Only nodes loaded so far can match, so a start list in a branch that is
    // still unloaded is not found here.
    for (int i = 1; i <= treeNavigate->Nodes().Count(); ++i) {
        tree::Node n = treeNavigate->Nodes().Item(i);
        if (!m_curKey.isEmpty() && n.Key().compare(m_curKey, Qt::CaseInsensitive) == 0) {
            treeNavigate->SetSelectedItem(n);
            SelectList(n);
            selected = true;
            break;
        }
    }
    // With the pane hidden no navigation nodes were loaded, so a single node is made for the
    // requested list. SelectList then has a node to work from, and the current list is chosen the
    // same way as with a visible tree.
    if (!selected && !m_showNav) {
        const long n = CurrentList();
        const TypeListDef& def = Definition(n);
        m_listName = def.name;
        if (m_curKey.isEmpty())
            m_curKey = QString::number(n) + QLatin1Char('K');
        tree::Node node = treeNavigate->Nodes().Add(tree::Node(), tree::tvwLast, m_curKey, m_listName);
        // A node's Tag is its level, 1 at the top; IndexAddDlg adds one to it for a child.
        node.SetTag(1);
        treeNavigate->SetSelectedItem(node);
        SelectList(node);
    } else if (!selected) {
        // With the navigation tree visible but no start list in it, the grid stays empty until the
        // user clicks a list.
        grdPage->SetRows(grdPage->FixedRows());
    }

    treeNavigate->SetCheckboxes(m_check != 0);
    // The nodes have to be loaded and the check boxes switched on before the given index can be
    // ticked.
    if (m_check != 0)
        SetSelectNodeIndex(treeNavigate, mstrNavIndex);
    tbrTop->Buttons().Item(QStringLiteral("OK"))->SetVisible(m_check != 0);
    tbrTop->Buttons().Item(QStringLiteral("Select"))->SetVisible(m_picker);
    // This comes after the list is selected because ApplyTreeFormButtons sets button visibility
    // too. That method respects m_readMode for Edit but does not touch the visibility of Add and
    // Delete.
    if (m_readMode)
        for (const char* k : {"Add", "Edit", "Delete"})
            tbrTop->Buttons().Item(QString::fromLatin1(k))->SetVisible(false);

    // The navigation pane.
    if (m_showNav) {
        int state = 1;
        // The width is stored per list key, and m_curKey already names the selected list at this
        // point. A width under 600, such as the 1 of a hidden pane, is replaced by 2400 so that
        // the tree can be seen.
        RegLoadSaveElasticPos(kName + QStringLiteral("elcMain") + m_curKey, m_elc, panes::elcColWidth, 0, state);
        if (m_elc->ColWidth(0) < 600)
            m_elc->SetColWidth(0, 2400);
    } else {
        m_elc->SetColWidth(0, 1);
    }
}

void dlgTypeSet::Form_Unload(int&)
{
    rt::PassOver([&] { SaveFormPosEx(this, m_curKey); });
    // m_curKey is the list selected last, so an Init with an empty key reopens there.
    rt::PassOver([&] { SaveRegSetting(QStringLiteral("ObjID"), m_curKey); });
    rt::PassOver([&] { SaveRegSetting(kName + QStringLiteral("ShowCode"), m_showCode); });
    // Skipped when the pane is hidden, since the stored width would then be the 1 that hides it.
    if (m_showNav)
        rt::PassOver([&] { RegSaveElasticPos(kName + QStringLiteral("elcMain") + m_curKey, m_elc, panes::elcColWidth, 0, 1); });
    // Without the navigation pane the column widths are saved on every close; with it, only after
    // the user has resized a column.
    if (!m_showNav || m_widthsChanged)
        rt::PassOver([&] { GridSaveColWidth(grdPage, int(m_gridType)); });
    rt::PassOver([&] { InitYHType(); });
    m_opened = false;
}

// ---- list definitions --------------------------------------------------------

const TypeListDef& dlgTypeSet::Definition(long n)
{
    // Each list is read once and then served from m_defs. An empty definition is stored as well
    // when the read fails or there is no connection, so it is not retried until RefreshLists or
    // SetTreeForm drops the entry. The returned reference points into m_defs: use it before
    // anything adds to or clears that container.
    auto it = m_defs.find(n);
    if (it == m_defs.end()) {
        TypeListDef def;
        if (mDbAdo) {
            // Counts the actual reads of the table, not the calls answered from the cache.
            ++m_defReads;
            if (const Result r = ReadTypeListDef(*mDbAdo, n, &def); !r)
                WriteErrorLog(this, QStringLiteral("treeNavigate_NodeClick"), QStringLiteral("ndParent"), r.reason);
        }
        it = m_defs.insert(n, def);
    }
    return it.value();
}

void dlgTypeSet::TreeFormTest(long n)
{
    if (m_grouped) {
        // A grouped table is shown as a grid.
        m_treeForm = 0;
        ApplyTreeFormButtons();
        return;
    }
    // A negative isTree means grid form, whether or not a row was found. Otherwise a found
    // definition decides, 1 being the tree form, and a list without a definition keeps the form of
    // the list shown before it.
    const TypeListDef& def = Definition(n);
    if (def.isTree < 0)
        m_treeForm = 0;
    else if (def.found)
        m_treeForm = def.isTree;
    ApplyTreeFormButtons();
}

void dlgTypeSet::ApplyTreeFormButtons()
{
    // Edit, Left and Right belong to the tree form; Import, Export, Top and Bottom to the grid
    // form. Up and Down serve both and are not touched here.
    const bool tree = m_treeForm == 1;
    auto show = [this](const char* key, bool on) { tbrTop->Buttons().Item(QString::fromLatin1(key))->SetVisible(on); };
    show("Edit", tree && !m_readMode);
    cmdbars::ToolbarButton* add = tbrTop->Buttons().Item(QStringLiteral("Add"));
    // The button itself adds a sibling in tree form, so the drop-down needs to offer only the
    // child entry and its Add entry stays hidden.
    add->SetStyle(tree ? cmdbars::tbrDropdown : 0);
    add->ButtonMenus().Item(QStringLiteral("AddChild"))->SetVisible(tree);
    add->ButtonMenus().Item(QStringLiteral("Add"))->SetVisible(false);
    show("Import", !tree);
    show("Export", !tree);
    show("Top", !tree);
    show("Bottom", !tree);
    show("Left", tree);
    show("Right", tree);
    if (tree)
        treeRight->Nodes().Clear();
}

// ---- selecting a list ----------------------------------------------------------

bool dlgTypeSet::SelectListByKey(const QString& key)
{
    // Looks only among the nodes loaded so far. Deeper levels arrive through treeNavigate_Expand,
    // so false can also mean that the branch has not been opened yet.
    for (int i = 1; i <= treeNavigate->Nodes().Count(); ++i) {
        tree::Node n = treeNavigate->Nodes().Item(i);
        if (n.Key().compare(key, Qt::CaseInsensitive) == 0) {
            treeNavigate->SetSelectedItem(n);
            SelectList(n);
            return true;
        }
    }
    return false;
}

void dlgTypeSet::treeNavigate_NodeClick(tree::Node node)
{
    try {
        if (node)
            SelectList(node);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("treeNavigate_NodeClick"), QStringLiteral("ndParent"));
    }
}

void dlgTypeSet::SelectList(const tree::Node& node)
{
    // A pending edit must be finished first. Its write in grdPage_ValidateEdit uses m_itemTable,
    // m_gridType and CurrentList(), and all of these may change below, which would send the old
    // list's text to the new list.
    if (grdPage->IsEditing())
        grdPage->FinishEdit();
    m_curKey = node.Key();
    const long n = CurrentList();
    TreeFormTest(n);
    // In grouped mode table and grid layout were fixed by InitEx and are the same for every node,
    // so only the caption changes, to the form "list name[node text]".
    if (m_grouped) {
        SetCaption(m_listName + QStringLiteral("[") + node.Text() + QStringLiteral("]"));
    } else {
        SetCaption(node.Text());
        grdPage->SetRows(grdPage->FixedRows());
        const TypeListDef& def = Definition(n);
        // The definition's table comes first, then the one passed to Init, and last the shared
        // detail table Pub_TypeDetail.
        const QString table = def.found ? def.itemTable : (m_initTable.isEmpty() ? QStringLiteral("Pub_TypeDetail") : m_initTable);
        const long grid = def.found ? def.gridType : kTypeDetailGrid;
        // Laying out the grid again is needed only when the grid type differs or no real columns
        // exist yet, so switching between lists of the same type keeps the columns as they are.
        if (grid != m_gridType || grdPage->Cols() <= 1) {
            // Widths belong to the grid type, so they have to be saved under the old number before
            // m_gridType is overwritten.
            if (m_widthsChanged && m_gridType > 0) {
                GridSaveColWidth(grdPage, int(m_gridType));
                m_widthsChanged = false;
            }
            m_gridType = grid;
            GridInitByType(grdPage, int(m_gridType), true);
        }
        m_itemTable = table;
        if (def.found)
            m_listName = def.name;
    }
    LoadItems(node);
}

// The node is not used; the list number comes from m_curKey, which SelectList sets before the
// call.
void dlgTypeSet::LoadItems(const tree::Node&)
{
    const long n = CurrentList();
    db::Connection* c = mDbAdo;
    if (!c || m_itemTable.isEmpty())
        return;
    if (m_treeForm != 0) {
        m_gridView->hide();
        m_rightView->show();
        treeRight->Nodes().Clear();
        // IndexAddDlg, IndexEdit and TreeDelete take their table from this Tag, so it has to
        // follow the list on display.
        treeRight->SetTag(m_itemTable);
        // The detail table holds the items of many lists and is narrowed by list number, for
        // example "objid=12". Another table is loaded without a condition.
        LoadIndex(treeRight, c, {}, 0, 0, QString(),
                  IsTypeDetailTable(m_itemTable) ? QStringLiteral("objid=") + QString::number(n) : QString());
    } else {
        m_rightView->hide();
        m_gridView->show();
        QVariantList params;
        const QString sql = TypeItemsSql(m_itemTable, n, m_grouped, &params);
        db::RecordsetPtr rs = c->OpenRecordset(sql, params);
        if (!rs) {
            WriteErrorLog(this, QStringLiteral("treeNavigate_NodeClick"), sql + QStringLiteral("[数据库应该升级]"),
                          c->LastError());
            // The rows are removed on failure so that items of the former list cannot be edited
            // against the new table.
            grdPage->SetRows(grdPage->FixedRows());
        } else {
            // Each row an outline node, so that moves go among the siblings.
            LoadGridByRs(grdPage, rs.get(), true, 0, true);
            rs->Close();
        }
    }
    // Comes after the rows are loaded, because the colour cells are painted row by row from their
    // text.
    SetUpColumns();
}

void dlgTypeSet::SetUpColumns()
{
    struct Fixed { const char* key; const char* list; };
    // In the combo lists "#-1;出库类" shows the text and stands for the value -1, which is why
    // grdPage_ValidateEdit asks the combo for its data. The "..." entry gives a cell button,
    // answered in grdPage_CellButtonClick.
    const Fixed lists[] = {{"ChangeType", "|#0;借入借出|#1;还入还出"}, {"InOutType", "|#1;入库类|#-1;出库类"}, {"FileName", "..."}};
    for (const Fixed& f : lists) {
        const int col = grdPage->ColIndex(QString::fromLatin1(f.key));
        if (col > 0)
            grdPage->SetColComboList(col, QString::fromUtf8(f.list));
    }
    rt::PassOver([&] { InitGridComboList(grdPage, int(m_gridType), false); });
    PaintColours();
}

void dlgTypeSet::PaintColours()
{
    const int col = grdPage->ColIndex(QStringLiteral("BackColor"));
    if (col < 0)
        return;
    for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r) {
        const QString t = grdPage->TextMatrix(r, col).trimmed();
        if (t.isEmpty())
            continue;
        const qint64 colour = qint64(rt::Val(t));
        // Background and text get the same colour, so the cell looks like a plain swatch and its
        // number cannot be read. Cells without a value keep their normal look.
        grdPage->SetCell(grid::cpBackColor, colour, r, col);
        grdPage->SetCell(grid::cpForeColor, colour, r, col);
    }
}

void dlgTypeSet::treeNavigate_Expand(tree::Node node)
{
    try {
        // Children are loaded when their parent is opened. The last argument follows m_showCode,
        // so switching the display of codes shows at the next expansion.
        if (mDbAdo)
            LoadIndex(treeNavigate, mDbAdo, node, 0, m_showCode == 1 ? 1 : 0);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("treeNavigate_Expand"));
    }
}

void dlgTypeSet::treeRight_Expand(tree::Node node)
{
    try {
        if (mDbAdo)
            LoadIndex(treeRight, mDbAdo, node, 0, 0);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("treeRight_Expand"));
    }
}

// ---- cell editing ----------------------------------------------------------------

long dlgTypeSet::RowID(int row) const
{
    // Gives 0 when there is no ID column or the row is a header or out of range.
    const int col = grdPage->ColIndex(QStringLiteral("ID"));
    if (col < 0 || row < grdPage->FixedRows() || row >= grdPage->Rows())
        return 0;
    return long(rt::Val(grdPage->TextMatrix(row, col)));
}

void dlgTypeSet::grdPage_BeforeEdit(int row, int col, bool& cancel)
{
    if (m_itemTable.isEmpty())
        return;
    const QString key = grdPage->ColKey(col);
    // ID identifies the row in every write and IsSys is not for the user to change, so both stay
    // closed even when the rest of the grid can be edited.
    if (m_readMode || m_gridLocked || KeyIs(key, "IsSys") || KeyIs(key, "ID")) {
        cancel = true;
        return;
    }
    if (KeyIs(key, "ForeColor") || KeyIs(key, "BackColor"))
        grdPage->SetColComboList(col, QStringLiteral("..."));
    // The text before editing serves twice in grdPage_ValidateEdit: to recognise an unchanged cell
    // and to put the old value back when the write fails.
    m_editStart = row >= 0 && col >= 0 ? grdPage->TextMatrix(row, col) : QString();
}

void dlgTypeSet::grdPage_ValidateEdit(int row, int col, bool& /*cancel*/)
{
    if (m_itemTable.isEmpty() || !mDbAdo)
        return;
    const QString key = grdPage->ColKey(col);
    const QString text = grdPage->EditText();
    // Leaving a cell without changing it causes no write.
    if (text == m_editStart)
        return;
    if (KeyIs(key, "FileName") || KeyIs(key, "ForeColor") || KeyIs(key, "BackColor"))
        return; // written by the cell button
    TypeCellEdit e;
    e.table = m_itemTable;
    e.key = key;
    e.id = RowID(row);
    e.listNo = CurrentList();
    e.gridType = m_gridType;
    e.text = text;
    // The column's data type decides how the value is written. Types not named here, such as text,
    // keep the default kind of TypeCellEdit.
    const int type = grdPage->ColDataType(col);
    if (type == grid::dtBoolean)
        e.kind = TypeCellKind::Boolean;
    else if (type == grid::dtLong || type == grid::dtDouble || type == grid::dtShort || type == grid::dtSingle ||
             type == grid::dtCurrency || type == grid::dtDecimal)
        e.kind = TypeCellKind::Number;
    // For a column with a choice list the edit text is only the caption, for example 入库类, while
    // the table needs the number behind it, here 1. ComboData(-1) gives the data of the current
    // choice; if it is empty, the text itself goes to the write.
    if (e.kind == TypeCellKind::Number && !grdPage->ColComboList(col).isEmpty()) {
        const QString data = grdPage->ComboData(-1);
        if (!data.isEmpty()) {
            e.hasListData = true;
            e.listData = data;
        }
    }
    TypeCellWritten w;
    const Result r = WriteTypeCell(*mDbAdo, e, &w);
    if (!r) {
        WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"), e.table + QLatin1Char('.') + key, r.reason);
        // The cell keeps what the table holds.
        grdPage->SetEditText(m_editStart);
        ui::MsgBox(QStringLiteral("没有保存：") + r.reason, ui::vbExclamation);
        return;
    }
    // A typed number is shown as it was written. A chosen entry is left out, because its cell has
    // to keep the choice and not a number text.
    if (e.kind == TypeCellKind::Number && !e.hasListData)
        grdPage->SetEditText(w.shown);
    // The write has already stored the initials along with the edited text; the grid only has to
    // catch up in the same row.
    if (w.wroteInitials) {
        const int sc = grdPage->ColIndex(QStringLiteral("SName"));
        if (sc >= 0)
            grdPage->SetTextMatrix(row, sc, w.initials);
    }
}

void dlgTypeSet::grdPage_AfterEdit(int, int)
{
    // Written in ValidateEdit, with the list in the condition for
    // ChangeType and InOutType.
}

void dlgTypeSet::grdPage_CellButtonClick(int row, int col)
{
    // Repeats the locks of grdPage_BeforeEdit, since this handler writes to the table by itself.
    if (!mDbAdo || m_itemTable.isEmpty() || m_readMode || m_gridLocked)
        return;
    try {
        const QString key = grdPage->ColKey(col);
        const long id = RowID(row);
        if (KeyIs(key, "FileName")) {
            const QString chosen = ShowOpenFileDlg(QString(), QStringLiteral("tab"));
            if (chosen.isEmpty())
                return;
            tree::Node sel = treeNavigate->SelectedItem();
            QString group;
            // The template's group is the parent of the selected list, or the list itself when it
            // stands at the top level. It takes part in planning the target folder.
            if (sel)
                group = sel.Parent() ? sel.Parent().Text() : sel.Text();
            const TemplateCopy plan = PlanTemplateCopy(chosen, SysSetting().DftPathRpt, group);
            // This only informs the user; the copy goes ahead and replaces the file without
            // asking.
            if (plan.exists)
                ui::MsgBox(QStringLiteral("[") + plan.folder + QStringLiteral("]路径下已经存在文件[") + plan.baseName +
                               QStringLiteral("],新的文件将会替换原来的文件"),
                           ui::vbInformation);
            // The file is copied before its name is written, so a failed copy leaves the table and
            // the cell with the old name.
            if (const Result r = CopyTemplate(chosen, plan); !r) {
                Tell(QStringLiteral("报表文件"), r);
                return;
            }
            if (const Result r = WriteTypeFileName(*mDbAdo, m_itemTable, key, id, plan.baseName); !r) {
                Tell(QStringLiteral("报表文件"), r);
                return;
            }
            grdPage->SetTextMatrix(row, col, plan.baseName);
        } else if (KeyIs(key, "ForeColor") || KeyIs(key, "BackColor")) {
            const qint64 initial = qint64(rt::Val(grdPage->TextMatrix(row, col)));
            qint64 colour = 0;
            if (!ui::Ui().ColorDialog(KeyIs(key, "ForeColor") ? QStringLiteral("字体颜色") : QStringLiteral("背景颜色"),
                                      initial, &colour))
                return; // cancelled: nothing changes
            // The cell is repainted only after the table has taken the colour, so a failed write
            // leaves the old swatch.
            if (const Result r = WriteTypeColour(*mDbAdo, m_itemTable, key, id, colour); !r) {
                Tell(QStringLiteral("颜色"), r);
                return;
            }
            grdPage->SetTextMatrix(row, col, QString::number(colour));
            grdPage->SetCell(grid::cpBackColor, colour, row, col);
            grdPage->SetCell(grid::cpForeColor, colour, row, col);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_CellButtonClick"));
    }
}

void dlgTypeSet::Tell(const QString& what, const Result& r)
{
    // The failure goes to the error log in any case; the user sees a message only when there is a
    // reason to show.
    WriteErrorLog(this, QStringLiteral("ProcType"), what, r.reason);
    if (!r.reason.isEmpty())
        ui::MsgBox(r.reason, ui::vbExclamation);
}

// ---- pop-up menus ----------------------------------------------------------------

void dlgTypeSet::grdPage_MouseDown(int button, int, double, double)
{
    // Button 2 is the right mouse button.
    if (button == 2)
        ShowPopup(areaGrid);
}

void dlgTypeSet::treeNavigate_MouseDown(int button, int, double, double)
{
    if (button == 2)
        ShowPopup(areaNav);
}

void dlgTypeSet::treeRight_MouseDown(int button, int, double, double)
{
    if (button == 2)
        ShowPopup(areaTree);
}

void dlgTypeSet::ShowPopup(int area)
{
    try {
        // The ids are the command numbers of WinCmdMsg: a chosen entry comes back through
        // CommandBars::Execute and CmdBars_Execute. A new entry therefore needs a case there.
        struct Entry { const char* caption; int id; };
        QList<Entry> entries;
        if (area == areaGrid) {
            if (m_picker)
                entries << Entry{"选择", 7};
            entries << Entry{"增加", 1} << Entry{"删除", 3} << Entry{"显示隐藏列", 4};
            if (m_itemTable == QLatin1String("JXC_CK"))
                entries << Entry{"用户仓库权限设置", 1034};
        } else if (area == areaNav) {
            entries << Entry{"显示编码", 8} << Entry{"重命名", 6} << Entry{"上移", 1041} << Entry{"下移", 1042};
        } else {
            entries << Entry{"增加同级", 9} << Entry{"增加下级", 10} << Entry{"删除", 14} << Entry{"修改", 13}
                    << Entry{"上移", 11} << Entry{"下移", 12};
        }
        cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const Entry& e : entries) {
            cmdbars::CommandBarControl* c = bar->Controls().Add(cmdbars::ControlButton, e.id, QString::fromUtf8(e.caption));
            // Entry 8 is a switch, so it shows a check mark while codes are displayed.
            if (e.id == 8)
                c->SetChecked(m_showCode != 0);
        }
        bar->ShowPopup();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void dlgTypeSet::CmdBars_Execute(int id)
{
    if (id)
        WinCmdMsg(id);
}

// ---- commands ----------------------------------------------------------------------

bool dlgTypeSet::Denied(long obj, int oper)
{
    // An object number of 0 or less carries no right to check and so denies nothing.
    return obj > 0 && IsOperDeniedMsg(obj, oper);
}

void dlgTypeSet::WinCmdMsg(int iMsgID, long, long)
{
    try {
        // Popup entries, the Add button's menu and the tree branches of RunButton share these
        // numbers, so changing one here means changing it there as well. An unknown number is
        // ignored.
        switch (iMsgID) {
        case 1: AddItem(); break;
        case 2: Denied(mlngMsgID, 3); break;
        case 3: DeleteItems(); break;
        case 4: ShowGridSet(grdPage, m_gridType, 0, nullptr); break;
        case 5: RefreshLists(); break;
        case 6:
            IndexReName(treeNavigate, gDbAdo(), QString());
            break;
        case 7: Confirm(false); break;
        // Only flips the setting: treeNavigate_Expand reads it at the next expansion and
        // Form_Unload stores it.
        case 8: m_showCode = m_showCode == 1 ? 0 : 1; break;
        case 9: IndexAddDlg(treeRight, gDbAdo(), 0); break;
        case 10: IndexAddDlg(treeRight, gDbAdo(), 1); break;
        case 11: TreeMoveUpDown(0); break;
        case 12: TreeMoveUpDown(1); break;
        case 13: IndexEdit(treeRight, gDbAdo(), QString()); break;
        case 14: TreeDelete(); break;
        case 15: SetTreeForm(1); break;
        case 16: SetTreeForm(0); break;
        case 1034:
            // Both rights are needed; lacking either one ends with the message.
            if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
                ui::MsgBox(DenyText(), ui::vbExclamation);
                break;
            }
            {
                // The permission editor belongs to the rights windows, opened through their service.
                Openers().ShowPerm(1);
            }
            break;
        case 1041: IndexMoveUpDown(treeNavigate, gDbAdo(), 0); break;
        case 1042: IndexMoveUpDown(treeNavigate, gDbAdo(), 1); break;
        default: break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("WinCmdMsg"), QString::number(iMsgID));
    }
}

void dlgTypeSet::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (button)
        RunButton(button->Key());
}

void dlgTypeSet::tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu)
{
    if (!menu)
        return;
    if (menu->Key() == QLatin1String("AddChild"))
        WinCmdMsg(10);
    else if (menu->Key() == QLatin1String("Add"))
        WinCmdMsg(9);
}

void dlgTypeSet::RunButton(const QString& key)
{
    try {
        // The same button means different work in the two forms: in tree form it acts on the
        // selected node of treeRight, in grid form on the grid's rows.
        const bool tree = m_treeForm == 1;
        if (KeyIs(key, "Add")) {
            if (tree)
                WinCmdMsg(9);
            else
                AddItem();
        } else if (KeyIs(key, "Edit")) {
            if (tree)
                WinCmdMsg(13);
        } else if (KeyIs(key, "Delete")) {
            if (tree)
                WinCmdMsg(14);
            else
                DeleteItems();
        } else if (KeyIs(key, "Import")) {
            if (tree)
                ListImportTree(this, CurrentList(), m_gridType, m_navTable, m_itemTable, treeRight, QStringLiteral("导入"));
            else
                Import();
        } else if (KeyIs(key, "Export")) {
            if (!tree)
                Export();
        } else if (KeyIs(key, "Top")) {
            // Tree form has no jump to the first or last place. Top and Bottom are hidden there,
            // and if their key still arrives the node moves one step, as with Up and Down.
            tree ? WinCmdMsg(11) : MoveRow(grid::nmFirst);
        } else if (KeyIs(key, "Up")) {
            tree ? WinCmdMsg(11) : MoveRow(grid::nmUp);
        } else if (KeyIs(key, "Down")) {
            tree ? WinCmdMsg(12) : MoveRow(grid::nmDown);
        } else if (KeyIs(key, "Bottom")) {
            tree ? WinCmdMsg(12) : MoveRow(grid::nmLast);
        } else if (KeyIs(key, "Left")) {
            // Mind the signs: Left passes 1 and Right passes -1 to TreeMoveLevel.
            if (tree)
                TreeMoveLevel(1);
        } else if (KeyIs(key, "Right")) {
            if (tree)
                TreeMoveLevel(-1);
        } else if (KeyIs(key, "OK")) {
            Confirm(true);
        } else if (KeyIs(key, "Select")) {
            Confirm(false);
        } else if (KeyIs(key, "Exit")) {
            Exit();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), key);
    }
}

void dlgTypeSet::AddItem()
{
    if (m_treeForm == 1) {
        if (Denied(kEditorRight, 2))
            return;
        IndexAddDlg(treeRight, mDbAdo, 0);
        return;
    }
    if (Denied(mlngMsgID, 2) || !mDbAdo || m_itemTable.isEmpty())
        return;
    // Finishing the edit writes the open cell while the cursor is still on its row.
    if (grdPage->IsEditing())
        grdPage->FinishEdit();
    // ObjID is filled in only where one table holds the items of several lists, that is the detail
    // table or a grouped one; otherwise both arguments stay empty. In list 12 a new row gets ObjID
    // 12.
    const bool withList = IsTypeDetailTable(m_itemTable) || m_grouped;
    const int row = GridSaveNewRows(grdPage, 6, mDbAdo, m_itemTable, withList ? QStringLiteral("ObjID") : QString(),
                                    withList ? QVariant(qlonglong(CurrentList())) : QVariant());
    // A negative row number reports that the insert failed; otherwise it is the row to go to.
    if (row < 0) {
        ui::MsgBox(QStringLiteral("增加失败：") + mDbAdo->LastError(), ui::vbExclamation);
        return;
    }
    grdPage->SetRow(row);
    // The cursor goes to the name, so the user can go on by typing it.
    const int nameCol = grdPage->ColIndex(QStringLiteral("Name"));
    if (nameCol > 0)
        grdPage->SetCol(nameCol);
    grdPage->ShowCell(row, grdPage->Col());
    SelectCurrentRowOnly();
}

bool dlgTypeSet::IsNotCanDel(grid::GridModel* g, long lCurTypeID)
{
    // True stops the deletion. Only the custodian list is checked, and without a valid current row
    // there is nobody to look up, so the answer is false.
    if (!g || lCurTypeID != kCustodianList || !mDbAdo)
        return false;
    const int row = g->Row();
    if (row < g->FixedRows() || row >= g->Rows())
        return false;
    const int nameCol = g->ColIndex(QStringLiteral("Name"));
    const QString name = nameCol >= 0 ? g->TextMatrix(row, nameCol) : QString();
    bool holds = false;
    if (const Result r = CustodianHoldsAssets(*mDbAdo, lCurTypeID, name, &holds); !r) {
        // Without the answer nothing is deleted.
        Tell(QStringLiteral("IsNotCanDel"), r);
        return true;
    }
    if (holds) {
        ui::MsgBox(QStringLiteral("保管员【") + name +
                       QStringLiteral("】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员"),
                   ui::vbExclamation);
        return true;
    }
    return false;
}

void dlgTypeSet::DeleteItems()
{
    if (m_treeForm == 1) {
        if (Denied(kEditorRight, 4))
            return;
        TreeDelete();
        return;
    }
    if (Denied(mlngMsgID, 4) || !mDbAdo || m_itemTable.isEmpty())
        return;
    // Has to come before the delete, because a custodian who still holds assets must stay in the
    // table.
    if (IsNotCanDel(grdPage, CurrentList()))
        return;
    GridDelFromDB(grdPage, mDbAdo, m_itemTable, false, false, 0);
}

void dlgTypeSet::MoveRow(int how)
{
    if (!mDbAdo || m_itemTable.isEmpty())
        return;
    // An open edit is written to its own row before the rows change places.
    if (grdPage->IsEditing())
        grdPage->FinishEdit();
    if (const Result r = ProcGridMove(grdPage, how, true, mDbAdo, m_itemTable); !r)
        Tell(QStringLiteral("移动"), r);
    SelectCurrentRowOnly();
}

void dlgTypeSet::SelectCurrentRowOnly()
{
    // The rows a delete takes are the selected ones: after a move or an
    // add the selection is the row the cursor is on, not the one it left.
    const int cur = grdPage->Row();
    // Touches only the rows whose state differs: with rows 2 and 3 selected and the cursor on 3,
    // just row 2 is changed.
    for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
        if (grdPage->IsSelected(r) != (r == cur))
            grdPage->SetIsSelected(r, r == cur);
}

void dlgTypeSet::Import()
{
    ListImportProp(this, CurrentList(), m_gridType, m_navTable, m_itemTable, grdPage, QStringLiteral("导入"));
}

void dlgTypeSet::Export()
{
    if (mlngMsgID > 0 && IsOperDeniedMsg(mlngMsgID, 7))
        return;
    ListExport(this, grdPage, Caption());
}

void dlgTypeSet::RefreshLists()
{
    if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
        ui::MsgBox(DenyText(), ui::vbExclamation);
        return;
    }
    db::Connection* sys = gDbSys();
    db::Connection* ado = gDbAdo();
    if (!sys || !ado)
        return;
    // The question comes last, after the rights and both connections are known to be there, so the
    // user is not asked about something that cannot start.
    if (ui::MsgBox(QStringLiteral("将用系统数据库中的类别替换本帐套的全部类别(Pub_TypeList)，帐套中新增或修改的类别将会丢失。是否继续？"),
                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    if (const Result r = RefreshTypeLists(*sys, *ado); !r) {
        Tell(QStringLiteral("RefreshTypeLists"), r);
        return;
    }
    // The cached definitions describe the replaced rows, so they are read again at the next
    // selection. The navigation tree on screen is not reloaded, hence the request to reopen the
    // window.
    m_defs.clear();
    ui::MsgBox(QStringLiteral("更新成功,请先关闭该窗体然后重新打开查看更新效果！"), ui::vbInformation);
}

void dlgTypeSet::SetTreeForm(int n)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    bool added = false;
    if (const Result r = SetTypeTreeForm(*c, CurrentList(), n, &added); !r) {
        WriteErrorLog(this, QStringLiteral("ProcSetTree"), QString::number(CurrentList()), r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    // The cached definition still holds the former value and would bring it back when the list is
    // next selected. LoadItems switches between grid and tree at that point, not here.
    m_defs.remove(CurrentList());
    if (!added)
        m_treeForm = n;
}

void dlgTypeSet::Confirm(bool fromOK)
{
    // Only OK collects the ticked nodes, and only outside tree form; Select leaves mstrNavIndex as
    // it was.
    if (fromOK && m_treeForm != 1)
        mstrNavIndex = GetSelectNodeIndex(treeNavigate);
    if (grdPage->IsEditing())
        grdPage->FinishEdit();
    // The window is hidden and not unloaded, so the caller can still read the result, the index
    // and the current row.
    ModalResult = 1;
    Hide();
}

void dlgTypeSet::Exit()
{
    // The system parameters are read again because items edited in the grid may be part of them;
    // in tree form this step is left out.
    if (m_treeForm != 1)
        rt::PassOver([] { InitSysParms(); });
    Unload();
}

// ---- the item tree -------------------------------------------------------------------

void dlgTypeSet::treeRight_DblClick()
{
    tree::Node sel = treeRight->SelectedItem();
    // Only a node without children counts as a choice; on a parent node the double click chooses
    // nothing.
    if (!m_picker || !sel || sel.Children() > 0 || !m_parent)
        return;
    ModalResult = 1;
    Hide();
}

// Type 1 adds a child of the selected node, any other value a sibling after it. The table is
// written first and the node is added to the tree only when that succeeds.
void dlgTypeSet::IndexAddDlg(tree::TreeModel* treeIndex, db::Connection* c, long lAddType)
{
    if (!treeIndex || !c)
        return;
    const QString table = treeIndex->Tag().toString();
    const long list = CurrentList();
    TypeTreeNode added;
    // An empty tree has no node to refer to, so a first root is created without asking for code
    // and name. It shows its name only, while nodes added later show "code|name".
    if (treeIndex->Nodes().Count() == 0) {
        if (const Result r = AddTypeTreeRoot(*c, table, list, &added); !r) {
            WriteErrorLog("mdlIndex", QStringLiteral("IndexAdd"), table, r.reason);
            ui::MsgBox(r.reason, ui::vbExclamation);
            return;
        }
        tree::Node node = treeIndex->Nodes().Add(tree::Node(), tree::tvwLast, QString::number(added.id) + QLatin1Char('K'),
                                                 added.name, 1, 2);
        node.SetTag(1);
        treeIndex->SetSelectedItem(node);
        return;
    }
    tree::Node ref = treeIndex->SelectedItem();
    if (!ref)
        return;
    TypeTreeNode refRow;
    bool found = false;
    // The row can be gone from the table although its node is still shown; the command then ends
    // without adding anything.
    if (const Result r = ReadTypeTreeNode(*c, table, NodeKeyID(ref.Key()), &refRow, &found); !r || !found) {
        if (!r)
            WriteErrorLog("mdlIndex", QStringLiteral("IndexAdd"), table, r.reason);
        return;
    }
    // If the selected row has id 5 and parent 2, a child is stored with parent 5 and a sibling
    // with parent 2.
    const long parent = lAddType == 1 ? refRow.id : refRow.parentID;
    dlgInputDB dlg;
    dlg.Init(QStringLiteral("类别维护"), QString(), QString());
    dlg.SetCheck([](const QString&, const QString& name) {
        if (name.isEmpty()) {
            ui::MsgBox(QStringLiteral("名称不能为空！"), ui::vbExclamation);
            return false;
        }
        return true;
    });
    dlg.Show(forms::vbModal, this);
    if (dlg.Modal != 1)
        return;
    if (const Result r = AddTypeTreeNode(*c, table, list, parent, dlg.mstrCode, dlg.mstrName, &added); !r) {
        WriteErrorLog("mdlIndex", QStringLiteral("IndexAdd"), table, r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    const QString key = QString::number(added.id) + QLatin1Char('K');
    const QString text = added.code + QLatin1Char('|') + added.name;
    tree::Node node = lAddType == 1 ? treeIndex->Nodes().Add(ref, tree::tvwChild, key, text, 1, 2)
                                    : treeIndex->Nodes().Add(ref, tree::tvwNext, key, text, 1, 2);
    // A child lies one level below the selected node, a sibling on the same level.
    node.SetTag(lAddType == 1 ? ref.Tag().toInt() + 1 : ref.Tag().toInt());
    if (lAddType == 1)
        ref.SetExpanded(true);
    treeIndex->SetSelectedItem(node);
    // Runs after the node is in its place, since the order to be saved is the one the tree now
    // shows.
    IndexSaveOrderNo(treeIndex, node, c);
}

void dlgTypeSet::IndexEdit(tree::TreeModel* treeIndex, db::Connection* c, const QString&)
{
    if (!treeIndex || !c)
        return;
    tree::Node sel = treeIndex->SelectedItem();
    if (!sel)
        return;
    const QString table = treeIndex->Tag().toString();
    // Code and name are read from the table and not taken apart from the node's text, which may
    // hold the name alone.
    TypeTreeNode row;
    bool found = false;
    if (const Result r = ReadTypeTreeNode(*c, table, NodeKeyID(sel.Key()), &row, &found); !r || !found)
        return;
    dlgInputDB dlg;
    dlg.Init(QStringLiteral("类别维护"), row.code, row.name);
    dlg.Show(forms::vbModal, this);
    if (dlg.Modal != 1)
        return;
    if (const Result r = EditTypeTreeNode(*c, table, row.id, dlg.mstrCode, dlg.mstrName); !r) {
        Tell(QStringLiteral("IndexEdit"), r);
        return;
    }
    // The node keeps its style: "01|Cash" is rebuilt from code and name, and a node without the
    // bar gets the new name alone.
    sel.SetText(sel.Text().contains(u'|') ? dlg.mstrCode + QLatin1Char('|') + dlg.mstrName : dlg.mstrName);
}

void dlgTypeSet::TreeMoveUpDown(int direction)
{
    // 0 moves the node up and 1 moves it down, as commands 11 and 12 pass them.
    IndexMoveUpDown(treeRight, gDbAdo(), direction);
}

void dlgTypeSet::TreeMoveLevel(int direction)
{
    IndexMove(treeRight, gDbAdo(), direction);
}

void dlgTypeSet::TreeDelete()
{
    db::Connection* c = gDbAdo();
    tree::Node sel = treeRight->SelectedItem();
    if (!c || !sel)
        return;
    const QString table = treeRight->Tag().toString();
    // User groups go through IndexDel, and the question and the direct delete below are left to
    // the other tables.
    if (table.compare(QLatin1String("sys_ugroup"), Qt::CaseInsensitive) == 0) {
        IndexDel(treeRight, c, table, true, true);
        return;
    }
    if (ui::MsgBox(QStringLiteral("确实要删除：") + sel.Text() + QStringLiteral("吗？删除后数据将不可恢复！"),
                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;
    // The node is removed from the tree only after the table has given up the row, so a refused
    // delete leaves it on screen.
    if (const Result r = DeleteTypeTreeNode(*c, table, NodeKeyID(sel.Key())); !r) {
        Tell(QStringLiteral("IndexDel"), r);
        return;
    }
    treeRight->Nodes().Remove(sel);
}
