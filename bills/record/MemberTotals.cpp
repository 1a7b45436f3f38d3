/*
 * Rebuilds a member's totals from the stored rows and writes them in one update, then hands the
 * new points to the grade update. Nothing is added to the old totals, so a repeat over unchanged
 * rows gives the same figures. The first failing statement ends the run and its error is returned.
 */
#include "bills/record/MemberTotals.h"
#include "lookup/MemGrade.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"

namespace {

// Compared with SKMode in both JXC_IOCK and Hotel_SFB, so it must match the stored text.
const QString kCardPaid = QStringLiteral("储值卡扣除");

// Sum of expr over table's rows matching where (bound values); an empty sum is 0.
Result sumOf(db::Connection& c, const QString& expr, const QString& table, const QString& where,
             const QVariantList& params, double& out)
{
    out = 0;
    // The three text arguments become part of the SQL, so callers pass fixed strings and put
    // values in params.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Sum(") + expr + QStringLiteral(") As S From ") + table +
                                              QStringLiteral(" Where ") + where,
                                          params, 600);
    if (!rs)
        return Result::Fail(c.LastError());
    // Sum over no rows gives a row holding null, which leaves out at 0.
    if (!rs->Eof() && !rs->IsNull(QStringLiteral("S")))
        out = rt::Val(rs->Text(QStringLiteral("S")));
    return Result::Ok();
}

} // namespace

Result UpdateMemTotal(db::Connection& c, const QString& table, long memberID, const QString& memberCode)
{
    // The name only decides whether to run; the recomputation is the same for all three tables.
    const QString t = table.toLower();
    if (t != u"mem_pay" && t != u"jxc_iock" && t != u"hotel_sfb")
        return Result::Ok();
    const QVariantList id{qlonglong(memberID)};
    const QVariantList idCard{qlonglong(memberID), kCardPaid};
    double p = 0, s = 0, cz = 0, h = 0, j0 = 0, j47 = 0, j46 = 0;
    const QString byID = QStringLiteral("ObjID=?");
    Result r;
    // The chain stops at the first failed sum, before the member row is touched.
    if (!(r = sumOf(c, QStringLiteral("JFValue"), QStringLiteral("Mem_Pay"), byID, id, p)) ||
        !(r = sumOf(c, QStringLiteral("-1*TotalPrice*InOutType"), QStringLiteral("JXC_IOCK"), byID, id, s)) ||
        !(r = sumOf(c, QStringLiteral("-1*TotalPrice*InOutType"), QStringLiteral("JXC_IOCK"),
                    QStringLiteral("ObjID=? And SKMode=?"), idCard, cz)) ||
        !(r = sumOf(c, QStringLiteral("TotalPrice"), QStringLiteral("Hotel_SFB"),
                    QStringLiteral("CustomerCode=? And SKMode=?"), QVariantList{memberCode, kCardPaid}, h)) ||
        !(r = sumOf(c, QStringLiteral("JF"), QStringLiteral("Mem_Pay"), byID, id, j0)) ||
        !(r = sumOf(c, QStringLiteral("-1*TotalJF"), QStringLiteral("JXC_IOCK"), QStringLiteral("ObjID=? And OrderType=47"),
                    id, j47)) ||
        !(r = sumOf(c, QStringLiteral("TotalJF"), QStringLiteral("JXC_IOCK"), QStringLiteral("ObjID=? And OrderType=46"),
                    id, j46)))
        return r;
    const double points = j0 + j47 + j46;
    // With 500 paid in and a card bill of 120 at InOutType -1, s and cz are 120: balance 380,
    // consumption 120.
    if (!c.Execute(QStringLiteral("Update Member Set TotalJE=?, TotalJF=?, TotalXF=?, TotalXFCZK=? Where ID=?"),
                   QVariantList{p - cz, points, s + h, cz, qlonglong(memberID)}, 600))
        return Result::Fail(c.LastError());
    return UpdateMemGrade(c, memberID, points);
}
