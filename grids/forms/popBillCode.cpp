/*
 * Runs a small modal pick list over the rows of a record set and hands back the position of the
 * row the operator confirmed. ShowList drives it: it resets the result, lays out and fills the
 * grid, places the window and blocks in the modal loop. Key and double-click events end in Confirm
 * or Cancel, which store mlngChosen and ModalResult and then unload the window, so that ShowList
 * can read both afterwards. InitGridsForms hooks this into the grid services as their chooser.
 */
#include "grids/forms/popBillCode.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "grids/forms/PickList.h"
#include "grids/forms/PopPlace.h"
#include "platform/forms/Control.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Twips.h"
#include <QGuiApplication>
#include <QWidget>

namespace {
// Both sizes are in twips, 1440 to the inch: 5400 by 3600 is 3.75 by 2.5 inches.
constexpr int kWidth = 5400;
constexpr int kHeight = 3600;

// The pointer of the screen is the plain arrow while the list is up.
struct ArrowPointer {
    // Qt stacks override cursors, so each push needs its matching restore; the destructor does it
    // on whichever way ShowList is left.
    ArrowPointer() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowPointer() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

popBillCode::popBillCode(QWidget* parent) : forms::Form(QStringLiteral("popBillCode"), parent)
{
    SetCaption(QStringLiteral("请选择"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    Move(0, 0, kWidth, kHeight);
    grdPage = new grid::GridModel(this);
    grdPage->SetSelectionMode(grid::selByRow);
    grdPage->SetEditable(0);
    m_view = new grid::GridView(grdPage);
    m_view->setGeometry(0, 0, ui::ToPixels(kWidth), ui::ToPixels(kHeight));
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdPage"), m_view, grdPage);

    connect(grdPage, &grid::GridModel::KeyDown, this, &popBillCode::grdPage_KeyDown);
    connect(grdPage, &grid::GridModel::DblClick, this, &popBillCode::grdPage_DblClick);
}

popBillCode::~popBillCode() = default;

void popBillCode::SetUp(const PopCodeRequest& request)
{
    // GridInitByType is called for a positive grid type only; a false from it leads to the same
    // fallback columns as no type at all.
    if (request.gridType <= 0 || !GridInitByType(grdPage, request.gridType, true, 0)) {
        // No layout of its own: the row number, Code and Name.
        grdPage->SetCols(3);
        grdPage->SetRows(1);
        grdPage->SetFixedRows(1);
        grdPage->SetFixedCols(1);
        grdPage->SetColWidth(0, 270);
        grdPage->SetColKey(1, QStringLiteral("Code"));
        grdPage->SetColKey(2, QStringLiteral("Name"));
        grdPage->SetTextMatrix(0, 1, QStringLiteral("编号"));
        grdPage->SetTextMatrix(0, 2, QStringLiteral("名称"));
        grdPage->SetColWidth(1, 1800);
        grdPage->SetColWidth(2, 3000);
    }
    // A column 0 or a negative index counts as no cost column, so nothing is hidden then.
    const int cost = grdPage->ColIndex(QStringLiteral("CostPrice"));
    if (request.hideCostPrice && cost > 0)
        grdPage->SetColHidden(cost, true);
}

int popBillCode::ShowList(const PopCodeRequest& request, const db::RecordsetPtr& rows)
{
    // Starting from "cancelled" makes any close that bypasses Confirm come back as -1.
    mlngChosen = -1;
    ModalResult = 2;
    if (!rows || rows->RecordCount() < 1)
        return -1;
    ArrowPointer arrow;
    SetUp(request);
    grdPage->SetRows(grdPage->FixedRows());
    rows->MoveFirst();
    LoadGridByRs(grdPage, rows.get(), true);
    rows->MoveFirst();
    // The first data row becomes current, so Enter can confirm it without a move of the cursor.
    if (grdPage->Rows() > grdPage->FixedRows()) {
        grdPage->Select(grdPage->FixedRows(), grdPage->FixedCols());
        grdPage->SetTopRow(grdPage->FixedRows());
        grdPage->ShowCell(grdPage->FixedRows(), grdPage->FixedCols());
    }
    grdPage->SetLeftCol(grdPage->FixedCols());
    QWidget* owner = nullptr;
    if (request.nearGrid) {
        PopFormUnderCell(request.nearGrid, this);
        if (grid::GridView* v = grid::GridView::Find(request.nearGrid))
            owner = v->window();
    } else if (request.nearCtrl) {
        PopFormUnderTextBox(request.nearCtrl, this);
        if (request.nearCtrl->View())
            owner = request.nearCtrl->View()->window();
    } else {
        SetStartUpPosition(forms::vbStartUpOwner);
    }
    Show(forms::vbModal, owner);
    // A hook or the operator may have left it open when the loop ended.
    if (IsShown())
        Unload();
    // ModalResult decides, and the position counts only together with a confirmation.
    return ModalResult == 1 ? mlngChosen : -1;
}

void popBillCode::showEvent(QShowEvent* event)
{
    forms::Form::showEvent(event);
    // The list takes the size of its grid, and the keys go to it at once.
    m_view->setGeometry(0, 0, width(), height());
    m_view->setFocus();
}

void popBillCode::Confirm()
{
    const int row = grdPage->Row();
    if (row < grdPage->FixedRows() || row >= grdPage->Rows())
        return;
    // The header rows are taken off: with one fixed row, grid row 3 is position 2. Both results
    // must be set before Unload ends the modal loop that ShowList waits in.
    mlngChosen = row - grdPage->FixedRows();
    ModalResult = 1;
    Unload();
}

void popBillCode::Cancel()
{
    mlngChosen = -1;
    ModalResult = 2;
    Unload();
}

void popBillCode::grdPage_KeyDown(int& keyCode, int shift)
{
    Q_UNUSED(shift);
    PickListKeyDown(keyCode, [this] { Confirm(); }, [this] { Cancel(); });
}

void popBillCode::grdPage_DblClick()
{
    PickListDblClick(grdPage, grdPage->FixedCols(), [this] { Confirm(); });
}

void InitGridsForms()
{
    SetPopCodeChooser([](const PopCodeRequest& request, const db::RecordsetPtr& rows) {
        // The window lives for one choice; just the position outlives it.
        popBillCode list;
        return list.ShowList(request, rows);
    });
}
