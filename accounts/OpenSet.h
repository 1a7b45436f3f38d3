#pragma once
// Opening an account set for work, without any window: connect the set the
// run's settings name (or this computer's default set when none is open),
// let the operator log in, then read the data version, the system parameters
// and the user's rights, and announce the opened set through the session
// (core/Session.h), which the main window listens to.
#include <QString>
#include <functional>

namespace db { class Connection; }

struct OpenSetResult {
    bool opened = false;
    // What the operator must be told when the set could not be opened; empty
    // when he has been told already (a failed connection) or cancelled.
    QString reason;
};

// Logs in to the connected set; true on a confirmed login.
using SetLogin = std::function<bool(db::Connection* accountSet)>;

// The default set of this computer when none is open: the template in the
// data-root mode, otherwise <work folder>/<program>Data.sys, copied from the
// template (and given the template goods) when missing.
QString DefaultSetFile();

OpenSetResult OpenAccountSet(const SetLogin& login);
