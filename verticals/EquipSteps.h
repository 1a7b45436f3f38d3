#pragma once
// The statements of the equipment, staff and service roll-up cases and the
// equipment cost rows, one at a time: each runs under a savepoint of its own
// when the caller holds a transaction (the record input form's save), so
// that one that fails takes back only its own work. A failure is written to the error log under the
// module word and procedure name given, with the statement as context, and
// the caller goes on with its next statement.
#include "platform/db/Recordset.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db { class Connection; }

namespace equipsteps {

class Steps {
public:
    Steps(db::Connection& c, const char* moduleWord, const char* procName);

    db::Connection& Conn() const { return m_conn; }

    // Runs a statement that writes; false (and a log line) when it fails.
    bool Exec(const QString& sql, const QVariantList& params = {});
    // Opens a query; null (and a log line) when it cannot be opened.
    db::RecordsetPtr Query(const QString& sql, const QVariantList& params = {});
    // The first row of the detail table's rows of the parent, latest first by
    // the date field (rows without a date after the dated ones, the row
    // entered last first among equal dates); null when there is none.
    db::RecordsetPtr Latest(const QString& table, const QString& dateField, long parentID);

    // A line in the error log for a step that is refused without a statement.
    void Log(const QString& context, const QString& reason) const;

    // How many statements have failed so far.
    int Failures() const { return m_failures; }

private:
    db::Connection& m_conn;
    QString m_module;
    QString m_proc;
    int m_failures = 0;
};

// A field of the current row as text: empty for Null or a field the row lacks.
QString FieldText(const db::Recordset& rs, const QString& field);
// A field as a number: the leading number of its text, 0 for Null, an
// empty or non-numeric text or a field the row lacks.
double FieldNumber(const db::Recordset& rs, const QString& field);
// A field as a date and time to bind: Null when the field is Null, empty,
// no date or missing.
QVariant FieldDate(const db::Recordset& rs, const QString& field);

} // namespace equipsteps
