#pragma once
// User names of an account set's Sys_Users. A name is one name whatever the
// letter case of its letters, on either database kind: a new user may not
// take a name that differs from another only by case, and a name typed at
// login stands for exactly one user. The rule is applied here, never left
// to the engine's comparison of texts (which ignores case on one kind and
// not on the other).
#include "core/Result.h"
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// True when the two names differ by letter case at most.
bool SameUserName(const QString& a, const QString& b);

// The entry of names a typed name stands for: the first entry of exactly
// that name; else the one entry that differs from it by case alone. -1 when
// there is none, or several differing by case alone and none exactly.
int PickUserName(const QStringList& names, const QString& typed);

// Whether a new user may be called name (trimmed, as it will be stored): a
// failure "用户名" + name + "已经存在，请重新输入！" when a row of Sys_Users
// (user or group) has that name in any letter case; a failure with the
// connection's error when the table cannot be read.
Result CheckNewUserName(db::Connection* conn, const QString& name);
