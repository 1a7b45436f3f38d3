#pragma once
// The header tables of bill types, and whether a bill number is already held
// by a bill of the header table of its type. The bill records build on this;
// here is only what the numbering needs of them.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// The bill header record as far as the numbering fills it.
class clsOrder {
public:
    QString Code;
    long OrderType = 0;
};

// The header table of a bill type: below 20 JXC_Order, 21..59 JXC_IOCK, 101
// JXC_SQD, 4701 SC_JHD, 4702 SC_JGD, 4703 SC_FYD, 4704 SC_YSD, 5101 CW_Cert,
// any other type above 60 JXC_SFB; 20 and 60 have none (empty text).
QString GetOrderTableName(long orderType);

// Whether the header table of the record's type holds a row with its Code, on
// the given connection: exists is set when the test ran. A failed test (no
// header table for the type, a statement the database refuses) is a failure
// with the reason, never an answer. An empty Code is held by no bill.
Result FindOrderCode(db::Connection* c, const clsOrder& order, bool& exists);

// The same on the open account set, as a flag: a failed test is written to
// the error log ("IsExistOrder") and answers false.
bool IsExistOrder(const clsOrder& order);
