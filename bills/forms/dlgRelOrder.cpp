/*
 * Lets the operator search bills related to the calling bill and hand them, or single lines of
 * them, back to the caller. One of the Init methods stores the caller and the order and grid
 * types; loading the form then sets up the search boxes and fills the upper list, and each change
 * of row there refills the lower pane. Find builds a filter from the visible boxes and loads the
 * list again. The table names and pane type that BuildRelList returns are kept in members, since
 * the pane, the filter, the insert commands and the layout depend on them. Inserts reach the
 * caller through the RelOrderHost interface.
 */
#include "bills/forms/dlgRelOrder.h"
#include "controls/ComboList.h"
#include "controls/ControlHost.h"
#include "controls/ValueLists.h"
#include "controls/forms/DlgToolBar.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysParm.h"
#include "core/ui/WinPos.h"
#include "grids/GridDisp.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include <QCursor>
#include <QResizeEvent>

namespace {

// The green back colour of the lines the operator entered (&H00FF80).
constexpr qint64 kOwnLineColor = 0x00FF80;

// Gives an empty text for an unknown column or a row outside the data rows, so callers can pass
// the grid's current row unchecked. Where a number is wanted, they turn that empty text into 0
// through Val.
QString cellOf(const grid::GridModel* g, int row, const char* key)
{
    const int c = g->ColIndex(QString::fromLatin1(key));
    if (c < 0 || row < g->FixedRows() || row >= g->Rows())
        return {};
    return g->TextMatrix(row, c);
}

// Loads the statement with its values into the grid, rows replaced; a
// statement that fails is logged and leaves the grid without rows.
void loadBound(grid::GridModel* g, const SqlPiece& sql)
{
    db::Connection* c = gDbAdo();
    db::RecordsetPtr rs;
    if (c && !sql.isEmpty())
        rs = c->OpenRecordset(sql.text, sql.params);
    // Covers three cases at once: no connection, an empty statement and a statement that failed.
    // The old rows are removed so that the grid does not show results of an earlier search.
    if (!rs) {
        g->SetRows(g->FixedRows());
        WriteErrorLog("mdlGridEx", QStringLiteral("LoadGridBySQL"), QStringLiteral("[数据库应该升级]") + sql.text,
                      c ? c->LastError() : QString());
        return;
    }
    LoadGridByRs(g, rs.get(), true);
    rs->Close();
}

} // namespace

dlgRelOrder::dlgRelOrder(QWidget* parent) : forms::Form(QStringLiteral("dlgRelOrder"), parent)
{
    SetCaption(QStringLiteral("相关订单"));
    Move(0, 0, 12600, 8400);

    tbrPropEx = new cmdbars::Toolbar(QStringLiteral("tbrPropEx"), this);
    tbrPropEx->Buttons().Add(0, QStringLiteral("Insert"), QStringLiteral("确定"))->SetToolTipText(QStringLiteral("增加联系记录"));
    tbrPropEx->Buttons().Add(0, QStringLiteral("Close"), QStringLiteral("取消"));
    tbrPropEx->Buttons().Add(0, QStringLiteral("Find"), QStringLiteral("查看"));
    auto* barView = new cmdbars::ToolbarView(tbrPropEx);
    // A provisional width; layoutWidgets stretches the bar to the form and reads its height to
    // place everything below.
    barView->setGeometry(0, 0, 600, barView->sizeHint().height());
    m_barView = barView;
    Host(QStringLiteral("Toolbar"), QStringLiteral("tbrPropEx"), barView, tbrPropEx);

    frameSql = Create<forms::Frame>(QStringLiteral("frameSql"));
    frameSql->SetCaption(QStringLiteral("查询条件"));
    auto label = [this](const char* name, const char* caption, forms::Control* in, int left, int top, int width) {
        auto* l = Create<forms::Label>(QString::fromLatin1(name), in);
        l->SetCaption(QString::fromUtf8(caption));
        l->Move(left, top, width, 300);
        return l;
    };
    label("lblStart", "起始日期", frameSql, 120, 300, 900);
    dtpStart[0] = Create<forms::DTPicker>(QStringLiteral("dtpStart"), frameSql, 0);
    dtpStart[0]->Move(1020, 250, 1700, 330);
    label("lblEnd", "终止日期", frameSql, 2860, 300, 900);
    dtpEnd[0] = Create<forms::DTPicker>(QStringLiteral("dtpEnd"), frameSql, 0);
    dtpEnd[0]->Move(3760, 250, 1700, 330);
    label("lblUserID", "制单人", frameSql, 5600, 300, 700);
    cmbUserID = Create<forms::ComboBox>(QStringLiteral("cmbUserID"), frameSql);
    cmbUserID->Move(6300, 250, 1500, 330);
    chkSqlLike = Create<forms::CheckBox>(QStringLiteral("chkSqlLike"), frameSql);
    chkSqlLike->SetCaption(QStringLiteral("模糊查询"));
    chkSqlLike->Move(7950, 270, 1200, 300);

    frameSQLCon = Create<forms::Frame>(QStringLiteral("frameSQLCon"));
    // Six search slots in two lines of three: i = 4 gives left 4220 and top 600. They start
    // hidden, and InitSqlCon shows the ones it fills. From then on a visible combo box marks a
    // slot in use, which GetFieldSql and layoutWidgets rely on.
    for (int i = 0; i < 6; ++i) {
        const int left = 120 + (i % 3) * 4100;
        const int top = 200 + (i / 3) * 400;
        lblField[i] = Create<forms::Label>(QStringLiteral("lblField"), frameSQLCon, i);
        lblField[i]->Move(left, top + 50, 1100, 300);
        cmbField[i] = Create<forms::ComboBox>(QStringLiteral("cmbField"), frameSQLCon, i);
        cmbField[i]->Move(left + 1150, top, 2400, 330);
        cmdField[i] = Create<forms::CommandButton>(QStringLiteral("cmdField"), frameSQLCon, i);
        cmdField[i]->SetCaption(QStringLiteral("..."));
        cmdField[i]->Move(left + 3580, top, 330, 330);
        for (forms::Control* c : {static_cast<forms::Control*>(lblField[i]), static_cast<forms::Control*>(cmbField[i]),
                                  static_cast<forms::Control*>(cmdField[i])})
            c->SetVisible(false);
    }

    grdPage = new grid::GridModel(this);
    grdPage->SetEditable(grid::edNone);
    m_pageView = new grid::GridView(grdPage);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_pageView, grdPage);
    grdProp = new grid::GridModel(this);
    grdProp->SetEditable(grid::edNone);
    m_propView = new grid::GridView(grdProp);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdProp"), m_propView, grdProp);

    connect(this, &forms::Form::LoadEvent, this, &dlgRelOrder::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgRelOrder::Form_Unload);
    connect(tbrPropEx, &cmdbars::Toolbar::ButtonClick, this,
            [this](cmdbars::ToolbarButton* b) { RunCommand(b->Key()); });
    connect(chkSqlLike, &forms::Control::Click, this, [this] { mlngSqlLike = chkSqlLike->Value(); });
    connect(grdPage, &grid::GridModel::DblClick, this, [this] { ProcInsert(); });
    connect(grdProp, &grid::GridModel::DblClick, this, [this] { ProcInsertMtl(); });
    // Button 2 is the right button. The number passed on tells ShowPopupMenu which grid was
    // clicked: 0 for the list, 1 for the line pane.
    connect(grdPage, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    connect(grdProp, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu(1);
    });
    // Moving between columns of the same row keeps the pane, which saves a query for lines already
    // shown.
    connect(grdPage, &grid::GridModel::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (oldRow != newRow)
            LoadProp();
    });
    // Both grids are for picking, so any attempt to edit a cell is cancelled, even if the editing
    // mode is changed elsewhere.
    for (grid::GridModel* g : {grdPage, grdProp})
        connect(g, &grid::GridModel::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; });
    layoutWidgets();
}

dlgRelOrder::~dlgRelOrder() = default;

// The relation type is not set here; the caller gives it through SetRelOrderType before showing
// the form.
void dlgRelOrder::Init(const QString& sVender, const QString& sCustromer, long lngOrderType,
                       const QVariant& lngRelGridType, forms::Form* frmP)
{
    mfrmCaller = frmP;
    mstrVender = sVender;
    mstrCustomer = sCustromer;
    mlngOrderType = lngOrderType;
    // Passing through text and Val turns an empty or non-numeric value into 0. A grid type of 0
    // means no search slots and no saved column widths.
    mlngRelGridType = rt::CLng(rt::Val(lngRelGridType.toString()));
    mstrDateCode = QStringLiteral("BillDate");
}

// Sets the relation type along with the rest, but leaves vendor and customer as they are, unlike
// Init.
void dlgRelOrder::InitEx(long lngOrderType, long lngRelOrderType, const QVariant& lngRelGridType, forms::Form* frmP)
{
    mfrmCaller = frmP;
    mlngOrderType = lngOrderType;
    mlngRelOrderType = lngRelOrderType;
    mlngRelGridType = rt::CLng(rt::Val(lngRelGridType.toString()));
    mstrDateCode = QStringLiteral("BillDate");
}

void dlgRelOrder::InitRel(const QString& strTableRel, const QString& strDateCode, const QVariant& lngRelGridType,
                          forms::Form* frmP)
{
    mfrmCaller = frmP;
    mlngRelGridType = rt::CLng(rt::Val(lngRelGridType.toString()));
    mstrTableRel = strTableRel;
    mstrDateCode = strDateCode;
    // With -1 no order type applies and the list is described by the table name instead.
    // CmdBars_Execute checks for -1 and then hands the insert over through ProcInsert.
    mlngOrderType = -1;
    mlngRelOrderType = -1;
}

// The cast gives null when there is no caller or when the form does not implement RelOrderHost.
// The insert methods test for that and do nothing.
RelOrderHost* dlgRelOrder::Caller() const { return dynamic_cast<RelOrderHost*>(mfrmCaller); }

// ---- opening and closing -----------------------------------------------------

void dlgRelOrder::Form_Load()
{
    // Each step has its own try block, so a tool bar, a saved position or a user list that fails
    // does not keep the remaining steps from running.
    try {
        SetDlgToolBar(tbrPropEx);
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        InitDlg();
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        LoadFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
    const QDate today = rt::Date();
    // The range starts 30 days back: on 31 March it begins on 1 March. LoadRelOrder does not read
    // these boxes itself; they take effect through GetSqlCon when Find is used.
    dtpStart[0]->SetValue(QDateTime(today.addDays(-30), QTime(0, 0)));
    dtpEnd[0]->SetValue(QDateTime(today, QTime(0, 0)));
    // LoadRelOrder passes this text on as the bill's maker, so it is emptied before the first
    // load.
    cmbUserID->SetText(QString());
    try {
        LoadRelOrder();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadRelOrder"));
    }
    try {
        cmbUserID->Clear();
        LoadComboListBySql(cmbUserID, gDbAdo(), QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
                           QStringLiteral("Name"), QString(), true);
    } catch (...) {
        rt::Err().Clear();
    }
    // Emptied again because filling the list may leave a name in the box, which the next search
    // would take as a condition.
    cmbUserID->SetText(QString());
    layoutWidgets();
}

void dlgRelOrder::Form_Unload(int&)
{
    try {
        // Both saves share one try block: if storing the position throws, the column widths are
        // skipped and the form still closes.
        SaveFormPos(this);
        if (mlngRelGridType != 0)
            GridSaveColWidth(grdPage, int(mlngRelGridType));
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgRelOrder::InitDlg()
{
    // The Click handler updates this copy from now on; the starting state has to be read once
    // here.
    mlngSqlLike = chkSqlLike->Value();
    grdPage->SetExplorerBar(5);
    InitSqlCon(mlngRelGridType);
}

// Turns the columns of the grid type that are marked for searching into up to six slots, each with
// a caption and a combo box.
void dlgRelOrder::InitSqlCon(long gridType)
{
    if (gridType == 0)
        return;
    for (int i = 0; i < 6; ++i) {
        lblField[i]->SetVisible(false);
        cmbField[i]->SetVisible(false);
        cmdField[i]->SetVisible(false);
    }
    QString grp = SoftParm().TableGroup;
    std::shared_ptr<clsGridDisp> def;
    if (clsGridDisps* cache = gGridDisps())
        def = cache->ByType(int(gridType));
    // The shared cache may be absent, may not know the type or may hold an empty definition; in
    // each case one is built here for this type.
    if (!def || def->Count() == 0) {
        def = std::make_shared<clsGridDisp>();
        def->CreatePage(int(gridType));
    }
    int i = 0;
    for (const clsGridCol& col : *def) {
        // Slots are counted apart from columns: with flags 1, 0, 1 the first and third columns
        // take slots 0 and 1. Marked columns after the sixth get no slot.
        if (i >= 6)
            break;
        if (col.SQLFlag != 1)
            continue;
        // An error in one column is dropped and the loop goes on, so a list that cannot be read
        // does not cost the operator the other conditions.
        try {
            lblField[i]->SetCaption(col.Caption);
            lblField[i]->SetVisible(true);
            forms::ComboBox* cmb = cmbField[i];
            cmb->SetVisible(true);
            cmb->Clear();
            cmb->AddItem(QStringLiteral("所有"));
            // The result feeds the next call, so the group table found for one column is what
            // later columns start from.
            grp = RelGroupTableOf(col.Caption, grp);
            const QString lower = col.Key.toLower();
            if (lower == QLatin1String("groupid")) {
                // A table name cannot be bound as a parameter and becomes part of the statement
                // text, so it has to be a plain identifier. Otherwise the box keeps just the "所有"
                // entry.
                if (db::IsSqlIdentifier(grp))
                    LoadComboListBySql(cmb, gDbAdo(), QStringLiteral("Select * From ") + grp + QStringLiteral("  Order By OrderNo"),
                                       QStringLiteral("Name"), QString(), false);
            } else {
                LoadCmbList(cmb, col.Key, false, 0);
                if (lower == QLatin1String("billman"))
                    cmb->SetText(QStringLiteral("所有"));
            }
            // The tag carries the column key to GetFieldSql, which uses it as the name of the
            // searched field and to find the column's data type.
            cmb->SetTag(col.Key);
            if (col.Key == QLatin1String("CLCode") || col.Key == QLatin1String("CLName") ||
                col.Key == QLatin1String("Vender") || col.Key == QLatin1String("Customer"))
                cmdField[i]->SetVisible(true);
        } catch (...) {
            rt::Err().Clear();
        }
        ++i;
    }
    // Whether any slot is visible decides if the condition frame takes up space, so the grids are
    // placed again.
    layoutWidgets();
}

// ---- the list and the line pane ------------------------------------------------

void dlgRelOrder::LoadRelOrder(const SqlPiece& filter)
{
    // The pane's table and grid type from the previous load go in as well, and the answer replaces
    // them below.
    RelListRequest r;
    r.orderType = mlngOrderType;
    r.relOrderType = mlngRelOrderType;
    r.vender = mstrVender;
    r.customer = mstrCustomer;
    r.tableRel = mstrTableRel;
    r.filter = filter;
    r.billMan = cmbUserID->Text();
    r.yyCheck = ParmSet().YYCheck;
    r.dbVer = DataVersion().DBVer;
    r.tablePropBefore = mstrTableProp;
    r.gridTypePropBefore = mlngGridTypeProp;
    const RelList list = BuildRelList(r);
    // The relation type is taken over even when no list can be built. The other members and the
    // rows on screen stay as they were in that case.
    mlngRelOrderType = list.relOrderType;
    if (!list.ok) {
        ui::MsgBox(QStringLiteral("该类型订单无相关订单信息"), ui::vbExclamation);
        return;
    }
    GridInitByType(grdPage, int(mlngRelGridType), true);
    grdPage->SetSelectionMode(grid::selByRow);
    mstrTableProp = list.tableProp;
    mlngGridTypeProp = list.gridTypeProp;
    mstrTableRel = list.tableRel;
    mstrQualifier = list.qualifier;
    // A pane type below 1 means the relation has no line pane; leftover rows are cleared and
    // layoutWidgets hides the grid.
    if (mlngGridTypeProp >= 1) {
        GridInitByType(grdProp, int(mlngGridTypeProp), true);
        grdProp->SetSelectionMode(grid::selByRow);
    }
    else
        grdProp->SetRows(grdProp->FixedRows());
    // Runs after mlngGridTypeProp is known, because that value decides how the height is shared
    // between the two grids.
    layoutWidgets();
    loadBound(grdPage, list.sql);
    if (grdPage->Rows() > grdPage->FixedRows()) {
        grdPage->SetRow(grdPage->FixedRows());
        // Called directly because the row handler reacts to a changed row number: after a new
        // search the current row may still be the first one while its bill is a different one.
        LoadProp();
    } else {
        grdProp->SetRows(grdProp->FixedRows());
    }
}

void dlgRelOrder::LoadProp()
{
    try {
        if (mlngGridTypeProp < 1)
            return;
        QString code;
        const int c = grdPage->ColIndex(QStringLiteral("Code"));
        if (c > 0) {
            if (grdPage->Row() < 0)
                return;
            code = grdPage->TextMatrix(grdPage->Row(), c);
        }
        loadBound(grdProp, RelPropSql(mlngGridTypeProp, mstrTableProp, code));
        // For this pane type the lines whose CusText5 equals the logged-in user's name are
        // coloured. It has to follow the load, which replaces the rows. Column 0 stays uncoloured:
        // with 12 columns, 1 to 11 are painted.
        if (mlngGridTypeProp == 120) {
            const int k = grdProp->ColIndex(QStringLiteral("CusText5"));
            if (k >= 0)
                for (int r = grdProp->FixedRows(); r < grdProp->Rows(); ++r)
                    if (grdProp->TextMatrix(r, k) == LoginUser().UserName)
                        grdProp->SetCell(grid::cpBackColor, kOwnLineColor, r, 1, r, grdProp->Cols() - 1);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadProp"));
    }
}

// ---- search conditions -----------------------------------------------------------

SqlPiece dlgRelOrder::GetFieldSql()
{
    RelSearchRequest r;
    r.sqlLike = mlngSqlLike == 1;
    r.autoCalcCMtlAmount = long(SysSetting().AutoCalcCMtlAmount);
    r.curDept = SysSetting().CurDept;
    // True when neither of the two operations is denied to the user; a single denial is enough to
    // make it false.
    r.deptRights = !IsOperDenied(1073, 1) && !IsOperDenied(1249, 1);
    r.userName = LoginUser().UserName;
    for (int i = 0; i < 6; ++i) {
        forms::ComboBox* cmb = cmbField[i];
        if (!cmb->Visible())
            continue;
        RelSearchField f;
        f.key = cmb->Tag();
        f.text = cmb->Text();
        const int idx = cmb->ListIndex();
        // The entry's number is taken only while the text still matches the chosen entry. If the
        // operator picks one and then types over it, the index may remain, and its number would no
        // longer belong to the text.
        if (idx >= 0 && idx < cmb->ListCount() && cmb->List(idx) == f.text)
            f.itemData = cmb->ItemData(idx);
        const int col = grdPage->ColIndex(f.key);
        // A key that is not a column of the list gets data type 0.
        f.dataType = col >= 0 ? grdPage->ColDataType(col) : 0;
        r.fields.push_back(f);
    }
    return GetRelFieldSql(r);
}

SqlPiece dlgRelOrder::GetSqlCon()
{
    // Without a date column the whole filter is empty, and the field conditions are left out too.
    if (mstrDateCode.isEmpty())
        return {};
    RelSearchRequest r;
    r.dateCode = mstrDateCode;
    r.qualifier = mstrQualifier;
    r.start = dtpStart[0]->Value().toDateTime();
    r.end = dtpEnd[0]->Value().toDateTime();
    // The request holds just the dates here; GetFieldSql fills its own request, and its conditions
    // are appended after the range together with their values.
    SqlPiece c = GetRelSqlCon(r); // the date range
    c.add(GetFieldSql());
    return c;
}

// ---- commands ------------------------------------------------------------------------

void dlgRelOrder::RunCommand(const QString& key)
{
    // Keys are compared in lower case, so the button added as "Find" matches "find". Unknown keys
    // are ignored.
    const QString k = key.toLower();
    if (k == QLatin1String("insert")) {
        ProcInsert();
    } else if (k == QLatin1String("find")) {
        LoadRelOrder(GetSqlCon());
    } else if (k == QLatin1String("close")) {
        Unload();
    }
}

void dlgRelOrder::ShowPopupMenu(int kind)
{
    try {
        cmdbars::CommandBars bars;
        cmdbars::CommandBar* bar = bars.Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        if (kind == 0) {
            bar->Controls().Add(cmdbars::ControlButton, 1, QStringLiteral("插入订单"));
            bar->Controls().Add(cmdbars::ControlButton, 2, QStringLiteral("显示隐藏列"))->SetBeginGroup(true);
        } else {
            bar->Controls().Add(cmdbars::ControlButton, 3, QStringLiteral("插入引用"));
            bar->Controls().Add(cmdbars::ControlButton, 4, QStringLiteral("显示隐藏列"))->SetBeginGroup(true);
        }
        SetDlgPopupIcons(bars);
        // With the return flag the menu hands back the chosen id instead of sending a command, and
        // 0 when it is dismissed. CmdBars_Execute treats 0 as nothing to do; the ids 1 to 4 given
        // above must match its cases.
        const int id = bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos());
        CmdBars_Execute(id);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void dlgRelOrder::CmdBars_Execute(int id)
{
    try {
        switch (id) {
        case 1:
            // Order type -1 and types 4702 to 4704 hand over the whole grid; others, such as 4701,
            // insert bill by bill from the selected rows.
            if (mlngOrderType == -1 || (mlngOrderType >= 4702 && mlngOrderType <= 4704))
                ProcInsert();
            else
                ProcInsertRelOrder();
            break;
        case 2:
            ShowGridSet(grdPage, mlngRelGridType, 0, nullptr, true);
            break;
        case 3:
            ProcInsertMtl();
            break;
        case 4:
            // Without a line pane there is no grid type whose columns could be set.
            if (mlngGridTypeProp >= 1)
                ShowGridSet(grdProp, mlngGridTypeProp, 0, nullptr, true);
            break;
        default:
            break;
        }
    } catch (...) {
        rt::Err().Clear();
    }
}

// The caller receives the grid itself and works out from it what to take. The Insert button and a
// double click on the list both end here.
void dlgRelOrder::ProcInsert()
{
    try {
        if (RelOrderHost* host = Caller())
            host->InsertRelOrderInfo(*grdPage);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcInsert"));
    }
}

// Hands the selected bills over one at a time. An exception ends the loop and is logged; bills
// already handed over are not taken back here.
void dlgRelOrder::ProcInsertRelOrder()
{
    try {
        RelOrderHost* host = Caller();
        if (!host)
            return;
        const std::vector<int> rows = grdPage->SelectedRowList();
        for (int row : rows) {
            if (row < grdPage->FixedRows())
                continue;
            const QString code = cellOf(grdPage, row, "Code");
            // Each row carries its own order type, which may differ from the relation type of the
            // list. A missing or non-numeric cell gives 0.
            const long type = rt::CLng(rt::Val(cellOf(grdPage, row, "OrderType")));
            host->InsertMtlByRelOrder(code, type);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcInsertRelOrder"));
    }
}

void dlgRelOrder::ProcInsertMtl()
{
    try {
        RelOrderHost* host = Caller();
        if (!host || mlngGridTypeProp < 1)
            return;
        // The pane shows lines of the list's current bill, so this one code goes with every
        // selected line.
        const QString code = cellOf(grdPage, grdPage->Row(), "Code");
        const std::vector<int> rows = grdProp->SelectedRowList();
        for (int row : rows) {
            if (row < grdProp->FixedRows())
                continue;
            // Type 37 passes the bill code and order type found in the pane line itself. Type 120
            // passes the code of the listed bill with the line's goods code and ID. Other pane
            // types insert nothing.
            if (mlngGridTypeProp == 37) {
                host->InsertFeeBySQD(cellOf(grdProp, row, "RelBillCOde"),
                                     rt::CLng(rt::Val(cellOf(grdProp, row, "RelOrderType"))));
            } else if (mlngGridTypeProp == 120) {
                host->InsertMtlByRelOrder(code, mlngRelOrderType, cellOf(grdProp, row, "CLCode"),
                                          rt::CLng(rt::Val(cellOf(grdProp, row, "ID"))));
            }
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcInsertMtl"));
    }
}

// ---- layout ----------------------------------------------------------------------------

void dlgRelOrder::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    layoutWidgets();
}

void dlgRelOrder::layoutWidgets()
{
    // A resize can arrive while the constructor is still creating controls. The pane view is the
    // last one made, so once it exists the others do too.
    if (!m_propView)
        return;
    // The lower limits keep the computed sizes usable when the form is made very small.
    const int w = std::max(width(), 400);
    const int h = std::max(height(), 300);
    const int bar = m_barView->height();
    m_barView->setGeometry(0, 0, w, bar);
    // Form controls are moved in twips and the grid views in pixels, so top is kept in pixels and
    // multiplied for Move. At 15 twips per pixel the 700 high frame adds 46 + 2 = 48 pixels.
    const int tp = ui::TwipsPerPixel;
    int top = bar + 2;
    frameSql->Move(60, top * tp, w * tp - 120, 700);
    top += 700 / tp + 2;
    bool anyField = false;
    for (int i = 0; i < 6; ++i)
        anyField = anyField || cmbField[i]->Visible();
    // With no condition in use the frame is hidden and the list moves up into its place.
    frameSQLCon->SetVisible(anyField);
    if (anyField) {
        frameSQLCon->Move(60, top * tp, w * tp - 120, 1050);
        top += 1050 / tp + 2;
    }
    const int rest = h - top;
    const bool pane = mlngGridTypeProp >= 1;
    m_propView->setVisible(pane);
    // With a pane the list takes 55 percent: of 400 pixels it gets 220, then come a gap of 2 and
    // 178 for the pane.
    const int listH = pane ? rest * 55 / 100 : rest;
    m_pageView->setGeometry(0, top, w, listH);
    if (pane)
        m_propView->setGeometry(0, top + listH + 2, w, rest - listH - 2);
}
