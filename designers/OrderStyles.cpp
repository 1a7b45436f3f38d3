/*
 * Reads and writes bill types and their print styles in the system database; the functions work on
 * the connection handed in and keep no state between calls. ReadOrderStyle spreads the OrderStyle
 * rows over a fixed array indexed by FieldNo, and SaveOrderStyle goes the other way, asking
 * OrderFieldCode for a code per cell before it replaces the rows in one transaction. On a database
 * that lacks the table, EnsureOrderStyleTable has to run first or the style queries are refused. A
 * refused statement in a function returning Result comes back with the connection's last error
 * after the message.
 */
#include "designers/OrderStyles.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"

namespace {

// Reads the connection's current error, so it must be called straight after the refused call. In
// SaveOrderStyle the text is built before the local transaction object is destroyed, so the reason
// is picked up before that clean-up runs.
Result Failed(db::Connection& c, const QString& what)
{
    return Result::Fail(what + c.LastError());
}

// A column missing from the result and a Null value both come back as a null string, so callers
// can fill their fields without checking first.
QString TextOf(const db::Recordset& rs, const char* field)
{
    const int i = rs.FieldIndex(QLatin1String(field));
    if (i < 0)
        return {};
    const QVariant v = rs.Value(i);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

Result EnsureOrderStyleTable(db::Connection& sys)
{
    if (sys.TableExists(QStringLiteral("OrderStyle")))
        return Result::Ok();
    if (!sys.Execute(QStringLiteral("Create Table OrderStyle (OrderType INTEGER, FieldNo INTEGER, Title VARCHAR(100), "
                                    "Field VARCHAR(100), Code VARCHAR(50))")))
        return Failed(sys, QStringLiteral("单据样式表建立失败："));
    return Result::Ok();
}

Result ReadOrderTypes(db::Connection& sys, long businessType, QList<OrderTypeRow>& rows)
{
    // Cleared before the query, so a refused read leaves an empty list rather than the rows of the
    // area shown before.
    rows.clear();
    db::RecordsetPtr rs = sys.OpenRecordset(
        QStringLiteral("Select OrderType, Name, Caption, PreCode, RptFileName From OrderList Where BusinessType=? "
                       "Order By ID"),
        {qlonglong(businessType)});
    if (!rs)
        return Failed(sys, QStringLiteral("单据类型读取失败："));
    for (; !rs->Eof(); rs->MoveNext()) {
        OrderTypeRow r;
        r.orderType = long(rt::Val(TextOf(*rs, "OrderType")));
        r.name = TextOf(*rs, "Name");
        r.caption = TextOf(*rs, "Caption");
        r.preCode = TextOf(*rs, "PreCode");
        r.rptFileName = TextOf(*rs, "RptFileName");
        rows << r;
    }
    return Result::Ok();
}

bool OrderListColumnEditable(const QString& key)
{
    return key == QLatin1String("PreCode") || key == QLatin1String("Caption") || key == QLatin1String("RptFileName");
}

// Only a refused column or statement fails; the number of rows changed is not looked at, so an
// order type without a row still gives Ok.
Result SetOrderTypeValue(db::Connection& sys, long orderType, const QString& key, const QString& text)
{
    // The column name comes from this list only; the text is bound.
    if (!OrderListColumnEditable(key))
        return Result::Fail(QStringLiteral("单据类型的这一列不能修改：") + key);
    if (!sys.Execute(QStringLiteral("Update OrderList Set ") + key + QStringLiteral("=? Where OrderType=?"),
                     {text, qlonglong(orderType)}))
        return Failed(sys, QStringLiteral("单据类型保存失败："));
    return Result::Ok();
}

QString ReportBaseName(const QString& path)
{
    QString name = path;
    // Either separator may come last, and a missing one gives -1, which the maximum ignores. The
    // folder goes before the extension is looked for, so the dot in D:\v1.2\sales is not taken for
    // one.
    const int slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const int dot = name.lastIndexOf(u'.');
    // Only the last extension goes: a.b.tab gives a.b. A dot in first place is kept with its name,
    // so .tab stays .tab instead of becoming empty.
    if (dot > 0)
        name = name.left(dot);
    return name;
}

Result ReadOrderStyle(db::Connection& sys, long orderType, OrderStyleData& out)
{
    out = OrderStyleData();
    db::RecordsetPtr head =
        sys.OpenRecordset(QStringLiteral("Select Caption From OrderList Where OrderType=? Order By ID"),
                          {qlonglong(orderType)});
    if (!head)
        return Failed(sys, QStringLiteral("单据样式读取失败："));
    if (head->Eof())
        return Result::Ok();
    out.found = true;
    out.caption = TextOf(*head, "Caption");
    // Sized only once the bill type is known to exist, so cells is empty when found is false and
    // must not be indexed then.
    out.cells.resize(kStyleCells);
    db::RecordsetPtr rs = sys.OpenRecordset(
        QStringLiteral("Select FieldNo, Title, Field From OrderStyle Where OrderType=? Order By FieldNo"),
        {qlonglong(orderType)});
    if (!rs)
        return Failed(sys, QStringLiteral("单据样式读取失败："));
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString no = TextOf(*rs, "FieldNo");
        // A blank or non-numeric FieldNo is skipped before the conversion, so that it cannot end
        // up as cell 0. If two rows share a FieldNo, the one read later wins.
        if (!rt::IsNumeric(no))
            continue;
        const int n = int(rt::Val(no));
        if (n < 0 || n >= kStyleCells)
            continue;
        out.cells[n].title = TextOf(*rs, "Title");
        out.cells[n].field = TextOf(*rs, "Field");
    }
    return Result::Ok();
}

// "@Amount" looks up Amount, while a lone "@" becomes empty and returns Null without a query. Of
// several fields with the same name the one with the lowest ID counts, and its code is returned as
// text whatever the column's type.
QVariant OrderFieldCode(db::Connection& sys, long orderType, const QString& fieldText)
{
    QString name = fieldText;
    if (name.startsWith(u'@'))
        name.remove(0, 1);
    if (name.isEmpty())
        return {};
    db::RecordsetPtr rs = sys.OpenRecordset(
        QStringLiteral("Select Code From OrderField Where OrderType=? And Name=? Order By ID"),
        {qlonglong(orderType), name});
    if (!rs || rs->Eof())
        return {};
    const QVariant v = rs->Value(0);
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

Result SaveOrderStyle(db::Connection& sys, long orderType, const QString& caption, const QVector<StyleCell>& cells)
{
    if (!sys.IsOpen())
        return Result::Fail(QStringLiteral("系统数据库没有打开，单据样式没有保存。"));
    // The codes first: the look-ups are no part of the write.
    QVector<QVariant> codes(kStyleCells);
    // Covers all twelve positions whatever the caller passed: with 5 cells, codes 5 to 11 stay
    // Null, and cells beyond the twelfth are ignored.
    for (int n = 0; n < kStyleCells; ++n)
        codes[n] = n < cells.size() ? OrderFieldCode(sys, orderType, cells[n].field) : QVariant();

    db::Transaction tr(sys);
    if (!sys.Execute(QStringLiteral("Update OrderList Set OrderCaption=? Where OrderType=?"),
                     {caption, qlonglong(orderType)}))
        return Failed(sys, QStringLiteral("单据样式保存失败："));
    // Has to be read before the next statement, which would replace the count. Returning here
    // leaves the transaction uncommitted, so no style rows are written for an unknown bill type.
    if (sys.RowsAffected() < 1)
        return Result::Fail(QStringLiteral("单据类型") + QString::number(orderType) +
                            QStringLiteral("不存在，单据样式没有保存。"));
    if (!sys.Execute(QStringLiteral("Delete From OrderStyle Where OrderType=?"), {qlonglong(orderType)}))
        return Failed(sys, QStringLiteral("单据样式保存失败："));
    const QString insert =
        QStringLiteral("Insert Into OrderStyle (OrderType, FieldNo, Title, Field, Code) Values (?, ?, ?, ?, ?)");
    // Writes a row for blank cells too, so a saved style has the full run of FieldNo 0 to 11.
    for (int n = 0; n < kStyleCells; ++n) {
        const StyleCell cell = n < cells.size() ? cells[n] : StyleCell();
        if (!sys.Execute(insert, {qlonglong(orderType), n, cell.title, cell.field, codes[n]}))
            return Failed(sys, QStringLiteral("单据样式保存失败："));
    }
    if (!tr.Commit())
        return Failed(sys, QStringLiteral("单据样式保存失败："));
    return Result::Ok();
}
