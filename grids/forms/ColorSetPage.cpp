/*
 * Lets the operator edit the grid colours on an options page and reports each change through
 * Changed. InitPage fills the grid and marks the page as filled; SavePage depends on that mark. In
 * between, the handlers change the grid and the back colour table, and the colours are written to
 * the settings when SavePage hands the grid to SaveColorSetting.
 */
#include "grids/forms/ColorSetPage.h"
#include "grids/GridColor.h"
#include "core/Settings.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"

namespace {
// These are twips: the view needs them divided by TwipsPerPixel, while Move on the buttons takes
// them as they are.
constexpr int kGridLeft = 120, kGridTop = 120, kGridWidth = 6720, kGridHeight = 3780;
} // namespace

ColorSetPage::ColorSetPage(QWidget* parent) : forms::Form(QStringLiteral("ColorSetPage"), parent)
{
    SetCaption(QStringLiteral("颜色设置"));
    Move(0, 0, 6960, 4800);
    grdColor = new grid::GridModel(this);
    grdColor->setObjectName(QStringLiteral("grdColor"));
    InitColorGrid(grdColor);
    grdColorView = new grid::GridView(grdColor);
    grdColorView->setGeometry(kGridLeft / ui::TwipsPerPixel, kGridTop / ui::TwipsPerPixel,
                              kGridWidth / ui::TwipsPerPixel, kGridHeight / ui::TwipsPerPixel);
    Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdColor"), grdColorView, grdColor);

    cmdBackColor = Create<forms::CommandButton>(QStringLiteral("cmdBackColor"));
    cmdBackColor->SetCaption(QStringLiteral("设置背景色"));
    cmdBackColor->Move(kGridLeft, kGridTop + kGridHeight + 120, 1500, 420);
    cmdReset = Create<forms::CommandButton>(QStringLiteral("cmdReset"));
    cmdReset->SetCaption(QStringLiteral("恢复默认颜色(&R)"));
    // The first button ends at 120 + 1500 = 1620 and this one starts at 120 + 1620 = 1740, which
    // leaves a gap of 120 twips.
    cmdReset->Move(kGridLeft + 1620, kGridTop + kGridHeight + 120, 1800, 420);

    connect(grdColor, &grid::GridModel::CellButtonClick, this, &ColorSetPage::grdColor_CellButtonClick);
    connect(cmdBackColor, &forms::Control::Click, this, &ColorSetPage::cmdBackColor_Click);
    connect(cmdReset, &forms::Control::Click, this, &ColorSetPage::cmdReset_Click);
}

ColorSetPage::~ColorSetPage() = default;

void ColorSetPage::InitPage()
{
    InitSetting(grdColor);
    // The saved background of objects, so that saving writes back what it was.
    bool ok = false;
    // Text that is empty or not a whole number leaves ok false, and the grid then keeps the
    // background it has.
    const qint64 saved = GetRegSetting(QString::fromLatin1(ObjBackColorSetting)).toLongLong(&ok);
    if (ok)
        grdColor->SetBackColorBkg(saved);
    m_filled = true;
}

Result ColorSetPage::SavePage()
{
    if (!m_filled)
        return Result::Ok(); // nothing shown, nothing to write back
    return SaveColorSetting(grdColor);
}

void ColorSetPage::grdColor_CellButtonClick(int row, int col)
{
    if (col != grdColor->ColIndex(QStringLiteral("ForeColor")) && col != grdColor->ColIndex(QStringLiteral("BackColor")))
        return;
    // The start value stands for "nothing picked": if it is still there after the call, Changed is
    // not emitted.
    qint64 chosen = -1; // no colour is negative
    PickCellColor(grdColor, row, col, &chosen);
    if (chosen >= 0)
        emit Changed();
}

void ColorSetPage::cmdBackColor_Click()
{
    qint64 color = 0;
    if (!ui::Ui().ColorDialog(cmdBackColor->Caption(), grdColor->BackColor(), &color))
        return;
    try {
        // An exception from storing the entry is dropped, so the grid still takes the colour and
        // Changed is still emitted.
        gBackColors()(9) = color;
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
    grdColor->SetBackColorBkg(color);
    emit Changed();
}

void ColorSetPage::cmdReset_Click()
{
    ResetColorSetting(grdColor);
    emit Changed();
}
