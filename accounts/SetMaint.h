#pragma once
// Creating, adding and deleting account sets: the helpers behind
// dlgWzdFile::ProcAddDelFile.
#include <QDateTime>
#include <QString>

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

// A DBList row for a new set; the whole row or nothing.
bool AddDbListRow(db::Connection* mng, const QString& dbName, const QString& chineseName, const QString& source,
                  const QDateTime& created, QString* error = nullptr);
