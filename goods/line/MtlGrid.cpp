#include "goods/line/MtlGrid.h"

#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlLineRecord.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridRowGoods.h"
#include "lookup/Lists.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SysColor.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

const char* const kModule = "mdlMtl";

// Light green of a line not saved yet, and of a line being edited.
constexpr qint64 kUnsavedColor = ui::RGB(128, 228, 58);
// Returned and negative lines.
constexpr qint64 kReturnColor = ui::SysColor(ui::vbButtonShadow);

QString num(double v) { return rt::NumText(v); }
QString whole(int v) { return QString::number(v); }

// A cell read as a whole number: its leading number, halves to even.
int wholeOf(const QString& text)
{
    const double r = std::nearbyint(rt::Val(text));
    if (!std::isfinite(r) || r > std::numeric_limits<qint32>::max() || r < std::numeric_limits<qint32>::min())
        rt::Raise(rt::errOverflow);
    return int(r);
}

// The column of a key, or -1: a key that no keyed column carries (the fixed
// column 0 never counts).
int keyedCol(const grid::GridModel& g, const QString& key)
{
    const int c = g.ColIndex(key);
    return c >= 1 ? c : -1;
}

// Runs one step; an index out of range (and, where named, an item not
// found) passes the step over, anything else goes to the procedure.
template <typename F>
void step(F&& f, bool alsoItemNotFound = false)
{
    try {
        f();
    } catch (const rt::Error& e) {
        if (e.number() == rt::errBadIndex)
            return;
        if (alsoItemNotFound && e.number() == rt::errItemNotFound)
            return;
        throw;
    }
}

void logFailure(const std::exception& e, const QString& proc, const QString& context)
{
    rt::Err().Set(e);
    WriteErrorLog(kModule, proc, context, rt::Err().Description);
}

using CellOf = std::function<QString(clsMtl&)>;
struct WriteKey {
    const char* key;
    CellOf cell;
};

#define TXT(k, expr) {k, [](clsMtl& m) { return QString(expr); }}
#define INT(k, expr) {k, [](clsMtl& m) { return whole(expr); }}
#define NUM(k, expr) {k, [](clsMtl& m) { return num(expr); }}

// The keys a line writes into its row, in their order.
const std::vector<WriteKey>& writeKeys()
{
    static const std::vector<WriteKey> keys = {
        INT("ID", m.ID),
        INT("OrderNo", m.OrderNo),
        TXT("Code", m.Code),
        TXT("CodeEx", m.CodeEx),
        TXT("BarCode", m.BarCode),
        TXT("Color", m.Color),
        TXT("SizeEx", m.SizeEx),
        TXT("PinPai", m.PinPai),
        TXT("PiHao", m.PiHao),
        TXT("FCode", m.FCode),
        TXT("PosCode", m.PosCode),
        TXT("EmpMan", m.EmpMan),
        TXT("MoneyType", m.MoneyType),
        TXT("SName", m.sName),
        TXT("Name", m.Name),
        TXT("CLCode", m.Code),
        TXT("CLName", m.Name),
        TXT("GroupName", m.GroupName),
        TXT("ProductArea", m.ProductArea),
        TXT("Unit", m.Unit),
        TXT("XHType", m.XHType),
        INT("MtlType", m.MtlType),
        NUM("Amount", m.Amount()),
        NUM("AmountExec", m.AmountExec),
        NUM("PDAmount", m.PDAmount),
        NUM("QMAmount", m.PDAmount - m.Amount()),
        NUM("OriginPrice", m.OriginPrice()),
        NUM("CJPrice", m.CJPrice()),
        INT("RateType", m.RateType),
        NUM("Price", m.Price()),
        NUM("Price1", m.Price1),
        NUM("Price2", m.Price2),
        NUM("Agio", m.Agio()),
        INT("AgioFlag", m.AgioFlag),
        NUM("CostPrice", m.CostPrice),
        NUM("BuyPrice", m.BuyPrice),
        NUM("SalePrice", m.SalePrice),
        NUM("JF", m.JF),
        TXT("Remark", m.Remark),
        TXT("Memos", m.Memos),
        INT("UseDate", m.UseDate),
        TXT("XFDate", m.XFDate),
        INT("ColorGroupID", m.ColorGroupID),
        INT("SizeGroupID", m.SizeGroupID),
        NUM("JS", m.JS),
        NUM("PerJS", m.PerJS()),
        TXT("FZUnit", m.FZUnit()),
        NUM("UBAmount", m.UBAmount()),
        NUM("UAmount1", m.UAmount1()),
        NUM("UAmount2", m.UAmount2()),
        NUM("CusVal1", m.CusVal1),
        NUM("CusVal2", m.CusVal2),
        NUM("CusVal3", m.CusVal3),
        TXT("CusText1", m.CusText1),
        TXT("CusText2", m.CusText2),
        TXT("CusText3", m.CusText3),
        TXT("CusText4", m.CusText4),
        TXT("CusText5", m.CusText5),
        TXT("XQDate", m.XQDate),
        TXT("SJJHDate", m.SJJHDate),
        TXT("RelBillCode", m.RelBillCode),
        TXT("RelBillDate", m.RelBillDate),
        INT("RelOrderType", m.RelOrderType),
    };
    return keys;
}

int moneyDigits() { return int(rt::Round(ParmSet().MoneyLen)); }

// The computed columns of a row, in their order.
const std::vector<WriteKey>& tailKeys()
{
    static const std::vector<WriteKey> keys = {
        NUM("Amount", m.Amount()),
        {"UBAmount",
         [](clsMtl& m) {
             m.IsNeedCalcUnit = true;
             m.CalcFJAmount();
             return num(m.UBAmount());
         }},
        NUM("UAmount1", m.UAmount1()),
        NUM("UAmount2", m.UAmount2()),
        NUM("UPrice1", m.UPrice1()),
        NUM("Agio", m.Agio()),
        NUM("Cess", m.Cess),
        NUM("OriginPrice", m.OriginPrice()),
        NUM("CostPrice", m.CostPrice),
        NUM("CJPrice", m.CJPrice()),
        NUM("Price", rt::Round(m.Price(), 4)),
        NUM("SumCess", rt::Round(m.SumCess(), moneyDigits())),
        NUM("SumP", rt::Round(m.SumP(), moneyDigits())),
        NUM("SumJF", m.SumJF()),
        NUM("SumYH", m.SumYH()),
        NUM("SumHK", m.SumHK()),
        NUM("SumPEx", m.SumPEx()),
        NUM("SumLR", m.SumLR()),
        NUM("SumLRRate", m.SumLRRate()),
        NUM("SumCost", m.SumCost()),
    };
    return keys;
}

#undef TXT
#undef INT
#undef NUM

// The expiry date from a batch number that begins with its day as yyyymmdd
// and the goods' shelf life in months. An expiry date that is no date, or
// one before 1901, shows empty.
void applyExpiry(clsMtl& m)
{
    if (m.PiHao.size() < 8)
        return;
    const QString day = m.PiHao.mid(0, 4) + QLatin1Char('-') + m.PiHao.mid(4, 2) + QLatin1Char('-') + m.PiHao.mid(6, 2);
    if (rt::IsDate(day))
        m.ExpDate = rt::DateAdd(QStringLiteral("m"), m.UseDate, rt::CDate(day)).date().toString(QStringLiteral("yyyy-MM-dd"));
    if (!rt::IsDate(m.ExpDate) || rt::CDate(m.ExpDate).date() < QDate(1901, 1, 1))
        m.ExpDate.clear();
}

using ReadFn = std::function<void(clsMtl&, const QString&)>;
struct ReadKey {
    const char* key;     // nullptr: a step that reads no cell
    ReadFn set;
    bool tested = true;  // the column is looked for first; otherwise read whatever the grid holds
};

#define RTXT(k, member) {k, [](clsMtl& m, const QString& t) { m.member = t; }}
#define RNUM(k, member) {k, [](clsMtl& m, const QString& t) { m.member = rt::Val(t); }}
#define RINT(k, member) {k, [](clsMtl& m, const QString& t) { m.member = wholeOf(t); }}
#define RSET(k, setter) {k, [](clsMtl& m, const QString& t) { m.setter(rt::Val(t)); }}

// The keys read back from a row, in their order; the step without a key sets
// OrderNo to the row index (handled by the reader).
const std::vector<ReadKey>& readKeys()
{
    static const std::vector<ReadKey> keys = {
        {"ID",
         [](clsMtl& m, const QString& t) {
             if (rt::Val(t) > 0)
                 m.ID = wholeOf(t);
         }},
        RTXT("Code", Code),
        RINT("OrderNo", OrderNo),
        RTXT("CLName", Name),
        RTXT("CLCode", Code),
        RTXT("CodeEx", CodeEx),
        RTXT("BarCode", BarCode),
        RTXT("Color", Color),
        RTXT("SizeEx", SizeEx),
        RTXT("PinPai", PinPai),
        RTXT("PiHao", PiHao),
        RTXT("ExpDate", ExpDate),
        RTXT("FCode", FCode),
        RTXT("PosCode", PosCode),
        RTXT("EmpMan", EmpMan),
        RTXT("MoneyType", MoneyType),
        RTXT("SName", sName),
        RTXT("Name", Name),
        {nullptr, {}},
        RNUM("CostPrice", CostPrice),
        RNUM("Price1", Price1),
        RNUM("Price2", Price2),
        RNUM("Price", SalePrice),
        RSET("OriginPrice", SetOriginPrice),
        RSET("CJPrice", SetCJPrice),
        RNUM("Cess", Cess),
        RSET("Amount", SetAmount),
        RNUM("JS", JS),
        RSET("Agio", SetAgio),
        RINT("AgioFlag", AgioFlag),
        RNUM("JF", JF),
        RTXT("XHType", XHType),
        RTXT("Unit", Unit),
        RTXT("ProductArea", ProductArea),
        RTXT("Remark", Remark),
        RTXT("Memos", Memos),
        RINT("UseDate", UseDate),
        RNUM("CusVal1", CusVal1),
        RNUM("CusVal2", CusVal2),
        RNUM("CusVal3", CusVal3),
        RTXT("CusText1", CusText1),
        RTXT("CusText2", CusText2),
        RTXT("CusText3", CusText3),
        RTXT("CusText4", CusText4),
        RTXT("CusText5", CusText5),
        RTXT("SJJHDate", SJJHDate),
        RTXT("XQDate", XQDate),
    };
    return keys;
}

// A goods list row: identity, prices, quantity and master data only. The
// untested keys are columns every goods list has.
const std::vector<ReadKey>& readKeysEx()
{
    static const std::vector<ReadKey> keys = {
        {"Code", [](clsMtl& m, const QString& t) { m.Code = t; }, false},
        {"Name", [](clsMtl& m, const QString& t) { m.Name = t; }, false},
        {nullptr, {}},
        RNUM("CostPrice", CostPrice),
        RSET("OriginPrice", SetOriginPrice),
        RSET("CJPrice", SetCJPrice),
        RNUM("Cess", Cess),
        {"Amount", [](clsMtl& m, const QString& t) { m.SetAmount(rt::Val(t)); }, false},
        RSET("Agio", SetAgio),
        RNUM("JF", JF),
        {"XHType", [](clsMtl& m, const QString& t) { m.XHType = t; }, false},
        {"Unit", [](clsMtl& m, const QString& t) { m.Unit = t; }, false},
        {"ProductArea", [](clsMtl& m, const QString& t) { m.ProductArea = t; }, false},
        RINT("UseDate", UseDate),
    };
    return keys;
}

#undef RTXT
#undef RNUM
#undef RINT
#undef RSET

void readRow(const grid::GridModel& g, int row, clsMtl& line, const std::vector<ReadKey>& keys, const char* proc)
{
    try {
        for (const ReadKey& k : keys) {
            // Only an item not found passes a step over; a bad row ends the reading.
            try {
                if (!k.key) {
                    line.OrderNo = row;
                    continue;
                }
                const QString key = QString::fromLatin1(k.key);
                const int c = k.tested ? keyedCol(g, key) : g.ColIndex(key);
                if (k.tested && c < 0)
                    continue;
                k.set(line, g.TextMatrix(row, c));
            } catch (const rt::Error& e) {
                if (e.number() != rt::errItemNotFound)
                    throw;
            }
        }
    } catch (const std::exception& e) {
        logFailure(e, QString::fromLatin1(proc), QString::number(row));
    }
}

void colourCells(grid::GridModel& g, int row, int lastCol, qint64 colour)
{
    step([&] {
        if (g.Cols() > 0)
            g.SetCell(grid::cpBackColor, colour, row, 0, row, qMin(lastCol, g.Cols() - 1));
    });
}

// Switches redrawing off for the life of the object, and on again on every way out.
class RedrawOff {
public:
    explicit RedrawOff(grid::GridModel& g) : m_g(g) { m_g.SetRedraw(false); }
    ~RedrawOff() { m_g.SetRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    grid::GridModel& m_g;
};

} // namespace

clsMtlPtr RowMtl(const grid::GridModel& g, int row)
{
    if (row < 0 || row >= g.Rows())
        return nullptr;
    return g.RowObject<clsMtl>(row);
}

bool UpdateMtlToGrid(grid::GridModel& g, const clsMtlPtr& line, int row, bool refresh)
{
    if (!line)
        return false;
    try {
        clsMtl& m = *line;
        step([&] { g.SetRowObject<clsMtl>(row, line); });
        step([&] { g.SetTextMatrix(row, 0, whole(row - g.FixedRows() + 1)); });
        for (const WriteKey& k : writeKeys()) {
            step([&] {
                const int c = keyedCol(g, QString::fromLatin1(k.key));
                if (c >= 0)
                    g.SetTextMatrix(row, c, k.cell(m));
            });
        }
        if (!m.IsSaved)
            colourCells(g, row, 3, kUnsavedColor);
        if (m.Amount() < 0 || m.TDFlag != 0)
            colourCells(g, row, 3, kReturnColor);
        if (m.EditFlag == 1)
            colourCells(g, row, g.Cols() - 1, kUnsavedColor);
    } catch (const std::exception& e) {
        logFailure(e, QStringLiteral("UpdateMtlToGrid"), QString());
        return false;
    }
    if (refresh)
        UpdateTailGridByRow(g, row);
    return true;
}

void UpdateTailGridByRow(grid::GridModel& g, int row)
{
    try {
        const clsMtlPtr line = RowMtl(g, row);
        if (!line)
            rt::Raise(rt::errObjectNotSet);
        clsMtl& m = *line;
        for (const WriteKey& k : tailKeys()) {
            step(
                [&] {
                    const int c = keyedCol(g, QString::fromLatin1(k.key));
                    if (c >= 0)
                        g.SetTextMatrix(row, c, k.cell(m));
                },
                true);
        }
        applyExpiry(m);
        step(
            [&] {
                const int c = keyedCol(g, QStringLiteral("ExpDate"));
                if (c >= 0)
                    g.SetTextMatrix(row, c, m.ExpDate);
            },
            true);
    } catch (const std::exception& e) {
        logFailure(e, QStringLiteral("UpdateTailGridByRow"), QString::number(row));
    }
}

void UpdateGridRowToMtl(const grid::GridModel& g, int row, clsMtl& line)
{
    readRow(g, row, line, readKeys(), "UpdateGridRowToMtl");
}

void UpdateGridRowToMtlEx(const grid::GridModel& g, int row, clsMtl& line)
{
    readRow(g, row, line, readKeysEx(), "UpdateGridRowToMtlEx");
}

bool LoadMtlRsToGrid(grid::GridModel& g, db::Connection& c, const QString& sql, const QVariantList& params)
{
    ui::ProgressScope progress(QStringLiteral("正在加载分部分项数据到网格"));
    bool loaded = false;
    try {
        step([&] { g.SetRows(g.FixedRows()); }, true);
        RedrawOff redraw(g);
        const db::RecordsetPtr rs = c.OpenRecordset(sql, params);
        if (!rs)
            rt::Raise(rt::errDatabase, c.LastError());
        const int count = rs->RecordCount();
        if (count < 1) {
            g.SetRows(g.FixedRows());
            return false;
        }
        while (!rs->Eof()) {
            const int row = g.AddItem(QString());
            auto line = std::make_shared<clsMtl>();
            line->Serial(true, *rs);
            line->IsSaved = true;
            UpdateMtlToGrid(g, line, row, false);
            step([&] { progress.SetValue(int(rt::Round(double(row) * 100 / count))); }, true);
            rs->MoveNext();
        }
        if (g.Rows() > g.FixedRows()) {
            step(
                [&] {
                    g.SetRow(g.FixedRows());
                    if (g.Col() >= 0 && g.Col() < g.Cols())
                        g.ShowCell(g.Row(), g.Col());
                },
                true);
        }
        loaded = true;
    } catch (const std::exception& e) {
        logFailure(e, QStringLiteral("LoadMtlRsToGrid"), QString());
        return false;
    }
    return loaded;
}

// ---------------------------------------------------------------------------
// The goods line services of the grid library.

namespace {

// The grid library asks by code (or another field) for a new line: the goods
// look-up with its default prices; null when no goods has that value.
GoodsLinePtr lineByField(const QString& value, int priceKind, const QString& customer, const QString& field)
{
    clsMtlPtr line = GetMtlFromDBByCode(value, priceKind, customer, field);
    if (!line || line->Code.isEmpty())
        return {};
    return std::make_shared<MtlGoodsLine>(line);
}

} // namespace

void InstallGoodsLineServices()
{
    GoodsLineServices s;
    s.RowLine = [](const grid::GridModel& g, int row) -> GoodsLinePtr {
        if (clsMtlPtr m = RowMtl(g, row))
            return std::make_shared<MtlGoodsLine>(std::move(m));
        return row >= 0 && row < g.Rows() ? g.RowObject<GoodsLineRecord>(row) : GoodsLinePtr();
    };
    s.SetRowLine = [](grid::GridModel& g, int row, const GoodsLinePtr& line) {
        if (row < 0 || row >= g.Rows())
            return;
        if (clsMtlPtr m = MtlOf(line))
            g.SetRowObject<clsMtl>(row, std::move(m));
        else if (line)
            g.SetRowObject<GoodsLineRecord>(row, line);
        else
            g.SetRowObject<clsMtl>(row, nullptr);
    };
    s.NewLine = []() -> GoodsLinePtr { return std::make_shared<MtlGoodsLine>(std::make_shared<clsMtl>()); };
    s.IsExistMtlCode = [](const QString& code) { return IsExistMtlCode(code); };
    s.GetMtlFromDBByCode = &lineByField;
    s.UpdateMtlToGrid = [](grid::GridModel& g, const GoodsLinePtr& line, int row, bool refresh) {
        UpdateMtlToGrid(g, MtlOf(line), row, refresh);
    };
    s.UpdateGridRowToMtl = [](const grid::GridModel& g, int row, GoodsLineRecord& line) {
        if (auto* view = dynamic_cast<MtlGoodsLine*>(&line))
            UpdateGridRowToMtl(g, row, *view->Mtl());
    };
    SetGoodsLineServices(std::move(s));
}
