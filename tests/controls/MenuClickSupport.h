#pragma once
// A click on an entry of a tool-bar button's drop-down menu, as the operator
// makes it: a press on the button's arrow, then a click on the entry's row
// of the menu that shows.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace menutest {

// The tool button showing the caption on a bar of the window; null when none.
inline QToolButton* ToolButton(QWidget* w, const QString& caption)
{
    for (QToolBar* bar : w->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == caption)
                return qobject_cast<QToolButton*>(bar->widgetForAction(a));
    return nullptr;
}

// The captions of the entries of the button's menu, opened with a press on
// its arrow and closed again; empty without such a button.
inline bool ClickMenuEntry(QWidget* w, const QString& button, const QString& entry, QStringList* offered = nullptr)
{
    QTest::qWait(10);
    QToolButton* b = ToolButton(w, button);
    if (!b || b->popupMode() != QToolButton::MenuButtonPopup)
        return false;
    auto done = std::make_shared<int>(0); // 1 clicked, 2 not offered
    auto timer = new QTimer(w);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, done, entry, offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        if (offered) {
            offered->clear();
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    *offered << a->text();
        }
        for (QAction* a : menu->actions())
            if (a->text() == entry) {
                *done = 1;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        *done = 2;
        menu->close();
    });
    timer->start(20);
    QStyleOptionToolButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    opt.toolButtonStyle = b->toolButtonStyle();
    opt.iconSize = b->iconSize();
    const QPoint arrow = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, b).center();
    QPointer<QToolButton> alive(b);
    QTest::mousePress(b, Qt::LeftButton, {}, arrow);
    if (alive)
        QTest::mouseRelease(b, Qt::LeftButton, {}, arrow);
    for (int i = 0; i < 200 && *done == 0; ++i)
        QTest::qWait(20);
    if (*done == 0) {
        timer->stop();
        timer->deleteLater();
    }
    QCoreApplication::processEvents();
    return *done == 1;
}

} // namespace menutest
