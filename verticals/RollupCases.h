#pragma once
// The cases of the after-save roll-up dispatcher (UpdateRelTableInfo, in
// verticals/Rollups.h), grouped by the file that carries them. Each group
// takes the call when the table is one of its labels, runs its statements
// on the call's connection and tells that it took it; a group that does not
// know the label returns false and changes nothing. A statement that fails
// is written to the error log (module word "mdlRollup", the group's
// procedure name, the statement) and the case goes on with its next one.
#include <QString>

namespace db { class Connection; }
class ControlItems;

struct RollupCall {
    db::Connection& Conn;
    ControlItems* Items = nullptr; // the saved record's controls, or none
    QString Label;                 // the table name in upper case, untrimmed
    long ObjID = 0;                // the parent record the detail rows carry
    long ID = 0;                   // the saved record, 0 when the caller has none
};

// Contract, project and seal cases (HT_XMB, HT_FJ_YZSP, HTB, HT_YJS, HT_SFJH,
// HT_COST, HT_PRODUCT, HT_FPGL, HT_SFB, HT_SKB, HT_FKB, HT_CLGY, HT_JSGL, HT_CBF).
bool RunContractRollup(RollupCall& call);
// Contract progress, completion, approval, approvers, change and archive
// (HT_JDGL, HT_FJ_GZZB, HT_XMJS, OA_AUTH, HT_SCS, HT_CBG, HT_GD).
bool RunContractProgressRollup(RollupCall& call);
// Equipment, staff, personnel-file, customer-service, vendor, flow-code and
// hand-over cases (EQUIP_DBAUTH, HT_ZLZW, EQUIP_WX ... EQUIP_ZCJJ).
bool RunEquipStaffRollup(RollupCall& call);
