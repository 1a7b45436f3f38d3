#pragma once
// Clicks on the browse form's bars and trees where the form shows them, as
// the browse form tests drive it.
#include "browse/forms/dlgCustomer.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "trees/forms/TreeIndex.h"
#include <QAction>
#include <QApplication>
#include <QTest>

namespace browsetest {

// A mouse click on a tool bar button of a form where the bar shows it (after the bar
// has laid out the buttons it shows); false when the bar has no such button
// or does not show it.
inline bool ClickToolButton(forms::Form& f, cmdbars::Toolbar* bar, const QString& key)
{
    if (!bar->Buttons().Exists(key))
        return false;
    for (auto* v : f.findChildren<cmdbars::ToolbarView*>()) {
        if (v->model() != bar)
            continue;
        QWidget* w = nullptr;
        for (int i = 0; i < 20 && !(w && w->isVisible()); ++i) {
            QApplication::processEvents();
            QAction* action = v->actionFor(bar->Buttons().Item(key));
            w = action ? v->widgetForAction(action) : nullptr;
        }
        if (!w || !w->isVisible())
            return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
        return true;
    }
    return false;
}

// A click of the mouse button on the node where the tree view shows it.
inline bool ClickNode(tree::TreeModel* model, tree::TreeView* view, const QString& key,
                      Qt::MouseButton button = Qt::LeftButton)
{
    if (!IsExistNode(key, model))
        return false;
    const QModelIndex index = view->indexOfNode(model->Nodes().Item(key));
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    if (!rect.isValid())
        return false;
    QTest::mouseClick(view->viewport(), button, {}, rect.center());
    QApplication::processEvents();
    return true;
}

} // namespace browsetest
