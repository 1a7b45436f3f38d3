#pragma once
// The user dialogs the permission editor opens, modally over the main
// window: a new user under a parent row of Sys_Users, and the
// administrator's password change of a user (no old password asked).
#include <QString>

// True when a user was added; id and name receive the new row's.
bool PermAddUser(long parentID, long& id, QString& name);
// Opens the password change of the named user.
void PermEditPassword(const QString& userName);
