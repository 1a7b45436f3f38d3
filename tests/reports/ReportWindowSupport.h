#pragma once
// What the report window tests share: the operator's report rights and the
// clicks on the window's tool bar and report tree, as an operator gives them.
#include "core/Session.h"
#include "core/SoftParm.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "reports/forms/frmReport.h"
#include "security/Permissions.h"
#include <QAbstractButton>
#include <QTest>
#include <QToolBar>

namespace reportwin {

// The logged-in operator may run the reports of list ("|id|id|").
inline void allowReports(const QString& list)
{
    UserPerms().Clear();
    UserPerms().SetPermUserID(LoginUser().UserID);
    clsPerm p;
    p.UserID = LoginUser().UserID;
    p.MsgID = 100000 + SoftParm().SoftID;
    p.PermString = list;
    UserPerms().Set(p);
}

// A click on the tool-bar button captioned text; false when there is none.
inline bool clickButton(QWidget* w, const QString& text)
{
    for (QToolBar* bar : w->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == text)
                if (auto* b = qobject_cast<QAbstractButton*>(bar->widgetForAction(a))) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
    return false;
}

// A click on the tree node of key ("<id>K"); false when it is not shown.
inline bool clickNode(frmReport& f, const QString& key)
{
    auto* view = f.findChild<tree::TreeView*>();
    if (!view || !f.treeGroup->Nodes().Exists(key))
        return false;
    const QModelIndex index = view->indexOfNode(f.treeGroup->Nodes().Item(key));
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    if (!r.isValid())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

} // namespace reportwin
