#include "goods/line/MtlGrid.h"

#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/line/MtlFields.h"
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
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const char* const kModule = "mdlMtl";

// Light green of a line not saved yet, and of a line being edited.
constexpr qint64 kUnsavedColor = ui::RGB(128, 228, 58);
// Returned and negative lines.
constexpr qint64 kReturnColor = ui::SysColor(ui::vbButtonShadow);

QString whole(int v) { return MtlWholeText(v); }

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

// Reads the cells of one ordered pass of the field table into the line.
// Only an item not found passes a step over; a bad row, or a value the line
// refuses, ends the reading.
void readRow(const grid::GridModel& g, int row, clsMtl& line, MtlPass pass, const char* proc)
{
    try {
        const bool list = pass == MtlPass::ListRead;
        QString dealPrice; // the text of the deal price's cell, when read
        bool dealRead = false;
        for (const MtlField* f : MtlPassFields(pass)) {
            try {
                if (!f->key) {
                    f->readCell(line, QString(), row);
                    continue;
                }
                // The goods list's own columns are read whatever the grid holds.
                const bool unchecked = list && f->Has(MtlListUnchecked);
                const int c = unchecked ? g.ColIndex(f->name) : keyedCol(g, f->name);
                if (!unchecked && c < 0)
                    continue;
                const QString text = g.TextMatrix(row, c);
                if (f->readCell)
                    f->readCell(line, text, row);
                else
                    f->setText(line, text);
                if (f->name == QLatin1String("CJPrice")) {
                    dealPrice = text;
                    dealRead = true;
                }
            } catch (const rt::Error& e) {
                if (e.number() != rt::errItemNotFound)
                    throw;
            }
        }
        // The discount read after the deal price takes the deal price again
        // from the price before the discount; that price is kept to the price
        // scale, so the product can lie a hair below the deal price the cell
        // shows and the amounts were computed of: the cell's stays.
        if (dealRead) {
            const double shown = rt::Val(dealPrice);
            if (shown != 0 && line.mCJPrice != shown && std::fabs(line.mCJPrice - shown) <= 1e-6)
                line.mCJPrice = shown;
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

namespace {

// The grid-written fields of the goods line that the grid has a keyed column
// for, with that column, in field-table order.
using GridWritePlan = std::vector<std::pair<const MtlField*, int>>;

GridWritePlan WritePlan(const grid::GridModel& g)
{
    GridWritePlan plan;
    for (const MtlField& f : MtlFields()) {
        if (!f.Has(MtlGridWrites))
            continue;
        step([&] {
            const int c = keyedCol(g, f.name);
            if (c >= 0)
                plan.emplace_back(&f, c);
        });
    }
    return plan;
}

// The colours of the line's state, later rules over earlier ones.
void colourLine(grid::GridModel& g, int row, const clsMtl& m)
{
    if (!m.IsSaved)
        colourCells(g, row, 3, kUnsavedColor);
    if (m.Amount() < 0 || m.TDFlag != 0)
        colourCells(g, row, 3, kReturnColor);
    if (m.EditFlag == 1)
        colourCells(g, row, g.Cols() - 1, kUnsavedColor);
}

bool WriteLine(grid::GridModel& g, const clsMtlPtr& line, int row, const GridWritePlan& plan)
{
    try {
        clsMtl& m = *line;
        step([&] { g.SetRowObject<clsMtl>(row, line); });
        step([&] { g.SetTextMatrix(row, 0, whole(row - g.FixedRows() + 1)); });
        for (const auto& [f, c] : plan)
            step([&] { g.SetTextMatrix(row, c, MtlFieldText(*f, m)); });
        colourLine(g, row, m);
    } catch (const std::exception& e) {
        logFailure(e, QStringLiteral("UpdateMtlToGrid"), QString());
        return false;
    }
    return true;
}

// WriteLine into a row just added, which holds no text yet: the row's texts
// made first and handed to the grid at once. What it leaves is what
// WriteLine leaves; a failure ends the row as there, the texts made before
// it written.
bool WriteNewLine(grid::GridModel& g, const clsMtlPtr& line, int row, const GridWritePlan& plan, int width)
{
    std::vector<QString> texts(size_t(std::max(width, 0)));
    const auto flush = [&] {
        if (!texts.empty())
            g.SetRowTexts(row, std::move(texts));
    };
    try {
        clsMtl& m = *line;
        step([&] { g.SetRowObject<clsMtl>(row, line); });
        if (!texts.empty())
            texts[0] = whole(row - g.FixedRows() + 1);
        for (const auto& [f, c] : plan)
            step([&] { texts[size_t(c)] = MtlFieldText(*f, m); });
        flush();
        colourLine(g, row, m);
    } catch (const std::exception& e) {
        flush();
        logFailure(e, QStringLiteral("UpdateMtlToGrid"), QString());
        return false;
    }
    return true;
}

// The texts a new row needs room for: column 0 and the plan's columns.
int RowWidth(const grid::GridModel& g, const GridWritePlan& plan)
{
    int width = g.Cols() > 0 ? 1 : 0;
    for (const auto& fc : plan)
        width = std::max(width, fc.second + 1);
    return width;
}

// The percentage of count that row is, rounded as rt::Round rounds it
// (halves to the even neighbour), in whole numbers.
int Percent(int row, int count)
{
    const qint64 n = qint64(row) * 100;
    const qint64 q = n / count, r = n % count;
    if (2 * r > count || (2 * r == count && (q & 1)))
        return int(q + 1);
    return int(q);
}

} // namespace

bool UpdateMtlToGrid(grid::GridModel& g, const clsMtlPtr& line, int row, bool refresh)
{
    if (!line)
        return false;
    if (!WriteLine(g, line, row, WritePlan(g)))
        return false;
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
        for (const MtlField* f : MtlPassFields(MtlPass::Tail)) {
            step(
                [&] {
                    const int c = keyedCol(g, f->name);
                    if (c < 0)
                        return;
                    const QVariant v = f->tailValue ? f->tailValue(m) : f->get(m);
                    g.SetTextMatrix(row, c,
                                    f->round == MtlNoRounding ? MtlCellText(f->kind, v)
                                                              : rt::NumText(MtlRounded(*f, v.toDouble())));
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
    readRow(g, row, line, MtlPass::GridRead, "UpdateGridRowToMtl");
}

void UpdateGridRowToMtlEx(const grid::GridModel& g, int row, clsMtl& line)
{
    readRow(g, row, line, MtlPass::ListRead, "UpdateGridRowToMtlEx");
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
        // The columns, of the grid and of the set, are looked up once for all rows.
        const GridWritePlan plan = WritePlan(g);
        const int width = RowWidth(g, plan);
        MtlColumnPlan columns;
        // The lines of one load are made at one moment.
        const clsMtl::Created created = clsMtl::CreatedNow();
        while (!rs->Eof()) {
            const int row = g.AddItem(QString());
            auto line = std::make_shared<clsMtl>(created);
            line->Serial(true, rs, columns);
            line->IsSaved = true;
            WriteNewLine(g, line, row, plan, width);
            step([&] { progress.SetValue(Percent(row, count)); }, true);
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
    return std::make_shared<MtlLineRecord>(line);
}

} // namespace

void InstallGoodsLineServices()
{
    GoodsLineServices s;
    s.RowLine = [](const grid::GridModel& g, int row) -> GoodsLinePtr {
        if (clsMtlPtr m = RowMtl(g, row))
            return std::make_shared<MtlLineRecord>(std::move(m));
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
    s.NewLine = []() -> GoodsLinePtr { return std::make_shared<MtlLineRecord>(std::make_shared<clsMtl>()); };
    s.IsExistMtlCode = [](const QString& code) { return IsExistMtlCode(code); };
    s.GetMtlFromDBByCode = &lineByField;
    s.UpdateMtlToGrid = [](grid::GridModel& g, const GoodsLinePtr& line, int row, bool refresh) {
        UpdateMtlToGrid(g, MtlOf(line), row, refresh);
    };
    s.UpdateGridRowToMtl = [](const grid::GridModel& g, int row, GoodsLineRecord& line) {
        if (auto* view = dynamic_cast<MtlLineRecord*>(&line))
            UpdateGridRowToMtl(g, row, *view->Mtl());
    };
    SetGoodsLineServices(std::move(s));
}
