#pragma once
// The PostgreSQL side of the functions the program's statements call: the
// extension, domains and functions installed in every database the program
// uses on a server (internal to the database layer).
#include <QByteArray>
#include <QString>

namespace db::detail {

QString PgInstallScript();
// The body of vb_functions_version() of the current script; a database whose
// function returns another body gets the script again.
QByteArray PgFunctionsVersionBody();

} // namespace db::detail
