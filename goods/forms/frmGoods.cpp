/*
 * Runs the goods list window: a group tree on the left picks which goods the grid shows, search
 * and menu commands act on the grid, and the selected codes feed the detail tabs below it. A click
 * on a group sets the group scope, then LoadMainRSToGrid builds and runs the query, and
 * AnnounceSelection passes the selection on by signal. The same form serves as a browser or, after
 * Init with type 1, as a picker that hands records to its opener through GoodsReceiver. Editing
 * commands are emitted as signals and handled in RunEditCommand, which reloads the list when
 * something was written. Init has to come before the form loads, because Form_Load reads the type,
 * opener and goods set there.
 */
#include "goods/forms/frmGoods.h"
#include "controls/ValueLists.h"
#include "controls/forms/DlgToolBar.h"
#include "controls/forms/dlgAdvSql.h"
#include "controls/forms/frmPubRes.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "goods/forms/GoodsDetailTabs.h"
#include "goods/forms/GoodsEditCommands.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "core/NotBuilt.h"
#include "core/ui/ModuleWindows.h"
#include "goods/forms/GoodsMenus.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridCombo.h"
#include "grids/PinYin.h"
#include "grids/forms/dlgGridSet.h"
#include "io/forms/ProcExport.h"
#include "io/forms/ImportEntry.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "goods/rules/GoodsChange.h"
#include "goods/rules/MtlWrite.h"
#include "records/forms/dlgReCode.h"
#include "grids/GridDisp.h"
#include "grids/GridLoad.h"
#include "grids/GridMarks.h"
#include "grids/GridOrder.h"
#include "grids/GridSetup.h"
#include "lookup/DataHelp.h"
#include "lookup/SizeGroups.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include "trees/forms/TreeMove.h"
#include <QApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("Pub_CJB");
const QString kGroupTable = QStringLiteral("Pub_CJGroup");
// The name is used twice and has to agree: Form_Load passes it to CreateGroupView, and the list
// and duplicate queries then read from it.
const QString kView = QStringLiteral("v_Pub_CJB");
// One number ties together the grid's column setup, saved widths, sort order and search field
// list; a different value in just one of these calls would mix two layouts.
constexpr int kGridType = 4;
constexpr int kPermGoods = 1245;
constexpr int kPermGroups = 1034;

// A VSFlexGrid value list: the cell keeps the number after "#" and shows the text after ";". A
// cell holding 3 therefore shows the entry that starts with "#3;".
const QString kMtlTypes = QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类");

QString Setting(const char* suffix) { return QStringLiteral("frmGoods") + QLatin1String(suffix); }

// The group name of a node text: what follows its first "|" (the code shown
// before it), else the whole text.
QString NodeName(const QString& text)
{
    // For "01|Drinks" the bar is at 2, so the name starts at 3 and is "Drinks"; "Drinks" alone has
    // no bar and comes back whole.
    const int bar = text.indexOf(u'|');
    return bar < 0 ? text : text.mid(bar + 1);
}

} // namespace

// The drag and drop handlers both ask for the format here, so the tree recognises what the grid
// put into the drag.
QString frmGoods::DragMimeType() { return QStringLiteral("application/x-velbo-goods-rows"); }

// Builds the models and views first, then connects the signals, then creates the detail tabs, and
// lays everything out last. Nothing is read from the database for the list here; that waits for
// Form_Load, when Init has set the mode.
frmGoods::frmGoods(QWidget* parent) : forms::Form(QStringLiteral("frmGoods"), parent)
{
    SetCaption(QStringLiteral("商品管理(注意 自动编码Code不能相同)"));
    // The sizes are in twips, 15 to a pixel at 96 dpi, so this is 1200 by 680 pixels.
    Move(0, 0, 18000, 10200);

    tbrGroup = new cmdbars::Toolbar(QStringLiteral("tbrGroup"), this);
    tbrGroup->Buttons().Add(0, QStringLiteral("GroupAdd"), QStringLiteral("同级"))->SetToolTipText(QStringLiteral("增加"));
    tbrGroup->Buttons().Add(0, QStringLiteral("GroupAddChild"), QStringLiteral("下级"));
    tbrGroup->Buttons().Add(0, QStringLiteral("GroupEdit"), QStringLiteral("修改"))->SetToolTipText(QStringLiteral("修改"));
    tbrGroup->Buttons().Add(0, QStringLiteral("GroupDel"), QStringLiteral("删除"))->SetToolTipText(QStringLiteral("删除"));
    cmdbars::ToolbarButton* open =
        tbrGroup->Buttons().Add(0, QStringLiteral("Open"), QStringLiteral("打开"), cmdbars::tbrDropdown);
    open->ButtonMenus().Add(0, QStringLiteral("Save"), QStringLiteral("另存为商品库"));
    open->ButtonMenus().Add(0, QStringLiteral("ImpMtl"), QStringLiteral("导入商品库"));
    m_groupBarCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tbrGroup"), new cmdbars::ToolbarView(tbrGroup), tbrGroup);

    treeGroup = new tree::TreeModel(this);
    // The selected group stays marked while the grid has the focus, so the operator still sees
    // which group is listed.
    treeGroup->SetHideSelection(false);
    // Manual drop mode leaves the decision to treeGroup_OLEDragOver and treeGroup_OLEDragDrop
    // below.
    treeGroup->SetOLEDropMode(tree::ccOLEDropManual);
    m_treeView = new tree::TreeView(treeGroup);
    m_treeCtl = Host(QStringLiteral("TreeView"), QStringLiteral("treeGroup"), m_treeView, treeGroup);

    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    {
        // The first of each pair is the key that RunToolCommand compares in lower case, the second
        // the caption. Captions are narrow literals decoded with fromUtf8, so this source has to
        // stay UTF-8 encoded.
        const QList<QPair<const char*, const char*>> buttons{
            {"Add", "增加"},      {"AddSame", "类似"}, {"Delete", "删除"},       {"DelNull", "删空"}, {"First", "首项"},
            {"Pre", "前项"},      {"Next", "下项"},    {"Last", "末项"},         {"Top", "顶部"},     {"Up", "向上"},
            {"Down", "向下"},     {"Bottom", "底部"},  {"Import", "导入"},       {"Export", "导出"},  {"PrintPreview", "打印"},
            {"Cancel", "取消"},   {"Audit", "审核"},   {"UnAudit", "反审"},      {"Set", "设置"},     {"Save", "保存"},
            {"ReCode", "重编"},   {"Exit", "退出"}};
        for (const auto& [key, caption] : buttons)
            tbrTop->Buttons().Add(0, QLatin1String(key), QString::fromUtf8(caption));
        tbrTop->Buttons().Item(QStringLiteral("AddSame"))->SetToolTipText(QStringLiteral("增加类似记录"));
        tbrTop->Buttons().Item(QStringLiteral("DelNull"))->SetToolTipText(QStringLiteral("删除名称为空"));
        tbrTop->Buttons().Item(QStringLiteral("Export"))->SetToolTipText(QStringLiteral("导出到Excel"));
    }
    m_topBarCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), new cmdbars::ToolbarView(tbrTop), tbrTop);
    tbrFind = new cmdbars::Toolbar(QStringLiteral("tbrFind"), this);
    tbrFind->Buttons().Add(0, QStringLiteral("Find"), QStringLiteral("查询"));
    tbrFind->Buttons().Add(0, QStringLiteral("AdvSql"), QStringLiteral("高级查询"));
    m_findBarCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tbrFind"), new cmdbars::ToolbarView(tbrFind), tbrFind);
    CmdBars = new cmdbars::CommandBars(this);
    new cmdbars::CommandBarsView(CmdBars, this);

    lblField = Create<forms::Label>(QStringLiteral("lblField"));
    lblField->SetCaption(QStringLiteral("查询字段"));
    cmbField = Create<forms::ComboBox>(QStringLiteral("cmbField"));
    cmbField->SetStyle(forms::ComboBox::vbComboDropdownList);
    lblValue = Create<forms::Label>(QStringLiteral("lblValue"));
    lblValue->SetCaption(QStringLiteral("请选择查询条件"));
    txtValue = Create<forms::TextBox>(QStringLiteral("txtValue"));
    cmbValue = Create<forms::ComboBox>(QStringLiteral("cmbValue"));
    // The list box lies on the same spot as txtValue, and the date controls share that row too.
    // Only the set that suits the chosen field may be visible; cmbField_Click switches between
    // them.
    cmbValue->SetVisible(false);
    lblStart = Create<forms::Label>(QStringLiteral("lblStart"));
    lblStart->SetCaption(QStringLiteral("起始日期："));
    dtpStart = Create<forms::DTPicker>(QStringLiteral("dtpStart"));
    lblEnd = Create<forms::Label>(QStringLiteral("lblEnd"));
    lblEnd->SetCaption(QStringLiteral("终止日期："));
    dtpEnd = Create<forms::DTPicker>(QStringLiteral("dtpEnd"));
    for (forms::Control* c : std::initializer_list<forms::Control*>{lblStart, dtpStart, lblEnd, dtpEnd})
        c->SetVisible(false);
    chkShowCK = Create<forms::CheckBox>(QStringLiteral("chkShowCK"));
    chkShowCK->SetCaption(QStringLiteral("仅显示仓库商品"));

    grdPage = new grid::GridModel(this);
    // List box selection allows several rows that need not be adjacent, which is why the commands
    // walk SelectedRows and SelectedRow instead of a range from one row to another.
    grdPage->SetSelectionMode(grid::selListBox);
    grdPage->SetEditable(0);
    m_gridView = new grid::GridView(grdPage);
    m_gridCtl = Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_gridView, grdPage);

    detailArea = new QWidget;
    detailLayout = new QVBoxLayout(detailArea);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detailCtl = Host(QStringLiteral("PictureBox"), QStringLiteral("fraDetail"), detailArea);

    connect(this, &forms::Form::LoadEvent, this, &frmGoods::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &frmGoods::Form_Unload);
    connect(treeGroup, &tree::TreeModel::Expand, this, &frmGoods::treeGroup_Expand);
    connect(treeGroup, &tree::TreeModel::NodeClick, this, &frmGoods::treeGroup_NodeClick);
    connect(treeGroup, &tree::TreeModel::OLEDragOver, this, &frmGoods::treeGroup_OLEDragOver);
    connect(treeGroup, &tree::TreeModel::OLEDragDrop, this,
            [this](const QMimeData* data, int& effect, int, int, double x, double y) {
                treeGroup_OLEDragDrop(data, effect, x, y);
            });
    connect(tbrGroup, &cmdbars::Toolbar::ButtonClick, this, &frmGoods::tbrGroup_ButtonClick);
    connect(tbrGroup, &cmdbars::Toolbar::ButtonMenuClick, this, &frmGoods::tbrGroup_ButtonMenuClick);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &frmGoods::tbrTop_ButtonClick);
    // The search bar shares the handler of the top bar, so the keys of both bars live in one name
    // space and must not clash.
    connect(tbrFind, &cmdbars::Toolbar::ButtonClick, this, &frmGoods::tbrTop_ButtonClick);
    connect(CmdBars, &cmdbars::CommandBars::Execute, this,
            [this](cmdbars::CommandBarControl* control) { ProcMenuCommand(control ? control->Id() : 0); });
    connect(CmdBars, &cmdbars::CommandBars::Update, this, &frmGoods::CmdBars_Update);
    // Button 2 is the right one. A picker gets menu 2, the browsing list menu 0, and the tree
    // below menu 1.
    connect(grdPage, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(m_type == 1 ? 2 : 0);
    });
    connect(treeGroup, &tree::TreeModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(1);
    });
    connect(cmbField, &forms::Control::Click, this, &frmGoods::cmbField_Click);
    connect(txtValue, &forms::Control::KeyPress, this, &frmGoods::txtValue_KeyPress);
    // The tick only stores the mode; the list changes with the next load, such as a search or a
    // click on another group.
    connect(chkShowCK, &forms::Control::Click, this, [this] { m_showCK = chkShowCK->Value() == 1 ? 1 : 0; });
    connect(grdPage, &grid::GridModel::AfterRowColChange, this, &frmGoods::grdPage_AfterRowColChange);
    connect(grdPage, &grid::GridModel::AfterSelChange, this, [this](int, int, int, int) { AnnounceSelection(); });
    connect(grdPage, &grid::GridModel::DblClick, this, [this] { PickRow(grdPage->Row()); });
    connect(grdPage, &grid::GridModel::KeyDown, this, &frmGoods::grdPage_KeyDown);
    connect(grdPage, &grid::GridModel::StartDrag, this, &frmGoods::grdPage_StartDrag);

    tabsDetail = new GoodsDetailTabs(CurrentSession(), detailArea);
    detailLayout->addWidget(tabsDetail);
    // A product without bills of materials shows no such tab.
    tabsDetail->SetNoBom(SoftParm().BomSwitch == 1);
    WireDetailMenus();
    // The tabs read what the list reads: the set, or the goods file browsed.
    tabsDetail->SetDatabase([this] { return Connection(); });
    // This is the link from the list to the tabs: AnnounceSelection emits the selected codes and
    // the tabs show those goods.
    connect(this, &frmGoods::CurrentGoodsChanged, tabsDetail, &GoodsDetailTabs::ShowGoods);
    SetBomReceiver([this](clsMtl& goods) { return tabsDetail->InsertMtlBom(goods); });
    // The picker gets a copy of the goods shown, so it does not depend on the record the tabs
    // hold, which can change while the modeless picker is open. With no goods shown it gets an
    // empty pointer.
    connect(tabsDetail, &GoodsDetailTabs::BomPickRequested, this, [this] {
        const clsMtl* shown = tabsDetail->Goods();
        ProcSelectBomMtl(shown ? std::make_shared<clsMtl>(*shown) : clsMtlPtr());
    });
    // The form listens to its own signals: toolbar, menu and double click only emit a command name
    // with the codes, and the work is done in one place.
    connect(this, &frmGoods::EditCommandRequested, this, &frmGoods::RunEditCommand);
    connect(this, &frmGoods::LibraryCommand, this, &frmGoods::RunLibraryCommand);
    LayoutControls();
}

// Defined here because m_library owns its connection, and deleting it needs the complete
// db::Connection type that this source includes.
frmGoods::~frmGoods() = default;

// The number is the command whose rights Denied checks. While it is 0, Denied refuses nothing, so
// an opener that wants rights applied has to set it. The tabs are told as well.
void frmGoods::SetMsgID(long lMsgID)
{
    m_msgID = lMsgID;
    tabsDetail->SetMsgID(lMsgID);
}

namespace {

// Where goods codes are named, for the re-coding: bill lines keep the code
// they were written with (a goods in use keeps its code); the goods' own
// rows (bills of materials, prices, stock rows) take the new code.
QList<CodeUse> GoodsReCodeUses()
{
    QList<CodeUse> uses;
    for (const QString& t : GoodsLineTables()) {
        uses.append({t, QStringLiteral("CLCode"), false});
        uses.append({t, QStringLiteral("ParentCode"), false});
    }
    // A goods can stand in a bill of materials as the product and as a component. Both columns
    // have to follow a new code, or the rows would lose their goods.
    uses.append({QStringLiteral("SC_BOM"), QStringLiteral("ParentCode"), true});
    uses.append({QStringLiteral("SC_BOM"), QStringLiteral("Code"), true});
    uses.append({QStringLiteral("Pub_CJPrice"), QStringLiteral("Code"), true});
    uses.append({QStringLiteral("JXC_CKCJB"), QStringLiteral("CLCode"), true});
    return uses;
}

} // namespace

// The goods commands whose work is the goods editing engine's; the list is
// loaded again when something was written. Adding a goods and the import go
// to the record input and import windows; re-coding to the records' re-coding
// of the list's rows.
void frmGoods::RunEditCommand(const QString& key, const QStringList& codes)
{
    Session& session = CurrentSession();
    // A browsed goods file is the database of the list's codes.
    db::Connection* on = m_library.get();
    bool changed = false;
    if (key == u"Edit") {
        changed = ProcEditMtl(session, this, codes, m_msgID, on);
    } else if (key == u"Delete") {
        changed = ProcDelMtlInfo(session, this, codes, m_msgID, on);
    } else if (key == u"SyncUnit") {
        changed = UpdateMtlIO(session, this, codes, m_msgID, QStringLiteral("Unit"), on);
    } else if (key == u"SyncName") {
        changed = UpdateMtlIO(session, this, codes, m_msgID, QString(), on);
    } else if (key == u"Add" || key == u"AddSame") {
        // Adding goes through the record input window and leaves changed false, so this branch
        // does not reload the list.
        ObjectAddEditArgs args;
        args.Oper = 2;
        args.GridType = kGridType;
        args.TableName = kTable;
        args.TableGroup = kGroupTable;
        args.MsgID = m_msgID;
        // m_curGroup can be 0, or negative as a marker (-1 after unloading, -2 to force a new
        // listing). Only a real group is offered as parent; everything else becomes 0.
        args.ParentValue = m_curGroup > 0 ? m_curGroup : 0;
        Openers().ObjectAddEdit(args);
    } else if (key == u"ReCode") {
        // The list shows the new codes as written; nothing to reload.
        if (db::Connection* c = Connection())
            ObjectReCode(*grdPage, kTable, *c, GoodsReCodeUses(),
                         [this](grid::GridModel& g) { ProcExport(this, &g, QStringLiteral("商品资料")); });
    } else if (key == u"Import") {
        // The wizard adds the records it imports to this list itself.
        ProcImport(this, m_curGroup > 0 ? m_curGroup : 0, kGridType, kGroupTable, kTable, grdPage,
                   QStringLiteral("商品资料"));
    }
    // RefreshList repeats the last condition and group scope, so the operator stays in the same
    // list after an edit.
    if (changed)
        RefreshList();
}

void frmGoods::RunLibraryCommand(const QString& key)
{
    if (key == u"Open")
        ProcOpenDBFile(*this);
    else if (key == u"Save")
        ProcSaveDBFile(*this);
    else if (key == u"ImpMtl")
        ProcImpMtlFile(*this);
}

// Takes ownership of the file's connection; the one browsed before is released by the assignment.
// Passing an empty pointer returns the form to the set's own database, as Connection shows.
void frmGoods::BrowseLibrary(std::unique_ptr<db::Connection> file)
{
    // The connection has to change first, since LoadGroupTree below asks Connection() where to
    // read from.
    m_library = std::move(file);
    // Groups, scope and search belong to the database just left, where the same ID can mean
    // another group. They are dropped along with the rows, so that no command acts on codes from
    // there.
    m_curGroup = 0;
    m_nodeIndexs.clear();
    m_lastCond = {};
    grdPage->SetRows(grdPage->FixedRows());
    LoadGroupTree();
    // An empty list of codes tells the tabs that no goods is selected any more.
    emit CurrentGoodsChanged({});
}

// Sets the form up for one use and clears what an earlier use left behind, because the shared
// window is opened again with the same instance. The goods record, if given, is the one a picker
// looks for when it loads.
void frmGoods::Init(long lngType, forms::Form* frmParent, const clsMtlPtr& cMtl)
{
    m_type = lngType;
    m_parent = frmParent;
    m_curMtl = cMtl;
    // The edit-text-box mode is reset here, so SetEditTextBox has to be called after Init, as
    // SelectGoods does; before it, the call would have no effect.
    m_editTextBox = 0;
    m_curGroup = 0;
    m_allGroups = true;
    m_nodeIndexs.clear();
    m_lastCond = {};
}

// Ask for this at each use instead of keeping the result: it changes with BrowseLibrary, and the
// result can be null, which callers check before running a query of their own.
db::Connection* frmGoods::Connection() const { return m_library ? m_library.get() : gDbAdo(); }

// The object's address in hexadecimal, which no other live form in this process shares. A drop is
// accepted only with the token of this form, so IDs from a form that may browse another database
// never reach this one.
QString frmGoods::Token() const { return QString::number(quintptr(this), 16); }

// Each step has its own PassOver block, so one that is cut short does not take the later ones with
// it. The order matters: settings come before the tree that uses them, the grid's columns before
// their value lists, and the search for the given goods last, when tree and grid are ready.
void frmGoods::Form_Load()
{
    rt::PassOver([&] { SetDlgToolBar(tbrGroup); });
    rt::PassOver([&] { SetDlgToolBar(tbrTop); });
    rt::PassOver([&] { SetDlgToolBar(tbrFind); });
    rt::PassOver([&] {
        m_showCode = int(rt::Val(GetRegSetting(Setting("ShowCode"), 1).toString()));
        m_expandAll = int(rt::Val(GetRegSetting(Setting("ExpandAll"), 0).toString()));
        // Anything but 1 in the stored setting counts as off, so a stored 2 or an unreadable text
        // gives 0 and the check box gets a valid value.
        m_showCK = int(rt::Val(GetRegSetting(Setting("ShowCK"), 0).toString())) == 1 ? 1 : 0;
        chkShowCK->SetValue(m_showCK);
    });
    rt::PassOver([&] {
        // The view has to exist before the first list is loaded, since the list query selects from
        // it.
        if (db::Connection* c = Connection())
            CreateGroupView(c, kGroupTable, kTable, kView, QStringLiteral("GroupID"));
    });
    rt::PassOver([&] {
        // A picker keeps its position under the name of its opener, separately from the browsing
        // window. Form_Unload has to make the same distinction, or positions would be saved where
        // they are not read.
        if (m_parent)
            LoadFormPosEx(this, m_parent->Name());
        else
            LoadFormPos(this);
    });
    rt::PassOver([&] {
        GridInitByType(grdPage, kGridType, true);
        grdPage->SetEditable(0);
        // The column layout is configurable, so a column may be absent; the list is set only where
        // the key is found.
        const auto list = [&](const char* key, const QString& values) {
            const int c = grdPage->ColIndex(QLatin1String(key));
            if (c >= 0)
                grdPage->SetColComboList(c, values);
        };
        list("MtlType", kMtlTypes);
        list("SizeGroupID", QStringLiteral("|") + gstrSizeGroupList());
        list("ColorGroupID", gstrColorGroupList());
        // Hidden after GridInitByType, which sets up the columns, so that the operator without
        // right 5 does not see cost prices whatever the layout says.
        const int cost = grdPage->ColIndex(QStringLiteral("CostPrice"));
        if (cost >= 0 && IsOperDenied(kPermGoods, 5))
            grdPage->SetColHidden(cost, true);
    });
    rt::PassOver([&] { LoadGroupTree(); });
    rt::PassOver([&] { tabsDetail->LoadTabSetting(Name()); });
    rt::PassOver([&] { FillFieldList(); });
    rt::PassOver([&] {
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        dtpStart->SetValue(today.addDays(-365));
        dtpEnd->SetValue(today);
    });
    // Only a picker that was given a goods moves to it. FindPos selects a tree node and lists its
    // group, so it needs the tree loaded above.
    if (m_type == 1 && m_curMtl)
        rt::PassOver([&] { FindPos(*m_curMtl, QStringLiteral("Code"), false); });
    LayoutControls();
}

// Clears and reloads the tree from the current connection. It runs when the form loads and again
// when a goods file is opened.
void frmGoods::LoadGroupTree()
{
    treeGroup->SetImageList(&frmPubRes::imgTreeIcons());
    treeGroup->SetTag(kGroupTable);
    ClearTreeNodes(treeGroup);
    m_groupPermList = GetGroupPermList(GetGroupPermType(kGroupTable), 0);
    // The word "all" is no list of IDs, so it is emptied before LoadIndex gets it. The member is
    // kept because treeGroup_Expand passes the same list for the lower levels.
    if (m_groupPermList.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0)
        m_groupPermList.clear();
    LoadIndex(treeGroup, Connection(), tree::Node(), 0, m_showCode != 0 ? 1 : 0, m_groupPermList);
    // Small trees are opened at once: 24 nodes are expanded, 25 stay closed until the operator
    // opens them.
    if (treeGroup->Nodes().Count() <= 24)
        ExpandNode(treeGroup);
}

void frmGoods::Form_Unload(int&)
{
    rt::PassOver([&] { tabsDetail->SaveTabSetting(Name()); });
    rt::PassOver([&] {
        if (m_parent)
            SaveFormPosEx(this, m_parent->Name());
        else
            SaveFormPos(this);
    });
    rt::PassOver([&] {
        SaveRegSetting(Setting("ShowCode"), m_showCode);
        SaveRegSetting(Setting("ExpandAll"), m_expandAll);
        SaveRegSetting(Setting("ShowCK"), m_showCK);
    });
    rt::PassOver([&] { GridSaveColWidth(grdPage, kGridType); });
    // No group has this ID, so the next click on a node lists its goods instead of being taken for
    // a repeated click.
    m_curGroup = -1;
    m_type = -1;
}

// Offers the visible columns marked for searching, by caption. cmbField_Click goes back from
// caption to column and takes the first match, so captions should differ within this grid.
void frmGoods::FillFieldList()
{
    cmbField->Clear();
    std::shared_ptr<clsGridDisp> disp = gGridDisps() ? gGridDisps()->ByType(kGridType) : nullptr;
    if (!disp)
        return;
    for (const clsGridCol& col : *disp)
        if (col.SQLFlag == 1 && !col.Hidden)
            cmbField->AddItem(col.Caption);
}

// ---- the list ----

bool frmGoods::LoadMainRSToGrid(const SqlCond& condition)
{
    // The one loader behind group clicks, searches and refreshes. It joins the group scope, the
    // operator's group rights, the warehouse mode and the condition into one statement, fills the
    // grid and announces the new selection. False means that nothing was loaded or that the load
    // failed; exceptions are logged here and not passed on.
    db::Connection* c = Connection();
    if (!c)
        return false;
    GoodsListQuery q;
    q.view = kView;
    q.allGroups = m_allGroups;
    q.groups = m_nodeIndexs;
    q.condition = condition;
    q.stockLimitsOnly = m_showCK == 1;
    SqlCond s;
    bool loaded = false;
    try {
        ui::BusyScope busy;
        q.groupPermSql = GetGroupPermSql(kGroupTable, QStringLiteral("GroupID"), 0, 0, 0);
        if (q.stockLimitsOnly) {
            q.warehouseList = gstrPermCKList();
            // A scope without warehouses (or not read) names none of them.
            if (!PermCKAll() && PermCKNames().isEmpty())
                q.warehouseList = QStringLiteral("Null");
            // A top-level group with many sub-groups lists nothing in this mode.
            const tree::Node sel = treeGroup->SelectedItem();
            // With 20 sub-groups the list is still read, with 21 it is not. The return comes
            // before m_lastCond is set, so the grid and the remembered condition stay as they
            // were.
            if (m_allGroups && !sel.IsNothing() && sel.Children() > 20)
                return false;
        }
        // The warehouse mode needs the sort columns qualified with the alias C; the plain list
        // passes no alias.
        q.orderBy = GridGetOrderBy(kGridType, false, q.stockLimitsOnly ? QStringLiteral("C") : QString());
        if (const Result r = GoodsListStatement(q, &s); !r)
            rt::Raise(rt::errInvalidCall, r.reason);
        // Stored before the load, so RefreshList can repeat a condition whose load failed.
        // RefreshList passes m_lastCond itself by reference, so it must not be cleared earlier in
        // this function.
        m_lastCond = condition;
        loaded = LoadMtlRsToGrid(*grdPage, *c, s.text, s.params);
        grdPage->SetEditable(0);
        GridSetRowNo(grdPage);
        const int r = grdPage->Row();
        // The current goods has to follow the new rows: InsertMtlBom compares against it. An empty
        // list has no row past the fixed ones and gives an empty pointer.
        m_curMtl = r >= grdPage->FixedRows() && r < grdPage->Rows() ? RowGoods(r) : clsMtlPtr();
        AnnounceSelection();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadMainRSToGrid"), QStringLiteral("strSql=") + s.text);
        return false;
    }
    return loaded;
}

bool frmGoods::RefreshList() { return LoadMainRSToGrid(m_lastCond); }

// Returns the record attached to the row if there is one, else builds one from the cells. With
// keep the new record is attached to the row and later calls return the same object; without it
// the record is a temporary copy. A row outside the data gives an empty pointer.
clsMtlPtr frmGoods::RowGoods(int row, bool keep)
{
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return {};
    if (clsMtlPtr line = RowMtl(*grdPage, row))
        return line;
    auto line = std::make_shared<clsMtl>();
    UpdateGridRowToMtl(*grdPage, row, *line);
    if (keep)
        grdPage->SetRowObject<clsMtl>(row, line);
    return line;
}

QStringList frmGoods::SelectedCodes() const
{
    QStringList codes;
    const int col = grdPage->ColIndex(QStringLiteral("Code"));
    if (col < 0)
        return codes;
    // Fixed rows and stale indexes are filtered out, because the codes go on to commands such as
    // deletion.
    for (int i = 0; i < grdPage->SelectedRows(); ++i) {
        const int r = grdPage->SelectedRow(i, true);
        if (r >= grdPage->FixedRows() && r < grdPage->Rows())
            codes << grdPage->TextMatrix(r, col);
    }
    // When no row is selected, the current row counts as the selection, so a command still has a
    // goods to work on.
    if (codes.isEmpty() && grdPage->Row() >= grdPage->FixedRows() && grdPage->Row() < grdPage->Rows())
        codes << grdPage->TextMatrix(grdPage->Row(), col);
    return codes;
}

void frmGoods::AnnounceSelection() { emit CurrentGoodsChanged(SelectedCodes()); }

void frmGoods::grdPage_AfterRowColChange(int oldRow, int, int newRow, int)
{
    // Moving between columns of the same row changes nothing, so the tabs are not loaded again.
    // Header rows and rows past the end are ignored as well.
    if (newRow < grdPage->FixedRows() || newRow >= grdPage->Rows() || newRow == oldRow)
        return;
    try {
        m_curMtl = RowGoods(newRow);
        AnnounceSelection();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_AfterRowColChange"));
    }
}

void frmGoods::grdPage_KeyDown(int& keyCode, int)
{
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter || keyCode == 13) {
        // Zeroing the referenced key code is the VB way to swallow the key, so Enter picks the row
        // and does nothing else in the grid.
        keyCode = 0;
        PickRow(grdPage->Row());
    }
}

bool frmGoods::GridFindRow(const QString& colKey, const QString& value)
{
    const int col = grdPage->ColIndex(colKey);
    if (col < 0)
        return false;
    // Compares without regard to case and stops at the first match, which is selected and scrolled
    // into view.
    for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
        if (grdPage->TextMatrix(r, col).compare(value, Qt::CaseInsensitive) == 0) {
            grdPage->Select(r, col);
            grdPage->ShowCell(r, col);
            return true;
        }
    return false;
}

// Moves the form to a goods: its group is looked up in the database, the group's node is found in
// the tree and clicked, and then the row with the code is selected. Only the Code key is
// supported. Errors are logged here.
bool frmGoods::FindPos(const clsMtl& cMtl, const QString& colKey, bool showMsg)
{
    if (cMtl.Code.isEmpty() || colKey != QStringLiteral("Code"))
        return false;
    try {
        db::Connection* c = Connection();
        if (!c)
            return false;
        // The inner join leaves out a goods whose group does not exist, so that case ends like an
        // unknown code.
        db::RecordsetPtr rs = c->OpenRecordset(
            QStringLiteral("Select G.ID As GID From ") + kTable + QStringLiteral(" As C Inner Join ") + kGroupTable +
                QStringLiteral(" As G On C.GroupID = G.ID Where C.Code=?"),
            {cMtl.Code});
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        if (rs->Eof()) {
            if (showMsg)
                ui::MsgBox(QStringLiteral("没有可查询的数据！"), ui::vbExclamation);
            return false;
        }
        const long gid = long(rt::Val(rs->Text(QStringLiteral("GID"))));
        tree::Node node = FindNodeByDB(c, treeGroup, gid, QString(), 0);
        if (node.IsNothing())
            return false;
        treeGroup->SetSelectedItem(node);
        // Without this, a goods in the group already current would leave the grid as it is, since
        // treeGroup_NodeClick returns early for the same ID.
        m_curGroup = -2; // the click below always lists the group
        treeGroup_NodeClick(node);
        GridFindRow(QStringLiteral("Code"), cMtl.Code);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("FindPos"), QStringLiteral("clsMtl"));
    }
    return false;
}

// ---- the group tree ----

void frmGoods::treeGroup_Expand(const tree::Node& node)
{
    // Lower levels are loaded when a node is opened, with the same code display and permission
    // list as the top level.
    rt::PassOver([&] { LoadIndex(treeGroup, Connection(), node, 0, m_showCode != 0 ? 1 : 0, m_groupPermList); });
}

void frmGoods::treeGroup_NodeClick(const tree::Node& node)
{
    if (node.IsNothing() || !IsGroupNodeKey(node.Key()))
        return;
    const long id = NodeKeyID(node.Key());
    // Clicking the current group again keeps the list, including a search result in it. Callers
    // that need a fresh listing set m_curGroup to -2 first.
    if (id == m_curGroup)
        return;
    m_curGroup = id;
    bool top = true;
    QList<long> ids;
    if (db::Connection* c = Connection()) {
        if (const Result r = GroupWithDescendants(*c, kGroupTable, id, &ids, &top); !r) {
            WriteErrorLog(this, QStringLiteral("treeGroup_NodeClick"), r.reason);
            // If the sub-groups cannot be read, the list falls back to the goods directly in the
            // clicked group instead of widening to all.
            ids = {id};
            top = false;
        }
    }
    m_allGroups = top;
    // A top-level result means all groups, so no IDs are kept; the scope is either the flag or the
    // list, not both.
    m_nodeIndexs = top ? QList<long>() : ids;
    // The empty condition drops an earlier search: a newly clicked group is shown unfiltered.
    LoadMainRSToGrid({});
}

void frmGoods::treeGroup_OLEDragOver(const QMimeData* data, int& effect, int, int, double x, double y, int)
{
    rt::PassOver([&] {
        if (!data || !data->hasFormat(DragMimeType())) {
            // Effect 0 refuses the drop, and the highlight is removed so that no node looks like a
            // target for foreign data.
            effect = 0;
            treeGroup->SetDropHighlight(tree::Node());
            return;
        }
        IndexDragOver(treeGroup, x, y, effect);
    });
}

void frmGoods::treeGroup_OLEDragDrop(const QMimeData* data, int& effect, double x, double y)
{
    // The handler moves the goods itself by a database update and reloads the list, so the drag
    // source is told 0 and has nothing to do.
    effect = 0;
    // The highlighted node is what the operator saw as target, so it is read before the highlight
    // is cleared; the pointer position is only the fallback.
    tree::Node target = treeGroup->DropHighlight();
    if (target.IsNothing())
        target = treeGroup->HitTest(x, y);
    treeGroup->SetDropHighlight(tree::Node());
    if (!data || !data->hasFormat(DragMimeType()) || target.IsNothing() || !IsGroupNodeKey(target.Key()))
        return;
    // Lines: "frmGoods", the list's token, the table, the IDs.
    const QStringList parts = QString::fromUtf8(data->data(DragMimeType())).split(u'\n');
    // For goods 12 and 15 the four parts are "frmGoods", the token, "Pub_CJB" and "12,15". Their
    // order has to match the list that grdPage_StartDrag joins.
    if (parts.size() < 4 || parts[0] != QStringLiteral("frmGoods") || parts[1] != Token() || parts[2] != kTable)
        return;
    QList<long> ids;
    // Empty parts, text that is no number and IDs below 1 are skipped: "12,,x,-3,15" leaves 12 and
    // 15.
    for (const QString& p : parts[3].split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long id = p.toLong(&ok);
        if (ok && id > 0)
            ids << id;
    }
    const long group = NodeKeyID(target.Key());
    if (ids.isEmpty() || group == 0 || !MoveGoodsToGroup(ids, group))
        return;
    // The target group is selected and listed anew, so the operator sees the moved goods in their
    // new place. The -2 makes this work even when the target was already the current group.
    treeGroup->SetSelectedItem(target);
    m_curGroup = -2;
    treeGroup_NodeClick(target);
}

// Moves all the goods in one transaction. The first failed update ends the function before Commit,
// and the operator gets the database's message. True means that the commit succeeded.
bool frmGoods::MoveGoodsToGroup(const QList<long>& goodsIDs, long groupID)
{
    if (m_msgID != 0 && IsOperDeniedMsg(m_msgID, 3))
        return false;
    db::Connection* c = Connection();
    if (!c)
        return false;
    // The tree may be older than the database, for instance when another user deleted the group.
    // Checking first avoids goods that point to a group which no longer exists.
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From ") + kGroupTable + QStringLiteral(" Where ID=?"),
                                           {qlonglong(groupID)});
    if (!rs || rs->Eof())
        return false;
    // Releases the recordset before the transaction starts, so no open result is left on the
    // connection the updates use.
    rs.reset();
    db::Transaction tr(*c);
    for (long id : goodsIDs)
        if (!c->Execute(QStringLiteral("Update ") + kTable + QStringLiteral(" Set GroupID=? Where ID=?"),
                        {qlonglong(groupID), qlonglong(id)}, 600)) {
            // Kept in a variable because the log and the message box both need this text, and
            // later calls on the connection could replace it.
            const QString why = c->LastError();
            WriteErrorLog(this, QStringLiteral("treeGroup_OLEDragDrop"), why);
            ui::MsgBox(QStringLiteral("移动商品失败：") + why, ui::vbExclamation);
            return false;
        }
    if (!tr.Commit()) {
        ui::MsgBox(QStringLiteral("移动商品失败：") + c->LastError(), ui::vbExclamation);
        return false;
    }
    return true;
}

void frmGoods::grdPage_StartDrag(QMimeData* data, int& allowedEffects)
{
    QStringList ids;
    const int col = grdPage->ColIndex(QStringLiteral("ID"));
    // Without an ID column the loop does not run, ids stays empty, and the drag is refused below
    // like one without rows.
    for (int i = 0; col >= 0 && i < grdPage->SelectedRows(); ++i) {
        const int r = grdPage->SelectedRow(i, true);
        if (r >= grdPage->FixedRows() && r < grdPage->Rows()) {
            const long id = long(rt::Val(grdPage->TextMatrix(r, col)));
            if (id > 0)
                ids << QString::number(id);
        }
    }
    if (ids.isEmpty() || !data) {
        allowedEffects = 0;
        return;
    }
    data->setData(DragMimeType(),
                  (QStringList{QStringLiteral("frmGoods"), Token(), kTable, ids.join(u',')}).join(u'\n').toUtf8());
    gobjDragSource() = grdPage;
    // 2 is the OLE move effect; no other effect is offered for goods rows.
    allowedEffects = 2;
}

void frmGoods::GroupAdd(bool child)
{
    try {
        if (child)
            IndexAddEx(treeGroup, Connection(), 1);
        else
            IndexAdd(treeGroup, Connection(), 0);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrGroup_ButtonClick"));
    }
}

// Asks for a new name and writes it to the group table. The tree node changes only after the
// update succeeded, so tree and database do not drift apart when it fails.
void frmGoods::GroupRename()
{
    tree::Node node = treeGroup->SelectedItem();
    if (node.IsNothing() || !IsGroupNodeKey(node.Key()))
        return;
    if (IsOperDeniedMsg(kPermGroups, 3))
        return;
    const QString text = node.Text();
    const int bar = text.indexOf(u'|');
    const QString name = NodeName(text);
    bool ok = false;
    const QString answer = ui::Ui().InputBox(QStringLiteral("请输入目录 [") + name + QStringLiteral("] 的新名称："),
                                             QString(), name, &ok).trimmed();
    // A cancelled box, a name of blanks only and an unchanged name end here without a write.
    if (!ok || answer.isEmpty() || answer == name)
        return;
    db::Connection* c = Connection();
    if (!c)
        return;
    if (!c->Execute(QStringLiteral("Update ") + kGroupTable + QStringLiteral(" Set Name=? Where ID=?"),
                    {answer, qlonglong(NodeKeyID(node.Key()))})) {
        WriteErrorLog(this, QStringLiteral("tbrGroup_ButtonClick"), c->LastError());
        ui::MsgBox(QStringLiteral("修改分组失败：") + c->LastError(), ui::vbExclamation);
        return;
    }
    // The code in front of the bar is kept: "01|Drinks" renamed to "Food" has its bar at 2, keeps
    // the first three characters and becomes "01|Food".
    node.SetText(bar < 0 ? answer : text.left(bar + 1) + answer);
}

void frmGoods::tbrGroup_ButtonClick(cmdbars::ToolbarButton* button)
{
    // A null button gives an empty key, which matches no branch.
    const QString key = button ? button->Key().toLower() : QString();
    if (key == u"groupadd")
        GroupAdd(false);
    else if (key == u"groupaddchild")
        GroupAdd(true);
    else if (key == u"groupedit")
        GroupRename();
    else if (key == u"groupdel")
        ProcDelGroup();
    else if (key == u"open")
        emit LibraryCommand(QStringLiteral("Open"));
}

void frmGoods::tbrGroup_ButtonMenuClick(cmdbars::ButtonMenu* menu)
{
    const QString key = menu ? menu->Key().toLower() : QString();
    if (key == u"save")
        emit LibraryCommand(QStringLiteral("Save"));
    else if (key == u"impmtl")
        emit LibraryCommand(QStringLiteral("ImpMtl"));
}

void frmGoods::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        RunToolCommand(button ? button->Key() : QString());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

// The test for 0 comes first, so a form without a command number neither refuses nor shows a
// message.
bool frmGoods::Denied(int right) const { return m_msgID != 0 && IsOperDeniedMsg(m_msgID, right); }

// Maps toolbar keys to commands, in lower case. Rights are checked before a command is emitted: 2
// for adding and importing, 3 for changing the order, 4 for deleting and 6 for re-coding.
// RunEditCommand receives the emitted ones.
void frmGoods::RunToolCommand(const QString& keyText)
{
    const QString key = keyText.toLower();
    if (key == u"find") {
        RunSearch();
    } else if (key == u"advsql") {
        ProcAdvSearch();
    } else if (key == u"add" || key == u"addsame") {
        if (!Denied(2))
            emit EditCommandRequested(key == u"add" ? QStringLiteral("Add") : QStringLiteral("AddSame"), SelectedCodes());
    } else if (key == u"delete") {
        if (!Denied(4))
            emit EditCommandRequested(QStringLiteral("Delete"), SelectedCodes());
    } else if (key == u"import") {
        if (!Denied(2))
            emit EditCommandRequested(QStringLiteral("Import"), SelectedCodes());
    } else if (key == u"recode") {
        if (!Denied(6))
            emit EditCommandRequested(QStringLiteral("ReCode"), SelectedCodes());
    } else if (key == u"export") {
        ProcExport(this, grdPage, QStringLiteral("商品资料"));
    } else if (key == u"top" || key == u"bottom" || key == u"up" || key == u"down") {
        if (!Denied(3) && Connection())
            GridReOrderNo(grdPage, key, Connection(), kTable);
    } else if (key == u"set") {
        // Both rights are needed. The quiet check decides, and the second call reports the one
        // that is missing: with 1249 granted and 1073 denied, the message is for 1073.
        if (IsOperDenied(1249, 1) || IsOperDenied(1073, 1)) {
            IsOperDeniedMsg(IsOperDenied(1249, 1) ? 1249 : 1073, 1);
            return;
        }
        TypeSetWindow& dlg = Openers().TypeSet();
        if (dlg.Init(QString(), Connection(), QStringLiteral("Pub_TypeDetail"), true))
            dlg.Show(forms::vbModeless, ui::MainShell().OwnerWindow());
    } else if (key == u"exit") {
        Unload();
    }
}

void frmGoods::ShowPopupMenu(int menu)
{
    try {
        const QList<GoodsMenuEntry> entries = GoodsMenuEntries(menu);
        if (entries.isEmpty())
            return;
        // The bar is filled from GoodsMenuEntries and shown. The chosen entry comes back through
        // the Execute signal with its ID and ends in ProcMenuCommand, so IDs must agree between
        // the two.
        cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const GoodsMenuEntry& e : entries) {
            cmdbars::CommandBarControl* c = bar->Controls().Add(cmdbars::ControlButton, e.id, e.caption);
            c->SetBeginGroup(e.group);
        }
        bar->ShowPopup();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void frmGoods::CmdBars_Update(cmdbars::CommandBarControl* control)
{
    if (!control)
        return;
    // Entries 14 and 15 are switches; their tick mirrors the members that ProcMenuCommand toggles
    // and Form_Unload saves.
    if (control->Id() == 14)
        control->SetChecked(m_showCode != 0);
    else if (control->Id() == 15)
        control->SetChecked(m_expandAll != 0);
}

void frmGoods::ProcMenuCommand(int id)
{
    try {
        // The right an entry needs is looked up and checked before anything runs; 0 means that
        // none is needed. A new entry that changes data should get its right in GoodsMenuRight.
        if (const int right = GoodsMenuRight(id); right != 0 && Denied(right))
            return;
        db::Connection* c = Connection();
        switch (id) {
        case 1060:
            emit EditCommandRequested(QStringLiteral("Add"), SelectedCodes());
            break;
        case 1061:
            emit EditCommandRequested(QStringLiteral("Edit"), SelectedCodes());
            break;
        case 1062:
            emit EditCommandRequested(QStringLiteral("Delete"), SelectedCodes());
            break;
        case -2:
            // A failure is reported only with a reason; one with an empty text ends quietly.
            if (const Result r = GridBatchEdit(grdPage, kTable, kGroupTable); !r && !r.reason.isEmpty())
                ui::MsgBox(r.reason, ui::vbExclamation);
            break;
        case 8:
        case 1155: {
            // Only entry 8 needs this right. Entry 1155 opens the same dialog with 1 as its mode
            // and skips the check.
            if (id == 8 && IsOperDenied(kPermGoods, 5)) {
                ui::MsgBox(QStringLiteral("必须有商品审核权限才能设置显示隐藏列等操作,请联系管理员开通此权限!"), ui::vbExclamation);
                break;
            }
            auto* dlg = new dlgGridSet;
            // The dialog is modeless and outlives this block, so it deletes itself once it is
            // unloaded.
            connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
            dlg->Init(grdPage, kGridType, id == 1155 ? 1 : 0, nullptr);
            dlg->Show(forms::vbModeless, ui::MainShell().OwnerWindow());
            break;
        }
        case 1092:
            BuildPinYinCode(grdPage, kTable);
            break;
        case 9:
            ProcFindSame(QStringLiteral("Code"));
            break;
        case 10:
            ProcFindSame(QStringLiteral("Name"));
            break;
        case 12:
            emit EditCommandRequested(QStringLiteral("SyncName"), SelectedCodes());
            break;
        case 13:
            emit EditCommandRequested(QStringLiteral("SyncUnit"), SelectedCodes());
            break;
        case 14:
            // The new value applies to nodes loaded from now on; those already in the tree keep
            // their text until they are loaded again.
            m_showCode = m_showCode == 1 ? 0 : 1;
            break;
        case 15:
            m_expandAll = m_expandAll == 1 ? 0 : 1;
            break;
        case 18: {
            // The braces are needed because a jump to a later case may not pass these
            // initialisations. With one fixed row and no data, from is 1 and to is 0, so an empty
            // list is not renumbered.
            int from = grdPage->FixedRows(), to = grdPage->Rows() - 1;
            QString table = kTable;
            if (to >= from && c)
                if (const Result r = RefreshOrderNo(grdPage, from, to, true, c, table); !r && !r.reason.isEmpty())
                    ui::MsgBox(r.reason, ui::vbExclamation);
            break;
        }
        case 1:
            ProcInsertMtl();
            break;
        case 2:
            ProcReplaceMtl();
            break;
        case 1035:
            GroupAdd(false);
            break;
        case 1036:
            GroupAdd(true);
            break;
        case 1038:
            IndexReName(treeGroup, c, QString());
            break;
        case 1037:
            ProcDelGroup();
            break;
        case 1041:
        case 1042:
            IndexMoveUpDown(treeGroup, c, id == 1041 ? 0 : 1);
            break;
        case 1034:
            ShowGroupRights();
            break;
        case 11:
        case 17:
        case 1124:
        case 1125:
        case 1126:
        case 1127:
            RunDetailCommand(id);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcMenuCommand"), QString::number(id));
    }
}

// Replaces the list with goods that share a code or a name, within the operator's group rights.
// The remembered condition and group scope are untouched, so RefreshList goes back to the list
// shown before.
bool frmGoods::ProcFindSame(const QString& field)
{
    db::Connection* c = Connection();
    if (!c)
        return false;
    SqlCond s;
    if (!DuplicateStatement(kView, field, GetGroupPermSql(kGroupTable, QStringLiteral("GroupID"), 0, 0, 0), &s))
        return false;
    const bool loaded = LoadMtlRsToGrid(*grdPage, *c, s.text, s.params);
    grdPage->SetEditable(0);
    GridSetRowNo(grdPage);
    AnnounceSelection();
    return loaded;
}

// ---- search ----

void frmGoods::cmbField_Click()
{
    // Prepares the inputs for the chosen field in two steps: the column's data type decides
    // between date range and value, then the field's stored style decides between list and text
    // box. GetSearchCondition later reads m_searchField and m_searchKind.
    std::shared_ptr<clsGridDisp> disp = gGridDisps() ? gGridDisps()->ByType(kGridType) : nullptr;
    const QString caption = cmbField->Text();
    if (disp) {
        for (const clsGridCol& col : *disp) {
            if (col.Caption != caption)
                continue;
            rt::PassOver([&] {
                cmbValue->Clear();
                cmbValue->AddItem(QStringLiteral("所有"));
                const bool date = col.DataType == 7;
                for (forms::Control* c : std::initializer_list<forms::Control*>{lblStart, dtpStart, lblEnd, dtpEnd})
                    c->SetVisible(date);
                lblValue->SetVisible(!date);
                if (date) {
                    txtValue->SetVisible(false);
                    cmbValue->SetVisible(false);
                    // Kind 0 is a date range, kind 1 a list or text value.
                    m_searchKind = 0;
                } else {
                    LoadCmbList(cmbValue, col.Key, false);
                    // After a date field both value controls are hidden, so one has to come back;
                    // the text box is the default until the style is known.
                    if (!txtValue->Visible() && !cmbValue->Visible())
                        txtValue->SetVisible(true);
                    m_searchKind = 1;
                }
            });
            // Set outside the PassOver block, so the search uses the field chosen even when
            // filling its value list failed.
            m_searchField = col.Key;
            break;
        }
    }
    if (m_searchKind != 1 || m_searchField.isEmpty())
        return;
    rt::PassOver([&] {
        db::Connection* sys = gDbSys();
        // This return leaves only the lambda; text box and list then stay as the first step left
        // them.
        if (!sys)
            return;
        db::RecordsetPtr rs = sys->OpenRecordset(
            QStringLiteral("Select DBTblField.Style As Style From DBTblList Inner Join DBTblField On DBTblList.ID = "
                           "DBTblField.ObjID Where DBTblField.ObjID=? And DBTblField.Code=? Order By Row, Col"),
            {qlonglong(kGridType), m_searchField});
        if (!rs || rs->Eof())
            return;
        const bool list = rt::Val(rs->Text(QStringLiteral("Style"))) != 0;
        cmbValue->SetVisible(list);
        txtValue->SetVisible(!list);
        if (!list)
            txtValue->SetText(QString());
    });
}

SqlCond frmGoods::GetSearchCondition() const
{
    // The field name goes into the SQL text itself and cannot be passed as a parameter, so only a
    // plain name is accepted. Otherwise the condition is empty and the search lists the whole
    // group scope.
    if (m_searchField.isEmpty() || !IsPlainFieldName(m_searchField))
        return {};
    if (m_searchKind == 1) {
        if (cmbValue->Visible()) {
            // The index is -1 when the text was typed and not chosen from the list; there is no
            // item data to read then, and 0 is passed with the text.
            const int i = cmbValue->ListIndex();
            return ListSearchCond(m_searchField, cmbValue->Text(), i >= 0 ? cmbValue->ItemData(i) : 0);
        }
        return TextSearchCond(m_searchField, txtValue->Text());
    }
    return DateSearchCond(m_searchField, dtpStart->Value().toDateTime(), dtpEnd->Value().toDateTime());
}

void frmGoods::RunSearch() { LoadMainRSToGrid(GetSearchCondition()); }

void frmGoods::txtValue_KeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    rt::PassOver([&] { RunSearch(); });
}

void frmGoods::ProcAdvSearch()
{
    try {
        db::RecordsetPtr rs;
        // The condition 1=-1 is never true, so this gives the dialog the table's columns without
        // reading a row.
        if (db::Connection* c = Connection())
            rs = c->OpenRecordset(QStringLiteral("Select * From ") + kTable + QStringLiteral(" Where 1=-1"));
        dlgAdvSql* dlg = dlgAdvSql::instance();
        dlg->Init(kGridType, m_msgID, rs, kGroupTable);
        dlg->Show(forms::vbModal, ui::MainShell().OwnerWindow());
        // Any result but 1 leaves the current list as it is.
        if (dlg->mRet != 1)
            return;
        SqlCond cond;
        cond.text = dlg->mstrSqlCont;
        // A search confirmed without criteria becomes a condition that holds for every row, so the
        // query still gets a condition text that can follow its Where part.
        if (cond.IsEmpty())
            cond.text = QStringLiteral("and 1=1");
        LoadMainRSToGrid(cond);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcAdvSearch"));
    }
}

// ---- hand-over ----

void frmGoods::HandOver(const clsMtlPtr& line)
{
    // Gives one record to the opener. The cast yields null without an opener or when it is no
    // GoodsReceiver, and then nothing happens. The edit-text-box mode is tested first; after that
    // an opener named frmGoods takes the goods as a component and any other opener as a new line.
    GoodsReceiver* receiver = dynamic_cast<GoodsReceiver*>(m_parent.data());
    if (!receiver || !line)
        return;
    if (m_editTextBox == 1)
        receiver->SetMtl(*line);
    else if (m_parent->Name() == QStringLiteral("frmGoods"))
        receiver->InsertMtlBom(*line);
    else
        receiver->InsertMtl(*line);
}

void frmGoods::PickRow(int row)
{
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    // Without an opener to hand over to, a double click or Enter means editing the goods.
    if (m_type != 1 || !m_parent) {
        emit EditCommandRequested(QStringLiteral("Edit"), SelectedCodes());
        return;
    }
    try {
        // The record is kept on the row, so the price set next stays with it if the row is picked
        // again. InsertMtlBom takes it by non-const reference and may therefore change the kept
        // record.
        clsMtlPtr line = RowGoods(row, true);
        line->SetOriginPrice(line->SalePrice);
        HandOver(line);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_DblClick"));
    }
}

void frmGoods::ProcInsertMtl()
{
    try {
        // The row numbers are collected before the first insertion, because a receiver can show
        // messages or run code that changes the selection while the loop is under way.
        std::vector<int> rows;
        for (int i = 0; i < grdPage->SelectedRows(); ++i)
            rows.push_back(grdPage->SelectedRow(i, true));
        for (int r : rows)
            if (clsMtlPtr line = RowGoods(r, true)) {
                // Looked up again for each line instead of once, because the opener may be gone
                // after an earlier insertion.
                GoodsReceiver* receiver = dynamic_cast<GoodsReceiver*>(m_parent.data());
                if (!receiver)
                    return;
                if (m_parent->Name() == QStringLiteral("frmGoods"))
                    receiver->InsertMtlBom(*line);
                else
                    receiver->InsertMtl(*line);
            }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcInsertMtl"));
    }
}

void frmGoods::ProcReplaceMtl()
{
    try {
        if (grdPage->SelectedRows() < 1)
            return;
        // Only the first selected row is used, since the opener has one current line to replace. A
        // missing receiver or an invalid row does nothing.
        GoodsReceiver* receiver = dynamic_cast<GoodsReceiver*>(m_parent.data());
        if (clsMtlPtr line = RowGoods(grdPage->SelectedRow(0, true), true); line && receiver)
            receiver->ReplaceMtl(*line);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcReplaceMtl"));
    }
}

// The receiver interface has no result here and the row flag has no meaning for this list; callers
// that need to know the outcome use InsertMtlChecked.
void frmGoods::InsertMtl(const clsMtl& tMtl, bool) { InsertMtlChecked(tMtl); }

// Adds a goods to the database and then to the grid. A code already in the table is refused with a
// message. False means refused or failed.
bool frmGoods::InsertMtlChecked(const clsMtl& tMtl)
{
    try {
        db::Connection* c = Connection();
        if (!c || tMtl.Code.isEmpty())
            return false;
        db::RecordsetPtr rs =
            c->OpenRecordset(QStringLiteral("Select ID From ") + kTable + QStringLiteral(" Where Code=?"), {tMtl.Code});
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        if (!rs->Eof()) {
            ui::MsgBox(QStringLiteral("编码") + tMtl.Code + QStringLiteral("已经存在，请重新输入!"), ui::vbOKOnly);
            return false;
        }
        // The caller's record is const and stays unchanged. The copy gets ID 0, so it does not
        // carry the identity of the goods it was taken from.
        clsMtlPtr line = tMtl.Clone();
        line->ID = 0;
        const tree::Node sel = treeGroup->SelectedItem();
        if (!sel.IsNothing())
            line->GroupName = NodeName(sel.Text());
        if (line->GroupID == 0)
            line->GroupID = int(qMax(0L, m_curGroup));
        // Written before the row is added, so a refused goods does not appear in the list.
        if (const Result r = AddEditMtl(*line); !r) {
            if (!r.reason.isEmpty())
                ui::MsgBox(r.reason, ui::vbExclamation);
            return false;
        }
        const int row = GridInsertRow(grdPage, true);
        const bool ok = UpdateMtlToGrid(*grdPage, line, row, false);
        GridSetRowNo(grdPage);
        return ok;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("InsertMtl"));
        return false;
    }
}

bool frmGoods::InsertMtlBom(clsMtl& tMtl)
{
    // A goods cannot be a component of itself. Codes are compared without regard to case, so "a01"
    // is refused under "A01".
    if (m_curMtl && m_curMtl->Code.compare(tMtl.Code, Qt::CaseInsensitive) == 0) {
        ui::MsgBox(QStringLiteral("编码【") + tMtl.Code + QStringLiteral("】 跟主编码相同，请重新选择!"), ui::vbExclamation);
        return false;
    }
    // The receiver set in the constructor passes the component to the tabs, and their answer goes
    // back to the picker's call.
    if (!m_bomReceiver)
        return false;
    return m_bomReceiver(tMtl);
}

// Opens a second goods form as picker for components. Its opener is this form, which is named
// frmGoods, so its hand-over ends in InsertMtlBom here. It is modeless, so several components can
// be picked in a row.
void frmGoods::ProcSelectBomMtl(const clsMtlPtr& current)
{
    auto* picker = new frmGoods;
    // Deletion is left to the Unloaded signal, so closing the window does not delete the object
    // while the form is still unloading.
    picker->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(picker, &forms::Form::Unloaded, picker, &QObject::deleteLater);
    // The picker has no Qt parent, so it has to be told when its opener is destroyed; otherwise it
    // would stay open with nobody to receive the goods.
    connect(this, &QObject::destroyed, picker, &QObject::deleteLater);
    picker->Init(1, this, current);
    picker->Show(forms::vbModeless, ui::MainShell().OwnerWindow());
}

// ---- layout ----

void frmGoods::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutControls();
}

// Places everything in twips from the current size: tree at the left, then command bar, search
// row, grid and tabs from top to bottom.
void frmGoods::LayoutControls()
{
    // A resize can arrive while the constructor is still creating the controls, so the layout
    // waits until they exist.
    if (!m_treeCtl || !m_gridCtl || !m_detailCtl)
        return;
    // The lower limits keep the sizes below positive in a very small window; the controls then run
    // past its edge.
    const int w = qMax(6000, ui::ToTwips(width()));
    const int h = qMax(4500, ui::ToTwips(height()));
    const int barH = ui::ToTwips(qMax(m_groupBarCtl->View() ? m_groupBarCtl->View()->sizeHint().height() : 24, 24));
    // The tree takes a quarter of the width up to 3300: a width of 18000 gives 3300, a width of
    // 6000 gives 1500.
    const int leftW = qMin(3300, w / 4);
    m_groupBarCtl->Move(0, 0, leftW, barH);
    m_treeCtl->Move(0, barH, leftW, qMax(300, h - barH));
    const int x = leftW + 60;
    const int rw = w - x;
    m_topBarCtl->Move(x, 0, rw, barH);
    int y = barH + 60;
    lblField->Move(x, y + 60, 900, 300);
    cmbField->Move(x + 900, y, 1800, 330);
    lblValue->Move(x + 2800, y + 60, 1500, 300);
    // Text box and list share one place, and the date controls further on overlap the same
    // stretch; visibility, not position, separates them.
    txtValue->Move(x + 4300, y, 2400, 330);
    cmbValue->Move(x + 4300, y, 2400, 330);
    lblStart->Move(x + 2800, y + 60, 1000, 300);
    dtpStart->Move(x + 3800, y, 1500, 330);
    lblEnd->Move(x + 5400, y + 60, 1000, 300);
    dtpEnd->Move(x + 6400, y, 1500, 330);
    m_findBarCtl->Move(x + 8000, y - 90, 2400, barH);
    chkShowCK->Move(x + 10500, y, 2000, 330);
    y += qMax(420, barH - 60);
    const int rest = h - y;
    // The grid gets three fifths of what is left. With a height of 10200 and bars of 360, y is 840
    // and rest 9360, so the grid is 5616 high and the tabs start at 6516 with 3684.
    const int gridH = qMax(900, rest * 3 / 5);
    m_gridCtl->Move(x, y, rw, gridH);
    m_detailCtl->Move(x, y + gridH + 60, rw, qMax(300, rest - gridH - 60));
}
