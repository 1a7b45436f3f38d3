#pragma once
// Initialisation of a new account set: the product's default company data in
// Sys_Info and the goods groups and goods of the product's goods template
// file; and the replacement of one table of the open account set by the rows
// of the same table in another database.
#include <QString>

namespace db { class Connection; }

// The product's default company, written into Sys_Info of a new set.
struct CorpDefaults {
    QString CorpName, CorpAddress, CorpTel, CorpFax, CorpPost, CorpWebUrl, CorpBankName, CorpBankNumber;
};
const CorpDefaults& DefaultCorp();

// The goods template file: data root & "/Data/" & SoftParm().DftDBMtlFile.
QString DftMtlFilePath();

// dataSource is the set's file (file kind) or the server (server kind, with
// user and dbName). Writes the company rows, then the goods (DBInitMtlGoods).
// Without a company name the rows get the product's default company
// (DefaultCorp()); a set made for a named company gets that name as CorpName
// and empty contact rows for the operator to fill in. LinkMan and Mobile are
// empty in either case. A set that does not open is left as it is; errors go
// to the error log.
void DBInitMtl(const QString& dataSource, const QString& user, const QString& dbName, const QString& corpName = {});
// Replaces Pub_CJGroup and Pub_CJB of the set by those of the goods template,
// in one transaction: a failure leaves the set's goods as they were.
void DBInitMtlGoods(const QString& dataSource, const QString& user, const QString& dbName);

// Replaces every row of the table in the open account set (gDbAdo) by the
// rows of the same table on source; true when replaced. A table missing on
// either side changes nothing and gives false.
bool DBUpdateTableSysToAdo(db::Connection* source, const QString& table);
