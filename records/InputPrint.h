#pragma once
// What the record input form prints of its record: the parameters beside
// the company values, the rule of the project settlement sheet, and the
// main and sub data of the template.
//
// Without a sub-record grid the main data is the record (through the
// table's view when it has one) and the sub data its approval history
// without the submission step (tables that need approval), else the record
// again. With a sub-record grid the main data is the record (repair sheets
// of Equip_WX with their equipment's columns, contract sub-records 4051 and
// 4054 with the contract's bar code) and the sub data its sub-records (the
// sub-record view, else table, by the table's RelField). A statement that
// fails gives no data and the fallbacks above take its place; values go in
// bound.
#include "platform/db/Recordset.h"
#include "records/InputForm.h"
#include <QList>
#include <QPair>
#include <QString>

namespace db { class Connection; }

namespace inputprint {

// The parameters of the parent record: "l_" + the lower-cased column name
// with the column's value as text ("" for Null), in column order. Nothing
// without a parent or when it stands on no row.
QList<QPair<QString, QString>> ParentParms(db::Recordset* parent);

// The template's base name (no folder, no extension) is the project
// settlement sheet "工程项目财务结算单".
bool IsSettlementSheet(const QString& templateName);
// The settlement sheet previews (print type 0) only for a completed project
// (the record's WGState "完工"): false after the warning otherwise. Every
// other template and print type passes.
bool SettlementAllowed(const QString& templateName, int printType, db::Recordset* record);

// The data of the print.
struct PrintData {
    db::RecordsetPtr main;
    db::RecordsetPtr sub;
};
// The data of the stored record st.ID (its flow: the record's FlowID) by
// the rules above; the record as the form holds it when it cannot be read.
PrintData RecordPrintData(db::Connection& c, const InputFormState& st, const db::RecordsetPtr& formRecord);

}  // namespace inputprint
