#pragma once
// Deposits of a stay and the card totals of a member.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }
class clsHotel;

// Books one deposit entry (a refund when working.YJMoney is negative) of the
// stay in one transaction: the entry's row of Hotel_YJGL (its own bill code
// working.BillCode; saved again it replaces its earlier row), the stay's
// planned days extended by the entry's XZDays (an entry saved again adds
// only the difference to its earlier days), and the stay's YJMoney the sum
// of its deposits, which working.YJMoney then holds. SKMode "现金" when the
// amount is negative or the mode is empty.
Result HotelAddYJ(db::Connection& c, clsHotel& working, const QString& stayBillCode);

// Recomputes the card totals of the member of that code (TotalJE, TotalJF,
// TotalXF, TotalXFCZK) from all its payments, bills and receipts, then its
// grade, in one transaction. Keys other than "mem_pay", "jxc_iock" and
// "hotel_sfb", or a code no member has: nothing.
Result UpdateMemTotalByCode(db::Connection& c, const QString& key, const QString& memberCode);
