#pragma once
// The save of the record input form, step by step over its state and
// context, as the window's OK, print and continuous add run it:
//
// 1. the checks, each a refusal told to the operator that writes nothing:
//    the audited record, the operation's right, the required fields, the
//    rights rule of the maker, the referenced assets of an asset sheet, the
//    two password boxes, the group choice, the duplicates of the field list
//    (the record itself left out by its ID), the code of a new record, the
//    field rules' checks of the entered values (inputrules::CheckBeforeSave;
//    the leave-field rules are not run again);
// 2. the write, in one transaction: the record (a new row with a new ID
//    from the database, or the record's row), its approval register row,
//    the sub-record rows (inputsub::SaveSubRows), the roll-ups of the
//    vertical modules and the asset-sheet rules (AssetRules().AfterSave). A
//    value a column refuses or a write the database refuses takes all of it
//    back, and the form stays open with the reason;
// 3. after the commit: the caller's grid row (a new row after the current
//    one for a new record, else the current row) from the record read back,
//    then the form closes, or in continuous add gets the next codes.
//
// A save after a save of this opening (print first, then OK) writes again
// when values changed since, changing the row the first save wrote; without
// changes it only closes.
#include "core/Result.h"
#include "records/InputContext.h"
#include "records/InputForm.h"
#include <functional>
#include <memory>

namespace db { class Recordset; }
namespace grid { class GridModel; }

// The roll-ups and automatic calculations of the vertical modules after a
// record of their tables was saved (member totals, contract and project
// sums, equipment dates ...): inside the save's transaction, with the
// record's key (0 for the tables that roll up by owner only). The browse
// form runs them too after it deleted rows of a property tab (no controls,
// key 0, the selected record as OwnerID). The module that builds them
// installs them; the stand-in does nothing and writes one log line.
class InputRollups {
public:
    virtual ~InputRollups() = default;
    virtual Result AfterSave(InputContext& ctx, long recordKey) = 0;
};
InputRollups& Rollups();
// Installs the roll-ups (null: the stand-in again).
void InstallInputRollups(std::unique_ptr<InputRollups> rollups);

// What the window hands a save.
struct InputSaveCall {
    bool Close = true;                    // close the form after the save (OK); false: print first
    bool ContinuousAdd = false;           // 连续增加 ticked
    grid::GridModel* CallerGrid = nullptr; // the caller's grid, whose row shows the record
    // Set: the record is not written here; the row as the save would write
    // it (an edit pending on the record's row) goes to this function, whose
    // failure refuses the save. The caller writes it in its own way.
    std::function<Result(db::Recordset& row)> HeldWrite;
};

// What came of it.
struct InputSaveOutcome {
    bool Saved = false;      // saved now or before in this opening (view only: true, nothing written)
    bool Written = false;    // this call wrote the record
    bool Hide = false;       // the form is to close
    bool NextRecord = false; // continuous add: the form stays on the next record
    int CallerRow = 0;       // the caller grid's row of the record
};

// The whole save (the steps above). st.Saving, st.Changed, st.ID and
// st.Stored follow its outcome.
InputSaveOutcome ProcSave(InputFormState& st, InputContext& ctx, const InputSaveCall& call);

// The checks of step 1 alone: false when one refused (told).
bool SaveChecks(InputFormState& st, InputContext& ctx);

// The duplicates of the field list: for each key of st.FieldList with a
// control and a text (trimmed, line ends taken out and written back), the
// rows of the table with that value other than the record itself (by ID).
// force: a duplicate refuses; else the operator is asked whether to go on.
// A key that is no column of the table is passed over (logged). False when
// refused.
bool IsValidCrm(InputFormState& st, InputContext& ctx, bool force);

// The write of step 2 in its transaction; the new record's ID into id. A
// failure without reason: the operator was told (a refused value).
Result WriteRecord(InputFormState& st, InputContext& ctx, long& id, const InputSaveCall& call = {});

// The record read back into the caller grid's row (a new row after the
// current one when row is 0 and the record is new); gives the row, 0 without a grid.
int RefreshCallerRow(InputFormState& st, InputContext& ctx, grid::GridModel* grid, int row, bool newRow);

// The relative folder of the record's files: the table's ParentPath, with
// the owner's Code after "\" when the record has an owner of the group table.
QString InputRelPath(const InputFormState& st, InputContext& ctx);
