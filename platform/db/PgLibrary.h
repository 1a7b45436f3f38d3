#pragma once
// The PostgreSQL client library (libpq), loaded when the first server
// connection opens instead of with the program: a program that only ever
// works on its SQLite file does not load it (nor the libraries it brings).
// The header of libpq gives the types; its functions are called through the
// pointers below, which carry the libpq names, so the server engine calls
// them as it would call the library's own. They are variables (not
// functions), so a call inside db::detail finds them and never the library's
// declarations, and nothing in the program links libpq.
#include <QByteArray>
#include <QString>
#include <libpq-fe.h>

namespace db::detail {

// Every libpq function the server engine calls.
#define VELBO_PG_FUNCTIONS(X)                                                                          \
    X(PQclear) X(PQcmdStatus) X(PQcmdTuples) X(PQconnectdbParams) X(PQconsumeInput)                     \
    X(PQenterPipelineMode) X(PQerrorMessage) X(PQexec) X(PQexecParams) X(PQexecPrepared)                \
    X(PQexitPipelineMode) X(PQfinish) X(PQfname) X(PQftable) X(PQftablecol) X(PQftype) X(PQgetResult)   \
    X(PQgetisnull) X(PQgetlength) X(PQgetvalue) X(PQnfields) X(PQntuples) X(PQpipelineSync) X(PQreset)  \
    X(PQresultErrorField) X(PQresultErrorMessage) X(PQresultStatus) X(PQsendPrepare) X(PQsendQuery)     \
    X(PQsendQueryParams) X(PQsendQueryPrepared) X(PQsetNoticeProcessor) X(PQstatus) X(PQtransactionStatus)

// Null until LoadPgLibrary has succeeded; then set for the rest of the run.
#define VELBO_PG_DECLARE(name) extern decltype(&::name) name;
VELBO_PG_FUNCTIONS(VELBO_PG_DECLARE)
#undef VELBO_PG_DECLARE

// Loads libpq and looks up its functions, the first time only; safe from any
// thread. False, with the reason for the operator in *err, when the library
// cannot be loaded or lacks one of the functions (an older libpq than 14,
// which has no pipeline mode); a failed load is tried again the next time.
bool LoadPgLibrary(QString* err);

// The file LoadPgLibrary opens (a name the dynamic loader searches for, or a
// path); "libpq.so.5" unless changed here. Only a load that has not yet
// succeeded uses it (tests: the error of a missing library).
void SetPgLibraryFile(const QByteArray& file);

} // namespace db::detail
