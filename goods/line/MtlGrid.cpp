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
#include <array>
#include <cmath>
#include <cstring>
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

namespace {

// The record set of a list, kept for the goods lines of its rows: a row's
// line is loaded from its record when it is first asked for, as the list
// load makes lines (each made at the moment of the load, marked saved).
// The set is walked by moves from where it stands; once the walks add up to
// more than a few passes over the set (lines asked for out of order, row by
// row), the lines not asked for yet are made in one pass.
class ListLines final : public grid::RowObjectMaker {
public:
    ListLines(db::RecordsetPtr rs, MtlColumnPlan plan, clsMtl::Created created)
        : m_rs(std::move(rs)), m_plan(std::move(plan)), m_created(std::move(created)), m_count(m_rs->RecordCount()),
          m_made(size_t(std::max(m_count, 0)), false)
    {
    }

    // While the load walks the set: where it stands (the record's number,
    // the count past the last); a line made meanwhile moves the set back.
    void LoadAt(int i)
    {
        m_at = i;
        m_loading = true;
    }
    void Loaded() { m_loading = false; }

    std::shared_ptr<void> Make(quint32 n, const std::type_info*& type) override
    {
        type = &typeid(clsMtl);
        if (n >= quint32(m_count))
            return {};
        if (!m_rest.empty())
            return std::move(m_rest[n]);
        m_made[n] = true;
        if (!m_loading && m_walked > qint64(m_count) * 4 + 1024)
            return makeRest(n);
        return line(int(n));
    }

private:
    // The line of record i.
    clsMtlPtr line(int i)
    {
        auto m = std::make_shared<clsMtl>(m_created);
        const int back = m_at;
        try {
            moveTo(i);
            m->Serial(true, m_rs, m_plan);
            if (m_loading)
                moveTo(back);
        } catch (const std::exception& e) {
            logFailure(e, QStringLiteral("LoadMtlRsToGrid"), QString::number(i));
        }
        m->IsSaved = true;
        return m;
    }

    // Moves the set to record i (-1 before the first, the count past the
    // last) from where it stands, or from its first or last record,
    // whichever is nearest.
    void moveTo(int i)
    {
        if (i == m_at)
            return;
        const int fromHere = std::abs(i - m_at), fromFirst = std::abs(i), fromLast = std::abs(m_count - 1 - i);
        if (fromFirst < fromHere && fromFirst <= fromLast) {
            m_rs->MoveFirst();
            m_rs->Move(i);
            m_walked += fromFirst;
        } else if (fromLast < fromHere) {
            m_rs->MoveLast();
            m_rs->Move(i - (m_count - 1));
            m_walked += fromLast;
        } else {
            m_rs->Move(i - m_at);
            m_walked += fromHere;
        }
        m_at = i;
    }

    // Every line not asked for yet made in one pass; the one of record n handed back.
    std::shared_ptr<void> makeRest(quint32 n)
    {
        m_rest.resize(size_t(m_count));
        for (int i = 0; i < m_count; ++i)
            if (!m_made[size_t(i)] || i == int(n))
                m_rest[size_t(i)] = line(i);
        m_made.clear();
        m_rs.reset(); // every line is made: the set is no longer needed
        return std::move(m_rest[n]);
    }

    db::RecordsetPtr m_rs;
    MtlColumnPlan m_plan;
    const clsMtl::Created m_created;
    const int m_count;
    int m_at = 0;
    bool m_loading = false;
    qint64 m_walked = 0;
    std::vector<bool> m_made;
    std::vector<clsMtlPtr> m_rest;
};

// The texts of a list's rows straight from its records, for a grid whose
// written columns all show plain members of the goods line (or the goods
// code): the texts the lines would show, and what the rows' colours need
// (quantity, return mark, edit mark), without making the lines. Every
// column a line would load is taken as the load takes it, so that a record
// whose load would fail is told (Texts false) and loaded as a line instead.
class DirectTexts {
public:
    // False when the grid or the set needs the lines themselves.
    bool Plan(const grid::GridModel& g, const GridWritePlan& plan, const MtlColumnPlan& columns,
              const clsMtl::Created& created);
    // The row's texts (column 0 and the plan's columns) and colour figures of the current record.
    bool Texts(db::Recordset& rs, const MtlColumnPlan& columns, std::vector<QString>& texts);
    double amount = 0;
    int tdFlag = 0, editFlag = 0;

private:
    enum class Op : quint8 { Text, Number, FZUnit, Check, CheckFZUnit, Amount, TDFlag, EditFlag };
    struct Step {
        const MtlColumnPlan::Column* col;
        const MtlField* f;
        Op op;
        int slot; // the grid column of Text, Number and FZUnit
        // Number values met in the column with their texts, by a hash of the
        // value: a column repeats its numbers (kinds, prices), whose texts
        // are then made once and shared.
        struct Seen {
            int type = QMetaType::UnknownType;
            quint64 bits = 0;
            QString text;
        };
        std::shared_ptr<std::array<Seen, 256>> seen;
    };
    // The text of a number column's value, through the column's last one.
    static QString numberText(Step& s, const QVariant& v);
    std::vector<Step> m_steps;                       // in set order
    clsMtl m_units{clsMtl::ForCopy{}};                // works out unit factors, for what may fail
    std::vector<std::pair<int, QString>> m_constants; // columns no record fills: a new line's text
};

bool DirectTexts::Plan(const grid::GridModel& g, const GridWritePlan& plan, const MtlColumnPlan& columns,
                       const clsMtl::Created& created)
{
    const std::vector<MtlColumnPlan::Column>& cols = columns.Cols();
    bool clCode = false;
    for (const MtlColumnPlan::Column& col : cols) {
        const QString& name = col.field->name;
        // Columns whose load moves other fields, or whose text a load reads through rules.
        if (col.field->Has(MtlLoads) && !MtlLoadsPlain(*col.field) &&
            !(name == QLatin1String("Code") || name == QLatin1String("CLCode") || name == QLatin1String("FZUnit") ||
              name == QLatin1String("Amount")))
            return false;
        if (col.field->Has(MtlLoads) && name == QLatin1String("CLCode"))
            clCode = true;
        // A number held in a date column loads through its date text.
        if (col.date && col.field->Has(MtlLoads) && col.field->memberType != MtlMemberText &&
            name != QLatin1String("FZUnit") && name != QLatin1String("Code") && name != QLatin1String("CLCode"))
            return false;
    }
    m_steps.clear();
    m_constants.clear();
    std::vector<char> shown(cols.size(), 0);
    clsMtl fresh(created);
    for (const auto& [f, c] : plan) {
        const bool code = f->name == QLatin1String("Code") || f->name == QLatin1String("CLCode");
        const bool fz = f->name == QLatin1String("FZUnit");
        if (!code && !fz && !MtlLoadsPlain(*f))
            return false;
        bool filled = false;
        for (size_t i = 0; i < cols.size(); ++i) {
            const MtlField* src = cols[i].field;
            if (!src->Has(MtlLoads))
                continue;
            bool feeds;
            if (code) // the goods code: of the CLCode columns when the set has one, else of the Code columns
                feeds = src->name == QLatin1String(clCode ? "CLCode" : "Code");
            else if (fz)
                feeds = src == f;
            else
                feeds = src->plain && qstrcmp(src->plain, f->plain) == 0;
            if (!feeds)
                continue;
            Op op = Op::Text;
            if (fz)
                op = Op::FZUnit;
            else if (!code && f->memberType != MtlMemberText)
                op = Op::Number;
            m_steps.push_back({&cols[i], src, op, c});
            shown[i] = 1;
            filled = true;
        }
        if (!filled)
            m_constants.emplace_back(c, MtlFieldText(*f, fresh));
    }
    // The columns no cell shows: taken as the load takes them, for what may fail and the colours.
    for (size_t i = 0; i < cols.size(); ++i) {
        const MtlField* f = cols[i].field;
        if (!f->Has(MtlLoads))
            continue;
        const QString& name = f->name;
        if (name == QLatin1String("Amount"))
            m_steps.push_back({&cols[i], f, Op::Amount, -1});
        else if (name == QLatin1String("TDFlag"))
            m_steps.push_back({&cols[i], f, Op::TDFlag, -1});
        else if (name == QLatin1String("EditFlag"))
            m_steps.push_back({&cols[i], f, Op::EditFlag, -1});
        else if (!shown[i] && name == QLatin1String("FZUnit"))
            m_steps.push_back({&cols[i], f, Op::CheckFZUnit, -1});
        else if (!shown[i] && (f->memberType == MtlMemberWhole || f->memberType == MtlMemberNumber))
            m_steps.push_back({&cols[i], f, Op::Check, -1});
    }
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return a.col->index < b.col->index; });
    Q_UNUSED(g);
    return true;
}

QString DirectTexts::numberText(Step& s, const QVariant& v)
{
    const int type = v.typeId();
    quint64 bits = 0;
    switch (type) {
    case QMetaType::Int: bits = quint64(qint64(*static_cast<const int*>(v.constData()))); break;
    case QMetaType::LongLong: bits = quint64(*static_cast<const qlonglong*>(v.constData())); break;
    case QMetaType::Double: std::memcpy(&bits, v.constData(), sizeof bits); break;
    default: return MtlLoadedText(*s.f, v);
    }
    if (!s.seen)
        s.seen = std::make_shared<std::array<Step::Seen, 256>>();
    Step::Seen& slot = (*s.seen)[size_t((bits * 0x9E3779B97F4A7C15ULL) >> 56)];
    if (slot.type == type && slot.bits == bits)
        return slot.text;
    QString text = MtlLoadedText(*s.f, v);
    slot.type = type;
    slot.bits = bits;
    slot.text = text;
    return text;
}

// Whether the load of a number column's value that no cell shows may fail
// (a whole number out of range, a number past the range of a double); a
// value far inside the ranges is passed over without its conversion.
static bool mayFail(const MtlField& f, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Int:
        return false;
    case QMetaType::LongLong: {
        const qlonglong n = *static_cast<const qlonglong*>(v.constData());
        return f.memberType == MtlMemberWhole && (n > 2000000000LL || n < -2000000000LL);
    }
    case QMetaType::Double: {
        const double d = *static_cast<const double*>(v.constData());
        return !(std::fabs(d) <= (f.memberType == MtlMemberWhole ? 2e9 : 1e308));
    }
    default:
        return true;
    }
}

bool DirectTexts::Texts(db::Recordset& rs, const MtlColumnPlan& columns, std::vector<QString>& texts)
{
    amount = 0;
    tdFlag = editFlag = 0;
    try {
        for (const auto& [c, text] : m_constants)
            texts[size_t(c)] = text;
        for (Step& s : m_steps) {
            switch (s.op) {
            case Op::Text:
                if (s.col->date)
                    texts[size_t(s.slot)] = columns.LoadText(rs, *s.col);
                else if (const QVariant& v = rs.ListValue(s.col->index); v.typeId() == QMetaType::QString)
                    texts[size_t(s.slot)] = *static_cast<const QString*>(v.constData());
                else
                    texts[size_t(s.slot)] = MtlValueText(v);
                break;
            case Op::Number:
                texts[size_t(s.slot)] = numberText(s, rs.ListValue(s.col->index));
                break;
            case Op::FZUnit: {
                // An empty text leaves the line's; a text works out the unit factors, which may fail.
                QString text = columns.LoadText(rs, *s.col);
                if (!text.isEmpty()) {
                    m_units.SetFZUnit(text);
                    texts[size_t(s.slot)] = std::move(text);
                }
                break;
            }
            case Op::CheckFZUnit:
                m_units.SetFZUnit(columns.LoadText(rs, *s.col));
                break;
            case Op::Check:
                if (const QVariant& v = rs.ListValue(s.col->index); mayFail(*s.f, v))
                    MtlLoadedNumber(*s.f, v);
                break;
            case Op::Amount:
                amount = MtlValueNumber(rs.ListValue(s.col->index));
                break;
            case Op::TDFlag:
                tdFlag = int(MtlLoadedNumber(*s.f, rs.ListValue(s.col->index)));
                break;
            case Op::EditFlag:
                editFlag = int(MtlLoadedNumber(*s.f, rs.ListValue(s.col->index)));
                break;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace

bool LoadMtlRsToGrid(grid::GridModel& g, db::Connection& c, const QString& sql, const QVariantList& params)
{
    ui::ProgressScope progress(QStringLiteral("正在加载分部分项数据到网格"));
    bool loaded = false;
    try {
        step([&] { g.SetRows(g.FixedRows()); }, true);
        RedrawOff redraw(g);
        db::RecordsetPtr rs = c.OpenRecordset(sql, params);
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
        DirectTexts direct;
        if (columns.Follow(rs) && direct.Plan(g, plan, columns, created)) {
            // The rows' texts straight from the records; each row's line is
            // made from its record when it is first asked for.
            const int first = g.Rows();
            g.SetRows(first + count);
            auto lines = std::make_shared<ListLines>(rs, columns, created);
            for (int i = 0; i < count && !rs->Eof(); ++i, rs->MoveNext()) {
                const int row = first + i;
                lines->LoadAt(i);
                std::vector<QString> texts(size_t(std::max(width, 0)));
                if (direct.Texts(*rs, columns, texts)) {
                    if (!texts.empty())
                        texts[0] = whole(row - g.FixedRows() + 1);
                    g.SetRowTexts(row, std::move(texts));
                    g.SetRowObjectMaker(row, lines, quint32(i));
                    if (direct.amount < 0 || direct.tdFlag != 0)
                        colourCells(g, row, 3, kReturnColor);
                    if (direct.editFlag == 1)
                        colourCells(g, row, g.Cols() - 1, kUnsavedColor);
                } else {
                    // A record whose load fails somewhere: its line loaded now, as ever.
                    auto line = std::make_shared<clsMtl>(created);
                    line->Serial(true, rs, columns);
                    line->IsSaved = true;
                    WriteNewLine(g, line, row, plan, width);
                }
                step([&] { progress.SetValue(Percent(row, count)); }, true);
            }
            lines->LoadAt(count);
            lines->Loaded();
        } else {
            while (!rs->Eof()) {
                const int row = g.AddItem(QString());
                auto line = std::make_shared<clsMtl>(created);
                line->Serial(true, rs, columns);
                line->IsSaved = true;
                WriteNewLine(g, line, row, plan, width);
                step([&] { progress.SetValue(Percent(row, count)); }, true);
                rs->MoveNext();
            }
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
