/*
 * Writes the operations of a stay to the database. SavePropEx checks the table names, picks the
 * operation by ctx.MsgID and runs it in one transaction. The operations share ctx.Working, the
 * record being saved and changed on the way, ctx.Caller, the record as handed in, and the rows of
 * the ctx.Page grid. Each helper returns a Result and the first failure ends the operation without
 * a commit; SavePropEx then puts the working record and the grid lines back. MoveStayResource
 * moves a stay between resources in a transaction of its own.
 */
#include "verticals/HotelStay.h"
#include "bills/order/LineGridSync.h"
#include "bills/record/BillDocument.h"
#include "bills/record/StoredLines.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "lookup/OrderCode.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "trees/GroupTree.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelDeposit.h"
#include "verticals/HotelSql.h"
#include "verticals/HotelTexts.h"
#include "verticals/clsHotel.h"

using hotelsql::Exec;
using hotelsql::Open;
using hotelsql::Store;

namespace {

// These texts are stored in the tables and compared with the states of records read back, so
// changing one would stop it matching rows already written. The first two go into RZState of a
// stay, the other three are values of JSState on a receipt.
const QString kOpen = QStringLiteral("正在消费");
const QString kLeft = QStringLiteral("已经离店");
const QString kSettled = QStringLiteral("已结账");
const QString kCredit = QStringLiteral("挂账");
const QString kReturned = QStringLiteral("退单");

QString cell(const grid::GridModel* g, int row, const QString& key)
{
    // A missing grid or column reads as empty text, so callers need hasCol where "no such column"
    // must differ from "empty cell". Column 0 counts as missing.
    if (!g)
        return {};
    const int col = g->ColIndex(key);
    return col > 0 ? g->TextMatrix(row, col) : QString();
}
bool hasCol(const grid::GridModel* g, const QString& key) { return g && g->ColIndex(key) > 0; }

bool truthOf(const QString& t)
{
    // Accepts -1 as well as 1, the two usual numeric forms of True, before leaving words to
    // StrToBool.
    const QString s = t.trimmed();
    return s == QStringLiteral("1") || s == QStringLiteral("-1") || rt::StrToBool(s);
}

// The data rows of a grid, top to bottom.
QList<int> rowsOf(const grid::GridModel* g)
{
    // Starts below the fixed heading rows. Without a grid the list is empty, so the loops over
    // ctx.Page and ctx.Left simply do nothing.
    QList<int> out;
    if (g)
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            out << r;
    return out;
}

Result refuse(const QString& why) { return Result::Fail(why); }

Result checkNames(const HotelSaveContext& ctx, std::initializer_list<QString> names)
{
    // Empty names pass here, because not every operation uses every table; SavePropEx decides per
    // operation which ones must be present.
    for (const QString& n : names)
        if (!n.isEmpty() && !hotelsql::SafeName(n))
            return refuse(QStringLiteral("表名称无效：") + n);
    return Result::Ok();
}

// Writes the record into a new row of the table, with the given ID.
Result storeHotel(db::Connection& c, const QString& table, clsHotel& rec, int id)
{
    db::RecordsetPtr rs;
    // The condition 1=-1 matches no row, so the record set opens empty but with the table's
    // columns, ready for AddNew.
    if (Result r = Open(c, QStringLiteral("Select * From %1 Where 1=-1").arg(table), {}, rs); !r)
        return r;
    try {
        rs->AddNew();
        rec.Serial(false, *rs);
        // Set after Serial, so the new number wins over whatever ID the record itself transferred.
        rs->SetValue(QStringLiteral("ID"), id);
        // The key columns whatever the record's transfer leaves.
        for (const auto& [name, value] : std::initializer_list<std::pair<QString, QVariant>>{
                 {QStringLiteral("BillCode"), rec.BillCode}, {QStringLiteral("Code"), rec.Code}})
            if (rs->HasField(name))
                rs->SetValue(name, value);
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    return Store(c, *rs, table);
}

Result newID(db::Connection& c, const QString& table, int& id)
{
    // A number of 0 or below counts as a failure, so no row is stored under it.
    id = GetNewID(&c, table);
    return id > 0 ? Result::Ok() : Result::Fail(c.LastError().isEmpty() ? QStringLiteral("无法取得新编号") : c.LastError());
}

// A room line of a stay: list price, agreed price, kind 6, billed from now.
Result storeRoomLine(db::Connection& c, const QString& lineTable, const clsHotel& r, const QString& name,
                     double originPrice, double cjPrice, double agio, const QString& user)
{
    int id = 0;
    if (Result x = newID(c, lineTable, id); !x)
        return x;
    clsMtl m;
    m.ID = id;
    m.Code = r.Code;
    m.Name = name;
    m.BillCode = r.BillCode;
    m.GroupName = r.GroupName;
    m.RateType = int(r.RateType);
    m.SetAmount(1);
    // The discount is a factor: 0.8 means 80 percent of the list price. Zero means none was given
    // and is stored as 1, the full price.
    m.SetAgio(agio == 0 ? 1 : agio);
    m.BillMan = user;
    m.IsRoom = 1;
    m.MtlType = 6;
    m.HourJF = int(r.HourJF);
    m.SetOriginPrice(originPrice);
    m.SetCJPrice(cjPrice);
    const QDateTime now = rt::Now();
    m.XFDate = HotelDateText(now);
    db::RecordsetPtr rs;
    if (Result x = Open(c, QStringLiteral("Select * From %1 Where 1=-1").arg(lineTable), {}, rs); !x)
        return x;
    try {
        rs->AddNew();
        // A result other than 0 is taken as an incomplete transfer, and the line is refused rather
        // than stored with fields missing.
        if (m.Serial(false, *rs) != 0)
            return Result::Fail(QStringLiteral("房间费没有完整写入"));
        // Not every line table has this column. It takes the same moment as XFDate above, so the
        // charge date and the start of billing agree.
        if (rs->HasField(QStringLiteral("JSBeginDate")))
            rs->SetValue(QStringLiteral("JSBeginDate"), now);
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    return Store(c, *rs, lineTable);
}

// The resource must be free, or held by one of the given bill codes in the
// given state (reserved for this stay, open on this very stay).
Result checkResource(db::Connection& c, const QString& table, const QString& code, const QString& word,
                     const QString& reservedFor, const QString& openOn)
{
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select State, BillCode From %1 Where Code=?").arg(table), {code}, rs); !r)
        return r;
    // A code without a row is refused here, before its state is read.
    if (rs->Eof())
        return refuse(word + QStringLiteral("号") + code + QStringLiteral(" 不存在，请重新输入！"));
    const long state = long(rt::Val(rs->Text(QStringLiteral("State"))));
    const QString held = rs->Text(QStringLiteral("BillCode"));
    if (state == hrsFree)
        return Result::Ok();
    // An empty reservedFor switches this exception off; without that test a reserved resource with
    // a blank bill code would match a blank argument. Example: a room reserved under R1 passes
    // when reservedFor is R1 and is refused for R2. The open state below follows the same pattern
    // with openOn.
    if (state == hrsReserved && !reservedFor.isEmpty() && held == reservedFor)
        return Result::Ok();
    if (state == hrsOpen && !openOn.isEmpty() && held == openOn)
        return Result::Ok();
    // The message names the state found, so the operator sees why the resource cannot be taken.
    return refuse(word + code + QStringLiteral("是非可供状态（") + HotelStateName(state) +
                  QStringLiteral("），请选择可供的") + word + QStringLiteral("！"));
}

// The user named in the context goes first; the logged-in user stands in when none is given.
QString userOf(const HotelSaveContext& ctx) { return ctx.UserName.isEmpty() ? LoginUser().UserName : ctx.UserName; }

// ---- The operations --------------------------------------------------------------

Result reserve(db::Connection& c, HotelSaveContext& ctx)
{
    clsHotel& w = *ctx.Working;
    const clsHotel& caller = *ctx.Caller;
    const QString word = HotelResourceWord(ctx.SoftID, w.IsHotel);
    // One copy serves all rows: what the grid does not supply, such as the customer, is the same
    // on each reservation, and the working record keeps its own room and bill code.
    auto r = w.Clone();
    for (int row : rowsOf(ctx.Page)) {
        r->Code = cell(ctx.Page, row, QStringLiteral("Code"));
        if (hasCol(ctx.Page, QStringLiteral("Name")))
            r->Name = cell(ctx.Page, row, QStringLiteral("Name"));
        r->GroupName = cell(ctx.Page, row, QStringLiteral("GroupName"));
        r->BillMan = userOf(ctx);
        // FlagF 3 means an existing reservation is saved again and keeps its bill code. Otherwise
        // each row takes a code of its own, so three rooms on the page become three reservations
        // with three codes.
        if (r->FlagF != 3) {
            OrderCodeRequest q;
            q.isBill = false;
            q.table = ctx.TableName;
            q.codeField = QStringLiteral("BillCode");
            q.dateField = QStringLiteral("BillDate");
            q.preCode = ctx.PreCode;
            q.format = ctx.Format;
            // The numbering date is the bill's day when it is valid, else today.
            q.date = (ctx.BillDay.isValid() ? ctx.BillDay : rt::Date()).toString(QStringLiteral("yyyy-MM-dd"));
            q.userID = LoginUser().UserID;
            QString code;
            if (Result x = TakeOrderCode(&c, q, code); !x)
                return x;
            r->BillCode = code;
        }
        // Only a free resource, or one this reservation holds already, is reserved.
        if (Result x = checkResource(c, ctx.ResourceTable, r->Code, word,
                                     r->FlagF == 3 ? r->BillCode : caller.BillCode, QString());
            !x)
            return x;
        // Removes the row being edited, matched by room and the caller's ID, before its
        // replacement is inserted under a new ID below.
        if (Result x = Exec(c, QStringLiteral("Delete From %1 Where Code=? And ID=?").arg(ctx.TableName),
                            {r->Code, qlonglong(caller.ID)});
            !x)
            return x;
        // State 2 marks the resource reserved and ties it to the bill code. The condition repeats
        // the check above in the statement itself, so a resource in another state is not
        // overwritten.
        if (Result x = Exec(c,
                            QStringLiteral("Update %1 Set BillCode=?, State=2 Where Code=? And (State=0 Or State=2)")
                                .arg(ctx.ResourceTable),
                            {r->BillCode, r->Code});
            !x)
            return x;
        int id = 0;
        if (Result x = newID(c, ctx.TableName, id); !x)
            return x;
        if (Result x = storeHotel(c, ctx.TableName, *r, id); !x)
            return x;
    }
    return Result::Ok();
}

// Tells whether opening a stay also stores a room charge. Kinds 21 and 24 do so in every case, 26,
// 27 and 29 only with HotelRoomFlag set, and for other kinds the stay opens without a charge line.
bool writesRoomLine(const HotelSaveContext& ctx)
{
    switch (ctx.SoftID) {
    case 21:
    case 24:
        return true;
    case 26:
    case 27:
    case 29:
        return ctx.HotelRoomFlag != 0;
    default:
        return false;
    }
}

// Opens every room on the page under the one bill code of the working record. Per room the order
// is: check the resource, drop its reservation, store the charge line and the stay row, occupy the
// resource, link it to the main room, then calculate.
Result open(db::Connection& c, HotelSaveContext& ctx)
{
    clsHotel& w = *ctx.Working;
    const clsHotel& caller = *ctx.Caller;
    const QString word = HotelResourceWord(ctx.SoftID, w.IsHotel);
    const QString user = userOf(ctx);
    // Set before the copy is made, so each room's stay row carries the main room's code as its
    // parent.
    w.ParentCode = w.Code;
    auto r = w.Clone();
    if (r->BillCode.isEmpty())
        return refuse(QStringLiteral("单据编号不能为空！"));
    // Old stay rows and lines of this bill code go before the loop, which lets an opening be saved
    // again without doubling them. Inside the loop the deletes would also remove the rooms just
    // written, since all share the bill code.
    if (Result x = Exec(c, QStringLiteral("Delete From %1 Where BillCode=?").arg(ctx.TableName), {r->BillCode}); !x)
        return x;
    if (Result x = Exec(c, QStringLiteral("Delete From %1 Where BillCode=?").arg(ctx.TableProp), {r->BillCode}); !x)
        return x;
    // Kept aside because the deposit is booked once, for the main room, and not per row.
    const double deposit = w.YJMoney;
    for (int row : rowsOf(ctx.Page)) {
        r->Code = cell(ctx.Page, row, QStringLiteral("Code"));
        if (hasCol(ctx.Page, QStringLiteral("Name")))
            r->Name = cell(ctx.Page, row, QStringLiteral("Name"));
        r->Agio = rt::Val(cell(ctx.Page, row, QStringLiteral("Agio")));
        r->OriginPrice = rt::Val(cell(ctx.Page, row, QStringLiteral("OriginPrice")));
        r->Price = rt::Val(cell(ctx.Page, row, QStringLiteral("Price")));
        const bool hourly = truthOf(cell(ctx.Page, row, QStringLiteral("HourJF")));
        r->HourJF = hourly ? 1 : 0;
        r->BillMan = user;
        r->RZState = kOpen;
        // One time text feeds both dates, so the bill date and the start of the stay cannot differ
        // by a second.
        const QString now = HotelDateText(rt::Now());
        r->BillDate = now;
        r->BeginDate = now;
        r->OrderCaption = QStringLiteral("消费");
        // Without this column the rate type of the working record applies to all rooms.
        if (hasCol(ctx.Page, QStringLiteral("RateType")))
            r->RateType = long(rt::Round(rt::Val(cell(ctx.Page, row, QStringLiteral("RateType")))));
        // Two cases pass besides a free room: one reserved under the caller's bill code, which is
        // the guest arriving, and one already open under this bill code, which is the same opening
        // saved again.
        if (Result x = checkResource(c, ctx.ResourceTable, r->Code, word, caller.BillCode, r->BillCode); !x)
            return x;
        int id = 0;
        if (Result x = newID(c, ctx.TableName, id); !x)
            return x;
        r->ID = id;
        // The reservation this room was held under ends as the stay opens; it is found by room and
        // the caller's bill code.
        if (Result x = Exec(c, QStringLiteral("Delete From Hotel_Order Where Code=? And BillCode=?"),
                            {r->Code, caller.BillCode});
            !x)
            return x;
        // The stay rows carry no deposit of their own. With 300 paid for three rooms, keeping the
        // amount here would put 300 on each row, 900 in all.
        r->YJMoney = 0;
        if (writesRoomLine(ctx))
            if (Result x = storeRoomLine(c, ctx.TableProp, *r,
                                         hourly ? QStringLiteral("钟点房") : QStringLiteral("主房间费"), r->OriginPrice,
                                         r->Price, r->Agio, user);
                !x)
                return x;
        // A stay just opened has no end yet; checkOut writes the date later.
        r->EndDate.clear();
        if (Result x = storeHotel(c, ctx.TableName, *r, id); !x)
            return x;
        // State 1 marks the resource occupied. The parent is reset first, so a link left from an
        // earlier group cannot survive; the branches below then set the new one.
        if (Result x = Exec(c, QStringLiteral("Update %1 Set ParentID=0, BillCode=?, State=1 Where Code=?").arg(ctx.ResourceTable),
                            {r->BillCode, r->Code});
            !x)
            return x;
        // The room the caller came with is the main room: it has no parent, and the deposit is
        // booked on it. The other rooms point to the working record by ID and code.
        if (r->Code == caller.Code) {
            if (Result x = Exec(c, QStringLiteral("Update %1 Set ParentCode='', ParentID=0 Where Code=?").arg(ctx.ResourceTable),
                                {r->Code});
                !x)
                return x;
            if (deposit > 0) {
                w.YJMoney = deposit;
                if (Result x = HotelAddYJ(c, w, r->BillCode); !x)
                    return x;
            }
        } else if (Result x = Exec(c,
                                   QStringLiteral("Update %1 Set ParentCode=?, ParentID=? Where Code=?").arg(ctx.ResourceTable),
                                   {w.Code, qlonglong(w.ID), r->Code});
                   !x)
            return x;
        // Called after the charge line and the deposit are written, so both are in the tables by
        // then.
        if (Result x = CalcHotel(c, r->BillCode, nullptr); !x)
            return x;
    }
    return Result::Ok();
}

// Sets or clears the parent link of every row on the page. The working stay's own row is cleared
// in a merge too, so it never becomes its own parent. Example: merging 101 and 102 with 101 as the
// working stay gives 101 the ParentID 0 and gives 102 the ID and code of 101. With apart set, both
// are cleared.
Result merge(db::Connection& c, HotelSaveContext& ctx, bool apart)
{
    const clsHotel& w = *ctx.Working;
    for (int row : rowsOf(ctx.Page)) {
        const QString code = cell(ctx.Page, row, QStringLiteral("Code"));
        Result x = apart || code == w.Code
                       ? Exec(c, QStringLiteral("Update %1 Set ParentID=0, ParentCode='' Where Code=?").arg(ctx.TableName), {code})
                       : Exec(c, QStringLiteral("Update %1 Set ParentID=?, ParentCode=? Where Code=?").arg(ctx.TableName),
                              {qlonglong(w.ID), w.Code, code});
        if (!x)
            return x;
    }
    return Result::Ok();
}

// The price of the old room's line, for a change within one room type.
Result oldRoomPrice(db::Connection& c, const QString& lineTable, const clsHotel& old, double& origin, double& cj,
                    double& agio)
{
    db::RecordsetPtr rs;
    if (Result r = Open(c,
                        QStringLiteral("Select OriginPrice, CJPrice, Agio From %1 Where BillCode=? And CLCode=? And "
                                       "MtlType=6 Order By ID Desc")
                            .arg(lineTable),
                        {old.BillCode, old.Code}, rs);
        !r)
        return r;
    // The highest ID comes first, so after several changes the latest room line counts. With no
    // such line the three values stay as the caller set them.
    if (!rs->Eof()) {
        origin = rt::Val(rs->Text(QStringLiteral("OriginPrice")));
        cj = rt::Val(rs->Text(QStringLiteral("CJPrice")));
        agio = rt::Val(rs->Text(QStringLiteral("Agio")));
    }
    return Result::Ok();
}

// Moves the stay's records to the new room and starts a new charge line there. The old line is
// closed first; then the price is settled, either taken over from the old line or worked out for
// the new room type. The rows of the resource table are not touched here; MoveStayResource handles
// those.
Result changeRoom(db::Connection& c, HotelSaveContext& ctx)
{
    clsHotel& w = *ctx.Working;
    const clsHotel& old = *ctx.Caller;
    const QString user = userOf(ctx);
    // Only the old room's running line closes, with what it billed until now.
    if (Result x = FreezeRunningLines(c, ctx.TableProp, old.BillCode, old.Code); !x)
        return x;
    // The new room's own prices are the starting point; oldRoomPrice replaces them when the room
    // type stays the same.
    double origin = w.OriginPrice, cj = w.Price, agio = w.Agio;
    if (w.GroupName == old.GroupName) {
        // Same room type, same price: the old line's.
        if (Result x = oldRoomPrice(c, ctx.TableProp, old, origin, cj, agio); !x)
            return x;
        if (Result x = Exec(c, QStringLiteral("Update %1 Set Code=? Where BillCode=?").arg(ctx.TableName),
                            {w.Code, old.BillCode});
            !x)
            return x;
    } else {
        // With this option the old room is not charged at all: its lines go, including the one
        // just closed above.
        if (ctx.DropOldRoomLines)
            if (Result x = Exec(c, QStringLiteral("Delete From %1 Where BillCode=? And CLCode=?").arg(ctx.TableProp),
                                {old.BillCode, old.Code});
                !x)
                return x;
        // Another room type starts a new period, so BeginDate moves to now; within one type the
        // original start stays.
        if (Result x = Exec(c, QStringLiteral("Update %1 Set Code=?, BeginDate=? Where BillCode=?").arg(ctx.TableName),
                            {w.Code, rt::Now(), old.BillCode});
            !x)
            return x;
        // A missing list price falls back to the hourly or the daily price, depending on how the
        // stay is billed.
        if (origin == 0)
            origin = w.HourJF != 0 ? w.PriceHour : w.PriceDay;
        // A missing agreed price is the list price times the discount factor: 200 at 0.8 gives
        // 160, and a factor of 0 counts as 1.
        if (cj == 0)
            cj = origin * (agio == 0 ? 1 : agio);
    }
    // The new line must join the existing stay, so the old bill code replaces whatever the working
    // record held.
    w.BillCode = old.BillCode;
    // The factor is worked out again from the two prices, so the stored three agree: 150 agreed on
    // 200 listed gives 0.75. With a list price of 0 the given factor is kept, which avoids
    // dividing by zero.
    if (Result x = storeRoomLine(c, ctx.TableProp, w, QStringLiteral("房间费"), origin, cj,
                                 origin != 0 ? cj / origin : agio, user);
        !x)
        return x;
    return CalcHotel(c, old.BillCode, nullptr);
}

// Stores a stay and its receipt in one step. The stay row comes first, then the consumption lines,
// then the calculation, and the receipt last. The working record serves for both rows, so it ends
// up with the receipt's ID.
Result quickBill(db::Connection& c, HotelSaveContext& ctx)
{
    clsHotel& w = *ctx.Working;
    const clsHotel& caller = *ctx.Caller;
    w.BillMan = userOf(ctx);
    w.BillDate = HotelDateText(rt::Now());
    int id = 0;
    if (Result x = newID(c, QStringLiteral("Hotel_BKKD"), id); !x)
        return x;
    w.ID = id;
    if (Result x = storeHotel(c, QStringLiteral("Hotel_BKKD"), w, id); !x)
        return x;
    if (ctx.Page)
        if (Result x = SaveXFMX(c, *ctx.Page, &w, ctx.Warehouse, ctx.UserName); !x)
            return x;
    // The working record is handed in here, where open and changeRoom pass null, because the same
    // record is stored as the receipt below.
    if (Result x = CalcHotel(c, w.BillCode, &w); !x)
        return x;
    if (Result x = newID(c, QStringLiteral("Hotel_SFB"), id); !x)
        return x;
    w.ID = id;
    if (w.mbTYJ != 0)
        w.YJMoney = 0;
    // A bill without a state, or one that was on credit, becomes settled. A state chosen
    // otherwise, such as a return, is kept.
    if (w.JSState.isEmpty() || caller.JSState == kCredit)
        w.JSState = kSettled;
    // Removes an earlier receipt of this bill code, so a bill saved again has one receipt row.
    if (Result x = Exec(c, QStringLiteral("Delete From Hotel_SFB Where BillCode=?"), {w.BillCode}); !x)
        return x;
    return storeHotel(c, QStringLiteral("Hotel_SFB"), w, id);
}

// The receipt of an expense carries what its fee lines add up to.
Result expenseTotal(db::Connection& c, HotelSaveContext& ctx)
{
    clsHotel& w = *ctx.Working;
    // Fee lines live in the table of the bill type, or in JXC_SFDetail when it defines none.
    const QString lines = ctx.TableProp.isEmpty() ? QStringLiteral("JXC_SFDetail") : ctx.TableProp;
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select Sum(BCSFMoney) From %1 Where BillCode=?").arg(lines), {w.BillCode}, rs);
        !r)
        return r;
    // The sum is taken from the stored lines and not from the grid, so it has to follow their
    // saving. It is rounded to two decimals.
    const double total = rs->Eof() ? 0 : rt::Round(rt::Val(rt::CStr(rs->Value(0))), 2);
    if (Result r = Exec(c, QStringLiteral("Update Hotel_SFB Set TotalPrice=? Where BillCode=?"), {total, w.BillCode}); !r)
        return r;
    w.TotalPrice = total;
    return Result::Ok();
}

// Saves the fee lines of an expense and then puts their sum on the receipt. A SaveFees callback
// takes over the saving when one is given; without it the lines come from the page grid; with
// neither, only the total is refreshed. The receipt row must exist already, as expenseTotal
// updates it and does not insert one.
Result expense(db::Connection& c, HotelSaveContext& ctx)
{
    if (ctx.SaveFees) {
        if (Result r = ctx.SaveFees(c); !r)
            return r;
        return expenseTotal(c, ctx);
    }
    if (!ctx.Page)
        return expenseTotal(c, ctx);
    BillDocument doc;
    grid::GridModel* g = ctx.Page;
    new LineGridSync(doc, [g] { return g; }, [] { return static_cast<grid::GridModel*>(nullptr); });
    doc.Flush();
    // SaveFee works on a copy. The document adopts it only after both the lines and the total were
    // written, so a failure leaves the document's content alone.
    BillContent work = doc.CopyContent();
    Result r = SaveFee(c, ctx.Working->BillCode, work, ctx.OrderType, ctx.TableProp);
    if (r)
        r = expenseTotal(c, ctx);
    if (r)
        doc.Adopt(std::move(work));
    return r;
}

// Replaces the receipt, stores the edited lines, then closes each stay of the group and frees its
// resource. The receipt is stored before the loop because the stay rows are linked to its bill
// code.
Result checkOut(db::Connection& c, HotelSaveContext& ctx)
{
    clsHotel& w = *ctx.Working;
    const clsHotel& caller = *ctx.Caller;
    // FlagF 3 on entry means a check-out that was settled before is saved again. Its lines are
    // then not stopped a second time, its rooms are not released again, and the first bill date is
    // kept.
    const bool settledBefore = ctx.FlagFAtEntry == 3;
    // The old receipt row goes first, so saving again replaces it instead of adding a second one.
    if (Result x = Exec(c, QStringLiteral("Delete From %1 Where BillCode=?").arg(ctx.TableName), {w.BillCode}); !x)
        return x;
    int id = 0;
    if (Result x = newID(c, ctx.TableName, id); !x)
        return x;
    w.ID = id;
    // The deposit is paid back as a negative entry: 300 is booked as -300 against the caller's
    // bill code. The receipt's own code is put aside and restored afterwards, because HotelAddYJ
    // receives the record itself and the receipt must be stored under its own code.
    if (w.mbTYJ != 0 && w.GZMoney != 0 && w.YJMoney > 0) {
        w.YJMoney = -w.YJMoney;
        const QString entry = w.BillCode;
        if (Result x = HotelAddYJ(c, w, caller.BillCode); !x)
            return x;
        w.BillCode = entry;
    }
    if (w.JSState.isEmpty())
        w.JSState = kSettled;
    // The caller was on credit, so this check-out settles that debt. The old receipt mode is
    // dropped unless the header supplied one. A credit receipt without a deposit is deleted; one
    // with a deposit stays and is marked as settled near the end.
    if (caller.JSState == kCredit) {
        w.JSState = kSettled;
        if (!ctx.HeaderHasSKMode)
            w.SKMode.clear();
        if (caller.YJMoney == 0)
            if (Result x = Exec(c, QStringLiteral("Delete From %1 Where BillCode=?").arg(ctx.TableName), {caller.BillCode}); !x)
                return x;
    }
    w.BillMan = userOf(ctx);
    // Saving a settled bill again must not move it to another day, so its date is kept when there
    // is one.
    w.BillDate = settledBefore && !caller.BillDate.isEmpty() ? caller.BillDate : HotelDateText(rt::Now());
    if (Result x = storeHotel(c, ctx.TableName, w, id); !x)
        return x;

    const HotelJFRules rules = HotelJFRules::From(gstrHotelJF());
    // The state a resource gets on leaving: 3 when the billing rules set a cleaning time, else 0,
    // free at once. Resources in YL_SP have no cleaning state, whatever the rules say.
    const long after = ctx.ResourceTable.toUpper() == QStringLiteral("YL_SP") ? 0 : (rules.cleanMinutes > 0 ? 3 : 0);
    // The stays of the group (the one handed in when the list is empty).
    QList<QPair<QString, QString>> stays;
    // Rows without a bill code have no stay to close and are skipped.
    for (int row : rowsOf(ctx.Left)) {
        const QString b = cell(ctx.Left, row, QStringLiteral("BillCode"));
        if (!b.isEmpty())
            stays << qMakePair(cell(ctx.Left, row, QStringLiteral("Code")), b);
    }
    if (stays.isEmpty() && !caller.BillCode.isEmpty())
        stays << qMakePair(caller.Code, caller.BillCode);

    // Lines edited in the form take their figures as shown.
    for (int row : rowsOf(ctx.Page)) {
        const clsMtlPtr m = RowMtl(*ctx.Page, row);
        if (!m || m->IsSaved)
            continue;
        // Runs before the running lines are stopped below, so figures typed by the operator are
        // stored by then. ID, item code and bill code must all match, so a line that is not in the
        // table yet changes nothing.
        if (Result x = Exec(c,
                            QStringLiteral("Update %1 Set StopJS=1, Amount=?, Agio=?, OriginPrice=?, CJPrice=?, Price=?, "
                                           "SumP=? Where ID=? And CLCode=? And BillCode=?")
                                .arg(ctx.TableProp.isEmpty() ? QStringLiteral("Hotel_XFMX") : ctx.TableProp),
                            {m->Amount(), m->Agio(), m->OriginPrice(), m->CJPrice(), m->Price(), m->SumP(), m->ID,
                             m->Code, m->BillCode});
            !x)
            return x;
    }
    // Taken once, so all stays of the group end at the same moment.
    const QDateTime now = rt::Now();
    for (const auto& [code, bill] : std::as_const(stays)) {
        // Every running line of the group's stays stops with its final figures.
        if (!settledBefore)
            if (Result x = FreezeRunningLines(c, QStringLiteral("Hotel_XFMX"), bill); !x)
                return x;
        // Releases the room and clears its parent and bill code. This is skipped for a bill
        // settled before, because the room may hold another guest by now.
        if (!settledBefore)
            if (Result x = Exec(c,
                                QStringLiteral("Update %1 Set ParentID=0, ParentCode='', BillCode='', State=? Where Code=?")
                                    .arg(ctx.ResourceTable),
                                {qlonglong(after), code});
                !x)
                return x;
        // Each stay is marked as left and linked to the receipt through RelBillCode, so one
        // receipt can cover several rooms.
        if (Result x = Exec(c,
                            QStringLiteral("Update Hotel_BKKD Set RZState=?, CustomerCode=?, Customer=?, RelBillCode=?, "
                                           "EndDate=? Where BillCode=?"),
                            {kLeft, w.CustomerCode, w.Customer, w.BillCode, now, bill});
            !x)
            return x;
        if (w.JSState == kReturned)
            if (Result x = Exec(c, QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {caller.BillCode}); !x)
                return x;
    }
    if (caller.JSState == kCredit)
        if (Result x = Exec(c, QStringLiteral("Update %1 Set JSState=?, SKMode=? Where BillCode=?").arg(ctx.TableName),
                            {kSettled, w.SKMode, caller.BillCode});
            !x)
            return x;
    // Only for a bill that had no state on entry and names a customer. It comes last, when the
    // receipt row is already stored.
    if (caller.JSState.isEmpty() && !w.CustomerCode.isEmpty())
        if (Result x = UpdateMemTotalByCode(c, QStringLiteral("jxc_iock"), w.CustomerCode); !x)
            return x;
    return Result::Ok();
}

} // namespace

// The single entry for the operations above. Callers get either everything committed, or a failure
// with the record and lines in memory as they were. Both records must be set before the call.
Result SavePropEx(db::Connection& c, HotelSaveContext& ctx)
{
    if (!ctx.Working || !ctx.Caller)
        return refuse(QStringLiteral("没有住宿记录"));
    // These names are pasted into the statement text, so they are checked before the first
    // statement runs.
    if (Result x = checkNames(ctx, {ctx.TableName, ctx.TableProp, ctx.ResourceTable}); !x)
        return x;
    // Refuses an operation whose tables the bill type does not define; each case below lists the
    // names it cannot do without.
    auto needs = [&](std::initializer_list<QString> names) -> Result {
        for (const QString& n : names)
            if (n.isEmpty())
                return refuse(QStringLiteral("单据类型没有定义表名称"));
        return Result::Ok();
    };
    // The records as they were, for a failed operation to leave them so.
    const clsHotel workingBefore = *ctx.Working;
    HotelLineMarks marks(ctx.Page);
    db::WholeTransaction tr(c);
    Result done = Result::Ok();
    // The numbers are the HotelOperation values: 1162 opens, 1163 reserves, 1164 adds consumption,
    // 1166 checks out, 1167 and 1168 merge and unmerge, 1171 changes the room, 1180 is the quick
    // bill and 1194 the expense.
    switch (ctx.MsgID) {
    case 1163:
        done = needs({ctx.TableName, ctx.ResourceTable});
        if (done)
            done = reserve(c, ctx);
        break;
    case 1162:
        done = needs({ctx.TableName, ctx.TableProp, ctx.ResourceTable});
        if (done)
            done = open(c, ctx);
        break;
    case 1164:
        if (ctx.Page)
            done = SaveXFMX(c, *ctx.Page, ctx.Working.get(), ctx.Warehouse, ctx.UserName);
        break;
    case 1194:
        done = expense(c, ctx);
        break;
    case 1167:
    case 1168:
        done = needs({ctx.TableName});
        if (done)
            done = merge(c, ctx, ctx.MsgID == 1168);
        break;
    case 1171:
        done = needs({ctx.TableName, ctx.TableProp});
        if (done)
            done = changeRoom(c, ctx);
        break;
    case 1180:
        done = quickBill(c, ctx);
        break;
    case 1166:
        done = needs({ctx.TableName, ctx.ResourceTable});
        if (done)
            done = checkOut(c, ctx);
        break;
    // Other identifiers, such as 1165 for a deposit, write nothing here and still succeed.
    default:
        break;
    }
    // A commit that fails counts as a failed operation and takes the same way back as a refused
    // statement.
    if (done && !tr.Commit())
        done = Result::Fail(c.LastError().isEmpty() ? QStringLiteral("保存失败") : c.LastError());
    // The database undoes only the tables. The record and the lines may already hold new IDs,
    // codes and dates, so they are put back by hand.
    if (!done) {
        *ctx.Working = workingBefore;
        marks.Restore();
    }
    return done;
}

// Moves an occupied resource's stay to another one. The ID of both records is used here as the key
// of the resource table, while oldStay.BillCode names the stay that moves. Every early return
// leaves before the commit.
Result MoveStayResource(db::Connection& c, const QString& resourceTable, const QString& lineTable,
                        const clsHotel& oldStay, const clsHotel& newResource)
{
    if (!hotelsql::SafeName(resourceTable) || !hotelsql::SafeName(lineTable))
        return refuse(QStringLiteral("表名称无效"));
    db::WholeTransaction tr(c);
    // Both exceptions are left empty, so the target must be free; even one reserved for this guest
    // is refused.
    if (Result x = checkResource(c, resourceTable, newResource.Code, QStringLiteral("房间"), QString(), QString()); !x)
        return x;
    if (Result x = Exec(c, QStringLiteral("Update %1 Set BillCode=?, State=1, ParentID=? Where ID=?").arg(resourceTable),
                        {oldStay.BillCode, qlonglong(oldStay.ParentID), qlonglong(newResource.ID)});
        !x)
        return x;
    // The old resource goes straight to state 0, without the cleaning state that checkOut may set.
    if (Result x = Exec(c, QStringLiteral("Update %1 Set BillCode='', State=0, ParentID=0 Where ID=?").arg(resourceTable),
                        {qlonglong(oldStay.ID)});
        !x)
        return x;
    if (Result x = FreezeRunningLines(c, lineTable, oldStay.BillCode, oldStay.Code); !x)
        return x;
    // When the old room was the head of a group, its members must follow. With old ID 5 and new ID
    // 9, each row with ParentID 5 now gets 9 and the new code; otherwise the members would point
    // to a room that no longer holds the stay.
    if (Result x = Exec(c, QStringLiteral("Update %1 Set ParentID=?, ParentCode=? Where ParentID=?").arg(resourceTable),
                        {qlonglong(newResource.ID), newResource.Code, qlonglong(oldStay.ID)});
        !x)
        return x;
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}

// The fields of a grid line that an operation may change in memory while saving, with the line
// they belong to.
struct HotelLineMarks::Mark {
    clsMtlPtr line;
    bool saved;
    int id;
    int print;
    QString billCode;
};

HotelLineMarks::HotelLineMarks(grid::GridModel* g)
{
    // Rows without a line object are skipped. The marks point to the line objects and not to row
    // numbers, so Restore reaches the same lines even if rows have moved.
    for (int r : rowsOf(g))
        if (clsMtlPtr m = RowMtl(*g, r))
            m_marks.push_back({m, m->IsSaved, m->ID, m->PrintFlag, m->BillCode});
}

// Defined here because destroying the marks needs the complete Mark type, which only this file
// has.
HotelLineMarks::~HotelLineMarks() = default;

void HotelLineMarks::Restore()
{
    // Without this, a line inserted before a rollback would still count as saved and carry an ID
    // the table does not have, and the next attempt would treat it as stored.
    for (Mark& k : m_marks) {
        k.line->IsSaved = k.saved;
        k.line->ID = k.id;
        k.line->PrintFlag = k.print;
        k.line->BillCode = k.billCode;
    }
}

// The chosen statement fails for as long as this object lives. There is one fragment for the whole
// process, so the end of a nested object clears it for the outer one as well.
HotelStayFailAt::HotelStayFailAt(const QString& fragment) { hotelsql::FailFragment() = fragment; }
HotelStayFailAt::~HotelStayFailAt() { hotelsql::FailFragment().clear(); }
