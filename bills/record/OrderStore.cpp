/*
 * Stores bill headers and keeps two things in step with them: the stock rows and the totals of the
 * vendor or customer named in the header. Saves go through addEditOrder to insertHeader or
 * updateHeader; DelOrder and VoidOrder first read the stored row, because stock, lines and totals
 * follow what is stored, not what the record says. These paths move a PartyShare in or out of the
 * totals. They stop at the first failed statement without undoing earlier ones, so the caller's
 * transaction has to cover the whole call. RebuildPartyTotals opens its own transaction and sums
 * the bills anew.
 */
#include "bills/record/OrderStore.h"
#include "bills/SysLog.h"
#include "bills/record/BillTxn.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "goods/rules/MtlStock.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimals.h"
#include "platform/runtime/Error.h"
#include "records/Attachments.h"
#include "trees/GroupTree.h"

#include <QHash>
#include <QMap>
#include <functional>
#include <tuple>

namespace {

// The columns that related-bill execution alone writes: a header save never
// takes them from the record. A new header starts with them at 0 / empty; an
// updated one keeps what is stored.
struct DerivedColumn {
    // Compared without regard to case, so it matches whatever case the database reports for the
    // column.
    const char* name;
    // True gives a new header an empty string in this column, false gives it the number 0.
    bool text;
};
constexpr DerivedColumn kDerived[] = {
    {"YSFMoney", false}, {"YTMoney", false}, {"FlagF", false}, {"DDState", true}, {"AmountExec", false},
};

// Copies one derived column back into the record after a save, so that the record shows what the
// table holds. Numbers pass through text and Val; a name matching no branch changes nothing.
void putDerived(clsOrder& order, const QString& column, const QVariant& value)
{
    if (column.compare(QLatin1String("YSFMoney"), Qt::CaseInsensitive) == 0)
        order.YSFMoney = rt::Val(value.toString());
    else if (column.compare(QLatin1String("YTMoney"), Qt::CaseInsensitive) == 0)
        order.YTMoney = rt::Val(value.toString());
    else if (column.compare(QLatin1String("FlagF"), Qt::CaseInsensitive) == 0)
        order.FlagF = long(rt::Val(value.toString()));
    else if (column.compare(QLatin1String("DDState"), Qt::CaseInsensitive) == 0)
        order.DDState = value.toString();
}

// Callers test for an empty table name before they build any SQL, since the name is joined into
// the statement text and cannot be bound.
Result noTable(long orderType)
{
    return Result::Fail(QStringLiteral("单据类型[%1]没有单据表").arg(orderType), rt::errInvalidCall);
}

// ------------------------------------------------------------ party totals

// The bill types whose headers count in a vendor's or a customer's totals.
bool vendorStock(long t) { return t == 31 || t == 33; }
// The same types stand as literals in the SQL of UpdateCrmInfoByOrder and rebuildParties. A type
// added here but not there would be counted on saving and dropped again by the next full sum.
bool customerStock(long t) { return t == 41 || t == 48 || t == 42; }

// What one stored header counts in its party's totals: TotalJE takes the
// stock bills' TotalPrice * InOutType (a customer's signed the other way),
// TotalYSFMoney the money bills' TotalPrice (71 a vendor's, 81 a
// customer's); a party is found by the header's CustomerCode and its
// Vender or Customer; from data version 11 a void bill (or one without a
// FlagE) counts nothing. The same rule as UpdateCrmInfoByOrder's sums.
struct PartyShare {
    // False means that the bill adds nothing, and the other fields are then not to be used.
    bool counts = false;
    // Selects the table: true for Pub_Vender, false for Pub_Customer.
    bool vendor = false;
    // Both together find the party's row; a code alone is not enough.
    QString code, name;
    // One bill fills at most one of the two: je for a stock bill, money for a money bill. A
    // difference built by applyPartyChange uses the same fields.
    double je = 0, money = 0;
};

// The header's values by column name (the row as stored or as written).
using HeaderValue = std::function<QVariant(const char*)>;

// Covers a stored Null as well as a column the table lacks, for which valuesOf gives an invalid
// value.
bool noValue(const QVariant& v) { return v.isNull() || !v.isValid(); }

// Works on a lookup function instead of a recordset, so that one rule serves the stored row, the
// edited row and the row as it would be once void. It writes nothing; applyPartyShare does that.
PartyShare partyShareOf(const HeaderValue& value)
{
    PartyShare p;
    const long t = long(rt::Val(value("OrderType").toString()));
    const bool vStock = vendorStock(t), cStock = customerStock(t);
    const bool vMoney = t == 71, cMoney = t == 81;
    if (!vStock && !cStock && !vMoney && !cMoney)
        return p;
    // The sums in SQL use "FlagE > -1", which leaves Null out too, hence the test for a missing
    // value beside the one for -1.
    if (DataVersion().DBVer > 10) {
        const QVariant flag = value("FlagE");
        if (noValue(flag) || rt::Val(flag.toString()) <= -1)
            return p;
    }
    const QVariant code = value("CustomerCode");
    const QVariant name = value((vStock || vMoney) ? "Vender" : "Customer");
    // SQL equality never matches Null, so a header without a code or name could find no party row.
    // An empty string is a value and passes.
    if (noValue(code) || noValue(name))
        return p;
    p.counts = true;
    p.vendor = vStock || vMoney;
    p.code = code.toString();
    p.name = name.toString();
    const double price = rt::Val(value("TotalPrice").toString());
    // A customer's bill of type 41 with TotalPrice 200 and InOutType -1 gives -1 * 200 * -1 = 200;
    // a vendor's bill of type 31 with 200 and 1 gives 200 as well. Goods moving the other way come
    // out negative.
    if (vStock || cStock)
        p.je = (vStock ? 1 : -1) * price * rt::Val(value("InOutType").toString());
    else
        p.money = price;
    return p;
}

// Adds sign x the share to its party's row (held by the update itself).
Result applyPartyShare(db::Connection& c, const PartyShare& p, int sign)
{
    // Rounding comes before the test for zero, so a tiny floating remainder left by subtracting
    // two equal amounts causes no write.
    const double je = rt::RoundAway(sign * p.je, rt::kMoneyScale);
    const double money = rt::RoundAway(sign * p.money, rt::kMoneyScale);
    // A bill outside the totals, or one that changes no amount, ends here without touching the
    // party's row.
    if (!p.counts || (je == 0 && money == 0))
        return Result::Ok();
    const QString table = p.vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
    const QVariantList key{p.code, p.name};
    // All right-hand sides of an Update see the values from before it, so TotalWSFMoney cannot use
    // the new TotalJE and adds the shares again; that is why je and money are bound twice. With
    // 500 and 200 stored, a je of 100 gives TotalJE 600, TotalYSFMoney 200 and TotalWSFMoney 600 -
    // 200 = 400. Coalesce lets a Null total start from 0.
    if (c.Kind() == db::KindServer) {
        // The server adds in the statement, under the row's lock.
        if (!c.Execute(QStringLiteral("Update ") + table +
                           QStringLiteral(" Set TotalJE = Coalesce(TotalJE, 0) + ?, TotalYSFMoney = Coalesce(TotalYSFMoney, 0) "
                                          "+ ?, TotalWSFMoney = (Coalesce(TotalJE, 0) + ?) - (Coalesce(TotalYSFMoney, 0) + ?) "
                                          "Where Code = ? And Name = ?"),
                       QVariantList{je, money, je, money} + key))
            return DbFail(c, QStringLiteral("更新往来单位[%1]的金额").arg(p.name));
        return Result::Ok();
    }
    // The file engine has no typed "+": its one writer reads the totals and
    // writes the sums, at the money scale.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select ID, TotalJE, TotalYSFMoney From ") + table +
                                              QStringLiteral(" Where Code = ? And Name = ?"),
                                          key);
    if (!rs)
        return DbFail(c, QStringLiteral("更新往来单位[%1]的金额").arg(p.name));
    // The rows are collected and the recordset closed before the first Update, so that no reader
    // is open on the table being written.
    QList<std::tuple<QVariant, double, double>> rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows.push_back({rs->Value(QStringLiteral("ID")), rt::Val(rs->Text(QStringLiteral("TotalJE"))),
                        rt::Val(rs->Text(QStringLiteral("TotalYSFMoney")))});
    rs.reset();
    for (const auto& [id, oldJE, oldMoney] : rows) {
        const double newJE = rt::RoundAway(oldJE + je, rt::kMoneyScale);
        const double newMoney = rt::RoundAway(oldMoney + money, rt::kMoneyScale);
        QVariantList params{newJE, newMoney, rt::RoundAway(newJE - newMoney, rt::kMoneyScale)};
        // When several rows share code and name, each is written by its ID. With totals 100 and
        // 300 and a je of 50 they become 150 and 350; written by the shared key, both would end at
        // 350.
        const bool one = rows.size() == 1;
        params += one ? key : QVariantList{id};
        if (!c.Execute(QStringLiteral("Update ") + table +
                           QStringLiteral(" Set TotalJE = ?, TotalYSFMoney = ?, TotalWSFMoney = ? Where ") +
                           (one ? QStringLiteral("Code = ? And Name = ?") : QStringLiteral("ID = ?")),
                       params))
            return DbFail(c, QStringLiteral("更新往来单位[%1]的金额").arg(p.name));
    }
    return Result::Ok();
}

// The change of one header's count in the totals: the old share out, the new in.
Result applyPartyChange(db::Connection& c, const PartyShare& before, const PartyShare& after)
{
    // For an unchanged party one write of the difference is enough: 300 before and 250 after gives
    // -50. If the amounts are equal too, the difference is 0 and applyPartyShare writes nothing.
    if (before.counts && after.counts && before.vendor == after.vendor && before.code == after.code &&
        before.name == after.name) {
        PartyShare d = after;
        d.je = after.je - before.je;
        d.money = after.money - before.money;
        return applyPartyShare(c, d, 1);
    }
    // The party changed, or one side does not count. The old party loses its share and the new one
    // gains its own; a side that does not count is skipped inside applyPartyShare.
    if (Result r = applyPartyShare(c, before, -1); !r)
        return r;
    return applyPartyShare(c, after, 1);
}

// The returned function holds a reference to the recordset and reads its current values, so it
// gives stored values before Serial and the record's values after it. It must not be used once the
// recordset is reset.
HeaderValue valuesOf(const db::Recordset& rs)
{
    return [&rs](const char* column) {
        const QString col = QString::fromLatin1(column);
        return rs.HasField(col) ? rs.Value(col) : QVariant();
    };
}

// Only headers in this table move stock rows; for the others the stock steps are skipped.
bool isStockHeader(const QString& table) { return table.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0; }

// A refused header write: the number held by another bill of the table, or
// the database's reason.
Result refusedWrite(db::Connection& c, const clsOrder& order, const QString& why, bool stored = false)
{
    // If the lookup itself fails, taken is not trusted and the caller gets the database's own
    // reason from the first failure.
    bool taken = false;
    Result found = Result::Ok();
    if (!stored) {
        found = FindOrderCode(&c, order.OrderType(), order.Code, taken);
    } else {
        // a stored bill holds its own number: only another row counts
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Code From ") + GetOrderTableName(order.OrderType()) +
                                                  QStringLiteral(" Where Code = ? And Not (OrderType = ? And ID = ?)"),
                                              QVariantList{order.Code, qlonglong(order.OrderType()), qlonglong(order.ID)});
        found = rs ? Result::Ok() : Result::Fail(c.LastError());
        taken = rs && !rs->Eof();
    }
    // The separate error number lets a caller tell a number in use, which another number can cure,
    // from other database failures.
    if (found && taken)
        return Result::Fail(QStringLiteral("单据编号[%1]已被其他单据使用").arg(order.Code), errOrderCodeTaken);
    return Result::Fail(QStringLiteral("保存单据[%1]失败：%2").arg(order.Code, why), rt::errDatabase);
}

// Writes the new row first, then lets lines already stored count as stock, then adds the party's
// share. The record gets its ID and its reset derived fields only after the row is stored, so a
// refused write leaves order.ID as it was.
Result insertHeader(db::Connection& c, clsOrder& order, const QString& table, bool* linesStored = nullptr)
{
    // GetNewID takes the table's identifier lock, held to the end of the bill's transaction.
    const int id = GetNewID(&c, table);
    if (id <= 0)
        return DbFail(c, QStringLiteral("取新单据ID"));
    // The condition matches no row: the recordset is opened for its columns alone, to take the new
    // row.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=2"));
    if (!rs)
        return DbFail(c, QStringLiteral("打开单据表"));
    rs->AddNew();
    // With false the record is written into the row; GetOrderInfo passes true for the other
    // direction. ID, OrderType and the derived columns are set afterwards, so that they win over
    // whatever Serial put there.
    order.Serial(false, *rs);
    rs->SetValue(QStringLiteral("ID"), id);
    if (rs->HasField(QStringLiteral("OrderType")))
        rs->SetValue(QStringLiteral("OrderType"), qlonglong(order.OrderType()));
    for (const DerivedColumn& d : kDerived) {
        const QString col = QString::fromLatin1(d.name);
        if (rs->HasField(col))
            rs->SetValue(col, d.text ? QVariant(QString()) : QVariant(0));
    }
    // Taken while the new row is still in the recordset, which is closed before the totals are
    // updated. It reflects the values as written, not the record's fields.
    const PartyShare share = partyShareOf(valuesOf(*rs));
    QString why;
    // The pending row is dropped before refusedWrite looks for another bill with the same number.
    if (!rs->TryUpdate(&why)) {
        rs->CancelUpdate();
        return refusedWrite(c, order, why);
    }
    rs.reset();
    order.ID = id;
    // Lines already stored under the number start to count with their header.
    if (isStockHeader(table)) {
        // Tells the caller whether lines were found under this number. PutBillStockIn runs only if
        // there are some, since a header alone moves nothing.
        bool stored = true;
        if (Result r = BillLinesStored(c, order.Code, stored); !r)
            return r;
        if (stored)
            if (Result r = PutBillStockIn(c, order.Code); !r)
                return r;
        if (linesStored)
            *linesStored = stored;
    }
    if (Result r = applyPartyShare(c, share, 1); !r)
        return r;
    // Brings the record in line with the starting values just stored, in case it was filled from
    // another bill and still carries that bill's amounts.
    for (const DerivedColumn& d : kDerived)
        putDerived(order, QString::fromLatin1(d.name), d.text ? QVariant(QString()) : QVariant(0));
    return Result::Ok();
}

// updateHeader asks this for each column of the row, to keep these columns out of its Update.
bool isDerived(const QString& column)
{
    for (const DerivedColumn& d : kDerived)
        if (column.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Null and invalid count as the same absence of a value, so Null against Null is no change, while
// Null against 0 or an empty string is one and gets written.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull() || !a.isValid() || !b.isValid())
        return (a.isNull() || !a.isValid()) == (b.isNull() || !b.isValid());
    return a == b;
}

// The record's columns go into the stored row of its type and ID by one
// bound statement naming both (only the columns whose values it changes);
// the derived columns stay as stored and come back into the record.
Result updateHeader(db::Connection& c, clsOrder& order, const QString& table)
{
    // Bound to the select here and appended again behind the values of the Update, so both name
    // the same row.
    const QVariantList key{qlonglong(order.OrderType()), qlonglong(order.ID)};
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where OrderType = ? And ID = ?"), key);
    if (!rs)
        return DbFail(c, QStringLiteral("打开单据"));
    if (rs->Eof())
        return Result::Fail(QStringLiteral("单据[%1]已不存在，可能已被其他用户删除").arg(order.Code));
    // A void bill has already given up its stock and lines, so an edit is refused before anything
    // is written. An empty FlagE reads as 0 and passes.
    if (rs->HasField(QStringLiteral("FlagE")) && long(rt::Val(rs->Text(QStringLiteral("FlagE")))) == -1)
        return Result::Fail(QStringLiteral("单据[%1]已作废，不能修改").arg(order.Code));
    const int count = rs->FieldCount();
    // A copy by column index, made before Serial overwrites the row's values; the comparison below
    // needs both versions.
    QVariantList stored;
    for (int i = 0; i < count; ++i)
        stored << rs->Value(i);
    const PartyShare before = partyShareOf(valuesOf(*rs));
    // The number before the edit. Stock has to be taken out under it, because order.Code may
    // already hold a new one.
    const QString storedCode = rs->HasField(QStringLiteral("Code")) ? rs->Text(QStringLiteral("Code")) : order.Code;
    const long id = order.ID;
    // Used only to turn the record into column values. The edited row is never saved through the
    // recordset: its values are compared, the edit is cancelled, and the Update below writes the
    // differences.
    order.Serial(false, *rs);
    QStringList sets;
    QVariantList params;
    QList<QPair<QString, QVariant>> kept;
    // Whether the write changes which of the bill's lines count as stock.
    bool movesLines = false;
    // Sorts the columns into kept ones and changed ones. If TotalPrice goes from 100 to 120 and
    // nothing else differs, sets holds "TotalPrice = ?" and params holds 120. The two lists must
    // grow together, as the placeholders are filled by position.
    for (int i = 0; i < count; ++i) {
        const QString col = rs->FieldName(i);
        if (isDerived(col)) {
            kept << qMakePair(col, stored[i]);
            continue;
        }
        if (col.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        const QVariant v = rs->Value(i);
        if (sameValue(stored[i], v))
            continue;
        sets << col + QStringLiteral(" = ?");
        params << v;
        // Lines are tied to the header by its number, and its type and void mark also bear on
        // whether they count; other columns leave the stock alone.
        for (const char* name : {"Code", "OrderType", "FlagE"})
            if (col.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                movesLines = true;
    }
    // Has to be read before CancelUpdate, which drops the edited values.
    const PartyShare after = partyShareOf(valuesOf(*rs));
    if (rs->EditPending())
        rs->CancelUpdate();
    rs.reset();
    // Puts back the ID held from before Serial, so that the record still names the row it was
    // loaded for.
    order.ID = id;
    movesLines = movesLines && isStockHeader(table);
    // The order matters: out under the old number while the old header is stored, then the Update,
    // then in under the new number. For a bill renamed from A1 to A2, the stock leaves under A1
    // and returns under A2.
    if (movesLines)
        if (Result r = TakeBillStockOut(c, storedCode); !r)
            return r;
    // Nothing changed means no statement at all; the steps after it still run and find no
    // difference.
    if (!sets.isEmpty()) {
        params += key;
        if (!c.TryExecute(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" Where OrderType = ? And ID = ?"),
                          params))
            return refusedWrite(c, order, c.LastError(), true);
    }
    // Runs after the Update, so the lines are counted by the header as it now stands.
    if (movesLines)
        if (Result r = PutBillStockIn(c, order.Code); !r)
            return r;
    // Gives the record the stored derived values, replacing any it carried, since those were not
    // written.
    for (const auto& [col, value] : kept)
        putDerived(order, col, value);
    // The party totals: the header's count as stored out, as written in.
    return applyPartyChange(c, before, after);
}

// Reads one integer column of an OrderList row: false when its value is no whole number.
bool readLong(db::Recordset& rs, const char* column, long& out)
{
    // A column the table lacks leaves the caller's value in place and is no error.
    const QString col = QString::fromLatin1(column);
    if (!rs.HasField(col))
        return true;
    bool ok = false;
    const QString text = rs.Text(col).trimmed();
    const double v = text.toDouble(&ok);
    // Empty text fails the conversion too, so a blank column raises here, where readNumber would
    // give 0. InitOrderInfo catches the error, and the columns after this one are not read.
    if (!ok)
        rt::Raise(rt::errTypeMismatch, QStringLiteral("OrderList.%1 的值[%2]不是整数").arg(col, text));
    out = long(v);
    return true;
}

// The further columns read as numbers whatever they hold (empty gives 0).
void readNumber(db::Recordset& rs, const char* column, long& out)
{
    const QString col = QString::fromLatin1(column);
    if (rs.HasField(col))
        out = long(rt::Val(rs.Text(col)));
}

// Like readNumber, leaves the output as it was when the table has no such column.
void readText(db::Recordset& rs, const char* column, QString& out)
{
    const QString col = QString::fromLatin1(column);
    if (rs.HasField(col))
        out = rs.Text(col);
}

} // namespace

// Reads one row of OrderList from the system database, not from the open account set. Returns
// false without logging when the ID is unknown; errors are caught here, put into rt::Err and
// logged, so they do not reach the caller.
bool InitOrderInfo(long id, OrderListRow& row)
{
    bool found = false;
    try {
        db::Connection* sys = gDbSys();
        if (!sys)
            rt::Raise(rt::errObjectRequired, QStringLiteral("系统数据库没有打开"));
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select * From OrderList Where ID = ?"), {qlonglong(id)});
        if (!rs)
            rt::Raise(rt::errDatabase, sys->LastError());
        if (rs->Eof())
            return false;
        // Set before the columns are read: an error in one of them is logged but still returns
        // true, with the row filled up to that column. The order of the reads therefore decides
        // which fields keep the caller's values.
        found = true;
        readLong(*rs, "ChildGridType", row.ChildGridType);
        readText(*rs, "Caption", row.Caption);
        readLong(*rs, "SoftID", row.SoftID);
        readLong(*rs, "InOutType", row.InOutType);
        readNumber(*rs, "RelGridType", row.RelGridType);
        readText(*rs, "PreCode", row.PreCode);
        readText(*rs, "RptFileName", row.RptFileName);
        readText(*rs, "ParentPath", row.ParentPath);
        readText(*rs, "Format", row.Format);
        readNumber(*rs, "ID", row.ID);
        readNumber(*rs, "OrderType", row.OrderType);
        readText(*rs, "Name", row.Name);
        readText(*rs, "OrderCaption", row.OrderCaption);
        readNumber(*rs, "BusinessType", row.BusinessType);
        readNumber(*rs, "GridType", row.GridType);
        readText(*rs, "TableName", row.TableName);
        readText(*rs, "TableProp", row.TableProp);
        readText(*rs, "TableGroup", row.TableGroup);
        readText(*rs, "TableGroupEx", row.TableGroupEx);
        readText(*rs, "TableSubView", row.TableSubView);
        return true;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("mdlJXC", QStringLiteral("InitOrderInfo"));
    return found;
}

// Finds the bill by type and by the number in order.Code, not by ID. A missing bill gives an Ok
// result with found false and leaves the record unchanged; a failed result means that the query
// could not be made.
Result GetOrderInfo(db::Connection& c, clsOrder& order, long orderType, bool& found)
{
    found = false;
    const QString table = GetOrderTableName(orderType);
    if (table.isEmpty())
        return noTable(orderType);
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where OrderType = ? And Code = ?"),
                        QVariantList{qlonglong(orderType), order.Code});
    if (!rs)
        return DbFail(c, QStringLiteral("读取单据"));
    if (rs->Eof())
        return Result::Ok();
    order.Serial(true, *rs);
    found = true;
    return Result::Ok();
}

// The form for callers without a connection: it uses the current account set. False stands for
// both "not found" and "failed"; only a failure sets rt::Err and writes to the log.
bool GetOrderInfo(clsOrder& order, long orderType)
{
    db::Connection* c = gDbAdo();
    bool found = false;
    Result r = c ? GetOrderInfo(*c, order, orderType, found) : Result::Fail(QStringLiteral("当前没有打开的帐套"));
    if (!r) {
        // A result without an error number is recorded as a database error, so that rt::Err does
        // not hold 0 after a failure.
        rt::Err().Set(rt::Error(r.number ? r.number : rt::errDatabase, r.reason));
        WriteErrorLog("mdlJXC", QStringLiteral("GetOrderInfo"));
        return false;
    }
    return found;
}

namespace {

// The common path of the add and edit functions. It checks table and number before any write, and
// writes the log entry only when the header and all that follows from it have been stored.
Result addEditOrder(db::Connection& c, clsOrder& order, int mode, bool* linesStored)
{
    const QString table = GetOrderTableName(order.OrderType());
    if (table.isEmpty())
        return noTable(order.OrderType());
    // A number of blanks alone is refused too, but a number with blanks around it is passed on
    // untrimmed.
    if (order.Code.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("单据编号不能为空"));
    Result r;
    try {
        // Mode 2 inserts; every other value updates, EditOrder passing 3. The number goes into the
        // conditions that find lines and notes.
        r = mode == 2 ? insertHeader(c, order, table, linesStored) : updateHeader(c, order, table);
    } catch (const rt::Error& e) {
        // An rt::Error raised on the way becomes a failed result with its number kept, so callers
        // have one way of failing to handle.
        r = Result::Fail(QStringLiteral("保存单据[%1]失败：%2").arg(order.Code, e.description()), e.number());
    }
    if (!r)
        return r;
    AddLogInfo(c, order, mode == 2 ? QStringLiteral("增加操作") : QStringLiteral("修改操作"));
    return Result::Ok();
}

} // namespace

Result AddEditOrder(db::Connection& c, clsOrder& order, int mode) { return addEditOrder(c, order, mode, nullptr); }

Result AddNewOrder(db::Connection& c, clsOrder& order) { return addEditOrder(c, order, 2, nullptr); }

Result AddNewOrder(db::Connection& c, clsOrder& order, bool& linesStored)
{
    // insertHeader sets this for stock headers only, so for other bills, and after a save that
    // fails early, it stays true.
    linesStored = true;
    return addEditOrder(c, order, 2, &linesStored);
}

Result EditOrder(db::Connection& c, clsOrder& order) { return AddEditOrder(c, order, 3); }

// An empty number exists nowhere and is answered without a query. The record's own stored row is
// not excluded here, so a saved bill finds itself.
Result IsExistOrder(db::Connection& c, const clsOrder& order, bool& exists)
{
    exists = false;
    if (order.Code.isEmpty())
        return Result::Ok();
    return FindOrderCode(&c, order.OrderType(), order.Code, exists);
}

// False can also mean that the check failed; the reason is then in rt::Err and in the log,
// together with the number.
bool IsExistOrder(const clsOrder& order)
{
    db::Connection* c = gDbAdo();
    bool exists = false;
    Result r = c ? IsExistOrder(*c, order, exists) : Result::Fail(QStringLiteral("当前没有打开的帐套"));
    if (!r) {
        rt::Err().Set(rt::Error(r.number ? r.number : rt::errDatabase, r.reason));
        WriteErrorLog("mdlJXC", QStringLiteral("IsExistOrder"), order.Code);
        return false;
    }
    return exists;
}

namespace {

// The review notes of the bill: written with its type, or (older rows) without one.
const QString kAuthOfBill =
    QStringLiteral(" From JXC_OrderAuth Where BillCode = ? And (OrderType = ? Or OrderType = 0 Or OrderType Is Null)");

// The number stored with the bill of the record's type and ID: its lines and
// notes are found by it, whatever the record's own Code says by now; with
// what the header counts in its party's totals, as stored and once void.
Result storedCode(db::Connection& c, const QString& table, const clsOrder& order, QString& code,
                  PartyShare* share = nullptr, PartyShare* voided = nullptr)
{
    // The whole row is read because partyShareOf needs more than the number: type, party, amounts
    // and void mark.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table +
                                              QStringLiteral(" Where OrderType = ? And ID = ?"),
                                          QVariantList{qlonglong(order.OrderType()), qlonglong(order.ID)});
    if (!rs)
        return DbFail(c, QStringLiteral("读取单据[%1]").arg(order.Code));
    if (rs->Eof())
        return Result::Fail(QStringLiteral("单据[%1]已不存在，可能已被其他用户删除").arg(order.Code));
    code = rs->Text(QStringLiteral("Code"));
    const HeaderValue stored = valuesOf(*rs);
    if (share)
        *share = partyShareOf(stored);
    // Reads the stored row again, but answers -1 for FlagE. From data version 11 the result counts
    // nothing; below that the mark is not looked at, so it equals the stored share and voiding
    // leaves the totals alone.
    if (voided)
        *voided = partyShareOf([&](const char* column) {
            return qstrcmp(column, "FlagE") == 0 ? QVariant(-1) : stored(column);
        });
    return Result::Ok();
}

} // namespace

// Removes the header with its lines, notes and attachment rows. The stored number and share are
// read first, since nothing could supply them once the header is gone. A failure returns at once,
// with the earlier deletes left to the caller's transaction.
Result DelOrder(db::Connection& c, clsOrder& order)
{
    const QString table = GetOrderTableName(order.OrderType());
    if (table.isEmpty())
        return noTable(order.OrderType());
    const QString lines = GetOrderDetailTableName(order.OrderType());
    QString code;
    PartyShare share;
    if (Result r = storedCode(c, table, order, code, &share); !r)
        return r;
    // What the bill's lines moved leaves the kept stock rows with them.
    if (isStockHeader(table))
        if (Result r = TakeBillStockOut(c, code); !r)
            return r;
    // Type and ID name the row; lines and notes are then deleted by the stored number, and
    // attachments by the ID.
    if (!c.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where OrderType = ? And ID = ?"),
                   QVariantList{qlonglong(order.OrderType()), qlonglong(order.ID)}))
        return DbFail(c, QStringLiteral("删除单据[%1]").arg(order.Code));
    // The row was there when storedCode read it, so no row affected means that another user
    // removed it in between.
    if (c.RowsAffected() == 0)
        return Result::Fail(QStringLiteral("单据[%1]已不存在，可能已被其他用户删除").arg(order.Code));
    // Some types have no line table, and then there is nothing to delete.
    if (!lines.isEmpty() &&
        !c.Execute(QStringLiteral("Delete From ") + lines + QStringLiteral(" Where BillCode = ?"), QVariantList{code}))
        return DbFail(c, QStringLiteral("删除单据[%1]的明细").arg(order.Code));
    if (!c.Execute(QStringLiteral("Delete") + kAuthOfBill, QVariantList{code, qlonglong(order.OrderType())}))
        return DbFail(c, QStringLiteral("删除单据[%1]的审批意见").arg(order.Code));
    // The bill's attachment rows go with it (the files on disk stay).
    if (const QString files = AttachTableOf(table); c.TableExists(files) &&
        !c.Execute(QStringLiteral("Delete From ") + files + QStringLiteral(" Where ObjID = ?"), QVariantList{qlonglong(order.ID)}))
        return DbFail(c, QStringLiteral("删除单据[%1]的附件").arg(order.Code));
    // Takes out the share as it was stored. Edits in the record that were never saved do not
    // count: with 300 stored and 350 in the record, 300 leaves the totals.
    if (Result r = applyPartyShare(c, share, -1); !r)
        return r;
    AddLogInfo(c, order, QStringLiteral("删除操作"));
    return Result::Ok();
}

// Keeps the bill's rows but marks header and lines with -1. Stock is taken out before the mark is
// set, in the same order as in DelOrder. Notes and attachments stay.
Result VoidOrder(db::Connection& c, clsOrder& order)
{
    const QString table = GetOrderTableName(order.OrderType());
    if (table.isEmpty())
        return noTable(order.OrderType());
    const QString lines = GetOrderDetailTableName(order.OrderType());
    QString code;
    PartyShare share, voided;
    if (Result r = storedCode(c, table, order, code, &share, &voided); !r)
        return r;
    if (isStockHeader(table))
        if (Result r = TakeBillStockOut(c, code); !r)
            return r;
    if (!c.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set FlagE = -1 Where OrderType = ? And ID = ?"),
                   QVariantList{qlonglong(order.OrderType()), qlonglong(order.ID)}))
        return DbFail(c, QStringLiteral("作废单据[%1]").arg(order.Code));
    if (c.RowsAffected() == 0)
        return Result::Fail(QStringLiteral("单据[%1]已不存在，可能已被其他用户删除").arg(order.Code));
    // Lines carry their own mark in EditFlag and are found by the stored number, so a number
    // changed only in the record does not miss them.
    if (!lines.isEmpty() &&
        !c.Execute(QStringLiteral("Update ") + lines + QStringLiteral(" Set EditFlag = -1 Where BillCode = ?"),
                   QVariantList{code}))
        return DbFail(c, QStringLiteral("作废单据[%1]的明细").arg(order.Code));
    // From data version 11 a stored share of 300 against a void one that counts nothing takes 300
    // out. A bill already void has no share on either side, so its amount is not taken out twice.
    if (Result r = applyPartyChange(c, share, voided); !r)
        return r;
    // The record is marked only after all writes succeeded, so a failed call leaves it as it was.
    order.FlagE = -1;
    AddLogInfo(c, order, QStringLiteral("作废操作"));
    return Result::Ok();
}

// Sums all bills of the party again and overwrites its totals, where a save only adds a
// difference. It reads the stored bills, so the order passed in counts only if its header is
// already saved; from the record come just the type, code and party name.
Result UpdateCrmInfoByOrder(db::Connection& c, const clsOrder& order)
{
    const long type = order.OrderType();
    const bool vendor = type == 31 || type == 33 || type == 71;
    const bool customer = type == 41 || type == 42 || type == 48 || type == 81;
    if (!vendor && !customer)
        return Result::Ok();
    const QString partyTable = vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
    const QString nameColumn = vendor ? QStringLiteral("Vender") : QStringLiteral("Customer");
    const QString name = vendor ? order.Vender : order.Customer;
    // Shared by both sums, so that stock and money bills follow the same party and void rule. Its
    // two placeholders stand last, behind the type parameter of the money query.
    const QString party = QStringLiteral(" And CustomerCode = ? And ") + nameColumn + QStringLiteral(" = ?") +
                          (DataVersion().DBVer > 10 ? QStringLiteral(" And FlagE > -1") : QString());
    const QString stockTypes = vendor ? QStringLiteral("OrderType In (31, 33)") : QStringLiteral("OrderType In (41, 48, 42)");
    // Customers' stock sums are turned round: goods out at InOutType -1 sum to -200 and are stored
    // as 200. With 150 in money bills, TotalWSFMoney is 200 - 150 = 50.
    const double sign = vendor ? 1 : -1;

    // The party's row is held first: a station summing at the same time
    // waits for this transaction and then counts its bill too.
    const QVariantList partyKey{order.CustomerCode, name};
    // Setting the column to itself changes no value; the statement is there for the lock it takes
    // on the row. Placed after the sums, it would let two stations each miss the other's bill.
    if (!c.Execute(QStringLiteral("Update ") + partyTable +
                       QStringLiteral(" Set TotalJE = TotalJE Where Code = ? And Name = ?"),
                   partyKey))
        return DbFail(c, QStringLiteral("更新往来单位[%1]的金额").arg(name));
    double stock = 0, money = 0;
    if (!SumOf(c, QStringLiteral("Select Sum(TotalPrice * InOutType) As S From JXC_IOCK Where ") + stockTypes + party,
               {order.CustomerCode, name}, stock) ||
        !SumOf(c, QStringLiteral("Select Sum(TotalPrice) As S From JXC_SFB Where OrderType = ?") + party,
               {qlonglong(vendor ? 71 : 81), order.CustomerCode, name}, money))
        return DbFail(c, QStringLiteral("统计往来单位[%1]的金额").arg(name));
    // Sums of stored money, kept to the places the database keeps of money.
    stock = rt::RoundAway(sign * stock, rt::kMoneyScale);
    money = rt::RoundAway(money, rt::kMoneyScale);
    if (!c.Execute(QStringLiteral("Update ") + partyTable +
                       QStringLiteral(" Set TotalJE = ?, TotalYSFMoney = ?, TotalWSFMoney = ? Where Code = ? And Name = ?"),
                   QVariantList{stock, money, rt::RoundAway(stock - money, rt::kMoneyScale), order.CustomerCode, name}))
        return DbFail(c, QStringLiteral("更新往来单位[%1]的金额").arg(name));
    return Result::Ok();
}

namespace {

// The totals the bills give every party of one table, keyed as the database
// compares codes and names (without regard to case).
using PartyKey = QPair<QString, QString>;
// Used both for filling the sums and for looking them up; a key built in another way would miss
// its party.
PartyKey partyKey(const QString& code, const QString& name) { return qMakePair(code.toCaseFolded(), name.toCaseFolded()); }

// Expects the columns C, N and S. False means that the query failed, and the reason stays with the
// connection.
bool sumByParty(db::Connection& c, const QString& sql, const QVariantList& params, QHash<PartyKey, double>& out)
{
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    if (!rs)
        return false;
    // Adds instead of assigning, since the database may group "ab" and "AB" apart while both give
    // one key here: 100 and 50 become 150. Groups without a code or name belong to no party and
    // are passed over.
    for (; !rs->Eof(); rs->MoveNext())
        if (!rs->Value(QStringLiteral("C")).isNull() && !rs->Value(QStringLiteral("N")).isNull())
            out[partyKey(rs->Text(QStringLiteral("C")), rs->Text(QStringLiteral("N")))] += rt::Val(rs->Text(QStringLiteral("S")));
    return true;
}

// Handles one of the two party tables: two grouped queries give the sums, then each party's row is
// compared with them. With checkOnly it only reports. The differences are collected in either
// case, and diffs receives them after the writes have succeeded.
Result rebuildParties(db::Connection& c, bool vendor, bool checkOnly, QList<PartyDiff>* diffs)
{
    const QString table = vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
    const QString name = vendor ? QStringLiteral("Vender") : QStringLiteral("Customer");
    const QString counted = DataVersion().DBVer > 10 ? QStringLiteral(" And FlagE > -1") : QString();
    const QString group = QStringLiteral(" Group By CustomerCode, ") + name;
    QHash<PartyKey, double> stock, money;
    if (!sumByParty(c,
                    QStringLiteral("Select CustomerCode As C, ") + name +
                        QStringLiteral(" As N, Sum(TotalPrice * InOutType) As S From JXC_IOCK Where ") +
                        (vendor ? QStringLiteral("OrderType In (31, 33)") : QStringLiteral("OrderType In (41, 48, 42)")) +
                        counted + group,
                    {}, stock) ||
        !sumByParty(c,
                    QStringLiteral("Select CustomerCode As C, ") + name +
                        QStringLiteral(" As N, Sum(TotalPrice) As S From JXC_SFB Where OrderType = ?") + counted + group,
                    {qlonglong(vendor ? 71 : 81)}, money))
        return DbFail(c, QStringLiteral("统计往来单位的金额"));
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney From ") + table +
                        QStringLiteral(" Order By ID"));
    if (!rs)
        return DbFail(c, QStringLiteral("读取往来单位"));
    QList<PartyDiff> found;
    const auto money4 = [](double v) { return rt::RoundAway(v, rt::kMoneyScale); };
    for (; !rs->Eof(); rs->MoveNext()) {
        const PartyKey key = partyKey(rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("Name")));
        PartyDiff d;
        d.vendor = vendor;
        d.id = long(rt::Val(rs->Text(QStringLiteral("ID"))));
        d.code = rs->Text(QStringLiteral("Code"));
        d.name = rs->Text(QStringLiteral("Name"));
        // A party without bills is not in the hash and gets 0, so old totals left on its row show
        // up as a difference.
        d.totalJE = money4((vendor ? 1 : -1) * stock.value(key));
        d.totalYSF = money4(money.value(key));
        // Derived from the two rounded totals, so that the stored three always agree with each
        // other at the money scale.
        d.totalWSF = money4(d.totalJE - d.totalYSF);
        // Stored values are rounded the same way before the exact comparison; otherwise a floating
        // remainder would be reported as a difference.
        d.storedJE = money4(rt::Val(rs->Text(QStringLiteral("TotalJE"))));
        d.storedYSF = money4(rt::Val(rs->Text(QStringLiteral("TotalYSFMoney"))));
        d.storedWSF = money4(rt::Val(rs->Text(QStringLiteral("TotalWSFMoney"))));
        // Val reads Null as 0, so a Null total would look equal to a computed 0. This flag still
        // lists the row, and the update then replaces Null with 0.
        const bool blank = rs->Value(QStringLiteral("TotalJE")).isNull() ||
                           rs->Value(QStringLiteral("TotalYSFMoney")).isNull() ||
                           rs->Value(QStringLiteral("TotalWSFMoney")).isNull();
        if (blank || d.totalJE != d.storedJE || d.totalYSF != d.storedYSF || d.totalWSF != d.storedWSF)
            found << d;
    }
    // The reader is closed before the updates to the same table begin.
    rs.reset();
    if (!checkOnly)
        for (const PartyDiff& d : found)
            if (!c.Execute(QStringLiteral("Update ") + table +
                               QStringLiteral(" Set TotalJE = ?, TotalYSFMoney = ?, TotalWSFMoney = ? Where ID = ?"),
                           QVariantList{d.totalJE, d.totalYSF, d.totalWSF, qlonglong(d.id)}))
                return DbFail(c, QStringLiteral("更新往来单位[%1]的金额").arg(d.name));
    // Appends, because the caller runs this once for vendors and once for customers with the same
    // list.
    if (diffs)
        *diffs += found;
    return Result::Ok();
}

} // namespace

// Checks or renews the totals of all vendors and customers in one transaction, so both tables
// change together or not at all. The list is cleared first and holds only this run's differences.
// With checkOnly nothing is updated and no table lock is taken.
Result RebuildPartyTotals(db::Connection& c, bool checkOnly, QList<PartyDiff>* diffs)
{
    if (diffs)
        diffs->clear();
    db::Transaction t(c);
    if (!c.InTransaction())
        return DbFail(c);
    // Server: the party rows are taken first, so no save changes a total
    // between the reading and the writing.
    if (!checkOnly && c.Kind() == db::KindServer &&
        (!c.Execute(QStringLiteral("Lock Table Pub_Vender In Share Row Exclusive Mode")) ||
         !c.Execute(QStringLiteral("Lock Table Pub_Customer In Share Row Exclusive Mode"))))
        return DbFail(c);
    // Vendors go first, in the order in which the tables were locked. A failure returns before
    // Commit, so a finished vendor pass is not kept alone.
    for (bool vendor : {true, false})
        if (Result r = rebuildParties(c, vendor, checkOnly, diffs); !r)
            return r;
    // diffs is already filled by now, so after a failed commit it lists changes that were not
    // stored; callers have to look at the result first.
    if (!t.Commit())
        return DbFail(c);
    return Result::Ok();
}
