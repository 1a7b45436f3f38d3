#pragma once
// The management database: the list of account sets (table DBList) in the
// operator's copy of Data/dbmng.sys (single-user mode) or in the project
// database on the server (network mode). ShowWzdFile
// (accounts/forms/ShowWzdFile.h) connects it and shows the account-set list.
#include <QString>
#include <memory>

namespace db { class Connection; }

// The management connection, created on first use and kept for the run.
db::Connection* gDbMng();
std::unique_ptr<db::Connection>& gDbMngRef();

// Files of the management database in single-user mode: the copy that is
// opened, and the shipped file it is copied from when missing. In network
// mode: the backup of a missing project database. All follow RunInfo.
QString MngFilePath();
QString MngSourcePath();
QString MngBackupPath();

// The project database name a start begins with: "vq_dbmng" in the data-root
// mode, otherwise the one of section DBSet. A confirmed server settings dialog
// replaces it for the run (DBSetting().DBProj).
QString MngProjectName();
