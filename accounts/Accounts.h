#pragma once
// Account sets: the management database, the account-set list and the first
// filling of a fresh system database.

// Connects the management database and shows the account-set list; true when
// a set was opened and an operator logged in.
bool ShowWzdFile(bool showList);

// On the first start after installation, fills the definition tables of the
// system database from the product's definition file.
void DBSysInit();
