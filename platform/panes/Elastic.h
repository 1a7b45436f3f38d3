#pragma once
// Elastic panes: a container cut into rows and columns whose heights and
// widths (in twips) the forms set by index and the operator drags. A row or a
// column of size 0 or 1 is collapsed; it remembers the size it had, so that
// Restore brings it back. Fixed panes keep their size when the container is
// resized, the proportional ones share what is left in proportion to their
// sizes. Containers nest: a cell may hold another elastic container.
#include "platform/panes/ElasticModel.h"
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QSplitter;

namespace panes {

// The view: a vertical splitter of rows, each a horizontal splitter of the
// columns, kept in step with the model. Cells hold the widgets the form puts
// there (another Elastic for nested panes).
class Elastic : public QWidget {
    Q_OBJECT
public:
    explicit Elastic(ElasticModel* model, QWidget* parent = nullptr);
    ElasticModel* model() const { return m_model; }

    // Puts a widget in cell (row, col); the container owns it from then on.
    void SetCellWidget(int row, int col, QWidget* widget);
    QWidget* CellWidget(int row, int col) const;

    QSplitter* rowSplitter() const { return m_rowsSplitter; }
    QSplitter* colSplitter(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void applySizes();
    void applyAlign();
    void placeCell(int row, int col, bool show = true);
    void onRowsMoved(int pos, int index);
    void onColsMoved(int row, int index);
    int openBefore(int dim, int index) const;

    ElasticModel* m_model;
    QSplitter* m_rowsSplitter = nullptr;
    QList<QSplitter*> m_colSplitters;
    QList<QWidget*> m_cells; // row-major holders
    QHash<qint64, QPointer<QWidget>> m_widgets;
    bool m_applying = false;
};

} // namespace panes
