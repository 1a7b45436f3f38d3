#pragma once
// The persistence of the operations of a stay: what a confirmed operation of
// the bill form's hospitality mode writes into the hospitality tables (the
// reservation rows, the stay headers Hotel_BKKD, the room lines Hotel_XFMX,
// the receipts Hotel_SFB, the deposits and the resource rows).
//
// Each call of SavePropEx is one transaction (inside the caller's
// transaction: a part of it): a failed statement fails the operation and
// leaves nothing of it; the Result carries the reason. Values are bound.
// Grid lines are marked saved only after the commit. Every "now" is
// rt::Now().
#include "core/Result.h"
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db { class Connection; }
namespace grid { class GridModel; }
class clsHotel;

// What the hospitality mode of the bill form hands over.
struct HotelSaveContext {
    long MsgID = 0;                     // 1162 open, 1163 reserve, 1164, 1165, 1166, 1167, 1168, 1171, 1173, 1180, 1194
    std::shared_ptr<clsHotel> Working;  // the working stay record (written to)
    std::shared_ptr<clsHotel> Caller;   // the stay as handed in
    long FlagFAtEntry = 0;              // 3: the stay handed in was settled
    long HotelRoomFlag = 0;
    QString ResourceTable;              // Hotel, CY_Table, YL_Hotel or YL_SP
    QString TableName, TableProp;       // header and line table of the bill type
    QString PreCode, Format;            // numbering of the bill type
    long OrderType = 0;
    int SoftID = 0;                     // product kind (glngSoftID)
    grid::GridModel* Page = nullptr;    // grdPage: resource rows or lines
    grid::GridModel* Left = nullptr;    // grdLeft: the stays of a check-out (Code, BillCode)
    QDate BillDay;                      // dtpDate (numbering); invalid: today
    bool HeaderHasSKMode = true;        // the header shows an item "SKMode"
    QString UserName;                   // empty: the logged-in user
    QString Warehouse;                  // gstrDftCK
    // Change of room to another room type: the operator's answer to "delete
    // the old room's lines" (yes: they go; no: they stay, closed).
    bool DropOldRoomLines = false;
    // Expense: writes the fee lines of the bill form's document (SaveFee);
    // without it the fee lines are read from Page.
    std::function<Result(db::Connection&)> SaveFees;
};

// Writes the operation of ctx.MsgID (see the file comment); modes that write
// nothing here (1165, 1173, other messages) give Ok.
//   reserve: refused unless every resource is free (State 0) or reserved
//     under this reservation's code; the reservation rows, the resources
//     reserved;
//   open: refused unless every resource is free or reserved for this stay
//     (State 2 under the handed-in bill code) or open on this very stay; the
//     header rows, the room lines (product kinds 21, 24, and 26, 27, 29 with
//     the hotel-room flag), the reservation rows taken up removed, the
//     resources opened and linked to the main one, the deposit of the main one;
//   add consumption: SaveXFMX;
//   check out: the receipt, every stay of the group departed and its resource
//     released (cleaning state by the billing settings), every running line
//     of the group's stays frozen with its final figures and the lines edited
//     in the form written, the credit settled, the member totals;
//   merge, unmerge: the group links;
//   change room: the old room's running line closed with its final figures,
//     the stay header moved to the new resource and its room line opened;
//   quick bill: header, lines, receipt; expense: the fee lines.
Result SavePropEx(db::Connection& c, HotelSaveContext& ctx);

// The resource moves of a change of room (before SavePropEx, in the caller's
// transaction): the new resource takes the stay (bill code, State 1, the old
// ParentID), the old one is freed, resources merged into the old one follow.
// Only the old room's running line stops (FreezeRunningLines); the other
// lines of the stay run on. Refused when the new resource is not free.
Result MoveStayResource(db::Connection& c, const QString& resourceTable, const QString& lineTable,
                        const clsHotel& oldStay, const clsHotel& newResource);

// The saved marks (IsSaved, ID, PrintFlag, BillCode) of the lines of a grid,
// for a caller whose own transaction around SavePropEx fails after it: put
// back, nothing reads as saved that was not written.
class HotelLineMarks {
public:
    explicit HotelLineMarks(grid::GridModel* g);
    ~HotelLineMarks();
    void Restore();

private:
    struct Mark;
    std::vector<Mark> m_marks;
};

// Test hook: a statement whose text contains the fragment fails (with the
// reason "injected failure") for the life of the object.
class HotelStayFailAt {
public:
    explicit HotelStayFailAt(const QString& fragment);
    ~HotelStayFailAt();
};
