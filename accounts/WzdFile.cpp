#include "accounts/Accounts.h"

// Replaced by the account-set list work.
bool ShowWzdFile(bool)
{
    return false;
}
