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
