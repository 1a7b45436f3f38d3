#pragma once
// The operator's mouse and keys on a grid view, for the window tests: a
// click on a cell, text typed as key events (Chinese characters as events
// carrying their text), and a cell typed over and confirmed with Enter.
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace gridinput {

inline void ClickCell(grid::GridView* view, grid::GridModel* g, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    QVERIFY(view);
    g->ShowCell(row, col);
    QApplication::processEvents();
    const QRect r = view->CellRect(row, col);
    QVERIFY2(r.isValid(), qPrintable(QStringLiteral("cell %1,%2").arg(row).arg(col)));
    QTest::mouseClick(view->viewport(), button, {}, r.center());
    QApplication::processEvents();
}

inline void KeyText(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QApplication::processEvents();
}

// Types over the current cell (the first key opens the editor), then Enter.
inline void TypeIntoCell(grid::GridView* view, const QString& text)
{
    KeyText(view, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    KeyText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace gridinput
