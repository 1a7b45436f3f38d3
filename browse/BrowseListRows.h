#pragma once
// Rows the browse form writes into the listed table and its neighbours
// itself, beside the record input form: the empty row appended in the list,
// the goods picked for the current record, the copy of a piece of equipment
// into the scrapping table, and the mail addresses of the listed records.
// Table and field names come from the definitions and must be plain names;
// every value is bound. Each write runs in one transaction.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }
class clsMtl;

// A new empty row of the table: the next identifier (GetNewID) and the group
// (0 when none is chosen: a group below 0 counts as 0) in GroupID when the
// table has that column; a Code column gets the identifier as text and a
// Name column the empty text (tables that require both). *newID is the
// row's identifier.
Result AppendBrowseRow(db::Connection& c, const QString& table, long groupID, long* newID);

// The picked goods as a row of the detail table owned by the record ownerID
// (its ObjID and CustomerID, where the table has them): ID, ObjID, CustomerID, Code, Name, ProductArea, XHType, GroupID,
// Unit, BuyPrice, SalePrice (the goods' sale price), CostPrice and Remark,
// each column where the table has it. When the record lists the code
// already (by ObjID, else CustomerID) nothing is written and *added is false. The goods need a code.
Result AddOwnerGoods(db::Connection& c, const QString& table, long ownerID, const clsMtl& goods, bool* added,
                     long* newID);

// The equipment row copied into Equip_BF under the same ID, every field
// Equip_BF has, converted by Equip_BF's field kinds (an empty number or a
// text that is no date becomes Null); the row it had before is replaced.
// One transaction: a failure leaves Equip_BF as it was.
Result CopyEquipmentToScrap(db::Connection& c, long equipID);

// The addresses of the cells, trimmed, empty ones left out, in order.
QStringList MailAddresses(const QStringList& cells);
// "mailto:" and the addresses joined by ";"; empty for none.
QString MailtoText(const QStringList& addresses);

// The addresses (Email) of the records ids of the table, in the order of
// ids; records without an address are left out.
Result MailAddressesOfRecords(db::Connection& c, const QString& table, const QList<long>& ids, QStringList* out);

// The addresses (Email) of the table's records, in ID order: those of the
// groups of nodeIndexs ("3,5,8") on the group field, or of every record when
// the list is empty. Records without an address are left out.
Result RecordMailAddresses(db::Connection& c, const QString& table, const QString& groupField,
                           const QString& nodeIndexs, QStringList* out);
