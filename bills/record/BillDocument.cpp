/*
 * Copies a bill's content deeply, replaces it in place and keeps the lines' row numbers gapless
 * when rows are dropped. Restore and Adopt swap the whole content but write the new order into the
 * existing clsOrder object. Adopt and RemoveLines renumber the remaining lines before they emit
 * linesDropped, so a listener finds the document already closed up.
 */
#include "bills/record/BillDocument.h"

#include "platform/runtime/Convert.h"

#include <QSet>
#include <algorithm>

namespace {

// The line's records made its own.
void ownRecords(BillLine& l)
{
    // Copying a BillLine copies only its shared pointers; without fresh records an edit of the
    // copy would also change the original.
    if (l.mtl)
        l.mtl = std::make_shared<clsMtl>(*l.mtl);
    if (l.fee)
        l.fee = std::make_shared<clsFee>(*l.fee);
    if (l.cellsMtl)
        l.cellsMtl = std::make_shared<clsMtl>(*l.cellsMtl);
}

} // namespace

BillLine BillLine::Copy() const
{
    BillLine l = *this;
    ownRecords(l);
    return l;
}

BillContent BillContent::Copy() const
{
    BillContent c = *this;
    if (Order)
        c.Order = std::make_shared<clsOrder>(*Order);
    if (ProductLine)
        c.ProductLine = std::make_shared<clsMtl>(*ProductLine);
    for (BillLine& l : c.Lines)
        ownRecords(l);
    return c;
}

int BillContent::IndexOfKey(const QStringList& keys, const QString& key)
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

double BillContent::ColumnSum(const QString& key) const
{
    const int col = ColumnIndex(key);
    if (col < 0)
        return 0;
    double sum = 0;
    for (const BillLine& l : Lines)
        if (!l.subtotal)
            sum += rt::Val(l.Cell(col));
    return sum;
}

QList<clsMtlPtr> BillContent::GoodsLines() const
{
    QList<clsMtlPtr> out;
    for (const BillLine& l : Lines)
        if (l.mtl)
            out << l.mtl;
    return out;
}

void BillDocument::Restore(const BillContent& before)
{
    // The old order object is kept and filled with the restored values, so code that holds this
    // pointer goes on seeing the document's order.
    clsOrderPtr order = Order;
    BillContent::operator=(before.Copy());
    if (order && Order) {
        *order = *Order;
        Order = order;
    }
}

void BillDocument::Adopt(BillContent&& saved)
{
    // The rows the save dropped: those of the lines before it that no saved line names.
    QSet<int> kept;
    // Worked out before the content is replaced, while Lines still holds the old rows. With old
    // rows 0 to 4 and saved lines naming 0, 2 and 4, dropped becomes 3, 1.
    QList<int> dropped;
    for (const BillLine& l : saved.Lines)
        if (l.row >= 0)
            kept.insert(l.row);
    for (const BillLine& l : Lines)
        if (l.row >= 0 && !kept.contains(l.row))
            dropped << l.row;
    std::sort(dropped.begin(), dropped.end(), std::greater<int>());

    clsOrderPtr order = Order;
    BillContent::operator=(std::move(saved));
    if (order && Order && order != Order) {
        *order = *Order;
        Order = order;
    }
    if (!dropped.isEmpty()) {
        // The rows after a dropped one move up by one each.
        for (BillLine& l : Lines) {
            if (l.row < 0)
                continue;
            // Counts the dropped rows above this one: with 3 and 1 dropped, row 4 becomes 2 and
            // row 2 becomes 1.
            const int below = int(std::count_if(dropped.begin(), dropped.end(), [&](int r) { return r < l.row; }));
            l.row -= below;
        }
        emit linesDropped(dropped);
    }
    emit linesSaved();
}

void BillDocument::RemoveLines(QList<int> indexes)
{
    // Highest index first, so an erase does not shift the indexes still to come; duplicates are
    // removed, or a repeated index would erase the neighbour that moved into its place.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    QList<int> rows;
    for (int i : indexes) {
        if (i < 0 || i >= int(Lines.size()))
            continue;
        // The row is noted before the erase. A line with a negative row has none in the grid, so
        // it is removed without being reported in linesDropped.
        if (Lines[size_t(i)].row >= 0)
            rows << Lines[size_t(i)].row;
        Lines.erase(Lines.begin() + i);
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (BillLine& l : Lines) {
        if (l.row < 0)
            continue;
        l.row -= int(std::count_if(rows.begin(), rows.end(), [&](int r) { return r < l.row; }));
    }
    if (!rows.isEmpty())
        emit linesDropped(rows);
}
