#pragma once
// Brings an account set up to the tables of a vertical module: the schema
// file's statements run one by one (what the set has already makes its
// statement fail and the others go on), unless the probe finds them all.
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// Fails when the file cannot be read or the probe still fails afterwards;
// missing names what the set lacks in the message.
Result UpgradeSchemaTables(db::Connection& c, const QString& schemaFile, bool (*present)(db::Connection&),
                           const QString& missing);
