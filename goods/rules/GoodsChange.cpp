/*
 * Carries a change or deletion of a goods row in Pub_CJB through to the tables that repeat its
 * code or texts. Each writing function opens one transaction and commits as its last database
 * step; those that reach beyond Pub_CJB ask a Layout first, so tables and columns the account set
 * lacks are passed over. UseOf decides whether a goods may be renamed or deleted. A failed
 * database step throws a Refusal, which the public function turns into a logged Result.
 */
#include "goods/rules/GoodsChange.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlFields.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QHash>
#include <QSet>
#include <cmath>

namespace {

const QString kGoods = QStringLiteral("Pub_CJB");

// A failed step: the reason of the database or of the rule, logged.
struct Refusal {
    // Has no base class, so a handler for std::exception does not catch it: every public function
    // that calls the helpers below needs its own Refusal handler.
    QString reason;
};

// The error text is copied before the stack unwinds, so whatever the end of the transaction does
// to the connection cannot replace it. The fallback keeps the reason from being empty.
[[noreturn]] void dbFail(db::Connection& c)
{
    throw Refusal{c.LastError().isEmpty() ? QStringLiteral("数据库操作失败") : c.LastError()};
}

// The columns of a table in lower case; none when the set lacks the table.
QSet<QString> Columns(db::Connection& c, const QString& table)
{
    QSet<QString> cols;
    // A missing table yields an empty set, so Has answers false for each of its columns and
    // callers need no separate test for the table.
    if (!c.TableExists(table))
        return cols;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (!rs)
        dbFail(c);
    for (int i = 0; i < rs->FieldCount(); ++i)
        cols.insert(rs->FieldName(i).toLower());
    rs->Close();
    return cols;
}

// The columns of the tables, read once per operation.
class Layout {
public:
    explicit Layout(db::Connection& c) : m_c(c) {}
    // The reference points into the hash, and reading another table may insert and move the
    // entries. Use it before the next call, as Has does, or copy the set.
    const QSet<QString>& Of(const QString& table)
    {
        auto it = m_cols.find(table);
        if (it == m_cols.end())
            it = m_cols.insert(table, Columns(m_c, table));
        return *it;
    }
    bool Has(const QString& table, const char* column) { return Of(table).contains(QString::fromLatin1(column).toLower()); }

private:
    db::Connection& m_c;
    QHash<QString, QSet<QString>> m_cols;
};

// The statement must name its result column N, since the value is read by that name. An empty
// result counts as 0.
long Count(db::Connection& c, const QString& sql, const QVariantList& params)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        dbFail(c);
    const long n = rs->Eof() ? 0 : long(rt::Val(rs->Text(QStringLiteral("N"))));
    rs->Close();
    return n;
}

void Exec(db::Connection& c, const QString& sql, const QVariantList& params, int* affected = nullptr)
{
    if (!c.Execute(sql, params))
        dbFail(c);
    // Added, not assigned: the caller starts the counter at 0 and gets the sum over all its
    // statements.
    if (affected)
        *affected += c.RowsAffected();
}

// A line uses the goods when it names the code as CLCode or, where the table has that column, as
// ParentCode. The second condition is added only then, because a statement naming an unknown
// column would fail.
GoodsUse UseOf(db::Connection& c, Layout& layout, const QString& code)
{
    GoodsUse use;
    for (const QString& table : GoodsLineTables()) {
        if (!layout.Has(table, "CLCode"))
            continue;
        QString sql = QStringLiteral("Select Count(*) As N From ") + table + QStringLiteral(" Where CLCode=?");
        QVariantList params{code};
        if (layout.Has(table, "ParentCode")) {
            sql += QStringLiteral(" Or ParentCode=?");
            params << code;
        }
        if (Count(c, sql, params) > 0)
            use.lineTables << table;
    }
    // Rows of the goods' own bill do not count: for goods A, a row with Code A under parent B
    // makes it a component, one under parent A does not. A null parent needs its own test, since
    // in SQL a comparison with null is never true.
    if (layout.Has(QStringLiteral("SC_BOM"), "Code"))
        use.bomComponent =
            Count(c, QStringLiteral("Select Count(*) As N From SC_BOM Where Code=? And (ParentCode Is Null Or ParentCode<>?)"),
                  {code, code}) > 0;
    return use;
}

// A stored value for the comparison: numbers as numbers, the rest as text.
bool SameValue(const QVariant& a, const QVariant& b)
{
    const auto numeric = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Float ||
               t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Bool;
    };
    // One numeric side is enough, so the text "12.50" equals the number 12.5. The tolerance is
    // relative above 1 and absolute below: two values near 1000000 may differ by 0.001, two near
    // 0.5 by 0.000000001.
    if (numeric(a) || numeric(b)) {
        const double x = rt::Val(rt::CStr(a));
        const double y = rt::Val(rt::CStr(b));
        return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::max(std::fabs(x), std::fabs(y)));
    }
    return rt::CStr(a) == rt::CStr(b);
}

// True when every column the record stores into the row is unchanged.
bool SameStored(clsMtl& stored, clsMtl& edited, const db::Recordset& rs)
{
    for (const MtlField& f : MtlFields()) {
        if (!f.key || !(f.uses & MtlStores) || !rs.HasField(QString::fromLatin1(f.key)))
            continue;
        // Compares what a write would put into the row, so a field's store function goes before
        // its get function. A field with neither gives two empty values and counts as unchanged.
        const auto value = [&](clsMtl& m) { return f.store ? f.store(m) : f.get ? f.get(m) : QVariant(); };
        if (!SameValue(value(stored), value(edited)))
            return false;
    }
    return true;
}

// The values of the goods' bill lines, for the columns the table keeps.
void SetLineValues(db::Connection& c, Layout& layout, const QString& code, const clsMtl& g, bool unitOnly,
                   int* affected)
{
    // The two lists do not overlap: a call with unitOnly false leaves the lines' Unit alone, and
    // one with true touches nothing else. The goods' Name goes into the column CLName.
    const QList<QPair<const char*, QString>> values =
        unitOnly ? QList<QPair<const char*, QString>>{{"Unit", g.Unit}}
                 : QList<QPair<const char*, QString>>{
                       {"CLName", g.Name}, {"XHType", g.XHType}, {"CodeEx", g.CodeEx}, {"PinPai", g.PinPai}, {"Color", g.Color}};
    for (const QString& table : GoodsLineTables()) {
        if (!layout.Has(table, "CLCode"))
            continue;
        QStringList sets;
        QVariantList params;
        for (const auto& [column, value] : values) {
            if (!layout.Has(table, column))
                continue;
            sets << QString::fromLatin1(column) + QStringLiteral("=?");
            params << value;
        }
        // Without a column to set the statement would have an empty Set clause, so the table is
        // skipped.
        if (sets.isEmpty())
            continue;
        // Parameters bind by position, so the code comes last, after the values of the Set clause.
        // Lines that name the goods only as ParentCode are not matched.
        params << code;
        Exec(c, QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(u',') +
                    QStringLiteral(" Where CLCode=?"),
             params, affected);
    }
}

Result Logged(const char* proc, const QString& reason)
{
    rt::Err().Set(rt::Error(rt::errDatabase, reason));
    WriteErrorLog("GoodsChange.", QString::fromLatin1(proc), QString(), reason);
    return Result::Fail(reason);
}

// Keeps the message short: ten codes show as the first eight and an ellipsis.
QString Listed(const QStringList& codes)
{
    QStringList shown = codes.mid(0, 8);
    if (codes.size() > 8)
        shown << QStringLiteral("…");
    return shown.join(QStringLiteral("、"));
}

} // namespace

// The names are joined into SQL text, where they cannot be bound, so the list must stay fixed in
// code. A table added here takes part in both the use check and the line update, provided it has a
// CLCode column.
const QStringList& GoodsLineTables()
{
    static const QStringList tables{QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_OrderCJB"),
                                    QStringLiteral("JXC_IOCKCJBAnti"), QStringLiteral("JXC_SQDetail"),
                                    QStringLiteral("SC_JGDetail"), QStringLiteral("SC_FYDetail"),
                                    QStringLiteral("SC_YSDetail")};
    return tables;
}

// Reads only, so no transaction is opened. The caller's use is assigned once all queries have
// succeeded and stays as it was on a failure.
Result FindGoodsUse(db::Connection& c, const QString& code, GoodsUse& use)
{
    try {
        Layout layout(c);
        use = UseOf(c, layout, code);
        return Result::Ok();
    } catch (const Refusal& r) {
        return Logged("FindGoodsUse", r.reason);
    }
}

Result SaveGoodsChange(db::Connection& c, const QString& oldCode, clsMtl& goods, GoodsChangeOutcome* outcome)
{
    // Filled locally and copied to the caller only on the two successful ways out, so a refusal
    // leaves the caller's outcome untouched.
    GoodsChangeOutcome out;
    try {
        const QString newCode = goods.Code.trimmed();
        if (newCode.isEmpty())
            return Result::Fail(QStringLiteral("商品编码不能为空！"));
        db::Transaction tr(c);
        // A goods with an ID is found by it even if its code has changed since oldCode was read;
        // oldCode finds the row only for a record without an ID.
        db::RecordsetPtr rs = goods.ID > 0
                                  ? c.OpenRecordset(QStringLiteral("Select * From Pub_CJB Where ID=?"), {goods.ID})
                                  : c.OpenRecordset(QStringLiteral("Select * From Pub_CJB Where Code=?"), {oldCode});
        if (!rs)
            dbFail(c);
        if (rs->Eof())
            return Result::Fail(QStringLiteral("商品[%1]已经不存在！").arg(oldCode));
        clsMtl stored;
        stored.Serial(true, *rs);
        // The code the row holds now, not oldCode, is the one the dependent tables are matched by
        // from here on.
        const QString was = stored.Code;
        // With nothing to store the function ends before any use query or write, and the outcome
        // goes back as it was created.
        if (SameStored(stored, goods, *rs)) {
            if (outcome)
                *outcome = out;
            return Result::Ok();
        }
        Layout layout(c);
        const GoodsUse use = UseOf(c, layout, was);
        out.inUse = use.InLines();
        out.codeChanged = newCode != was;
        if (out.codeChanged) {
            // A code another goods has, or that lines of a deleted goods
            // name, is never taken; a goods in use keeps its code.
            db::RecordsetPtr other =
                c.OpenRecordset(QStringLiteral("Select ID From Pub_CJB Where Code=?"), {newCode});
            if (!other)
                dbFail(c);
            const bool taken = !other->Eof();
            other->Close();
            if (taken)
                return Result::Fail(QStringLiteral("商品编码[%1]已经存在，请重新输入！").arg(newCode));
            if (out.inUse)
                return Result::Fail(QStringLiteral("商品[%1]已经有出入库或订单记录，不能修改商品编码！").arg(was));
            if (UseOf(c, layout, newCode).InLines())
                return Result::Fail(QStringLiteral("编码[%1]已经有出入库或订单记录，不能作为新的商品编码！").arg(newCode));
        }
        goods.Code = newCode;
        // A record found by its code takes over the row's ID, so that it names the row it is
        // stored into.
        if (goods.ID <= 0)
            goods.ID = stored.ID;
        // Serial only fills the fields of the current row; Update writes them. Testing the count
        // between the two keeps an incomplete row from being written.
        const int failed = goods.Serial(false, *rs);
        if (failed > 0)
            return Result::Fail(QStringLiteral("商品[%1]有%2项资料未能保存，可能是数据库字段长度不够").arg(newCode, QString::number(failed)));
        rs->Update();
        rs->Close();

        // Component rows of other goods' bills of materials.
        const QString bom = QStringLiteral("SC_BOM");
        // Done for an unchanged code too, since these rows repeat the name, unit and other texts.
        // When the code stays, Code is simply set to the value it had.
        if (layout.Has(bom, "Code")) {
            QStringList sets{QStringLiteral("Code=?")};
            QVariantList params{newCode};
            const QList<QPair<const char*, QString>> values{{"Name", goods.Name},     {"Unit", goods.Unit},
                                                            {"XHType", goods.XHType}, {"CodeEx", goods.CodeEx},
                                                            {"BarCode", goods.BarCode}};
            for (const auto& [column, value] : values)
                if (layout.Has(bom, column)) {
                    sets << QString::fromLatin1(column) + QStringLiteral("=?");
                    params << value;
                }
            params << was;
            Exec(c, QStringLiteral("Update SC_BOM Set ") + sets.join(u',') + QStringLiteral(" Where Code=?"), params);
        }
        // A goods in use was refused a new code above, so a renamed one has no bill lines to
        // update, and only the tables keyed by its code follow. The lines get new texts in the
        // other branch, where the code stayed.
        if (out.codeChanged) {
            if (layout.Has(bom, "ParentCode"))
                Exec(c, QStringLiteral("Update SC_BOM Set ParentCode=? Where ParentCode=?"), {newCode, was});
            if (layout.Has(QStringLiteral("Pub_CJPrice"), "Code"))
                Exec(c, QStringLiteral("Update Pub_CJPrice Set Code=? Where Code=?"), {newCode, was});
            if (layout.Has(QStringLiteral("JXC_CKCJB"), "CLCode")) {
                // The checks above found no goods and no bill line with the new code, so rows
                // under it are leftovers. They go first, so that the renamed rows do not end up
                // beside them.
                Exec(c, QStringLiteral("Delete From JXC_CKCJB Where CLCode=?"), {newCode});
                Exec(c, QStringLiteral("Update JXC_CKCJB Set CLCode=? Where CLCode=?"), {newCode, was});
            }
        } else if (out.inUse) {
            SetLineValues(c, layout, was, goods, false, &out.linesChanged);
        }
        if (!tr.Commit())
            dbFail(c);
        out.written = true;
        if (outcome)
            *outcome = out;
        return Result::Ok();
    } catch (const Refusal& r) {
        // Two handlers, because the types are unrelated: Refusal comes from the helpers of this
        // unit, rt::Error from the runtime, such as the record's arithmetic.
        return Logged("SaveGoodsChange", r.reason);
    } catch (const rt::Error& e) {
        return Logged("SaveGoodsChange", e.description());
    }
}

Result DeleteGoods(db::Connection& c, const QStringList& codes, QStringList* deleted)
{
    QStringList gone;
    try {
        db::Transaction tr(c);
        Layout layout(c);
        // The first loop only reads and the second deletes, so a single used code refuses the
        // whole list before anything is removed.
        QStringList used;
        QList<QPair<QString, QVariant>> rows; // code, ID
        for (const QString& code : codes) {
            if (code.isEmpty())
                continue;
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID From Pub_CJB Where Code=?"), {code});
            if (!rs)
                dbFail(c);
            // A code without a goods row is passed over without an error and does not appear in
            // deleted.
            if (rs->Eof())
                continue;
            rows << qMakePair(code, rs->Value(QStringLiteral("ID")));
            rs->Close();
            const GoodsUse use = UseOf(c, layout, code);
            // A goods' own bill of materials does not bar it and is deleted with it. Being a
            // component does, even when the parent is in the same list: with A in the bill of B,
            // choosing both is refused.
            if (use.InLines() || use.bomComponent)
                used << code;
        }
        if (!used.isEmpty())
            return Result::Fail(QStringLiteral("下列商品已经有单据记录或者是其它商品的物料清单组件，不能删除：") + Listed(used));
        for (const auto& [code, id] : rows) {
            Exec(c, QStringLiteral("Delete From Pub_CJB Where Code=?"), {code});
            if (layout.Has(QStringLiteral("SC_BOM"), "ParentCode"))
                Exec(c, QStringLiteral("Delete From SC_BOM Where ParentCode=?"), {code});
            if (layout.Has(QStringLiteral("Pub_CJPrice"), "Code"))
                Exec(c, QStringLiteral("Delete From Pub_CJPrice Where Code=?"), {code});
            if (layout.Has(QStringLiteral("JXC_CKCJB"), "CLCode"))
                Exec(c, QStringLiteral("Delete From JXC_CKCJB Where CLCode=?"), {code});
            // Pictures belong to the row's own ID; a row without one has none.
            const long objID = (id.isNull() || rt::CStr(id).isEmpty()) ? 0 : long(rt::Val(rt::CStr(id)));
            if (objID > 0 && layout.Has(QStringLiteral("Pub_CJImg"), "ObjID"))
                Exec(c, QStringLiteral("Delete From Pub_CJImg Where ObjID=?"), {qlonglong(objID)});
            gone << code;
        }
        if (!tr.Commit())
            dbFail(c);
        if (deleted)
            *deleted = gone;
        return Result::Ok();
    } catch (const Refusal& r) {
        return Logged("DeleteGoods", r.reason);
    }
}

// Copies the values stored in Pub_CJB, not those of a record in memory, into the bill lines, with
// all codes in one transaction. The count runs over codes and tables: 3 lines of one goods and 4
// of another give 7. It is handed out only after the commit.
Result SyncGoodsLines(db::Connection& c, const QStringList& codes, bool unitOnly, int* lines)
{
    int n = 0;
    try {
        db::Transaction tr(c);
        Layout layout(c);
        for (const QString& code : codes) {
            if (code.isEmpty())
                continue;
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Pub_CJB Where Code=?"), {code});
            if (!rs)
                dbFail(c);
            if (rs->Eof())
                continue;
            clsMtl g;
            g.Serial(true, *rs);
            rs->Close();
            SetLineValues(c, layout, code, g, unitOnly, &n);
        }
        if (!tr.Commit())
            dbFail(c);
        if (lines)
            *lines = n;
        return Result::Ok();
    } catch (const Refusal& r) {
        return Logged("SyncGoodsLines", r.reason);
    }
}

// Writes the goods row alone, found by ID: unlike SaveGoodsChange it neither tests a changed code
// nor carries anything into bill lines or other tables. A caller that changes the code or the
// texts repeated there needs SaveGoodsChange.
Result UpdateMtl(db::Connection& c, clsMtl& goods)
{
    try {
        db::Transaction tr(c);
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From Pub_CJB Where ID=?"), {goods.ID});
        if (!rs)
            dbFail(c);
        if (goods.ID <= 0 || rs->Eof())
            return Logged("UpdateMtl", QStringLiteral("商品[%1]已经不存在！").arg(goods.Code));
        const int failed = goods.Serial(false, *rs);
        if (failed > 0)
            return Logged("UpdateMtl",
                          QStringLiteral("商品[%1]有%2项资料未能保存，可能是数据库字段长度不够").arg(goods.Code, QString::number(failed)));
        rs->Update();
        rs->Close();
        if (!tr.Commit())
            dbFail(c);
        return Result::Ok();
    } catch (const Refusal& r) {
        return Logged("UpdateMtl", r.reason);
    } catch (const rt::Error& e) {
        return Logged("UpdateMtl", e.description());
    }
}
