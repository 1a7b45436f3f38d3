#pragma once
// The lock of an account set (Pub_ParmSet "SysLock": 0 open, 1 locked).
// While a set is locked only the operators who hold the right of the lock
// command (object 1906, right 1) may log in to it; the login dialog asks
// SysLockRefusal before it lets an operator in.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

inline constexpr long kSysLockObject = 1906;

// The stored lock of the set, read afresh (another PC may have locked it):
// true when its number is above 0. A set without the row or the table is open.
bool IsSetLocked(db::Connection& c);

// Whether the user (Sys_Users.ID) holds right 1 of object 1906 on that set:
// the user's own permission row for the role of code 1906, or, without one,
// the role's default rights; a set without such a role grants it.
bool UserMayLockSet(db::Connection& c, long userID);

// The refusal of a login to a locked set by a user without the lock right,
// or empty when the user may enter.
QString SysLockRefusal(db::Connection& c, long userID);

// Locks or unlocks the open set after asking (系统锁定): a set not locked
// is offered to be locked, a locked one to be unlocked; Cancel changes
// nothing. A failed write is told in a warning.
void ProcSysLock();
