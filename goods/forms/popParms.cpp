/*
 * Shows a small modal window under a grid cell and hands back one piece of text, chosen by typing,
 * from a short list, from a code and name list, or from a goods picker with a group tree.
 * ShowPopParms drives it: it places the form, calls Init with the kind, shows it and reads
 * ResultText and ModalResult afterwards. In the picker a click on a group fills the goods list,
 * and moving through that list fills the property tab in front. m_kind steers layout, keys and
 * closing, so Init must run before the window is shown.
 */
#include "goods/forms/popParms.h"
#include "controls/forms/frmPubRes.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "grids/forms/PickList.h"
#include "grids/forms/PopPlace.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"
#include "trees/forms/TreeIndex.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QRegularExpression>
#include <QMultiHash>
#include <QSet>

namespace {
// Sizes and positions given to Move are in twips; pixel values from Qt pass through ui::ToTwips
// first, as in LayoutPicker.
constexpr int kWidth = 4800;
constexpr int kHeight = 3300;
// The goods picker's design size.
constexpr int kPickerWidth = 10200;
constexpr int kPickerHeight = 6300;
constexpr int kTreeWidth = 2700;
constexpr int kStripHeight = 420;
const QString kGroupTable = QStringLiteral("Pub_CJGroup");

// Joins the form's name and the key, so "ShowProp" is stored as "popParmsShowProp". The
// constructor and Form_Unload must use the same key, or an option is saved under one name and read
// back under another.
QString Setting(const char* key) { return QStringLiteral("popParms") + QLatin1String(key); }

// The stored value goes through text and rt::Val, so it may come back as a number or as a string
// of digits.
int SettingValue(const char* key, int deflt)
{
    return int(rt::Val(GetRegSetting(Setting(key), deflt).toString()));
}

// The identifiers of a data-scope list ("3,5,9"); none for "all" or an
// empty list.
QList<long> ScopeIDs(const QString& list)
{
    // Blanks around a part are dropped, so "3, 5,,9" gives 3, 5 and 9. A part that is not a number
    // becomes 0, since toLong returns 0 when it cannot convert.
    QList<long> ids;
    for (const QString& part : list.split(u',', Qt::SkipEmptyParts))
        ids << part.trimmed().toLong();
    return ids;
}

// An empty list gives an empty string, which would make a broken "In ()" in SQL; both callers make
// sure that at least one identifier is in the list.
QString JoinIDs(const QList<long>& ids)
{
    QStringList parts;
    for (long id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

// The group and every group below it in the goods group table, by
// ParentID, as a list of identifiers read from the table ("3,7,8"); a
// parent chain that loops is walked once. Raises when the table cannot be
// read.
QString GroupWithDescendants(db::Connection& c, long id)
{
    // The table is read once in full and the tree is walked in memory, which saves a query for
    // each level.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID, ParentID From Pub_CJGroup"));
    if (!rs)
        rt::Raise(rt::errDatabase, c.LastError());
    QMultiHash<long, long> children;
    for (; !rs->Eof(); rs->MoveNext())
        children.insert(long(rt::Val(rs->Text(QStringLiteral("ParentID")))), long(rt::Val(rs->Text(QStringLiteral("ID")))));
    rs->Close();
    // The list is also the work queue: the loop goes by index up to a size that grows as children
    // are appended. With rows 7 and 8 under 3 and 9 under 7, it starts as 3, gains 7 and 8 at
    // index 0, and gains 9 when the index reaches 7. An iterator in place of the index would not
    // survive the appends.
    QList<long> out{id};
    QSet<long> seen{id};
    for (int i = 0; i < out.size(); ++i)
        for (long child : children.values(out[i]))
            if (!seen.contains(child)) {
                seen.insert(child);
                out << child;
            }
    return JoinIDs(out);
}

// The picker is taller than the room under or over most cells: a window
// that would reach past the screen's lower edge moves up until it fits.
void KeepOnScreen(forms::Form& f)
{
    // screenAt gives null when the window's corner lies on no screen; the primary screen then
    // stands in.
    const QScreen* screen = QGuiApplication::screenAt(QPoint(ui::ToPixels(f.Left()), ui::ToPixels(f.Top())));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int bottom = ui::ToTwips(area.bottom());
    const int top = ui::ToTwips(area.top());
    // With the lower edge at 12000, a window of height 6300 placed at 9000 would end at 15300, so
    // it moves to 5700. A window taller than the screen stops at the upper edge, which keeps its
    // title and tool bar in reach.
    if (f.Top() + f.Height() > bottom)
        f.Move(f.Left(), qMax(top, bottom - f.Height()));
}

} // namespace

// Builds the controls of all four kinds at once; Init later shows the ones that its kind needs.
// The picker's saved options are read here, before the first layout depends on them.
popParms::popParms(QWidget* parent) : forms::Form(QStringLiteral("popParms"), parent)
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    Move(0, 0, kWidth, kHeight);
    lblTitle = Create<forms::Label>(QStringLiteral("lblTitle"));
    lblTitle->Move(120, 90, kWidth - 240, 300);
    txtEdit = Create<forms::TextBox>(QStringLiteral("txtEdit"));
    // The text box, the combo box and the code list share this corner, so no two of them may be
    // visible together; Init sees to that.
    txtEdit->Move(120, 450, kWidth - 240, 330);
    cmbList = Create<forms::ComboBox>(QStringLiteral("cmbList"));
    cmbList->SetStyle(forms::ComboBox::vbComboDropdownList);
    cmbList->Move(120, 450, kWidth - 240, 330);
    grdList = new grid::GridModel(this);
    grdList->SetCols(2);
    grdList->SetRows(1);
    grdList->SetFixedRows(1);
    grdList->SetFixedCols(0);
    grdList->SetColKey(0, QStringLiteral("Code"));
    grdList->SetColKey(1, QStringLiteral("Name"));
    grdList->SetTextMatrix(0, 0, QStringLiteral("编号"));
    grdList->SetTextMatrix(0, 1, QStringLiteral("名称"));
    grdList->SetColWidth(0, 1500);
    grdList->SetColWidth(1, 2700);
    grdList->SetSelectionMode(grid::selByRow);
    grdList->SetEditable(0);
    m_view = new grid::GridView(grdList);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdList"), m_view, grdList)
        ->Move(120, 450, kWidth - 240, 2100);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定(&O)"));
    cmdOK->SetDefault(true);
    cmdOK->Move(kWidth - 2700, kHeight - 600, 1200, 420);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消(&C)"));
    cmdCancel->SetCancel(true);
    cmdCancel->Move(kWidth - 1400, kHeight - 600, 1200, 420);
    connect(cmdOK, &forms::Control::Click, this, &popParms::Confirm);
    connect(cmdCancel, &forms::Control::Click, this, &popParms::Cancel);
    connect(grdList, &grid::GridModel::KeyDown, this, &popParms::grdList_KeyDown);
    connect(grdList, &grid::GridModel::DblClick, this, &popParms::grdList_DblClick);

    // The goods picker: tree, tool bar with the two options, goods list and
    // the property tabs; hidden until kind 2 shows them.
    treeGroup = new tree::TreeModel(this);
    treeGroup->SetHideSelection(false);
    treeGroup->SetTag(kGroupTable);
    auto* treeView = new tree::TreeView(treeGroup);
    m_treeCtl = Host(QStringLiteral("TreeView"), QStringLiteral("treeGroup"), treeView, treeGroup);
    tbrTop = new cmdbars::Toolbar(QStringLiteral("tbrTop"), this);
    tbrTop->Buttons().Add(0, QStringLiteral("Null"), QStringLiteral("置空"));
    tbrTop->Buttons().Add(0, QStringLiteral("Find"), QStringLiteral("查找"));
    tbrTop->Buttons().Add(0, QStringLiteral("OK"), QStringLiteral("确定"));
    tbrTop->Buttons().Add(0, QStringLiteral("Close"), QStringLiteral("取消"));
    m_barCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tbrTop"), new cmdbars::ToolbarView(tbrTop), tbrTop);
    chkShowProp = Create<forms::CheckBox>(QStringLiteral("chkShowProp"));
    chkShowProp->SetCaption(QStringLiteral("显示属性"));
    chkShowCK = Create<forms::CheckBox>(QStringLiteral("chkShowCK"));
    chkShowCK->SetCaption(QStringLiteral("仅显示仓库商品"));
    grdPage = new grid::GridModel(this);
    grdPage->SetRows(1);
    grdPage->SetFixedRows(1);
    grdPage->SetSelectionMode(grid::selByRow);
    grdPage->SetEditable(0);
    auto* pageView = new grid::GridView(grdPage);
    m_pageCtl = Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), pageView, grdPage);
    TabProp = new panes::TabModel(this);
    TabProp->AddTab(QStringLiteral("库存信息"));
    TabProp->AddTab(QStringLiteral("价格信息"));
    TabProp->AddTab(QStringLiteral("BOM信息"));
    auto* tabView = new panes::TabControl(TabProp);
    // The index of a grid is also the index of its tab: LoadProp picks the query and the grid from
    // m_curTab. A new tab order needs the same change there and in the SetTabVisible call below.
    for (int i = 0; i < 3; ++i) {
        grdProp[i] = new grid::GridModel(this);
        grdProp[i]->SetRows(1);
        grdProp[i]->SetFixedRows(1);
        grdProp[i]->SetEditable(0);
        auto* v = new grid::GridView(grdProp[i]);
        v->setObjectName(QStringLiteral("grdProp") + QString::number(i));
        tabView->SetPage(i, v);
    }
    m_tabCtl = Host(QStringLiteral("TabControl"), QStringLiteral("TabProp"), tabView, TabProp);
    for (forms::Control* ctl : {m_treeCtl, m_barCtl, m_pageCtl, m_tabCtl})
        ctl->SetVisible(false);
    chkShowProp->SetVisible(false);
    chkShowCK->SetVisible(false);
    // The window sees the keys of the picker's views before they do.
    treeView->installEventFilter(this);
    pageView->installEventFilter(this);
    tabView->installEventFilter(this);
    // The tab bar is a widget of its own that takes the keys itself, so a filter on the tab
    // control alone would miss them. It is kept in m_tabBar for eventFilter to recognise.
    tabView->tabBar()->installEventFilter(this);
    m_tabBar = tabView->tabBar();

    connect(treeGroup, &tree::TreeModel::Expand, this, &popParms::treeGroup_Expand);
    connect(treeGroup, &tree::TreeModel::NodeClick, this, &popParms::treeGroup_NodeClick);
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &popParms::tbrTop_ButtonClick);
    connect(grdPage, &grid::GridModel::AfterRowColChange, this, &popParms::grdPage_AfterRowColChange);
    // A double click on the heading or below the last row is ignored; without the row check it
    // would confirm whichever row happens to be current.
    connect(grdPage, &grid::GridModel::DblClick, this, [this] {
        if (m_kind == 2 && grdPage->MouseRow() >= grdPage->FixedRows() && grdPage->MouseRow() < grdPage->Rows())
            Confirm();
    });
    connect(TabProp, &panes::TabModel::Switch, this, &popParms::TabProp_Switch);
    connect(chkShowProp, &forms::Control::Click, this, [this] {
        m_showProp = chkShowProp->Value();
        ApplyBandHeight();
    });
    // The click just records the choice; the list changes the next time LoadGroupMtl runs and
    // reads m_showCK.
    connect(chkShowCK, &forms::Control::Click, this, [this] { m_showCK = chkShowCK->Value(); });
    connect(this, &forms::Form::UnloadEvent, this, &popParms::Form_Unload);

    // The options as the operator left them; each step goes on past a failure.
    rt::PassOver([&] { m_showProp = SettingValue("ShowProp", 1); });
    rt::PassOver([&] { m_showCK = SettingValue("ShowCK", 0); });
    rt::PassOver([&] { m_gridHeight = SettingValue("GridHeight", 1500); });
    // Heights up to 15 count as a collapsed band, the same limit that Form_Unload uses before
    // saving, so a stored 10 is replaced by 1500 and the tabs stay usable.
    if (m_gridHeight <= 15)
        m_gridHeight = 1500;
    rt::PassOver([&] { chkShowProp->SetValue(m_showProp == 1 ? 1 : 0); });
    rt::PassOver([&] { chkShowCK->SetValue(m_showCK == 1 ? 1 : 0); });
    // A product without bills of materials offers no such page.
    rt::PassOver([&] { TabProp->SetTabVisible(2, SoftParm().BomSwitch != 1); });
    rt::PassOver([&] {
        // The saved tab may be out of range or hidden by now: a stored 2 falls back to 0 when
        // BomSwitch is 1. This works because the visibility of tab 2 was set in the step before.
        const int tab = SettingValue("TabPropCurTab", 0);
        TabProp->SetCurrTab(tab >= 0 && tab < TabProp->Count() && TabProp->TabVisible(tab) ? tab : 0);
    });
    // Read back from the model rather than from the setting, so that m_curTab matches the tab in
    // front even if the step above failed.
    m_curTab = TabProp->CurrTab();
    // A band height of 1 stands for collapsed, while m_gridHeight keeps the real height for when
    // the option is ticked again.
    m_bandHeight = m_showProp == 1 ? m_gridHeight : 1;
}

popParms::~popParms() = default;

// The kind decides what the text means: the value to edit for 0, the comma-separated choices for
// 1, and the code to preselect for 3. Kind 2 makes no use of it and leaves ResultText alone until
// a button or Confirm sets it.
void popParms::Init(const QString& title, const QString& text, int kind, db::Connection* c)
{
    m_kind = kind;
    if (kind != 2)
        ResultText = text;
    lblTitle->SetCaption(title);
    SetCaption(title);
    txtEdit->SetVisible(kind == 0);
    cmbList->SetVisible(kind == 1);
    // grdList is the model, not a control, so the control that hosts its view has to be found by
    // name.
    Controls().Find(QStringLiteral("grdList"))->SetVisible(kind == 3);
    cmdOK->SetVisible(kind != 2);
    cmdCancel->SetVisible(kind != 2);
    if (kind == 0) {
        txtEdit->SetText(text);
    } else if (kind == 1) {
        cmbList->Clear();
        // Empty parts are skipped and blanks trimmed: "A, B,,C" offers A, B and C. With no choices
        // the index stays unset and Confirm refuses to close.
        for (const QString& item : text.split(u',', Qt::SkipEmptyParts))
            cmbList->AddItem(item.trimmed());
        if (cmbList->ListCount() > 0)
            cmbList->SetListIndex(0);
    } else if (kind == 2) {
        InitPicker();
    } else if (kind == 3) {
        // Back to the heading row, so a failed load shows an empty list and not stale rows.
        grdList->SetRows(1);
        try {
            if (!c)
                rt::Raise(rt::errObjectNotSet);
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Code, Name From Pub_CJB Order By Code"));
            if (!rs)
                rt::Raise(rt::errDatabase, c->LastError());
            // Row 0 is the heading, so the first record goes to row 1 and the grid grows by one
            // row for each record.
            for (int r = 1; !rs->Eof(); rs->MoveNext(), ++r) {
                grdList->SetRows(r + 1);
                grdList->SetTextMatrix(r, 0, rs->Text(QStringLiteral("Code")));
                grdList->SetTextMatrix(r, 1, rs->Text(QStringLiteral("Name")));
                if (rs->Text(QStringLiteral("Code")) == text)
                    grdList->Select(r, 0);
            }
            // When no code equals the text passed in, the first goods row is selected, so that
            // Confirm has a row to take.
            if (grdList->Rows() > 1 && grdList->Row() < 1)
                grdList->Select(1, 0);
        } catch (const std::exception& e) {
            // The failure is logged with the kind and the window still opens, holding the rows
            // read so far.
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("Init"), QString::number(kind));
        }
    }
}

// Returns an SQL condition for LoadIndex. An empty string means no restriction, so a failed
// permission lookup must not return one: it gives " 1=0", which matches no group. For a scope of
// "7" whose parents come back as "3,1" the result is "ID In (7,3,1,0)".
QString popParms::GroupTreeFilter() const
{
    // The groups of the operator's data scope and their ancestors, so that
    // the path down to each allowed group shows; nothing restricts "all".
    Result err;
    const QString list = GetGroupPermList(GetGroupPermType(kGroupTable), 0, &err);
    if (!err.ok)
        return QStringLiteral(" 1=0");
    if (list.isEmpty() || list == u"all")
        return {};
    QList<long> ids = ScopeIDs(list);
    QSet<long> seen(ids.begin(), ids.end());
    // The loop runs over this copy because ids grows inside it; appending to the list being
    // iterated would invalidate the iterators.
    const QList<long> granted = ids;
    for (long id : granted) {
        for (long parent : ScopeIDs(GetParentIndexS(gDbAdo(), id, kGroupTable))) {
            if (!seen.contains(parent)) {
                seen.insert(parent);
                ids << parent;
            }
        }
    }
    // Keeps the list from being empty when the scope holds nothing but separators, so the
    // condition is valid SQL in that case too.
    ids << 0;
    return QStringLiteral("ID In (") + JoinIDs(ids) + u')';
}

// Turns the small window into the picker. The setup steps are guarded one by one, so a grid that
// cannot be set up does not keep the tree from loading, and the layout at the end runs in any
// case.
void popParms::InitPicker()
{
    Move(Left(), Top(), kPickerWidth, kPickerHeight);
    lblTitle->Move(120, 60, kPickerWidth - 240, 300);
    for (forms::Control* ctl : {m_treeCtl, m_barCtl, m_pageCtl, m_tabCtl})
        ctl->SetVisible(true);
    chkShowProp->SetVisible(true);
    chkShowCK->SetVisible(true);
    db::Connection* c = gDbAdo();
    rt::PassOver([&] { treeGroup->SetImageList(&frmPubRes::imgTreeIcons()); });
    rt::PassOver([&] { GridInitByType(grdPage, 4, true); });
    rt::PassOver([&] { GridInitByType(grdProp[0], 21, true); });
    rt::PassOver([&] { GridInitByType(grdProp[1], 22, true); });
    rt::PassOver([&] { GridInitByType(grdProp[2], 154, true); });
    // These settings follow GridInitByType so that they hold whatever that setup chose; the row
    // count is taken from the fixed rows as they stand after it.
    grdPage->SetRows(grdPage->FixedRows());
    grdPage->SetSelectionMode(grid::selByRow);
    grdPage->SetEditable(0);
    rt::PassOver([&] {
        // An empty node asks for the top level. Deeper levels are loaded by treeGroup_Expand with
        // the same filter, so groups outside the scope do not appear further down either.
        LoadIndex(treeGroup, c, tree::Node(), 0, 0, QString(), GroupTreeFilter());
        // A small tree opens its first levels at once.
        if (treeGroup->Nodes().Count() < 20)
            ExpandNode(treeGroup);
    });
    LayoutPicker();
}

void popParms::treeGroup_Expand(const tree::Node& node)
{
    rt::PassOver([&] { LoadIndex(treeGroup, gDbAdo(), node, 0, 0, QString(), GroupTreeFilter()); });
}

void popParms::treeGroup_NodeClick(const tree::Node& node)
{
    if (node.IsNothing())
        return;
    const long id = NodeKeyID(node.Key());
    // A second click on the current group does not query again, which also keeps the cursor where
    // it is in the goods list.
    if (id == m_curGroup)
        return;
    // Must be set before the call, since LoadGroupMtl takes the group from m_curGroup and uses the
    // node just for its place in the tree.
    m_curGroup = id;
    LoadGroupMtl(node);
}

void popParms::LoadGroupMtl(const tree::Node& node)
{
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        // A group holds the goods of itself and of every group below it in
        // the table (by ParentID, loaded in the tree or not); the one
        // top-level group of a tree that has only one is the whole library,
        // goods outside every group included. Either way only the goods of
        // the groups the operator may see.
        bool all = false;
        // Nodes are numbered from 1. With a single top-level node a click on it sets all, and no
        // group condition is built; with two top-level nodes each one stands for its own branch.
        if (node.Parent().IsNothing()) {
            int tops = 0;
            for (int i = 1; i <= treeGroup->Nodes().Count(); ++i)
                if (treeGroup->Nodes().Item(i).Parent().IsNothing())
                    ++tops;
            all = tops == 1;
        }
        // Raises when the group table cannot be read; the handler at the end then leaves the list
        // untouched, since nothing has been cleared yet.
        const QString ids = all ? QString() : GroupWithDescendants(*c, m_curGroup);
        QString sql;
        if (m_showCK != 1) {
            const QString perm = GetGroupPermSql(kGroupTable, QStringLiteral("GroupID"));
            // The conditions are collected first so that "Where" and "And" appear just when
            // needed. Group 3 with 7 and 8 below it and no permission condition gives "Where
            // GroupID In (3,7,8) Order By Code". The permission condition is added even when all
            // is set.
            QStringList where;
            if (!all)
                where << QStringLiteral("GroupID In (") + ids + u')';
            if (!perm.trimmed().isEmpty())
                where << perm.trimmed();
            sql = QStringLiteral("Select * From Pub_CJB");
            if (!where.isEmpty())
                sql += QStringLiteral(" Where ") + where.join(QStringLiteral(" And "));
            sql += QStringLiteral(" Order By Code");
        } else {
            // The whole library under a root with many sub-groups: the list
            // stays as it was.
            if (all && node.Children() > 20)
                return;
            // The columns carry the prefix C because this query joins two sources; the permission
            // condition is requested with the same prefix.
            QStringList groupCond;
            if (!all)
                groupCond << QStringLiteral("C.GroupID In (") + ids + u')';
            const QString perm = GetGroupPermSql(kGroupTable, QStringLiteral("C.GroupID"));
            if (!perm.trimmed().isEmpty())
                groupCond << perm.trimmed();
            // Warehouses by the operator's data scope of JXC_CK (identifiers
            // only; the names are never pasted).
            QString stockCond = QStringLiteral("(DownAmount<>0 Or UpAmount<>0)");
            const QString ckPerm = GetGroupPermSql(QStringLiteral("JXC_CK"), QStringLiteral("ID"));
            if (!ckPerm.trimmed().isEmpty())
                stockCond += QStringLiteral(" And CKName In (Select Name From JXC_CK Where ") + ckPerm.trimmed() +
                             u')';
            // Group By in the inner query yields one row per goods code, so goods held in three
            // warehouses appear once in the list and not three times.
            sql = QStringLiteral("SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB "
                                 "Where ") +
                  stockCond + QStringLiteral(" Group By CLCode) AS J ON C.Code = J.CLCode");
            if (!groupCond.isEmpty())
                sql += QStringLiteral(" Where ") + groupCond.join(QStringLiteral(" And "));
            sql += QStringLiteral(" Order By C.Code");
        }
        // Clearing waits until the SQL is complete, so a failure while building the conditions
        // leaves the old rows standing.
        grdPage->SetRows(grdPage->FixedRows());
        LoadMtlRsToGrid(*grdPage, *c, sql);
        if (grdPage->Rows() > grdPage->FixedRows()) {
            // The first goods' properties show at once.
            if (clsMtlPtr line = RowMtl(*grdPage, grdPage->FixedRows()))
                LoadProp(*line);
        } else {
            // Without goods the property grids are emptied as well; otherwise they would go on
            // showing the goods of the previous group.
            for (grid::GridModel* g : grdProp)
                g->SetRows(g->FixedRows());
        }
    } catch (const std::exception&) {
        // the list keeps what it had
    }
}

void popParms::grdPage_AfterRowColChange(int oldRow, int, int newRow, int)
{
    try {
        // Moving sideways within a row changes no goods, so it costs no query; heading rows and
        // rows past the end are passed over.
        if (newRow < grdPage->FixedRows() || newRow >= grdPage->Rows() || newRow == oldRow)
            return;
        clsMtlPtr line = RowMtl(*grdPage, newRow);
        // When RowMtl yields nothing, a goods object is filled from the row's cells. That is
        // enough for LoadProp, which reads no more than its Code.
        if (!line) {
            line = std::make_shared<clsMtl>();
            UpdateGridRowToMtl(*grdPage, newRow, *line);
        }
        LoadProp(*line);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdPage_AfterRowColChange"));
    }
}

// Loads the tab in front and leaves the others as they are, which limits the queries made while
// the operator moves through the list. TabProp_Switch calls this again when another tab comes to
// the front, so its content catches up then.
void popParms::LoadProp(const clsMtl& goods)
{
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        if (m_curTab == 0) {
            LoadStockTab(goods.Code);
        } else if (m_curTab == 1) {
            grdProp[1]->SetRows(grdProp[1]->FixedRows());
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pub_CJPrice Where Code=? Order By OrderNo, ID"),
                                                   QVariantList{goods.Code});
            if (!rs)
                rt::Raise(rt::errDatabase, c->LastError());
            LoadGridByRs(grdProp[1], rs.get(), true, 0, true);
        } else if (m_curTab == 2 && SoftParm().BomSwitch != 1) {
            grdProp[2]->SetRows(grdProp[2]->FixedRows());
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From SC_BOM Where ParentCode=? Order By OrderNo, ID"),
                                                   QVariantList{goods.Code});
            if (!rs)
                rt::Raise(rt::errDatabase, c->LastError());
            LoadGridByRs(grdProp[2], rs.get(), true, 0, true);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("LoadProp"));
    }
}

// Shows one row for each named warehouse the operator may see, in OrderNo order. Showing can also
// write: a warehouse without a stock row for this code gets one with zero amounts.
void popParms::LoadStockTab(const QString& code)
{
    db::Connection* c = gDbAdo();
    grid::GridModel* g = grdProp[0];
    g->SetRows(g->FixedRows());
    const QString perm = GetGroupPermSql(QStringLiteral("JXC_CK"), QStringLiteral("ID"));
    const QString sql = perm.trimmed().isEmpty()
                            ? QStringLiteral("Select * From JXC_CK Order By OrderNo")
                            : QStringLiteral("Select * From JXC_CK Where ") + perm.trimmed() +
                                  QStringLiteral(" Order By OrderNo");
    db::RecordsetPtr cks = c->OpenRecordset(sql);
    if (!cks)
        return; // the tab stays empty
    QStringList names;
    for (; !cks->Eof(); cks->MoveNext())
        names << cks->Text(QStringLiteral("Name"));
    // The names are gathered and this recordset is closed before the loop below runs its own
    // queries and inserts on the same connection.
    cks->Close();
    const int colCK = g->ColIndex(QStringLiteral("CKName"));
    const QStringList amountKeys{QStringLiteral("Amount"), QStringLiteral("UpAmount"), QStringLiteral("DownAmount")};
    const QString select = QStringLiteral("Select * From JXC_CKCJB Where CKName=? And CLCode=?");
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        db::RecordsetPtr rs = c->OpenRecordset(select, QVariantList{name, code});
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        if (rs->Eof()) {
            rs->Close();
            // The missing row of this warehouse, its ID made by the
            // database; a row another station added meanwhile counts.
            c->TryExecute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                                         "Values (?, ?, 0, 0, 0)"),
                          QVariantList{name, code});
            // The result of the insert is not checked; reading again settles it. The row is found
            // whether this station or another one made it, and if there is still none the amounts
            // show as 0.
            rs = c->OpenRecordset(select, QVariantList{name, code});
            if (!rs)
                rt::Raise(rt::errDatabase, c->LastError());
        }
        const int r = g->Rows();
        g->SetRows(r + 1);
        // The running number counts from 1 below the heading: with one fixed row, r = 3 gives 3 -
        // 1 + 1 = 3.
        g->SetTextMatrix(r, 0, QString::number(r - g->FixedRows() + 1));
        if (colCK >= 0)
            g->SetTextMatrix(r, colCK, name);
        for (const QString& key : amountKeys) {
            // A column that the grid's setup does not contain is skipped, so the column set can
            // vary without changes here.
            const int col = g->ColIndex(key);
            if (col < 0)
                continue;
            const double v = rs->Eof() ? 0 : rt::Val(rs->Text(key));
            g->SetTextMatrix(r, col, GridCellText(QVariant(v)));
        }
        rs->Close();
    }
}

void popParms::TabProp_Switch(int oldTab, int newTab, bool&)
{
    try {
        if (oldTab == newTab)
            return;
        // Set before the row check, so that the new tab is remembered even when no goods row is
        // current and the next LoadProp fills the right grid.
        m_curTab = newTab;
        const int r = grdPage->Row();
        if (r < grdPage->FixedRows() || r >= grdPage->Rows())
            return;
        clsMtlPtr line = RowMtl(*grdPage, r);
        if (!line) {
            line = std::make_shared<clsMtl>();
            UpdateGridRowToMtl(*grdPage, r, *line);
        }
        LoadProp(*line);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("TabProp_Switch"));
    }
}

void popParms::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        const QString key = button ? button->Key().toLower() : QString();
        if (key == u"null") {
            // An empty result with ModalResult 1 is a choice in its own right: ShowPopParms
            // returns true and the caller receives an empty text. The close button makes it return
            // false and leaves the caller's text as it was.
            ResultText.clear();
            ModalResult = 1;
            Hide();
        } else if (key == u"find") {
            // The word "Find" is handed back in place of a goods code, so a caller of the picker
            // has to test for it before treating the result as a code.
            ResultText = QStringLiteral("Find");
            ModalResult = 1;
            Hide();
        } else if (key == u"ok") {
            Confirm();
        } else if (key == u"close") {
            Cancel();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

void popParms::ApplyBandHeight()
{
    m_bandHeight = m_showProp == 1 ? m_gridHeight : 1;
    LayoutPicker();
}

// Places the picker's controls from the current window size. resizeEvent calls it for the other
// kinds too, whose fixed layout must not be touched, hence the check on the kind.
void popParms::LayoutPicker()
{
    if (m_kind != 2)
        return;
    // The lower bound of 3000 keeps the widths and heights computed below positive in a very small
    // window.
    const int w = qMax(3000, ui::ToTwips(width()));
    const int h = qMax(3000, ui::ToTwips(height()));
    const int top = 420;
    m_treeCtl->Move(60, top, kTreeWidth, h - top - 60);
    const int left = 60 + kTreeWidth + 60;
    const int rw = w - left - 60;
    m_barCtl->Move(left, top, qMin(rw, 3600), kStripHeight);
    chkShowProp->Move(left + 3700, top + 60, 1200, 300);
    chkShowCK->Move(left + 4950, top + 60, 1900, 300);
    const int listTop = top + kStripHeight + 30;
    const int band = m_bandHeight;
    // At a height of 6300 with a band of 1500, listTop is 870 and the list gets 6300 - 870 - 60 -
    // 1500 - 30 = 3840. The tabs start at 4740 and end at 6240, which leaves a margin of 60.
    // Collapsed, the band counts as 1 without a gap and the list gets 5369.
    const int listH = qMax(600, h - listTop - 60 - band - (band > 1 ? 30 : 0));
    m_pageCtl->Move(left, listTop, rw, listH);
    m_tabCtl->SetVisible(band > 1);
    m_tabCtl->Move(left, listTop + listH + 30, rw, qMax(1, band));
}

void popParms::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutPicker();
}

// Sees the keys of the tree, the goods list and the tabs first. Returning true stops a key there,
// so Enter and Escape close the picker instead of reaching the view.
bool popParms::eventFilter(QObject* watched, QEvent* event)
{
    if (m_kind == 2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Confirm();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        // Up and Down on the tab strip move through the goods list.
        if (watched == m_tabBar && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            // At the first or last goods row nothing moves, yet the key is still consumed, so the
            // tab strip does not act on it. Selecting a row raises AfterRowColChange, which loads
            // the properties.
            const int r = grdPage->Row() + (key == Qt::Key_Down ? 1 : -1);
            if (r >= grdPage->FixedRows() && r < grdPage->Rows())
                grdPage->Select(r, qMax(grdPage->Col(), grdPage->FixedCols()));
            return true;
        }
    }
    return forms::Form::eventFilter(watched, event);
}

void popParms::Form_Unload(int&)
{
    // The other kinds have no options of their own; saving from them would write back values the
    // operator had no chance to change.
    if (m_kind != 2)
        return;
    rt::PassOver([&] { SaveRegSetting(Setting("ShowProp"), m_showProp); });
    rt::PassOver([&] { SaveRegSetting(Setting("ShowCK"), m_showCK); });
    // A collapsed band leaves the height the operator gave it.
    if (m_bandHeight > 15)
        rt::PassOver([&] { SaveRegSetting(Setting("GridHeight"), m_bandHeight); });
    // Read from the model, so the tab in front at closing is the one that the constructor brings
    // back next time.
    rt::PassOver([&] { SaveRegSetting(Setting("TabPropCurTab"), TabProp->CurrTab()); });
}

// Takes the result from the control of the current kind. The early returns leave both ModalResult
// and the window as they are, so confirming without a valid choice keeps the window open.
void popParms::Confirm()
{
    if (m_kind == 0) {
        ResultText = txtEdit->Text().trimmed();
    } else if (m_kind == 1) {
        if (cmbList->ListIndex() < 0)
            return;
        ResultText = cmbList->Text();
    } else if (m_kind == 2) {
        const int r = grdPage->Row();
        if (r < grdPage->FixedRows() || r >= grdPage->Rows())
            return; // no goods under the cursor: the picker stays open
        const int col = grdPage->ColIndex(QStringLiteral("Code"));
        // The Code cell comes first; if that column is missing or the cell is empty, the code is
        // taken from the goods object of the row.
        ResultText = col >= 0 ? grdPage->TextMatrix(r, col) : QString();
        if (ResultText.isEmpty())
            if (clsMtlPtr line = RowMtl(*grdPage, r))
                ResultText = line->Code;
    } else if (m_kind == 3) {
        const int r = grdList->Row();
        if (r < grdList->FixedRows() || r >= grdList->Rows())
            return;
        ResultText = grdList->TextMatrix(r, 0);
    }
    // Set before the window closes, because ShowPopParms tells a choice from a cancel by this
    // value once Show returns.
    ModalResult = 1;
    if (m_kind == 2)
        Hide();
    else
        Unload();
}

// ShowPopParms accepts 1 and nothing else, so the 2 set here makes it return false and discard
// ResultText.
void popParms::Cancel()
{
    ModalResult = 2;
    if (m_kind == 2)
        Hide();
    else
        Unload();
}

void popParms::grdList_KeyDown(int& keyCode, int)
{
    PickListKeyDown(keyCode, [this] { Confirm(); }, [this] { Cancel(); });
}

void popParms::grdList_DblClick()
{
    PickListDblClick(grdList, 0, [this] { Confirm(); });
}

// Returns true with the chosen text, or false with result unchanged. The form lives on the stack,
// so its fields can still be read after Unload, up to the end of this function.
bool ShowPopParms(const PopEditorRequest& request, QString& result)
{
    popParms f;
    PopFormUnderCell(request.grid, &f);
    f.Init(request.title, request.text, request.kind, gDbAdo());
    if (request.kind == 2) {
        PopFormUnderCell(request.grid, &f); // placed again at the picker's size
        KeepOnScreen(f);
    }
    f.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    // The picker merely hides itself, so it is unloaded here, which runs Form_Unload and saves its
    // options. The other kinds have already unloaded themselves in Confirm or Cancel.
    if (f.IsLoaded())
        f.Unload();
    if (f.ModalResult != 1)
        return false;
    result = f.ResultText;
    return true;
}
