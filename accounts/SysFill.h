#pragma once
// The first filling of the system database's definition tables from the
// product's definition file. The record-set copies it once held are in
// core/RecordCopy.h, the transfer of one definition in lookup/DefTransfer.h.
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

// Transfer of one definition (a list row and its detail rows) between the
// system database and a definition file: TransferDefinition with the file
// named "定义文件" in its reasons. direction 1: from fileDb into the system
// database; -1: the other way. id 0 does nothing. false when the transfer did
// not complete: the target is then as it was and the reason in the error log.
bool DBSysFillSingle(int direction, long id, const QString& listTable, const QString& detailTable,
                     const QString& keyField, db::Connection* fileDb);
