// Grid benchmark: loads rows x 10 columns through TextMatrix and through
// AddItem, sorts by a number and a text column, and scrolls a view over the
// loaded rows. Prints times and the memory (resident set) per row.
//   bench_grid [rows]      (default 100000; runs offscreen when no display is set)
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int Cols = 10;

// The second field of statm is the resident size in pages; 25600 pages of 4096 bytes make 100 MiB.
// Without a readable /proc file the result is 0, and the bytes per row then print as 0 too.
double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The text depends on row and column alone, so both ways of loading put the same cells into their
// grids.
QString cellText(int r, int c)
{
    switch (c) {
    case 0:
        return QString::number(r);
    case 1:
        // Scatters the codes so that the rows do not arrive sorted: row 1 gives SP0007919, row 200
        // gives SP0583797. The padding to seven digits makes text order agree with number order.
        return QStringLiteral("SP%1").arg((r * 7919) % 1000003, 7, 10, QLatin1Char('0'));
    case 2:
        return QStringLiteral("物品名称%1").arg(r % 977);
    case 3:
        return QStringLiteral("规格%1").arg(r % 13);
    case 4:
        return QStringLiteral("个");
    case 5:
        return QString::number((r * 37) % 1000);
    case 6:
        // Two decimals from whole hundredths: row 1 gives 1.13 and row 1000 gives 130.00.
        return QString::number(((r * 113) % 100000) / 100.0, 'f', 2);
    case 7:
        return QString::number(((r * 211) % 1000000) / 100.0, 'f', 2);
    case 8:
        // Days stop at 28, so every month has them. Month and day repeat together after 84 rows,
        // which gives the date sort many equal values. Neither is padded: row 1 is 2024-2-2.
        return QStringLiteral("2024-%1-%2").arg(1 + r % 12).arg(1 + r % 28);
    default:
        return QStringLiteral("备注");
    }
}

// Leaves only the caption row, so the first row added is row 1. The types cover the columns that
// cellText fills with numbers and dates, apart from the row number in column 0.
void shape(grid::GridModel& g)
{
    g.SetRows(1);
    g.SetCols(Cols);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetColDataType(5, grid::dtLong);
    g.SetColDataType(6, grid::dtDouble);
    g.SetColDataType(7, grid::dtDouble);
    g.SetColDataType(8, grid::dtDate);
    for (int c = 0; c < Cols; ++c)
        g.SetTextMatrix(0, c, QStringLiteral("列%1").arg(c));
}

// Reads the timer without stopping or restarting it; each measurement below begins with its own
// start.
double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }
} // namespace

int main(int argc, char** argv)
{
    // Has to happen before the QApplication is made, since Qt picks its platform plugin there. A
    // display or a platform already chosen is left in force.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Zero, negative or non-numeric arguments become 1, so the divisions by rows below always have
    // a divisor.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    std::printf("grid benchmark: %d rows x %d columns\n", rows, Cols);

    // Through AddItem: one tab-separated text per row.
    double before = rssMiB();
    QElapsedTimer t;
    grid::GridModel g;
    shape(g);
    t.start();
    g.SetRedraw(false);
    for (int r = 1; r <= rows; ++r) {
        // Building the text is inside the timed loop, here and in the TextMatrix load, so both
        // figures include the cost of cellText.
        QString line;
        for (int c = 0; c < Cols; ++c) {
            if (c)
                line += QLatin1Char('\t');
            line += cellText(r, c);
        }
        g.AddItem(line);
    }
    g.SetRedraw(true);
    // Growth of the resident set shared over the rows: 100 MiB more for 100000 rows is about 1049
    // bytes each.
    const double rowBytes = (rssMiB() - before) * 1024 * 1024 / rows;
    std::printf("load via AddItem      %9.1f ms   %6.0f bytes/row\n", ms(t), rowBytes);

    // Through TextMatrix: the rows first, then every cell.
    before = rssMiB();
    {
        // This grid hides the outer g and is gone at the end of the block. The sorts, the search
        // and the scrolling below work on the one loaded through AddItem.
        grid::GridModel g;
        shape(g);
        t.start();
        g.SetRedraw(false);
        g.SetRows(rows + 1);
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < Cols; ++c)
                g.SetTextMatrix(r, c, cellText(r, c));
        g.SetRedraw(true);
        std::printf("load via TextMatrix   %9.1f ms   %6.0f bytes/row\n", ms(t),
                    (rssMiB() - before) * 1024 * 1024 / rows);
    }

    t.start();
    // Each sort starts from the order the one before it left, so changing their sequence changes
    // the input of the later ones.
    g.Sort(6, grid::sortAscending);
    std::printf("sort by number        %9.1f ms\n", ms(t));
    t.start();
    // As plain text 2024-10-10 would stand before 2024-2-2; shape declared this column as dtDate.
    g.Sort(8, grid::sortDescending);
    std::printf("sort by date          %9.1f ms\n", ms(t));
    t.start();
    g.Sort(2, grid::sortAscending);
    std::printf("sort by text          %9.1f ms\n", ms(t));
    t.start();
    // No row holds this code at the default count: 1000003 is prime and divides neither 7919 nor a
    // row number up to 100000, so the remainder is never 0.
    const int found = g.FindRow(QStringLiteral("SP0000000"), -1, 1);
    std::printf("find, no match        %9.1f ms   (a full scan, row %d)\n", ms(t), found);
    t.start();
    g.SelectAll();
    // Needs the wider type: rows 1 to 100000 add up to 5000050000, past a 32-bit int.
    long long sum = 0;
    for (int i = 0, n = g.SelectedRows(); i < n; ++i)
        sum += g.SelectedRow(i);
    std::printf("select all + walk     %9.1f ms   (%d rows, sum %lld)\n", ms(t), g.SelectedRows(), sum);

    // An outline as the tree loaders build it: each node added as the last
    // child of its parent through the node objects, with a collapsed
    // placeholder under every child.
    {
        grid::GridModel tree;
        shape(tree);
        tree.SetOutlineCol(1);
        // Each parent brings four children and four placeholders, nine rows in all, so 100000 rows
        // asked for become 10000 parents and 90000 rows.
        const int parents = std::max(1, rows / 10), children = 4;
        t.start();
        tree.SetRedraw(false);
        for (int p = 0; p < parents; ++p) {
            // The leading tab leaves column 0 empty and puts the label into column 1, the outline
            // column set above.
            const int r = tree.AddItem(QStringLiteral("\tG%1").arg(p));
            tree.SetIsSubtotal(r, true);
            grid::GridNode node = tree.GetNode(r);
            for (int c = 0; c < children; ++c) {
                grid::GridNode child = node.AddNode(grid::ntLastChild, QStringLiteral("C%1").arg(c));
                tree.SetIsCollapsed(child.Row(), grid::outlineCollapsed);
                grid::GridNode holder = child.AddNode(grid::ntFirstChild);
                tree.SetRowHeight(holder.Row(), 2);
                tree.SetRowData(holder.Row(), -2);
            }
        }
        tree.SetRedraw(true);
        // Kept in a variable because the same timer is started again for the move.
        const double load = ms(t);
        t.start();
        tree.GetNode(tree.FixedRows()).Move(grid::nmLast);
        std::printf("outline load          %9.1f ms   (%d rows; moving the first node last %.1f ms)\n", load,
                    tree.Rows() - 1, ms(t));
    }

    // Scroll a view over the rows: 500 page steps, each one painted.
    grid::GridView view(&g);
    view.resize(1000, 700);
    view.show();
    // Lets the shown window handle its pending events before the scroll bar's maximum is read.
    QApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    const int steps = 500;
    // A maximum of 99980 gives steps of 199 and ends at 99301, near the bottom. With a maximum
    // below 500 the step is 1, and the clamp in the loop holds the remaining turns at the end.
    const int step = std::max(1, bar->maximum() / steps);
    t.start();
    for (int i = 0; i < steps; ++i) {
        bar->setValue(std::min(bar->maximum(), i * step));
        // repaint draws at once, whereas update would let several steps merge into one paint.
        view.viewport()->repaint();
    }
    const double scroll = ms(t);
    std::printf("scroll + paint        %9.1f ms   (%d steps, %.2f ms each, top row %d)\n", scroll, steps,
                scroll / steps, g.TopRow());
    std::printf("resident set          %9.1f MiB\n", rssMiB());
    return 0;
}
