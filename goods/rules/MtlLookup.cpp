#include "goods/rules/MtlLookup.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "lookup/Lists.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

// The statement's rows; nullptr (why holding the reason) when it fails.
// Inside a transaction of the caller's it runs on a level of its own, so
// that a refused look-up takes nothing of the caller's work with it and
// leaves the transaction usable.
db::RecordsetPtr openRows(db::Connection& c, const QString& sql, const QVariantList& params, QString* why = nullptr)
{
    if (!c.InTransaction()) {
        db::RecordsetPtr rs = c.OpenRecordset(sql, params, 300);
        if (!rs && why)
            *why = c.LastError();
        return rs;
    }
    // A savepoint also inside a transaction kept whole.
    db::WholeTransaction level(c);
    db::RecordsetPtr rs = c.OpenRecordset(sql, params, 300);
    if (rs && level.Commit())
        return rs;
    if (why)
        *why = c.LastError();
    return nullptr;
}

// The first row of the statement on the open set; nullptr when the set is
// closed, the statement fails or it gives no row.
db::RecordsetPtr firstRow(const QString& sql, const QVariantList& params)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return nullptr;
    db::RecordsetPtr rs = openRows(*c, sql, params);
    if (!rs || rs->RecordCount() < 1)
        return nullptr;
    rs->MoveFirst();
    return rs;
}

// As firstRow, of several rows the one of the smallest ID when the rows
// have one: the engines give rows in no fixed order (a server one moves a
// row it has just written to the end), and a look-up must find the same row
// each time.
db::RecordsetPtr leastIDRow(const QString& sql, const QVariantList& params)
{
    db::RecordsetPtr rs = firstRow(sql, params);
    if (!rs || rs->RecordCount() < 2 || !rs->HasField(QStringLiteral("ID")))
        return rs;
    int at = -1;
    double least = 0;
    for (int i = 0; !rs->Eof(); ++i, rs->MoveNext()) {
        const QString v = rt::CStr(rs->Value(QStringLiteral("ID")));
        if (v.isEmpty())
            continue;
        const double id = rt::Val(v);
        if (at < 0 || id < least) {
            at = i;
            least = id;
        }
    }
    rs->SetAbsolutePosition(at < 0 ? 1 : at + 1);
    return rs;
}

// The first field of the first row, as text; empty when there is none.
QString firstText(const QString& sql, const QVariantList& params)
{
    try {
        db::RecordsetPtr rs = firstRow(sql, params);
        return rs ? rt::CStr(rs->Value(0)) : QString();
    } catch (...) {
        return QString();
    }
}

// A new record loaded from the first row of "table Where field = value".
clsMtlPtr loadByField(const QString& value, const QString& table, const QString& field)
{
    auto m = std::make_shared<clsMtl>();
    if (!db::IsSqlIdentifier(table) || !db::IsSqlIdentifier(field))
        return m;
    try {
        db::RecordsetPtr rs = leastIDRow(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + field +
                                           QStringLiteral(" = ?"),
                                       {value});
        if (!rs)
            return m;
        m->Serial(true, *rs);
        m->MoneyType = gstrLocalMoney();
    } catch (...) {
    }
    return m;
}

int priceKind()
{
    try {
        return rt::CLng(SysSetting().DftPriceType);
    } catch (...) {
        return 0;
    }
}

double sumOf(const QString& sql, const QVariantList& params)
{
    try {
        return rt::Val(firstText(sql, params));
    } catch (...) {
        return 0;
    }
}

} // namespace

bool IsExistMtlCode(const QString& code)
{
    try {
        return firstRow(QStringLiteral("Select Name From Pub_CJB Where Code = ?"), {code}) != nullptr;
    } catch (...) {
        return false;
    }
}

int GetAgioFlagByCode(const QString& code)
{
    try {
        return rt::CLng(rt::Round(rt::Val(firstText(QStringLiteral("Select AgioFlag From Pub_CJB Where Code = ?"), {code}))));
    } catch (...) {
        return 0;
    }
}

clsMtlPtr GetMtlFromDBByCode(const QString& value, int priceSide, const QString& customer, const QString& field)
{
    auto m = std::make_shared<clsMtl>();
    if (!db::IsSqlIdentifier(field))
        return m;
    try {
        db::RecordsetPtr rs =
            leastIDRow(QStringLiteral("Select * From v_PubCJB Where ") + field + QStringLiteral(" = ?"), {value});
        if (!rs)
            return m;
        m->Serial(true, *rs);
        if (priceSide == 2) {
            switch (priceKind()) {
            case 1:
                m->SalePrice = m->Price1;
                m->SetOriginPrice(m->SalePrice);
                break;
            case 2:
                m->SalePrice = m->Price2;
                m->SetOriginPrice(m->SalePrice);
                break;
            case 3:
                m->SetOriginPrice(m->SalePrice);
                if (!customer.isEmpty()) {
                    // The record is a new line, not a stored one: its ID (the
                    // goods row's, as loaded) must not leave out a deal line
                    // that happens to carry the same number.
                    m->ID = -1;
                    try {
                        UpdateMtlLastPrice(customer, *m);
                    } catch (...) {
                    }
                }
                break;
            default:
                m->SetOriginPrice(m->SalePrice);
                break;
            }
        } else {
            m->SetOriginPrice(m->CostPrice);
        }
        m->MoneyType = gstrLocalMoney();
        m->ID = -1;
    } catch (...) {
    }
    return m;
}

void UpdateMtlLastPrice(const QString& customer, clsMtl& line)
{
    db::Connection* c = gDbAdo();
    if (!c)
        throw rt::Error(3704, QStringLiteral("没有打开的帐套"));
    QString why;
    db::RecordsetPtr rs = openRows(*c,
        // A voided bill is no deal. A bill without a date is older than
        // every dated one, on either kind (the engines differ in where they
        // sort a Null).
        QStringLiteral("Select top 1 * From v_cjio Where (OrderType=41 Or OrderType=44) And Customer = ? "
                       "And CLCode = ? And Unit = ? And ID <> ? "
                       "And COALESCE(FlagE, 0) > -1 And COALESCE(EditFlag, 0) > -1 "
                       "Order By Case When billdate Is Null Then 1 Else 0 End, billdate Desc, ID Desc"),
        {QVariant(customer), QVariant(line.Code), QVariant(line.Unit), QVariant(line.ID)}, &why);
    if (!rs)
        throw rt::Error(rt::errDatabase, why);
    if (rs->RecordCount() < 1)
        return;
    rs->MoveFirst();
    // The deal's price before tax is the line's whole chain: list price and
    // deal price alike, no discount left over; the tax-inclusive price of the
    // deal is not taken, the line's own tax rate gives it again.
    const double cj = rt::Val(rt::CStr(rs->Value(QStringLiteral("CJPrice"))));
    line.SalePrice = cj;
    line.SetAgio(1);
    line.SetOriginPrice(cj);
}

clsMtlPtr GetMtlFromDBByBarCode(const QString& barCode, const QString& table)
{
    return loadByField(barCode, table, QStringLiteral("BarCode"));
}

clsMtlPtr GetMtlFromDBByField(const QString& value, const QString& table, const QString& field)
{
    return loadByField(value, table, field);
}

QString GetMtlCodeByAntiCode(const QString& antiCode, QString& barCode, clsMtlPtr& line)
{
    try {
        // The code's row first, the stock-in line's columns after it: the
        // record takes a field's last value, and the code row (written with
        // the bill, goods, bar code, code and quantity only) has no name of
        // the goods to give.
        db::RecordsetPtr rs = firstRow(
            QStringLiteral("SELECT A.*, C.CusText1, C.CusText2, C.CusText3, C.CusText4, C.CusText5, C.ObjID, C.CLName "
                           "FROM JXC_IOCKCJBAnti AS A INNER JOIN JXC_IOCKCJB AS C "
                           "ON (A.BillCode = C.BillCode And A.CLCode = C.CLCode) "
                           "WHERE C.IOType = 1 And A.AntiCode = ? ORDER BY C.ID, A.ID"),
            {antiCode});
        if (!rs)
            return QString();
        if (!line)
            line = std::make_shared<clsMtl>();
        line->Serial(true, *rs);
        barCode = rt::CStr(rs->Value(QStringLiteral("BarCode")));
        return rt::CStr(rs->Value(QStringLiteral("CLCode")));
    } catch (...) {
        return QString();
    }
}

double GetSumAmountByBarCode(const QString& barCode, const QString& table, int direction)
{
    if (!db::IsSqlIdentifier(table))
        return 0;
    return sumOf(QStringLiteral("Select Sum(Amount*IOType) From ") + table +
                     QStringLiteral(" Where BarCode = ? And IOType = ?"),
                 {QVariant(barCode), QVariant(direction)});
}

double GetSumAmountByBarCodeEx(const QString& barCode, const QString& table)
{
    if (!db::IsSqlIdentifier(table))
        return 0;
    return sumOf(QStringLiteral("Select Sum(Amount*IOType) From ") + table + QStringLiteral(" Where BarCode = ?"),
                 {QVariant(barCode)});
}
