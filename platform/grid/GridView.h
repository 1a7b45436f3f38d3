#pragma once
// The grid on screen: paints a GridModel (fixed rows and columns with a
// header look, merged blocks, pictures, check boxes, outline buttons, the sort
// indicator) and passes the operator's mouse, key, scroll and resize actions
// to the model, whose events the forms handle. Editing uses a line edit, a
// combo box (from the combo list), a date editor or a line edit with a "..."
// button over the cell. Scrolling goes by whole rows and columns, so 100,000
// rows cost no more than the rows in sight.
//
// A key's release reaches the model (KeyUp) only when the grid or its editor
// had the key's press: the release of a key pressed elsewhere (the Enter that
// closed a message box, or that moved the focus here from another control)
// is no key stroke of the grid's. Leaving the window forgets the keys held.
//
// Input methods (Chinese typed through fcitx or ibus) work as typed keys do:
// text composed while no editor is open opens the editor on the current
// cell, a committed text as its first character would (KeyPress, then the
// whole text in the editor), a composition that starts with the editor
// empty and the composed text in it; from then on the editor's own line
// takes the input method. The candidate window stands at the current cell.
#include "platform/grid/GridModel.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace grid {

class GridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Shows the model (a new one of its own when none is given).
    explicit GridView(GridModel* model = nullptr, QWidget* parent = nullptr);
    ~GridView() override;

    GridModel* model() const { return m_model; }

    // The cell at a point of the viewport (row, col; -1 when outside).
    QPair<int, int> CellAt(const QPoint& viewportPos) const;
    // The rectangle of a cell in viewport pixels (its merged block); empty when out of sight.
    QRect CellRect(int row, int col) const;
    // The editor widget while a cell is being edited (null otherwise).
    QWidget* Editor() const { return m_editor; }

    // ---- Finding the view of a model (pop-ups placed under a cell)
    // The view that shows the model and is on the screen (else any view of
    // it); null when none does.
    static GridView* Find(const GridModel* model);

    // What the input method asks: on where the operator may type, the
    // text cursor at the left edge of the current cell, the grid's font.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct ColPos {
        int col, x, w;
    };
    struct RowPos {
        int row, y, h;
    };
    std::vector<ColPos> layoutCols() const;
    std::vector<RowPos> layoutRows() const;
    void syncScrollBars();
    void flushLayout(); // the pending layout change: font, bars, editor
    void applyFont(); // the model's font size
    void updateVisibleRowCount();
    void openEditor(int row, int col);
    void closeEditor();
    void placeEditor();
    bool canTypeIntoCurrent() const; // typing would open the editor on the current cell
    QWidget* editorTextWidget() const; // the editor's line that takes typed text, null when none
    void paintCell(QPainter& p, const QRect& rect, int row, int col, bool fixed);
    int columnBoundaryAt(const QPoint& pos) const; // column whose right edge is near pos in a header row, -1
    int rowBoundaryAt(const QPoint& pos) const;    // row whose bottom edge is near pos in a fixed column, -1
    bool hasChildRows(int row) const;
    QRect outlineButtonRect(const QRect& cell, int row) const;
    QRect cellButtonRect(const QRect& cell) const;

    GridModel* m_model;
    bool m_ownsModel = false;
    QPointer<QWidget> m_editor;
    QLineEdit* m_lineEdit = nullptr;
    // An input method's composition opened the editor: the keyboard stays
    // with the grid (which hands the composition on to the editor) until it
    // is committed or cancelled, since an input method drops what it has
    // composed when the focus moves.
    bool m_composing = false;
    QComboBox* m_combo = nullptr;
    QDateEdit* m_dateEdit = nullptr;
    bool m_syncing = false;
    bool m_layoutPending = false;
    // Mouse gestures in progress.
    int m_resizeCol = -1, m_resizeRow = -1, m_resizeStartX = 0, m_resizeStartWidth = 0; // start position and size
    int m_headerPressCol = -1;
    QPoint m_pressPos;
    bool m_dragArmed = false;
    // The keys (Qt key codes) whose press came to the grid or its editor and
    // whose release has not come yet.
    QSet<int> m_keysDown;
    void forgetKeysUnlessInside(); // the keyboard went outside the grid and its editor
};

} // namespace grid
