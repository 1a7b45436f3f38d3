/*
 * Finds, adds, changes and deletes rows of Sys_Users and returns failures as a Result. Name
 * look-ups read the whole table and compare in memory: FindUser gathers the rows, PickUserName
 * chooses among them, and ReadUserPwd and SetUserPwd both start from that choice. AddUser runs the
 * name check, the numbering and the insert in one transaction, with the numbering lock taken
 * first. The user list and the delete go by the column UserName, while the rest goes by Name.
 */
#include "security/Users.h"
#include "core/Passwords.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "trees/GroupTree.h"

bool SameUserName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int PickUserName(const QStringList& names, const QString& typed)
{
    // An exact match has to be tried first. With "Bob" and "bob" stored, typing "bob" gives index
    // 1, while typing "BOB" meets both in the loop below and gives -1.
    const int exact = int(names.indexOf(typed));
    if (exact >= 0)
        return exact;
    int found = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (!SameUserName(names[i], typed))
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

Result CheckNewUserName(db::Connection* conn, const QString& name)
{
    const QString wanted = name.trimmed();
    db::RecordsetPtr rs = conn ? conn->OpenRecordset(QStringLiteral("Select Name From Sys_Users"), 300) : nullptr;
    if (!rs)
        return Result::Fail(conn ? conn->LastError() : QString());
    // Stored names are trimmed as well, so an existing " Bob " blocks a new "bob".
    for (; !rs->Eof(); rs->MoveNext())
        if (SameUserName(rs->Text(QStringLiteral("Name")).trimmed(), wanted))
            return Result::Fail(QStringLiteral("用户名") + wanted + QStringLiteral("已经存在，请重新输入！"));
    return Result::Ok();
}

namespace {

QString NoSuchUser(const QString& name)
{
    return QStringLiteral("用户") + name + QStringLiteral("不存在！");
}

// The ID and stored password of the user a name stands for; 0 when none.
Result FindUser(db::Connection* conn, const QString& name, long* id, QString* stored)
{
    *id = 0;
    db::RecordsetPtr rs = conn ? conn->OpenRecordset(QStringLiteral("Select ID, Name, Pwd From Sys_Users Order By ID"), 300)
                               : nullptr;
    if (!rs)
        return Result::Fail(conn ? conn->LastError() : QString());
    // The three lists grow in step, so one index names the same user in each; a skipped row must
    // be skipped in all three.
    QStringList names;
    QList<long> ids;
    QStringList pwds;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (rs->IsNull(QStringLiteral("Name")))
            continue; // a row without a name is no one's
        names << rs->Text(QStringLiteral("Name"));
        ids << long(rs->Value(QStringLiteral("ID")).toLongLong());
        pwds << rs->Text(QStringLiteral("Pwd"));
    }
    // Rows arrive in ID order, so of two identical names the one with the lower ID is taken.
    const int at = PickUserName(names, name);
    if (at < 0)
        return Result::Fail(NoSuchUser(name));
    *id = ids[at];
    *stored = pwds[at];
    return Result::Ok();
}

} // namespace

Result ReadUserPwd(db::Connection* conn, const QString& name, QString* plain)
{
    long id = 0;
    QString stored;
    if (const Result r = FindUser(conn, name, &id, &stored); !r)
        return r;
    // With plain null the call only tests whether the user exists.
    if (plain)
        *plain = DecodePwd(stored);
    return Result::Ok();
}

Result SetUserPwd(db::Connection* conn, const QString& name, const QString& plain)
{
    long id = 0;
    QString stored;
    if (const Result r = FindUser(conn, name, &id, &stored); !r)
        return r;
    const QString text = plain.trimmed();
    // FindUser has already failed for a null connection, so conn can be used here. The row is
    // addressed by ID because the typed name may differ from the stored one in letter case.
    if (!conn->Execute(QStringLiteral("Update Sys_Users Set Pwd=? Where ID=?"), {QVariant(EncodePwd(text)), QVariant(qint64(id))}, 600))
        return Result::Fail(conn->LastError());
    // No row is updated when, for example, the user was deleted after FindUser read it.
    if (conn->RowsAffected() < 1)
        return Result::Fail(NoSuchUser(name));
    return Result::Ok();
}

Result AddUser(db::Connection* conn, const QString& name, long parentID, const QString& plainPwd, long* newID)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return Result::Fail(QStringLiteral("用户名不能为空！"));
    if (!conn)
        return Result::Fail();
    db::Transaction tx(*conn);
    // Another workstation adding a user waits here until this one commits, so
    // both the name check and the largest ID see its row.
    if (!LockNewID(conn, QStringLiteral("Sys_Users"), QStringLiteral("ID")))
        return Result::Fail(conn->LastError());
    if (const Result r = CheckNewUserName(conn, wanted); !r)
        return r;
    // Numbering starts at 1, so a smaller value means that no ID was obtained.
    const long id = GetNewID(conn, QStringLiteral("Sys_Users"), QStringLiteral("ID"));
    if (id < 1)
        return Result::Fail(conn->LastError());
    if (!conn->Execute(QStringLiteral("Insert Into Sys_Users (ID, Name, ParentID, Pwd) Values (?, ?, ?, ?)"),
                       {QVariant(qint64(id)), QVariant(wanted), QVariant(qint64(parentID)), QVariant(EncodePwd(plainPwd.trimmed()))},
                       600))
        return Result::Fail(conn->LastError());
    if (!tx.Commit())
        return Result::Fail(conn->LastError());
    // Set only after the commit, so a caller does not receive the ID of a row that was not stored.
    if (newID)
        *newID = id;
    return Result::Ok();
}

Result LoadUserList(db::Connection* conn, QList<UserListRow>* rows)
{
    db::RecordsetPtr rs = conn ? conn->OpenRecordset(QStringLiteral("Select UserName, Grade From Sys_Users Order By ID"), 300)
                               : nullptr;
    if (!rs)
        return Result::Fail(conn ? conn->LastError() : QString());
    for (; !rs->Eof(); rs->MoveNext()) {
        UserListRow row;
        row.UserName = rs->Text(QStringLiteral("UserName"));
        const QVariant g = rs->Value(QStringLiteral("Grade"));
        // A missing grade stays an empty text, distinct from the real grade 0.
        row.Grade = g.isNull() ? QString() : rs->Text(QStringLiteral("Grade"));
        // Rows are added after whatever the list already holds; it is not cleared first.
        if (rows)
            rows->append(row);
    }
    return Result::Ok();
}

Result DeleteUserByUserName(db::Connection* conn, const QString& userName)
{
    if (!conn)
        return Result::Fail();
    if (!conn->Execute(QStringLiteral("Delete From Sys_Users Where UserName=?"), {QVariant(userName)}, 600))
        return Result::Fail(conn->LastError());
    // A row listed without a user name (one added under its login name only)
    // matches nothing: the user is still there, so the delete did not happen.
    if (conn->RowsAffected() == 0)
        return Result::Fail(QStringLiteral("用户") + userName + QStringLiteral("不存在！"));
    return Result::Ok();
}
