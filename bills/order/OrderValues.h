#pragma once
// The bill form's check of the bill's values before its save writes
// anything (bills/record/BillValueChecks.h): a refusal is shown (warning box,
// the line it names made the current line) and the save stops.
#include "bills/order/OrderContext.h"
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// True when the bill of the form may be written; the goods lines'
// quantities are rounded to the stored places. The vendor is checked first
// (CheckOrderVender), then the customer (CheckOrderCustomer).
bool CheckOrderValues(OrderContext& ctx, OrderView& view);

// The code of the vendor of that exact name into code: the one coded
// current when several vendors share the name, else the first by code;
// empty when no vendor has the name. A read that fails is the failure.
Result VenderCodeOfName(db::Connection& c, const QString& name, const QString& current, QString& code);
// The same of the customers.
Result CustomerCodeOfName(db::Connection& c, const QString& name, const QString& current, QString& code);

// A header that names a vendor (its "Vender" field not empty) gives the
// bill that vendor's code (CustomerCode, and the header's CustomerCode
// field when it has one), whatever way the name came in (typed and saved
// without Enter, picked, Enter). A name no vendor has, or a read of the
// vendors that fails, refuses with a warning that names the vendor, the
// focus in the vendor field. A header without a vendor, or with it empty,
// passes (the required-field check speaks for an empty one).
bool CheckOrderVender(OrderContext& ctx, OrderView& view);

// The same of a header that names a customer (its "Customer" field): the
// bill takes the code of the customer of the name as it stands, not the one
// picked before the name was typed over; a name no customer has refuses.
bool CheckOrderCustomer(OrderContext& ctx, OrderView& view);
