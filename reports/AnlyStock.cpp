// The stock balance and the stock-take base, from the stock-moving lines
// (v_cjkc) into the operator's copies of Anly_CKCJB.
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "lookup/BillServices.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/AnlyBuilders.h"
#include "reports/AnlySql.h"
#include "reports/AnlyStock.h"
#include "reports/AnlyWork.h"
#include "platform/runtime/Convert.h"
#include "reports/RptQuery.h"

namespace {

// Turns the stock-moving lines into balance rows in a temporary work table and then reads the
// report from that table. AnlyCKCJB has FillStockBalance insert one row per key, merges units and
// deletes zero closings where asked, and opens the list; the order matters, because each step
// works on the rows the one before it left. AnlyPDCKCJB fills only the closing figures of one
// warehouse, and FillStockTakeGrid turns its rows into grid lines. The five figures (quantity,
// value, three user values) keep one order throughout, since column names and sums are paired by
// position.
const QString kWorkBase = QStringLiteral("Anly_CKCJB");

// The grouping columns a stock row may have (the work table's text columns).
const QStringList& StockKeyColumns()
{
    static const QStringList keys{QStringLiteral("CKName"), QStringLiteral("CLCode"), QStringLiteral("Unit"),
                                  QStringLiteral("CLName"), QStringLiteral("XHType"), QStringLiteral("Color"),
                                  QStringLiteral("SizeEx"), QStringLiteral("PiHao")};
    return keys;
}

// The quantity, value and user-value sums of one figure, by column prefix
// and suffix: QC "" → QCAmount, QCSumPrice, QCCusVal1..3; BQ "In" →
// BQAmountIn, BQSumPriceIn, BQCusValIn1..3.
QStringList FigureColumns(const QString& prefix, const QString& suffix = {})
{
    return {prefix + QStringLiteral("Amount") + suffix, prefix + QStringLiteral("SumPrice") + suffix,
            prefix + QStringLiteral("CusVal") + suffix + QLatin1Char('1'),
            prefix + QStringLiteral("CusVal") + suffix + QLatin1Char('2'),
            prefix + QStringLiteral("CusVal") + suffix + QLatin1Char('3')};
}

// The columns of the group-field list, each known to the work table; false
// with the reason for any other name.
Result ParseKeys(const QString& groupFields, QStringList& keys)
{
    if (const Result r = AnlyGroupColumns(groupFields, StockKeyColumns(), keys); !r)
        return r;
    // A list of blanks and commas passes AnlyGroupColumns without giving a column; with no key the
    // select and its GROUP BY would be malformed.
    if (keys.isEmpty())
        return Result::Fail(QStringLiteral("没有库存统计的分组字段"));
    return Result::Ok();
}

// A moment of the panel: a bare date (00:00:00) starts at the business day's start.
QDateTime PanelMoment(const QDateTime& v, const QString& dayStart)
{
    // Midnight stands for "no time given", so it cannot be asked for as a moment of its own. An
    // invalid value passes through unchanged, and FillStockBalance refuses it.
    if (v.isValid() && v.time() == QTime(0, 0))
        return RptDayStart(v.date(), dayStart);
    return v;
}

// The sums of the five figures of one part P of the lines (0 opening,
// 1 in, 2 out), signed as the figure wants it.
QStringList PartSums(int part, bool negate)
{
    // These are the names the innermost select of FillStockBalance gives its columns, in the order
    // of FigureColumns. Lines of another part add 0, so a key without lines in this part gets 0
    // and not Null.
    static const char* values[] = {"Q", "V", "C1", "C2", "C3"};
    QStringList out;
    for (const char* v : values)
        out << QStringLiteral("%1Coalesce(Sum(CASE WHEN P=%2 THEN %3 ELSE 0 END),0)")
                   .arg(negate ? QStringLiteral("-") : QString())
                   .arg(part)
                   .arg(QLatin1String(v));
    return out;
}

} // namespace

QString StockZeroClosingTest(const QString& column)
{
    // Rounding keeps the leftovers of floating-point sums from counting as stock: 0.00004 passes
    // as 0, while 0.00006 rounds to 0.0001 and does not.
    return QStringLiteral("Round(") + column + QStringLiteral(",4)=0");
}

// Builds one select of three levels: the innermost labels each line with its part P, the middle
// one sums per key and part into q, i and o, and the outer one derives net and closing and names
// the columns. The table must come in empty, as rows are only added.
Result FillStockBalance(db::Connection& c, const QString& table, const StockBalanceSpec& s)
{
    QStringList keys;
    if (const Result r = ParseKeys(s.groupFields, keys); !r)
        return r;
    // Added only when the list does not name it already, since a column given twice would make the
    // INSERT fail. AnlyCKCJB repeats this step to arrive at the same keys.
    if (s.perWarehouse && !keys.contains(QStringLiteral("CKName")))
        keys.prepend(QStringLiteral("CKName"));
    if (!s.start.isValid() || !s.end.isValid())
        return Result::Fail(QStringLiteral("请选择统计的起止日期！"));

    QStringList figures = FigureColumns(QStringLiteral("QC")) + FigureColumns(QStringLiteral("BQ"), QStringLiteral("In"))
                          + FigureColumns(QStringLiteral("BQ"), QStringLiteral("Out")) + FigureColumns(QStringLiteral("BQ"))
                          + FigureColumns(QStringLiteral("QM"));
    // The net movement and the closing from the three sums of each figure.
    QStringList net, closing;
    // The outgoing sums are negated below, so that an issue counts as a positive figure and is
    // taken off here: opening 10, in 5 and out 4 give net 5-4=1 and closing 10+5-4=11.
    for (int i = 0; i < 5; ++i) {
        net << QStringLiteral("i%1-o%1").arg(i);
        closing << QStringLiteral("q%1+i%1-o%1").arg(i);
    }
    QStringList sums;
    for (int p = 0; p < 3; ++p) {
        const QStringList pieces = PartSums(p, p == 2);
        for (int i = 0; i < pieces.size(); ++i)
            sums << pieces.at(i) + QStringLiteral(" AS ") + QLatin1Char("qio"[p]) + QString::number(i);
    }
    // Each figure under its column's name.
    QStringList named;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 5; ++i)
            named << QLatin1Char("qio"[p]) + QString::number(i);
    named << net << closing;
    // Both lists run opening, in, out, net, closing with five figures each, so they must change
    // together: named[15] is i0-o0 and gets figures[15], BQAmount.
    for (int i = 0; i < named.size(); ++i)
        named[i] += QStringLiteral(" AS ") + figures.at(i);
    // Null becomes '' one level below the GROUP BY. Within the same select the server would take
    // the name in GROUP BY for the raw column and keep Null apart from ''.
    QStringList keyed;
    for (const QString& k : keys)
        keyed << AnlySql::NullKey(k) + QStringLiteral(" AS ") + k;

    AnlySql sel(c.Kind());
    sel << "SELECT " << keys.join(QLatin1Char(',')) << ", " << named.join(QStringLiteral(", ")) << " FROM (SELECT "
        << keys.join(QLatin1Char(',')) << ", " << sums.join(QStringLiteral(", ")) << " FROM (SELECT "
        << keyed.join(QStringLiteral(", ")) << ", CASE WHEN BillDate < ";
    // Bound first, because its "?" stands in the select list, ahead of those in the WHERE.
    sel.Value(s.start);
    // The first matching WHEN decides, so a line before the start is opening whatever its type. A
    // return stays on its own side with the sign turned: type 42 with IOType 1 and amount 2 gives
    // Q=2 in part 2, so out becomes -2 and the closing q+i-o rises by 2. Part 3 takes the lines
    // that fit neither side; no sum reads it.
    sel << " THEN 0"
           " WHEN (IOType=1 And OrderType<>42 And OrderType<>52) Or OrderType=33 THEN 1"
           " WHEN (IOType=-1 And OrderType<>33) Or OrderType=42 Or OrderType=52 THEN 2 ELSE 3 END AS P,"
           " Amount*IOType AS Q, Amount*CostPrice*IOType AS V, CusVal1*Amount*IOType AS C1,"
           " CusVal2*Amount*IOType AS C2, CusVal3*Amount*IOType AS C3"
           " FROM v_cjkc WHERE ";
    if (s.endOpen)
        sel << "BillDate < ";
    else
        sel << "BillDate <= ";
    sel.Value(s.end);
    // Stands in the WHERE of all parts, so transfers are missing from the opening as well as from
    // the period.
    if (!s.perWarehouse)
        sel << " And OrderType<>57";
    sel.AndPiece(s.condition);
    sel << ") s GROUP BY " << keys.join(QLatin1Char(',')) << ") g";

    const QString columns = keys.join(QLatin1Char(',')) + QStringLiteral(", ") + figures.join(QStringLiteral(", "));
    auto failed = [](const Result& r) { return Result::Fail(QStringLiteral("库存统计失败：") + r.reason); };
    if (c.Kind() != 1) {
        AnlySql q(c.Kind());
        q << "INSERT INTO " << table << " (" << columns << ") ";
        q.Piece(sel.Sql());
        if (const Result r = q.Exec(c); !r)
            return failed(r);
        return Result::Ok();
    }
    // The server groups in parallel only for a select that writes nothing
    // or makes a table: the groups go into a table of their own first, then
    // into the work table.
    const QString groups = table + QStringLiteral("g");
    // A table left over from a run that failed after making it would stop the CREATE below.
    if (const Result r = AnlyDropTempTable(c, groups); !r)
        return failed(r);
    AnlySql make(c.Kind());
    make << "CREATE TEMPORARY TABLE " << groups << " AS ";
    make.Piece(sel.Sql());
    if (const Result r = make.Exec(c); !r)
        return failed(r);
    AnlySql copy(c.Kind());
    copy << "INSERT INTO " << table << " (" << columns << ") SELECT " << columns << " FROM " << groups;
    const Result r = copy.Exec(c);
    // Dropped before the outcome of the copy is looked at, so that a failed copy does not skip the
    // cleanup.
    const Result dropped = AnlyDropTempTable(c, groups);
    if (!r)
        return failed(r);
    if (!dropped)
        return failed(dropped);
    return Result::Ok();
}

// Multiplies the five quantities by the factor of the row's unit: 3 in a unit with factor 12
// become 36 in the base unit. Cost values and user values stay, being totals of the row and not
// prices per unit. Afterwards several rows may share all their keys, so the reader has to group
// again, as AnlyCKCJB does.
Result MergeStockUnits(db::Connection& c, const QString& table)
{
    db::RecordsetPtr units = c.OpenRecordset(QStringLiteral("SELECT DISTINCT Unit FROM ") + table);
    if (!units)
        return Result::Fail(c.LastError());
    // Collected first, so that the table is not updated while its units are still being read.
    QList<QPair<QString, QPair<double, QString>>> changes;
    for (; !units->Eof(); units->MoveNext()) {
        const QString unit = units->Text(QStringLiteral("Unit"));
        QString base;
        const double f = GetUnitTranXS(unit, base);
        if (f != 1)
            changes.append({unit, {f, base}});
    }
    for (const auto& ch : changes) {
        AnlySql u(c.Kind());
        u << "UPDATE " << table << " SET ";
        const QStringList cols{QStringLiteral("QCAmount"), QStringLiteral("BQAmount"), QStringLiteral("BQAmountIn"),
                               QStringLiteral("BQAmountOut"), QStringLiteral("QMAmount")};
        for (int i = 0; i < cols.size(); ++i) {
            u << (i ? ", " : "") << cols.at(i) << "=" << cols.at(i) << "*";
            u.Value(ch.second.first);
        }
        u << ", Unit=";
        u.Value(ch.second.second);
        u << " WHERE Unit=";
        u.Value(ch.first);
        if (const Result r = u.Exec(c); !r)
            return r;
    }
    return Result::Ok();
}

// Of the user values only the first is summed. The column names are unqualified, so whatever is
// joined to the work table must not have columns of the same names.
QString StockMergedSums()
{
    return QStringLiteral(
        "Sum(QCAmount) As SumQCAmount,Sum(QCSumPrice) As SumQCSumPrice"
        ",Sum(BQAmount) As SumBQAmount,Sum(BQSumPrice) As SumBQSumPrice"
        ",Sum(BQAmountIn) As SumBQAmountIn,Sum(BQSumPriceIn) As SumBQSumPriceIn"
        ",Sum(BQAmountOut) As SumBQAmountOut,Sum(BQSumPriceOut) As SumBQSumPriceOut"
        ",Sum(QMAmount) As SumQMAmount,Sum(QMSumPrice) As SumQMSumPrice"
        ",Sum(QCCusVal1) As SumQCCusVal1,Sum(BQCusVal1) As SumBQCusVal1"
        ",Sum(BQCusValIn1) As SumBQCusValIn1,Sum(BQCusValOut1) As SumBQCusValOut1"
        ",Sum(QMCusVal1) As SumQMCusVal1");
}

Result AnlyCKCJB(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel*)
{
    // direction: 0 per goods, 1 per warehouse, 2 units merged, 3 under goods
    // groups, 4 one row per goods group.
    const bool perWarehouse = a.direction == 1;
    // unitHB matters only for direction 0: direction 2 merges without it, and 1, 3 and 4 ignore
    // it.
    const bool merged = a.direction == 2 || (a.unitHB && a.direction == 0);
    const int groupMode = a.direction == 3 ? 1 : a.direction == 4 ? 2 : 0;
    QString r;
    // The suffix keeps this table apart from the one AnlyPDCKCJB fills, which has none.
    if (const Result w = AnlyWorkTable(c, kWorkBase, a.userId, QStringLiteral("1"), r); !w)
        return w;
    StockBalanceSpec s;
    s.perWarehouse = perWarehouse;
    s.groupFields = a.groupFields;
    s.start = PanelMoment(a.start, a.dayTimeStart);
    s.end = PanelMoment(a.end, a.dayTimeStart);
    s.condition = a.fieldSqlCon;
    if (const Result f = FillStockBalance(c, r, s); !f)
        return f;
    QStringList keys;
    // The result can be passed over, since FillStockBalance has already accepted the same list.
    ParseKeys(a.groupFields, keys);
    if (perWarehouse && !keys.contains(QStringLiteral("CKName")))
        keys.prepend(QStringLiteral("CKName"));
    const QString g = keys.join(QLatin1Char(','));
    // Units come before the zero test: with factor 12, a closing of 1 in the larger unit and -12
    // in the base unit cancel out only after the merge.
    if (merged)
        if (const Result m = MergeStockUnits(c, r); !m)
            return m;

    // Goods whose closing quantity is 0 left out, judged on the rows the
    // report shows: a merged or goods-group row as a whole.
    if (a.qmShowZero) {
        AnlySql d(c.Kind());
        if (merged) {
            // Relies on FillStockBalance having stored '' for Null keys; a Null in a key would
            // never satisfy the IN, and the row would stay.
            d << "DELETE FROM " << r << " WHERE (" << g << ") IN (SELECT " << g << " FROM " << r << " GROUP BY " << g
              << " HAVING " << StockZeroClosingTest(QStringLiteral("Sum(QMAmount)")) << ")";
        } else if (groupMode == 2) {
            // Goods without an entry in Pub_CJB or without a group count as group 0 on both sides,
            // so they are judged together and leave together.
            d << "DELETE FROM " << r << " WHERE Coalesce((SELECT C.GroupID FROM Pub_CJB AS C WHERE C.Code = " << r
              << ".CLCode),0) IN (SELECT Coalesce(C.GroupID,0) FROM " << r
              << " AS A LEFT JOIN Pub_CJB AS C ON A.CLCode = C.Code GROUP BY Coalesce(C.GroupID,0) HAVING "
              << StockZeroClosingTest(QStringLiteral("Sum(A.QMAmount)")) << ")";
        } else {
            d << "DELETE FROM " << r << " WHERE " << StockZeroClosingTest(QStringLiteral("QMAmount"));
        }
        if (const Result e = d.Exec(c); !e)
            return e;
    }

    AnlySql list(c.Kind());
    if (merged) {
        list << "SELECT " << g << "," << StockMergedSums() << " FROM " << r << " GROUP BY " << g << " ORDER BY " << g;
    } else if (groupMode == 1) {
        list << "SELECT A.*,C.CostPrice,C.SalePrice,C.GroupName,C.GroupID FROM " << r
             << " AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code"
                " ORDER BY Coalesce(C.GroupID,0),A.CLCode,A.CLName,A.Unit";
        // Continues the ORDER BY with the keys it does not hold yet.
        for (const QString& k : keys)
            if (k != QLatin1String("CLCode") && k != QLatin1String("CLName") && k != QLatin1String("Unit"))
                list << ",A." << k;
    } else if (groupMode == 2) {
        // Name and SumCount (the closing value) for the chart.
        list << "SELECT C.GroupName, Coalesce(C.GroupID,0) AS GroupID," << StockMergedSums()
             << ",C.GroupName AS Name,Sum(QMSumPrice) AS SumCount FROM " << r
             << " AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code"
                " GROUP BY C.GroupName, Coalesce(C.GroupID,0) ORDER BY Coalesce(C.GroupID,0), C.GroupName";
    } else {
        list << "SELECT * FROM " << r << " ORDER BY " << g;
    }
    Result o;
    out.rs = list.Open(c, &o);
    if (!out.rs)
        return o;
    return Result::Ok();
}

// Sums one warehouse's lines up to a single moment, with no opening or period. The keys are fixed
// and leave out PiHao, so lines that differ only there fall into one row. Transfers count here, as
// the stock is that of one warehouse.
Result AnlyPDCKCJB(db::Connection& c, const AnlyArgs& a, const QString& warehouse, AnlyOutput& out)
{
    QString t;
    if (const Result w = AnlyWorkTable(c, kWorkBase, a.userId, QString(), t); !w)
        return w;
    const QStringList keys{QStringLiteral("CKName"), QStringLiteral("CLCode"), QStringLiteral("Unit"),
                           QStringLiteral("CLName"), QStringLiteral("XHType"), QStringLiteral("Color"),
                           QStringLiteral("SizeEx")};
    QStringList keyed;
    for (const QString& k : keys)
        keyed << AnlySql::NullKey(k) + QStringLiteral(" AS ") + k;
    const QString g = keys.join(QLatin1Char(','));
    // The book stock up to this moment (later bills take no part).
    const QDateTime now = a.now.isValid() ? a.now : QDateTime::currentDateTime();
    AnlySql q(c.Kind());
    // Only the QM figures are filled; the other columns of the work table keep their defaults. The
    // five sums follow the order of FigureColumns.
    q << "INSERT INTO " << t << " (" << g << ", " << FigureColumns(QStringLiteral("QM")).join(QStringLiteral(", "))
      << ") SELECT " << g
      << ", Coalesce(Sum(Q),0), Coalesce(Sum(V),0), Coalesce(Sum(C1),0), Coalesce(Sum(C2),0), Coalesce(Sum(C3),0)"
         " FROM (SELECT "
      << keyed.join(QStringLiteral(", "))
      << ", Amount*IOType AS Q, Amount*CostPrice*IOType AS V, CusVal1*Amount*IOType AS C1,"
         " CusVal2*Amount*IOType AS C2, CusVal3*Amount*IOType AS C3 FROM v_cjkc WHERE BillDate < ";
    q.Value(now);
    q << " And CkName = ";
    q.Value(warehouse);
    q << ") s GROUP BY " << g;
    if (const Result r = q.Exec(c); !r)
        return Result::Fail(QStringLiteral("库存统计失败：") + r.reason);
    AnlySql list(c.Kind());
    list << "SELECT A.*,C.CostPrice,C.SalePrice,C.GroupName,C.GroupID FROM " << t
         << " AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code"
            " ORDER BY Coalesce(C.GroupID,0),A.CLCode,A.CLName,A.Unit,A.XHType,A.Color,A.SizeEx";
    Result o;
    out.rs = list.Open(c, &o);
    if (!out.rs)
        return o;
    return Result::Ok();
}

// Asks the goods object of a row first and the text of its code cell second, so a row counts with
// either. Without a Code or CLCode column only the objects decide, and a code of blanks is no
// code.
bool GridHasGoodsLines(const grid::GridModel& g)
{
    const int code = g.ColIndex(QStringLiteral("Code")) >= 0 ? g.ColIndex(QStringLiteral("Code"))
                                                              : g.ColIndex(QStringLiteral("CLCode"));
    for (int row = g.FixedRows(); row < g.Rows(); ++row) {
        if (const clsMtlPtr m = RowMtl(g, row); m && !m->Code.trimmed().isEmpty())
            return true;
        if (code >= 0 && !g.TextMatrix(row, code).trimmed().isEmpty())
            return true;
    }
    return false;
}

// Reads the stock and checks both columns before touching the grid, then appends the lines one by
// one. A line that cannot be written ends the work with the earlier lines in place and replaced
// already true, so a failure does not by itself mean an unchanged grid.
Result FillStockTakeGrid(db::Connection& c, const AnlyArgs& a, const QString& warehouse, grid::GridModel& g,
                         bool* replaced)
{
    if (replaced)
        *replaced = false;
    AnlyOutput out;
    if (const Result r = AnlyPDCKCJB(c, a, warehouse, out); !r)
        return r;
    const int book = g.ColIndex(QStringLiteral("QMAmount"));
    const int counted = g.ColIndex(QStringLiteral("PDAmount"));
    if (book < 0 || counted < 0)
        return Result::Fail(QStringLiteral("盘点单的商品明细没有账面数量或盘点数量列"));
    g.SetRows(g.FixedRows());
    if (replaced)
        *replaced = true;
    MtlColumnPlan plan;
    for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext()) {
        auto m = std::make_shared<clsMtl>();
        m->Serial(true, out.rs, plan);
        const double qm = out.rs->Value(QStringLiteral("QMAmount")).toDouble();
        m->SetAmount(0);
        m->PDAmount = qm;
        // Goods unknown to v_Pub_CJB come with a Null price, which reads as 0. CJPrice is read
        // back from OriginPrice(), so it has to be set second.
        m->SetOriginPrice(out.rs->Value(QStringLiteral("CostPrice")).toDouble());
        m->SetCJPrice(m->OriginPrice());
        m->ID = -1;
        const int row = g.Rows();
        g.SetRows(row + 1);
        if (!UpdateMtlToGrid(g, m, row, true))
            return Result::Fail(QStringLiteral("商品") + m->Code + QStringLiteral("无法写入盘点明细"));
        // Written after UpdateMtlToGrid, so that both cells show the same text of qm whatever that
        // call put there.
        g.SetTextMatrix(row, book, rt::NumText(qm));
        g.SetTextMatrix(row, counted, rt::NumText(qm));
    }
    return Result::Ok();
}
