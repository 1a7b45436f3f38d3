#pragma once
// Member grades and the discount types of member cards, held in memory for
// the open account set. Both are emptied when the set is closed and when
// another set is opened, so that a set never reads the grades or discount
// types of the set opened before it: the discount types are read again at
// once, the grades at the next grade update.
#include "core/Result.h"
#include "lookup/Lists.h"

namespace db { class Connection; }

// ID + "K" -> Name, Value = Agio, Code = YHType as text (rows as read).
CalcParmDict& gdicYHType();
// ID + "K" -> Name = grade name, Value = threshold Data, Code = Agio as text
// (highest threshold first).
CalcParmDict& gdicMemGrade();

// Rebuild the tables from the open set. A failure (missing table or column,
// an ID twice) is logged under the procedure's name and ends the load; the
// items read before it stay.
void InitYHType();
void InitMemGrade();

// Gives the member the grade with the highest threshold strictly below the
// total spent, and that grade's discount rate (Member.MemGrade, YHAgio; the
// values bound). False, with nothing changed, when no grade applies or the
// update fails. The grades are read first when none are held.
bool UpdateMemGrade(long memberID, double totalSpent);
// The same on the caller's connection and inside its transaction (a bill's
// save, the member totals): no grade applying is success with nothing
// written; a refused update is a failure with the connection's reason.
Result UpdateMemGrade(db::Connection& c, long memberID, double totalSpent);
