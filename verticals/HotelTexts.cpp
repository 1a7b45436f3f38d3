/*
 * Turns stay records into display text and moves them between database rows, grid rows and memory.
 * LoadHotelInfo takes each row through Serial, UpdatePrice and SerialGridRow, which also ties the
 * record to its grid row; GetHotelByCode loads a single record the same way but without a grid.
 * The elapsed-time texts and the overtime test share one minute count based on rt::Now(). Some
 * text methods also write to the record: GetYYTime may fill BeginDate and GetChildCodeList sets
 * FJCount, so the order of calls matters. Unreadable dates and numbers are raised as rt::Error,
 * which SerialGridRow turns into a failed Result.
 */
#include "verticals/HotelTexts.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QChar CR(13);

// Minutes from one time to another, counted as minute boundaries crossed
// (seconds ignored: 10:00:59 to 10:01:00 is one minute).
qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    // Julian day times 1440 plus the minute of the day gives one running count, so midnight needs
    // no special case: 23:50 to 00:10 the next day is 20. The result is negative when the second
    // time is the earlier one.
    auto minuteOf = [](const QDateTime& t) {
        return qint64(t.date().toJulianDay()) * 1440 + t.time().hour() * 60 + t.time().minute();
    };
    return minuteOf(to) - minuteOf(from);
}

// Reads a stored begin time and raises error 13 when it is no date. GetYYTime and IsOverTime do
// not catch it, so their callers must be ready for it.
QDateTime beginOf(const QString& text)
{
    const QDateTime at = HotelParseDate(text);
    if (!at.isValid())
        throw rt::Error(13, rt::ErrorText(13));
    return at;
}

QString num(double v) { return rt::NumText(v); }

// Reads the number a text begins with and rounds it to a whole one; in the default rounding mode
// halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The limit is 32 bits even where
// long is wider, and anything beyond it raises error 6.
long leadingWhole(const QString& t)
{
    const double r = std::nearbyint(rt::Val(t));
    if (!std::isfinite(r) || r > double(std::numeric_limits<qint32>::max()) ||
        r < double(std::numeric_limits<qint32>::min()))
        throw rt::Error(6, rt::ErrorText(6));
    return long(r);
}

// The comparison is case-sensitive: the key must already be lower case, as SerialGridRow makes it.
bool keyIn(const QString& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

} // namespace

QString HotelStateName(long state)
{
    const QStringList names = HotelStateNames();
    return state >= 0 && state < names.size() ? names.at(int(state)) : QString();
}

QStringList HotelStateNames()
{
    return {QStringLiteral("可供"), QStringLiteral("开单"), QStringLiteral("预订"), QStringLiteral("清洁"),
            QStringLiteral("维修"), QStringLiteral("保留"), QStringLiteral("停用")};
}

// The order of the tests is the rule: products 21 and 22 have a fixed table whatever the record
// says, and only after them does isHotel count. Product 24 with isHotel 1 thus gives Hotel, and
// without it YL_Hotel.
QString HotelResourceTable(long softID, long isHotel)
{
    if (softID == 21)
        return QStringLiteral("Hotel");
    if (softID == 22)
        return QStringLiteral("CY_Table");
    if (isHotel == 1)
        return QStringLiteral("Hotel");
    return softID == 24 ? QStringLiteral("YL_Hotel") : QStringLiteral("YL_SP");
}

// Not a plain mirror of HotelResourceTable: product 24 has the word for a room with or without
// isHotel, although its table differs between the two.
QString HotelResourceWord(long softID, long isHotel)
{
    if (softID == 22)
        return QStringLiteral("餐桌");
    if (softID == 21 || softID == 24 || isHotel == 1)
        return QStringLiteral("房间");
    return QStringLiteral("手牌");
}

QString clsHotel::GetStrState() const
{
    return HotelStateName(State);
}

// Gives the time since BeginDate as text, empty below one minute. 1505 minutes split into 5
// minutes and 25 hours, and those into 1 hour and 1 day: type 21 shows 1 day, 1 hour, 5 minutes,
// the other types 25 hours, 5 minutes.
QString clsHotel::GetYYTime(long lType)
{
    // This changes the record: a stay without a begin time starts counting now, and later calls
    // measure from that moment.
    if (BeginDate.isEmpty())
        BeginDate = HotelDateText(rt::Now());
    const qint64 m = minuteBoundaries(beginOf(BeginDate), rt::Now());
    if (m < 1)
        return {};
    const qint64 mm = m % 60;
    const qint64 H = (m - mm) / 60;
    const qint64 hh = H % 24;
    const qint64 D = (H - hh) / 24;
    if (lType == 21)
        return QStringLiteral("%1天%2小时%3分").arg(D).arg(hh).arg(mm);
    return QStringLiteral("%1小时%2分").arg(H).arg(mm);
}

// Builds the cell as lines parted by carriage returns, leaving out the empty optional ones. The
// state name, the group and the hourly or full-day mark appear only with lShowState 1, and the
// mark only for an open resource.
QString clsHotel::GetCellText(long lShowState) const
{
    QString t = lShowState == 1 ? Code + CR + GetStrState() + CR + GroupName : Code;
    if (!ParentCode.isEmpty())
        t += CR + QStringLiteral("主:") + ParentCode;
    if (!Customer.isEmpty())
        t += CR + Customer;
    if (!Remark.isEmpty())
        t += CR + Remark;
    if (lShowState == 1 && State == 1)
        t += CR + (HourJF != 0 ? QStringLiteral("钟点房") : QStringLiteral("全天房"));
    return t;
}

// Type 22 is laid out as a table, every other type as a room, each with its own set of lines for
// open, reserved and remaining states. Not const, because the elapsed time and the child list it
// asks for can write to the record.
QString clsHotel::GetDetailText(long lType, db::Connection* c)
{
    QString t;
    // crs is the number of carriage returns after the value: 1 keeps the next line close, 2 leaves
    // a blank line between.
    auto item = [&](const char* label, const QString& value, int crs) {
        t += QString::fromUtf8(label) + value + QString(crs, CR);
    };
    if (lType == 22) {
        if (State == 1) {
            item("餐桌编号:", Code, 2);
            item("最低消费:", num(MinConsume), 2);
            item("所在区域:", Address, 2);
            item("进店时间:", BeginDate, 2);
            item("已用时间:", GetYYTime(lType), 2);
            item("应收金额:", num(TotalPrice), 2);
        } else if (State == 2) {
            item("餐桌编号:", Code, 2);
            item("预定宾客:", Customer, 2);
            item("宾客电话:", Tel, 2);
            item("预抵时间:", BeginDate, 2);
            item("保留时间:", RemainTimes, 2);
            item("最低消费:", num(MinConsume), 2);
            item("所在区域:", Address, 2);
        } else {
            item("餐桌编号:", Code, 2);
            item("最低消费:", num(MinConsume), 2);
            item("所在区域:", Address, 2);
        }
        return t;
    }
    if (State == 1) {
        item("房间编号:", Code, 2);
        item("宾客姓名:", Customer, 1);
        item("标准单价:", num(GetOriginPrice()), 1);
        item("折后单价:", num(Price), 2);
        item("房间电话:", RoomTel, 1);
        item("所在区域:", Address, 2);
        item("进店时间:", BeginDate, 1);
        item("已用时间:", GetYYTime(lType), 2);
        item("已交押金:", num(YJMoney), 1);
        item("应收金额:", num(TotalPrice), 2);
        item(CanHourJF != 0 ? "钟点计费:" : "全天房:", num(TotalPrice), 2);
        // Must come before the FJCount test below, because GetChildCodeList is what sets FJCount
        // from the database.
        item("子房间号:", GetChildCodeList(c), 1);
        if (FJCount > 1)
            item("子房间数:", QString::number(FJCount), 2);
    } else if (State == 2) {
        item("房间编号:", Code, 2);
        item("预定宾客:", Customer, 2);
        item("宾客电话:", Tel, 2);
        item("房间电话:", RoomTel, 2);
        item("所在区域:", Address, 2);
        item("预抵时间:", BeginDate, 2);
        item("预离时间:", EndDate, 2);
        item("保留时间:", RemainTimes, 2);
    } else {
        item("房间编号:", Code, 2);
        item("标准单价:", num(GetOriginPrice()), 2);
        item("房间电话:", RoomTel, 2);
        item("所在区域:", Address, 2);
    }
    return t;
}

// Lists the codes of the resources whose ParentID is this record's ID, with a line break after
// every sixth, so seven codes take two lines. A missing connection, a failed query or an exception
// gives an empty text, so the caller cannot tell these from a resource without children.
QString clsHotel::GetChildCodeList(db::Connection* c)
{
    if (!c)
        c = gDbAdo();
    if (!c)
        return {};
    // A view name cannot be bound as a parameter; it is one of two constants here, while the ID is
    // bound.
    const QString view = IsHotel == 1 ? QStringLiteral("v_Hotel") : QStringLiteral("v_YL_SP");
    try {
        const db::RecordsetPtr rs =
            c->OpenRecordset(QStringLiteral("select Code from %1 where ParentID=? Order By ObjID, OrderNo, Code").arg(view),
                             QVariantList{qlonglong(ID)});
        if (!rs)
            return {};
        QString text;
        long count = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            text += rs->Text(QStringLiteral("Code")) + QLatin1Char(',');
            if (++count % 6 == 0)
                text += CR;
        }
        if (text.endsWith(QLatin1Char(',')))
            text.chop(1);
        // Set only after the whole list was read; on a failure the record keeps its earlier count.
        FJCount = count;
        return text;
    } catch (...) {
        return {};
    }
}

// YZDays is counted in hours here, and the answer turns true when fewer than 20 of its minutes are
// left. With 3 the limit is 180 - 20 = 160, so 160 minutes is still false and 161 is true. A zero
// YZDays means no limit.
bool clsHotel::IsOverTime() const
{
    if (!IsKTV || State != 1 || YZDays == 0)
        return false;
    return minuteBoundaries(beginOf(BeginDate), rt::Now()) > qint64(YZDays) * 60 - 20;
}

// bLoad true writes the record into the row, false reads the row into the record. Columns are
// matched by lower-cased key, so their order is free and unknown keys are passed over. The two
// directions are not symmetric: yhmoney and ssmoney are computed and have no branch for reading.
// When reading fails halfway, the fields taken from earlier columns keep their new values.
Result clsHotel::SerialGridRow(bool bLoad, grid::GridModel& Grid, int lRow)
{
    if (lRow < 0 || lRow >= Grid.Rows())
        return Result::Fail(QStringLiteral("表格没有第 %1 行").arg(lRow));
    try {
        for (int i = Grid.FixedCols(); i < Grid.Cols(); ++i) {
            const QString key = Grid.ColKey(i).toLower();
            if (bLoad) {
                // Stays unset for a key without a branch, which leaves the cell's present text
                // alone instead of blanking it.
                std::optional<QString> cell;
                // These keys are read from a row but not written to it: whatever the grid holds
                // there survives a load.
                if (keyIn(key, {"id", "ordertype", "objid", "parentcode", "flagf"}))
                    continue;
                if (key == u"billcode") cell = BillCode;
                else if (key == u"code") cell = Code;
                else if (key == u"name") cell = Name;
                else if (key == u"groupname") cell = GroupName;
                else if (key == u"ratetype") cell = QString::number(RateType);
                else if (key == u"state") cell = QString::number(State);
                else if (key == u"begindate") cell = BeginDate;
                else if (key == u"enddate") cell = EndDate;
                else if (key == u"ydlkdate") cell = YDLKDate;
                else if (key == u"yzdays") cell = QString::number(YZDays);
                else if (key == u"billdate") cell = BillDate;
                else if (key == u"billman") cell = BillMan;
                else if (key == u"remark") cell = Remark;
                else if (key == u"priceday") cell = num(PriceDay);
                else if (key == u"pricehalf") cell = num(PriceHalf);
                else if (key == u"pricehour") cell = num(PriceHour);
                else if (key == u"originprice") cell = num(OriginPrice);
                else if (key == u"price") cell = num(Price);
                else if (key == u"agio") cell = Agio == 0 ? QStringLiteral("1") : num(Agio);
                else if (key == u"canhourjf") cell = QString::number(CanHourJF);
                else if (key == u"hourjf") cell = QString::number(HourJF);
                else if (key == u"amountbed") cell = QString::number(AmountBed);
                else if (key == u"customercode") cell = CustomerCode;
                else if (key == u"customer") cell = Customer;
                else if (key == u"corpname") cell = CorpName;
                else if (key == u"tel") cell = Tel;
                else if (key == u"address") cell = Address;
                else if (key == u"sex") cell = Sex;
                else if (key == u"cusgrade") cell = CusGrade;
                else if (key == u"cussource") cell = CusSource;
                else if (key == u"cusaddress") cell = CusAddress;
                else if (key == u"cuscount") cell = QString::number(CusCount);
                else if (key == u"skmoney") cell = num(SKMoney);
                else if (key == u"idclass") cell = IDClass;
                else if (key == u"idnumber") cell = IDNumber;
                else if (key == u"yjmoney") cell = num(YJMoney);
                else if (key == u"totalprice") cell = num(TotalPrice);
                else if (key == u"zlmoney") cell = num(ZLMoney);
                else if (key == u"yhmoney") cell = num(YHMoney());
                else if (key == u"bkzfmoney") cell = num(BKZFMoney);
                else if (key == u"ssmoney") cell = num(SSMoney());
                else if (key == u"djqmoney") cell = num(DJQMoney);
                else if (key == u"qdmoney") cell = num(QDMoney);
                else if (key == u"jsstate") cell = JSState;
                else if (key == u"skmode") {
                    // An empty mode does not overwrite what the cell already shows.
                    if (!SKMode.isEmpty())
                        cell = SKMode;
                } else if (key == u"fkmode") cell = FKMode;
                else if (key == u"totalsumhk") cell = num(rt::Round(TotalSumHK, 2));
                else if (key == u"minconsume") cell = num(MinConsume);
                else if (key == u"maxmans") cell = num(MaxMans);
                // Shown values may differ from the record's: an Agio of 0 appears as 1, and
                // TotalSumHK is rounded to two places, so reading the row back gives the rounded
                // sum.
                if (cell)
                    Grid.SetTextMatrix(lRow, i, *cell);
                continue;
            }
            const QString t = Grid.TextMatrix(lRow, i);
            if (keyIn(key, {"id", "parentid", "ordertype", "objid", "state", "yzdays", "flagf", "hourjf", "canhourjf"})) {
                // Lenient: text after the number is passed over, unlike ratetype and amountbed
                // below.
                const long v = leadingWhole(t);
                if (key == u"id") ID = v;
                else if (key == u"parentid") ParentID = v;
                else if (key == u"ordertype") OrderType = v;
                else if (key == u"objid") ObjID = v;
                else if (key == u"state") State = v;
                else if (key == u"yzdays") YZDays = v;
                else if (key == u"flagf") FlagF = v;
                else if (key == u"hourjf") HourJF = v;
                else CanHourJF = v;
            } else if (key == u"ratetype" || key == u"amountbed") {
                const long v = long(rt::CLng(t)); // the whole text must be a number
                (key == u"ratetype" ? RateType : AmountBed) = v;
            } else if (key == u"parentcode") ParentCode = t;
            else if (key == u"billcode") BillCode = t;
            else if (key == u"code") Code = t;
            else if (key == u"name") Name = t;
            else if (key == u"address") Address = t;
            else if (key == u"groupname") GroupName = t;
            else if (key == u"begindate") BeginDate = t;
            else if (key == u"enddate") EndDate = t;
            else if (key == u"ydlkdate") YDLKDate = t;
            else if (key == u"billdate") BillDate = t;
            else if (key == u"billman") BillMan = t;
            else if (key == u"remark") Remark = t;
            else if (key == u"invoiceflag") InvoiceFlag = t;
            else if (key == u"customercode") CustomerCode = t;
            else if (key == u"customer") Customer = t;
            else if (key == u"corpname") CorpName = t;
            else if (key == u"tel") Tel = t;
            else if (key == u"sex") Sex = t;
            else if (key == u"cussource") CusSource = t;
            else if (key == u"cusgrade") CusGrade = t;
            else if (key == u"ordercaption") OrderCaption = t;
            else if (key == u"idclass") IDClass = t;
            else if (key == u"idnumber") IDNumber = t;
            else if (key == u"skmode") SKMode = t;
            else if (key == u"fkmode") FKMode = t;
            else if (key == u"jsstate") JSState = t;
            else if (key == u"rzstate") RZState = t;
            else if (key == u"priceday") PriceDay = rt::Val(t);
            else if (key == u"pricehalf") PriceHalf = rt::Val(t);
            else if (key == u"pricehour") PriceHour = rt::Val(t);
            else if (key == u"originprice") OriginPrice = rt::Val(t);
            else if (key == u"price") Price = rt::Val(t);
            else if (key == u"totalprice") TotalPrice = rt::Val(t);
            else if (key == u"skmoney") SKMoney = rt::Val(t);
            else if (key == u"yjmoney") YJMoney = rt::Val(t);
            else if (key == u"bkzfmoney") BKZFMoney = rt::Val(t);
            else if (key == u"qdmoney") QDMoney = rt::Val(t);
            else if (key == u"djqmoney") DJQMoney = rt::Val(t);
            else if (key == u"totalsumhk") TotalSumHK = rt::Val(t);
            else if (key == u"minconsume") MinConsume = rt::Val(t);
            else if (key == u"maxmans") MaxMans = rt::Val(t);
        }
    } catch (const rt::Error& e) {
        return Result::Fail(e.description(), e.number());
    }
    // Only a record held by a shared_ptr can be attached to the row; for one on the stack lock()
    // gives null and just the cells are written. Done after the loop, so a failed row gets no
    // record.
    if (bLoad)
        if (std::shared_ptr<clsHotel> self = weak_from_this().lock())
            Grid.SetRowObject<clsHotel>(lRow, self);
    return Result::Ok();
}

// The result has three outcomes: failure, success with a record, and success with a null hotel
// when no row matches. With several matches the first row is taken.
Result GetHotelByCode(const QString& code, const QString& source, const QString& field, db::Connection* c,
                      clsHotelPtr& hotel)
{
    // Cleared first, so no failure path leaves the caller with the record of an earlier look-up.
    hotel.reset();
    if (!c)
        c = gDbAdo();
    if (!c)
        return Result::Fail(QStringLiteral("没有打开的帐套"));
    // A source containing "select" in any case counts as a statement, and it must already have a
    // Where clause, because the condition is joined on with And. Only the code is bound; source
    // and field become part of the SQL text.
    const QString sql = source.toLower().contains(QLatin1String("select"))
                            ? source + QStringLiteral(" And ") + field + QStringLiteral(" = ?")
                            : QStringLiteral("Select * From ") + source + QStringLiteral(" Where ") + field +
                                  QStringLiteral(" = ?");
    const db::RecordsetPtr rs = c->OpenRecordset(sql, QVariantList{code});
    if (!rs)
        return Result::Fail(c->LastError());
    if (rs->RecordCount() > 0) {
        auto h = std::make_shared<clsHotel>();
        h->Code = code;
        h->Serial(true, *rs);
        hotel = h;
    }
    rs->Close();
    return Result::Ok();
}

// Null stands for both no such code and a database error; callers who must tell them apart need
// the overload with a Result.
clsHotelPtr GetHotelByCode(const QString& code, const QString& source, const QString& field, db::Connection* c)
{
    clsHotelPtr hotel;
    if (const Result r = GetHotelByCode(code, source, field, c, hotel); !r)
        WriteErrorLog("mdlHotel", QStringLiteral("GetHotelByCode"), {}, r.reason);
    return hotel;
}

void LoadHotelInfo(grid::GridModel& grid, db::Connection& c, const QString& sql)
{
    const db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs) {
        WriteErrorLog("mdlHotel", QStringLiteral("LoadHotelInfo"), {}, c.LastError());
        return;
    }
    try {
        for (; !rs->Eof(); rs->MoveNext()) {
            // The row is added before it is filled, because SerialGridRow refuses a row index
            // beyond the grid.
            grid.SetRows(grid.Rows() + 1);
            const int row = grid.Rows() - 1;
            // Held by a shared_ptr so that SerialGridRow can attach it to the row; the grid then
            // shares the record after this function ends.
            auto h = std::make_shared<clsHotel>();
            h->Serial(true, *rs);
            // Runs before the cells are written, so they show the record as UpdatePrice leaves it.
            h->UpdatePrice();
            if (const Result r = h->SerialGridRow(true, grid, row); !r) {
                WriteErrorLog("mdlHotel", QStringLiteral("LoadHotelInfo"), {}, r.reason);
                return;
            }
        }
    } catch (const rt::Error& e) {
        WriteErrorLog("mdlHotel", QStringLiteral("LoadHotelInfo"), {}, e.description());
    }
}
