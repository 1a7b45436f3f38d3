#pragma once
// The exchange database file: a single-user database file made from the
// account-set template (Data/tmpvq.sys under the data root), that carries the
// group, main and detail tables of a browse form from one account set to
// another (io/CopyTable.h).
//
// Writing one makes the copy of the template beside the target under a
// hidden name, fills it in one transaction and gives it the target's name
// only when everything is written: a failure or a cancel leaves no file, and
// a file that stood under the name before stays as it was.
//
// Reading one never changes the chosen file: its bytes are copied into a
// folder of the program's own and the copy is opened.
#include "core/Result.h"
#include "io/CopyTable.h"
#include "platform/db/Connection.h"
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace rt { class Feedback; }

// The file extension of an exchange file (with the dot).
QString ExchangeFileSuffix();

// The account-set template the files are made from.
QString ExchangeTemplatePath();

// Writes the tables of set from the account set into the exchange file path,
// made from templateFile (empty: ExchangeTemplatePath()). out, when given,
// gets the rows per table.
Result WriteExchangeFile(db::Connection& accountSet, const QString& path, const CopyTableSet& set,
                         CopyTableOutcome* out = nullptr, const QString& templateFile = {},
                         rt::Feedback* feedback = nullptr);

// An exchange file opened to be read, through a copy of its own.
class ExchangeFileReader {
public:
    ExchangeFileReader();
    ~ExchangeFileReader();
    ExchangeFileReader(const ExchangeFileReader&) = delete;
    ExchangeFileReader& operator=(const ExchangeFileReader&) = delete;

    // Fails with NotAnExchangeFileText() (and the reason) for a
    // file that is no database of the account-set layout.
    Result Open(const QString& path);
    db::Connection& Connection() { return m_conn; }

private:
    QTemporaryDir m_dir;
    db::Connection m_conn;
};

// The text the import gives for a file it cannot read as an exchange file.
QString NotAnExchangeFileText();

// Imports the tables of set from the exchange file into the account set
// (CopyTables in the import direction); the chosen file stays as it was.
CopyTableOutcome ImportExchangeFile(const QString& path, db::Connection& accountSet, const CopyTableSet& set,
                                    rt::Feedback* feedback = nullptr);
