/*
 * Records a deposit entry against a hotel stay and rebuilds a member's running totals from the
 * underlying payment and bill tables. Both jobs write stored totals that other rows determine, so
 * each does its reads and writes inside one WholeTransaction and reaches Commit only when every
 * step has succeeded. Neither adjusts its money totals by a difference: the sums are taken afresh,
 * so repeating a run does not count a row twice. The stay's extension days are the exception and
 * are moved by the change alone.
 */
#include "verticals/HotelDeposit.h"
#include "lookup/MemGrade.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "trees/GroupTree.h"
#include "verticals/HotelSql.h"
#include "verticals/clsHotel.h"

using hotelsql::Exec;
using hotelsql::Open;

namespace {

// Compared with SKMode in the SQL below, so it must match the stored payment mode text exactly.
const QString kCard = QStringLiteral("储值卡扣除");

// The first field of the statement's first row as a number (0 for none).
Result sumOf(db::Connection& c, const QString& sql, const QVariantList& params, double& value)
{
    value = 0;
    db::RecordsetPtr rs;
    if (Result r = Open(c, sql, params, rs); !r)
        return r;
    if (!rs->Eof())
        value = rt::Val(rt::CStr(rs->Value(0)));
    return Result::Ok();
}

} // namespace

// On entry YJMoney is the amount of this one entry; on success it becomes the stay's deposit sum,
// so it must be set again before the same record is saved as another entry.
Result HotelAddYJ(db::Connection& c, clsHotel& working, const QString& stay)
{
    db::WholeTransaction tr(c);
    // An entry saved again replaces its row, and its extension days count once.
    double earlierDays = 0;
    {
        db::RecordsetPtr rs;
        if (Result r = Open(c, QStringLiteral("Select XZDays, RelBillCode From Hotel_YJGL Where BillCode=?"),
                            {working.BillCode}, rs);
            !r)
            return r;
        // Has to run before the delete, which removes the old day counts. Only rows already tied
        // to this stay count, since only its YZDays is corrected below.
        for (; !rs->Eof(); rs->MoveNext())
            if (rs->Text(QStringLiteral("RelBillCode")) == stay)
                earlierDays += rt::Val(rs->Text(QStringLiteral("XZDays")));
    }
    if (Result r = Exec(c, QStringLiteral("Delete From Hotel_YJGL Where BillCode=?"), {working.BillCode}); !r)
        return r;
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select * From Hotel_YJGL Where 1=-1"), {}, rs); !r)
        return r;
    const int id = GetNewID(&c, QStringLiteral("Hotel_YJGL"));
    if (id <= 0)
        return Result::Fail(c.LastError());
    // A negative amount is always booked as cash, whatever mode was chosen; an empty mode falls
    // back to cash too.
    const QString mode = working.YJMoney < 0 || working.SKMode.isEmpty() ? QStringLiteral("现金") : working.SKMode;
    try {
        rs->AddNew();
        working.Serial(false, *rs);
        // Set after Serial so that these values stand over anything it put into the same fields.
        rs->SetValue(QStringLiteral("ID"), id);
        rs->SetValue(QStringLiteral("BillCode"), working.BillCode);
        rs->SetValue(QStringLiteral("RelBillCode"), stay);
        rs->SetValue(QStringLiteral("TotalPrice"), working.YJMoney);
        rs->SetValue(QStringLiteral("SKMode"), mode);
        rs->SetValue(QStringLiteral("XZDays"), qlonglong(working.XZDays));
        rs->SetValue(QStringLiteral("BillDate"), rt::Now());
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    if (Result r = hotelsql::Store(c, *rs, QStringLiteral("Hotel_YJGL")); !r)
        return r;
    // Adds only the difference: an entry first saved with 2 days and saved again with 3 adds 3 - 2
    // = 1.
    if (Result r = Exec(c, QStringLiteral("Update Hotel_BKKD Set YZDays=YZDays+? Where BillCode=?"),
                        {double(working.XZDays) - earlierDays, stay});
        !r)
        return r;
    double sum = 0;
    // Runs after the store, so the sum includes the new row and no longer the replaced one.
    if (Result r = sumOf(c, QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?"), {stay}, sum); !r)
        return r;
    sum = rt::Round(sum, 2);
    if (Result r = Exec(c, QStringLiteral("Update Hotel_BKKD Set YJMoney=? Where BillCode=?"), {sum, stay}); !r)
        return r;
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    // Changed only after the commit, so a failure leaves the caller's entry amount intact.
    working.YJMoney = sum;
    return Result::Ok();
}

// Keys match regardless of case; another key, or a code without a member, returns Ok with nothing
// written.
Result UpdateMemTotalByCode(db::Connection& c, const QString& key, const QString& code)
{
    const QString k = key.toLower();
    if (k != QStringLiteral("mem_pay") && k != QStringLiteral("jxc_iock") && k != QStringLiteral("hotel_sfb"))
        return Result::Ok();
    db::WholeTransaction tr(c);
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select ID From Member Where Code=?"), {code}, rs); !r)
        return r;
    if (rs->Eof())
        return Result::Ok();
    const qlonglong m = qlonglong(rt::Val(rs->Text(QStringLiteral("ID"))));
    double paid = 0, spentBills = 0, spentHotel = 0, cardBills = 0, cardHotel = 0, payPoints = 0, redeemed = 0,
           credited = 0;
    struct Sum {
        double* value;
        const char* sql;
        QVariantList params;
    };
    // Mem_Pay and JXC_IOCK are matched by member ID, Hotel_SFB by member code. The factor
    // -1*InOutType turns the sign: a price of 100 counts as +100 with InOutType -1 and as -100
    // with 1.
    const QList<Sum> sums = {
        {&paid, "Select Sum(JFValue) From Mem_Pay Where ObjID=?", {m}},
        {&spentBills, "Select Sum(-1*TotalPrice*InOutType) From JXC_IOCK Where ObjID=?", {m}},
        {&spentHotel, "Select Sum(TotalPrice) From Hotel_SFB Where CustomerCode=?", {code}},
        {&cardBills, "Select Sum(-1*TotalPrice*InOutType) From JXC_IOCK Where ObjID=? And SKMode=?", {m, kCard}},
        {&cardHotel, "Select Sum(TotalPrice) From Hotel_SFB Where CustomerCode=? And SKMode=?", {code, kCard}},
        {&payPoints, "Select Sum(JF) From Mem_Pay Where ObjID=?", {m}},
        {&redeemed, "Select Sum(-1*TotalJF) From JXC_IOCK Where ObjID=? And OrderType=47", {m}},
        {&credited, "Select Sum(TotalJF) From JXC_IOCK Where ObjID=? And OrderType=46", {m}},
    };
    for (const Sum& s : sums)
        if (Result r = sumOf(c, QString::fromUtf8(s.sql), s.params, *s.value); !r)
            return r;
    // Card spending is part of total spending and also reduces the balance: 500 paid in, 120 spent
    // by card and 80 otherwise give TotalXF 200, TotalXFCZK 120 and TotalJE 380.
    const double spent = spentBills + spentHotel;
    const double card = cardBills + cardHotel;
    const double points = payPoints + redeemed + credited;
    if (Result r = Exec(c, QStringLiteral("Update Member Set TotalJE=?, TotalJF=?, TotalXF=?, TotalXFCZK=? Where ID=?"),
                        {paid - card, points, spent, card, m});
        !r)
        return r;
    // Takes the points just computed and runs before the commit, so a failure here also keeps the
    // new totals from being committed.
    if (Result r = UpdateMemGrade(c, long(m), points); !r)
        return r;
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}
