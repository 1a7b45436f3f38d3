#pragma once
// Opening an account set. The run-wide connection settings are DBSetting()
// of core/System.h; DBAdoConnect connects a connection object to the set they
// name:
//   DBType 0 (single-user): DBSource = the set's database file;
//   DBType 1 (network):     DBSource = the server (host[:port]), DBName = the
//                           set's database, DBUser / DBPwd = the server login.
// The open account set, the connection that business windows get, is
// gDbAdo() of the session (core/Session.h); its holder gDbAdoRef() is what
// DBAdoConnect is given when the run's set is opened: DBAdoConnect(gDbAdoRef()).
#include "core/Session.h"
#include <QString>
#include <memory>

namespace db { class Connection; }

// Connects a new connection object, put into conn (whatever it held before is
// released), to the account set of the run-wide settings; true when it is open.
// A file set that does not open shows the reason followed by "连接失败！" and
// leaves conn empty; a server set that does not open shows nothing and leaves
// the unopened object in conn (LastError() holds the reason).
bool DBAdoConnect(std::unique_ptr<db::Connection>& conn);

// Deletes every row of one table ("Delete * From" / "Delete  From" by the
// connection's kind). The table name goes in unchanged. Failures are logged.
void DBAdoDelTable(db::Connection* conn, const QString& tableName);
