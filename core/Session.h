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
#include <QList>
#include <QObject>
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

// One permission record: the rights of one permission subject (a user, a
// permission group or a template user) on one protected object. Function
// rights are ten letters, position n for right n: "A" granted, "X" not
// granted, "S" not applicable; any other letter or a text too short to reach
// position n means not granted. Report and data-scope rights are lists of
// identifiers, each followed by "|", after a leading "|" (as in |3|17|).
struct clsPerm {
    long UserID = 0;       // the subject
    long PermID = 0;
    QString UserName;
    QString RoleID;        // Sys_Roles.ID of the node, as text
    QString RoleName;
    QString PermString;    // the rights text
    QString PermStringEx;
    long MsgID = 0;        // the object identifier

    // UserID, "K", MsgID (12K1073).
    QString Key() const;
    // The letter at position oper (from 1) is "A", exactly.
    bool IsValidOper(long oper) const;
    // The text holds "|" + id + "|".
    bool IsValidRpt(long id) const;
    // As IsValidOper for the number after the column key's first letter
    // ("R1" -> 1, "R10" -> 10); false when none follows.
    bool IsValidOperByKey(const QString& key) const;
};

// The rights of the logged-in operator held in memory, keyed by the subject
// identifier, "K" and the object identifier. It also keeps the subject whose
// rights apply, the warehouse names the subject may see, and whether the last
// load failed: after a failed load every test refuses, since what the
// operator may do is not known.
class UserPermCache {
public:
    // Drops every record; the subject, the warehouse list and the failure
    // mark go back to their start values.
    void Clear();
    static QString Key(long userID, long objID);
    // Adds or replaces the record under its Key().
    void Set(const clsPerm& perm) { m_items.insert(perm.Key(), perm); }
    // Adds the record unless its key is present; false when it was.
    bool Add(const clsPerm& perm);
    void Remove(const QString& key) { m_items.remove(key); }
    const clsPerm* Find(long userID, long objID) const;
    const clsPerm* Find(const QString& key) const;
    clsPerm* FindMutable(const QString& key);
    int Count() const { return int(m_items.size()); }
    QList<clsPerm> Records() const { return m_items.values(); }

    long PermUserID() const { return m_permUserID; }
    void SetPermUserID(long id) { m_permUserID = id; }
    // 'A','B' - the warehouses the subject may see; empty: every one, unless
    // PermCKNone (a scope that grants none, or could not be read).
    QString PermCKList() const { return m_ckList; }
    void SetPermCKList(const QString& list) { m_ckList = list; }
    bool PermCKNone() const { return m_ckNone; }
    void SetPermCKNone(bool none) { m_ckNone = none; }
    bool LoadFailed() const { return m_loadFailed; }
    void SetLoadFailed(bool failed) { m_loadFailed = failed; }

private:
    QHash<QString, clsPerm> m_items;
    long m_permUserID = 0;
    QString m_ckList;
    bool m_ckNone = false;
    bool m_loadFailed = false;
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
