#pragma once
// The header and line tables of bill types, and whether a bill number is
// already held by a bill of the header table of its type. Numbering, the bill
// records (bills/record) and every reader of bill rows ask these.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// The header table of a bill type: below 20 JXC_Order, 21..59 JXC_IOCK, 101
// JXC_SQD, 4701 SC_JHD, 4702 SC_JGD, 4703 SC_FYD, 4704 SC_YSD, 5101 CW_Cert,
// any other type above 60 JXC_SFB; 20 and 60 have none (empty text).
QString GetOrderTableName(long orderType);

// The line table of a bill type: below 20 JXC_OrderCJB, 21..59 JXC_IOCKCJB,
// 101 JXC_SQDetail, 4702 SC_JGDetail, 4703 SC_FYDetail, 4704 SC_YSDetail,
// 5101 CW_CertDetail, any other type above 60 JXC_SFDetail; 20, 60 and 4701
// have none (empty text).
QString GetOrderDetailTableName(long orderType);

// Whether the header table of the bill type holds a row with the code, on
// the given connection: exists is set when the test ran. A failed test (no
// header table for the type, a statement the database refuses) is a failure
// with the reason, never an answer. An empty Code is held by no bill.
Result FindOrderCode(db::Connection* c, long orderType, const QString& code, bool& exists);
