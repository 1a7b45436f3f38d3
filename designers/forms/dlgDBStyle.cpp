// The layout designer's window: controls, start and close, the public
// interface, the list of layout types and the loading of one layout.
#include "designers/forms/dlgDBStyle.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "designers/DesignProps.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Serves as the form's name, as the source in error log entries and as the prefix of the registry
// key dlgDBStyleTabPropEx, so changing it loses the remembered tab.
const QString kFormName = QStringLiteral("dlgDBStyle");

// Makes the widget for a toolbar model, with captions beside the icons. BuildControls later gives
// it its place in the window.
QWidget* barViewOf(cmdbars::Toolbar* bar)
{
    auto* view = new cmdbars::ToolbarView(bar);
    view->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return view;
}

} // namespace

// Builds the controls and wires their events, but reads no data. The caller still has to choose
// the mode with Init or InitEx before Show, and the loading waits for Form_Load.
dlgDBStyle::dlgDBStyle(QWidget* parent) : forms::Form(kFormName, parent)
{
    SetCaption(QStringLiteral("数据字段设置"));
    Move(0, 0, 14400, 9000);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Has to precede the connections below, which use the toolbar, combo box and grid pointers it
    // creates.
    BuildControls();

    connect(this, &forms::Form::LoadEvent, this, &dlgDBStyle::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgDBStyle::Form_Unload);
    connect(tbrToolBar, &cmdbars::Toolbar::ButtonClick, this,
            [this](cmdbars::ToolbarButton* b) { tbrToolBar_ButtonClick(b->Key()); });
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this,
            [this](cmdbars::ToolbarButton* b) { tbrTop_ButtonClick(b->Key()); });
    connect(tbrTop2, &cmdbars::Toolbar::ButtonClick, this,
            [this](cmdbars::ToolbarButton* b) { tbrTop2_ButtonClick(b->Key()); });
    connect(cmbType, &forms::Control::Click, this, &dlgDBStyle::cmbType_Click);
    // A missing control is passed on as command 0.
    connect(CmdBars, &cmdbars::CommandBars::Execute, this,
            [this](cmdbars::CommandBarControl* c) { CmdBars_Execute(c ? c->Id() : 0); });

    connect(grdPage, &grid::GridModel::AfterRowColChange, this, &dlgDBStyle::grdPage_AfterRowColChange);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgDBStyle::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::ValidateEdit, this, &dlgDBStyle::grdPage_ValidateEdit);
    connect(grdPage, &grid::GridModel::CellButtonClick, this, &dlgDBStyle::grdPage_CellButtonClick);
    // The right button shows the menu over the current cell and leaves the
    // cursor and the selection where they are (the commands act on them).
    connect(grdPage, &grid::GridModel::BeforeMouseDown, this, [this](int button, int, double, double, bool& cancel) {
        if (button != 2)
            return;
        cancel = true;
        ShowPopupMenu(0);
    });
    connect(grdField, &grid::GridModel::BeforeEdit, this, &dlgDBStyle::grdField_BeforeEdit);
    connect(grdField, &grid::GridModel::ValidateEdit, this, &dlgDBStyle::grdField_ValidateEdit);
    connect(grdField, &grid::GridModel::AfterEdit, this, &dlgDBStyle::grdField_AfterEdit);
    connect(grdField, &grid::GridModel::AfterRowColChange, this, &dlgDBStyle::grdField_AfterRowColChange);
    // The right button shows the menu over the current cell and leaves the
    // cursor and the selection where they are (the commands act on them).
    connect(grdField, &grid::GridModel::BeforeMouseDown, this, [this](int button, int, double, double, bool& cancel) {
        if (button != 2)
            return;
        cancel = true;
        ShowPopupMenu(1);
    });
    connect(grdPropEx, &grid::GridModel::BeforeEdit, this, &dlgDBStyle::grdPropEx_BeforeEdit);
    connect(grdPropEx, &grid::GridModel::ValidateEdit, this, &dlgDBStyle::grdPropEx_ValidateEdit);
    connect(grdProp, &grid::GridModel::BeforeEdit, this, &dlgDBStyle::grdProp_BeforeEdit);
    connect(grdProp, &grid::GridModel::CellButtonClick, this, &dlgDBStyle::grdProp_CellButtonClick);
}

dlgDBStyle::~dlgDBStyle() = default;

// Creates the models with their views first, then arranges the views in splitters and layouts. The
// grids on the left and on the report tab get their columns in Form_Load, while the field and
// property grids are given their shape here.
void dlgDBStyle::BuildControls()
{
    CmdBars = new cmdbars::CommandBars(this);

    tbrToolBar = new cmdbars::Toolbar(QStringLiteral("tbrToolBar"), this);
    struct Btn { const char* key; const char* caption; const char* tip; };
    // The keys are what tbrToolBar_ButtonClick receives, and Form_Load finds the preview button by
    // its key, so they must stay the same when captions change.
    const Btn tools[] = {{"PrintPreview", "预览", "预览窗体"}, {"OK", "确定", ""}, {"Help", "帮助", ""}, {"Close", "关闭", "关闭窗口"}};
    for (const Btn& b : tools)
        tbrToolBar->Buttons().Add(0, QString::fromLatin1(b.key), QString::fromUtf8(b.caption))->SetToolTipText(QString::fromUtf8(b.tip));
    m_barView = barViewOf(tbrToolBar);
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrToolBar"), m_barView, tbrToolBar);

    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    const Btn reports[] = {{"Add", "增加", ""},    {"Delete", "删除", ""}, {"Export", "导出", "导出到Excel"},
                           {"Top", "顶部", ""},    {"Up", "向上", ""},     {"Down", "向下", ""},
                           {"Bottom", "底部", ""}, {"Exit", "退出", ""}};
    for (const Btn& b : reports)
        tbrTop->Buttons().Add(0, QString::fromLatin1(b.key), QString::fromUtf8(b.caption))->SetToolTipText(QString::fromUtf8(b.tip));
    m_topView = barViewOf(tbrTop);

    tbrTop2 = new cmdbars::Toolbar(QStringLiteral("tbrTop2"), this);
    tbrTop2->Buttons().Add(0, QStringLiteral("GridSet"), QStringLiteral("网格设置"));
    m_top2View = barViewOf(tbrTop2);

    cmbType = Create<forms::ComboBox>(QStringLiteral("cmbType"));
    cmbType->SetStyle(forms::ComboBox::vbComboDropdownList);
    lblMsg = Create<forms::Label>(QStringLiteral("lblMsg"));
    lblNote = Create<forms::Label>(QStringLiteral("lblNote"));
    lblNote->SetCaption(QStringLiteral("注意 对于分组ID( GroupID )在设计字段时注意，注意不要随便删除！"));
    lblNote->SetForeColor(0x0000C0);

    // Makes a grid model and its view and registers both under one name. The model goes to the grd
    // member and the view to the view member, so data code works on the model and layout code on
    // the widget.
    auto makeGrid = [this](const QString& name, grid::GridModel*& model, grid::GridView*& view) {
        model = new grid::GridModel(this);
        view = new grid::GridView(model);
        Host(QStringLiteral("VSFlexGrid"), name, view, model);
    };
    makeGrid(QStringLiteral("grdPage"), grdPage, viewPage);
    makeGrid(QStringLiteral("grdField"), grdField, viewField);
    makeGrid(QStringLiteral("grdPropEx"), grdPropEx, viewPropEx);
    makeGrid(QStringLiteral("grdProp"), grdProp, viewProp);
    // Cut down to the fixed rows, so both grids start without data rows.
    grdPage->SetRows(grdPage->FixedRows());
    grdProp->SetRows(grdProp->FixedRows());
    grdPage->SetEditable(2);
    grdField->SetEditable(2);
    grdPropEx->SetEditable(2);
    grdProp->SetEditable(2);
    grdField->SetAllowBigSelection(true);
    grdField->SetFixedRows(1);
    grdField->SetFixedCols(1);
    // One fixed row and one fixed column are all the field grid has until LoadTableField sizes it
    // for a layout.
    grdField->SetRows(1);
    grdField->SetCols(1);
    grdPropEx->SetFixedRows(1);
    grdPropEx->SetFixedCols(1);
    grdPropEx->SetRows(1);
    grdPropEx->SetCols(3);
    // Column 0 is the fixed one; the keys let the property name and its value be found by name
    // instead of by position.
    grdPropEx->SetColKey(1, QStringLiteral("Code"));
    grdPropEx->SetColKey(2, QStringLiteral("Value"));
    grdPropEx->SetTextMatrix(0, 1, QStringLiteral("属性"));
    grdPropEx->SetTextMatrix(0, 2, QStringLiteral("值"));
    grdPropEx->SetColWidth(1, 1400);
    grdPropEx->SetColWidth(2, 2400);

    // The window: tool bar; left the type list, grid settings and the list
    // of layout types; right the two tabs; status and note lines below.
    auto* body = new QWidget(this);
    // LayoutControls finds this widget by its object name among the form's direct children, so the
    // name and the parent must not change.
    body->setObjectName(QStringLiteral("body"));
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* main = new QSplitter(Qt::Horizontal, body);
    auto* left = new QWidget(main);
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(2, 2, 2, 2);
    auto* typeRow = new QHBoxLayout;
    // The view already exists at this point and is moved from its first parent into the left
    // panel.
    cmbType->View()->setParent(left);
    typeRow->addWidget(cmbType->View(), 1);
    m_top2View->setParent(left);
    typeRow->addWidget(m_top2View);
    leftBox->addLayout(typeRow);
    viewPage->setParent(left);
    leftBox->addWidget(viewPage, 1);
    main->addWidget(left);

    TabPropEx = new QTabWidget(main);
    TabPropEx->setObjectName(QStringLiteral("TabPropEx"));
    // Created without a parent; addTab below hands it to the tab widget, which then owns it.
    elcProp = new QSplitter(Qt::Horizontal);
    elcProp->setObjectName(QStringLiteral("elcProp"));
    viewField->setParent(elcProp);
    viewPropEx->setParent(elcProp);
    elcProp->addWidget(viewField);
    elcProp->addWidget(viewPropEx);
    // On resizing, the field grid is weighted 3 to 1 against the property grid.
    elcProp->setStretchFactor(0, 3);
    elcProp->setStretchFactor(1, 1);
    TabPropEx->addTab(elcProp, QStringLiteral("字段信息"));
    auto* rpt = new QWidget;
    auto* rptBox = new QVBoxLayout(rpt);
    rptBox->setContentsMargins(0, 0, 0, 0);
    m_topView->setParent(rpt);
    rptBox->addWidget(m_topView);
    viewProp->setParent(rpt);
    rptBox->addWidget(viewProp, 1);
    // Second tab, index 1. The index is what Form_Unload stores, so changing the tab order changes
    // which tab a stored value opens.
    TabPropEx->addTab(rpt, QStringLiteral("缺省报表"));
    main->addWidget(TabPropEx);
    main->setStretchFactor(0, 2);
    main->setStretchFactor(1, 5);

    m_barView->setParent(body);
    outer->addWidget(m_barView);
    outer->addWidget(main, 1);
    lblMsg->View()->setParent(body);
    lblNote->View()->setParent(body);
    outer->addWidget(lblMsg->View());
    outer->addWidget(lblNote->View());
    // The body is in no layout of the form, so its size is set by hand here and again in
    // LayoutControls after each resize.
    body->setGeometry(rect());
}

void dlgDBStyle::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutControls();
}

// Stretches the body over the form's whole area; does nothing while no body exists.
void dlgDBStyle::LayoutControls()
{
    if (QWidget* body = findChild<QWidget*>(QStringLiteral("body"), Qt::FindDirectChildrenOnly))
        body->setGeometry(rect());
}

// Bundles the table names chosen by SetMode, so the layout functions serve bill types and table
// layouts with the same code.
layout::LayoutTables dlgDBStyle::Tables() const
{
    layout::LayoutTables t;
    t.list = mstrListTable;
    t.field = mstrFieldTable;
    t.report = mstrRptTable;
    return t;
}

// Sets what the two modes differ in. Bill mode works on OrderList and OrderField with list grid
// type 114, table mode on DBTblList and DBTblField with 115. The grid type also keys the saved
// window position and column widths, so the modes remember these separately. Call it before Show,
// since Form_Load reads these fields.
void dlgDBStyle::SetMode(bool billMode, long objID, long softID, const QString& rptTable)
{
    mlngSoftID = softID;
    mlngObjID = objID;
    mlngListGridType = billMode ? 114 : 115;
    mstrListTable = billMode ? QStringLiteral("OrderList") : QStringLiteral("DBTblList");
    mstrFieldTable = billMode ? QStringLiteral("OrderField") : QStringLiteral("DBTblField");
    // The report list follows the mode; the caller's name is kept when it
    // is one of the two report tables.
    if (rptTable == QLatin1String("OrderDftRpt") || rptTable == QLatin1String("DBTblDftRpt"))
        mstrRptTable = rptTable;
    else
        mstrRptTable = billMode ? QStringLiteral("OrderDftRpt") : QStringLiteral("DBTblDftRpt");
}

void dlgDBStyle::Init(long lngOrderType, long lngSoftID, const QString& strDftTblRptFile)
{
    SetMode(true, lngOrderType, lngSoftID, strDftTblRptFile);
}

void dlgDBStyle::InitEx(long lngGridType, long lngSoftID, const QString& strDftTblRptFile)
{
    SetMode(false, lngGridType, lngSoftID, strDftTblRptFile);
}

// Switches to choosing a layout for a group. Call it after InitEx, because SetMode overwrites
// mlngObjID. A selection of 0 or less keeps the layout given to InitEx as the starting one.
void dlgDBStyle::SetGroupType(long lngGridType, long lngGridTypeSel, const QString& sGName)
{
    mlngGroupGridType = lngGridType;
    if (lngGridTypeSel > 0)
        mlngObjID = lngGridTypeSel;
    // Makes LoadTableList read the rows for mlngGroupGridType and show the ParentID column as an
    // outline, and makes Form_Load hide the type box.
    mlngGroupMode = 1;
    mstrGroupName = sGName;
}

void dlgDBStyle::LogFailure(const QString& proc, const QString& reason)
{
    WriteErrorLog(kFormName, proc, {}, reason);
}

// Turns the stay-on-top flag on or off without losing the window's place. Changing a window flag
// in Qt hides the window, so visibility and geometry are noted first and restored afterwards.
void dlgDBStyle::SetTopMost(bool on)
{
    // No change, no hiding: this spares the window a needless flicker.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    const bool shown = isVisible();
    const QRect at = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) {
        setGeometry(at);
        show();
    }
}

// True when the cursor is on a data row. With one fixed row and nothing loaded, Rows is 1 and no
// position passes.
bool dlgDBStyle::HasListRow() const
{
    return grdPage->Row() >= grdPage->FixedRows() && grdPage->Row() < grdPage->Rows();
}

// Checks the rights, then runs the start-up steps in order: database columns, grids, type list,
// and last the window position and tab. The order matters where a step uses what an earlier one
// set up.
void dlgDBStyle::Form_Load()
{
    // The preview needs a table name; ChooseListRow sets the button again once a layout is loaded.
    tbrToolBar->Buttons().Item(QStringLiteral("PrintPreview"))->SetVisible(!mstrTblName.isEmpty());
    // Only administrators design: the browse rights of both user-management commands.
    if (IsOperDenied(1073, 1) || IsOperDenied(1249, 1)) {
        ui::MsgBox(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
                   ui::vbExclamation);
        // Queued, so the form is unloaded after this load event has finished and not in the middle
        // of it. m_loaded is still false then, and Form_Unload saves nothing.
        QMetaObject::invokeMethod(this, [this] { Unload(); }, Qt::QueuedConnection);
        return;
    }
    // Runs one start-up step and logs an exception under the step's name, so a failing step does
    // not keep the later ones from running.
    auto step = [this](const char* name, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            LogFailure(QStringLiteral("Form_Load"), QString::fromLatin1(name) + QStringLiteral(": ") + rt::Err().Description);
        }
    };
    // Comes before anything reads the layout tables. A failure is logged and loading goes on.
    step("columns", [this] {
        if (db::Connection* sys = gDbSys())
            if (const Result r = layout::EnsureLayoutColumns(*sys); !r)
                LogFailure(QStringLiteral("EnsureLayoutColumns"), r.reason);
    });
    step("toolbar", [this] { SetDlgToolBar(tbrToolBar); });
    step("grdPage", [this] { GridInitByType(grdPage, int(mlngListGridType), true); });
    // Needs the columns from the step before; if the grid definition has no Format column, no
    // choice list is set.
    step("format", [this] {
        const int c = grdPage->ColIndex(QStringLiteral("Format"));
        if (c >= 0)
            grdPage->SetColComboList(c, dsg::CodeFormatListText());
    });
    step("grdProp", [this] { GridInitByType(grdProp, 116, true); });
    step("types", [this] { LoadTypeList(); });
    step("position", [this] { LoadFormPosEx(this, QString::number(mlngListGridType)); });
    // Restores the tab stored by Form_Unload. A number outside the present tabs is ignored: with
    // two tabs 0 and 1 are taken, 2 is not.
    step("tab", [this] {
        const int tab = int(rt::Val(GetRegSetting(kFormName + QStringLiteral("TabPropEx"), 0).toString()));
        if (tab >= 0 && tab < TabPropEx->count())
            TabPropEx->setCurrentIndex(tab);
    });
    // In group mode the layouts come from the group, so the type box is hidden. Setting the
    // caption after the types step makes this prompt the one shown at the start.
    if (mlngGroupMode == 1) {
        cmbType->SetVisible(false);
        lblMsg->SetCaption(QStringLiteral("请为分组【") + mstrGroupName + QStringLiteral("】选择录入界面格式【") +
                           QString::number(mlngObjID) + QStringLiteral("】"));
    }
    // Set last, as Form_Unload saves settings only for a window that got this far.
    m_loaded = true;
}

// Saves position, column widths and the open tab. Each save has its own try block, so one failing
// neither stops the others nor the closing.
void dlgDBStyle::Form_Unload(int&)
{
    // A window refused for lack of rights was never set up, and saving it would overwrite good
    // settings with its initial state.
    if (!m_loaded)
        return;
    try {
        SaveFormPosEx(this, QString::number(mlngListGridType));
    } catch (const std::exception&) {
    }
    try {
        GridSaveColWidth(grdPage, int(mlngListGridType));
    } catch (const std::exception&) {
    }
    try {
        SaveRegSetting(kFormName + QStringLiteral("TabPropEx"), TabPropEx->currentIndex());
    } catch (const std::exception&) {
    }
    mbLayoutChanged = false;
    m_loaded = false;
}

// Refills the list of layouts and, if the layout in mlngObjID is among them, selects it and loads
// its fields and reports. Without a match no layout is loaded.
void dlgDBStyle::LoadTableList(long& lngSoftID)
{
    forms::WaitCursor wait;
    // Emptied before the reading, so a missing connection, a failed read or an empty result leaves
    // no rows of an earlier type behind.
    grdPage->SetRows(grdPage->FixedRows());
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    const int parentCol = grdPage->ColIndex(QStringLiteral("ParentID"));
    // ParentID is of use for the group's tree; in the plain list its column is hidden.
    if (parentCol >= 0) {
        if (mlngGroupMode == 1) {
            grdPage->SetOutlineCol(parentCol);
            grdPage->SetOutlineBar(1);
        } else {
            grdPage->SetColHidden(parentCol, true);
        }
    }
    QList<layout::ListRow> rows;
    // Outside group mode the group type is passed as 0.
    if (const Result r = layout::ReadListRows(*sys, Tables(), lngSoftID, mlngGroupMode == 1 ? mlngGroupGridType : 0,
                                              SoftParm().SoftID, &rows);
        !r) {
        LogFailure(QStringLiteral("LoadTableList"), r.reason);
        return;
    }
    if (rows.isEmpty())
        return;
    static const char* const shown[] = {"ID",       "ParentID",  "GridType",  "tblName",     "Caption",
                                        "ParentPath", "Rows",     "Cols",      "RowHeight",   "ColWidth",
                                        "lblWidth", "AutoCode",  "DateField", "PreCode",     "Format",
                                        "RptFileName", "SpaceColWidth", "SpaceRowHeight", "Name", "BusinessType",
                                        "OrderCaption", "SoftID"};
    // Pairs the fields with the columns the grid really has. Names missing from the grid
    // definition drop out here, once, instead of being looked up for every row.
    QList<QPair<int, QString>> cols;
    for (const char* name : shown) {
        const int c = grdPage->ColIndex(QLatin1String(name));
        if (c >= 0)
            cols.append({c, QString::fromLatin1(name)});
    }
    grdPage->SetRedraw(false);
    grdPage->SetRows(grdPage->FixedRows() + int(rows.size()));
    int current = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const layout::ListRow& lr = rows.at(i);
        const int r = grdPage->FixedRows() + i;
        // The layout's ID travels with the row, and ChooseListRow reads it back from there.
        grdPage->SetRowData(r, qlonglong(lr.ID));
        for (const auto& [c, name] : cols) {
            const QVariant v = lr.values.value(name);
            grdPage->SetTextMatrix(r, c, v.isNull() ? QString() : v.toString());
        }
        grdPage->SetIsSubtotal(r, true);
        // Two levels at most: ParentID 0 gives level 0, and a row with ParentID 12 gets level 1
        // whatever the level of its parent.
        grdPage->SetRowOutlineLevel(r, lr.ParentID > 0 ? 1 : 0);
        // The first match counts if an ID occurs twice.
        if (lr.ID == mlngObjID && current < 0)
            current = r;
    }
    grdPage->SetRedraw(true);
    if (current >= 0) {
        // The row of the current layout, without the row-change handler
        // loading it a second time.
        const QSignalBlocker block(grdPage);
        grdPage->Select(current, grdPage->FixedCols());
        if (current >= grdPage->BottomRow())
            grdPage->SetTopRow(current);
    }
    // Outside the block above, so the signal blocker is gone and the grid signals normally again
    // while the layout is loaded.
    if (current >= 0) {
        ChooseListRow(current);
        LoadDftRptList(mlngObjID);
    }
}

// Makes the layout of a list row the current one and shows its fields. A row outside the data
// leaves mlngObjID as it was, and that layout's fields are loaded again.
void dlgDBStyle::ChooseListRow(int row)
{
    if (row >= grdPage->FixedRows() && row < grdPage->Rows()) {
        mlngObjID = long(grdPage->RowData(row).toLongLong());
        const int t = grdPage->ColIndex(QStringLiteral("tblName"));
        if (t >= 0)
            mstrTblName = grdPage->TextMatrix(row, t);
        const int g = grdPage->ColIndex(QStringLiteral("GridType"));
        // Without a GridType column the type is 0.
        mlngCurGridType = g >= 0 ? long(rt::Val(grdPage->TextMatrix(row, g))) : 0;
        LoadFieldList(mlngCurGridType);
    }
    lblMsg->SetCaption(QStringLiteral("分组【") + mstrGroupName + QStringLiteral("】录入界面格式【") +
                       QString::number(mlngObjID) + QStringLiteral("】"));
    LoadTableField(mlngObjID);
    // Done after LoadTableField, which may replace or clear mstrTblName with the value from the
    // database.
    if (auto* b = tbrToolBar->Buttons().Item(QStringLiteral("PrintPreview")))
        b->SetVisible(!mstrTblName.isEmpty());
}

// Shows one layout in the field grid, as pairs of a title and a content column. Both reads finish
// before the grid is touched, so a failed read or an unknown id leaves the previous contents
// standing.
void dlgDBStyle::LoadTableField(long id)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    layout::ListRow lr;
    bool found = false;
    if (const Result r = layout::ReadListRow(*sys, Tables(), id, &lr, &found); !r) {
        LogFailure(QStringLiteral("LoadTableField"), r.reason);
        return;
    }
    if (!found)
        return;
    // Negative sizes count as 0. Cols is the number of grid columns, not of pairs: 4 gives two
    // pairs, Title1, Field1, Title2 and Field2, in columns 1 to 4.
    const int rows = qMax(0, lr.Rows);
    const int cols = qMax(0, lr.Cols);
    // An empty name replaces the old one only if the row really has a tblName value; otherwise the
    // name taken from the list stays.
    if (!lr.tblName.isEmpty() || lr.values.contains(QStringLiteral("tblName")))
        mstrTblName = lr.tblName;
    QList<layout::FieldRow> fields;
    if (const Result r = layout::ReadFieldRows(*sys, Tables(), id, &fields); !r) {
        LogFailure(QStringLiteral("LoadTableField"), r.reason);
        return;
    }
    // Keeps the edit and row-change handlers from running while the grid is being filled.
    const QSignalBlocker block(grdField);
    grdField->SetRedraw(false);
    // Dropping the data rows first removes the old texts and the field IDs stored in the cells;
    // the new rows then start empty.
    grdField->SetRows(grdField->FixedRows());
    grdField->SetCols(grdField->FixedCols() + cols);
    grdField->SetRows(grdField->FixedRows() + rows);
    grdField->SetTextMatrix(0, 0, QString());
    for (int c = 1; c < grdField->Cols(); ++c) {
        grdField->SetTextMatrix(0, c, QString());
        grdField->SetColKey(c, QString());
        // Odd columns hold titles and get 1100, even columns hold contents and get 1700.
        grdField->SetColWidth(c, c % 2 ? 1100 : 1700);
    }
    // Walks the content columns; the title is always one to the left. For c = 4, k is 2, so column
    // 3 becomes Title2 and column 4 Field2.
    for (int c = 2; c < grdField->Cols(); c += 2) {
        const int k = c / 2;
        grdField->SetTextMatrix(0, c - 1, QStringLiteral("标题") + QString::number(k));
        grdField->SetTextMatrix(0, c, QStringLiteral("内容") + QString::number(k));
        grdField->SetColKey(c - 1, QStringLiteral("Title") + QString::number(k));
        grdField->SetColKey(c, QStringLiteral("Field") + QString::number(k));
    }
    for (const layout::FieldRow& f : fields) {
        const int r = f.Row;
        const int c = f.Col;
        // A field just below the last row adds that row. With one fixed row and Rows 3 the grid
        // has 4 rows, 0 to 3: a field on row 4 extends it, while one on row 6 is skipped unless
        // row 5 was added before.
        if (r == grdField->Rows())
            grdField->SetRows(grdField->Rows() + 1);
        // A row two or more beyond the grid is not shown, nor a field whose
        // column lies beyond it (its row still gets its number).
        if (r < grdField->FixedRows() || r >= grdField->Rows())
            continue;
        if (c >= 2 && c < grdField->Cols()) {
            grdField->SetTextMatrix(r, c - 1, f.Title);
            grdField->SetTextMatrix(r, c, f.Field);
            // Ties the content cell to its field record by ID; the title cell carries none.
            grdField->SetCell(grid::cpData, qlonglong(f.ID), r, c);
        }
        grdField->SetTextMatrix(r, 0, QString::number(r));
    }
    grdField->SetRedraw(true);
}
