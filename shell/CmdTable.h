#pragma once
// The command table: what the command router opens or runs for each command
// identifier it serves, read from the table CmdTable of the system database.
//
// Stored format (CmdTable, one row per identifier):
//   CmdID      the command identifier
//   Pattern    1 bill form, 2 bill finder, 3 browse form, 4 type list,
//              5 grouped type list, 6 report, 7 record addition, 8 tool
//              dialog, 9 action, 10 no effect
//   Kind       the window or action: dlgOrder, dlgFindOrder, dlgCustomer,
//              dlgTypeSet, dlgTypeSetEx, frmReport, ShowReport, ObjectAddEdit,
//              dlgSysLog, dlgPerm, dlgPwd, dlgSysInfo, dlgSysSet, dlgWzdGZ,
//              frmGoods, ShowBackRestore, ShareFolder, ProcSysLock; empty for
//              no effect
//   Caption    the catalogue caption, where there is one
//   Instance   browse form: "shared" or "new"
//   RightID    right 1 of this object is tested besides the command's own
//              (0 or empty: none)
//   InitName   the initialisation: Init, InitEx, InitAuth, or empty (none)
//   NumArg     the number of the initialisation: bill type, product row,
//              definition row, list identifier, analysis type, grid type,
//              grid type of the log, operation of backup/restore
//   TextArg    its text: definition table, list key, report definition
//              table, record table, options page
//   TextArg2   detail table (type list), report index list ("RptStrIndex":
//              the product's), table group (record addition), approval list
//              (browse form: Waiting, Own, Approved)
//   KeyField   type list: the field whose classification list gives the key
//              ("wParam": the field named by the command argument)
//   Flag       show-navigation / report-tree flag (0 or 1)
//   Conn       the connection handed over: ado (open set), sys (system
//              database), none
//   MsgID      the identifier given to SetMsgID; empty: SetMsgID not called
//   Setting    the text written to the setting "OrderListIndex"
//   ParentValue  record addition: the parent value
//   Modal      1 when the window is shown modally
//   Before, After  browse form and others: further calls before and after
//              SetMsgID, ";"-separated "Name value" entries; "HideProp" is
//              the test of the command argument, "SilentRight" makes the
//              rights tests silent with the router's own refusal box
//
// The table is read once from gDbSys() on first use and kept for the run.
// The build also compiles its rows in (the same rows file): when the system
// database is not open or has no CmdTable (an installation made before it),
// those rows serve. A failed read is written to the error log (module
// "mdlNav"); the compiled-in rows then serve.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

// One row of the table.
struct CmdEntry {
    int CmdID = 0;
    int Pattern = 10;
    QString Kind;
    QString Caption;
    QString Instance;
    long RightID = 0;
    QString InitName;
    long NumArg = 0;
    QString TextArg;
    QString TextArg2;
    QString KeyField;
    int Flag = 0;
    QString Conn;
    std::optional<long> MsgID;
    QString Setting;
    long ParentValue = 0;
    int Modal = 0;
    QStringList Before;
    QStringList After;

    bool NewInstance() const { return Instance.compare(QLatin1String("new"), Qt::CaseInsensitive) == 0; }
};

// Reads the table from the connection into *entries, sorted by identifier.
// A missing table, a failed read or a row without a positive identifier, or
// an identifier that stands twice, fails with the reason.
Result ReadCmdTable(db::Connection& c, QList<CmdEntry>* entries);

// The same from the text of a rows file (CSV, the first line the column names).
Result ReadCmdTableCsv(const QString& text, QList<CmdEntry>* entries);

// The loaded table (read from gDbSys() on first use; before the system
// database of the run is open, from the program folder's Data/vqcfg.sys).
const QList<CmdEntry>& CmdTableEntries();
// The row of an identifier; null when the router does not serve it.
const CmdEntry* FindCmdEntry(int cmdID);
// Forgets the loaded table (the next use reads it again).
void ResetCmdTable();

// One further call of Before/After split into its name and value ("SetPropID 2").
struct CmdCall {
    QString Name;
    QString Value;
};
CmdCall SplitCmdCall(const QString& call);
