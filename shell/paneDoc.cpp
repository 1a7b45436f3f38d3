/*
 * Builds a navigation pane out of a shortcut bar and an array of tree model/view pairs, then
 * reacts to the bar and the trees through signals. The constructor creates and connects
 * everything, but groups, pictures and background wait for the load event. A change of selection
 * comes back to a handler that shows the one tree whose index equals the selected group's
 * identifier. The expand button's menu changes the number of full lines or selects a group, which
 * leads back to that same handler.
 */
#include "shell/paneDoc.h"
#include "core/ErrorLog.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/panes/ShortcutBar.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Shell.h"
#include "controls/forms/frmPubRes.h"
#include <QApplication>
#include <QCursor>
#include <QResizeEvent>

namespace {

// The tree index picks the view handed to the bar, while the selection handler compares the group
// identifier with the view index. Both numbers must therefore stay equal within a row, and below
// kTrees.
struct Group {
    int id;
    const char16_t* caption;
    int tree;
};
const Group kGroups[] = {
    {1, u"采购管理", 1}, {2, u"销售管理", 2}, {3, u"仓库管理", 3}, {4, u"帐务系统", 4},
    {5, u"现金银行", 5}, {6, u"固定资产", 6}, {7, u"经营分析", 7}, {8, u"系统维护", 8},
};
// The pictures of the group buttons: a command of each area.
const int kGroupPictures[] = {1221, 1084, 1090, 1210, 1067, 1246, 1238, 1266};

// These share one number space with the group identifiers in the pop-up menu, so no group may use
// 300 or 301, nor 0, which stands for no choice there.
constexpr int kShowMore = 300;
constexpr int kShowLess = 301;
constexpr int kMaxLines = 9;

ui::ImageList& treeIcons() { return ui::SharedImageList(QStringLiteral("imgTreeIcons")); }

} // namespace

paneDoc::paneDoc(QWidget* parent) : forms::Form(QStringLiteral("paneDoc"), parent)
{
    // A fallback set of its own keeps m_bars from being null, also after SetCommandBars is given
    // null.
    m_ownBars = new cmdbars::CommandBars(this);
    m_bars = m_ownBars;
    m_bar = new panes::ShortcutBarModel(this);
    m_barView = new panes::ShortcutBar(m_bar, this);
    m_barView->setObjectName(QStringLiteral("wndShortcutBar"));
    for (int i = 0; i < kTrees; ++i) {
        m_trees[i] = new tree::TreeModel(this);
        m_views[i] = new tree::TreeView(m_trees[i], this);
        m_views[i]->setObjectName(QStringLiteral("treeNavigate"));
        m_views[i]->hide();
        // Captured by value, so each connection keeps the model of its own pass and the shared
        // handler knows which tree sent the node.
        tree::TreeModel* model = m_trees[i];
        connect(model, &tree::TreeModel::NodeCheck, this,
                [this, model](tree::Node node) { treeNavigate_NodeCheck(model, node); });
    }
    // Connected before the load, so the first selection made in CreateShortcutBar can already
    // reach the handler.
    connect(m_bar, &panes::ShortcutBarModel::SelectedChanged, this, [this] { wndShortcutBar_SelectedChanged(); });
    connect(m_bar, &panes::ShortcutBarModel::ExpandButtonDown, this,
            [this](bool& cancel) { wndShortcutBar_ExpandButtonDown(cancel); });
    connect(this, &forms::Form::LoadEvent, this, &paneDoc::Form_Load);
}

paneDoc::~paneDoc() = default;

tree::TreeModel* paneDoc::treeNavigate(int index) const
{
    return index >= 0 && index < kTrees ? m_trees[index] : nullptr;
}

tree::TreeView* paneDoc::treeNavigateView(int index) const
{
    return index >= 0 && index < kTrees ? m_views[index] : nullptr;
}

// The background colour is read from these bars only in CreateShortcutBar; bars set after that
// serve the pop-up menus but don't recolour the pane.
void paneDoc::SetCommandBars(cmdbars::CommandBars* bars) { m_bars = bars ? bars : m_ownBars; }

cmdbars::CommandBars* paneDoc::CommandBars() const { return m_bars; }

void paneDoc::WinCmdMsg(int iMsgID, const QString& wParam, const QString& lParam)
{
    Q_UNUSED(iMsgID);
    Q_UNUSED(wParam);
    Q_UNUSED(lParam);
}

void paneDoc::Form_Load()
{
    CreateShortcutBar();
    for (tree::TreeModel* t : m_trees)
        t->SetImageList(&treeIcons());
}

void paneDoc::CreateShortcutBar()
{
    for (const Group& g : kGroups)
        m_bar->AddItem(g.id, QString::fromUtf16(g.caption), m_views[g.tree]);
    m_bar->SelectId(2);
    m_bar->SetExpandedLinesCount(kMaxLines);
    auto* small = new ui::ImageList(QStringLiteral("imlShortcutBarIcons"), QSize(16, 16));
    auto* big = new ui::ImageList(QStringLiteral("imlShortcutBarIconsBig"), QSize(24, 24));
    // kGroupPictures runs parallel to kGroups and needs an entry for each row in the same order:
    // row 1 is group 2, so picture 1084 is stored under the key "2".
    for (size_t i = 0; i < std::size(kGroups); ++i) {
        const QIcon icon = frmPubRes::CommandIcon(kGroupPictures[i]);
        small->Add(icon, QString::number(kGroups[i].id));
        big->Add(icon, QString::number(kGroups[i].id));
    }
    m_bar->SetImageList(small, big);
    // Without this a child widget doesn't paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::ToQColor(m_bars->ThemeColor(55)));
    setPalette(p);
}

void paneDoc::wndShortcutBar_SelectedChanged()
{
    panes::ShortcutBarItem* item = m_bar->Selected();
    try {
        for (int i = 0; i < kTrees; ++i) {
            m_trees[i]->SetImageList(&treeIcons());
            // With no item selected every tree is hidden; with identifier 2 only m_views[2] shows.
            m_views[i]->setVisible(item && i == item->Id());
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("wndShortcutBar_SelectedChanged"), item ? item->Caption() : QString());
    }
}

void paneDoc::wndShortcutBar_ExpandButtonDown(bool& cancel)
{
    // Set before anything that can throw, so the caller gets the cancel even if building the menu
    // fails.
    cancel = true;
    try {
        cmdbars::CommandBar* bar = m_bars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        const int shown = m_bar->ExpandedLinesCount();
        auto add = [&](int id, const QString& caption) {
            cmdbars::CommandBarControl* c = bar->Controls().Add(cmdbars::ControlButton, id, caption);
            c->SetDescriptionText(QString());
            c->SetCategory(QStringLiteral("Controls"));
            return c;
        };
        add(kShowMore, QStringLiteral("显示更多按钮"))->SetEnabled(shown < kMaxLines);
        add(kShowLess, QStringLiteral("显示更少按钮"))->SetEnabled(shown > 1);
        bool first = true;
        for (int i = 1; i <= m_bar->ItemCount(); ++i) {
            panes::ShortcutBarItem* item = m_bar->Item(i);
            if (!item->Visible() || m_bar->IsExpanded(item))
                continue;
            // Only the first group listed starts a new section, which divides the groups from the
            // two line commands.
            add(item->Id(), item->Caption())->SetBeginGroup(first);
            first = false;
        }
        // With TPM_RETURNCMD the chosen identifier is the return value, so the choice is handled
        // right here.
        const int id = bar->ShowPopup(cmdbars::TPM_RETURNCMD | cmdbars::TPM_NONOTIFY, QCursor::pos());
        if (id == kShowMore)
            m_bar->SetExpandedLinesCount(std::min(kMaxLines, shown + 1));
        else if (id == kShowLess)
            m_bar->SetExpandedLinesCount(std::max(1, shown - 1));
        else if (id != 0)
            m_bar->SelectId(id);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("wndShortcutBar_ExpandButtonDown"));
    }
}

void paneDoc::treeNavigate_NodeCheck(tree::TreeModel* model, const tree::Node& node)
{
    try {
        if (const tree::Node parent = node.Parent(); !parent.IsNothing())
            parent.SetChecked(true);
        model->SetSelectedItem(node);
        ui::MainShell().ProgressOn(QStringLiteral("正在生成报表"));
        const int n = node.Children();
        if (n > 0) {
            tree::Node child = node.Child();
            // Stops at the count or at the first missing sibling, whichever comes first.
            for (int i = 1; i <= n && !child.IsNothing(); ++i) {
                child.SetChecked(node.Checked());
                // Only children without children of their own move the progress: the third of four
                // gives 75. The cast to double matters, as 3 / 4 in integers would be 0.
                if (child.Children() == 0)
                    ui::MainShell().ProgressValue(int(double(i) / n * 100));
                child = child.Next();
            }
        }
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
    // Placed after the catch so the progress line also goes off when a step throws.
    ui::MainShell().ProgressOff();
}

void paneDoc::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    rt::PassOver([&] {
        m_barView->setGeometry(0, 0, width(), height());
        m_barView->raise();
    });
}
