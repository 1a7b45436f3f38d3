#pragma once
// Opening the backup and restore dialog on the open account set: the entry
// of the backup and restore commands.

// operKind 0 backup, any other value restore; showStyle 1 = modal. For a
// restore it asks first, closes the account-set connection and unloads the
// main window's active window. The result is true when the dialog was shown.
bool ShowBackRestore(int operKind, int showStyle);
