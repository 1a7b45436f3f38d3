#include "accounts/Accounts.h"

// Replaced by the definition-fill work.
void DBSysInit()
{
}
