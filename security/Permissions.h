#pragma once
// The rights of the logged-in operator and the tests made before protected
// commands and list loads.
//
// Stored format (tables of the open account set):
//   Sys_Roles       the role tree: one node per protected object; Code holds
//                   the object identifier (a command identifier; 0, empty or
//                   not numeric = a heading), PermString its default letters.
//   Sys_Permission  one row per subject (UserID) and RoleID:
//                   function rights  RoleID = Sys_Roles.ID, ten letters;
//                   report rights    RoleID = 100000 + SoftID, |id|id|;
//                   data scopes      RoleID = base number + SoftID, |id|id|.
//   Sys_Users       PermID (permission group, used when UsePermGroup is 1),
//                   UserAuthID (template or delegating user), IsTemp.
// The subject whose rights apply is the operator's user row, the operator's
// permission group or template user (GetPermUserID, one step only).
//
// The rights cache (UserPerms(), core/Session.h) is built by InitUserPermAll
// after login, after a re-login and after the permission editor saves. The
// function and report tests answer from it without touching the database; an
// object that no role node names is allowed. When a load fails the cache is
// marked failed and every function and report test refuses until a load
// succeeds. The data-scope filters read Sys_Permission on every call.
//
// No user name or identifier is special: an administrator is whoever objects
// 1073 and 1249 do not refuse right 1 (IsAdministrator).
//
// Statements run on the set's connection gDbAdo(); every value is bound.
// Failures are written to the error log (module "mdlSystem") and nothing is
// shown apart from the refusal messages below.
#include "core/Result.h"
#include "core/Session.h"
#include "security/PropInfo.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db { class Connection; }

// Right numbers: position n of the ten-letter function rights.
enum PermOper : int {
    operBrowse = 1,
    operAdd = 2,
    operEdit = 3,
    operDelete = 4,
    operAudit = 5,
    operExec = 6,
    operPrint = 7,
    operSelAll = 9,
    operStrict = 10
};

// ---- The rights cache -------------------------------------------------------

// The subject whose rights apply to the logged-in operator (set by
// InitUserPermAll).
long glngPermUserID();

// Rebuilds the whole cache for the logged-in operator (LoginUser().UserID):
// a new empty cache, the subject, the role defaults, the subject's own rows,
// the report row and the warehouse list. Callers pass 0. A failure of any
// step is returned and leaves the cache marked failed (everything refused);
// the records loaded before it stay. The rights are read from the open set,
// or from the set given (a set the operator has just logged in to without
// opening it, such as one to be deleted).
Result InitUserPermAll(long parentNode = 0, db::Connection* set = nullptr);

// The subject for a user: with a data version above 13, the user's
// permission group (UsePermGroup = 1 and Sys_Users.PermID not 0) or the
// template/delegating user (Sys_Users.UserAuthID not 0); otherwise the user.
// tempFlag gets Sys_Users.IsTemp (not touched in permission-group mode);
// authName the name of the group or template user. Any failure gives userID.
long GetPermUserID(long userID, long* tempFlag = nullptr, QString* authName = nullptr);

// The loading steps of InitUserPermAll; false (and an error log line) when
// their reading failed.
bool InitUserRoles();
bool InitUserPermission(long parentNode = 0);
bool InitUserRptPerm();

// Loads or replaces the data-scope record of one base for the user's
// subject; nothing changes when the subject has no row. False when the read
// failed.
bool InitUserGroupPerm(long base, long userID);

// ---- Function and report tests ---------------------------------------------

// True when the operator may NOT use the right of the object. Shows nothing.
bool IsOperDenied(long objID, int right);

// The same answer; a refusal is first told to the operator:
// "用户" + name + "没有对该操作的权限，请联系管理员为您开通权限！" CR CR
// "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！".
bool IsOperDeniedMsg(long objID, int right);

// True when neither object 1073 nor object 1249 refuses right 1.
bool IsAdministrator();

// True when the operator may run the report (AnlyList.ID); a missing report
// record refuses every report. A refusal is told to the operator.
bool CheckRptPerm(long rptID);

// True when the stored rows of the user's subject grant the right of the
// object (by Sys_Roles.Code); role defaults are not consulted. Reads the
// database; any failure answers false.
bool HasUserRight(long userID, long objCode, int right);

// The supervisor check: true when a user has that name and password (the
// stored password decoded and compared exactly). Then, when objID is not 0,
// *granted tells whether that user holds the right. A wrong name or password
// shows "用户" + name + "不存在或者密码错误！请重新输入", leaves *granted
// untouched and gives false; so does a failed read.
bool CheckUserPwdPerm(const QString& name, const QString& pwd, long objID, int right, bool* granted = nullptr);

// "billman = '<operator>'" (quoted) when the operator lacks right 5 of the
// object, else empty. The grid type is not used.
QString GetBillManFilter(int gridType, long objID);

// The object identifier of a detail tab of a browse form; 0 = no object.
long GetPropPermID(const clsProp& tab);

// The command identifier of a bill type's window; 0 for an unknown type.
long GetOrderCmdID(int billType);

// ---- Data-scope filters -----------------------------------------------------

// The base number of a grouped table (by lower-cased name); 0 = not grouped.
long GetGroupPermType(const QString& table);

// The stored list of a data-scope row, "all" when there is no row or the row
// is empty. A failed read gives an empty text and *err the failure.
QString GetGroupPermString(long subjectID, long roleID, Result* err = nullptr);

// The groups the subject may see, comma-separated ("3,5,9"); "all" when
// nothing is stored; "0" (no group) when the stored row grants none; empty
// when the base is 0.
// RoleID = base + offset, or base + SoftID when offset is 0.
QString GetGroupPermList(long base, long offset = 0, Result* err = nullptr);

// The condition "<field> In (3,5,9,0)" for the operator's data scope of the
// table, empty when nothing restricts. For v_equipmentex and sys_ugroup, when
// object 1811 refuses right 5, an empty condition becomes the operator's own
// group (with its ancestors when subGroupFlag is 1). A failed read gives a
// condition no row meets (" 1=0") and *err the failure.
QString GetGroupPermSql(const QString& table, const QString& field, long offset = 0, long objID = 0,
                        long subGroupFlag = 0, Result* err = nullptr);

// Fills the warehouse list of the cache ('A','B' or empty for every
// warehouse) from the data scope of JXC_CK. A scope that grants no
// warehouse, and a read that fails, leave the scope matching none.
Result InitUserCKPerm();

// The warehouse list of the last load.
QString gstrPermCKList();

// The warehouse data scope of the last load: every warehouse (PermCKAll),
// or only those named (PermCKNames, none at all when empty). After a failed
// rights load it matches no warehouse.
bool PermCKAll();
QStringList PermCKNames();
// The values of a quoted list 'A','B''s' (the warehouse list of the permissions).
QStringList SplitQuotedList(const QString& list);
// Whether the warehouse (its name, blanks around it aside) lies in the scope.
bool IsCKInScope(const QString& warehouse);
// The condition on a column of warehouse names for the scope, the names
// bound into params: empty for every warehouse, " 1=0" for none, else
// "<field> In (?,?...)".
QString PermCKCondition(const QString& field, QVariantList& params);
// The condition on the warehouse table JXC_CK for its pickers and look-ups:
// GetGroupPermSql on field (the scope as stored now), and " 1=0" after a
// failed rights load.
QString GetCKPermSql(const QString& field = QStringLiteral("ID"));

// The operator's user-group name, read by the own-group rule: Sys_UGroup.Name
// of the operator's Sys_Users.GroupID after login; empty until then.
QString& gstrUserGroupName();

// Reads the operator's user-group name (gstrUserGroupName) from the set.
void LoadUserGroupName();
