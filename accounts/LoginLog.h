#pragma once
// Login records: each run that logs in to an account set owns one row of
// Sys_Log (Action "Login"), keyed by LoginRunKey(). Resultion is "1" while
// logged in and "0" once the run ended or logged in again; OccurTime is the
// last refresh of the periodic check, which also looks for a later login of
// the same user from another computer (the newest login wins).
#include <QString>

namespace db { class Connection; }

// This run's key: the start time key ("yyyy-MM-dd HH:mm:ss") followed by a
// part unique to the run, so that runs started in the same second differ.
// Fixed for the run; its text order follows the start order of the runs.
QString LoginRunKey();

// Writes this run's login record on the open account set for userName
// (inserted when missing, otherwise its user, address and time renewed),
// Resultion "1". true when written. set names the account set logged in to
// when it is not yet the open one (the list logs in on the chosen set's own
// connection before it takes the open set's place).
bool AddLoginRecord(const QString& userName, db::Connection* set = nullptr);

// Sets Resultion of this run's record to result. With result 1 and a user
// name the record is first made by AddLoginRecord when it is missing.
// true when the statement succeeded; never shows anything. set as for
// AddLoginRecord.
bool SetLoginResult(const QString& userName, long result, db::Connection* set = nullptr);

// true when this run may go on, false when the same user logged in later
// from another address (after the message). Empty texts stand for the
// logged-in user and the local address (both are then filled in). While the
// server of a network set is away the check does nothing and says nothing
// more than the one notice of the lost server; it goes on once the server
// answers again.
bool CheckSingleLogin(QString& userName, QString& computerIP);
