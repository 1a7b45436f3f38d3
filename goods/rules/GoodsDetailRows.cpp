/*
 * Fills and edits the detail grids of a goods: its stock row in each warehouse the operator may
 * see, and single cells of its price rows. The grid functions first settle on a connection through
 * OpenDb, and both the warehouse list and the stock grid are cut down by the same data scope.
 * OpenStockRows adds missing rows in a transaction before it reads, so the grid shows one row for
 * a warehouse that never held the goods. Inside a transaction failures travel as exceptions and
 * are turned into a logged Result at the catch. UpgradeGoodsDetailTables prepares the columns,
 * picture table and index these rows rely on.
 */
#include "goods/rules/GoodsDetailRows.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "security/Permissions.h"

namespace {

const char* const kLog = "mdlGoodsDetail";

// A missing connection and a closed one both come back as null, so callers need a single test
// before they answer with NoSet.
db::Connection* OpenDb(db::Connection* on)
{
    db::Connection* c = on ? on : gDbAdo();
    return c && c->IsOpen() ? c : nullptr;
}

Result NoSet() { return Result::Fail(QStringLiteral("当前没有打开的帐套！")); }

// The warehouse statement with the operator's data scope.
Result WarehouseSql(QString& sql)
{
    Result err;
    const QString filter = GetGroupPermSql(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0, 0, &err);
    if (!err)
        return err;
    // With no scope filter the Where is left out altogether, since a bare Where would not parse.
    // ID settles the order of warehouses that share an OrderNo.
    sql = QStringLiteral("Select Name From JXC_CK") +
          (filter.trimmed().isEmpty() ? QString() : QStringLiteral(" Where ") + filter) +
          QStringLiteral(" Order By OrderNo, ID");
    return Result::Ok();
}

// Adds the stock row of the goods in the warehouse when it has none.
void EnsureStockRow(db::Connection& c, const QString& warehouse, const QString& code)
{
    // Raises instead of returning a Result, so it must run inside a try block that also holds the
    // transaction: the exception then leaves before Commit and the rows added so far are undone.
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select Count(*) As N From JXC_CKCJB Where CKName = ? And CLCode = ?"), {warehouse, code});
    if (!rs || rs->Eof())
        rt::Raise(rt::errDatabase, c.LastError());
    if (rt::Val(rs->Text(QStringLiteral("N"))) > 0)
        return;
    // ID is not named here because the database makes it. The zeros let the grid and SetStockLimit
    // find real values in a fresh row.
    if (!c.Execute(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                                  "Values (?, ?, 0, 0, 0)"),
                   {warehouse, code}))
        rt::Raise(rt::errDatabase, c.LastError());
}

Result Failed(const QString& proc, const QString& context)
{
    // Takes the reason from rt::Err(), so a catch block has to call rt::Err().Set(e) before it
    // comes here, or the text would belong to some earlier error.
    const QString why = rt::Err().Description;
    WriteErrorLog(kLog, proc, context, why);
    return Result::Fail(why);
}

} // namespace

Result ScopedWarehouses(QStringList& names, db::Connection* on)
{
    // Emptied before the first check, so a failed call leaves no names of an earlier one behind.
    names.clear();
    db::Connection* c = OpenDb(on);
    if (!c)
        return NoSet();
    QString sql;
    if (const Result r = WarehouseSql(sql); !r)
        return r;
    db::RecordsetPtr rs = c->OpenRecordset(sql);
    if (!rs) {
        WriteErrorLog(kLog, QStringLiteral("ScopedWarehouses"), sql, c->LastError());
        return Result::Fail(c->LastError());
    }
    for (; !rs->Eof(); rs->MoveNext())
        names << rs->Text(QStringLiteral("Name"));
    return Result::Ok();
}

Result OpenStockRows(const QString& code, db::RecordsetPtr& rs, db::Connection* on)
{
    // Dropped first, so that after a failure the caller holds no recordset of the goods shown
    // before.
    rs.reset();
    db::Connection* c = OpenDb(on);
    if (!c)
        return NoSet();
    QStringList warehouses;
    if (const Result r = ScopedWarehouses(warehouses, c); !r)
        return r;
    try {
        // One transaction spans all the warehouses: if the third of five inserts fails, the first
        // two go as well. It ends with the try block, before the grid's recordset is opened.
        db::Transaction tr(*c);
        for (const QString& w : warehouses)
            EnsureStockRow(*c, w, code);
        if (!tr.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        return Failed(QStringLiteral("LoadProp"), code);
    }
    // The rows of the warehouses in scope, in warehouse order.
    QString sql;
    if (const Result r = WarehouseSql(sql); !r)
        return r;
    Result err;
    // The scope is built again on k.ID because the statement below joins two tables that both have
    // an ID column, where a plain ID would be ambiguous.
    const QString filter = GetGroupPermSql(QStringLiteral("JXC_CK"), QStringLiteral("k.ID"), 0, 0, 0, &err);
    if (!err)
        return err;
    // The join runs from the warehouses, so a stock row whose CKName matches no warehouse in scope
    // is not listed, even though it carries the goods' code.
    const QString stmt =
        QStringLiteral("Select s.CKName, s.ID, s.CLCode, s.Amount, s.UpAmount, s.DownAmount, s.Remark "
                       "From JXC_CK k Inner Join JXC_CKCJB s On s.CKName = k.Name "
                       "Where s.CLCode = ?") +
        (filter.trimmed().isEmpty() ? QString() : QStringLiteral(" And ") + filter) +
        QStringLiteral(" Order By k.OrderNo, k.ID");
    rs = c->OpenRecordset(stmt, {code});
    if (!rs) {
        WriteErrorLog(kLog, QStringLiteral("LoadProp"), stmt, c->LastError());
        return Result::Fail(c->LastError());
    }
    return Result::Ok();
}

Result SetStockLimit(const QStringList& codes, const QString& warehouse, const QString& column, double value,
                     db::Connection* on)
{
    // Checked before any connection is looked for, because the column name ends up in the
    // statement text, where it cannot be bound like a value.
    if (column.compare(QStringLiteral("UpAmount"), Qt::CaseInsensitive) != 0 &&
        column.compare(QStringLiteral("DownAmount"), Qt::CaseInsensitive) != 0)
        return Result::Fail(QStringLiteral("只能修改库存上限和下限！"));
    if (warehouse.isEmpty())
        return Result::Fail(QStringLiteral("请选择仓库！"));
    db::Connection* c = OpenDb(on);
    if (!c)
        return NoSet();
    // The name put into the statement is one of these two literals and not the caller's text, so
    // "upamount" is written as UpAmount.
    const QString col = column.compare(QStringLiteral("UpAmount"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("UpAmount")
                            : QStringLiteral("DownAmount");
    QStringList sorted = codes;
    // Empty codes and repeats are dropped: "A", "", "A" becomes just "A". The call is refused only
    // when nothing remains.
    sorted.removeAll(QString());
    sorted.removeDuplicates();
    if (sorted.isEmpty())
        return Result::Fail(QStringLiteral("表格上方还未选择货品！"));
    // Stock rows are touched by goods, then warehouse.
    sorted.sort();
    try {
        db::Transaction tr(*c);
        for (const QString& code : sorted) {
            // The row has to exist before the update: an Update that matches no row is no database
            // error, so the limit would be lost without a word.
            EnsureStockRow(*c, warehouse, code);
            if (!c->Execute(QStringLiteral("Update JXC_CKCJB Set ") + col +
                                QStringLiteral(" = ? Where CKName = ? And CLCode = ?"),
                            {value, warehouse, code}))
                rt::Raise(rt::errDatabase, c->LastError());
        }
        // Commit can fail on its own, so it is tested like a statement. Only after it do the
        // limits of all the codes stand.
        if (!tr.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        return Failed(QStringLiteral("grdProp_ValidateEdit"), warehouse);
    }
    return Result::Ok();
}

Result PriceCellDate(const QString& text, QDate& day)
{
    day = QDate();
    const QString t = text.trimmed();
    // The text is cut at the first space: "2026/3/1 8:05" gives the day part "2026/3/1" and the
    // time part "8:05". Without a space the time part is empty, which is accepted.
    const QString datePart = t.section(u' ', 0, 0).section(u'T', 0, 0);
    const QString timePart = t.mid(datePart.size()).trimmed();
    // The first form that yields a real calendar day wins. "2026.3.1" passes on the third, while
    // "2026-02-30" fits none and leaves day invalid.
    for (const char* form : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d"}) {
        day = QDate::fromString(datePart, QLatin1String(form));
        if (day.isValid())
            break;
    }
    // The time is only checked and then dropped: "2026/3/1 8:05" gives 2026-03-01, but "2026/3/1
    // 25:00" is refused because there is no such hour.
    const bool timeOk = timePart.isEmpty() || QTime::fromString(timePart, QStringLiteral("H:mm:ss")).isValid() ||
                        QTime::fromString(timePart, QStringLiteral("H:mm")).isValid();
    if (!day.isValid() || !timeOk) {
        day = QDate();
        return Result::Fail(QStringLiteral("【") + t + QStringLiteral("】不是有效的日期，请输入如 2026-01-31 的日期！"));
    }
    // Both ends belong to the range: 1900-01-01 and 2099-12-31 pass, 2100-01-01 does not. day is
    // made null again on refusal, so a caller cannot go on with a day that was turned down.
    if (day < QDate(1900, 1, 1) || day > QDate(2099, 12, 31)) {
        day = QDate();
        return Result::Fail(QStringLiteral("日期必须在 1900-01-01 至 2099-12-31 之间！"));
    }
    return Result::Ok();
}

Result SetPriceCell(long id, const QString& column, const QString& text, db::Connection* on)
{
    db::Connection* c = OpenDb(on);
    if (!c)
        return NoSet();
    // The column is one of the table's own, by the table's spelling.
    db::RecordsetPtr shape = c->OpenRecordset(QStringLiteral("Select * From Pub_CJPrice Where 1=-1"));
    if (!shape)
        return Result::Fail(c->LastError());
    // The query above returns no rows and serves only for its columns. An unknown name gives a
    // negative index, and ID is refused because it is the key the update finds the row by.
    const int index = shape->FieldIndex(column);
    if (index < 0 || column.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
        return Result::Fail(QStringLiteral("价格信息没有可修改的列[") + column + QStringLiteral("]！"));
    // From here on the table's own spelling is used, so the caller's text never becomes part of
    // the statement.
    const QString name = shape->FieldName(index);
    QVariant value = text;
    // Kind 1 is handled as a number and kind 2 as a date; for any other kind the text is bound
    // exactly as typed, spaces included.
    const int kind = db::GetFieldKind(shape->FieldType(index));
    if (kind == 1) {
        bool ok = false;
        // The whole trimmed text must convert: " 2 " gives 2, while "12a" and an empty text fail.
        // An emptied numeric cell is therefore refused and does not turn into 0.
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            return Result::Fail(QStringLiteral("请输入数字！"));
        value = v;
    } else if (kind == 2) {
        QDate day;
        // Blank text binds a null value, which clears the date. Otherwise the day is stored at
        // midnight, without the time that was typed.
        if (text.trimmed().isEmpty())
            value = QVariant();
        else if (const Result r = PriceCellDate(text, day); !r)
            return r;
        else
            value = QDateTime(day, QTime(0, 0));
    }
    if (!c->Execute(QStringLiteral("Update Pub_CJPrice Set ") + name + QStringLiteral(" = ? Where ID = ?"),
                    {value, qlonglong(id)})) {
        WriteErrorLog(kLog, QStringLiteral("grdProp_ValidateEdit"), name, c->LastError());
        return Result::Fail(c->LastError());
    }
    // The statement also succeeds when no row has the ID, for instance after another station
    // deleted it, so the count decides whether the cell was really written.
    if (c->RowsAffected() < 1)
        return Result::Fail(QStringLiteral("价格记录已不存在！"));
    return Result::Ok();
}

Result UpgradeGoodsDetailTables(db::Connection& c)
{
    if (!c.IsOpen())
        return NoSet();
    QString first;
    // A failed step does not stop the later ones. Only the first reason is kept, and it also
    // serves as the sign of failure at the end.
    auto step = [&](const QString& sql) {
        if (!c.TryExecute(sql) && first.isEmpty())
            first = c.LastError();
    };
    if (c.TableExists(QStringLiteral("SC_BOM"))) {
        db::RecordsetPtr shape = c.OpenRecordset(QStringLiteral("Select * From SC_BOM Where 1=-1"));
        const QList<std::pair<const char*, const char*>> columns{{"BarCode", "VARCHAR(50)"},    {"CodeEx", "VARCHAR(50)"},
                                                                 {"CusText1", "VARCHAR(100)"}, {"CusText2", "VARCHAR(100)"},
                                                                 {"CusText3", "VARCHAR(100)"}};
        // Only columns the table lacks are added, which lets the upgrade run again on a set that
        // already has some or all of them.
        for (const auto& [name, type] : columns)
            if (shape && !shape->HasField(QString::fromLatin1(name)))
                step(QStringLiteral("Alter Table SC_BOM Add %1 %2").arg(QLatin1String(name), QLatin1String(type)));
    }
    if (c.TableExists(QStringLiteral("Pub_CJPrice"))) {
        db::RecordsetPtr shape = c.OpenRecordset(QStringLiteral("Select * From Pub_CJPrice Where 1=-1"));
        for (const char* name : {"BeginDate", "EndDate"})
            if (shape && !shape->HasField(QString::fromLatin1(name)))
                step(QStringLiteral("Alter Table Pub_CJPrice Add %1 DATETIME").arg(QLatin1String(name)));
    }
    // The index is made only together with the table; a Pub_CJImg that exists is taken as it
    // stands.
    if (!c.TableExists(QStringLiteral("Pub_CJImg"))) {
        step(QStringLiteral("Create Table Pub_CJImg (ID INTEGER, ObjID INTEGER DEFAULT 0, GroupID INTEGER DEFAULT 0, "
                            "FileName VARCHAR(255), FilePath VARCHAR(255), ContB BLOB, Remark VARCHAR(255))"));
        step(QStringLiteral("Create Index Pub_CJImg_ObjID On Pub_CJImg (ObjID)"));
    }
    if (c.TableExists(QStringLiteral("JXC_CKCJB"))) {
        // Counts the warehouse and goods pairs held more than once. Two rows for the same pair
        // give N = 1, and the index is not tried because the database would refuse it.
        db::RecordsetPtr twice = c.OpenRecordset(QStringLiteral(
            "Select Count(*) As N From (Select CKName, CLCode From JXC_CKCJB Group By CKName, CLCode Having Count(*) > 1) T"));
        if (twice && !twice->Eof() && rt::Val(twice->Text(QStringLiteral("N"))) == 0)
            c.TryExecute(QStringLiteral("Create Unique Index JXC_CKCJB_CKCL On JXC_CKCJB (CKName, CLCode)")); // there already: fine
    }
    if (!first.isEmpty()) {
        WriteErrorLog(kLog, QStringLiteral("UpgradeGoodsDetailTables"), {}, first);
        return Result::Fail(first);
    }
    return Result::Ok();
}
