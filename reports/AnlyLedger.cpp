// The stock ledger, stock by month and stock structure.
#include "reports/AnlyBuilders.h"
#include "grids/GridReport.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "reports/AnlySql.h"
#include "reports/AnlyWork.h"
#include <QSet>
#include <algorithm>
#include <vector>

namespace {

// The columns a grouping may name, as the work tables spell them.
const QStringList& GroupableColumns()
{
    static const QStringList cols{QStringLiteral("CLCode"), QStringLiteral("Unit"),   QStringLiteral("CLName"),
                                  QStringLiteral("XHType"), QStringLiteral("Color"),  QStringLiteral("SizeEx"),
                                  QStringLiteral("PiHao")};
    return cols;
}

// The grouping field list ("CLCode,Unit,CLName,XHType ,PiHao") as column
// names; a name that is no goods column is refused (it is written into the
// statements), as is an empty list.
Result GroupColumns(const QString& list, QStringList& out)
{
    if (const Result r = AnlyGroupColumns(list, GroupableColumns(), out); !r)
        return r;
    if (out.isEmpty())
        return Result::Fail(QStringLiteral("没有统计字段"));
    return Result::Ok();
}

// The lower-cased column names of the stock-movement view.
Result ViewColumns(db::Connection& c, QSet<QString>& cols)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From v_cjkc Where 1=-1"));
    if (!rs)
        return Result::Fail(c.LastError());
    cols.clear();
    for (int i = 0; i < rs->FieldCount(); ++i)
        cols.insert(rs->FieldName(i).toLower());
    return Result::Ok();
}

// One column of the ledger's rows: its name (a column of the work table),
// the expression a bill line gives it over v_cjkc (empty: the view's column
// of that name), the view's columns the expression needs, and whether it is
// a number (0 when the view lacks what it needs; otherwise Null).
struct LedgerCol {
    const char* name;
    const char* lineExpr;
    QStringList needs;
    bool number;
};

const std::vector<LedgerCol>& LedgerCols()
{
    static const std::vector<LedgerCol> cols{
        {"CKName", "", {}, false},
        {"CLCode", "", {}, false},
        {"CLName", "", {}, false},
        {"Unit", "", {}, false},
        {"XHType", "", {}, false},
        {"Color", "", {}, false},
        {"SizeEx", "", {}, false},
        {"PiHao", "", {}, false},
        {"BarCode", "", {}, false},
        {"Customer", "", {}, false},
        {"Vender", "", {}, false},
        {"CorpName", "Coalesce(Customer,'') & Coalesce(Vender,'')", {"customer", "vender"}, false},
        {"BillCode", "", {}, false},
        {"OrderType", "", {}, true},
        {"OrderCaption", "", {}, false},
        {"BillDate", "", {}, false},
        {"LineID", "ID", {"id"}, true},
        {"Amount", "Amount*IOType", {"amount", "iotype"}, true},
        {"CostPrice", "", {}, true},
        {"Price", "", {}, true},
        {"CJPrice", "", {}, true},
        {"SumP", "Amount*CostPrice", {"amount", "costprice"}, true},
        {"SumHK", "Amount*OriginPrice", {"amount", "originprice"}, true},
        {"SumPrice", "Amount*Price", {"amount", "price"}, true},
        {"CusVal1", "CusVal1*IOType", {"cusval1", "iotype"}, true},
        {"CusVal2", "CusVal2*IOType", {"cusval2", "iotype"}, true},
        {"CusVal3", "CusVal3*IOType", {"cusval3", "iotype"}, true},
        {"CusText1", "", {}, false},
        {"CusText2", "", {}, false},
        {"CusText3", "", {}, false},
    };
    return cols;
}

// Columns of the bill lines shown only when the view has them.
const std::vector<LedgerCol>& LedgerExtraCols()
{
    static const std::vector<LedgerCol> cols{
        {"OriginPrice", "", {}, true}, {"PinPai", "", {}, false},   {"FCode", "", {}, false},
        {"PosCode", "", {}, false},    {"CusText4", "", {}, false}, {"CusText5", "", {}, false},
        {"Memos", "", {}, false},      {"Remark", "", {}, false},   {"InDepartMent", "", {}, false},
        {"OutDepartMent", "", {}, false},
    };
    return cols;
}

// The expression of a column for a bill line.
QString LineExpr(const LedgerCol& col, const QSet<QString>& view)
{
    const QString name = QString::fromLatin1(col.name);
    QStringList needs = col.needs;
    if (needs.isEmpty())
        needs << name.toLower();
    for (const QString& n : needs)
        if (!view.contains(n))
            return col.number ? QStringLiteral("0") : QStringLiteral("Null");
    return *col.lineExpr ? QString::fromLatin1(col.lineExpr) : name;
}

// The shared year bounds: 1 January of year up to the first day of the next year.
QDateTime YearStart(int year)
{
    return QDateTime(QDate(year, 1, 1), QTime(0, 0));
}

Result CheckYear(int year)
{
    if (year < 1900 || year > 9999)
        return Result::Fail(QStringLiteral("请输入正确的年份！"));
    return Result::Ok();
}

// The grouping keys with Null read as the empty text, so that a key left
// empty and one never given make one group: "Coalesce(CLCode,'') As CLCode,..."
// and the grouping "Coalesce(CLCode,''),...".
QString KeySelect(const QStringList& keys)
{
    QStringList out;
    for (const QString& k : keys)
        out << AnlySql::NullKey(k) + QStringLiteral(" As ") + k;
    return out.join(QLatin1Char(','));
}

QString KeyGroup(const QStringList& keys)
{
    QStringList out;
    for (const QString& k : keys)
        out << AnlySql::NullKey(k);
    return out.join(QLatin1Char(','));
}

} // namespace

// The stock ledger. One grouped scan of the lines up to the period's end gives,
// per group (the warehouse with the warehouse grouping, then the grouping
// fields), its opening row "期初" (the lines before the start), its closing
// row "期末" (the lines up to the end) and the number of its lines inside
// the period; both rows go into the operator's work table, so that every
// group has exactly one opening row, of zeros when it had no stock before.
// With "本期发生额为0不显示" one delete takes away the rows of the groups
// without lines in the period. The bill lines themselves are read from
// v_cjkc by the query handed back, which the window pages: the groups' rows
// and the lines of the period in one order (group, opening row, lines by
// date, closing row).
Result AnlyCJBMX(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    Q_UNUSED(grid);
    if (!a.start.isValid() || !a.end.isValid())
        return Result::Fail(QStringLiteral("请输入正确的起止日期！"));
    if (a.end < a.start)
        return Result::Fail(QStringLiteral("结束日期不能早于开始日期！"));
    QStringList fields;
    if (const Result r = GroupColumns(a.groupFields, fields); !r)
        return r;
    QStringList keys;
    if (a.direction != 0)
        keys << QStringLiteral("CKName");
    keys << fields;
    QSet<QString> view;
    if (const Result r = ViewColumns(c, view); !r)
        return r;
    QString t1;
    if (const Result r = AnlyWorkTable(c, QStringLiteral("Anly_CJMX"), a.userId, QStringLiteral("1"), t1); !r)
        return r;

    // The groups' opening and closing rows, from one grouped scan.
    {
        const QString keyList = keys.join(QLatin1Char(','));
        QStringList gKeys;
        for (const QString& k : keys)
            gKeys << QStringLiteral("g.") + k;
        struct Figure {
            const char* col;
            QString expr;
        };
        auto num = [&view](const char* col) {
            return view.contains(QString::fromLatin1(col).toLower()) ? QStringLiteral("Coalesce(%1,0)").arg(QLatin1String(col))
                                                                       : QStringLiteral("0");
        };
        const QString amount = QStringLiteral("Coalesce(Amount,0)*IOType");
        const std::vector<Figure> figures{
            {"Amount", amount},
            {"SumP", amount + QStringLiteral("*") + num("CostPrice")},
            {"SumHK", amount + QStringLiteral("*") + num("OriginPrice")},
            {"SumPrice", amount + QStringLiteral("*") + num("Price")},
            {"CusVal1", amount + QStringLiteral("*") + num("CusVal1")},
            {"CusVal2", amount + QStringLiteral("*") + num("CusVal2")},
            {"CusVal3", amount + QStringLiteral("*") + num("CusVal3")},
        };
        // The groups first into a table of their own (a statement that makes
        // a table may group with the server's parallel workers, an INSERT may
        // not), then two rows each into the work table.
        const QString t2 = AnlyWorkName(QStringLiteral("Anly_CJMX"), a.userId, QStringLiteral("2"));
        if (const Result r = AnlyDropTempTable(c, t2); !r)
            return r;
        AnlySql g(c.Kind());
        g << "Create Temp Table " << t2 << " As Select " << KeySelect(keys);
        for (const Figure& f : figures) {
            g << ",Sum(Case When BillDate < ";
            g.Value(a.start) << " Then " << f.expr << " Else 0 End) As O" << f.col;
            g << ",Sum(" << f.expr << ") As C" << f.col;
        }
        g << ",Sum(Case When BillDate >= ";
        g.Value(a.start) << " Then 1 Else 0 End) As MoveCount From v_cjkc Where ";
        g.DateTo(QStringLiteral("BillDate"), a.end);
        g.AndPiece(a.fieldSqlCon);
        g << " Group By " << KeyGroup(keys);
        if (const Result r = g.Exec(c); !r)
            return r;
        AnlySql s(c.Kind());
        s << "Insert Into " << t1 << " (RowKind," << keyList;
        for (const Figure& f : figures)
            s << "," << f.col;
        s << ",OrderCaption,BillDate,MoveCount) Select k.RowKind," << gKeys.join(QLatin1Char(','));
        for (const Figure& f : figures)
            s << ",Case When k.RowKind=0 Then g.O" << f.col << " Else g.C" << f.col << " End";
        s << ",Case When k.RowKind=0 Then '期初' Else '期末' End,Case When k.RowKind=0 Then ";
        s.Value(a.start) << " Else ";
        s.Value(a.end) << " End,g.MoveCount From " << t2 << " g, (Select 0 As RowKind Union All Select 2) k";
        const Result filled = s.Exec(c);
        const Result dropped = AnlyDropTempTable(c, t2);
        if (!filled)
            return filled;
        if (!dropped)
            return dropped;
    }
    // Groups without a line in the period, when they are not to be shown.
    if (a.showZero) {
        AnlySql s(c.Kind());
        s << "Delete From " << t1 << " Where MoveCount = 0";
        if (const Result r = s.Exec(c); !r)
            return r;
    }

    // The query of the ledger: the groups' rows and the period's lines.
    QList<const LedgerCol*> cols;
    for (const LedgerCol& col : LedgerCols())
        cols << &col;
    for (const LedgerCol& col : LedgerExtraCols())
        if (view.contains(QString::fromLatin1(col.name).toLower()))
            cols << &col;
    auto build = [&](bool ordered) {
        AnlySql s(c.Kind());
        s << "Select RowKind";
        for (const LedgerCol* col : cols)
            s << "," << col->name;
        s << " From " << t1 << " Union All Select 1";
        for (const LedgerCol* col : cols) {
            const QString e = LineExpr(*col, view);
            s << "," << (keys.contains(QLatin1String(col->name)) ? AnlySql::NullKey(e) : e) << " As " << col->name;
        }
        s << " From v_cjkc Where ";
        s.DateFrom(QStringLiteral("BillDate"), a.start) << " And ";
        s.DateTo(QStringLiteral("BillDate"), a.end);
        s.AndPiece(a.fieldSqlCon);
        if (ordered) {
            s << " Order By " << keys.join(QLatin1Char(',')) << ",RowKind,BillDate,OrderType,BillCode,LineID";
        }
        return s.Sql();
    };
    out.pagedQuery = build(true);
    out.countQuery = build(false);
    return Result::Ok();
}

// Stock by month: for every group of the year's lines, the stock it gained
// from 1 January up to the end of each month (Amount1..12, Sum1..12; a month
// before the group's first line stays empty) and the goods' origin
// (ProductArea, of its lines), one grid row per group, in
// the order of their first month and by the grouping within it, and a totals
// row. The result holds the same rows (with SumAmount and SumPrice of the
// whole year).
Result AnlyCKKCByMonth(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    if (const Result r = CheckYear(a.year); !r)
        return r;
    QStringList fields;
    if (const Result r = GroupColumns(a.groupFields, fields); !r)
        return r;
    QSet<QString> view;
    if (const Result r = ViewColumns(c, view); !r)
        return r;
    const QString keyList = fields.join(QLatin1Char(','));
    const QString amount = QStringLiteral("Coalesce(Amount,0)*IOType");
    const QString value = QStringLiteral("Coalesce(SumP,0)*IOType");
    AnlySql s(c.Kind());
    s << "Select " << KeySelect(fields);
    if (view.contains(QStringLiteral("productarea")) && !fields.contains(QStringLiteral("ProductArea")))
        s << ",Max(ProductArea) As ProductArea";
    for (int m = 1; m <= 12; ++m) {
        const QDateTime next = m < 12 ? QDateTime(QDate(a.year, m + 1, 1), QTime(0, 0)) : YearStart(a.year + 1);
        s << ",Sum(Case When BillDate < ";
        s.Value(next) << " Then " << amount << " End) As Amount" << QString::number(m);
        s << ",Sum(Case When BillDate < ";
        s.Value(next) << " Then " << value << " End) As Sum" << QString::number(m);
    }
    s << ",Sum(" << amount << ") As SumAmount,Sum(" << value << ") As SumPrice From v_cjkc Where ";
    s.DateFrom(QStringLiteral("BillDate"), YearStart(a.year)) << " And BillDate < ";
    s.Value(YearStart(a.year + 1));
    s.AndPiece(a.fieldSqlCon);
    s << " Group By " << KeyGroup(fields) << " Order By " << keyList;
    Result r;
    db::RecordsetPtr rs = s.Open(c, &r);
    if (!rs)
        return r;

    // The rows in the order of their first month (stable: by the grouping within it).
    struct Row {
        int pos;
        int firstMonth;
    };
    std::vector<Row> rows;
    int pos = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++pos) {
        int first = 13;
        for (int m = 1; m <= 12 && first == 13; ++m)
            if (!rs->IsNull(QStringLiteral("Amount%1").arg(m)))
                first = m;
        rows.push_back({pos, first});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.firstMonth < y.firstMonth; });

    if (grid) {
        AnlyClearGrid(grid);
        // The grid's columns that the result fills.
        QList<QPair<int, int>> cells; // grid column, field index
        for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
            const int f = rs->FieldIndex(grid->ColKey(col));
            if (f >= 0 && !grid->ColKey(col).isEmpty())
                cells << qMakePair(col, f);
        }
        for (const Row& row : rows) {
            rs->MoveFirst();
            rs->Move(row.pos);
            const int r = grid->Rows();
            grid->SetRows(r + 1);
            grid->SetTextMatrix(r, 0, QString::number(r - grid->FixedRows() + 1));
            for (const auto& [col, f] : cells)
                grid->SetTextMatrix(r, col, rt::CStr(rs->Value(f)));
            grid->SetRowData(r, 0);
        }
        if (!rows.empty())
            GridAppendSumRowByRs(grid, rs.get(), false);
        out.gridLoaded = true;
    }
    rs->MoveFirst();
    out.rs = rs;
    return Result::Ok();
}

// Stock structure: for every group of the year's lines its quantity, tax and
// value, and their shares in percent of the totals of the same lines (no
// share of a total of 0). Name and SumCount (the goods name and its value)
// feed the chart.
Result AnlyCKKCJG(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    Q_UNUSED(grid);
    if (const Result r = CheckYear(a.year); !r)
        return r;
    QStringList fields;
    if (const Result r = GroupColumns(a.groupFields, fields); !r)
        return r;
    const QString keyList = fields.join(QLatin1Char(','));
    const QString amount = QStringLiteral("Coalesce(Amount,0)*IOType");
    const QString value = QStringLiteral("Coalesce(SumP,0)*IOType");
    auto yearLines = [&](AnlySql& s) {
        s << " From v_cjkc Where ";
        s.DateFrom(QStringLiteral("BillDate"), YearStart(a.year)) << " And BillDate < ";
        s.Value(YearStart(a.year + 1));
        s.AndPiece(a.fieldSqlCon);
    };
    AnlySql t(c.Kind());
    t << "Select Sum(" << amount << ") As TotalAmount,Sum(" << value << ") As TotalPrice";
    yearLines(t);
    Result r;
    db::RecordsetPtr totals = t.Open(c, &r);
    if (!totals)
        return r;
    const double ta = totals->Eof() ? 0 : rt::Val(totals->Text(QStringLiteral("TotalAmount")));
    const double tp = totals->Eof() ? 0 : rt::Val(totals->Text(QStringLiteral("TotalPrice")));

    AnlySql s(c.Kind());
    s << "Select " << KeySelect(fields) << ",Sum(" << amount << ") As SumAmount,";
    if (ta != 0) {
        s << "100*Sum(" << amount << ")/";
        s.Value(ta);
    } else {
        s << "Null";
    }
    s << " As PerAmount,Sum(Coalesce(SumCess,0)*IOType) As SumCessP,Sum(" << value << ") As SumPrice,";
    if (tp != 0) {
        s << "100*Sum(" << value << ")/";
        s.Value(tp);
    } else {
        s << "Null";
    }
    s << " As PerPrice,";
    s << AnlySql::NullKey(fields.contains(QStringLiteral("CLName")) ? QStringLiteral("CLName") : QStringLiteral("CLCode"))
      << " As Name,Sum(" << value << ") As SumCount";
    yearLines(s);
    s << " Group By " << KeyGroup(fields) << " Order By " << keyList;
    db::RecordsetPtr rs = s.Open(c, &r);
    if (!rs)
        return r;
    rs->MoveFirst();
    out.rs = rs;
    if (grid) {
        AnlyClearGrid(grid);
        if (rs->RecordCount() > 0)
            LoadGridByRsSum(grid, rs.get(), false, true, true, 0, 0, 0);
        rs->MoveFirst();
        out.gridLoaded = true;
    }
    return Result::Ok();
}
