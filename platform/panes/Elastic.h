#pragma once
// Elastic panes: a container cut into rows and columns whose heights and
// widths (in twips) the forms set by index and the operator drags. A row or a
// column of size 0 or 1 is collapsed; it remembers the size it had, so that
// Restore brings it back. Fixed panes keep their size when the container is
// resized, the proportional ones share what is left in proportion to their
// sizes. Containers nest: a cell may hold another elastic container.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QSplitter;

namespace panes {

// Size selectors of Size(dim, index).
enum ElasticDimension : int { elcRowHeight = 4, elcColWidth = 5 };

// Where the container sits in its parent.
enum ElasticAlign : int {
    elcAlignNone = 0, elcAlignTop = 1, elcAlignBottom = 2, elcAlignLeft = 3, elcAlignRight = 4, elcAlignClient = 5,
};

class ElasticModel : public QObject {
    Q_OBJECT
public:
    explicit ElasticModel(QObject* parent = nullptr);

    // Shape: at least one row and one column. New panes are proportional and
    // start at the mean size of the panes already there (1500 twips when none).
    int GridRows() const { return int(m_rows.size()); }
    void SetGridRows(int n);
    int GridCols() const { return int(m_cols.size()); }
    void SetGridCols(int n);

    // The size in twips of row `index` (dim 4) or column `index` (dim 5),
    // 0-based. Another selector raises 5, a bad index 381. A size of 0 or 1
    // collapses the pane; any larger size opens it again.
    int Size(int dim, int index) const;
    void SetSize(int dim, int index, int twips);
    int RowHeight(int row) const { return Size(elcRowHeight, row); }
    void SetRowHeight(int row, int twips) { SetSize(elcRowHeight, row, twips); }
    int ColWidth(int col) const { return Size(elcColWidth, col); }
    void SetColWidth(int col, int twips) { SetSize(elcColWidth, col, twips); }

    bool Fixed(int dim, int index) const;
    void SetFixed(int dim, int index, bool fixed);

    bool IsCollapsed(int dim, int index) const;
    // Collapse: size 0, remembering the open size. Restore: back to the
    // remembered size (nothing when the pane is open).
    void Collapse(int dim, int index);
    void Restore(int dim, int index);

    // All sizes and collapsed states as one text ("Rows=1500,0(2400);Cols=3000,4500"),
    // for the caller to store; SetSizesText applies such a text to as many
    // panes as both have and returns false (changing nothing) on a bad text.
    QString SizesText() const;
    bool SetSizesText(const QString& text);
    // The same, kept in the container under a name for the run.
    void SaveSizes(const QString& name);
    bool RestoreSizes(const QString& name);

    int Align() const { return m_align; }
    void SetAlign(int align);
    bool AutoSizeChildren() const { return m_autoSizeChildren; }
    void SetAutoSizeChildren(bool on);
    // Width of the bar between two panes, in twips.
    int GripperSize() const { return m_gripper; }
    void SetGripperSize(int twips);

    // The container's inner size in twips, set by the view when it is laid
    // out (0 while it never was). A change lays the panes out again and raises
    // Layout.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetExtent(int widthTwips, int heightTwips);
    // Lays the panes out for the current extent and raises Layout.
    void PerformLayout();

    // The operator drags the bar after pane `index` so that the pane gets
    // `twips`; the next open pane after it gives or takes the difference
    // (the pane right after it when none is open).
    void DragSplitter(int dim, int index, int twips);

signals:
    // The container has laid out its panes (forms restore stored sizes here).
    void Layout();
    // Sizes of one dimension changed (for the view).
    void SizesChanged(int dim);
    void ShapeChanged();
    void AlignChanged();
    // After the operator dragged a bar.
    void AfterUserResize(int dim, int index);

private:
    struct Pane {
        int size = 1500;
        int openSize = 0; // the size before it collapsed
        int weight = 1500; // its share when the container is laid out again
        bool fixed = false;
        bool collapsed = false;
    };
    QList<Pane>& panes(int dim);
    const QList<Pane>& panes(int dim) const;
    Pane& pane(int dim, int index);
    const Pane& pane(int dim, int index) const;
    int extent(int dim) const { return dim == elcRowHeight ? m_height : m_width; }
    void resize(QList<Pane>& list, int n);
    void assign(Pane& p, int twips);
    void distribute(int dim, int keep);
    void distributeIn(int dim, int keep, bool first);
    void settle(int dim);

    QList<Pane> m_rows;
    QList<Pane> m_cols;
    QHash<QString, QString> m_saved;
    int m_align = elcAlignNone;
    bool m_autoSizeChildren = true;
    int m_gripper = 60;
    int m_width = 0;
    int m_height = 0;
};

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
