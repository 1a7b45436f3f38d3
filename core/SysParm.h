#pragma once
// The system parameters of the open account set: the rows of its table
// Pub_ParmSet, kept in a cache keyed by code, and the typed option values the
// load takes from them.
#include "platform/db/Recordset.h"
#include <QHash>
#include <QString>
#include <functional>

namespace db { class Connection; }

// The option values, one per known code (see LoadParmSet).
struct ParmSetValues {
    double Cess = 0;
    int NeedAudit = 0, AuditSame = 0, AllowSameMakeOrder = 0, OnlySeeMe = 0, YYCheck = 0, DelState = 0,
        PrintOne = 0, PrintFlagAuth = 0, UseSysUGruopDept = 0, UseDftDept = 0, OnlySeeDept = 0, OnlyOperMe = 0,
        PrintExec = 0, AllowZeroKC = 0, AllowFKCJZ = 0, THAutoCalcDD = 0;
    double GoodsPriceCalcType = 0, AutoBuildLLD = 0;
    QString StrBarCodeMode;
    double AmountLen = 0, MoneyLen = 0;
    double ZDDays = 0, WHDays = 0, UseZRDaysLY = 0, UseZRDaysWH = 0;
    int ImgSaveMode = 0;
    QString ServerFTP, ServerHTTP, FtpUser, FtpPwd;
    int ImgPath = 0;
    QString ServerSharePath, SoftVerPath;
    double SoftVerDB = 0;
    QString SoftVerUser, SoftVerPwd;
    QString UseServerShare = QStringLiteral("0");
    double FileSaveToDB = 0, UsePermGroup = 0;
};
ParmSetValues& ParmSet();

// Code -> value text of the account set last loaded, plus what SetParmValue
// wrote since.
const QHash<QString, QString>& ParmSetCache();

// Where the table lives: the open account set of the session (gDbAdo()) unless
// another source is named; the account-set layer names the copy of one table
// from the template into it (DBUpdateTableSysToAdo). Until then there is no copy.
void SetParmSetDb(std::function<db::Connection*()> accountDb);
void SetParmTableCopy(std::function<bool(db::Connection* source, const QString& table)> copy);

// Reloads the cache and the option values; an empty table is filled from the
// template tmpvq.sys, or with the default rows when the template has none.
void LoadParmSet();
// True when the last load could not read the table: the cache is empty and
// the option values are still those held before (of no use for writing back).
bool ParmSetLoadFailed();
// Adds the default rows (in one transaction: all or none), or creates the
// table when it is missing. Raises when the work fails.
void CreateParmSetTable();
// Adds one row (Code, ParentID, Value) to an open record set of the table and
// stores it; false when the row could not be stored.
bool AddParmSetRow(const db::RecordsetPtr& rs, int parentID, const QString& code, const QVariant& value);

// The cached value of the code. A code not cached is looked up in the table
// (another PC may have added it since the load) and its value cached; only a
// code without a row gets the default written, and returns it.
QString GetParmValue(const QString& code, const QString& dft);
// Writes the value into the open account set and into the cache.
void SetParmValue(const QString& code, const QString& value);
// Writes the value into the table of the given connection; the cache stays.
void SetParmValueDb(db::Connection* c, const QString& code, const QString& value);

// Days of the month; months outside 1..12 carry into the year.
int GetDaysOfMonth(int year, int month);

// ---- Writes of the options dialog ------------------------------------------
// SetParmValue that tells whether the row was stored in the open account set
// (false: no set is open, or the table refused the row; the cache is then
// left as it was).
bool StoreParmValue(const QString& code, const QString& value);
