#pragma once
// The bill document and the grid models that show it: reading the rows of
// the line grid and the detail grid into the document (every line edit lands
// there before the engine reads the lines), and the grid following the
// document's signals (rows of dropped lines removed, line records of saved
// lines written back, the computed cells of a changed line rewritten, the
// totals row recounted once the totals went over every line, lines that
// failed the stock check coloured).
//
// The grids are models, not widgets: the bill form's binding and the tests
// that drive the engine headless both use this.
#include "bills/record/BillDocument.h"
#include <QObject>
#include <functional>

namespace grid { class GridModel; }

// The data rows of the grid as the document's lines (copies of the goods and
// fee records each row carries, its cells, its row) and its column keys.
void PullLines(const grid::GridModel& g, BillContent& doc);
// The data rows of the detail grid as the document's detail rows.
void PullDetails(const grid::GridModel& g, BillContent& doc);
// The line records of the document written back into the rows they came
// from (a row keeps its record object: its values are copied in).
void ShowSavedLines(grid::GridModel& g, const BillContent& doc);
// The totals row under the line grid: the sums of its number columns
// (quantities and amounts), the label, and nothing under its text columns
// and under the prices and rates per unit (prices, discount, tax rate).
void ShowTotalsRow(grid::GridModel* g, grid::GridModel* sum);

// Keeps the grids of a bill document in step with it. The grids are asked
// for when a signal comes (the form may set them after the document is made);
// a missing grid is skipped. A changed goods line puts its record into the
// row it is shown in (the row keeps its record object) and rewrites the
// row's computed cells from it; the totals row (sum) is recounted when the
// document says its lines were totalled.
class LineGridSync : public QObject {
    Q_OBJECT
public:
    using GridOf = std::function<grid::GridModel*()>;
    LineGridSync(BillDocument& doc, GridOf page, GridOf detail, GridOf sum = {});

private:
    void pull();
    void dropped(const QList<int>& rows);
    void saved();
    struct GoodsRow {
        grid::GridModel* grid = nullptr;
        const BillLine* line = nullptr;
        int row = -1;
    };
    GoodsRow goodsRow(int i) const;
    void changed(int i);
    void totalled();
    void flagged(int i);
    void selected(int i);

    BillDocument& m_doc;
    GridOf m_page, m_detail, m_sum;
};
