#include "verticals/EquipCosts.h"
#include "platform/db/Connection.h"
#include "trees/GroupTree.h"
#include "verticals/EquipSteps.h"
#include <cmath>

// A repair sheet and a fuel record each own one cost row (found by WXID or
// RYID), which follows the document: a save writes its date, amount and
// asset again, and a document that is gone takes its row with it. A fee
// allocation's fees are shared out over its detail rows (PID) in cents; what
// an even share leaves over goes to the detail row entered first, so that
// the rows add up to the fee.

namespace {

using equipsteps::Steps;

struct OwnedKind {
    const char* source;   // the document's table
    const char* key;      // its key in Equip_FY
    const char* cost;     // its amount
    const char* date;     // its statistics date
    const char* amount;   // the cost row's amount field
    const char* origin;   // FYLY
};

const OwnedKind kRepair{"Equip_WX", "WXID", "TotalPrice", "WXDate", "WXF", "维修费"};
const OwnedKind kFuel{"Equip_RY", "RYID", "SumP", "JYDate", "RANYOU", "燃油费"};

QString L(const char* s) { return QString::fromUtf8(s); }

Result OwnedRow(Steps& s, const OwnedKind& k, long id)
{
    // The rows of documents deleted since.
    if (!s.Exec(QStringLiteral("Delete From Equip_FY Where %1>0 And Not Exists (Select ID From %2 Where %2.ID=Equip_FY.%1)")
                    .arg(L(k.key), L(k.source))))
        return Result::Fail(s.Conn().LastError());
    if (id <= 0)
        return Result::Ok();
    const QString read = QStringLiteral("Select * From %1 Where ID=?").arg(L(k.source));
    db::RecordsetPtr src = s.Query(read, {qlonglong(id)});
    if (!src)
        return Result::Fail(s.Conn().LastError());
    if (src->Eof()) {
        s.Log(read, QStringLiteral("没有找到记录 %1").arg(id));
        return Result::Fail(QStringLiteral("没有找到记录"));
    }
    const double cost = equipsteps::FieldNumber(*src, L(k.cost));
    const qlonglong asset = std::llround(equipsteps::FieldNumber(*src, QStringLiteral("ObjID")));
    const QVariant date = equipsteps::FieldDate(*src, L(k.date));

    db::RecordsetPtr own = s.Query(QStringLiteral("Select ID From Equip_FY Where %1=? Order By ID").arg(L(k.key)),
                                   {qlonglong(id)});
    if (!own)
        return Result::Fail(s.Conn().LastError());
    if (own->Eof()) {
        const int newID = GetNewID(&s.Conn(), QStringLiteral("Equip_FY"));
        if (newID <= 0) {
            s.Log(QStringLiteral("Equip_FY"), s.Conn().LastError());
            return Result::Fail(s.Conn().LastError());
        }
        if (!s.Exec(QStringLiteral("Insert Into Equip_FY (ID, %1, ObjID, TJDate, %2, FYLY, IOType) Values (?, ?, ?, ?, ?, ?, -1)")
                        .arg(L(k.key), L(k.amount)),
                    {newID, qlonglong(id), asset, date, cost, L(k.origin)}))
            return Result::Fail(s.Conn().LastError());
        return Result::Ok();
    }
    const qlonglong rowID = std::llround(equipsteps::FieldNumber(*own, QStringLiteral("ID")));
    if (!s.Exec(QStringLiteral("Update Equip_FY Set ObjID=?, TJDate=?, %1=?, FYLY=?, IOType=-1 Where ID=?").arg(L(k.amount)),
                {asset, date, cost, L(k.origin), rowID}))
        return Result::Fail(s.Conn().LastError());
    return Result::Ok();
}

Result Allocation(Steps& s, long id)
{
    // The detail rows of allocations deleted since.
    if (!s.Exec(QStringLiteral("Delete From Equip_FY Where PID>0 And Not Exists "
                               "(Select ID From Equip_FYM Where Equip_FYM.ID=Equip_FY.PID)")))
        return Result::Fail(s.Conn().LastError());
    if (id <= 0)
        return Result::Ok();
    db::RecordsetPtr rows = s.Query(QStringLiteral("Select ID From Equip_FY Where PID=? Order By ID"), {qlonglong(id)});
    if (!rows)
        return Result::Fail(s.Conn().LastError());
    const int n = rows->RecordCount();
    if (n < 1)
        return Result::Ok();
    const qlonglong first = std::llround(equipsteps::FieldNumber(*rows, QStringLiteral("ID")));
    const QString read = QStringLiteral("Select * From Equip_FYM Where ID=?");
    db::RecordsetPtr fym = s.Query(read, {qlonglong(id)});
    if (!fym)
        return Result::Fail(s.Conn().LastError());
    if (fym->Eof()) {
        s.Log(read, QStringLiteral("没有找到记录 %1").arg(id));
        return Result::Fail(QStringLiteral("没有找到记录"));
    }
    // Each fee in cents: the even share on every row, the cents left over on the first.
    double share[3], firstShare[3];
    bool remainder = false;
    const char* fees[3] = {"RYFY", "GPSF", "WXJJF"};
    for (int i = 0; i < 3; ++i) {
        const qint64 cents = std::llround(equipsteps::FieldNumber(*fym, L(fees[i])) * 100.0);
        const qint64 even = cents / n; // toward zero, so a negative fee shares alike
        const qint64 left = cents - even * n;
        share[i] = double(even) / 100.0;
        firstShare[i] = double(even + left) / 100.0;
        remainder = remainder || left != 0;
    }
    const QVariant date = equipsteps::FieldDate(*fym, QStringLiteral("TJDate"));
    if (!s.Exec(QStringLiteral("Update Equip_FY Set RYFY=?, GPSF=?, WXJJF=?, FYLY=?, TJDate=?, IOType=-1 Where PID=?"),
                {share[0], share[1], share[2], QStringLiteral("费用分摊"), date, qlonglong(id)}))
        return Result::Fail(s.Conn().LastError());
    if (remainder
        && !s.Exec(QStringLiteral("Update Equip_FY Set RYFY=?, GPSF=?, WXJJF=? Where ID=?"),
                   {firstShare[0], firstShare[1], firstShare[2], first}))
        return Result::Fail(s.Conn().LastError());
    return Result::Ok();
}

} // namespace

Result EquipADDFYMX(db::Connection& c, const QString& table, long id)
{
    Steps s(c, "mdlControl", "EquipADDFYMX");
    const QString t = table.toUpper();
    if (t == QLatin1String("EQUIP_FYM"))
        return Allocation(s, id);
    if (t == QLatin1String("EQUIP_WX"))
        return OwnedRow(s, kRepair, id);
    if (t == QLatin1String("EQUIP_RY"))
        return OwnedRow(s, kFuel, id);
    return Result::Ok();
}
