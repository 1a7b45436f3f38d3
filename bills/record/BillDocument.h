#pragma once
// A bill as the engine reads and writes it, apart from any grid: the header
// record, its lines, the bar-code detail rows, and the marks of what changed.
//
// A line is a goods line (clsMtl), a fee line (clsFee), or neither (voucher
// rows, stock-count rows); each line also keeps its values by column key as
// the line grid shows them (Cells), for the kinds whose stored row is "every
// column that names a column of the line table". Columns holds those keys in
// grid order. The save works on a copy of the content (Copy) and the document
// takes the saved state after the commit (Adopt); views listen to the signals
// and repaint.
#include "bills/record/clsFee.h"
#include "bills/record/clsOrder.h"
#include "goods/line/clsMtl.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One line of the bill.
struct BillLine {
    clsMtlPtr mtl;                      // a goods line (null: none)
    std::shared_ptr<clsFee> fee;        // a fee line (null: none)
    clsMtlPtr cellsMtl;                 // a goods line read from the cells (a row shown without one)
    QStringList cells;                  // values by column, as shown (BillContent::Columns names them)
    int row = -1;                       // the row of the line grid it is shown in (-1: none)
    bool subtotal = false;              // a subtotal or totals row (no line of the bill)

    QString Cell(int col) const { return col >= 0 && col < cells.size() ? cells[col] : QString(); }
    // A copy whose goods and fee records are copies too.
    BillLine Copy() const;
};

// One bar-code detail row (JXC_IOCKCJBAnti): values by column (DetailColumns names them).
using BillDetailRow = QStringList;

// The copyable content of a bill document.
struct BillContent {
    clsOrderPtr Order;       // the bill shown (may be null: no bill)
    clsOrderPtr Loaded;      // Clone of the bill as loaded / last saved
    long LoadedID = 0;
    bool Changed = false;    // unsaved-changes mark
    bool RePrice = false;    // line prices to be recomputed before a write
    bool CKChanged = false;  // the warehouse of a stored bill was changed
    bool Saved = false;      // saved since the form was opened (printing)
    clsMtlPtr ProductLine;   // product line of an assembly bill (58)
    // The product entry of an assembly bill as the header shows it (code,
    // quantity, price); HasProductEntry false: no header field for it.
    bool HasProductEntry = false;
    QString ProductCode;
    bool HasProductAmount = false, HasProductPrice = false;
    double ProductAmount = 0, ProductPrice = 0;
    // The warehouse header field "InCK" as typed (a stock adjustment checks its lines there).
    bool HasInCKEntry = false;
    QString InCKEntry;

    // The goods totals last worked out (shown in the header by the views).
    struct GoodsTotals {
        double price = 0, sumHK = 0, jf = 0;
    } Totals;

    std::vector<BillLine> Lines;          // in grid order
    QStringList Columns;                  // the line columns' keys, in grid order (fixed ones first)
    int FixedColumns = 0;                 // the leading columns that hold no values (row numbers)
    std::vector<BillDetailRow> Details;   // bar-code detail rows
    QStringList DetailColumns;            // their columns' keys

    // A deep copy: the header, product line and every line record copied.
    BillContent Copy() const;
    // The goods lines, in order (lines without one left out).
    QList<clsMtlPtr> GoodsLines() const;
    // The position of the column with the key (any case), -1 without one.
    int ColumnIndex(const QString& key) const { return IndexOfKey(Columns, key); }
    int DetailColumnIndex(const QString& key) const { return IndexOfKey(DetailColumns, key); }
    static int IndexOfKey(const QStringList& keys, const QString& key);
    // The sum of the numbers of a column over the lines (subtotal rows left out).
    double ColumnSum(const QString& key) const;
};

class BillDocument : public QObject, public BillContent {
    Q_OBJECT
public:
    explicit BillDocument(QObject* parent = nullptr) : QObject(parent) {}

    // The content as it is now, as a copy to save or to go back to.
    BillContent CopyContent() const { return BillContent::Copy(); }
    // Takes content back (a rolled-back write): the header record keeps its
    // identity (its values are copied in); no signal, the views showed the
    // state put back all along.
    void Restore(const BillContent& before);
    // Takes the state a committed save wrote: header values, marks, and the
    // lines as saved (each keeps the row it came from; the rows of lines the
    // save dropped are announced with linesDropped, then linesSaved).
    void Adopt(BillContent&& saved);

    // Asks the views to write pending edits into the document (before the
    // engine reads the lines).
    void Flush() { emit flushRequested(); }
    // Tells the views the totals of the header changed.
    void NotifyTotals() { emit totalsChanged(); }
    // Tells the views one line changed (index into Lines): they show its record anew.
    void NotifyLine(int i) { emit lineChanged(i); }
    // Tells the views the totals were worked out over every line (they
    // recount the totals rows they keep under the lines).
    void NotifyLinesTotalled() { emit linesTotalled(); }
    // Drops lines (indexes into Lines, any order) and tells the views.
    void RemoveLines(QList<int> indexes);
    // Tells the views a line went through the stock check (its KCFlag tells how).
    void NotifyStockFlag(int i) { emit stockFlagged(i); }
    // Makes a line the current one of the views (a refused line).
    void SelectLine(int i) { emit lineSelected(i); }

signals:
    void flushRequested();
    void lineChanged(int i);
    void linesReset();
    void totalsChanged();
    void linesTotalled();
    // Grid rows (BillLine::row) whose lines are gone, highest first.
    void linesDropped(const QList<int>& rows);
    // The lines were saved: their records now hold what was written.
    void linesSaved();
    void stockFlagged(int i);
    void lineSelected(int i);
};
