// The navigation side and the top of the browse form: the navigation tree,
// the group tree, their set-up at load and the state kept at unload. The
// search bar is in dlgCustomerSearch.cpp, the tool bars and the group
// commands in dlgCustomerTop.cpp.
#include "browse/BrowseFilter.h"
#include "browse/BrowseList.h"
#include "browse/forms/dlgCustomer.h"
#include "browse/forms/dlgCustomerNavChoose.h"
#include "core/ErrorLog.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "grids/GridAuth.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include "trees/forms/TreeMaint.h"
#include "trees/forms/TreeMove.h"
#include <QMimeData>

namespace {

// Starts the name of the stored group setting and is the first line of the drag data, so a changed
// text loses the stored groups and alters what a drop receives.
const QString kForm = QStringLiteral("dlgCustomer");

// InitNav reads and SaveNav writes under this one name, so each grid type keeps a last group of
// its own: grid type 12 gives "dlgCustomerCurGroupIndex12".
QString CurGroupKey(long gridType) { return kForm + QStringLiteral("CurGroupIndex") + QString::number(gridType); }

// Whether the node stands for the whole table: the only group on the top
// level (other top-level nodes without text aside).
bool IsSoleRoot(const tree::Node& node)
{
    // A node below another one cannot stand for the whole table, however few groups there are.
    if (node.IsNothing() || !node.Parent().IsNothing())
        return false;
    // The walk starts at the first sibling, not at the node itself, so that groups standing before
    // it count as well. One other node with a text is enough for a no.
    for (tree::Node n = node.FirstSibling(); !n.IsNothing(); n = n.Next())
        if (n != node && !n.Text().isEmpty())
            return false;
    return true;
}

// The pop-up menus of the two trees, shown at the mouse; a chosen entry
// runs its command through the form's command bars (WinCmdMsg): kind 0 the
// group tree (group maintenance and the rights), 8 the navigation tree
// (the choice of its lists).
void ShowTreeMenu(dlgCustomer& f, int kind)
{
    // A kind other than 0 and 8 shows no menu.
    if (kind == 0)
        f.ShowPopupEntries({{1035, "增加分组", false},
                            {1036, "增加子分组", false},
                            {1037, "删除分组", false},
                            {1038, "重命名分组", false},
                            {1041, "分组上移", true},
                            {1042, "分组下移", false},
                            {1034, "查看权限设置", true}});
    else if (kind == 8)
        f.ShowPopupEntries({{1123, "导航显示设置", false}});
}

} // namespace

QString dlgCustomer::ListAlias() const { return BrowseListAlias(mstrTableGroup, mstrViewName); }

// ---- set-up -------------------------------------------------------------------------

void dlgCustomer::SetupNav()
{
    // The group tree's tool bar.
    const QList<std::array<const char*, 3>> groupButtons{{"GroupAdd", "同级", "增加同级分组"},
                                                          {"GroupAddChild", "下级", "增加下级分组"},
                                                          {"GroupEdit", "修改", "修改分组名称"},
                                                          {"GroupDel", "删除", "删除分组"},
                                                          {"Design", "设计", ""}};
    // Captions and tips are UTF-8 bytes in plain char pointers and have to go through fromUtf8, or
    // the Chinese text would be garbled; the keys are plain ASCII, for which QLatin1String does.
    for (const auto& [key, caption, tip] : groupButtons) {
        cmdbars::ToolbarButton* b = tbrGroup->Buttons().Add(0, QLatin1String(key), QString::fromUtf8(caption));
        b->SetToolTipText(QString::fromUtf8(tip));
    }

    // The search bar's buttons.
    cmdbars::ToolbarButton* find = tbrFind->Buttons().Add(0, QStringLiteral("Find"), QStringLiteral("查询"));
    find->SetStyle(cmdbars::tbrDropdown);
    find->ButtonMenus().Add(0, QStringLiteral("AdvSql"), QStringLiteral("高级查询"));
    cmdbars::ToolbarButton* adv = tbrFind->Buttons().Add(0, QStringLiteral("AdvSql"), QStringLiteral("高级"));
    adv->SetToolTipText(QStringLiteral("高级查询"));
    adv->SetStyle(cmdbars::tbrDropdown);
    adv->ButtonMenus().Add(0, QStringLiteral("ImpGroup"), QStringLiteral("导入主表信息"));
    adv->ButtonMenus().Add(0, QStringLiteral("ImpTable"), QStringLiteral("导入数据"));
    tbrFind->Buttons().Add(0, QStringLiteral("FindProjIO"), QStringLiteral("历史工程"))->SetVisible(false);
    // The search bar keeps the room of its buttons (历史工程 among them when
    // shown) rather than folding them behind its extension arrow when the
    // strip of the search bar is crowded.
    for (auto* v : findChildren<cmdbars::ToolbarView*>())
        if (v->model() == tbrFind)
            v->setSizePolicy(QSizePolicy::Minimum, v->sizePolicy().verticalPolicy());
    tbrFind->Buttons().Add(0, QStringLiteral("AdvSqlFind"), QStringLiteral("按选定条件查询"));

    // The record commands: the batch bar, then the main bar.
    const QList<std::array<const char*, 3>> topButtons{
        {"BatchSubmit", "批量提交", ""}, {"SearchOrder", "排序设置", ""}, {"ReCode", "重新编码", "按一定规律重新编码"},
        {"PrintPreview", "打印", ""},    {"Add", "增加", "增加"},         {"AddLike", "类似", "增加相似记录"},
        {"Edit", "修改", "修改记录"},    {"Delete", "删除", "删除"},      {"DelNull", "删空", "删除姓名为空"},
        {"First", "首项", ""},           {"Pre", "前项", ""},             {"Next", "下项", ""},
        {"Last", "末项", ""},            {"Top", "顶部", ""},             {"Up", "向上", ""},
        {"Down", "向下", ""},            {"Bottom", "底部", ""},          {"impSep", "", ""},
        {"Import", "导入", ""},          {"Export", "导出", "导出到Excel"}, {"Cancel", "取消", ""},
        {"Audit", "审核", ""},           {"UnAudit", "反审", ""},         {"Set", "设置", ""},
        {"Design", "设计", ""},          {"Exit", "退出", ""}};
    for (const auto& [key, caption, tip] : topButtons) {
        const QString k = QLatin1String(key);
        // The entry "impSep" carries no caption because it becomes the separator in front of the
        // import and export commands; the other entries are ordinary buttons.
        cmdbars::ToolbarButton* b = tbrTop->Buttons().Add(0, k, QString::fromUtf8(caption),
                                                          k == QLatin1String("impSep") ? cmdbars::tbrSeparator
                                                                                       : cmdbars::tbrDefault);
        b->SetToolTipText(QString::fromUtf8(tip));
    }
    // Starts hidden; UpdateUI shows the button when the approval state chosen in the navigation
    // tree calls for it.
    tbrTop->Buttons().Item(QStringLiteral("BatchSubmit"))->SetVisible(false);
    tbrTop->Buttons().Item(QStringLiteral("Audit"))->SetVisible(false);
    cmdbars::ToolbarButton* print = tbrTop->Buttons().Item(QStringLiteral("PrintPreview"));
    print->SetStyle(cmdbars::tbrDropdown);
    print->ButtonMenus().Add(0, QStringLiteral("PrintSet"), QStringLiteral("报表设置"));
    cmdbars::ToolbarButton* exp = tbrTop->Buttons().Item(QStringLiteral("Export"));
    exp->SetStyle(cmdbars::tbrDropdown);
    exp->ButtonMenus().Add(0, QStringLiteral("Export"), QStringLiteral("导出所有"));
    exp->ButtonMenus().Add(0, QStringLiteral("ExportField"), QStringLiteral("导出选定字段"));

    // The main bar and the search bar share one pair of handlers. A key added to either bar
    // therefore arrives in the same place, and one key should not stand for two commands.
    connect(tbrTop, &cmdbars::Toolbar::ButtonClick, this, &dlgCustomer::tbrTop_ButtonClick);
    connect(tbrTop, &cmdbars::Toolbar::ButtonMenuClick, this, &dlgCustomer::tbrTop_ButtonMenuClick);
    connect(tbrFind, &cmdbars::Toolbar::ButtonClick, this, &dlgCustomer::tbrTop_ButtonClick);
    connect(tbrFind, &cmdbars::Toolbar::ButtonMenuClick, this, &dlgCustomer::tbrTop_ButtonMenuClick);
    connect(tbrGroup, &cmdbars::Toolbar::ButtonClick, this, &dlgCustomer::tbrGroup_ButtonClick);

    // The trees.
    connect(treeGroup, &tree::TreeModel::Expand, this, &dlgCustomer::treeGroup_Expand);
    connect(treeGroup, &tree::TreeModel::NodeClick, this, &dlgCustomer::treeGroup_NodeClick);
    // The handler needs only the data, the effect and the position, so the lambda drops the
    // button, shift and state arguments of the signal.
    connect(treeGroup, &tree::TreeModel::OLEDragOver, this,
            [this](const QMimeData* data, int& effect, int, int, double x, double y, int) {
                treeGroup_OLEDragOver(data, effect, x, y);
            });
    connect(treeGroup, &tree::TreeModel::OLEDragDrop, this,
            [this](const QMimeData* data, int& effect, int, int, double x, double y) {
                treeGroup_OLEDragDrop(data, effect, x, y);
            });
    connect(treeNavigate, &tree::TreeModel::NodeClick, this, &dlgCustomer::treeNavigate_NodeClick);
    // The right button on a tree: its pop-up menu.
    connect(treeGroup, &tree::TreeModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowTreeMenu(*this, 0);
    });
    connect(treeNavigate, &tree::TreeModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowTreeMenu(*this, 8);
    });

    // The rows a drag from the list carries, for the group tree's drop.
    connect(grdPage, &grid::GridModel::StartDrag, this, [this](QMimeData* data, int& allowedEffects) {
        // Without a data object, or with no effect allowed, there is no drag to fill.
        if (!data || allowedEffects == 0)
            return;
        const int col = grdPage->ColIndex(QStringLiteral("ID"));
        QStringList ids;
        // Without an ID column the loop does not run; the drag then still carries its four lines,
        // the last of them empty.
        for (int i = 0; col >= 0 && i < grdPage->SelectedRows(); ++i) {
            const int r = grdPage->SelectedRow(i, true);
            // Heading rows and row numbers outside the grid name no record and are left out.
            if (r < grdPage->FixedRows() || r >= grdPage->Rows())
                continue;
            bool ok = false;
            // A cell that holds no whole number, an empty one for instance, is left out rather
            // than sent as record 0.
            const long id = grdPage->TextMatrix(r, col).trimmed().toLong(&ok);
            if (ok)
                ids << QString::number(id);
        }
        // Four lines in fixed order: form name, address of this form, table name, identifiers.
        // Rows 3, 5 and 8 of a table T give "dlgCustomer", the address as a number, "T" and
        // "3,5,8". The address means something only within this process and while the form lives.
        // A change of the order has to be made in the reader of the drop too.
        data->setData(DragMimeType(), QStringList{kForm, QString::number(quintptr(this)), mstrTableName, ids.join(u',')}
                                          .join(u'\n')
                                          .toUtf8());
        gobjDragSource() = grdPage;
    });

    // The date editor of the list's date cells; while it is shown the list
    // neither scrolls nor resizes under it.
    connect(grdPage, &grid::GridModel::StartEdit, this, &dlgCustomer::grdPage_StartEdit);
    connect(grdPage, &grid::GridModel::BeforeScroll, this, [this](int, int, int, int, bool& cancel) {
        if (DatePickShown())
            cancel = true;
    });
    connect(grdPage, &grid::GridModel::BeforeUserResize, this, [this](int, int, bool& cancel) {
        if (DatePickShown())
            cancel = true;
    });

    SetupSearch();
}

// ---- load and unload -------------------------------------------------------------------

void dlgCustomer::InitNav()
{
    db::Connection* c = Db();
    treeGroup->SetTag(mstrTableGroup);
    ClearTreeNodes(treeGroup);
    // Has to be reset before a group is selected below: treeGroup_NodeClick does nothing for the
    // group that is already current, so a value left from an earlier load could keep the list from
    // being read.
    mCurGroupIndex = -1;
    mstrNodeIndexs.clear();
    mstrGroupPermList = mstrTableGroup.isEmpty() ? QString() : GetGroupPermList(GetGroupPermType(mstrTableGroup), 0);
    long saved = -1;
    // With the group tree switched off, no table group or no connection, the tree stays empty and
    // saved stays -1, which skips the restoring of the last group.
    if (mlngHideTreeGroup != 1 && !mstrTableGroup.isEmpty() && c) {
        rt::PassOver([&] {
            LoadIndex(treeGroup, c, tree::Node(), 0, 0, {},
                      GetGroupPermSql(mstrTableGroup, QStringLiteral("ID"), 0, mlngMsgID, 1));
            ExpandNode(treeGroup);
        });
        // A text that is no number reads as 0, so the key looked for is "0K"; a tree without that
        // node then goes on as if nothing had been stored.
        saved = GetRegSetting(CurGroupKey(mlngGridType), 2).toLongLong();
    }
    LoadNavigate();

    // Tree keys are the identifier followed by K: group 12 is "12K".
    const QString key = QString::number(saved) + QLatin1Char('K');
    // The stored group may no longer be in the tree, so its key is tested before the node is
    // fetched.
    if (saved >= 0 && IsExistNode(key, treeGroup)) {
        const tree::Node node = treeGroup->Nodes().Item(key);
        treeGroup->SetSelectedItem(node);
        if (!IsSoleRoot(node)) {
            // The click handler is called directly; it sets the current group and loads the list.
            // Returning right after it keeps mlngLoadAll from loading the list a second time
            // without need.
            treeGroup_NodeClick(node);
            return;
        }
        // The group standing for the whole table: listed at once only when asked.
        mCurGroupIndex = NodeKeyID(key);
    }
    if (mlngLoadAll == 1)
        LoadList({}, 0);
}

// Without a chosen group this stores -1, which InitNav takes as none, so an older group does not
// come back at the next load. mlngGridType must still be the one InitNav read with, as it is part
// of the setting's name.
void dlgCustomer::SaveNav()
{
    SaveRegSetting(CurGroupKey(mlngGridType), int(mCurGroupIndex));
}

// ---- group tree ----------------------------------------------------------------------------

void dlgCustomer::treeGroup_Expand(const tree::Node& node)
{
    // The groups below a node are read when it is expanded, with the same permission arguments as
    // in InitNav, so that the lower levels follow the same rule as the top.
    rt::PassOver([&] {
        LoadIndex(treeGroup, Db(), node, 0, 0, {}, GetGroupPermSql(mstrTableGroup, QStringLiteral("ID"), 0, mlngMsgID, 1));
    });
}

// Makes the clicked group the current one and reads the list anew. The group is handed on in
// mCurGroupIndex and mstrNodeIndexs, not in the condition, so both are set before LoadList is
// called.
void dlgCustomer::treeGroup_NodeClick(const tree::Node& node)
{
    if (node.IsNothing() || !IsGroupNodeKey(node.Key()))
        return;
    const long id = NodeKeyID(node.Key());
    // A second click on the current group does not read the list again.
    if (id == mCurGroupIndex)
        return;
    mCurGroupIndex = id;
    rt::PassOver([&] {
        mstrNodeIndexs = GetNodeChildIndexS(node);
        // The group for the whole table must not narrow anything, so its identifiers are dropped
        // again; a later click in the navigation tree then passes an empty group list as well.
        if (IsSoleRoot(node))
            mstrNodeIndexs.clear();
    });
    LoadList({}, 0);
}

// ---- navigation tree ---------------------------------------------------------------------

void dlgCustomer::LoadNavigate()
{
    // A blank choice leaves the tree as it stands, which is why ChooseNavLists clears it itself.
    if (mstrNavIndex.trimmed().isEmpty())
        return;
    db::Connection* c = Db();
    if (!c)
        return;
    QList<NavList> lists;
    // The lists are read before the tree is cleared, so a failed read leaves the old branches in
    // place.
    if (const Result r = ReadNavLists(*c, mstrNavIndex, &lists); !r) {
        WriteErrorLog(this, QStringLiteral("LoadNavigate"), mstrNavIndex, r.reason);
        return;
    }
    ClearTreeNodes(treeNavigate);
    for (const NavList& l : lists) {
        // Node keys have to be unique in the tree. If list 3 comes twice, the second "3K" is
        // passed over and one branch remains.
        const QString key = QString::number(l.id) + QLatin1Char('K');
        if (IsExistNode(key, treeNavigate))
            continue;
        const tree::Node branch = treeNavigate->Nodes().Add(tree::Node(), tree::tvwLast, key, l.name, 1);
        QString statement;
        // Each list stands for itself: when no statement can be formed for one, the reason is
        // logged, its branch stays without values and the loop goes on with the next.
        if (const Result r = NavValuesStatement(l, GetGroupPermSql(QStringLiteral("HTB"), QStringLiteral("GroupID")),
                                                &statement);
            !r)
            WriteErrorLog(this, QStringLiteral("LoadNavigate"), l.tblName, r.reason);
        else
            rt::PassOver([&] { LoadIndexChild(treeNavigate, c, statement, {}, branch, 0, QStringLiteral("Name")); });
        // treeNavigate_NodeClick reads this code back as the parent's tag when one of the branch's
        // values is clicked.
        branch.SetTag(l.code);
    }
    rt::PassOver([&] { ExpandNode(treeNavigate); });
}

// Turns the clicked node into a condition, together with the table, the alias and the current
// group's identifiers, then brings the caption and the approval controls into line and loads the
// list.
void dlgCustomer::treeNavigate_NodeClick(const tree::Node& node)
{
    if (node.IsNothing())
        return;
    NavClick click;
    click.key = node.Key();
    click.text = node.Text();
    // For a branch itself parentTag stays empty; only a node below another one carries the code of
    // its list.
    if (!node.Parent().IsNothing())
        click.parentTag = node.Parent().Tag().toString();
    click.tableName = mstrTableName;
    click.combine = mlngSqlUnion == 1;
    click.groupField = mstrParentKey;
    click.nodeIndexs = mstrNodeIndexs;
    click.alias = ListAlias();
    BrowseCondition cond;
    // When no condition can be formed, "1=0" takes its place. It is true for no row, so the list
    // comes up empty instead of showing every record under the clicked caption.
    if (const Result r = NavigationCondition(click, &cond); !r) {
        WriteErrorLog(this, QStringLiteral("treeNavigate_NodeClick"), click.key, r.reason);
        cond = BrowseCondition(QStringLiteral("1=0"));
    }
    // Both texts are set before UpdateUI, which decides by mstrAuthStateText.
    mstrNavText = node.Text();
    mstrAuthStateText = node.Text();
    lblNav->SetCaption(mstrNavText);
    rt::PassOver([&] { UpdateUI(); });
    LoadList(cond, 0);
}

// Lets the user choose the lists, checks and stores the choice and rebuilds the tree from it. The
// form keeps its former choice when the dialog is not confirmed or the text cannot be parsed.
void dlgCustomer::ChooseNavLists()
{
    QString chosen = mstrNavIndex;
    if (!ChooseNavIndex(this, Db(), chosen))
        return;
    // The parsed numbers are not used further; the call serves as a check before the text is taken
    // over and stored.
    QList<long> ids;
    if (const Result r = ParseIdList(chosen, &ids); !r) {
        WriteErrorLog(this, QStringLiteral("LoadNavigate"), chosen, r.reason);
        return;
    }
    // Taken over before the storing, so the open form follows the new choice even when the system
    // database is absent or the write fails and is logged.
    mstrNavIndex = chosen;
    if (db::Connection* sys = gDbSys()) {
        if (const Result r = SaveNavLists(*sys, GetSysVer(sys), mlngGridType, mlngSoftID, mstrDefTable, mlngOrderType,
                                          chosen);
            !r)
            WriteErrorLog(this, QStringLiteral("LoadNavigate"), chosen, r.reason);
    }
    // LoadNavigate returns at once for an empty choice and would leave the old branches standing.
    if (mstrNavIndex.isEmpty())
        ClearTreeNodes(treeNavigate);
    LoadNavigate();
}

// The list is read with the remembered condition, since rebuilding the tree clicks no node that
// could supply one.
void dlgCustomer::RebuildNavigate()
{
    LoadNavigate();
    LoadList(mLastCond, 0);
}

// ---- batch approval controls ---------------------------------------------------------------

void dlgCustomer::UpdateUI()
{
    // Forms without approval keep their button and column untouched.
    if (mlngNeedAuth != 1)
        return;
    cmdbars::ToolbarButton* batch =
        tbrTop->Buttons().Exists(QStringLiteral("BatchSubmit")) ? tbrTop->Buttons().Item(QStringLiteral("BatchSubmit")) : nullptr;
    const QString& t = mstrAuthStateText;
    // The column is hidden unless the state is the one still to be submitted. The button changes
    // only for the three texts named below: after 未提交/未通过 a click on some other value hides the
    // column but leaves the button showing.
    bool hideColumn = true;
    if (t == QStringLiteral("未提交/未通过")) {
        if (batch)
            batch->SetVisible(true);
        hideColumn = false;
    } else if (t == QStringLiteral("等待办理") || t == QStringLiteral("办理审结")) {
        if (batch)
            batch->SetVisible(false);
    }
    rt::PassOver([&] { GridShowAuthSubmit(grdPage, hideColumn); });
}
