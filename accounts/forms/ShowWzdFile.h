#pragma once
// The account-set list as the program opens it: the management connection
// (asking for the server login when needed) and the list dialog.

// Connects the management connection to the server. ask false: with the run's
// server, login and password; ask true: with the entries of the server
// connection settings dialog (its OK has saved them). True when it is open.
bool ConnectDBMng(bool ask);

// Connects the management database and shows the account-set list; once a set
// is connected and an operator logged in, the main window's OpenFile (through
// the shell service) finishes the opening. Closing the list any other way ends
// the program. The result is that of OpenFile (false); showList false skips
// the list in single-user mode.
bool ShowWzdFile(bool showList);

