#pragma once
// The model of the elastic panes (Elastic.h): rows and columns of a
// container with their sizes in twips, without the view, so that engines
// that keep pane sizes include no widget header.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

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

} // namespace panes
