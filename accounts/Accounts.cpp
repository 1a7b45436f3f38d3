#include "accounts/Accounts.h"

// The account-set list and the definition fill arrive with the account-set
// work; until then the start leaves the main window without an open set.
bool ShowWzdFile(bool)
{
    return false;
}

void DBSysInit()
{
}
