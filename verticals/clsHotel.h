#pragma once
// The hospitality stay record: one resource (hotel room, catering table,
// entertainment room or hand tag) together with the stay (the open bill) on
// it. It carries the resource's master data, its state, the guest and the
// timing of the stay and the amounts of check-out.
//
// Three transfers move its values, each keyed by the lower-cased member name:
// the current row of a record set (Serial), the header controls of the bill
// form (SerialControls) and a row of a resource grid (SerialGridRow). Its own
// logic is the settlement arithmetic (amount to collect, change, discount),
// the unit-price rule and the bill-code rule; its texts (state name, elapsed
// time, tile and detail texts) are defined in HotelTexts.cpp.
//
// Dates and times are held as text in the form "yyyy-MM-dd HH:mm:ss"
// (HotelDateText); every "now" is rt::Now(), so tests fix the clock.
//
// The discount is signed: TotalSumHK - TotalPrice, so that a surcharge reads
// as a negative discount and never as a discount; writing the value read back
// restores TotalPrice (Clone relies on it).
//
// The record holds no connection of its own: the few operations that read
// the database take one, the account set's (gDbAdo()) when none is given.
#include "core/Result.h"
#include <QDateTime>
#include <QString>
#include <memory>

namespace db {
class Connection;
class Recordset;
} // namespace db
namespace grid {
class GridModel;
}
class ControlItems;

// The stored and shown text of a date and time, and its reading back
// (also accepts "yyyy-MM-dd", "yyyy/MM/dd HH:mm[:ss]" and ISO forms); an
// invalid QDateTime when the text is no date.
QString HotelDateText(const QDateTime& at);
QDateTime HotelParseDate(const QString& text);

class clsHotel : public std::enable_shared_from_this<clsHotel> {
public:
    clsHotel() = default;

    long ID = 0;             // row the record was read from
    long OrderType = 0;      // hospitality bill type
    long ObjID = 0;          // group identifier of the resource
    long OrderNo = 0;        // sort number; carried only
    long ParentID = 0;       // ID of the main resource of a merged one, else 0
    QString ParentCode;      // Code of that main resource, else empty
    QString BillCode;        // bill code of the stay on this resource
    QString Code;            // resource code (room, table, tag number)
    QString Name;
    QString GroupName;       // room type or area group
    long State = 0;          // resource state 0..6 (HotelStateName)
    QString RoomTel;
    QString GateKeyCode;     // door-key code; read, never written
    QString Address;         // where the resource lies
    long ForeColor = 0;      // carried only
    QString BackColor;       // carried only
    QString BeginDate;       // arrival / opening; expected arrival of a reservation
    QString EndDate;         // end of stay; expected departure of a reservation
    long YZDays = 1;         // planned days (booked hours of an entertainment room)
    long XZDays = 0;         // extension days
    QString YDLKDate;        // expected departure
    QString BillMan;
    QString BillDate;
    QString RemainTimes;     // a reservation is held until then
    QString RZState;         // "正在消费", "已经离店"
    long AutoCancel = 0;
    QString OutDepartMent;
    QString InDepartMent;
    QString Remark;
    long FlagF = 0;
    double ZLMoney = 0;      // change handed back
    QString EmpMan;
    QString OrderCaption;
    double MinConsume = 0;
    double MaxMans = 0;
    double PriceDay = 0;
    double PriceHalf = 0;
    double PriceHour = 0;
    double PriceYJ = 0;      // standard deposit
    double OriginPrice = 0;  // standard unit price in force (GetOriginPrice)
    double Price = 0;        // unit price after discount
    long AmountBed = 0;      // extra beds
    long CanHourJF = 0;      // not 0: may be billed by the hour
    double TotalSumHK = 0;   // total before discount
    double TotalPrice = 0;   // amount receivable
    QString InvoiceFlag;
    double YJMoney = 0;      // deposit paid
    double DJQMoney = 0;     // prepaid amount deducted like the deposit
    double mSSMoney = 0;     // amount to collect as last computed by SSMoney
    double QDMoney = 0;      // signed-bill amount
    double SKMoney = 0;      // amount received
    double mYHMoney = 0;     // discount as last written through SetYHMoney
    double BKZFMoney = 0;    // amount tendered
    QString JSState;         // "", "退单", "免费", "挂账", "已结账"
    long mbTYJ = 0;          // 1: the deposit is refunded at check-out
    long HourJF = 0;         // not 0: billed by the hour
    QString SKMode;          // payment mode
    QString FKMode;          // pay-out mode
    QString Sex;
    QString CusSource;
    QString CusType;
    QString CusGrade;
    QString CusArea;
    QString Grade;           // carried only
    QString CustomerCode;
    QString Customer;
    QString CorpName;
    long CusCount = 1;
    QString CusAddress;
    QString Tel;
    QString IDClass;
    QString IDNumber;
    QString IDCard;          // carried only
    QString AgioType;        // carried only
    double Agio = 1;         // discount factor of the unit price (1 = none)
    double Cess = 0;         // tax rate
    QString ChangeType;      // carried only
    long InOutType = 0;      // carried only
    QString InvoiceType;     // carried only
    long ZZCXType = 0;       // carried only
    double TotalJF = 0;      // carried only
    QString InCK;
    QString OutCK;
    QString InAccount;
    QString OutAccount;
    long RateType = 0;       // rate kind of the stay's room line
    long IsHotel = 0;        // 1 hotel room
    long FJCount = 0;        // rooms merged under this one (GetChildCodeList)
    bool IsKTV = false;      // read by IsOverTime
    QString Custom1, Custom2, Custom3, Custom4, Custom5;
    double GZMoney = 0;      // amount charged to account

    // Discount: TotalSumHK - TotalPrice to 2 places (half to even), signed.
    double YHMoney() const;
    // mYHMoney = v, TotalPrice = TotalSumHK - v.
    void SetYHMoney(double dYHMoeny);
    // Amount to collect by JSState (stored in mSSMoney), to 2 places; negative
    // when the deposit exceeds the bill.
    double SSMoney();
    // BKZFMoney - SSMoney to 2 places.
    double GetZLMoney();
    // Days (with fraction) since BeginDate, as text.
    QString HasXHSJ() const;
    // BillCode = Code + now as "yyMMddHHmmss"; returns it.
    QString GenNewBillCode();
    // GetOriginPrice, then Price = OriginPrice * Agio (factor 1 when Agio is 0).
    void UpdatePrice();
    // OriginPrice = PriceHour when HourJF is not 0, else PriceDay; returned.
    double GetOriginPrice();

    // The row transfer, by lower-cased column name: bLoad reads the current
    // row into the record, else writes the record into it (BeginDate,
    // RemainTimes, YDLKDate filled when empty; empty EndDate and BillDate
    // left unwritten; "ssmoney" and "yhmoney" get the computed amounts). It
    // neither moves nor updates the set, and never fails: a step that fails
    // is skipped.
    void Serial(bool bLoad, db::Recordset& rs);
    // The header controls transfer; false without a collection or at the
    // first error (logged).
    bool SerialControls(bool bLoad, ControlItems* mCtrlItems);

    // Texts (HotelTexts.cpp).
    // "可供" .. "停用" for 0..6, empty for any other state.
    QString GetStrState() const;
    // Elapsed time since BeginDate ("1天1小时0分" for 21, "25小时0分" else);
    // an empty BeginDate is set to now first. Raises rt::Error for a
    // BeginDate that is no date.
    QString GetYYTime(long lType);
    QString GetCellText(long lShowState) const;
    QString GetDetailText(long lType, db::Connection* c = nullptr);
    // Codes of the resources merged under this one, six to a line; sets
    // FJCount. A database error gives the empty text, FJCount unchanged.
    QString GetChildCodeList(db::Connection* c = nullptr);
    // Entertainment room with an open bill whose booked hours end within 20 minutes.
    bool IsOverTime() const;
    // An independent copy of every member.
    std::shared_ptr<clsHotel> Clone() const;
    // The grid-row transfer over columns FixedCols..Cols-1 by column key:
    // bLoad writes the record into row lRow (and, when the record is held by
    // a shared pointer, sets it as the row's object); else reads the row into
    // the record and fails on a "ratetype" or "amountbed" cell that is no number.
    Result SerialGridRow(bool bLoad, grid::GridModel& Grid, int lRow);
};

using clsHotelPtr = std::shared_ptr<clsHotel>;
