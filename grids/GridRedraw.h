#pragma once
// Drawing of a grid off while a grid service changes many cells at once.
// The object turns drawing off when made and, on every way out, either puts
// it back as it was (the default) or turns it on whatever it was before.
#include "platform/grid/GridModel.h"

class GridRedrawOff {
public:
    enum Then { Restore, TurnOn };

    explicit GridRedrawOff(grid::GridModel* g, Then then = Restore)
        : m_g(g), m_after(then == TurnOn || g->Redraw())
    {
        m_g->SetRedraw(false);
    }
    ~GridRedrawOff() { m_g->SetRedraw(m_after); }
    GridRedrawOff(const GridRedrawOff&) = delete;
    GridRedrawOff& operator=(const GridRedrawOff&) = delete;

private:
    grid::GridModel* m_g;
    bool m_after;
};
