/*
 * Moves sub-record rows between the database and the form's grid and keeps grid edits pending
 * until a save. LoadSubRows fills the grid; SaveSubRows has WriteRows compare the ID cells with
 * the stored IDs to choose delete, update or insert, then shows the new IDs. Disposal quantities
 * take a second path: HoldDisposal collects them in an object attached to the grid, and
 * SaveSubRows writes them after the rows. A load or discard empties that object; a save leaves it
 * filled. SaveSubRows opens no transaction, so undoing a half-done save depends on the caller's.
 */
#include "records/InputSubRows.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/GridLoad.h"
#include "grids/GridRows.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "trees/GroupTree.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace inputsub {

namespace {

const QString kLog = QStringLiteral("InputSubRows");

// What the grid holds besides its cells until the next load or save: the
// disposal quantities of the rows of grid type 5106. Kept on the grid, so
// it lives and goes with the rows it speaks of.
class HeldEdits : public QObject {
public:
    // Held finds the object again by this name, so the two strings must stay equal. The grid as
    // parent deletes it.
    explicit HeldEdits(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("inputsub_held")); }
    // Row ID to quantity; a second amount for the same row replaces the first.
    std::map<long, double> disposals;
};

// Returns null without a grid, and also when nothing was held yet and make is false, so readers do
// not create the object.
HeldEdits* Held(const InputContext& ctx, bool make)
{
    if (!ctx.SubGrid)
        return nullptr;
    // The static_cast is valid only while no other direct child of the grid carries this name.
    auto* h = static_cast<HeldEdits*>(ctx.SubGrid->findChild<QObject*>(QStringLiteral("inputsub_held"), Qt::FindDirectChildrenOnly));
    if (!h && make)
        h = new HeldEdits(ctx.SubGrid);
    return h;
}

db::Connection* Conn(const InputContext& ctx) { return ctx.Conn ? ctx.Conn : gDbAdo(); }

bool IsDataRow(const grid::GridModel& g, int r) { return r >= g.FixedRows() && r < g.Rows() && !IsGridTotalsRow(&g, r); }

// One grid column the save writes.
struct SavedCol {
    // Index of the grid column; field is the table's own spelling of the name and kind the
    // GetFieldKind code that StoredValue switches on.
    int col;
    QString field;
    int kind;
};

// The value stored for a cell text by the field's kind: numbers Null when
// empty, dates Null when no date, truth values False for what reads as none.
QVariant StoredValue(const QString& text, int kind)
{
    const QString t = text.trimmed();
    switch (kind) {
    case 1:
        return t.isEmpty() ? QVariant() : QVariant(rt::Val(t));
    case 2:
        return rt::IsDate(t) ? QVariant(rt::CDate(t)) : QVariant();
    case 3:
        return QVariant(rt::StrToBool(t));
    default:
        // Other kinds keep the text untrimmed, and an empty cell is stored as an empty string, not
        // Null.
        return QVariant(text);
    }
}

// The save supplies the ID and the relation field itself, so these columns are left out of the
// copied fields and do not make a row count as filled.
bool IsBookKey(const QString& key, const QString& rel)
{
    return key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || key.compare(rel, Qt::CaseInsensitive) == 0;
}

// Reads LastError, so call it straight after the failed statement, before another one can replace
// the reason.
Result Failed(db::Connection* c, const QString& what)
{
    const QString reason = QStringLiteral("子记录保存失败：") + c->LastError();
    WriteErrorLog(kLog, QStringLiteral("SaveSubRows"), what, c->LastError());
    return Result::Fail(reason);
}

}  // namespace

QString SubRelField(const InputContext& ctx)
{
    const QString f = ctx.RelField.trimmed();
    return f.isEmpty() ? QStringLiteral("PID") : f;
}

// The view counts only if its name is a valid identifier and the database has it. The fallback
// table name is returned unchecked, so callers test it before building SQL.
QString SubRowSource(const InputContext& ctx)
{
    const QString view = ctx.SubTableView.trimmed();
    db::Connection* c = Conn(ctx);
    if (!view.isEmpty() && db::IsSqlIdentifier(view) && c && (c->ViewExists(view) || c->TableExists(view)))
        return view;
    return ctx.SubTable.trimmed();
}

// Needs ctx.SubGrid to be set. Blanks count as empty but a "0" counts as content, so a stock-take
// line with nothing counted is still saved.
bool IsEmptySubRow(const InputContext& ctx, int row)
{
    const grid::GridModel& g = *ctx.SubGrid;
    const QString rel = SubRelField(ctx);
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        const QString key = g.ColKey(c);
        if (key.isEmpty() || IsBookKey(key, rel) || key.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0)
            continue;
        if (!g.TextMatrix(row, c).trimmed().isEmpty())
            return false;
    }
    return true;
}

Result LoadSubRows(InputContext& ctx)
{
    if (!ctx.SubGrid)
        return Result::Ok();
    // Amounts held for the former rows must not be written by a save of the rows loaded now.
    if (HeldEdits* h = Held(ctx, false))
        h->disposals.clear();
    grid::GridModel& g = *ctx.SubGrid;
    if (ctx.RecordID < 1 || ctx.SubTable.trimmed().isEmpty()) {
        if (g.Rows() > g.FixedRows())
            g.SetRows(g.FixedRows());
        return Result::Ok();
    }
    const QString source = SubRowSource(ctx);
    const QString rel = SubRelField(ctx);
    // Table and field names cannot be bound as parameters and are joined into the statement, hence
    // the identifier test first.
    if (!db::IsSqlIdentifier(source) || !db::IsSqlIdentifier(rel))
        return Result::Fail(QStringLiteral("子记录表名无效：") + source + QStringLiteral(".") + rel);
    db::Connection* c = Conn(ctx);
    const QString sql = QStringLiteral("Select * From ") + source + QStringLiteral(" Where ") + rel +
                        QStringLiteral("=? Order By ID");
    db::RecordsetPtr rs = c ? c->OpenRecordset(sql, {QVariant(qlonglong(ctx.RecordID))}) : nullptr;
    if (!rs) {
        const QString why = c ? c->LastError() : QStringLiteral("no connection");
        WriteErrorLog(kLog, QStringLiteral("LoadSubRows"), sql, why);
        return Result::Fail(QStringLiteral("子记录读取失败：") + why);
    }
    if (!LoadGridByRs(&g, rs.get(), true))
        return Result::Fail(QStringLiteral("子记录读取失败"));
    return Result::Ok();
}

namespace {

// A row the save inserted: its grid row and its new ID.
struct NewRow {
    // Stays valid until the IDs are shown because the save neither adds nor removes grid rows.
    int row;
    qlonglong id;
};

// The record's rows: deletes, updates and inserts; the new rows into added.
Result WriteRows(InputContext& ctx, db::Connection* c, std::vector<NewRow>& added)
{
    grid::GridModel& g = *ctx.SubGrid;
    const QString table = ctx.SubTable.trimmed();
    const QString relKey = SubRelField(ctx);
    if (!db::IsSqlIdentifier(table) || !db::IsSqlIdentifier(relKey))
        return Result::Fail(QStringLiteral("子记录表名无效：") + table + QStringLiteral(".") + relKey);

    // The table's fields, by an empty read.
    db::RecordsetPtr shape = c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (!shape)
        return Failed(c, table);
    QHash<QString, int> fields; // lower-case name to index
    for (int i = 0; i < shape->FieldCount(); ++i)
        fields.insert(shape->FieldName(i).toLower(), i);
    if (!fields.contains(relKey.toLower()) || !fields.contains(QStringLiteral("id")))
        return Result::Fail(QStringLiteral("子记录表") + table + QStringLiteral("没有字段") +
                            (fields.contains(QStringLiteral("id")) ? relKey : QStringLiteral("ID")));
    // From here on the table's own spelling is used in the SQL, whatever letter case ctx.RelField
    // has.
    const QString rel = shape->FieldName(fields.value(relKey.toLower()));

    std::vector<SavedCol> cols;
    QSet<QString> taken;
    // Pairs grid columns with table fields. When two keys differ only in case, such as "Memo" and
    // "memo", the first column wins; naming a field twice would break the statement.
    for (int col = g.FixedCols(); col < g.Cols(); ++col) {
        const QString key = g.ColKey(col).trimmed();
        const auto at = fields.constFind(key.toLower());
        if (key.isEmpty() || at == fields.constEnd() || IsBookKey(key, rel) || taken.contains(key.toLower()))
            continue;
        taken.insert(key.toLower());
        cols.push_back({col, shape->FieldName(*at), db::GetFieldKind(shape->FieldType(*at))});
    }
    // A table that keeps the rows' order gets the grid's when no column shows it.
    const bool writeOrder = fields.contains(QStringLiteral("orderno")) && !taken.contains(QStringLiteral("orderno")) &&
                            rel.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) != 0;
    const QString orderField = writeOrder ? shape->FieldName(fields.value(QStringLiteral("orderno"))) : QString();
    const int idCol = g.ColIndex(QStringLiteral("ID"));

    // The rows the table holds for the record now.
    QSet<qlonglong> stored;
    {
        db::RecordsetPtr ids = c->OpenRecordset(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ") + rel +
                                                    QStringLiteral("=?"),
                                                {QVariant(qlonglong(ctx.RecordID))});
        if (!ids)
            return Failed(c, table);
        for (; !ids->Eof(); ids->MoveNext())
            stored.insert(qlonglong(rt::Val(ids->Text(QStringLiteral("ID")))));
    }

    // The values follow the order of cols, with the position last if it is written; names below
    // must be built in the same order.
    struct RowWrite {
        int row;
        qlonglong id; // 0: a new row
        QVariantList values;
    };
    std::vector<RowWrite> updates, inserts;
    QSet<qlonglong> kept;
    int position = 0;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        // A skipped row never enters kept, so a stored row whose cells were all cleared is deleted
        // by this save.
        if (!IsDataRow(g, r) || IsEmptySubRow(ctx, r))
            continue;
        // Counts written rows only, so the order has no gaps: filled, empty, filled gives
        // positions 1 and 2.
        ++position;
        QVariantList values;
        values.reserve(int(cols.size()) + 1);
        for (const SavedCol& sc : cols)
            values << StoredValue(g.TextMatrix(r, sc.col), sc.kind);
        if (writeOrder)
            values << QVariant(position);
        const qlonglong id = idCol >= 0 ? qlonglong(rt::Val(g.TextMatrix(r, idCol))) : 0;
        // Each stored ID is updated at most once; a copied line with the same ID becomes a new
        // row. With 5 and 7 stored and the cells reading 5, 5, empty and 9, row 5 is updated,
        // three rows are inserted and 7 is deleted.
        if (id > 0 && stored.contains(id) && !kept.contains(id)) {
            kept.insert(id);
            updates.push_back({r, id, values});
        } else {
            inserts.push_back({r, 0, values});
        }
    }

    QStringList names;
    for (const SavedCol& sc : cols)
        names << sc.field;
    if (writeOrder)
        names << orderField;

    // Deletes, then updates, by ID; then the new rows.
    QList<qlonglong> gone(stored.begin(), stored.end());
    gone.erase(std::remove_if(gone.begin(), gone.end(), [&](qlonglong id) { return kept.contains(id); }), gone.end());
    std::sort(gone.begin(), gone.end());
    // The relation condition keeps the delete within this record even though the ID is already
    // given.
    const QString del = QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID=? And ") + rel + QStringLiteral("=?");
    for (qlonglong id : gone)
        if (!c->Execute(del, {QVariant(id), QVariant(qlonglong(ctx.RecordID))}))
            return Failed(c, del);

    // With no matching column the Set list would be empty, so updates are skipped; inserts still
    // run with the ID and relation alone.
    if (!names.isEmpty()) {
        QString upd = QStringLiteral("Update ") + table + QStringLiteral(" Set ");
        for (int i = 0; i < names.size(); ++i)
            upd += (i ? QStringLiteral(", ") : QString()) + names.at(i) + QStringLiteral("=?");
        upd += QStringLiteral(" Where ID=? And ") + rel + QStringLiteral("=?");
        std::sort(updates.begin(), updates.end(), [](const RowWrite& a, const RowWrite& b) { return a.id < b.id; });
        for (RowWrite& w : updates) {
            // Parameters are bound by position: the Set values first, then the two of the Where
            // clause.
            QVariantList p = w.values;
            p << QVariant(w.id) << QVariant(qlonglong(ctx.RecordID));
            if (!c->Execute(upd, p))
                return Failed(c, upd);
        }
    }

    if (!inserts.empty()) {
        // One call asks for the whole block and the loop counts up from its first ID: 101 for
        // three rows gives 101, 102 and 103.
        const int first = GetNewIDs(c, table, int(inserts.size()));
        if (first < 1)
            return Failed(c, QStringLiteral("GetNewIDs ") + table);
        QString ins = QStringLiteral("Insert Into ") + table + QStringLiteral(" (ID, ") + rel;
        QString marks = QStringLiteral("?, ?");
        for (const QString& n : names) {
            ins += QStringLiteral(", ") + n;
            marks += QStringLiteral(", ?");
        }
        ins += QStringLiteral(") Values (") + marks + QStringLiteral(")");
        qlonglong next = first;
        for (RowWrite& w : inserts) {
            w.id = next++;
            QVariantList p;
            p.reserve(w.values.size() + 2);
            p << QVariant(w.id) << QVariant(qlonglong(ctx.RecordID));
            p += w.values;
            if (!c->Execute(ins, p))
                return Failed(c, ins);
        }
    }

    // Filled only after every statement succeeded, so a failed save leaves the grid's ID cells
    // unchanged.
    for (const RowWrite& w : inserts)
        added.push_back({w.row, w.id});
    return Result::Ok();
}

}  // namespace

Result SaveSubRows(InputContext& ctx)
{
    if (!ctx.SubGrid)
        return Result::Ok();
    grid::GridModel& g = *ctx.SubGrid;
    db::Connection* c = Conn(ctx);
    if (!c)
        return Result::Fail(QStringLiteral("子记录保存失败：没有数据库连接"));
    std::vector<NewRow> added;
    // Without a record or sub-table the rows are skipped, yet held disposals below are still
    // written.
    if (ctx.RecordID >= 1 && !ctx.SubTable.trimmed().isEmpty())
        if (const Result r = WriteRows(ctx, c, added); !r)
            return r;

    // The disposal quantities held by the grid of a disposal sheet.
    HeldEdits* held = Held(ctx, false);
    // These go to the form's own table, ctx.TableName, not to ctx.SubTable. Coming after
    // WriteRows, a held amount prevails if both name the same row.
    if (ctx.GridType == 5106 && held && !held->disposals.empty()) {
        const QString own = ctx.TableName.trimmed();
        if (!db::IsSqlIdentifier(own))
            return Result::Fail(QStringLiteral("表名无效：") + own);
        const QString upd = QStringLiteral("Update ") + own + QStringLiteral(" Set AmountEx=? Where ID=?");
        for (const auto& [rowID, amount] : held->disposals)
            if (!c->Execute(upd, {QVariant(amount), QVariant(qlonglong(rowID))}))
                return Failed(c, upd);
    }

    // Everything is written: the grid shows the rows' IDs and their record.
    const int idCol = g.ColIndex(QStringLiteral("ID"));
    const int relCol = g.ColIndex(SubRelField(ctx));
    // If the caller rolls back afterwards, these IDs are not among the stored ones at the next
    // save, and the rows are inserted again under new IDs.
    for (const NewRow& w : added) {
        if (idCol >= 0)
            g.SetTextMatrix(w.row, idCol, QString::number(w.id));
        if (relCol >= 0)
            g.SetTextMatrix(w.row, relCol, QString::number(ctx.RecordID));
    }
    // The held disposals stay: a save the caller takes back later (a step
    // after this one failed) writes them again at the next save.

    // The quantities of each equipment a disposal row names, with the rows as stored.
    if (ctx.GridType == 5106) {
        // Must follow the writes, since the recalculation works from the stored rows. The last
        // argument 0 leaves no row out, unlike the check in ReadEquipment, which passes the row
        // being edited.
        const int objCol = g.ColIndex(QStringLiteral("ObjID"));
        if (objCol >= 0)
            for (int r = g.FixedRows(); r < g.Rows(); ++r)
                if (IsDataRow(g, r))
                    if (const long obj = long(rt::Val(g.TextMatrix(r, objCol))); obj > 0)
                        CalcEquipSBAmount(obj, 5106, 0);
    }
    return Result::Ok();
}

void DiscardSubRowEdits(InputContext& ctx)
{
    // Cleared here as well as in LoadSubRows, because a new record has no ID and the reload below
    // is skipped for it.
    if (HeldEdits* h = Held(ctx, false))
        h->disposals.clear();
    // The grid as the table holds it again (nothing was written meanwhile).
    if (ctx.SubGrid && ctx.RecordID > 0 && !ctx.SubTable.trimmed().isEmpty())
        LoadSubRows(ctx);
}

Result DeleteSelectedSubRows(InputContext& ctx)
{
    if (!ctx.SubGrid)
        return Result::Fail();
    grid::GridModel& g = *ctx.SubGrid;
    QString text;
    std::vector<int> rows;
    if (!ShowDelMsg(&g, text, 0, rows))
        return Result::Fail();
    std::sort(rows.begin(), rows.end());
    int removed = 0;
    // Works from the bottom up, as each removal shifts the rows below it: with 3 and 5 selected,
    // removing 3 first would make 5 point at the former row 6.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (IsDataRow(g, *it)) {
            const int idCol = g.ColIndex(QStringLiteral("ID"));
            // Drops the held amount with its row, so the next save does not update a record whose
            // line was taken out.
            if (ctx.GridType == 5106 && idCol >= 0)
                if (HeldEdits* h = Held(ctx, false))
                    h->disposals.erase(long(rt::Val(g.TextMatrix(*it, idCol))));
            // Changes the grid only; WriteRows deletes the record later because its ID is no
            // longer shown.
            g.RemoveItem(*it);
            ++removed;
        }
    // Column 0 numbers the rows.
    if (g.FixedCols() > 0)
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (IsDataRow(g, r))
                g.SetTextMatrix(r, 0, QString::number(r - g.FixedRows() + 1));
    return removed ? Result::Ok() : Result::Fail();
}

void HoldDisposal(InputContext& ctx, long rowID, double amount)
{
    // A line not saved yet has no ID that the later update could address.
    if (rowID < 1)
        return;
    if (HeldEdits* h = Held(ctx, true))
        h->disposals[rowID] = amount;
}

// Returns a copy in ascending row ID, the order of the map; empty when nothing is held.
std::vector<std::pair<long, double>> HeldDisposals(const InputContext& ctx)
{
    std::vector<std::pair<long, double>> out;
    if (HeldEdits* h = Held(ctx, false))
        for (const auto& [id, amount] : h->disposals)
            out.emplace_back(id, amount);
    return out;
}

}  // namespace inputsub
