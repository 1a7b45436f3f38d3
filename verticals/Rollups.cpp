/*
 * Recomputes the summary fields of a parent record after its detail rows were saved or deleted. A
 * form save enters through DispatcherRollups, which picks the parent and calls UpdateRelTableInfo;
 * that function opens a transaction if none is open and offers the call to the member totals or to
 * the three case groups. The member totals are computed here, from sums over the detail tables.
 * Failures go to the error log and do not come back to the form.
 */
#include "verticals/Rollups.h"
#include "core/ErrorLog.h"
#include "lookup/MemGrade.h"
#include "platform/db/Connection.h"
#include "records/InputContext.h"
#include "records/InputSave.h"
#include "verticals/RollupCases.h"
#include "verticals/RollupSteps.h"
#include <memory>

using rollupsql::Exec;
using rollupsql::Number;

namespace {

const QString kProc = QStringLiteral("UpdateRelTableInfo");
const QString kCardPaid = QStringLiteral("储值卡扣除");

bool isMemberLabel(const QString& label)
{
    return label == QLatin1String("MEM_PAY") || label == QLatin1String("JXC_IOCK") ||
           label == QLatin1String("HOTEL_SFB");
}

// The record input form's roll-ups: the dispatcher with the form's table,
// its parent record and the saved record.
class DispatcherRollups : public InputRollups {
public:
    Result AfterSave(InputContext& ctx, long recordKey) override
    {
        if (!ctx.Conn)
            return Result::Ok();
        // The owner wins over the parent; with neither above 0 the case runs for parent 0.
        const long parent = ctx.OwnerID > 0 ? ctx.OwnerID : (ctx.ParentID > 0 ? ctx.ParentID : 0);
        UpdateRelTableInfo(*ctx.Conn, ctx.Ctrls, ctx.TableName, parent, recordKey);
        // The save succeeds whatever the roll-up did, since its failures are only logged.
        return Result::Ok();
    }
};

} // namespace

// Rebuilds the totals from the detail rows instead of adjusting the stored ones, so running it
// twice gives the same result. Hotel receipts are matched by the member's code, the other rows by
// its ID.
void UpdateMemberTotals(db::Connection& c, long memberID)
{
    db::RecordsetPtr member = rollupsql::Open(c, kProc, QStringLiteral("Select * From Member Where ID=?"),
                                              {qlonglong(memberID)});
    if (!member || member->Eof())
        return;
    const QString code = rollupsql::Text(*member, QStringLiteral("Code"));
    const QVariantList id{qlonglong(memberID)};
    const QVariantList idCard{qlonglong(memberID), kCardPaid};

    const double topUps = Number(c, kProc, QStringLiteral("Select Sum(JFValue) From Mem_Pay Where ObjID=?"), id);
    // A stock-out bill (InOutType -1) adds its amount, a return (+1) takes it off.
    const double bills =
        Number(c, kProc, QStringLiteral("Select Sum(-1*TotalPrice*InOutType) From JXC_IOCK Where ObjID=?"), id);
    const double hotel =
        Number(c, kProc, QStringLiteral("Select Sum(TotalPrice) From Hotel_SFB Where CustomerCode=?"), {code});
    const double cardBills = Number(
        c, kProc, QStringLiteral("Select Sum(-1*TotalPrice*InOutType) From JXC_IOCK Where ObjID=? And SKMode=?"),
        idCard);
    const double cardHotel =
        Number(c, kProc, QStringLiteral("Select Sum(TotalPrice) From Hotel_SFB Where CustomerCode=? And SKMode=?"),
               {code, kCardPaid});
    const double spent = bills + hotel;
    const double spentByCard = cardBills + cardHotel;
    // Only spending paid by the card lowers the balance. With top-ups of 500 and bills of 70, 50
    // of them by card, TotalXF becomes 70, TotalXFCZK 50 and TotalJE 450.
    const double balance = topUps - spentByCard;
    // Bills of type 46 credit their points, bills of type 47 redeem them.
    const double points =
        Number(c, kProc, QStringLiteral("Select Sum(JF) From Mem_Pay Where ObjID=?"), id) +
        Number(c, kProc, QStringLiteral("Select Sum(-1*TotalJF) From JXC_IOCK Where ObjID=? And OrderType=47"), id) +
        Number(c, kProc, QStringLiteral("Select Sum(TotalJF) From JXC_IOCK Where ObjID=? And OrderType=46"), id);

    Exec(c, kProc, QStringLiteral("Update Member Set TotalJE=?, TotalJF=?, TotalXF=? Where ID=?"),
         {balance, points, spent, qlonglong(memberID)});
    Exec(c, kProc, QStringLiteral("Update Member Set TotalXFCZK=? Where ID=?"), {spentByCard, qlonglong(memberID)});
    // The grade is worked out from the points just summed, so it must follow them.
    rollupsql::LogFailure(kProc, QStringLiteral("UpdateMemGrade %1").arg(memberID),
                          UpdateMemGrade(c, memberID, points));
}

bool UpdateRelTableInfo(db::Connection& c, ControlItems* items, const QString& table, long objID, long id)
{
    RollupCall call{c, items, table.toUpper(), objID, id};
    // Without the caller's transaction the case is written whole or not at all.
    std::unique_ptr<db::Transaction> own;
    // Stays null inside a caller's transaction, which then decides alone whether the roll-up is
    // kept.
    if (!c.InTransaction())
        own = std::make_unique<db::Transaction>(c);
    bool taken = true;
    if (isMemberLabel(call.Label))
        UpdateMemberTotals(c, objID);
    else
        taken = RunContractRollup(call) || RunContractProgressRollup(call) || RunEquipStaffRollup(call);
    if (own && !own->Commit())
        WriteErrorLog("mdlRollup", kProc, table, c.LastError());
    return taken;
}

void InstallRollups() { InstallInputRollups(std::make_unique<DispatcherRollups>()); }
