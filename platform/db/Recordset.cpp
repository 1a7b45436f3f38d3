#include "platform/db/Recordset.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

#include <cmath>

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
    if (isNullValue(v)) return {};
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case 17: case 18: case 19:
        return rt::CLng(v);
    case adBigInt:
    case 21: {
        const double d = rt::CDbl(v);
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) rt::Raise(rt::errOverflow);
        return qlonglong(std::nearbyint(d));
    }
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adNumeric:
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
        return rt::CStr(v);
    default:
        return v;
    }
}

QString unquote(const QString& q)
{
    if (q.size() >= 2 && q.startsWith(u'"') && q.endsWith(u'"')) return q.mid(1, q.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return q;
}

} // namespace

RecordsetPtr Recordset::Impl::FromResult(std::weak_ptr<detail::Engine> engine, detail::Result&& result)
{
    auto d = std::make_unique<Impl>();
    d->engine = std::move(engine);
    d->columns = result.columns;
    for (int i = 0; i < d->columns.size(); ++i) {
        const QString key = d->columns[i].name.toLower();
        if (!d->index.contains(key)) d->index.insert(key, i);
    }
    // Updatable when every column that comes from a table comes from the same one.
    QString table;
    bool single = true;
    for (const Column& c : d->columns) {
        if (c.table.isEmpty()) continue;
        if (table.isEmpty()) table = c.table;
        else if (table != c.table) single = false;
    }
    if (single) d->baseTable = table;
    if (!d->baseTable.isEmpty())
        for (int i = 0; i < d->columns.size(); ++i)
            if (!d->columns[i].column.isEmpty() && unquote(d->columns[i].column).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
                d->keyColumn = i;
                break;
            }
    d->rows.reserve(result.rows.size());
    const int n = int(d->columns.size());
    for (QVariantList& values : result.rows) {
        Row r;
        r.original = values;
        r.values = std::move(values);
        r.dirty = QList<bool>(n, false);
        d->rows.push_back(std::move(r));
    }
    d->pos = 0;
    return std::make_shared<Recordset>(std::move(d));
}

RecordsetPtr Recordset::CreateDetached(const QList<FieldDef>& fields)
{
    auto d = std::make_unique<Impl>();
    d->detached = true;
    for (const FieldDef& f : fields) {
        Column c;
        c.name = f.name;
        c.type = f.type;
        d->columns << c;
        const QString key = f.name.toLower();
        if (!d->index.contains(key)) d->index.insert(key, int(d->columns.size()) - 1);
    }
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

int rowOfLiveIndex(const Recordset::Impl* d, int index)
{
    int n = 0;
    for (int i = 0; i < d->rows.size(); ++i)
        if (!d->rows[i].deleted && ++n == index) return i;
    return -1;
}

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

int fieldOrRaise(const Recordset::Impl* d, const QString& name)
{
    requireOpen(d);
    const auto it = d->index.find(name.toLower());
    if (it == d->index.end()) rt::Raise(rt::errItemNotFound, {}, name);
    return *it;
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
    if (d->edit != Impl::Edit::None) Update();
    const int f = firstLive(d.get());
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
    int i = d->pos + 1;
    while (i < d->rows.size() && d->rows[i].deleted) ++i;
    d->pos = i;
}

void Recordset::MovePrevious()
{
    requireOpen(d.get());
    if (Bof()) rt::Raise(rt::errNoCurrentRecord);
    if (d->edit != Impl::Edit::None) Update();
    int i = qMin(d->pos, int(d->rows.size())) - 1;
    while (i >= 0 && d->rows[i].deleted) --i;
    d->pos = i;
}

void Recordset::Move(int rows)
{
    requireOpen(d.get());
    if (rows == 0) return;
    if (d->edit != Impl::Edit::None) Update();
    if (liveCount(d.get()) == 0) rt::Raise(rt::errNoCurrentRecord);
    int i = d->pos;
    const int step = rows > 0 ? 1 : -1;
    for (int k = 0; k < std::abs(rows); ++k) {
        i += step;
        while (i >= 0 && i < d->rows.size() && d->rows[i].deleted) i += step;
        if (i < 0 || i >= d->rows.size()) break;
    }
    d->pos = qBound(-1, i, int(d->rows.size()));
}

int Recordset::AbsolutePosition() const
{
    requireOpen(d.get());
    if (!onRow(d.get()) || d->rows[d->pos].deleted) return 0;
    return liveIndex(d.get(), d->pos);
}

void Recordset::SetAbsolutePosition(int pos)
{
    requireOpen(d.get());
    const int row = rowOfLiveIndex(d.get(), pos);
    if (row < 0) raiseArgument();
    if (d->edit != Impl::Edit::None) Update();
    d->pos = row;
}

bool Recordset::IsClosed() const { return d->closed; }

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
    if (rows < 1) raiseArgument();
    d->pageSize = rows;
}

int Recordset::PageCount() const
{
    requireOpen(d.get());
    const int n = liveCount(d.get());
    return (n + d->pageSize - 1) / d->pageSize;
}

int Recordset::AbsolutePage() const
{
    requireOpen(d.get());
    if (Bof()) return -2; // before the first row
    if (Eof()) return -3; // after the last row
    const int p = AbsolutePosition();
    if (p == 0) return -1;
    return (p - 1) / d->pageSize + 1;
}

void Recordset::SetAbsolutePage(int page)
{
    requireOpen(d.get());
    if (page < 1 || page > PageCount()) raiseArgument();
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

int Recordset::FieldIndex(const QString& name) const
{
    requireOpen(d.get());
    return d->index.value(name.toLower(), -1);
}

bool Recordset::HasField(const QString& name) const
{
    return FieldIndex(name) >= 0;
}

QVariant Recordset::Value(const QString& name) const
{
    const int i = fieldOrRaise(d.get(), name);
    return currentRow(d.get()).values[i];
}

QVariant Recordset::Value(int index) const
{
    checkIndex(d.get(), index);
    return currentRow(d.get()).values[index];
}

QList<QVariantList> Recordset::RowValues() const
{
    requireOpen(d.get());
    QList<QVariantList> out;
    out.reserve(liveCount(d.get()));
    for (const Impl::Row& r : d->rows)
        if (!r.deleted)
            out << r.values;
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

void Recordset::SetValue(const QString& name, const QVariant& value)
{
    SetValue(fieldOrRaise(d.get(), name), value);
}

void Recordset::SetValue(int index, const QVariant& value)
{
    checkIndex(d.get(), index);
    Impl::Row& row = currentRow(d.get());
    const QVariant v = coerce(d->columns[index].type, value);
    if (d->edit == Impl::Edit::None) d->edit = Impl::Edit::Editing;
    row.values[index] = v;
    row.dirty[index] = true;
}

void Recordset::AddNew()
{
    requireOpen(d.get());
    if (d->edit != Impl::Edit::None) Update();
    Impl::Row r;
    const int n = int(d->columns.size());
    r.values = QVariantList(n);
    r.original = QVariantList(n);
    r.dirty = QList<bool>(n, false);
    r.added = true;
    d->posBeforeAdd = d->pos;
    d->rows.push_back(std::move(r));
    d->pos = int(d->rows.size()) - 1;
    d->edit = Impl::Edit::Adding;
}

bool Recordset::EditPending() const { return d->edit != Impl::Edit::None; }

QString Recordset::BaseTable() const { return d->detached ? QString() : unquote(d->baseTable.section(u'.', -1)); }

namespace {

struct WriteContext {
    std::shared_ptr<detail::Engine> engine;
    QStringList returning;
    QList<int> returningCols;
};

WriteContext writeContext(Recordset::Impl* d)
{
    WriteContext w;
    w.engine = d->engine.lock();
    if (!w.engine || !w.engine->isOpen()) rt::Raise(rt::errObjectClosed, QStringLiteral("记录集的连接已关闭。"));
    if (d->baseTable.isEmpty()) rt::Raise(rt::errDatabase, QStringLiteral("记录集不可更新：它不是单一表的查询。"));
    for (int i = 0; i < d->columns.size(); ++i)
        if (!d->columns[i].column.isEmpty()) {
            w.returning << d->columns[i].column;
            w.returningCols << i;
        }
    return w;
}

// The condition that finds the row as it was read: by ID, else by every value.
QString rowCondition(const Recordset::Impl* d, const detail::Engine& e, const Recordset::Impl::Row& row,
                     QVariantList* params)
{
    QStringList terms;
    auto term = [&](int i) {
        const Column& c = d->columns[i];
        const QVariant& v = row.original[i];
        if (isNullValue(v)) {
            terms << c.column + QStringLiteral(" IS NULL");
            return;
        }
        params->push_back(v);
        const QString m = e.marker(int(params->size()));
        if (e.kind() == 0) terms << QStringLiteral("%1 = %2 COLLATE BINARY").arg(c.column, m);
        else if (c.caseless) terms << QStringLiteral("%1::text = %2::text").arg(c.column, m);
        else terms << QStringLiteral("%1 = %2").arg(c.column, m);
    };
    if (d->keyColumn >= 0 && !isNullValue(row.original[d->keyColumn])) {
        term(d->keyColumn);
    } else {
        for (int i = 0; i < d->columns.size(); ++i) {
            const Column& c = d->columns[i];
            if (c.column.isEmpty() || c.type == adBinary || c.type == adLongVarWChar) continue;
            term(i);
        }
    }
    const QString rowId = e.kind() == 0 ? QStringLiteral("rowid") : QStringLiteral("ctid");
    return QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)").arg(rowId, d->baseTable, terms.join(QStringLiteral(" AND ")));
}

void applyReturned(Recordset::Impl* d, Recordset::Impl::Row& row, const WriteContext& w, const detail::Result& r)
{
    if (r.rows.isEmpty()) return;
    const QVariantList& back = r.rows.first();
    for (int k = 0; k < w.returningCols.size() && k < back.size(); ++k) {
        const int i = w.returningCols[k];
        row.values[i] = detail::NormalizeValue(d->columns[i].type, back[k]);
    }
}

} // namespace

void Recordset::Update()
{
    requireOpen(d.get());
    if (d->edit == Impl::Edit::None) return;
    if (!onRow(d.get())) rt::Raise(rt::errNoCurrentRecord);
    Impl::Row& row = d->rows[d->pos];
    auto finish = [&] {
        row.original = row.values;
        row.dirty = QList<bool>(d->columns.size(), false);
        row.added = false;
        d->edit = Impl::Edit::None;
    };
    if (d->detached) {
        finish();
        return;
    }
    QList<int> dirty;
    for (int i = 0; i < d->columns.size(); ++i)
        if (row.dirty[i]) dirty << i;
    if (d->edit == Impl::Edit::Editing && dirty.isEmpty()) {
        finish();
        return;
    }
    const WriteContext w = writeContext(d.get());
    for (int i : dirty)
        if (d->columns[i].column.isEmpty())
            rt::Raise(rt::errDatabase, QStringLiteral("字段“%1”不可更新。").arg(d->columns[i].name));

    QString sql;
    QVariantList params;
    const QString returning = w.returning.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + w.returning.join(u',');
    if (d->edit == Impl::Edit::Adding) {
        if (dirty.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->baseTable);
        } else {
            QStringList cols, marks;
            for (int i : dirty) {
                cols << d->columns[i].column;
                params << row.values[i];
                marks << w.engine->marker(int(params.size()));
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d->baseTable, cols.join(u','), marks.join(u','));
        }
    } else {
        QStringList sets;
        for (int i : dirty) {
            params << row.values[i];
            sets << QStringLiteral("%1 = %2").arg(d->columns[i].column, w.engine->marker(int(params.size())));
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(d->baseTable, sets.join(QStringLiteral(", ")), rowCondition(d.get(), *w.engine, row, &params));
    }
    sql += returning;
    detail::Result r;
    QString err;
    if (!w.engine->run(sql, params, detail::ConnectionTimeout, &r, &err)) rt::Raise(rt::errDatabase, err, QStringLiteral("Update"));
    if (r.affected == 0 && r.rows.isEmpty())
        rt::Raise(rt::errDatabase, QStringLiteral("找不到要更新的行。一些值可能已在最后一次读取后已更改。"), QStringLiteral("Update"));
    applyReturned(d.get(), row, w, r);
    finish();
}

void Recordset::CancelUpdate()
{
    requireOpen(d.get());
    if (d->edit == Impl::Edit::Adding) {
        d->rows.removeLast();
        d->pos = qMin(d->posBeforeAdd, int(d->rows.size()));
    } else if (d->edit == Impl::Edit::Editing && onRow(d.get())) {
        Impl::Row& row = d->rows[d->pos];
        row.values = row.original;
        row.dirty = QList<bool>(d->columns.size(), false);
    }
    d->edit = Impl::Edit::None;
}

void Recordset::Delete()
{
    requireOpen(d.get());
    if (d->edit == Impl::Edit::Adding) {
        CancelUpdate();
        return;
    }
    Impl::Row& row = currentRow(d.get());
    if (d->edit == Impl::Edit::Editing) CancelUpdate();
    if (!d->detached) {
        const WriteContext w = writeContext(d.get());
        QVariantList params;
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(d->baseTable, rowCondition(d.get(), *w.engine, row, &params));
        detail::Result r;
        QString err;
        if (!w.engine->run(sql, params, detail::ConnectionTimeout, &r, &err)) rt::Raise(rt::errDatabase, err, QStringLiteral("Delete"));
        if (r.affected == 0)
            rt::Raise(rt::errDatabase, QStringLiteral("找不到要删除的行。一些值可能已在最后一次读取后已更改。"), QStringLiteral("Delete"));
    }
    row.deleted = true;
    ++d->deletedRows;
}

int GetFieldKind(int typeCode)
{
    if ((typeCode >= 2 && typeCode <= 6) || typeCode == 14 || (typeCode >= 16 && typeCode <= 21) || typeCode == 131) return 1;
    if (typeCode == 7 || (typeCode >= 133 && typeCode <= 135)) return 2;
    if (typeCode == 11) return 3;
    return 0;
}

} // namespace db
