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

// The stored password of the user named name (the user a typed name stands
// for, as at login), decoded: empty when none is stored. A failure
// "用户" + name + "不存在！" when no user has that name; a failure with the
// connection's error when the table cannot be read.
Result ReadUserPwd(db::Connection* conn, const QString& name, QString* plain);

// Stores plain (trimmed) as the password of the user named name, in the
// reversible encoding (an empty password is stored as an empty text). Fails
// as ReadUserPwd when there is no such user, or with the connection's error;
// nothing is written then.
Result SetUserPwd(db::Connection* conn, const QString& name, const QString& plain);

// Adds a user under the parent node: ID = the largest ID + 1 (1 for an empty
// table), Name = the trimmed name, ParentID, Pwd = the encoded trimmed
// password. Refused with "用户名不能为空！" for an empty name and with the
// failure of CheckNewUserName for a name taken (both checked on the same
// trimmed text that is stored). The new ID in *newID. One transaction, which
// holds the numbering lock of Sys_Users.ID (LockNewID) from before the name
// check to the commit, so two workstations adding at once on the server get
// IDs of their own and cannot both take one name.
Result AddUser(db::Connection* conn, const QString& name, long parentID, const QString& plainPwd, long* newID);

// One row of the simple user list: the list name and its grade (0 超级用户,
// 1 浏览用户; empty when none).
struct UserListRow {
    QString UserName;
    QString Grade;
};
// Every row of Sys_Users in table order, by UserName and Grade.
Result LoadUserList(db::Connection* conn, QList<UserListRow>* rows);
// Deletes every row of Sys_Users whose UserName is userName. Fails with the
// connection's error, or "用户" + userName + "不存在！" when no row was deleted.
Result DeleteUserByUserName(db::Connection* conn, const QString& userName);
