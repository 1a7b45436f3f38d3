/*
 * Builds a window with a tree of tick boxes, fills it from Pub_TypeList and turns the ticks back
 * into a text of identifiers. ChooseNavIndex runs the whole exchange: Init has to succeed before
 * the window is shown, the buttons leave their answer in mRet and unload, and Chosen is read only
 * after OK. The tag of each node links both ends, written by Init and read by Chosen. On any other
 * outcome the caller's text stays unchanged.
 */
#include "browse/forms/dlgCustomerNavChoose.h"
#include "browse/BrowseList.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Shell.h"
#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

dlgNavChoose::dlgNavChoose(QWidget* parent) : forms::Form(QStringLiteral("dlgNavChoose"), parent)
{
    SetCaption(QStringLiteral("导航设置"));
    Move(0, 0, 4800, 6000);
    treeList = new tree::TreeModel(this);
    treeList->SetCheckboxes(true);
    treeList->SetHideSelection(false);
    auto* view = new tree::TreeView(treeList);
    Host(QStringLiteral("TreeView"), QStringLiteral("treeList"), view, treeList);
    cmdOK = Create<forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->SetCaption(QStringLiteral("确定"));
    cmdOK->SetDefault(true);
    cmdCancel = Create<forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->SetCaption(QStringLiteral("取消"));
    cmdCancel->SetCancel(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK->View());
    buttons->addWidget(cmdCancel->View());
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(view, 1);
    outer->addLayout(buttons);
    // The answer is set before Unload, because ChooseNavIndex looks at it as soon as the modal
    // Show returns.
    connect(cmdOK, &forms::Control::Click, this, [this] {
        mRet = 1;
        Unload();
    });
    connect(cmdCancel, &forms::Control::Click, this, [this] {
        mRet = 2;
        Unload();
    });
}

dlgNavChoose::~dlgNavChoose() = default;

bool dlgNavChoose::Init(db::Connection* c, const QString& current)
{
    // Set in advance, so that closing the window without a button counts as a cancel.
    mRet = 2;
    treeList->Nodes().Clear();
    if (!c)
        return false;
    QList<long> ticked;
    ParseIdList(current, &ticked);
    const QSet<long> on(ticked.begin(), ticked.end());
    db::RecordsetPtr rs =
        c->OpenRecordset(QStringLiteral("Select ID, Name From Pub_TypeList Where ParentID=0 Order By OrderNo, ID"));
    if (!rs) {
        WriteErrorLog(this, QStringLiteral("Init"), {}, c->LastError());
        return false;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        const long id = rs->Text(QStringLiteral("ID")).toLong();
        tree::Node n = treeList->Nodes().Add(tree::Node(), tree::tvwLast, QString::number(id) + QLatin1Char('K'),
                                             rs->Text(QStringLiteral("Name")));
        n.SetTag(qlonglong(id));
        n.SetChecked(on.contains(id));
    }
    return true;
}

// Nodes are numbered from 1. With lists 7, 2 and 9 in the tree and 7 and 9 ticked the result is
// "7,9"; without a tick it is empty.
QString dlgNavChoose::Chosen() const
{
    QStringList ids;
    for (int i = 1; i <= treeList->Nodes().Count(); ++i) {
        const tree::Node n = treeList->Nodes().Item(i);
        if (n.Checked())
            ids << QString::number(n.Tag().toLongLong());
    }
    return ids.join(u',');
}

bool ChooseNavIndex(forms::Form* owner, db::Connection* c, QString& list)
{
    dlgNavChoose dlg;
    if (!dlg.Init(c, list))
        return false;
    // Without an owner the main window takes its place.
    dlg.Show(forms::vbModal, owner ? static_cast<QWidget*>(owner) : ui::MainShell().OwnerWindow());
    if (dlg.mRet != 1)
        return false;
    list = dlg.Chosen();
    return true;
}
