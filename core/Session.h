#pragma once
// The session of the run: the open account set and the operator logged in to
// it. It holds the set's connection, the logged-in identity with its rights
// cache, the set's data version and its display name, and announces when a
// set has been opened or closed and when the user changed, so that windows
// (caption, status bar, timers) follow without being called.
//
// The classic accessors gDbAdo(), gDbAdoRef(), CloseDbAdo(), LoginUser(),
// UserPerms() and DataVersion() are thin functions over the one session.
// Tests put it back to the start state with Reset().
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

namespace db { class Connection; }

// The logged-in identity of the run.
struct LoginIdentity {
    QString UserName;   // as typed, trimmed
    QString UserPwd;    // the plain password
    long UserID = 0;    // Sys_Users.ID
    QString BranchName = QStringLiteral("总部"); // the login branch name
    bool LoggedIn = false;
};

// One permission record: the operations the user holds on one object.
struct clsUserPerm {
    long UserID = 0;
    long ObjID = 0;
    QSet<int> Opers;
    bool TestOper(int operNo) const { return Opers.contains(operNo); }
};

// The rights of the logged-in user held in memory, keyed by the user
// identifier, "K" and the permission object identifier.
class UserPermCache {
public:
    void Clear() { m_items.clear(); }
    static QString Key(long userID, long objID);
    void Set(const clsUserPerm& perm) { m_items.insert(Key(perm.UserID, perm.ObjID), perm); }
    const clsUserPerm* Find(long userID, long objID) const;
    int Count() const { return int(m_items.size()); }

private:
    QHash<QString, clsUserPerm> m_items;
};

struct DataVersionValues {
    int DBVer = 0; // the open set's data version (largest Sys_DBInfo.DBVer)
};

class Session : public QObject {
    Q_OBJECT
public:
    Session();
    ~Session() override;
    // The connection of the open set; null when none is open.
    db::Connection* Db() const { return m_db.get(); }
    // Its holder, which connecting a set fills (DBAdoConnect(gDbAdoRef())).
    std::unique_ptr<db::Connection>& DbRef() { return m_db; }
    LoginIdentity& User() { return m_user; }
    UserPermCache& Perms() { return m_perms; }
    DataVersionValues& Version() { return m_version; }

    // The name of the open set as the account-set list shows it; empty
    // until the list names it. A new name is announced (SetNameChanged).
    QString SetName() const { return m_setName; }
    void SetSetName(const QString& name);
    // The name for the caption: SetName(), otherwise the set's database name
    // (server) or file name without extension; empty when no set is open.
    QString DisplayName() const;

    // A logged-in identity takes over (and is announced).
    void LogIn(const LoginIdentity& who);
    // The user is no longer logged in to the set (announced).
    void LogOut();

    // Announces that the set in Db() is open and its user logged in.
    void AnnounceOpened();
    // Closes and releases the set's connection (announced when one was held).
    void CloseSet();

    // The start state: no set, no user, no rights, version 0, no name.
    // Nothing is announced.
    void Reset();

signals:
    void SetOpened();
    void SetClosed();
    void UserChanged();
    void SetNameChanged();

private:
    std::unique_ptr<db::Connection> m_db;
    LoginIdentity m_user;
    UserPermCache m_perms;
    DataVersionValues m_version;
    QString m_setName;
};

// The one session of the run.
Session& CurrentSession();

// The open account set; null when none is open.
db::Connection* gDbAdo();
// The holder of the open account set.
std::unique_ptr<db::Connection>& gDbAdoRef();
// Closes and releases the open account set.
void CloseDbAdo();
// The logged-in identity.
LoginIdentity& LoginUser();
// The logged-in user's rights cache.
UserPermCache& UserPerms();
// The open set's data version.
DataVersionValues& DataVersion();
