#pragma once
// Whether the texts of a grid show whole: a cell's text against the room its
// column gives it on the screen (the view paints text 5 pixels narrower than
// the column), in the grid's own font and, for comparison, in the same font
// at the design size of the forms (9 points) against the design width.
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Twips.h"
#include <QFontMetrics>
#include <QStringList>

namespace testsupport {

struct GridTextFit {
    int need = 0;          // pixels of the text in the grid's font
    int room = 0;          // pixels the column leaves for it
    bool fitsDesign = false; // the text fits its design width at 9 points
    bool fits() const { return need <= room; }
};

inline GridTextFit FitOfGridText(const grid::GridView& view, int row, int col)
{
    const grid::GridModel& g = *view.model();
    const QString text = g.DisplayText(row, col);
    QFont design = view.font();
    design.setPointSizeF(9);
    GridTextFit fit;
    fit.need = QFontMetrics(view.font()).horizontalAdvance(text);
    fit.room = g.ColWidthPixels(col) - 5;
    fit.fitsDesign = QFontMetrics(design).horizontalAdvance(text) <= ui::ToPixels(g.ColWidth(col)) - 5;
    return fit;
}

// The shown texts (header and data rows in view, visible text columns) that
// fit at the design size but are cut in the grid as it is now, each as
// "row,col “text”: needs N, has M". The number of texts looked at goes to
// *checked.
inline QStringList CutGridTexts(const grid::GridView& view, int* checked = nullptr)
{
    const grid::GridModel& g = *view.model();
    QStringList cut;
    int n = 0;
    const int rows = qMin(g.Rows(), g.FixedRows() + g.VisibleRowCount());
    for (int r = 0; r < rows; ++r) {
        if (!g.IsRowShown(r) && r >= g.FixedRows())
            continue;
        for (int c = 0; c < g.Cols(); ++c) {
            if (g.ColHidden(c) || g.DisplayText(r, c).isEmpty())
                continue;
            if (r >= g.FixedRows() && g.ColDataType(c) == grid::dtBoolean)
                continue;
            const GridTextFit fit = FitOfGridText(view, r, c);
            if (!fit.fitsDesign)
                continue;
            ++n;
            if (!fit.fits())
                cut << QStringLiteral("%1,%2 “%3”: needs %4, has %5").arg(r).arg(c).arg(g.DisplayText(r, c)).arg(fit.need).arg(fit.room);
        }
    }
    if (checked)
        *checked = n;
    return cut;
}

} // namespace testsupport
