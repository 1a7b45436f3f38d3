#pragma once
// The statements of the hospitality engine (internal): every statement goes
// through these helpers, which bind the values, turn a refusal into a Result
// with the connection's reason, and let a test make the statement whose text
// holds a chosen fragment fail (HotelStayFailAt).
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace db { class Connection; }

namespace hotelsql {

// The fragment of the statement that fails now (empty: none).
QString& FailFragment();
inline constexpr char kInjected[] = "injected failure";

Result Exec(db::Connection& c, const QString& sql, const QVariantList& params = {});
// A record set, or a failure; rs is null on failure.
Result Open(db::Connection& c, const QString& sql, const QVariantList& params, db::RecordsetPtr& rs);
// AddNew / Update of a record set opened by Open, as a Result. The update
// fails like the statement "Insert Into <table>" (and "Update <table>").
Result Store(db::Connection& c, db::Recordset& rs, const QString& table);

// A date value of a record set or a text: invalid when it is no date.
QDateTime DateOf(const QVariant& v);
// The value to bind for a date: null for an invalid one.
QVariant DateValue(const QDateTime& at);

// A table or view name from the bill-type definitions, checked before it goes
// into a statement: letters, digits and "_" only.
bool SafeName(const QString& name);

} // namespace hotelsql
