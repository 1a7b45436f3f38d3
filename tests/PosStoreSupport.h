#pragma once
// A window-position store for tests: the table RegPostion in a scratch
// database of either kind, installed as the store's database.
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include <QTest>

namespace testsupport {

inline const char kRegPostionTable[] =
    "CREATE TABLE RegPostion (Name VARCHAR(255), State INTEGER, Left FLOAT, Top FLOAT, Width FLOAT, Height FLOAT)";

// The store on a scratch database of the kind; null when the kind is the
// server and no test server is set.
inline db::Connection* OpenPosStore(dbtest::Scratch& scratch, int kind)
{
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        return nullptr;
    db::Connection* c = scratch.open(kind);
    if (c && !c->TableExists(QStringLiteral("RegPostion")))
        c->Execute(QString::fromLatin1(kRegPostionTable));
    if (c)
        SetPosStoreDb(c);
    return c;
}

} // namespace testsupport

// Opens the store for the row's kind into var; skips the server row without a server.
#define OPEN_POS_STORE(scratch, var)                                        \
    QFETCH(int, kind);                                                      \
    db::Connection* var = testsupport::OpenPosStore(scratch, kind);         \
    if (!var && kind == db::KindServer) QSKIP("VELBO_TEST_PG is not set");  \
    QVERIFY(var)
