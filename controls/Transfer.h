#pragma once
// Values between the input items of a control collection and the current row
// of a record set, in either direction: into the controls when a record is
// shown (load), back into the row when it is saved (the row is changed in
// memory only; its Update is the caller's). Items are matched to the columns
// of their field names and converted by control kind on one side and column
// kind on the other. A date picker shows 1901-01-01 for a missing date, and
// that date is written back as Null.
//
// Result: true when every item was visited; false without a record set or
// collection, without a current row, or when an error stopped the transfer.
// A column the row lacks and a combo without a chosen entry are passed over;
// any other error (a value that does not convert, a value the column refuses)
// shows "字段【<field>】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！",
// is written to the error log ("mdlControl", "SerialAdoRs") and stops the
// transfer; the items before it stay transferred.
#include <QString>

class ControlItems;
namespace db {
class Recordset;
}

// The placeholder date of a picker bound to a missing date.
inline constexpr const char* kNoDateText = "1901-01-01";

bool SerialAdoRs(ControlItems* items, db::Recordset* rs, bool load);
