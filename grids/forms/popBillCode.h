#pragma once
// The code pick list: a small modal window under an input control that lists
// the rows of a statement (their Code and Name) for the operator to choose
// one. Enter or a double click confirms the current row, Esc or closing the
// window cancels.
//
// InitGridsForms installs the window as the chooser of ShowPopCodeListByTextBoxEx
// (grids/PopCodeList.h); the start of the program calls it once.
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"

namespace grid { class GridModel; class GridView; }

class popBillCode : public forms::Form {
    Q_OBJECT
public:
    explicit popBillCode(QWidget* parent = nullptr);
    ~popBillCode() override;

    // Fills the list from the rows (from the first on; the record set is
    // left at its first row), places the window below the control (centred
    // over its owner without one) and shows it modally. Returns the 0-based
    // position of the confirmed row, or -1 when the operator cancelled or
    // there was no row.
    int ShowList(forms::Control* near, const db::RecordsetPtr& rows);

    // The confirmed position of the last ShowList (-1: none).
    int Chosen() const { return mlngChosen; }
    // What Enter and Esc do: confirm the current row (none: nothing) / close
    // without a choice.
    void Confirm();
    void Cancel();

    grid::GridModel* grdList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void grdList_KeyDown(int& keyCode, int shift);
    void grdList_DblClick();
    void PlaceUnder(forms::Control* near);

    grid::GridView* m_view = nullptr;
    int mlngChosen = -1;
};

// Installs popBillCode as the code pick list of the grid services.
void InitGridsForms();
