#pragma once
// The state of the record input form that its engines share, and what the
// form reads of its table's definition: the DBTblList row of the grid type
// (on the system database), the field layout rows DBTblField, the table's
// default reports DBTblDftRpt and the three field lists of Pub_ParmSet.
//
// The definition's columns are read as text (missing: empty) and converted:
// numbers by their leading number (empty: 0), AutoCode as a truth value
// ("True", "False" or a number; empty or any other text is False). Columns
// of the later definition versions (TableView ... MsgID from version 1,
// ShowSelObj, GridTypeG, ShowExec from version 4) are read only when the
// system database is of that version; a column the row lacks keeps what the
// opening set.
#include "core/Result.h"
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

namespace db { class Connection; class Recordset; }

// The form's state: the opening (what Init and the setters gave), the
// definition (InitDynamicControl), the loaded record and the settings.
struct InputFormState {
    // ---- the opening
    int Oper = 2;                 // 2 add, 8 add a copy, 3 change, 5 approve
    long GridType = 0;            // the table's DBTblList identifier
    long ParentID = 0;            // the group or owner; -1, -2 no owner given, -3 view only
    long PID = 0;                 // the parent row of a child record of a tree table
    long RelID = 0;               // the plan row this record carries out
    long MsgID = 0;               // the rights object
    long NeedAuth = 0;            // 1: the table's records go through an approval flow
    long AuthMode = 0;            // 1: opened to approve
    bool InitEx = false;          // opened from a tree view: no caller grid row to keep
    QString ObjDetail;            // the caller's description of the owner
    QString CaptionFlag;          // a caption suffix that replaces the operation's

    // ---- the definition
    bool DefFound = false;        // the DBTblList row was read
    QString Caption, TableName, TableGroup, ParentPath, RptFileName, PreCode, DateField, Format;
    bool AutoCode = false;
    QString TableView, TableSub, TableSubView, DateCode, TableRel, TGField;
    QString RelField = QStringLiteral("PID");
    long GridTypeC = 0;           // the sub-record grid type; 0 none
    long PropType = 0;            // form kind: 0 ordinary, 1 goods lines, 6 asset sheet, 7 bar codes only
    long ShowSelObj = 0, GridTypeG = 0, ShowExec = 0;

    // ---- the loaded record
    long ID = 0;                  // the record's ID (0: not stored yet)
    QString BillMan;              // its maker as loaded
    long CheckFlag = 0, FlagE = 0;
    QString LoadedCode;           // its Code as loaded
    QString DetailTag;            // the owner picked with the owner button (txtDetail's tag)

    // ---- the settings
    QString FieldList, FieldCrypt, FieldStrict; // "|"-separated control keys
    QString CheckCode = QStringLiteral("1");     // "1": codes of new records are tested for duplicates
    bool AuditShown = false;      // the audit stamp is shown (the grid type is audited)
    QString FileName;             // a picture or file chosen for the record

    // ---- the save
    bool Saving = false;          // saved in this opening (not in continuous add)
    bool Changed = false;         // values changed since the load or the last save that succeeded
    bool Stored = false;          // an add has been written: the next write changes that row
    int CallerRow = 0;            // the caller grid's row of the record after a save
    // The new codes the form took for its code fields and has not stored
    // yet (field, code): given back when the form closes without storing them.
    QList<QPair<QString, QString>> TakenCodes;

    bool IsAdd() const { return Oper == 2 || Oper == 8; }
    bool ViewOnly() const { return ParentID == -3; }
    // The operation as the rights and the add-only checks see it (8 counts as 2).
    int TestedOper() const { return Oper == 8 ? 2 : Oper; }
};

// "True", "False" or a number (not 0 is true); anything else, the empty text
// included, is false.
bool DefinitionFlag(const QString& text);

// Reads the DBTblList row of st.GridType into st (the rule above).
// sysVer is the definition version of the system database. Fails with the
// reason when the row cannot be read or does not exist.
Result ReadInputDefinition(db::Connection& sys, int sysVer, InputFormState& st);

// The window caption by the definition, the operation and the caption flag:
// the flag wins ("Caption_flag"), then "_增加", "_修改", "_审批"; a view-only
// opening of another operation shows Caption + "查看"; otherwise the caption.
QString InputCaption(const InputFormState& st);

// The FileName of every DBTblDftRpt row of the grid type, in the order read.
QStringList InputDefaultReports(db::Connection& sys, long gridType);

// Reads the field lists of Pub_ParmSet, creating a missing one with its
// default: "fieldlist" + table name (default
// "Code|Name|QQ|MobileTel|Phone|CorpWebUrl" when the group table is
// Pub_CusGroup, else empty), "fieldcrypt" + grid type and "fieldstrict" +
// grid type (empty).
void ReadInputFieldLists(InputFormState& st);

// Whether key is one of the "|"-separated list's entries (without regard to case).
bool FieldListHas(const QString& list, const QString& key);

// The group tables whose new and changed records are tested for duplicates
// of the field list: 0 none, 1 the operator may go on, 2 a duplicate refuses.
int DuplicateCheckKind(const QString& tableGroup);

// A plain identifier (letters, digits, "_", not starting with a digit):
// table and column names taken from definitions are used only when they are.
bool IsPlainSqlName(const QString& name);
