/*
 * Keeps the rows of a query, or of a set built in memory, and gives them out through a cursor that
 * can move, edit, add and delete. FromResult or CreateDetached fills the columns and indexes their
 * names; reads then go through cell, which turns stored date texts into dates at their first
 * reading. SetValue and AddNew change only the row in memory, and write sends the change to the
 * engine as one statement, as does a move made while an edit is pending. Deleted rows stay in the
 * list with a mark, so positions and counts are worked out over the live rows. The statements made
 * for writing are kept by shape and used again.
 */
#include "platform/db/Recordset.h"
#include "platform/db/FieldValue.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace db {

using detail::Column;

namespace {

constexpr int errBadArgument = 3001; // arguments of the wrong type or out of range

[[noreturn]] void raiseArgument()
{
    rt::Raise(errBadArgument, QStringLiteral("参数类型不正确，或不在可以接受的范围之内，或与其他参数冲突。"));
}

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A value set by the program, in the form of the field's type.
QVariant coerce(int type, const QVariant& v)
{
    // Null in any form becomes an invalid QVariant, whatever the field's type, so the conversions
    // below never see one.
    if (isNullValue(v)) return {};
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case 17: case 18: case 19:
        if (v.typeId() == QMetaType::Int) return v; // as CLng gives it
        return rt::CLng(v);
    case adBigInt:
    case 21: {
        // Whole numbers as they are: a double holds them only up to 2^53.
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt)
            return v.toLongLong();
        if (v.typeId() == QMetaType::ULongLong) {
            // The signed type ends at 2^63 - 1, so a larger unsigned number raises an overflow
            // instead of turning negative.
            if (v.toULongLong() > quint64(std::numeric_limits<qlonglong>::max())) rt::Raise(rt::errOverflow);
            return v.toLongLong();
        }
        if (v.typeId() == QMetaType::QString) {
            // A text of a whole number as it reads, digit for digit.
            bool ok = false;
            // "9007199254740993" stays exact here, while the way through a double below would give
            // 9007199254740992. A text that is no plain whole number, such as "12.5", falls
            // through to that way.
            const qlonglong x = static_cast<const QString*>(v.constData())->trimmed().toLongLong(&ok);
            if (ok) return x;
        }
        const double d = rt::CDbl(v);
        // The bound lies a little under 2^63 (about 9.223e18), so the cast below cannot leave the
        // range of the result. NaN and infinity are stopped here too.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) rt::Raise(rt::errOverflow);
        // With the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5
        // gives 4.
        return qlonglong(std::nearbyint(d));
    }
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adNumeric:
        if (v.typeId() == QMetaType::Double) return v; // as CDbl gives it
        return rt::CDbl(v);
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
        return rt::CDate(v);
    case adBoolean:
        return rt::CBool(v);
    case adVarWChar:
    case adLongVarWChar:
        if (v.typeId() == QMetaType::QString) return v; // as CStr gives it
        return rt::CStr(v);
    default:
        return v;
    }
}

// Takes the outer quotes off an SQL name and makes each doubled quote inside single: "a""b" in
// quotes becomes a"b. A name without quotes at both ends comes back as it is.
QString unquote(const QString& q)
{
    if (q.size() >= 2 && q.startsWith(u'"') && q.endsWith(u'"')) return q.mid(1, q.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return q;
}

} // namespace

namespace {

// A character of a field name as names are compared: lower case, code point by
// code point (ASCII without a table look-up). i moves past it.
inline char32_t foldedAt(QStringView s, qsizetype& i)
{
    const char16_t c = s[i++].unicode();
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char32_t(c + 32) : char32_t(c);
    char32_t u = c;
    // A surrogate pair is one character and has to be folded as one; a lone surrogate goes on as
    // its own value.
    if (QChar::isHighSurrogate(c) && i < s.size() && QChar::isLowSurrogate(s[i].unicode()))
        u = QChar::surrogateToUcs4(c, s[i++].unicode());
    return QChar::toLower(u);
}

// Hashes the folded characters, so names that sameName finds equal get the same hash. Both must
// keep using foldedAt: were one to fold otherwise, findField would look in the wrong slots.
size_t nameHash(QStringView s)
{
    size_t h = 1469598103934665603ull;
    for (qsizetype i = 0; i < s.size();) {
        h ^= foldedAt(s, i);
        h *= 1099511628211ull;
    }
    return h;
}

// Compares without a look at the lengths first and asks at the end that both names are used up:
// "ID" against "IDX" agrees for two characters, then fails because the second has one left.
bool sameName(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size())
        if (foldedAt(a, i) != foldedAt(b, j)) return false;
    return i == a.size() && j == b.size();
}

} // namespace

// Builds what the look-ups by name and the reading of dates rely on, so it has to run after the
// columns are set and before a field is read. The name table uses open addressing: a name whose
// slot is taken goes to the next free one, wrapping round at the end.
void Recordset::Impl::indexColumns()
{
    // The remembered answers hold column numbers, which mean nothing once the columns have
    // changed.
    asked = {};
    const size_t n = size_t(columns.size());
    dateColumn.assign(n, false);
    for (size_t i = 0; i < n; ++i) dateColumn[i] = GetFieldKind(columns[qsizetype(i)].type) == 2;
    // The size is a power of two, so a mask can stand for the modulo, and at least twice the
    // number of columns: 5 columns give 16 slots. The slots left empty are what ends the search in
    // findField.
    size_t cap = 4;
    while (cap < 2 * n) cap *= 2;
    nameSlots.assign(cap, -1);
    for (size_t i = 0; i < n; ++i) {
        const QString& name = columns[qsizetype(i)].name;
        size_t at = nameHash(name) & (cap - 1);
        bool taken = false; // a column before it has that name: the first one wins
        while (nameSlots[at] >= 0 && !taken) {
            taken = sameName(columns[nameSlots[at]].name, name);
            at = (at + 1) & (cap - 1);
        }
        if (!taken) nameSlots[at] = int(i);
    }
}

// Answers a repeated question for the same string object without hashing its text. The slot is
// chosen from the address of the characters, and the mask needs the number of slots to be a power
// of two. A miss asks findField and replaces what the slot held; a name that was not found is
// remembered as -1.
int Recordset::Impl::fieldByAddress(const QString& name) const
{
    const quintptr at = quintptr(name.constData());
    AskedName& a = asked[(at >> 4 ^ at >> 9) & (asked.size() - 1)];
    // An unused slot holds a null string, which a null name would match by address and size; the
    // last test sends such a name to findField.
    if (a.name.constData() == name.constData() && a.name.size() == name.size() && !name.isNull()) return a.column;
    const int i = findField(name);
    // The copy shares the characters with the caller's string and so keeps them alive: the address
    // cannot pass to another text while the slot remembers it.
    a.name = name;
    a.column = i;
    return i;
}

// Follows the same path of slots as indexColumns did when it placed the name. An empty slot proves
// the name is not there and gives -1.
int Recordset::Impl::findField(QStringView name) const
{
    const size_t mask = nameSlots.size() - 1;
    for (size_t at = nameHash(name) & mask;; at = (at + 1) & mask) {
        const int i = nameSlots[at];
        if (i < 0) return -1;
        if (sameName(columns[i].name, name)) return i;
    }
}

namespace {

// A date column's value as the engine left it (its stored text) becomes a date;
// a text that is no date stays as it is.
inline void settleDate(QVariant& v)
{
    // A value already turned into a date, or Null, is no text and is left alone, so settling it
    // again costs only this test.
    if (v.typeId() != QMetaType::QString) return;
    const QDateTime at = detail::ParseStoredDate(*static_cast<const QString*>(v.constData()));
    if (at.isValid()) v = at;
}

} // namespace

// Reading a date changes the row: the text is replaced in place by the date, and the next reading
// finds it ready. The value kept from before an edit is settled as well, so that the two do not
// differ in form.
const QVariant& Recordset::Impl::cell(Row& row, int i)
{
    if (dateColumn[size_t(i)]) {
        settleDate(row.values[i]);
        if (!row.original.isEmpty()) settleDate(row.original[i]);
    }
    return row.values[i];
}

// The value as last read or written, which is what finds the row in the database. Without an edit
// no separate copy exists and the present value is the original one.
const QVariant& Recordset::Impl::originalCell(Row& row, int i)
{
    if (row.original.isEmpty()) return cell(row, i);
    if (dateColumn[size_t(i)]) settleDate(row.original[i]);
    return row.original[i];
}

// Takes over the engine's result by moving it, so the result is used up afterwards. The set holds
// the engine weakly and does not keep a connection alive; writeEngine checks it at each write.
RecordsetPtr Recordset::Impl::FromResult(std::weak_ptr<detail::Engine> engine, detail::Result&& result)
{
    auto d = std::make_unique<Impl>();
    d->engine = std::move(engine);
    d->columns = std::move(result.columns);
    d->indexColumns();
    // Updatable when every column that comes from a table comes from the same one.
    QString table;
    bool single = true;
    for (const Column& c : d->columns) {
        // Expressions come from no table and do not stand in the way of writing to the others. If
        // no column has a table, baseTable stays empty and writeEngine refuses the write.
        if (c.table.isEmpty()) continue;
        if (table.isEmpty()) table = c.table;
        else if (table != c.table) single = false;
    }
    if (single) d->baseTable = table;
    if (!d->baseTable.isEmpty())
        for (int i = 0; i < d->columns.size(); ++i)
            if (!d->columns[i].column.isEmpty() && unquote(d->columns[i].column).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
                // The key is recognised by the name of the column in the table, not by the name
                // the query gave it: a column ID selected under another name still counts. The
                // first such column is taken.
                d->keyColumn = i;
                break;
            }
    d->rows.resize(result.rows.size());
    for (qsizetype i = 0; i < result.rows.size(); ++i) d->rows[i].values = std::move(result.rows[i]);
    // In a result without rows position 0 is already past the end, so Eof and Bof both hold from
    // the start.
    d->pos = 0;
    return std::make_shared<Recordset>(std::move(d));
}

// Makes an empty set with no engine behind it. Its columns have no table column, and write and
// Delete check the detached mark before they would ask for an engine.
RecordsetPtr Recordset::CreateDetached(const QList<FieldDef>& fields)
{
    auto d = std::make_unique<Impl>();
    d->detached = true;
    for (const FieldDef& f : fields) {
        Column c;
        c.name = f.name;
        c.type = f.type;
        d->columns << c;
    }
    d->indexColumns();
    return std::make_shared<Recordset>(std::move(d));
}

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::~Recordset() = default;

namespace {

void requireOpen(const Recordset::Impl* d)
{
    if (d->closed) rt::Raise(rt::errObjectClosed);
}

int firstLive(const Recordset::Impl* d)
{
    for (int i = 0; i < d->rows.size(); ++i)
        if (!d->rows[i].deleted) return i;
    return -1;
}

int lastLive(const Recordset::Impl* d)
{
    for (int i = int(d->rows.size()) - 1; i >= 0; --i)
        if (!d->rows[i].deleted) return i;
    return -1;
}

// Counts without going through the rows, which holds only while deletedRows goes up with every row
// marked as deleted and is reset when the rows are cleared.
int liveCount(const Recordset::Impl* d)
{
    return int(d->rows.size()) - d->deletedRows;
}

// 1-based position of a live row among the live rows.
int liveIndex(const Recordset::Impl* d, int row)
{
    int n = 0;
    for (int i = 0; i <= row && i < d->rows.size(); ++i)
        if (!d->rows[i].deleted) ++n;
    return n;
}

// The reverse of liveIndex: with rows A, B (deleted) and C, index 2 gives row 2, which is C. An
// index below 1 or beyond the live rows gives -1.
int rowOfLiveIndex(const Recordset::Impl* d, int index)
{
    int n = 0;
    for (int i = 0; i < d->rows.size(); ++i)
        if (!d->rows[i].deleted && ++n == index) return i;
    return -1;
}

// True for a deleted row too; whoever needs a live one has to test the mark as well.
bool onRow(const Recordset::Impl* d)
{
    return d->pos >= 0 && d->pos < d->rows.size();
}

// The current row for reading or writing; raises 3021 without one.
Recordset::Impl::Row& currentRow(Recordset::Impl* d)
{
    requireOpen(d);
    if (!onRow(d) || d->rows[d->pos].deleted) rt::Raise(rt::errNoCurrentRecord);
    return d->rows[d->pos];
}

// For names that must exist: an unknown one raises with the name in the error. FieldIndex and
// HasField are the way to ask without raising.
int fieldOrRaise(const Recordset::Impl* d, const QString& name)
{
    requireOpen(d);
    const int i = d->fieldByAddress(name);
    if (i < 0) rt::Raise(rt::errItemNotFound, {}, name);
    return i;
}

void checkIndex(const Recordset::Impl* d, int index)
{
    requireOpen(d);
    if (index < 0 || index >= d->columns.size()) rt::Raise(rt::errItemNotFound);
}

} // namespace

int Recordset::RecordCount() const
{
    requireOpen(d.get());
    return liveCount(d.get());
}

// On a row just deleted the set is neither at BOF nor at EOF until it moves,
// so that "Delete, MoveNext" loops run to the end.
static bool onDeletedRow(const Recordset::Impl* d)
{
    return onRow(d) && d->rows[d->pos].deleted;
}

bool Recordset::Eof() const
{
    requireOpen(d.get());
    // Position rows.size() is the place after the last row. A set with no live row is at both ends
    // at once, except while it still stands on the row just deleted.
    return d->pos >= d->rows.size() || (liveCount(d.get()) == 0 && !onDeletedRow(d.get()));
}

bool Recordset::Bof() const
{
    requireOpen(d.get());
    return d->pos < 0 || (liveCount(d.get()) == 0 && !onDeletedRow(d.get()));
}

void Recordset::MoveFirst()
{
    requireOpen(d.get());
    // The pending edit is written before the position changes, since write works on the row at
    // pos. If the write raises, the set stays on that row with the edit still pending.
    if (d->edit != Impl::Edit::None) Update();
    const int f = firstLive(d.get());
    // Without a live row the set goes past the end, where Eof and Bof both hold.
    d->pos = f < 0 ? int(d->rows.size()) : f;
}

void Recordset::MoveLast()
{
    requireOpen(d.get());
    if (d->edit != Impl::Edit::None) Update();
    const int l = lastLive(d.get());
    d->pos = l < 0 ? int(d->rows.size()) : l;
}

void Recordset::MoveNext()
{
    requireOpen(d.get());
    if (Eof()) rt::Raise(rt::errNoCurrentRecord);
    if (d->edit != Impl::Edit::None) Update();
    // From before the first row (-1) this starts at row 0. Past the last live row it ends at
    // rows.size(), which is EOF.
    int i = d->pos + 1;
    while (i < d->rows.size() && d->rows[i].deleted) ++i;
    d->pos = i;
}

void Recordset::MovePrevious()
{
    requireOpen(d.get());
    if (Bof()) rt::Raise(rt::errNoCurrentRecord);
    if (d->edit != Impl::Edit::None) Update();
    // From EOF the position is rows.size(), so the search begins at the last row. Finding no live
    // row leaves -1, which is BOF.
    int i = qMin(d->pos, int(d->rows.size())) - 1;
    while (i >= 0 && d->rows[i].deleted) --i;
    d->pos = i;
}

void Recordset::Move(int rows)
{
    requireOpen(d.get());
    // A move by nothing leaves a pending edit pending, unlike the other moves.
    if (rows == 0) return;
    if (d->edit != Impl::Edit::None) Update();
    if (liveCount(d.get()) == 0) rt::Raise(rt::errNoCurrentRecord);
    int i = d->pos;
    const int step = rows > 0 ? 1 : -1;
    // Counts live rows only: with row 1 deleted, Move(2) from row 0 goes to row 2 and then to row
    // 3. It stops at the first step past an end, however many are left.
    for (int k = 0; k < std::abs(rows); ++k) {
        i += step;
        while (i >= 0 && i < d->rows.size() && d->rows[i].deleted) i += step;
        if (i < 0 || i >= d->rows.size()) break;
    }
    // Going beyond an end is no error: the position becomes -1 (BOF) or rows.size() (EOF).
    d->pos = qBound(-1, i, int(d->rows.size()));
}

// Counts from 1 over the live rows; 0 means there is no current live row, be it before, after or
// on a deleted one. The count runs from the start of the list, so the cost grows with the
// position.
int Recordset::AbsolutePosition() const
{
    requireOpen(d.get());
    if (!onRow(d.get()) || d->rows[d->pos].deleted) return 0;
    return liveIndex(d.get(), d->pos);
}

void Recordset::SetAbsolutePosition(int pos)
{
    requireOpen(d.get());
    // The target is looked up before the pending edit is written, so a position out of range
    // raises with nothing written. The write neither adds nor removes rows, so the number found
    // stays right.
    const int row = rowOfLiveIndex(d.get(), pos);
    if (row < 0) raiseArgument();
    if (d->edit != Impl::Edit::None) Update();
    d->pos = row;
}

bool Recordset::IsClosed() const { return d->closed; }

// Drops an edit that is pending without writing it. Closing twice does no harm, and from then on
// the methods that need an open set raise.
void Recordset::Close()
{
    d->rows.clear();
    d->deletedRows = 0;
    d->edit = Impl::Edit::None;
    d->closed = true;
}

int Recordset::PageSize() const { return d->pageSize; }

void Recordset::SetPageSize(int rows)
{
    // At least 1, because PageCount and AbsolutePage divide by it.
    if (rows < 1) raiseArgument();
    d->pageSize = rows;
}

int Recordset::PageCount() const
{
    requireOpen(d.get());
    const int n = liveCount(d.get());
    // Rounds up: 21 rows at 10 a page give (21 + 9) / 10 = 3 pages, and no rows give 0.
    return (n + d->pageSize - 1) / d->pageSize;
}

int Recordset::AbsolutePage() const
{
    requireOpen(d.get());
    // Asked before Eof, so a set without rows answers -2, although both hold there.
    if (Bof()) return -2; // before the first row
    if (Eof()) return -3; // after the last row
    const int p = AbsolutePosition();
    // On a row just deleted, which is neither before nor after the rows but has no position.
    if (p == 0) return -1;
    return (p - 1) / d->pageSize + 1;
}

void Recordset::SetAbsolutePage(int page)
{
    requireOpen(d.get());
    if (page < 1 || page > PageCount()) raiseArgument();
    // Goes to the first row of the page: page 3 at 10 rows a page is position 21.
    SetAbsolutePosition((page - 1) * d->pageSize + 1);
}

int Recordset::FieldCount() const
{
    requireOpen(d.get());
    return int(d->columns.size());
}

QString Recordset::FieldName(int index) const
{
    checkIndex(d.get(), index);
    return d->columns[index].name;
}

int Recordset::FieldType(int index) const
{
    checkIndex(d.get(), index);
    return d->columns[index].type;
}

int Recordset::FieldType(const QString& name) const
{
    return d->columns[fieldOrRaise(d.get(), name)].type;
}

// Gives -1 for an unknown name instead of raising; only a closed set raises.
int Recordset::FieldIndex(const QString& name) const
{
    requireOpen(d.get());
    return d->findField(name);
}

bool Recordset::HasField(const QString& name) const
{
    return FieldIndex(name) >= 0;
}

QVariant Recordset::Value(const QString& name) const
{
    const int i = fieldOrRaise(d.get(), name);
    return d->cell(currentRow(d.get()), i);
}

QVariant Recordset::Value(int index) const
{
    Impl* p = d.get();
    // Loaders read every field of every row: the usual case without the checks' calls.
    if (!p->closed && index >= 0 && index < p->columns.size() && onRow(p) && !p->rows[p->pos].deleted)
        return p->cell(p->rows[p->pos], index);
    checkIndex(p, index);
    return p->cell(currentRow(p), index);
}

QList<QVariantList> Recordset::RowValues() const
{
    requireOpen(d.get());
    QList<QVariantList> out;
    out.reserve(liveCount(d.get()));
    const int n = int(d->columns.size());
    for (Impl::Row& r : d->rows) {
        if (r.deleted) continue;
        // Reads each cell for its effect, not its result: the stored date texts become dates
        // before the row's values are copied out.
        for (int i = 0; i < n; ++i) d->cell(r, i);
        out << r.values;
    }
    return out;
}

bool Recordset::IsNull(const QString& name) const
{
    return isNullValue(Value(name));
}

QString Recordset::Text(const QString& name) const
{
    return rt::CStr(Value(name));
}

// Gives a reference into the row instead of a copy, so it is good only until the row or the list
// of rows changes. Unlike Value it may give a date as its stored text: a text already in the
// stored form is left unparsed.
const QVariant& Recordset::ListValue(int index) const
{
    Impl* p = d.get();
    // Loaders read every field of every row: a field that is no date on a
    // live row goes back at once, without the checks' calls.
    if (!p->closed && index >= 0 && index < p->columns.size() && onRow(p) && !p->dateColumn[size_t(index)]) {
        // The const access keeps the list from detaching, that is from copying itself, if it is
        // shared.
        const Impl::Row& row = std::as_const(p->rows)[p->pos];
        if (!row.deleted) return row.values[index];
    }
    checkIndex(p, index);
    Impl::Row& row = currentRow(p);
    const QVariant& v = row.values[index];
    if (d->dateColumn[size_t(index)] && v.typeId() == QMetaType::QString
        && detail::IsStoredDateForm(*static_cast<const QString*>(v.constData())))
        return v;
    return d->cell(row, index);
}

void Recordset::SetValue(const QString& name, const QVariant& value)
{
    SetValue(fieldOrRaise(d.get(), name), value);
}

void Recordset::SetValue(int index, const QVariant& value)
{
    checkIndex(d.get(), index);
    Impl::Row& row = currentRow(d.get());
    // Converted before anything is changed, so a value that cannot be converted raises and leaves
    // the row and the edit state as they were.
    QVariant v = coerce(d->columns[index].type, value);
    if (d->edit == Impl::Edit::None) d->edit = Impl::Edit::Editing;
    const int n = int(d->columns.size());
    // The row as read, for finding it again; a row being added is found by nothing.
    if (row.original.isEmpty() && !row.added) row.original = row.values;
    // One mark per column: write sends the marked ones only, even if the value set equals the old
    // one.
    if (row.dirty.isEmpty()) row.dirty = QList<bool>(n, false);
    row.values[index] = std::move(v);
    row.dirty[index] = true;
}

// Appends a row of Nulls and makes it current; nothing reaches the database until write. The row
// being added is the last in the list until it is written or cancelled, which is what CancelUpdate
// relies on.
void Recordset::AddNew()
{
    requireOpen(d.get());
    if (d->edit != Impl::Edit::None) Update();
    Impl::Row r;
    const int n = int(d->columns.size());
    r.values = QVariantList(n);
    r.added = true;
    d->posBeforeAdd = d->pos;
    d->rows.push_back(std::move(r));
    d->pos = int(d->rows.size()) - 1;
    d->edit = Impl::Edit::Adding;
}

bool Recordset::EditPending() const { return d->edit != Impl::Edit::None; }

// Only the last part of a qualified name, without its quotes: public."Orders" gives Orders.
QString Recordset::BaseTable() const { return d->detached ? QString() : unquote(d->baseTable.section(u'.', -1)); }

namespace {

enum WriteMode { wmInsert, wmUpdateByKey, wmUpdateByValues, wmDeleteByKey, wmDeleteByValues };

// Returns a shared pointer so that the engine lives until the write is done, even if its owner
// lets go of it meanwhile.
std::shared_ptr<detail::Engine> writeEngine(Recordset::Impl* d)
{
    std::shared_ptr<detail::Engine> e = d->engine.lock();
    if (!e || !e->isOpen()) rt::Raise(rt::errObjectClosed, QStringLiteral("记录集的连接已关闭。"));
    if (d->baseTable.isEmpty()) rt::Raise(rt::errDatabase, QStringLiteral("记录集不可更新：它不是单一表的查询。"));
    return e;
}

// A value written to a column that the database may keep otherwise than the
// set holds it, so that it is read back after the write: exact and
// single-precision numbers on the server (rounded to the column), dates with
// milliseconds or another time zone (kept to the whole second, local),
// values of kinds the set does not know.
bool mayComeBackOtherwise(const detail::Engine& e, int type, const QVariant& v)
{
    if (isNullValue(v)) return false;
    switch (type) {
    case adSmallInt: case adInteger: case adTinyInt: case 17: case 18: case 19: case adBigInt: case 21:
    case adDouble: case adBoolean: case adVarWChar: case adLongVarWChar:
        return false;
    case adSingle: case adCurrency: case adDecimal: case adNumeric:
        return e.kind() != 0;
    case adBinary:
        return v.typeId() != QMetaType::QByteArray;
    case adDate: case adDBDate: case adDBTime: case adDBTimeStamp: {
        if (v.typeId() != QMetaType::QDateTime) return true;
        // A local 12:30:00 is kept as it is; 12:30:00.250, or the same time in UTC, has to be read
        // back.
        const QDateTime at = v.toDateTime();
        return at.timeSpec() != Qt::LocalTime || at.time().msec() != 0;
    }
    default:
        return true;
    }
}

// The condition that finds the row as it was read: by ID, else by every value.
// Parameters are numbered from first on.
QString rowCondition(const Recordset::Impl* d, const detail::Engine& e, const Recordset::Impl::WriteText& w, int first)
{
    QStringList terms;
    int param = first;
    auto term = [&](int i, bool null) {
        const Column& c = d->columns[i];
        // A comparison with Null by = is never true, so Null gets IS NULL. It takes no parameter,
        // and the numbering does not move on.
        if (null) {
            terms << c.column + QStringLiteral(" IS NULL");
            return;
        }
        const QString m = e.marker(param++);
        // The old value has to match exactly. BINARY sets aside the column's own collation, and
        // the comparison as text below does the same on the server, so a row that differs only in
        // case is not taken for the one read.
        if (e.kind() == 0) terms << c.column + QStringLiteral(" = ") + m + QStringLiteral(" COLLATE BINARY");
        else if (c.caseless) terms << c.column + QStringLiteral("::text = ") + m + QStringLiteral("::text");
        else terms << c.column + QStringLiteral(" = ") + m;
    };
    if (w.mode == wmUpdateByKey || w.mode == wmDeleteByKey) {
        term(d->keyColumn, false);
    } else {
        for (int i = 0; i < d->columns.size(); ++i) {
            const Column& c = d->columns[i];
            // The same columns are passed over in writeText. The two tests have to agree: a column
            // skipped only there would be missing from whereCols and be asked for as Null here.
            if (c.column.isEmpty() || c.type == adBinary || c.type == adLongVarWChar) continue;
            term(i, !w.whereCols.contains(i));
        }
    }
    // The inner query picks one row by its physical address, so when several rows hold the same
    // values only one of them is written. If none matches it gives Null, nothing equals that, and
    // no row is affected.
    const QString rowId = e.kind() == 0 ? QStringLiteral("rowid") : QStringLiteral("ctid");
    return rowId + QStringLiteral(" = (SELECT ") + rowId + QStringLiteral(" FROM ") + d->baseTable + QStringLiteral(" WHERE ")
           + terms.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1)");
}

// The statement that writes the current row in its present shape: which
// columns it sets, which come back, which of the row's old values are Null.
// Made once per shape and used again.
enum class Write { Insert, Update, Delete };

// The text is the set's kept one: it stands until the next writeText.
const Recordset::Impl::WriteText& writeText(Recordset::Impl* d, const detail::Engine& e, Write what, Recordset::Impl::Row& row,
                                            const QList<int>& dirty)
{
    using WriteText = Recordset::Impl::WriteText;
    const int n = int(d->columns.size());
    WriteText w;
    // One bit per column in words of 64: 70 columns need (70 + 63) / 64 = 2 words, and column 69
    // is bit 5 of the second.
    const size_t words = size_t(n + 63) / 64;
    w.set.assign(words, 0);
    w.back.assign(words, 0);
    w.nulls.assign(words, 0);
    auto bit = [](std::vector<quint64>& mask, int i) { mask[size_t(i) / 64] |= quint64(1) << (i % 64); };
    const bool writing = what != Write::Delete;
    if (writing) {
        w.setCols = dirty;
        for (int i : dirty) bit(w.set, i);
    }
    // An insert asks back the columns the program did not set, since the database fills them: this
    // is how a generated ID or a default value gets into the row.
    if (what == Write::Insert) {
        w.mode = wmInsert;
        for (int i = 0; i < n; ++i)
            if (!d->columns[i].column.isEmpty()
                && (!row.dirty.value(i) || mayComeBackOtherwise(e, d->columns[i].type, row.values[i])))
                w.backCols << i;
    } else {
        if (writing)
            for (int i : dirty)
                if (mayComeBackOtherwise(e, d->columns[i].type, row.values[i])) w.backCols << i;
        // The key as it was read, not as it may have been set since, so a row whose ID is being
        // changed is still found. A Null key finds nothing, and the row is then looked for by its
        // values.
        const bool byKey = d->keyColumn >= 0 && !isNullValue(d->originalCell(row, d->keyColumn));
        w.mode = writing ? (byKey ? wmUpdateByKey : wmUpdateByValues) : (byKey ? wmDeleteByKey : wmDeleteByValues);
        if (byKey) {
            w.whereCols << d->keyColumn;
        } else {
            for (int i = 0; i < n; ++i) {
                const Column& c = d->columns[i];
                if (c.column.isEmpty() || c.type == adBinary || c.type == adLongVarWChar) continue;
                // Which old values are Null changes the text of the condition, so it belongs to
                // the shape; the other values are only parameters.
                if (isNullValue(d->originalCell(row, i))) bit(w.nulls, i);
                else w.whereCols << i;
            }
        }
    }
    for (int i : w.backCols) bit(w.back, i);

    {
        auto& texts = d->writeTexts;
        // Searched from the end, where the text used last is. Mode and masks settle the whole
        // statement, because the column lists are built in ascending order and so follow from
        // them.
        for (size_t k = texts.size(); k-- > 0;) {
            const WriteText& t = texts[k];
            if (t.mode == w.mode && t.set == w.set && t.back == w.back && t.nulls == w.nulls) {
                // Moves the text found to the end and leaves the others in order, so the first one
                // is the one unused for longest and the one to go when the list is full.
                if (k + 1 != texts.size()) std::rotate(texts.begin() + qsizetype(k), texts.begin() + qsizetype(k) + 1, texts.end());
                return texts.back();
            }
        }
    }

    const QString& table = d->baseTable;
    switch (w.mode) {
    case wmInsert:
        // An insert with no columns named needs its own form; this is a new row in which nothing
        // was set.
        if (w.setCols.isEmpty()) {
            w.sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
        } else {
            QString cols, marks;
            for (int k = 0; k < w.setCols.size(); ++k) {
                if (k) {
                    cols += u',';
                    marks += u',';
                }
                cols += d->columns[w.setCols[k]].column;
                marks += e.marker(k + 1);
            }
            w.sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols + QStringLiteral(") VALUES (") + marks
                    + u')';
        }
        break;
    case wmUpdateByKey:
    case wmUpdateByValues: {
        QString sets;
        for (int k = 0; k < w.setCols.size(); ++k) {
            if (k) sets += QStringLiteral(", ");
            sets += d->columns[w.setCols[k]].column + QStringLiteral(" = ") + e.marker(k + 1);
        }
        // The condition's parameters come after the new values: with two columns set, those are 1
        // and 2 and the condition starts at 3. runWrite passes them in this order.
        w.sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets + QStringLiteral(" WHERE ")
                + rowCondition(d, e, w, int(w.setCols.size()) + 1);
        break;
    }
    default:
        w.sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + rowCondition(d, e, w, 1);
    }
    if (!w.backCols.isEmpty()) {
        w.sql += QStringLiteral(" RETURNING ");
        for (int k = 0; k < w.backCols.size(); ++k) {
            if (k) w.sql += u',';
            w.sql += d->columns[w.backCols[k]].column;
        }
    }
    {
        constexpr size_t kept = 16;
        if (d->writeTexts.size() >= kept) d->writeTexts.erase(d->writeTexts.begin());
        d->writeTexts.push_back(std::move(w));
    }
    return d->writeTexts.back();
}

// Runs a write with the new values, then the old values that find the row.
// A refused one raises, or with refused given (the "try and go on" form)
// takes back only itself and leaves the reason there.
detail::Result runWrite(Recordset::Impl* d, detail::Engine& e, const Recordset::Impl::WriteText& w, Recordset::Impl::Row& row,
                        const char* what, QString* refused = nullptr)
{
    QVariantList params;
    params.reserve(w.setCols.size() + w.whereCols.size());
    for (int i : w.setCols) params << row.values[i];
    // In the order of whereCols, which is ascending like the terms of rowCondition, so each value
    // meets its own marker.
    for (int i : w.whereCols) params << d->originalCell(row, i);
    detail::Result r;
    QString err;
    const bool ok = refused ? e.tryRun(w.sql, params, detail::ConnectionTimeout, &r, &err)
                            : e.run(w.sql, params, detail::ConnectionTimeout, &r, &err);
    if (!ok) {
        if (!refused) rt::Raise(rt::errDatabase, err, QString::fromLatin1(what));
        *refused = err.isEmpty() ? QStringLiteral("数据库操作失败") : err;
    }
    return r;
}

// On the file engine a computed default of a column added later is filled by
// a trigger after the insert, which RETURNING does not see: on a table with
// triggers the row just added is read again, so that the set holds what the
// file holds.
void rereadAfterTriggers(Recordset::Impl* d, detail::Engine& e, Recordset::Impl::Row& row)
{
    if (e.kind() != 0) return;
    QString err;
    // Below zero means not yet asked. The answer is kept for the life of the set, so many added
    // rows cost one question.
    if (d->fileTriggers < 0) {
        detail::Result t;
        // The row is written: should the question fail, RETURNING's values stand.
        d->fileTriggers =
            e.run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE"),
                  {unquote(d->baseTable.section(u'.', -1))}, detail::ConnectionTimeout, &t, &err)
            && !t.rows.isEmpty() && t.rows.first().value(0).toLongLong() > 0;
    }
    if (!d->fileTriggers) return;
    QString cols;
    QList<int> read;
    for (int i = 0; i < d->columns.size(); ++i) {
        if (d->columns[i].column.isEmpty()) continue;
        if (!cols.isEmpty()) cols += u',';
        cols += d->columns[i].column;
        read << i;
    }
    if (read.isEmpty()) return;
    detail::Result again;
    // Finds the row by the connection's last insert, so this has to follow the insert before
    // another one is made. If it fails, the values already in the row stay.
    if (!e.run(QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM ") + d->baseTable + QStringLiteral(" WHERE rowid = last_insert_rowid()"),
               {}, detail::ConnectionTimeout, &again, &err)
        || again.rows.isEmpty())
        return;
    const QVariantList& back = again.rows.first();
    for (int k = 0; k < read.size() && k < back.size(); ++k)
        row.values[read[k]] = detail::NormalizeValue(d->columns[read[k]].type, back[k]);
}

} // namespace

void Recordset::Update()
{
    write(nullptr);
}

// Leaves a refusal by the database, or a row no longer found, in why and returns false with the
// edit still pending. A closed set or connection, or a field that cannot be written, raises as in
// Update.
bool Recordset::TryUpdate(QString* why)
{
    QString refused;
    write(&refused);
    if (why) *why = refused;
    return refused.isEmpty();
}

// The common way of Update and TryUpdate. The edit is ended by finish only when the write has
// succeeded; after an error the new values and their marks stay, so the caller can correct them
// and try again or call CancelUpdate.
void Recordset::write(QString* refused)
{
    requireOpen(d.get());
    if (d->edit == Impl::Edit::None) return;
    if (!onRow(d.get())) rt::Raise(rt::errNoCurrentRecord);
    Impl::Row& row = d->rows[d->pos];
    auto finish = [&] {
        row.original.clear(); // the values are what the database holds now
        row.dirty.clear();
        row.added = false;
        d->edit = Impl::Edit::None;
    };
    if (d->detached) {
        finish();
        return;
    }
    QList<int> dirty;
    for (int i = 0; i < row.dirty.size(); ++i)
        if (row.dirty[i]) dirty << i;
    if (d->edit == Impl::Edit::Editing && dirty.isEmpty()) {
        finish();
        return;
    }
    const std::shared_ptr<detail::Engine> e = writeEngine(d.get());
    // An expression of the query has no column to write to. This is checked before the statement
    // is made, so that none of the row's other changes are written either.
    for (int i : dirty)
        if (d->columns[i].column.isEmpty())
            rt::Raise(rt::errDatabase, QStringLiteral("字段“%1”不可更新。").arg(d->columns[i].name));
    const Impl::WriteText& w =
        writeText(d.get(), *e, d->edit == Impl::Edit::Adding ? Write::Insert : Write::Update, row, dirty);
    const detail::Result r = runWrite(d.get(), *e, w, row, "Update", refused);
    if (refused && !refused->isEmpty()) return;
    // A count or a returned row proves the write. With neither, the condition found no row: it was
    // deleted, or one of the values compared has changed since it was read.
    if (r.affected == 0 && r.rows.isEmpty()) {
        const QString gone = QStringLiteral("找不到要更新的行。一些值可能已在最后一次读取后已更改。");
        if (!refused) rt::Raise(rt::errDatabase, gone, QStringLiteral("Update"));
        *refused = gone;
        return;
    }
    if (!r.rows.isEmpty()) {
        const QVariantList& back = r.rows.first();
        for (int k = 0; k < w.backCols.size() && k < back.size(); ++k) {
            // The values come back in the order of backCols, from which RETURNING was built.
            const int i = w.backCols[k];
            row.values[i] = detail::NormalizeValue(d->columns[i].type, back[k]);
        }
    }
    if (w.mode == wmInsert) rereadAfterTriggers(d.get(), *e, row);
    finish();
}

void Recordset::CancelUpdate()
{
    requireOpen(d.get());
    if (d->edit == Impl::Edit::Adding) {
        d->rows.removeLast();
        // Back to where the set stood before AddNew, but never beyond the end of the list, now one
        // row shorter.
        d->pos = qMin(d->posBeforeAdd, int(d->rows.size()));
    } else if (d->edit == Impl::Edit::Editing && onRow(d.get())) {
        Impl::Row& row = d->rows[d->pos];
        if (!row.original.isEmpty()) row.values = row.original;
        row.original.clear();
        row.dirty.clear();
    }
    d->edit = Impl::Edit::None;
}

void Recordset::Delete()
{
    requireOpen(d.get());
    // A row not yet written exists only here, so deleting it is the same as giving it up.
    if (d->edit == Impl::Edit::Adding) {
        CancelUpdate();
        return;
    }
    Impl::Row& row = currentRow(d.get());
    // Puts the values as read back in place first. The reference to the row stays good, since
    // cancelling an edit removes no row.
    if (d->edit == Impl::Edit::Editing) CancelUpdate();
    if (!d->detached) {
        const std::shared_ptr<detail::Engine> e = writeEngine(d.get());
        const Impl::WriteText& w = writeText(d.get(), *e, Write::Delete, row, {});
        const detail::Result r = runWrite(d.get(), *e, w, row, "Delete");
        if (r.affected == 0)
            rt::Raise(rt::errDatabase, QStringLiteral("找不到要删除的行。一些值可能已在最后一次读取后已更改。"), QStringLiteral("Delete"));
    }
    // Marked only after the database has deleted it; a failed delete raises above and the row
    // stays live. The position does not move, so the next MoveNext goes on from here.
    row.deleted = true;
    ++d->deletedRows;
}

QVariant FieldValueOf(int typeCode, const QVariant& value) { return coerce(typeCode, value); }

// Sorts the type codes into coarse kinds, with 0 for those not listed. indexColumns marks the
// columns of kind 2 as dates, so a code added to that line also has its stored texts parsed when
// read.
int GetFieldKind(int typeCode)
{
    if ((typeCode >= 2 && typeCode <= 6) || typeCode == 14 || (typeCode >= 16 && typeCode <= 21) || typeCode == 131) return 1;
    if (typeCode == 7 || (typeCode >= 133 && typeCode <= 135)) return 2;
    if (typeCode == 11) return 3;
    return 0;
}

} // namespace db
