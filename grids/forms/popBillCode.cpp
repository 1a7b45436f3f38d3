#include "grids/forms/popBillCode.h"
#include "grids/PopCodeList.h"
#include "platform/forms/Control.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/KeyCodes.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// 15 twips a pixel.
constexpr int kTwips = 15;
constexpr int kWidth = 5400;
constexpr int kHeight = 3600;
} // namespace

popBillCode::popBillCode(QWidget* parent) : forms::Form(QStringLiteral("popBillCode"), parent)
{
    SetCaption(QStringLiteral("请选择"));
    Move(0, 0, kWidth, kHeight);
    grdList = new grid::GridModel(this);
    grdList->SetCols(2);
    grdList->SetRows(1);
    grdList->SetFixedRows(1);
    grdList->SetFixedCols(0);
    grdList->SetColKey(0, QStringLiteral("Code"));
    grdList->SetColKey(1, QStringLiteral("Name"));
    grdList->SetTextMatrix(0, 0, QStringLiteral("编号"));
    grdList->SetTextMatrix(0, 1, QStringLiteral("名称"));
    grdList->SetColWidth(0, 1800);
    grdList->SetColWidth(1, 3000);
    grdList->SetSelectionMode(grid::selByRow);
    grdList->SetEditable(0);
    m_view = new grid::GridView(grdList);
    m_view->setGeometry(0, 0, kWidth / kTwips, kHeight / kTwips);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdList"), m_view, grdList);

    connect(grdList, &grid::GridModel::KeyDown, this, &popBillCode::grdList_KeyDown);
    connect(grdList, &grid::GridModel::DblClick, this, &popBillCode::grdList_DblClick);
}

popBillCode::~popBillCode() = default;

int popBillCode::ShowList(forms::Control* near, const db::RecordsetPtr& rows)
{
    mlngChosen = -1;
    grdList->SetRows(grdList->FixedRows());
    if (!rows || rows->RecordCount() < 1)
        return -1;
    rows->MoveFirst();
    int r = grdList->FixedRows();
    for (; !rows->Eof(); rows->MoveNext(), ++r) {
        grdList->SetRows(r + 1);
        grdList->SetTextMatrix(r, 0, rows->Text(QStringLiteral("Code")));
        grdList->SetTextMatrix(r, 1, rows->Text(QStringLiteral("Name")));
    }
    rows->MoveFirst();
    grdList->Select(grdList->FixedRows(), 0);
    grdList->SetTopRow(grdList->FixedRows());
    grdList->SetLeftCol(0);
    PlaceUnder(near);
    QWidget* owner = near && near->View() ? near->View()->window() : nullptr;
    Show(forms::vbModal, owner);
    // A hook or the operator may have left it open when the loop ended.
    if (IsShown())
        Unload();
    return mlngChosen;
}

void popBillCode::showEvent(QShowEvent* event)
{
    forms::Form::showEvent(event);
    // The keys go to the list at once.
    m_view->setFocus();
}

void popBillCode::PlaceUnder(forms::Control* near)
{
    QWidget* view = near ? near->View() : nullptr;
    if (!view || !view->isVisible()) {
        SetStartUpPosition(forms::vbStartUpOwner);
        return;
    }
    QPoint at = view->mapToGlobal(QPoint(0, view->height()));
    // Keep the whole list on the screen: above the control when there is no
    // room below it.
    if (QScreen* screen = view->screen()) {
        const QRect area = screen->availableGeometry();
        const int w = kWidth / kTwips, h = kHeight / kTwips;
        if (at.y() + h > area.bottom())
            at.setY(view->mapToGlobal(QPoint(0, 0)).y() - h);
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - w)));
        at.setY(qMax(area.top(), at.y()));
    }
    SetStartUpPosition(forms::vbStartUpManual);
    Move(at.x() * kTwips, at.y() * kTwips, kWidth, kHeight);
}

void popBillCode::Confirm()
{
    const int row = grdList->Row();
    if (row < grdList->FixedRows() || row >= grdList->Rows())
        return;
    mlngChosen = row - grdList->FixedRows();
    Unload();
}

void popBillCode::Cancel()
{
    mlngChosen = -1;
    Unload();
}

void popBillCode::grdList_KeyDown(int& keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode == ui::vbKeyReturn) {
        keyCode = 0;
        Confirm();
    } else if (keyCode == ui::vbKeyEscape) {
        keyCode = 0;
        Cancel();
    }
}

void popBillCode::grdList_DblClick()
{
    const int row = grdList->MouseRow();
    if (row < grdList->FixedRows() || row >= grdList->Rows())
        return;
    grdList->Select(row, 0);
    Confirm();
}

void InitGridsForms()
{
    SetPopCodeChooser([](forms::Control* near, const db::RecordsetPtr& rows) {
        popBillCode list;
        return list.ShowList(near, rows);
    });
}
