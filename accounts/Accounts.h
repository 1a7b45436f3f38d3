#pragma once
// Account sets: the first filling of a fresh system database. The account-set
// list is accounts/forms/ShowWzdFile.h.

// On the first start after installation, fills the definition tables of the
// system database from the product's definition file.
void DBSysInit();
