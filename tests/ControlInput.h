#pragma once
// The operator's mouse and keys on a form's controls, for the window tests:
// a click on a control's widget, and text typed into a text box over what it
// held (Chinese characters as key events carrying their text).
#include "platform/forms/Control.h"
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace controlinput {

// A click on the control's widget, as the operator's mouse gives it.
inline void click(forms::Control* control)
{
    QWidget* w = control->View();
    QVERIFY2(w && w->isVisible(), qPrintable(control->Name()));
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

// Typed into a text box over what it held.
inline void typeInto(forms::Control* control, const QString& text)
{
    QWidget* w = control->View();
    QVERIFY2(w && w->isVisible(), qPrintable(control->Name()));
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QApplication::processEvents();
}

} // namespace controlinput
