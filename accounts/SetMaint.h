#pragma once
// Creating, adding and deleting account sets: the work behind the add and
// delete commands of the account-set list (dlgWzdFile::ProcAddDelFile).
#include "core/Result.h"
#include <QDateTime>
#include <QString>
#include <functional>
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
// the product's goods; fails when the file cannot be written or path exists.
// The file is made under SetBuildPath(path) and takes its name only when it is
// whole, just after publish (when given) has recorded it; a build that an
// earlier attempt left is removed first, unless recorded (when given) tells
// that it was recorded: 1, it takes the name path and the creation fails as
// the set is there; -1 (cannot tell), it stays and the creation fails. A
// failure of publish removes the build and is the result.
Result CreateSetFile(const QString& tmpl, const QString& path, const QString& corpName = {},
                     const std::function<Result()>& publish = {}, const std::function<int()>& recorded = {});
// The file a single-user set at path is built in until it is whole.
QString SetBuildPath(const QString& path);

// A new set of the code, made from the template (tmpl: the template file, or
// in network mode the template source folder) and listed in DBList with the
// name: built under a name of its own with the company and the goods, then
// listed, then given its name, so that a creation cut short at any moment
// leaves either no set or, after ResolveLeftSets, a whole listed one.
// Single-user: the file SetFilePath(code); network: the database of the code
// on the server of mng. *source gets the DBSource listed. A code that DBList
// lists already gives SetListedText (number errSetListed), a file or
// database of the code that is there already a refusal, and nothing changes.
Result CreateListedSet(db::Connection* mng, bool network, const QString& tmpl, const QString& code,
                       const QString& name, const QDateTime& created, QString* source = nullptr);
// Settles what creations cut short left: a build whose set DBList lists
// takes the set's name, any other build of the program is removed (in the
// work folder, or on the server of mng). Nothing changes when the list cannot
// be read.
void ResolveLeftSets(db::Connection* mng, bool network);

constexpr int errSetListed = 32011;
// "帐套<code> 已经存在,请重新输入!"
QString SetListedText(const QString& code);
// DBList lists a code once: the unique key of DBName, added to a list that
// lacks it. Rows of a code listed more than once are taken out first, the
// first row of each code staying.
Result EnsureDbListKey(db::Connection* mng);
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

// A DBList row for a new set; the whole row or nothing. A code that is listed
// already is refused with SetListedText as *error.
bool AddDbListRow(db::Connection* mng, const QString& dbName, const QString& chineseName, const QString& source,
                  const QDateTime& created, QString* error = nullptr);
