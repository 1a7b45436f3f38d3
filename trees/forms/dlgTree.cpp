#include "trees/forms/dlgTree.h"
#include "controls/ControlHost.h"
#include "controls/forms/DlgToolBar.h"
#include "controls/forms/frmPubRes.h"
#include "core/ErrorLog.h"
#include "core/ui/WinPos.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSet>

namespace {

// The identifiers a data-scope condition "ID In (3,5,0)" allows; an empty
// set for a condition of any other shape (a failed read allows nothing).
QSet<long> AllowedIDs(const QString& filter)
{
    static const QRegularExpression re(QStringLiteral("In\\s*\\(([-\\d,\\s]*)\\)"), QRegularExpression::CaseInsensitiveOption);
    QSet<long> ids;
    const QRegularExpressionMatch m = re.match(filter);
    if (!m.hasMatch())
        return ids;
    for (const QString& part : m.captured(1).split(u',', Qt::SkipEmptyParts))
        ids.insert(part.trimmed().toLong());
    return ids;
}

} // namespace

dlgTree::dlgTree(QWidget* parent) : forms::Form(QStringLiteral("dlgTree"), parent)
{
    SetCaption(QStringLiteral("树形选择"));
    Move(0, 0, 4800, 6600);

    tbrGroup = new cmdbars::Toolbar(QStringLiteral("tbrGroup"), this);
    tbrGroup->Buttons().Add(0, QStringLiteral("Sel"), QStringLiteral("选择"));
    tbrGroup->Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
    auto* barView = new cmdbars::ToolbarView(tbrGroup);
    m_barCtl = Host(QStringLiteral("Toolbar"), QStringLiteral("tbrGroup"), barView, tbrGroup);

    treeGroup = new tree::TreeModel(this);
    treeGroup->SetHideSelection(false); // the current group shows before the tree has the focus
    m_view = new tree::TreeView(treeGroup);
    m_treeCtl = Host(QStringLiteral("TreeView"), QStringLiteral("treeGroup"), m_view, treeGroup);

    connect(this, &forms::Form::LoadEvent, this, &dlgTree::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgTree::Form_Unload);
    connect(treeGroup, &tree::TreeModel::Expand, this, &dlgTree::treeGroup_Expand);
    connect(treeGroup, &tree::TreeModel::DblClick, this, &dlgTree::PickSelected);
    connect(tbrGroup, &cmdbars::Toolbar::ButtonClick, this, &dlgTree::tbrGroup_ButtonClick);
    LayoutControls();
}

dlgTree::~dlgTree() = default;

void dlgTree::Init(db::Connection* db, forms::Form* frmP, const QString& strTalbe, long lMsgID, long lID, const QString&)
{
    m_db = db;
    m_caller = frmP;
    m_table = strTalbe;
    m_msgID = lMsgID;
    m_id = lID;
}

void dlgTree::SetAllRight(long lSetAllRight) { m_allRight = lSetAllRight; }

QString dlgTree::GroupFilter(long subGroups) const
{
    if (m_allRight == 1)
        return {};
    return GetGroupPermSql(m_table, QStringLiteral("ID"), 0, 0, subGroups);
}

void dlgTree::Form_Load()
{
    // Each step goes on when the one before failed; the loaders log their own.
    rt::PassOver([&] { treeGroup->SetTag(m_table); });
    rt::PassOver([&] { m_filter = GroupFilter(1); });
    rt::PassOver([&] { treeGroup->SetImageList(&frmPubRes::imgTreeIcons()); });
    rt::PassOver([&] { LoadIndex(treeGroup, m_db, tree::Node(), 0, 0, QString(), m_filter); });
    rt::PassOver([&] { SetDlgToolBar(tbrGroup); });
    rt::PassOver([&] { FindNodeByDB(m_db, treeGroup, m_id, m_filter, 0); });
    rt::PassOver([&] { LoadFormPosEx(this, QString::number(m_msgID)); });
    LayoutControls();
}

void dlgTree::Form_Unload(int&)
{
    rt::PassOver([&] { SaveFormPosEx(this, QString::number(m_msgID)); });
}

void dlgTree::treeGroup_Expand(const tree::Node& node)
{
    rt::PassOver([&] { LoadIndex(treeGroup, m_db, node, 0, 0, QString(), GroupFilter(1)); });
}

void dlgTree::PickSelected()
{
    tree::Node sel = treeGroup->SelectedItem();
    if (sel.IsNothing())
        return;
    const long id = NodeKeyID(sel.Key());
    const QString text = sel.Text();
    const QString filter = GroupFilter(0);
    if (!filter.isEmpty() && !AllowedIDs(filter).contains(id)) {
        ui::MsgBox(QStringLiteral("用户无法操作分组[") + text + QStringLiteral("],请选择该分组子节点，重试！"),
                   ui::vbExclamation);
        return;
    }
    m_id = id;
    if (ControlHost* host = HostOf(m_caller.data()))
        host->SetControlText(QString(), text, int(id));
    Unload();
}

void dlgTree::tbrGroup_ButtonClick(cmdbars::ToolbarButton* button)
{
    try {
        const QString key = button ? button->Key().toLower() : QString();
        if (key == u"sel")
            PickSelected();
        else if (key == u"exit")
            Unload();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrGroup_ButtonClick"));
    }
}

void dlgTree::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    LayoutControls();
}

void dlgTree::LayoutControls()
{
    if (!m_treeCtl || !m_barCtl)
        return;
    const int w = qMax(1500, ui::ToTwips(width()));
    const int h = qMax(1500, ui::ToTwips(height()));
    const int barH = ui::ToTwips(qMax(m_barCtl->View() ? m_barCtl->View()->sizeHint().height() : 24, 24));
    m_barCtl->Move(0, 0, w, barH);
    m_treeCtl->Move(0, barH, w, qMax(300, h - barH));
}
