#pragma once
// The code pick list: a small borderless modal window under a grid cell or an
// input control that lists rows of a code table for the operator to choose
// one. Its grid grdPage takes the columns of the list's grid type (Code and
// Name when the type has none). Enter or a double click confirms the current
// row, Esc or closing the window cancels; a single click chooses nothing.
//
// InitGridsForms installs the window as the chooser of the pick lists
// (grids/PopCodeList.h); the start of the program calls it once.
#include "grids/PopCodeList.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"

namespace grid { class GridModel; class GridView; }

class popBillCode : public forms::Form {
    Q_OBJECT
public:
    explicit popBillCode(QWidget* parent = nullptr);
    ~popBillCode() override;

    // Sets the list up for the request, fills it from the rows (the record
    // set is left at its first row), places the window under the cell or
    // control (centred over its owner without one) and shows it modally.
    // Returns the 0-based position of the confirmed row, or -1 when the
    // operator cancelled or there was no row.
    int ShowList(const PopCodeRequest& request, const db::RecordsetPtr& rows);

    // 1 a row was chosen, 2 cancelled.
    int ModalResult = 2;
    // The confirmed position of the last ShowList (-1: none).
    int Chosen() const { return mlngChosen; }
    // What Enter and Esc do: confirm the current row (none: nothing) / close
    // without a choice.
    void Confirm();
    void Cancel();

    grid::GridModel* grdPage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void grdPage_KeyDown(int& keyCode, int shift);
    void grdPage_DblClick();
    void SetUp(const PopCodeRequest& request);

    grid::GridView* m_view = nullptr;
    int mlngChosen = -1;
};

// Installs popBillCode as the code pick list of the grid services.
void InitGridsForms();
