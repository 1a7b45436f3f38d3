#pragma once
// Account sets: the management database, the account-set list and the first
// filling of a fresh system database.

// Connects the management database and shows the account-set list; once a set
// is connected and an operator logged in, the main window's OpenFile finishes
// the opening. Closing the list any other way ends the program. The result is
// that of OpenFile (false); showList false skips the list in single-user mode.
bool ShowWzdFile(bool showList);

// On the first start after installation, fills the definition tables of the
// system database from the product's definition file.
void DBSysInit();
