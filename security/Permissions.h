#pragma once
// The rights of the logged-in user, held in memory, and the tests made before
// every protected command. A permission record is keyed by the user
// identifier, "K" and the permission object identifier; an object without a
// record is allowed. Until the users subsystem fills the cache it stays empty,
// so everything is allowed. No user name is treated specially.
#include <QHash>
#include <QSet>
#include <QString>

// Operation numbers of the permission tests.
enum PermOper : int { operBrowse = 1, operAdd = 2, operEdit = 3, operDelete = 4 };

// One permission record: the operations the user holds on one object.
struct clsUserPerm {
    long UserID = 0;
    long ObjID = 0;
    QSet<int> Opers;
    bool TestOper(int operNo) const { return Opers.contains(operNo); }
};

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

// The run's rights cache.
UserPermCache& UserPerms();

// Rebuilds the rights held in memory for the logged-in user (callers pass 0).
void InitUserPermAll(int scope = 0);

// True when the logged-in user holds no right for the operation on the object.
bool IsOperDenied(long objID, int operNo);

// The same test; a denial is first told to the operator.
bool IsOperDeniedMsg(long objID, int operNo);
