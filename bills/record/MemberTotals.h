#pragma once
// The running totals of a member card: stored-value balance (TotalJE),
// points (TotalJF), consumption (TotalXF) and consumption paid by card
// (TotalXFCZK), recomputed from the member payments (Mem_Pay), the stock
// bills (JXC_IOCK, by ObjID = the member's ID) and the hospitality payments
// (Hotel_SFB, by the member's code), then the grade and discount the new
// points give (lookup/MemGrade.h).
//
//   TotalJE    = sum Mem_Pay.JFValue - C
//   TotalXF    = S + H
//   TotalJF    = sum Mem_Pay.JF - sum JXC_IOCK.TotalJF (type 47) + sum JXC_IOCK.TotalJF (type 46)
//   TotalXFCZK = C
// with S the sum of -TotalPrice*InOutType over the member's stock bills, C
// the same over those paid "储值卡扣除", H the hospitality payments "储值卡扣除".
// An empty sum is 0.
//
// Runs on the caller's connection and inside the caller's transaction (a
// bill's save), shows nothing, values bound; a failure is returned.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// Recomputes the member's totals when table (any letter case) is "mem_pay",
// "jxc_iock" or "hotel_sfb", the table whose rows were written; any other
// table writes nothing. The progress display belongs to the caller (its
// ui::ProgressScope) and is left alone.
Result UpdateMemTotal(db::Connection& c, const QString& table, long memberID, const QString& memberCode);
