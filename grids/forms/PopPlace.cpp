/*
 * Places a pop-up form beside a grid cell or a text box: the anchor is turned into global screen
 * coordinates, the position is computed from it and the form's height, and the form is loaded and
 * moved there. Both entry points fall back to opening over the owner when the anchor has no
 * visible view, and both swallow exceptions, so a failed placement never stops the caller.
 */
#include "grids/forms/PopPlace.h"
#include "grids/GridPop.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include <QScreen>
#include <QWidget>

namespace {

int ScreenHeight(QWidget* w)
{
    // QRect::bottom() is the last row inside, hence the + 1: a screen of 1080 rows from 0 gives
    // 1079 + 1 = 1080. Without a screen, 768 is assumed.
    QScreen* s = w->screen();
    return s ? s->geometry().bottom() + 1 : 768;
}

void Manual(forms::Form* form)
{
    // The start-up position is made manual before the load, and the callers move the form only
    // after it.
    form->SetStartUpPosition(forms::vbStartUpManual);
    form->Load();
}

} // namespace

void PopFormUnderCell(grid::GridModel* g, forms::Form* form)
{
    if (!g || !form)
        return;
    try {
        // With no current row the first data row becomes current, so that there is a cell to
        // measure; ShowCell then scrolls it into view before its position is read.
        if (g->Row() < 0 && g->Rows() > g->FixedRows())
            g->SetRow(g->FixedRows());
        if (g->Row() >= 0 && g->Col() >= 0)
            g->ShowCell(g->Row(), g->Col());
        grid::GridView* view = grid::GridView::Find(g);
        if (!view || !view->isVisible()) {
            form->SetStartUpPosition(forms::vbStartUpOwner);
            return;
        }
        const QRect cell(g->CellLeft(), g->CellTop(), g->CellWidth(), g->CellHeight());
        const QPoint origin = view->viewport()->mapToGlobal(QPoint(0, 0));
        const QPoint at = PopPosUnderCell(cell, origin, form->Height(), ScreenHeight(view));
        Manual(form);
        form->Move(at.x(), at.y());
    } catch (...) {
        rt::Err().Clear();
    }
}

void PopFormUnderTextBox(forms::Control* box, forms::Form* form)
{
    if (!box || !form)
        return;
    try {
        QWidget* view = box->View();
        if (!view || !view->isVisible()) {
            form->SetStartUpPosition(forms::vbStartUpOwner);
            return;
        }
        const QPoint origin = view->mapToGlobal(QPoint(0, 0));
        const QPoint at = PopPosUnderTextBox(origin, box->Height(), form->Height(), ScreenHeight(view));
        Manual(form);
        form->Move(at.x(), at.y());
    } catch (...) {
        rt::Err().Clear();
    }
}
