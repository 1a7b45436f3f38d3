#pragma once
// Opening an account set for work, without any window: connect the set the
// run's settings name (or this computer's default set when none is open),
// let the operator log in, then read the data version, the system parameters
// and the user's rights, and announce the opened set through the session
// (core/Session.h), which the main window listens to.
#include "core/Result.h"
#include <QString>
#include <functional>

namespace db { class Connection; }

// Logs in to the connected set; true on a confirmed login.
using SetLogin = std::function<bool(db::Connection* accountSet)>;

// The default set of this computer when none is open: the template in the
// data-root mode, otherwise <work folder>/<program>Data.sys, copied from the
// template (and given the template goods) when missing.
QString DefaultSetFile();

// Ok when the set is open and announced. A failure carries what the operator
// must be told; its reason is empty when he has been told already (a failed
// connection) or cancelled the login.
Result OpenAccountSet(const SetLogin& login);

// What the operator is told when a command needs an open account set and
// none is open (or nobody is logged in to it).
QString NoOpenSetText();
// True when an account set is open and an operator logged in to it;
// otherwise tells the operator so (NoOpenSetText) and gives false.
bool RequireOpenSet();

// Compacts the open account set and opens the same set again for the same
// logged-in operator, without a new login: rights, data version and the
// set's name stay, and the session announces the set as opened again. The
// single-login check waits meanwhile. Fails with NoOpenSetText() when no set
// is open (nothing shown); a failed compaction has shown its own warning
// (failure without a reason, the set open again); a set that cannot be
// opened again is closed (announced), the user logged out, and the reason
// given.
Result CompactOpenSet();
