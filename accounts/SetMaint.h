#pragma once
// Creating, adding and deleting account sets: the work behind the add and
// delete commands of the account-set list (dlgWzdFile::ProcAddDelFile).
#include "core/Result.h"
#include <QDateTime>
#include <QString>
#include <memory>

namespace db { class Connection; }

// The template a new set is made from: Data/tmpvq.sys (single-user) or the
// folder Data/pgsql/tmpvq (network), under the data root in the data-root mode.
QString NewSetTemplate(int dbType);

// The first code, program name + n counting from *counter, that DBList of the
// management database does not list; *counter is left after the code taken.
// An unreadable list gives the empty text.
QString ProposeFreeListCode(db::Connection* mng, int* counter);

// True when the server named by the run's connection settings is this
// computer: its address resolves to the loopback or the local address (and,
// with emptyIsLocal, when it is empty or "."). resolved gets the address.
bool ServerIsLocal(bool emptyIsLocal, QString* resolved = nullptr);

// Connects into set a set the list shows: its file (the shared template in
// the data-root mode) or its database on the server of the management
// connection, through the run's connection settings, which it points at
// that set. The open account set of the session is not touched.
Result ConnectListedSet(db::Connection* mng, const QString& dbName, const QString& source,
                        std::unique_ptr<db::Connection>& set);

// Why a code cannot be given to a set that is to be listed: empty, not a
// valid name, already listed in DBList, or, for a single-user set, its file
// already lies in the work folder (unless it is ownFile, the file that the
// set is to be). The operator's text; empty when the code is free.
QString SetCodeRefusal(db::Connection* mng, bool network, const QString& code, const QString& ownFile = {});

// True when the listed set (its code and source) is the account set that is
// open in the session: the same file, or the same database on the server.
bool IsOpenSet(const QString& code, const QString& source);

// The code under which DBList lists the set file, empty when none does.
QString ListedCodeOfFile(db::Connection* mng, const QString& file);

// True when the database of that name on the management connection's server
// opens with its login and holds an account set (table Sys_DBInfo).
bool IsServerAccountSet(db::Connection* mng, const QString& dbName);

// The file of a single-user set of that code in the work folder.
QString SetFilePath(const QString& code);
// True when DBList lists the code; *failed tells that the list could not be read.
bool ListedInDbList(db::Connection* mng, const QString& code, bool* failed);
// A new single-user set at path: the template copied there (writable) with the
// company (corpName, or the product's default company when it is empty) and
// the product's goods; fails when the file cannot be written.
Result CreateSetFile(const QString& tmpl, const QString& path, const QString& corpName = {});
// Removes the set's file (single-user) or its database on the server, after
// ending the other sessions on it.
Result RemoveSetStorage(db::Connection* mng, bool network, const QString& code, const QString& source);
// Deletes the set's DBList row.
Result RemoveDbListRow(db::Connection* mng, const QString& code);
// Gives the listed set another display name.
Result RenameListedSet(db::Connection* mng, const QString& code, const QString& name);
// Makes the set the default one (the only one: all others lose the mark, in
// one transaction) or takes its mark away.
Result SetDefaultSet(db::Connection* mng, const QString& code, bool isDefault);

// A DBList row for a new set; the whole row or nothing.
bool AddDbListRow(db::Connection* mng, const QString& dbName, const QString& chineseName, const QString& source,
                  const QDateTime& created, QString* error = nullptr);
