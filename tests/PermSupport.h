#pragma once
// Rights records for tests: the letters of a rights text from the rights a
// subject holds, and the record put straight into the session's cache.
#include "core/Session.h"
#include <QList>
#include <QString>

namespace testsupport {

// Ten letters: "A" at every held position, "X" elsewhere.
inline QString PermLetters(const QList<int>& held)
{
    QString s(10, QLatin1Char('X'));
    for (int n : held)
        if (n >= 1 && n <= 10)
            s[n - 1] = QLatin1Char('A');
    return s;
}

// Puts a record for the subject and object into the cache, holding the rights
// listed, and makes the subject the one whose rights apply.
inline void GrantOpers(long subjectID, long objID, const QList<int>& held)
{
    clsPerm perm;
    perm.UserID = subjectID;
    perm.MsgID = objID;
    perm.PermString = PermLetters(held);
    UserPerms().Set(perm);
    UserPerms().SetPermUserID(subjectID);
}

} // namespace testsupport
