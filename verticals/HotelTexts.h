#pragma once
// The hospitality module's texts and look-ups around the stay record: the
// resource state names, the resource table and word of a product, one
// resource read into a record (GetHotelByCode) and resources listed in a
// grid (LoadHotelInfo). The record's own text operations (GetStrState,
// GetYYTime, GetCellText, GetDetailText, GetChildCodeList, IsOverTime,
// SerialGridRow) are defined in HotelTexts.cpp too.
#include "verticals/clsHotel.h"
#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace grid { class GridModel; }

// Resource states (HotelRoomState).
enum HotelRoomState : int {
    hrsFree = 0,      // 可供
    hrsOpen = 1,      // 开单
    hrsReserved = 2,  // 预订
    hrsCleaning = 3,  // 清洁
    hrsRepair = 4,    // 维修
    hrsHeld = 5,      // 保留
    hrsDisabled = 6,  // 停用
};
// "可供" .. "停用" for 0..6; empty for any other state.
QString HotelStateName(long state);
// The seven names in state order.
QStringList HotelStateNames();

// The resource table of a product (glngSoftID) and the record's IsHotel:
// "Hotel", "CY_Table", "YL_Hotel" or "YL_SP".
QString HotelResourceTable(long softID, long isHotel);
// The word for one resource: "房间", "餐桌" or "手牌".
QString HotelResourceWord(long softID, long isHotel);

// One resource as a new record: source is a table name or a select statement
// (" And <field> = ?" is appended to a statement, a table gets "Select * From
// <table> Where <field> = ?"); the code is bound, never pasted. Null when no
// row has the code; a database error is logged (mdlHotel, GetHotelByCode)
// and gives null too. c null: the account set (gDbAdo()).
clsHotelPtr GetHotelByCode(const QString& code, const QString& source, const QString& field = QStringLiteral("Code"),
                           db::Connection* c = nullptr);
// The same with the failure's reason for the caller.
Result GetHotelByCode(const QString& code, const QString& source, const QString& field, db::Connection* c,
                      clsHotelPtr& hotel);

// Appends one grid row per row of the statement: a record read from it,
// UpdatePrice, SerialGridRow into the new row (the record as the row's
// object). Rows already there stay. A failure is logged (mdlHotel,
// LoadHotelInfo) and the rows added so far stay.
void LoadHotelInfo(grid::GridModel& grid, db::Connection& c, const QString& sql);
