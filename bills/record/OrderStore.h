#pragma once
// Bill types and their tables, the stored bill header: reading a bill type's
// definition row, loading a stored header, inserting, updating, deleting and
// voiding it, and the running totals of its customer or vendor.
//
// Every writing function here runs on the caller's connection and inside the
// caller's transaction (bills/record/BillTxn.h): it never begins, commits or
// rolls back the caller's work, shows nothing, and reports a failure through
// its Result (the reason the operator is told; nothing is written to the
// error log for a failure that is returned). A header row is found by the
// bill's type and ID (update, delete, void) or by its type and Code (load);
// values are bound, never pasted into a statement.
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; class Recordset; }

// The failure number of an insert whose bill number another station stored
// first (the unique index on Code of the header table refused it). The
// caller renumbers and tries again.
inline constexpr int errOrderCodeTaken = 9902;

// One OrderList row of the system database, as the bill form and the
// generated bills read it.
struct OrderListRow {
    long ID = 0;
    long OrderType = 0;
    QString Name;
    QString Caption;
    QString OrderCaption;
    long BusinessType = 0;
    long GridType = 0;
    long ChildGridType = 0;
    long RelGridType = 0;
    long InOutType = 0;
    long SoftID = 0;
    QString PreCode;
    QString Format;
    QString RptFileName;
    QString ParentPath;
    QString TableName;
    QString TableProp;
    QString TableGroup;
    QString TableGroupEx;
    QString TableSubView;
};

// Reads "Select * From OrderList Where ID =" + id through gDbSys() into row.
// False when there is no such row (row untouched). A column the table lacks
// is skipped; a value that cannot be read (a NULL number) ends the reading
// there, with one error-log line ("mdlJXC", "InitOrderInfo"): the members
// not read keep the caller's values.
bool InitOrderInfo(long id, OrderListRow& row);

// Loads the stored header of the bill of type orderType whose Code is
// order.Code into order (Serial). found is false when there is none (order
// untouched).
Result GetOrderInfo(db::Connection& c, clsOrder& order, long orderType, bool& found);
// The same on the open set; a failure is logged ("mdlJXC", "GetOrderInfo") and answers false.
bool GetOrderInfo(clsOrder& order, long orderType);

// Mode 2 inserts the header (a new ID of the header table, taken inside the
// caller's transaction; the record's ID is set to it); any other mode
// updates the stored row of the record's OrderType and ID. Either writes the
// action row ("增加操作", "修改操作"). An empty (blank) Code, a header table
// the type has none of, or an update that finds no row fail. A number held
// by another bill of the header table fails with errOrderCodeTaken and
// leaves the caller's transaction usable.
//
// The columns that related-bill execution alone writes (YSFMoney, YTMoney,
// FlagF, DDState, AmountExec) are never taken from the record: a new header
// starts with them at 0 / empty, an update leaves them as stored; the record
// gets the stored values back. An update writes only the columns whose values
// the record changes; a void bill (stored FlagE -1) is not updated.
//
// The header functions here keep the running totals of the customers and
// vendors (TotalJE, TotalYSFMoney, TotalWSFMoney) by the header's change: an
// insert adds what the header counts, an update takes out what it counted as
// stored and adds what it counts as written (to another party when the edit
// moves it), a delete takes it out, a void takes it out from data version 11
// on. A stock bill's header (JXC_IOCK) keeps the stock rows the same way:
// its lines stop counting before a delete or void, or an update of its Code
// or FlagE (goods/rules/MtlStock.h TakeBillStockOut), and lines already stored
// under its number start counting once it is written (PutBillStockIn).
Result AddEditOrder(db::Connection& c, clsOrder& order, int mode);
Result AddNewOrder(db::Connection& c, clsOrder& order);
// The same, telling whether lines were stored under the number before the
// header (false only for a stock bill's header whose number holds none).
Result AddNewOrder(db::Connection& c, clsOrder& order, bool& linesStored);
Result EditOrder(db::Connection& c, clsOrder& order);

// Whether the header table of the record's type holds its Code (of any bill
// type stored there: the code is unique within the table).
Result IsExistOrder(db::Connection& c, const clsOrder& order, bool& exists);
// The same on the open set; a failure is logged ("mdlJXC", "IsExistOrder") and answers false.
bool IsExistOrder(const clsOrder& order);

// Deletes the header (type and ID), its lines and review notes (BillCode =
// the number stored with that header, not the record's Code), then the action
// row "删除操作". A type without a line table skips the lines. Void marks the
// lines found the same way.
Result DelOrder(db::Connection& c, clsOrder& order);
// Marks the header FlagE -1 and its lines EditFlag -1, then the action row
// "作废操作"; the record's FlagE becomes -1 only when it succeeded.
Result VoidOrder(db::Connection& c, clsOrder& order);

// Recomputes TotalJE, TotalYSFMoney and TotalWSFMoney of the bill's vendor
// (31, 33, 71) or customer (41, 42, 48, 81) from all of the party's bills;
// any other type does nothing. The full sums of one party: the saves keep
// the totals by each header's change, this puts one party right.
Result UpdateCrmInfoByOrder(db::Connection& c, const clsOrder& order);

// A party whose stored totals differ from its bills.
struct PartyDiff {
    bool vendor = false; // Pub_Vender, else Pub_Customer
    long id = 0;
    QString code, name;
    double totalJE = 0, totalYSF = 0, totalWSF = 0;    // from the bills
    double storedJE = 0, storedYSF = 0, storedWSF = 0; // as stored
};

// The totals of every vendor and customer from their bills, by the rule of
// UpdateCrmInfoByOrder, beside the stored ones (compared at the money scale).
// With checkOnly nothing is written and *diffs lists the parties whose totals
// differ; otherwise they are written and *diffs lists what was put right. In
// a transaction of its own (nested in the caller's when one is open); on the
// server the party tables are taken against other writers first.
Result RebuildPartyTotals(db::Connection& c, bool checkOnly, QList<PartyDiff>* diffs = nullptr);
