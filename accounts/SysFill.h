#pragma once
// The first filling of the system database's definition tables from the
// product's definition file, and the routines that copy rows from one record
// set into another (by field name, errors passed over field by field, with
// progress on the main window's progress line when it exists).
#include "platform/db/Recordset.h"
#include <QString>

namespace db { class Connection; }

// Fills GridList/GridDisp, OrderList/OrderField and DBTblList/DBTblField of
// the system database from the definition file when SysInfo.ValueF is not 1.
// ValueF becomes 1 (its row added when missing) only after a complete fill;
// the fill runs in one transaction, so a failed one leaves the tables as they
// were and is tried again at the next start.
void DBSysInit();

// The definition file: data root & "/Data/" & SoftParm().DftCfgFile.
QString DftCfgFilePath();

// Copies every remaining row of src into dst, field by field by name; the
// field named exactly skipField is left out (empty: none).
void DBCopyRecordset(db::Recordset* src, db::Recordset* dst, const QString& skipField = {});
// The same with values converted by the kind of the source field: numbers
// (Null for empty), dates (Null when not a date), truth values, texts.
void DBCopyRsByType(db::Recordset* src, db::Recordset* dst, const QString& unused = {});
// As DBCopyRsByType, the destination ID set to nextID, nextID + 1, ...;
// on return nextID is one past the last identifier given.
void DBCopyRsByTypeNewID(db::Recordset* src, db::Recordset* dst, long& nextID);

// Transfer of one definition (a list row and its detail rows) between the
// system database and a definition file. direction 1: from fileDb into the
// system database; -1: the other way. id 0 does nothing. false when the
// transfer did not complete (the reason is in the error log).
bool DBSysFillSingle(int direction, long id, const QString& listTable, const QString& detailTable,
                          const QString& keyField, db::Connection* fileDb);
