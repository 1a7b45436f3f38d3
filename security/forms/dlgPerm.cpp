/*
 * Builds the permission editor, fills it on load and keeps its layout and grid ticks consistent.
 * The constructor hosts a view over a model for the trees, the grid and the tool bars, then
 * connects the events. Init and SetGroupSet leave their choice in member fields, which Form_Load
 * reads to decide what the middle tree shows, so they have to run before Show. A tree's tag holds
 * the name of its table, which other methods read again later. Form_Unload puts the mode fields
 * back because the instance is shared, and stores the permission-group switch.
 */
#include "security/forms/dlgPerm.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/Session.h"
#include "core/ui/WinPos.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include "security/forms/dlgPermData.h"
#include "trees/forms/TreeIndex.h"
#include <QPointer>
#include <QResizeEvent>

namespace {

// QPointer turns null when the form is destroyed, so instance() then makes a new one instead of
// returning a dangling pointer.
QPointer<dlgPerm> shared;

struct DesignCol {
    const char* key;
    const char* caption;
    int width;
};
// The order here fixes the column indexes: ID is 0, Name 1, R9 2, and R1 to R10 follow from 3 to
// 10. grdPage_AfterEdit uses 2 and 3 as plain numbers, so a column put in front would shift its
// select-all logic.
const DesignCol designCols[] = {
    {"ID", "MsgID", 732}, {"Name", "功能", 1440}, {"R9", "全选", 792}, {"R1", "浏览", 612},
    {"R2", "新增", 600},  {"R3", "修改", 492},    {"R4", "删除", 552}, {"R5", "审核", 480},
    {"R6", "执行", 528},  {"R7", "打印", 576},    {"R10", "严管", 624},
};

// Separates the check columns, whose keys begin with R, from ID and Name; a new text column must
// therefore not get a key starting with R.
bool IsCheckKey(const QString& key) { return key.startsWith(u'R', Qt::CaseInsensitive); }

} // namespace

dlgPerm* dlgPerm::instance()
{
    if (!shared)
        shared = new dlgPerm();
    return shared;
}

dlgPerm::dlgPerm(QWidget* parent) : forms::Form(QStringLiteral("dlgPerm"), parent)
{
    SetCaption(QStringLiteral("用户权限设置"));
    Move(0, 0, 14600, 8400);

    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    struct Btn { const char* key; const char* caption; const char* tip; };
    const Btn top[] = {
        {"AddUser", "增加用户", "增加"}, {"AddPerm", "增加权限", ""}, {"DelPerm", "删除权限组", ""},
        {"DelUser", "删除用户", "删除用户"}, {"EditPwd", "修改密码", ""}, {"UserSet", "用户设置", ""},
        {"Exit", "退出", ""},
    };
    for (const Btn& b : top) {
        cmdbars::ToolbarButton* btn = tbrTop->Buttons().Add(0, QString::fromLatin1(b.key), QString::fromUtf8(b.caption));
        if (*b.tip)
            btn->SetToolTipText(QString::fromUtf8(b.tip));
    }
    auto* topView = new cmdbars::ToolbarView(tbrTop);
    m_topCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), topView, tbrTop);

    tblSel = new cmdbars::Toolbar(QStringLiteral("tblSel"), this);
    tblSel->Buttons().Add(0, QStringLiteral("SelAll"), QStringLiteral("全选"));
    tblSel->Buttons().Add(0, QStringLiteral("UnSelAll"), QStringLiteral("全清"));
    tblSel->Buttons().Add(0, QStringLiteral("UnSel"), QStringLiteral("反选"));
    tblSel->Buttons().Add(0, QString(), QString(), cmdbars::tbrSeparator);
    tblSel->Buttons().Add(0, QStringLiteral("Save"), QStringLiteral("保存"));
    tblSel->Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
    auto* selView = new cmdbars::ToolbarView(tblSel);
    m_selCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tblSel"), selView, tblSel);

    chkUserPermGorup = Create<forms::CheckBox>(QStringLiteral("chkUserPermGorup"));
    chkUserPermGorup->SetCaption(QStringLiteral("采用权限授权模式"));
    Label1 = Create<forms::Label>(QStringLiteral("Label1"));
    Label1->SetCaption(QStringLiteral("报表查询权限设置"));
    Label2 = Create<forms::Label>(QStringLiteral("Label2"));
    Label2->SetCaption(QStringLiteral("功能权限设置"));

    treeUser = new tree::TreeModel(this);
    m_userView = new tree::TreeView(treeUser);
    m_userCtl = Host(QStringLiteral("TreeView"), QStringLiteral("treeUser"), m_userView, treeUser);
    treeRpt = new tree::TreeModel(this);
    treeRpt->SetCheckboxes(true);
    m_rptView = new tree::TreeView(treeRpt);
    m_rptCtl = Host(QStringLiteral("TreeView"), QStringLiteral("treeRpt"), m_rptView, treeRpt);
    treeRole = new tree::TreeModel(this);
    m_roleView = new tree::TreeView(treeRole);
    m_roleCtl = Host(QStringLiteral("TreeView"), QStringLiteral("treeRole"), m_roleView, treeRole);

    grdPage = new grid::GridModel(this);
    m_gridView = new grid::GridView(grdPage);
    m_gridCtl = Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_gridView, grdPage);
    grdPage->SetCols(int(std::size(designCols)));
    grdPage->SetRows(1);
    grdPage->SetFixedRows(1);
    grdPage->SetFixedCols(0);
    for (int c = 0; c < int(std::size(designCols)); ++c) {
        grdPage->SetColKey(c, QString::fromLatin1(designCols[c].key));
        grdPage->SetTextMatrix(0, c, QString::fromUtf8(designCols[c].caption));
        grdPage->SetColWidth(c, designCols[c].width);
    }
    // Turns editing on for the whole grid; grdPage_BeforeEdit then refuses the two text columns.
    grdPage->SetEditable(grid::edKbdMouse);

    connect(this, &forms::Form::LoadEvent, this, &dlgPerm::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgPerm::Form_Unload);
    connect(chkUserPermGorup, &forms::Control::Click, this, &dlgPerm::chkUserPermGorup_Click);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgPerm::tbrTop_ButtonClick);
    connect(tblSel, &cmdbars::Toolbar::ButtonClick, this, &dlgPerm::tblSel_ButtonClick);
    connect(treeUser, &tree::TreeModel::NodeClick, this, &dlgPerm::treeUser_NodeClick);
    connect(treeUser, &tree::TreeModel::Expand, this, &dlgPerm::treeUser_Expand);
    connect(treeUser, &tree::TreeModel::MouseDown, this, &dlgPerm::treeUser_MouseDown);
    connect(treeRole, &tree::TreeModel::NodeClick, this, &dlgPerm::treeRole_NodeClick);
    connect(treeRole, &tree::TreeModel::Expand, this, &dlgPerm::treeRole_Expand);
    connect(treeRole, &tree::TreeModel::NodeCheck, this, &dlgPerm::treeRole_NodeCheck);
    connect(treeRpt, &tree::TreeModel::Expand, this, &dlgPerm::treeRpt_Expand);
    connect(treeRpt, &tree::TreeModel::NodeCheck, this, &dlgPerm::treeRpt_NodeCheck);
    connect(grdPage, &grid::GridModel::BeforeEdit, this, &dlgPerm::grdPage_BeforeEdit);
    connect(grdPage, &grid::GridModel::AfterEdit, this, &dlgPerm::grdPage_AfterEdit);
    connect(grdPage, &grid::GridModel::MouseDown, this, &dlgPerm::grdPage_MouseDown);
    LayoutControls();
}

dlgPerm::~dlgPerm() = default;

// Puts the form back into report mode, so a SetGroupSet call has to come after Init or its choice
// is lost.
void dlgPerm::Init(const QString& strKey, db::Connection* c)
{
    m_db = c;
    mstrCurTypeCode = GetRegSetting(QStringLiteral("TypeCode"), strKey).toString();
    mstrRptTable = QStringLiteral("Anly_");
    mlngGroupMode = 0;
}

void dlgPerm::SetGroupSet(const QString& strGroupName)
{
    mstrRptTable = strGroupName;
    mlngGroupRoleBase = GetGroupPermType(strGroupName);
    mlngGroupMode = 1;
}

// Row 0 is the header and row 1 the select-all row, so with one fixed row the function rows start
// at 2.
int dlgPerm::FirstDataRow() const { return grdPage->FixedRows() + 1; }

// An index below the first function row or past the end, or a row without an attached object,
// gives an empty pointer, so callers must test the result.
std::shared_ptr<clsPermRow> dlgPerm::RowPerm(int row) const
{
    if (row < FirstDataRow() || row >= grdPage->Rows() || !grdPage->HasRowObject(row))
        return {};
    return grdPage->RowObject<clsPermRow>(row);
}

void dlgPerm::Form_Load()
{
    // Runs one part of the loading and keeps its exception in Err, so a tree that fails to load
    // does not stop the parts after it. The check at the end of Form_Load then writes one log
    // entry.
    auto step = [this](auto&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            rt::Err().Set(e);
        }
    };
    step([this] { LoadFormPos(this); });
    mlngCurRoleID = SoftParm().SoftID;
    m_rightCollapsed = false;
    // Read once here, so ticking the box while the form is open does not swap the subject tree;
    // that takes a new load.
    const bool permGroups = ParmSet().UsePermGroup == 1;
    step([&] {
        chkUserPermGorup->SetValue(permGroups ? 1 : 0);
        treeUser->SetLabelEdit(tree::tvwManual);
    });
    step([&] {
        treeUser->Nodes().Clear();
        auto show = [this](const char* key, bool on) { tbrTop->Buttons().Item(QString::fromLatin1(key))->SetVisible(on); };
        if (permGroups) {
            treeUser->SetTag(QStringLiteral("Sys_PermGroup"));
            show("AddPerm", true);
            show("DelPerm", true);
            show("UserSet", true);
            show("AddUser", false);
            show("DelUser", false);
            show("EditPwd", false);
        } else {
            treeUser->SetTag(QStringLiteral("Sys_Users"));
            show("AddPerm", false);
            show("DelPerm", false);
            show("UserSet", false);
            show("AddUser", true);
            show("DelUser", true);
            show("EditPwd", true);
        }
        // LoadIndex is given no table name, so the tag has to be in place before this call. The
        // empty node stands for the root; treeUser_Expand makes the same call with the node being
        // opened.
        LoadIndex(treeUser, gDbAdo(), {}, 0, 0);
        ExpandNode(treeUser);
    });
    step([&] {
        treeRole->Nodes().Clear();
        treeRole->SetTag(QStringLiteral("Sys_Roles"));
        LoadIndex(treeRole, gDbAdo(), {}, 0, 0, SoftParm().RoleStrIndex);
        ExpandNode(treeRole);
    });
    step([&] {
        treeRpt->Nodes().Clear();
        // The group table is read from the open account set, the report list from the system
        // database. treeRpt_Expand has to choose its connection the same way.
        if (mlngGroupMode == 1) {
            Label1->SetCaption(QStringLiteral("分组权限设置，只有选中的分组才有查看的权限，全部选中则代表有所有分组查看的权限"));
            treeRpt->SetTag(mstrRptTable);
            LoadIndexAll(treeRpt, gDbAdo(), {}, 0, 0);
            m_rightCollapsed = true;
        } else {
            Label1->SetCaption(QStringLiteral("报表查询权限设置"));
            treeRpt->SetTag(QStringLiteral("AnlyList"));
            LoadIndexAll(treeRpt, gDbSys(), {}, 0, 0, SoftParm().RptStrIndex);
            ExpandNode(treeRpt);
        }
    });
    // -1 means that no subject is on show. The first click on a subject then differs from the
    // current one and loads its rights, and ReloadGrid leaves the caption alone.
    mlngCurUserID = -1;
    mstrCurUserName.clear();
    step([&] {
        grdPage->SetRows(grdPage->FixedRows());
        for (int c = grdPage->FixedCols(); c < grdPage->Cols(); ++c)
            if (IsCheckKey(grdPage->ColKey(c)))
                grdPage->SetColDataType(c, grid::dtBoolean);
        // For these two values R5 and R6 are hidden but remain in the grid, so the indexes of the
        // columns after them do not move.
        const bool hide = SoftParm().SoftID == 21 || SoftParm().SoftID == 22;
        grdPage->SetColHidden(grdPage->ColIndex(QStringLiteral("R5")), hide);
        grdPage->SetColHidden(grdPage->ColIndex(QStringLiteral("R6")), hide);
    });
    LayoutControls();
    if (rt::Err().Number != 0)
        WriteErrorLog(this, QStringLiteral("Form_Load"));
}

void dlgPerm::Form_Unload(int&)
{
    try {
        SaveFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
    mlngGroupMode = 0;
    mstrRptTable = QStringLiteral("Anly_");
    try {
        // The tick box changes the value in memory; this call stores it, folded to 0 or 1.
        SetParmValue(QStringLiteral("UsePermGroup"), QString::number(ParmSet().UsePermGroup == 1 ? 1 : 0));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("Form_Unload"));
    }
}

void dlgPerm::chkUserPermGorup_Click()
{
    ParmSet().UsePermGroup = chkUserPermGorup->Value() == 1 ? 1 : 0;
}

void dlgPerm::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutControls();
}

void dlgPerm::LayoutControls()
{
    // Resize events can arrive while the constructor is still running. m_gridCtl is the last
    // control it hosts, so once it is set the others used here exist too.
    if (!m_gridCtl)
        return;
    const int w = qMax(6000, ui::ToTwips(width()));
    const int h = qMax(4000, ui::ToTwips(height()));
    const int barH = ui::ToTwips(qMax(m_topCtl->View() ? m_topCtl->View()->sizeHint().height() : 24, 24));
    const int labelH = 300, gap = 60;
    // Columns in the design proportions 3576 : 3804 : 6912; the right one
    // collapses in the group-rights mode.
    const double total = m_rightCollapsed ? 3576.0 + 3804.0 : 3576.0 + 3804.0 + 6912.0;
    // For a width of 14600 this gives 3653 and 3885, and the remainder of 7062 goes to c3, so
    // rounding leaves no gap at the right edge. In the collapsed layout the first two columns
    // share the width in the ratio 3576 to 3804.
    const int c1 = int(w * 3576.0 / total);
    const int c2 = int(w * 3804.0 / total);
    const int c3 = m_rightCollapsed ? 1 : w - c1 - c2;
    const int top2 = barH + gap;
    const int top3 = top2 + labelH + gap;
    m_topCtl->Move(0, 0, c1, barH);
    m_selCtl->Move(c1, 0, qMax(1, w - c1 - 2400), barH);
    chkUserPermGorup->Move(w - 2400, 60, 2350, 300);
    m_userCtl->Move(0, top2, c1 - gap, h - top2);
    Label1->Move(c1, top2, c2 - gap, labelH);
    m_rptCtl->Move(c1, top3, c2 - gap, h - top3);
    Label2->Move(c1 + c2, top2, qMax(1, c3), labelH);
    Label2->SetVisible(!m_rightCollapsed);
    const int roleH = (h - top3) / 3;
    m_roleCtl->Move(c1 + c2, top3, qMax(1, c3), qMax(1, roleH - gap));
    m_gridCtl->Move(c1 + c2, top3 + roleH, qMax(1, c3), qMax(1, h - top3 - roleH));
    m_roleCtl->SetVisible(!m_rightCollapsed);
    m_gridCtl->SetVisible(!m_rightCollapsed);
}

void dlgPerm::grdPage_BeforeEdit(int, int col, bool& cancel)
{
    try {
        if (!(IsCheckKey(grdPage->ColKey(col)) || col == 2))
            cancel = true;
    } catch (...) {
        rt::Err().Clear();
    }
}

// Spreads one tick over the cells it stands for. Row 1 copies it down its column, column 2 copies
// it across its row, and the cell where both meet fills the whole function area. Ticking R9 in row
// 5 sets columns 3 to 10 of row 5; ticking R1 in row 1 sets column 3 from row 2 down.
void dlgPerm::grdPage_AfterEdit(int row, int col)
{
    const QString v = grdPage->CellChecked(row, col) ? QStringLiteral("True") : QStringLiteral("False");
    const int first = FirstDataRow();
    try {
        if (row == 1)
            for (int r = first; r < grdPage->Rows(); ++r)
                grdPage->SetTextMatrix(r, col, v);
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        if (col == 2)
            for (int c = 3; c < grdPage->Cols(); ++c)
                grdPage->SetTextMatrix(row, c, v);
    } catch (...) {
        rt::Err().Clear();
    }
    try {
        // The two steps above reach column 2 and row 1 alone in this case; this one fills the
        // cells between them.
        if (row == 1 && col == 2)
            for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
                for (int c = 3; c < grdPage->Cols(); ++c)
                    grdPage->SetTextMatrix(r, c, v);
    } catch (...) {
        rt::Err().Clear();
    }
}

void dlgPerm::grdPage_MouseDown(int button, int, double, double)
{
    if (button == 2)
        ShowPopupMenu(1);
}
