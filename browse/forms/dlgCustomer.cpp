/*
 * Shows the rows of one database table in a list, with group and navigation trees at the left, a
 * search bar above and a detail pane below; a numeric type decides which definition row names the
 * table. The constructor makes the widgets and wires their signals. Init or InitEx then reads the
 * table names and grid type into the fields, setters may change some of them, and Form_Load lays
 * out the grids from these fields. LoadList turns a condition into rows and resets the current
 * record. Form_Unload stores the check boxes and pane sizes for the next opening.
 */
#include "browse/forms/dlgCustomer.h"
#include "browse/BrowseList.h"
#include "controls/PanePos.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "platform/forms/Stacks.h"
#include "platform/ui/Dialogs.h"
#include "grids/GridAuth.h"
#include "grids/GridSetup.h"
#include "grids/GridSum.h"
#include "grids/GridText.h"
#include "lookup/BillServices.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/listview/ListView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/Elastic.h"
#include "platform/panes/ElasticModel.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Shell.h"
#include <QDate>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("dlgCustomer");

// A row of hosted widgets laid side by side.
QWidget* Strip(std::initializer_list<QWidget*> widgets)
{
    // Null entries are skipped, and the closing stretch takes the spare width so the controls stay
    // packed at the left.
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    for (QWidget* c : widgets)
        if (c)
            l->addWidget(c);
    l->addStretch(1);
    return w;
}

// Null is read as empty text, so a null column and an empty one give the same number.
long NumberOf(const QVariant& v) { return long(rt::Val(v.isNull() ? QString() : v.toString())); }

} // namespace

// The widgets come first, since the connections below take the models they create. Nothing here
// may depend on the browse type: Init has not run yet, so whatever follows the grid type or the
// table waits for InitDisp at load.
dlgCustomer::dlgCustomer(QWidget* parent) : forms::Form(kForm, parent)
{
    Move(0, 0, 16500, 10500);
    BuildWidgets();
    connect(this, &forms::Form::LoadEvent, this, &dlgCustomer::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgCustomer::Form_Unload);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgCustomer::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::AfterEdit, this, &dlgCustomer::grdPage_AfterEdit);
    connect(grdPage, &grid::GridModel::DblClick, this, &dlgCustomer::grdPage_DblClick);
    connect(grdPage, &grid::GridModel::KeyDown, this, &dlgCustomer::grdPage_KeyDown);
    connect(grdPage, &grid::GridModel::KeyUp, this, &dlgCustomer::grdPage_KeyUp);
    connect(grdPage, &grid::GridModel::AfterRowColChange, this, &dlgCustomer::grdPage_AfterRowColChange);
    connect(grdPage, &grid::GridModel::AfterUserResize, this, &dlgCustomer::grdPage_AfterUserResize);
    connect(grdPage, &grid::GridModel::StartDrag, this, &dlgCustomer::grdPage_StartDrag);
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgCustomer::grdPage_MouseDown);
    // Closing a cell's drop-down list ends the edit at once, without a further Enter.
    connect(grdPage, &grid::GridModel::ComboCloseUp, this, [](int, int, bool& finish) { finish = true; });
    // Command bar clicks reach WinCmdMsg by their id; an event without a control arrives as 0.
    connect(CmdBars, &cmdbars::CommandBars::Execute, this,
            [this](cmdbars::CommandBarControl* control) { WinCmdMsg(control ? control->Id() : 0); });
    connect(CmdBars, &cmdbars::CommandBars::Update, this, &dlgCustomer::CmdBars_Update);
    // Connected after BuildWidgets, so setting the pane sizes there does not call the arranging
    // methods on a half-built form.
    connect(elcLeft, &panes::ElasticModel::Layout, this, &dlgCustomer::ArrangeLeftPane);
    connect(elcMain, &panes::ElasticModel::Layout, this, &dlgCustomer::ArrangeMainPane);
    SetupProp();
    SetupNav();
}

dlgCustomer::~dlgCustomer() = default;

// Creates the models and their views, then fits the views into nested panes from the inside out.
// The models have the form as parent; the grid, tree and tool bar views are made without one and
// placed in a pane further down, so a new view needs both its Host call and a place in a pane.
void dlgCustomer::BuildWidgets()
{
    CmdBars = new cmdbars::CommandBars(this);
    new cmdbars::CommandBarsView(CmdBars, this);

    // Left: the group tree with its tool bar, the navigation tree.
    tbrGroup = new cmdbars::Toolbar(QStringLiteral("tbrGroup"), this);
    auto* tbrGroupView = new cmdbars::ToolbarView(tbrGroup);
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrGroup"), tbrGroupView, tbrGroup);
    treeGroup = new tree::TreeModel(this);
    // The selected node stays highlighted while the focus is in the list, so the operator still
    // sees which group is chosen.
    treeGroup->SetHideSelection(false);
    // Manual mode leaves a drop on a group to the form's own code instead of the tree.
    treeGroup->SetOLEDropMode(tree::ccOLEDropManual);
    treeGroupView = new tree::TreeView(treeGroup);
    Host(QStringLiteral("TreeView"), QStringLiteral("treeGroup"), treeGroupView, treeGroup);
    chkSqlUnion = Create<forms::CheckBox>(QStringLiteral("chkSqlUnion"));
    chkSqlUnion->SetCaption(QStringLiteral("组合导航"));
    treeNavigate = new tree::TreeModel(this);
    treeNavigate->SetHideSelection(false);
    treeNavigateView = new tree::TreeView(treeNavigate);
    Host(QStringLiteral("TreeView"), QStringLiteral("treeNavigate"), treeNavigateView, treeNavigate);
    lblNav = Create<forms::Label>(QStringLiteral("lblNav"));

    // Top: the record commands, the search bar.
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    auto* tbrTopView = new cmdbars::ToolbarView(tbrTop);
    // Kept in a field because InitDisp hides this view when the top tool bar is switched off.
    m_tbrTopView = tbrTopView;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), tbrTopView, tbrTop);
    lblField = Create<forms::Label>(QStringLiteral("lblField"));
    lblField->SetCaption(QStringLiteral("查询字段"));
    cmbField = Create<forms::ComboBox>(QStringLiteral("cmbField"));
    cmbField->SetStyle(forms::ComboBox::vbComboDropdownList);
    lblValue = Create<forms::Label>(QStringLiteral("lblValue"));
    lblValue->SetCaption(QStringLiteral("查询内容"));
    txtValue = Create<forms::TextBox>(QStringLiteral("txtValue"));
    cmbValue = Create<forms::ComboBox>(QStringLiteral("cmbValue"));
    // txtValue and cmbValue are neighbours in the search strip; the combo box starts hidden, so
    // only the text box shows at first.
    cmbValue->SetVisible(false);
    lblStart = Create<forms::Label>(QStringLiteral("lblStart"));
    lblStart->SetCaption(QStringLiteral("起始日期："));
    dtpStart = Create<forms::DTPicker>(QStringLiteral("dtpStart"));
    lblEnd = Create<forms::Label>(QStringLiteral("lblEnd"));
    lblEnd->SetCaption(QStringLiteral("终止日期："));
    dtpEnd = Create<forms::DTPicker>(QStringLiteral("dtpEnd"));
    // The date range starts hidden too, but InitDisp gives it values all the same, so it is filled
    // by the time it is shown.
    for (forms::Control* c : std::initializer_list<forms::Control*>{lblStart, dtpStart, lblEnd, dtpEnd})
        c->SetVisible(false);
    tbrFind = new cmdbars::Toolbar(QStringLiteral("tbrFind"), this);
    auto* tbrFindView = new cmdbars::ToolbarView(tbrFind);
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrFind"), tbrFindView, tbrFind);
    cmbFile = Create<forms::ComboBox>(QStringLiteral("cmbFile"));
    cmbFile->SetVisible(false);
    cmdReadCard = Create<forms::CommandButton>(QStringLiteral("cmdReadCard"));
    cmdReadCard->SetCaption(QStringLiteral("读卡"));
    cmdReadCard->SetVisible(false);
    chkSelType = Create<forms::CheckBox>(QStringLiteral("chkSelType"));
    chkSelType->SetCaption(QStringLiteral("模糊查询"));
    chkShowSelGroup = Create<forms::CheckBox>(QStringLiteral("chkShowSelGroup"));
    chkShowSelGroup->SetCaption(QStringLiteral("仅当前分组"));
    chkShowSum = Create<forms::CheckBox>(QStringLiteral("chkShowSum"));
    chkShowSum->SetCaption(QStringLiteral("显示合计"));
    chkShowPropSum = Create<forms::CheckBox>(QStringLiteral("chkShowPropSum"));
    chkShowPropSum->SetCaption(QStringLiteral("明细合计"));

    // The list and its totals.
    grdPage = new grid::GridModel(this);
    grdPage->SetSelectionMode(grid::selListBox);
    grdPageView = new grid::GridView(grdPage);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), grdPageView, grdPage);
    grdSum = new grid::GridModel(this);
    auto* grdSumView = new grid::GridView(grdSum);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdSum"), grdSumView, grdSum);

    // The detail pane: tab strips, its tool bars, the pages.
    TabProp = new panes::TabModel(this);
    auto* tabView = new panes::TabControl(TabProp);
    Host(QStringLiteral("TabStrip"), QStringLiteral("TabProp"), tabView, TabProp);
    TabPropEx = new panes::TabModel(this);
    auto* tabExView = new panes::TabControl(TabPropEx);
    Host(QStringLiteral("TabStrip"), QStringLiteral("TabPropEx"), tabExView, TabPropEx);
    tabExView->setVisible(false);
    tbrPropEx = new cmdbars::Toolbar(QStringLiteral("tbrPropEx"), this);
    auto* tbrPropExView = new cmdbars::ToolbarView(tbrPropEx);
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrPropEx"), tbrPropExView, tbrPropEx);
    tbrProp = new cmdbars::Toolbar(QStringLiteral("tbrProp"), this);
    auto* tbrPropView = new cmdbars::ToolbarView(tbrProp);
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrProp"), tbrPropView, tbrProp);
    grdProp = new grid::GridModel(this);
    auto* grdPropView = new grid::GridView(grdProp);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdProp"), grdPropView, grdProp);
    grdPropSum = new grid::GridModel(this);
    auto* grdPropSumView = new grid::GridView(grdPropSum);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPropSum"), grdPropSumView, grdPropSum);
    grdPropEx = new grid::GridModel(this);
    auto* grdPropExView = new grid::GridView(grdPropEx);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPropEx"), grdPropExView, grdPropEx);
    // Hidden at first, and its row in elcGrid gets height 1 below, so no gap is left above
    // grdProp.
    grdPropExView->setVisible(false);
    grdPropPic = new grid::GridModel(this);
    auto* grdPropPicView = new grid::GridView(grdPropPic);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPropPic"), grdPropPicView, grdPropPic);
    lstProp = new listview::ListViewModel(this);
    auto* lstPropView = new listview::ListView(lstProp);
    Host(QStringLiteral("ListView"), QStringLiteral("lstProp"), lstPropView, lstProp);
    rtfProp = Create<forms::TextBox>(QStringLiteral("rtfProp"));
    rtfProp->SetMultiLine(true);
    picPhoto = Create<forms::PictureBox>(QStringLiteral("picPhoto"));
    WebBrowser1 = new QTextBrowser;
    Host(QStringLiteral("WebBrowser"), QStringLiteral("WebBrowser1"), WebBrowser1);
    fraPropInput = new QWidget;
    Host(QStringLiteral("PictureBox"), QStringLiteral("fraPropInput"), fraPropInput);

    // The panes.
    elcGridEx = new panes::ElasticModel(this);
    elcGridEx->SetGridRows(2);
    elcGridEx->SetGridCols(1);
    auto* gridEx = new panes::Elastic(elcGridEx);
    gridEx->SetCellWidget(0, 0, grdPageView);
    gridEx->SetCellWidget(1, 0, grdSumView);
    elcGridEx->SetRowHeight(1, 1);

    // Three detail grids one above the other: grdPropEx, grdProp and grdPropSum. The outer two
    // rows start at height 1, so at first grdProp alone fills the page.
    elcGrid = new panes::ElasticModel(this);
    elcGrid->SetGridRows(3);
    elcGrid->SetGridCols(1);
    auto* gridPane = new panes::Elastic(elcGrid);
    gridPane->SetCellWidget(0, 0, grdPropExView);
    gridPane->SetCellWidget(1, 0, grdPropView);
    gridPane->SetCellWidget(2, 0, grdPropSumView);
    elcGrid->SetRowHeight(0, 1);
    elcGrid->SetRowHeight(2, 1);

    elcLstPic = new panes::ElasticModel(this);
    elcLstPic->SetGridRows(2);
    elcLstPic->SetGridCols(1);
    auto* picPane = new panes::Elastic(elcLstPic);
    picPane->SetCellWidget(0, 0, grdPropPicView);
    picPane->SetCellWidget(1, 0, lstPropView);
    elcLstPic->SetRowHeight(0, 1);

    // A stacked widget numbers its pages in the order they are added, so a page put in between
    // would shift the numbers of those after it; new pages belong at the end.
    stkProp = new QStackedWidget;
    stkProp->addWidget(gridPane);                               // 0 detail grids
    stkProp->addWidget(picPane);                                // 1 pictures and files
    stkProp->addWidget(rtfProp->View());                      // 2 remark
    stkProp->addWidget(WebBrowser1);                            // 3 thumbnail page
    stkProp->addWidget(fraPropInput);                           // 4 input controls
    stkProp->addWidget(forms::StackedColumn({tbrPropView, picPhoto->View()}, 1)); // 5 picture
    QWidget* propPane = forms::StackedColumn({tabView, tabExView, tbrPropExView, stkProp}, 3);

    // All search controls share one strip. A hidden widget takes no room in a box layout, so the
    // text box, the combo box and the date range can stand in for one another without leaving
    // holes.
    QWidget* search = Strip({lblField->View(), cmbField->View(), lblValue->View(), txtValue->View(),
                             cmbValue->View(), lblStart->View(), dtpStart->View(), lblEnd->View(),
                             dtpEnd->View(), tbrFindView, chkSelType->View(), chkShowSelGroup->View(),
                             chkShowSum->View(), chkShowPropSum->View(), cmbFile->View(), cmdReadCard->View()});

    // The top row is fixed, so a change in the window's height goes to the list and the detail
    // pane. Its 900 holds the tool bar and the search strip. Row 2, the detail pane, is the height
    // Form_Unload stores.
    elcRight = new panes::ElasticModel(this);
    elcRight->SetGridRows(3);
    elcRight->SetGridCols(1);
    auto* right = new panes::Elastic(elcRight);
    right->SetCellWidget(0, 0, forms::StackedColumn({tbrTopView, search}, -1));
    right->SetCellWidget(1, 0, gridEx);
    right->SetCellWidget(2, 0, propPane);
    elcRight->SetFixed(panes::elcRowHeight, 0, true);
    elcRight->SetRowHeight(0, 900);
    elcRight->SetRowHeight(1, 5200);
    elcRight->SetRowHeight(2, 3600);

    // The label row starts practically closed, at height 1. Row 1, the group tree with its tool
    // bar and check box, is the height Form_Unload stores.
    elcLeft = new panes::ElasticModel(this);
    elcLeft->SetGridRows(3);
    elcLeft->SetGridCols(1);
    auto* left = new panes::Elastic(elcLeft);
    left->SetCellWidget(0, 0, lblNav->View());
    left->SetCellWidget(1, 0, forms::StackedColumn({tbrGroupView, treeGroupView, chkSqlUnion->View()}, 1));
    left->SetCellWidget(2, 0, treeNavigateView);
    elcLeft->SetRowHeight(0, 1);

    elcMain = new panes::ElasticModel(this);
    elcMain->SetGridRows(1);
    elcMain->SetGridCols(2);
    elcMain->SetAlign(panes::elcAlignClient);
    auto* main = new panes::Elastic(elcMain, this);
    main->SetCellWidget(0, 0, left);
    main->SetCellWidget(0, 1, right);
    // The two columns add up to 16300, just under the width of 16500 the constructor gives the
    // form.
    elcMain->SetColWidth(0, 3300);
    elcMain->SetColWidth(1, 13000);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(main);
}

// ---- set-up ---------------------------------------------------------------------

void dlgCustomer::ReadDefinition(db::Recordset& rs, const QString& field, QString& into)
{
    // A column the definition table does not have leaves the target as it was, so a caller can set
    // a default first and read tables with different columns. A column that exists but is null
    // does overwrite the target, with an empty string.
    if (!rs.HasField(field))
        return;
    const QVariant v = rs.Value(field);
    into = v.isNull() ? QString() : v.toString();
}

void dlgCustomer::ReadDefinition(db::Recordset& rs, const QString& field, long& into)
{
    // Numbers follow the same rule. With mlngGridType at 15, a row without a GridType column
    // leaves 15, while a GridType of 4 replaces it.
    if (!rs.HasField(field))
        return;
    into = NumberOf(rs.Value(field));
}

// Reads the definition of type lType from SoftParm. It has to run before the form loads and before
// the setters for navigation, detail pane, extra condition and hidden tool bar, because it resets
// all four near its end. Type 0 stores the type, the caller and the grid type a caller brings,
// then returns before those resets and before InitDBTbl.
void dlgCustomer::Init(long lType, forms::Form* frmP)
{
    mlngSoftID = lType;
    mfrmParent = frmP;
    // Only a default for a form opened by a caller: type 5 gives grid type 15, and a GridType
    // column in the definition row then replaces it.
    if (frmP)
        mlngGridType = lType + 10;
    if (lType == 0)
        return;
    if (db::Connection* sys = gDbSys()) {
        if (db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From SoftParm Where SoftID=?"), {qlonglong(lType)});
            rs && !rs->Eof()) {
            ReadDefinition(*rs, QStringLiteral("Caption"), mstrCaption);
            ReadDefinition(*rs, QStringLiteral("TableGroup"), mstrTableGroup);
            ReadDefinition(*rs, QStringLiteral("TableName"), mstrTableName);
            ReadDefinition(*rs, QStringLiteral("ViewName"), mstrViewName);
            ReadDefinition(*rs, QStringLiteral("ParentKey"), mstrParentKey);
            ReadDefinition(*rs, QStringLiteral("GridType"), mlngGridType);
            mstrTabPropTable = QStringLiteral("TabPropInfo");
            ReadDefinition(*rs, QStringLiteral("StrNavIndex"), mstrNavIndex);
        }
    }
    mbShowNav = true;
    mbShowProp = true;
    mstrSqlCont.clear();
    mlngHideToolBar = 0;
    InitDBTbl();
}

// Does the work of Init from a definition table the caller names, matched on its ID column. An
// empty strTable becomes TypeList in the caller's variable as well, since it is passed by
// reference. Navigation is switched off here, so Form_Load fills the list itself.
void dlgCustomer::InitEx(long lType, QString& strTable, forms::Form* frmP)
{
    mlngSoftID = lType;
    mfrmParent = frmP;
    if (frmP)
        mlngGridType = lType + 10;
    if (lType == 0)
        return;
    if (strTable.isEmpty())
        strTable = QStringLiteral("TypeList");
    db::Connection* sys = gDbSys();
    // The definition table comes from the program; a name that is not a
    // plain one reads nothing.
    if (sys && IsBrowseName(strTable)) {
        if (db::RecordsetPtr rs =
                sys->OpenRecordset(QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where ID=?"), {qlonglong(lType)});
            rs && !rs->Eof()) {
            // Name is the caption to start with; for DBTblList and OrderList the Caption column
            // replaces it below if the table has one.
            ReadDefinition(*rs, QStringLiteral("Name"), mstrCaption);
            ReadDefinition(*rs, QStringLiteral("TableGroup"), mstrTableGroup);
            mstrDefTable = strTable;
            const bool order = strTable == QLatin1String("OrderList");
            // These two tables use tblName, TableView and TGField where the others use TableName,
            // ViewName and ParentKey. OrderList also brings an order type and its own navigation
            // index.
            if (strTable == QLatin1String("DBTblList") || order) {
                if (order)
                    ReadDefinition(*rs, QStringLiteral("OrderType"), mlngOrderType);
                ReadDefinition(*rs, QStringLiteral("Caption"), mstrCaption);
                ReadDefinition(*rs, QStringLiteral("TGField"), mstrParentKey);
                ReadDefinition(*rs, QStringLiteral("tblName"), mstrTableName);
                ReadDefinition(*rs, QStringLiteral("TableView"), mstrViewName);
                // TGField serves twice, as parent key and as group field. InitDBTbl may read
                // mstrTGField again from DBTblList, which leaves the parent key as set here.
                ReadDefinition(*rs, QStringLiteral("TGField"), mstrTGField);
                if (order)
                    ReadDefinition(*rs, QStringLiteral("StrNavIndex"), mstrNavIndex);
            } else {
                ReadDefinition(*rs, QStringLiteral("ParentKey"), mstrParentKey);
                ReadDefinition(*rs, QStringLiteral("TableName"), mstrTableName);
                ReadDefinition(*rs, QStringLiteral("ViewName"), mstrViewName);
            }
            ReadDefinition(*rs, QStringLiteral("GridType"), mlngGridType);
            ReadDefinition(*rs, QStringLiteral("GridTypeG"), mlngGridTypeG);
        }
    }
    mstrTabPropTable = QStringLiteral("TabPropInfo");
    mbShowNav = false;
    mbShowProp = true;
    mstrSqlCont.clear();
    mlngHideToolBar = 0;
    InitDBTbl();
}

// A second pass over the definition, by grid type: values in the matching DBTblList row win over
// those Init or InitEx has read, nulls included. A message id given through SetMsgID therefore has
// to come after Init. Without a system database, below version 2 or without a matching row, the
// earlier values stand.
void dlgCustomer::InitDBTbl()
{
    // Copied ahead of the early returns, so it holds the grid type even when no row is read.
    mlngGridTypeBase = mlngGridType;
    db::Connection* sys = gDbSys();
    if (!sys || GetSysVer(sys) < 2)
        return;
    db::RecordsetPtr rs =
        sys->OpenRecordset(QStringLiteral("Select * From DBTblList Where GridType=?"), {qlonglong(mlngGridType)});
    if (!rs || rs->Eof())
        return;
    ReadDefinition(*rs, QStringLiteral("StrNavIndex"), mstrNavIndex);
    ReadDefinition(*rs, QStringLiteral("MsgID"), mlngMsgID);
    ReadDefinition(*rs, QStringLiteral("RptFileName"), mstrRptFileName);
    ReadDefinition(*rs, QStringLiteral("TGField"), mstrTGField);
    ReadDefinition(*rs, QStringLiteral("PropIDList"), mstrPropIDList);
}

// Joins the table names with a bar between them: A, B and C give A|B|C, and an empty collection
// gives an empty string.
QString dlgCustomer::GetTablePropList() const
{
    QString out;
    for (const clsPropPtr& p : mColProp.Items()) {
        if (out.isEmpty())
            out = p->TableName;
        else
            out += QLatin1Char('|') + p->TableName;
    }
    return out;
}

// Until Form_Load has set mDbAdo, the session's connection serves instead. The result can still be
// null, which the callers here test.
db::Connection* dlgCustomer::Db() const { return mDbAdo ? mDbAdo : gDbAdo(); }

// The grid only has to stand on a data row; the record read is the one in mlngCurID, so the text
// follows the current record and not the row number. It is fetched afresh and stays in mAdoRs.
// Without a data row, a connection or a record the result is empty.
QString dlgCustomer::GetDetailInfo()
{
    const int r = grdPage->Row();
    if (r < grdPage->FixedRows() || r >= grdPage->Rows())
        return {};
    db::Connection* c = Db();
    if (!c)
        return {};
    mAdoRs = OpenRsByID(int(mlngCurID), c, mstrTableName);
    if (!mAdoRs || mAdoRs->Eof())
        return {};
    return GetTextFromRs(mlngGridType, *mAdoRs, 0).toString();
}

// ---- load and unload ------------------------------------------------------------

QString dlgCustomer::PaneName(const char* pane) const
{
    // Each grid type gets its own stored pane sizes, for instance dlgCustomer6020elcMain for grid
    // type 6020.
    return kForm + QString::number(mlngGridType) + QLatin1String(pane);
}

// The connection has to be set before InitDisp, which with navigation on ends in InitNav.
// m_formLoaded turns true only when everything is in place, so code that tests it can tell events
// raised during loading from the operator's own.
void dlgCustomer::Form_Load()
{
    m_formLoaded = false;
    mDbAdo = gDbAdo();
    m_keyEnter = GetRegSetting(QStringLiteral("KeyEnter"), 0).toInt();
    // The employees' years and the premises' state, once a day, before the
    // list (which InitDisp may load already) shows them.
    RunDailyCalcOnLoad();
    InitDisp();
    // F3 puts the focus into the search value.
    CmdBars->KeyBindings().Add(0, 114, 65532);
    // Without navigation InitNav is not called, so the list is filled here, with the node indexes
    // cleared so that no group narrows it. A form without a condition of its own asks for a top of
    // 15 rows; one with mstrSqlCont passes 0.
    if (!mbShowNav) {
        mstrNodeIndexs.clear();
        LoadList({}, mstrSqlCont.isEmpty() ? 15 : 0);
    }
    m_formLoaded = true;
}

// Fits the finished widgets to the type that Init or InitEx has read. Fields come before the calls
// that use them: the message id before the grids, the grid columns before anything that may load
// rows.
void dlgCustomer::InitDisp()
{
    QString caption = mstrCaption;
    // Both marks can appear together: approval state 2 with view state 1 gives the caption
    // followed by [审批][查看].
    if (mlngAuthState > 0)
        caption += QStringLiteral("[审批]");
    if (mlngBrowState >= 1)
        caption += QStringLiteral("[查看]");
    forms::Form::SetCaption(caption);

    // With nothing stored, chkSelType starts ticked and the others clear. Only chkShowSelGroup is
    // stored by type; the other four are shared by all types. Form_Unload writes the same keys, so
    // a key has to change in both places.
    chkSelType->SetValue(GetRegSetting(kForm + QStringLiteral("chkSelType"), 1).toInt());
    chkShowSelGroup->SetValue(
        GetRegSetting(kForm + QString::number(mlngSoftID) + QStringLiteral("chkShowSelGroup"), 0).toInt());
    chkShowSum->SetValue(GetRegSetting(kForm + QStringLiteral("chkShowSum"), 0).toInt());
    chkShowPropSum->SetValue(GetRegSetting(kForm + QStringLiteral("chkShowPropSum"), 0).toInt());
    chkSqlUnion->SetValue(GetRegSetting(kForm + QStringLiteral("chkSqlUnion"), 0).toInt());
    mlngShowSum = chkShowSum->Value() == 1 ? 1 : 0;
    mlngShowPropSum = chkShowPropSum->Value() == 1 ? 1 : 0;
    mlngSqlUnion = chkSqlUnion->Value() == 1 ? 1 : 0;

    // Has to stand before AddZCJTButton and the grid layouts, which take the message id.
    if (mlngMsgID == 0)
        mlngMsgID = 1133;
    // The tool-bar buttons the modes change: no adding in an approval or
    // view-only list, 审核 for the approval of a list, 批量提交 for a list
    // approved in batches, 历史工程 on the project list.
    rt::PassOver([&] {
        // A bar or button that does not exist is skipped, so a key can be named here even if the
        // bar was set up without it.
        const auto show = [](cmdbars::Toolbar* bar, const char* key, bool shown) {
            if (bar && bar->Buttons().Exists(QString::fromLatin1(key)))
                bar->Buttons().Item(QString::fromLatin1(key))->SetVisible(shown);
        };
        // Approval state 2 keeps Add and also shows Audit below, while state 1 hides both. View
        // state 1 hides Add whatever the approval state.
        show(tbrTop, "Add", mlngAuthState != 1 && mlngBrowState != 1);
        show(tbrTop, "Audit", mlngAuthState == 2);
        if (mlngAuthBatch == 1)
            show(tbrTop, "BatchSubmit", true);
        show(tbrFind, "FindProjIO", mlngGridType == 6020);
    });
    AddZCJTButton(mlngMsgID, tbrTop);
    // List and totals are laid out from the same grid type, so that a total stands in the column
    // it sums.
    GridInitByType(grdPage, int(mlngGridType), true, int(mlngMsgID));
    grdPage->SetEditable(1);
    GridInitByType(grdSum, int(mlngGridType), false, int(mlngMsgID));
    if (mlngAuthBatch == 1)
        GridAddAuthCols(grdPage, int(mlngAuthState));
    GridInitByType(grdPropPic, 1002, true, 0);
    // The tree display is kept for these three tables only; for others a value from SetShowTree is
    // dropped before ListQuery passes it on. The name is compared in lower case, so its spelling
    // in the definition may vary.
    const QString table = mstrTableName.toLower();
    if (table != QLatin1String("htb") && table != QLatin1String("equipment") && table != QLatin1String("equip_lbsubject"))
        mlngShowTree = 0;
    mlngPicGridType = 1002;

    // The search fields of the grid type.
    cmbField->Clear();
    // Offers the grid type's fields marked with SQLFlag 1 in their OrderNo order. Without a system
    // database the box stays empty.
    if (db::Connection* sys = gDbSys()) {
        if (db::RecordsetPtr rs = sys->OpenRecordset(
                QStringLiteral("Select Caption From GridDisp Where GridType=? And SQLFlag=1 Order By OrderNo"),
                {qlonglong(mlngGridType)})) {
            for (; !rs->Eof(); rs->MoveNext())
                cmbField->AddItem(rs->Value(0).toString());
        }
    }
    // The stored index can be out of date when the fields have changed, or -1 when nothing was
    // chosen. With five fields a stored 7 falls back to the first; an empty box gets no selection
    // at all.
    const int saved = GetRegSetting(QStringLiteral("cmbField") + QString::number(mlngGridType), 0).toInt();
    if (saved >= 0 && saved < cmbField->ListCount())
        cmbField->SetListIndex(saved);
    else if (cmbField->ListCount() > 0)
        cmbField->SetListIndex(0);
    // Both ends are set to midnight, so the time of day at which the form opens does not enter the
    // range.
    dtpStart->SetValue(QDateTime(QDate::currentDate().addDays(-365), QTime(0, 0)));
    dtpEnd->SetValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    cmbFile->SetVisible(false);
    cmdReadCard->SetVisible(false);

    if (mlngMsgID == 0)
        mlngMsgID = 1133;
    // Without the top tool bar the search bar stays.
    if (mlngHideToolBar == 1) {
        m_tbrTopView->setVisible(false);
        // Half of the 900 set in BuildWidgets, since the search strip is now alone in this row.
        elcRight->SetRowHeight(0, 450);
    }
    // Only the working flag is cleared, after the stored setting was read. The check box keeps its
    // value, and since Form_Unload saves the box, the operator's choice is not lost.
    if (mlngHideTreeGroup == 1)
        mlngSqlUnion = 0;
    InitTabProp();
    ArrangeMainPane();
    ArrangeLeftPane();
    UpdateUI();
    // A form opened by another has a position of its own: the key is the grid type alone, or the
    // grid type followed by the caller's name.
    const QString pos = QString::number(mlngGridType);
    rt::PassOver([&] { LoadFormPosEx(this, mfrmParent ? pos + mfrmParent->Name() : pos); });
    LoadDftRpt();
    // Stands last because it may already load the list, which needs the grid columns, the totals
    // flag and the search fields set up above.
    if (mbShowNav)
        InitNav();
}

// Writes back what InitDisp read, along with the pane sizes. It cannot stop the form from closing,
// as cancel is left as it came.
void dlgCustomer::Form_Unload(int& cancel)
{
    (void)cancel;
    SaveClosing();
    SaveRegSetting(kForm + QStringLiteral("chkSelType"), chkSelType->Value());
    SaveRegSetting(kForm + QString::number(mlngSoftID) + QStringLiteral("chkShowSelGroup"), chkShowSelGroup->Value());
    SaveRegSetting(kForm + QStringLiteral("chkShowSum"), chkShowSum->Value());
    SaveRegSetting(kForm + QStringLiteral("chkShowPropSum"), chkShowPropSum->Value());
    SaveRegSetting(kForm + QStringLiteral("chkSqlUnion"), chkSqlUnion->Value());
    SaveRegSetting(QStringLiteral("cmbField") + QString::number(mlngGridType), cmbField->ListIndex());
    // A form without navigation must not overwrite the column width stored by one of the same grid
    // type that shows it. The detail pane below follows the same rule.
    if (mbShowNav) {
        RegSaveElasticPos(PaneName("elcMain"), elcMain, panes::elcColWidth, 0, 1);
        SaveNav();
    }
    if (mbShowProp)
        RegSaveElasticPos(PaneName("elcRight"), elcRight, panes::elcRowHeight, 2, mlngElcState);
    // The left pane's height is kept apart by approval state: grid type 6020 with mlngNeedAuth 0
    // and approval state 2 stores it under dlgCustomer6020elcLeft0N2S.
    if (mlngNeedAuth < 1)
        RegSaveElasticPos(PaneName("elcLeft") + QString::number(mlngNeedAuth) + QLatin1Char('N') +
                              QString::number(mlngAuthState) + QLatin1Char('S'),
                          elcLeft, panes::elcRowHeight, 1, 1);
    m_formLoaded = false;
    // Lets go of the record when the window closes, since the form object may live on for a while
    // after that.
    mAdoRs.reset();
}

// ---- the list ---------------------------------------------------------------------

BrowseListQuery dlgCustomer::ListQuery(const BrowseCondition& condition, int top) const
{
    // Gathers the fields that shape the list into one value, so LoadList and ListStatement work
    // from the same description. The search condition and the form's own mstrSqlCont travel
    // separately, so a new search does not displace the fixed condition.
    BrowseListQuery q;
    q.tableName = mstrTableName;
    q.viewName = mstrViewName;
    q.tableGroup = mstrTableGroup;
    q.tgField = mstrTGField;
    q.parentKey = mstrParentKey;
    q.nodeIndexs = mstrNodeIndexs;
    q.condition = condition;
    q.sqlCont = BrowseCondition(mstrSqlCont);
    q.gridType = mlngGridType;
    q.msgID = mlngMsgID;
    q.authState = int(mlngAuthState);
    q.showTree = int(mlngShowTree);
    q.top = top;
    return q;
}

BrowseCondition dlgCustomer::ListStatement(const BrowseCondition& condition, int top) const
{
    // Builds the statement from the query LoadList would use for the same arguments, without
    // running it or touching the grid.
    const BrowseListQuery q = ListQuery(condition, top);
    BrowseCondition st;
    BrowseListStatement(q, &st);
    return st;
}

// Replaces the rows with those of the condition and returns whether that worked. The detail pane
// and the current record are cleared first, so nothing of the old list stands beside the new rows,
// even if the load fails.
bool dlgCustomer::LoadList(const BrowseCondition& condition, int top)
{
    ui::BusyScope busy;
    ui::MainShell().SetStatusText(QStringLiteral("正在加载数据"));
    ClearProp();
    // -1 stands for no current record. A row change during the load may set it, which is what the
    // test at the end looks for.
    mlngCurID = -1;
    mAdoRs.reset();
    // Kept before the connection is tested, so it holds the condition last asked for, not the last
    // one that loaded.
    mLastCond = condition;
    db::Connection* c = Db();
    if (!c) {
        // Leaves just the heading rows, so the list does not go on showing rows of an earlier
        // load.
        grdPage->SetRows(grdPage->FixedRows());
        return false;
    }
    const BrowseListQuery q = ListQuery(condition, top);
    grdPage->SetRedraw(false);
    const Result r = LoadBrowseList(*c, q, grdPage);
    // Switched back on before the result is tested, so the grid draws again after a failed load
    // too.
    grdPage->SetRedraw(true);
    if (!r) {
        // Only a failure with a reason and no number goes to the log here; the message below
        // appears for a failure of either kind.
        if (!r.reason.isEmpty() && r.number == 0)
            WriteErrorLog(kForm, QStringLiteral("LoadList"), {}, r.reason);
        ui::MainShell().SetStatusText({});
        // The operator learns why the list stays empty.
        ui::MsgBox(QStringLiteral("列表加载失败：") + r.reason, ui::vbExclamation);
        return false;
    }
    // Totals, colours and approval marks are worked out from the loaded rows, so they have to
    // follow the load and be redone each time.
    if (mlngShowSum == 1)
        GridCalcSumRow(grdPage, grdSum);
    GridSetColor(grdPage, int(mlngGridType));
    if (mlngAuthBatch == 1)
        MarkBatchAuth();
    // Keeps the first column of the totals as wide as the list's, so the columns after it start at
    // the same place. Both grids need at least one column for this.
    if (grdSum->Cols() > 0 && grdPage->Cols() > 0)
        grdSum->SetColWidth(0, grdPage->ColWidth(0));
    ui::MainShell().SetStatusText({});
    // The first row became current during the load unless it already was.
    if (mlngCurID == -1 && grdPage->Rows() > grdPage->FixedRows())
        ShowCurrentRecord();
    return true;
}
