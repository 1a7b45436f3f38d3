#pragma once
// The audit and the execution of a record of the record input form, and
// its three field lists.
//
// An audit sets the record's CheckFlag to 1 with AuthDate (today) and
// AuthMan (the logged-in user), a withdrawal to 0 with AuthDate Null and an
// empty AuthMan; an execution sets FlagE, FKDate and ExecMan the same way.
// Columns the table lacks beside the flag are left out. Before anything is
// written: the operator's right (5 audit, 6 execute), the flag column and
// the stored row (the record must have been saved), and a second audit or
// execution of a record the form holds as done already are refused with
// their messages. The write runs in one transaction with the values bound
// (the date as a date); the form's state, the action log and the caller's
// row follow only after it committed. A refused write is told
// ("无法完成此操作", with the database's reason) and leaves the database,
// the form's state and the log as they were.
//
// The execution of a contract payment record (table HT_FKB, any letter
// case) filed under a contract (the form's object ID above 0) rolls the
// contract's totals up inside the same transaction (the vertical modules'
// roll-ups of records/InputSave.h).
#include "core/Result.h"
#include "records/InputContext.h"
#include "records/InputForm.h"
#include <QString>

namespace db { class Recordset; }

namespace inputaudit {

// The captions of the audit button: the start values' captions, "审核" and
// "反审" when none are set.
QString AuditCaption();
QString UnAuditCaption();

// What came of an audit or an execution.
struct Outcome {
    bool Done = false;   // the write committed; the form's state holds the new flag
    QString Message;     // what the operator was told (also on success)
};

// The audit (flag 1) or its withdrawal (0) of the form's record (st.ID in
// st.TableName). parent: the parent record the form was opened with (the
// log of grid type 4006 names it), or null. st.CheckFlag follows on success.
Outcome ProcAudit(InputFormState& st, InputContext& ctx, int flag, db::Recordset* parent = nullptr);
// The execution (flag 1) or its withdrawal (0); st.FlagE follows on success.
Outcome ProcExec(InputFormState& st, InputContext& ctx, int flag);

// The label and button texts of the form for its states.
QString AuditLabel(long checkFlag);    // "已审核" for 1, else "未审核"
QString AuditButton(long checkFlag);   // UnAuditCaption() when not 0, else AuditCaption()
QString ExecLabel(long flagE);         // "已执行" when not 0, else "未执行"
QString ExecButton(long flagE);        // "反执行" when not 0, else "执行"

// The three field lists of the form and where each is stored.
enum class FieldList { Check, Crypt, Strict };
// The tool bar's menu key ("setfield", "setcryptfield", "setfieldstrict",
// any letter case) as a list; false for another key.
bool FieldListOfKey(const QString& menuKey, FieldList& out);
// The mode of the common input dialog (15, 19, 20).
int FieldListMode(FieldList list);
// The Pub_ParmSet code: table name + "fieldlist", grid type + "fieldcrypt",
// grid type + "fieldstrict".
QString FieldListCode(const InputFormState& st, FieldList list);
// The form's copy of the list.
QString& FieldListOf(InputFormState& st, FieldList list);
// The list of the chosen entries ("key|caption" each): every key with its
// "|", in the order given ("Code|Name|").
QString JoinFieldList(const QStringList& chosenEntries);
// Whether the operator may change the field lists: right 1 on both 1073
// and 1249; a refusal is told (the user's name and where rights are given).
bool MayChangeFieldLists();

}  // namespace inputaudit
