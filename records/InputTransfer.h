#pragma once
// The record of the input form into its controls and back: the general
// transfer of the control engine (controls/Transfer.h SerialAdoRs) wrapped
// with the form's special fields. Every rule that names a control applies
// only when the layout holds it (keys without regard to case), every rule
// that names a field only when the row has it.
//
// Load (the form opens): the owner, maker, audit and execute marks and the
// record's ID into the state; the group list filled from the group table
// (within the operator's data scope); for an add the defaults (the field
// rules' ApplyDefaults), the owner's group chosen and new codes; for a copy
// the source row's values with new codes, the date of entry now and the
// approval fields emptied; otherwise the row's values. A stored password
// shows plain in Pwd and PwdEx on a change and on a copy, so that the copy's
// save stores the same password again, not the stored text encoded twice.
//
// Store (the save, inside its transaction): the controls into the row the
// save opened (a new row with its ID, or the record's row), then the special
// fields (owner, group, project tag, empty dates, short name, the password
// encoded, approval state, parent row, plan row, maker and bill code when
// empty), then the row's write. A value a column refuses stops the store
// before the row is written; the operator has been told which field.
#include "core/Result.h"
#include "records/InputContext.h"
#include "records/InputForm.h"
#include <QString>

namespace db { class Recordset; }

// What the load found for the window: the owner's description (txtDetail)
// and its tag.
struct InputLoadOutcome {
    QString DetailText;
    QString DetailTag;
    bool DetailSet = false;
};

// The record into the controls. rs is the caller's record (its current row;
// none or an empty set for an add). Fails without controls.
Result LoadRecordIntoControls(InputFormState& st, InputContext& ctx, db::Recordset* rs, InputLoadOutcome* out = nullptr);

// The controls into the current row of rs (a row added by the caller, or the
// record's own), the special fields after them, then the row's Update. A
// refused value: a failure without reason (the operator was told), nothing
// written. A refused write: the database's reason.
// update false: the row's edit is left pending for the caller (nothing written).
Result StoreControlsIntoRecord(InputFormState& st, InputContext& ctx, db::Recordset& rs, bool update = true);

// New codes into the Code, BillCode (when AutoCode) and BarCode controls, by
// the table's numbering rule, on ctx's connection.
void GetAutoCode(InputFormState& st, InputContext& ctx);

// Gives back the codes the form took and did not store (st.TakenCodes), so
// that the next record takes them.
void ReleaseAutoCodes(InputFormState& st, InputContext& ctx);

// Fills the GroupID drop-down from the group table (once): the rows the
// operator's data scope allows, by ParentID, OrderNo, each with its ID.
void FillGroupList(InputFormState& st, InputContext& ctx);

// Chooses the entry of the GroupID drop-down whose ID is groupID; false when none.
bool SelectGroup(InputContext& ctx, long groupID);
