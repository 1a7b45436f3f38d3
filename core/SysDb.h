#pragma once
// The program's own databases in Data/: the system database (definitions,
// window positions, product rows), the language database and the account-set
// template. Each is opened once and kept for the run.
#include <QString>
#include <memory>

namespace db { class Connection; }

db::Connection* gDbSys();  // null until OpenDbSys
db::Connection* gDbLan();  // null unless the multi-language switch is on
db::Connection* gDbTemp(); // null until OpenDbTemp

struct SysVersionValues {
    int DBSysVer = 0; // largest DBInfo.DBSysVer
    int SysVer = 0;   // largest SysVer.ValueF (definition version)
};
SysVersionValues& SysVersions();

void InitDbSys();
bool OpenDbSys();
bool OpenDbLan();
bool OpenDbTemp();

// The shipped system database of the program folder (Data/vqcfg.sys), opened
// apart from gDbSys() for reading definitions before the system database of
// the run is open; null when the file is missing or does not open.
std::unique_ptr<db::Connection> OpenShippedSysDb();

// Version readers of the system database.
int GetDBSysVer(db::Connection* c);
int GetSysVer(db::Connection* c);

// Closes the three (end of run, tests).
void CloseSysDbs();
