#pragma once
// The navigation pane: a shortcut bar with one group per business area, each
// showing its own navigation tree. No window docks it and nothing fills its
// trees; it takes command identifiers like the workspace and does nothing
// with them.
//
// Groups (identifier, caption): 1 "采购管理", 2 "销售管理", 3 "仓库管理",
// 4 "帐务系统", 5 "现金银行", 6 "固定资产", 7 "经营分析", 8 "系统维护"; group n
// shows tree n (tree 0 belongs to no group). After load "销售管理" is
// selected and nine group buttons are shown in full. The expand button offers
// 300 "显示更多按钮", 301 "显示更少按钮" and the groups not shown in full.
// Checking a tree node checks its parent and gives its direct children its
// own check state, with the main window's progress line on meanwhile.
#include "platform/forms/Form.h"

namespace cmdbars { class CommandBars; }
namespace panes { class ShortcutBarModel; class ShortcutBar; }
namespace tree { class TreeModel; class TreeView; class Node; }

class paneDoc : public forms::Form {
    Q_OBJECT
public:
    explicit paneDoc(QWidget* parent = nullptr);
    ~paneDoc() override;

    // Takes the identifier and does nothing with it.
    void WinCmdMsg(int iMsgID, const QString& wParam = {}, const QString& lParam = {});

    // Builds the groups; called by the load.
    void CreateShortcutBar();

    panes::ShortcutBarModel* wndShortcutBar() const { return m_bar; }
    // Tree 0..8; null outside.
    tree::TreeModel* treeNavigate(int index) const;
    tree::TreeView* treeNavigateView(int index) const;
    // The command bars its pop-up menus are built on and whose theme gives its
    // background: the main window's, when it hands them over; its own otherwise.
    void SetCommandBars(cmdbars::CommandBars* bars);
    cmdbars::CommandBars* CommandBars() const;

    static constexpr int kTrees = 9;

private:
    void Form_Load();
    void wndShortcutBar_SelectedChanged();
    void wndShortcutBar_ExpandButtonDown(bool& cancel);
    void treeNavigate_NodeCheck(tree::TreeModel* model, const tree::Node& node);
    void resizeEvent(QResizeEvent* event) override;

    panes::ShortcutBarModel* m_bar = nullptr;
    panes::ShortcutBar* m_barView = nullptr;
    tree::TreeModel* m_trees[kTrees] = {};
    tree::TreeView* m_views[kTrees] = {};
    cmdbars::CommandBars* m_ownBars = nullptr;
    cmdbars::CommandBars* m_bars = nullptr;
};
