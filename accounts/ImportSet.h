#pragma once
// Importing an account set: a set file (single-user) or a server backup
// (network) becomes a set of this installation; dlgWzdFile::ProcImportDB.
#include <QString>

namespace db { class Connection; }

// True when the file opens as a database of this product (it has Sys_DBInfo).
// reason gets the operator's message otherwise.
bool CheckImportFile(const QString& file, QString* reason);
