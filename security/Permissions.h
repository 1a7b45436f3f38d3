#pragma once
// The rights of the logged-in user, held in memory, and the tests made before
// every protected command. A permission record is keyed by the user
// identifier, "K" and the permission object identifier; an object without a
// record is allowed. Until the users subsystem fills the cache it stays empty,
// so everything is allowed. No user name is treated specially.
#include "core/Session.h"
#include <QString>

// Operation numbers of the permission tests.
enum PermOper : int { operBrowse = 1, operAdd = 2, operEdit = 3, operDelete = 4 };

// The permission records and the run's rights cache UserPerms() are those of
// the session (core/Session.h).

// Rebuilds the rights held in memory for the logged-in user (callers pass 0).
void InitUserPermAll(int scope = 0);

// True when the logged-in user holds no right for the operation on the object.
bool IsOperDenied(long objID, int operNo);

// The same test; a denial is first told to the operator.
bool IsOperDeniedMsg(long objID, int operNo);
