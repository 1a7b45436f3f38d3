#pragma once
// The operator's mouse and keys on a generated input form, for the window
// tests: a click on a button of one of its tool bars, and a generated text
// box typed over from the keyboard.
#include "GridInput.h"
#include "controls/ControlItems.h"
#include "platform/commandbars/Toolbar.h"
#include <QApplication>
#include <QDebug>
#include <QTest>
#include <QToolButton>

namespace inputclicks {

// A click on the button of key on the bar, as the operator's mouse gives
// it; false (and a warning saying why) when the bar does not show it
// enabled.
inline bool ClickTool(QWidget& form, cmdbars::Toolbar* bar, const char* key)
{
    for (auto* view : form.findChildren<cmdbars::ToolbarView*>()) {
        if (view->model() != bar)
            continue;
        view->Refresh();
        QApplication::processEvents();
        if (!bar->Buttons().Exists(QString::fromLatin1(key)))
            return false;
        QAction* a = view->actionFor(bar->Buttons().Item(QString::fromLatin1(key)));
        auto* b = a ? qobject_cast<QToolButton*>(view->widgetForAction(a)) : nullptr;
        if (!b || !b->isEnabled() || !b->isVisible()) {
            qWarning() << "tool" << key << bool(a) << bool(b) << (b && b->isEnabled()) << (b && b->isVisible())
                       << view->geometry() << view->sizeHint() << form.geometry() << view->isVisible();
            return false;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        return true;
    }
    return false;
}

// Typed into a generated text box over what it held (Chinese characters as
// events carrying their text); false when the box is not shown.
inline bool TypeInto(ControlItem* item, const QString& text)
{
    QWidget* w = item && item->mCtrl ? item->mCtrl->View() : nullptr;
    if (!w || !w->isVisible())
        return false;
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    gridinput::KeyText(w, text);
    return true;
}

} // namespace inputclicks
