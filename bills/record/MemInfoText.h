#pragma once
// The member summary line a member's bill shows when it is opened from the
// member list: for bill types 46 and 47 only.
#include <QString>

class clsOrder;
namespace db { class Recordset; }

// For bill types 46 and 47: the bill's MemGrade := the member's, and
// "客户：" + Customer + " 等级:" + MemGrade + " 可用金额:" + TotalJE +
// " 可用积分:" + TotalJF (nulls and missing fields as empty text). Any other
// bill type: the empty text, the bill unchanged.
QString GetMemInfoText(clsOrder& order, const db::Recordset& member);
