// The bill form's options and layout: the option boxes and combo boxes, the
// quick-entry pane's browse button and unit list, the bill date that
// renumbers a new bill, the elastic panes of the window and the line and
// attachment tool bars.
//
// The panes: elcMain holds four rows - the header (elcTop: the bill's header,
// the payment frame of the hospitality mode), the option row, the line area
// (elcGrid) and the bottom (elcBottom: the hospitality column, the bill
// makers). elcGrid has the quick-entry pane in row 0 and, in row 1, the side
// list (column 0), the line grid with its totals (1), the stock tip (2), the
// detail grid (3) and the attachments (4). Every pane cell holds an empty
// place holder; the form's controls are placed over the holders whenever the
// panes are laid out again (the operator drags a bar, the window is resized),
// so the controls stay controls of the form.
#include "bills/forms/dlgOrder.h"
#include "bills/order/BarCodeInput.h"
#include "bills/order/BillWindows.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderSetup.h"
#include "controls/ControlItems.h"
#include "controls/PanePos.h"
#include "controls/Pickers.h"
#include "controls/ValueLists.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "goods/rules/MtlFile.h"
#include "grids/GridSetup.h"
#include "io/forms/ProcExport.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/grid/TotalsGrid.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/Elastic.h"
#include "records/forms/RecordPictures.h"
#include <QEvent>
#include <QTimer>

namespace {

// Widget geometry is in pixels while the controls' Move and the pane sizes take twips, so each
// pixel value is multiplied by this once on the way: a box 22 pixels high becomes 330.
constexpr int kPx = 15; // twips a pixel

// Index into m_paneSlot. BuildPanes creates one holder for each value below slotCount, so a new
// slot goes before slotCount and also needs a cell there and a block in PlaceInPanes.
enum Slot : int {
    slotHeader = 0, slotPay, slotOptions, slotInput, slotLeft, slotGrid, slotTip, slotDetail, slotAttach, slotHotel,
    slotFooter, slotCount
};

// Lays the controls out again after a pane holder moved or changed its size.
class SlotWatcher : public QObject {
public:
    // The form is passed as parent, so the watcher and its callback, which captures the form, go
    // away together with it.
    SlotWatcher(QObject* parent, std::function<void()> place) : QObject(parent), m_place(std::move(place)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        // One drag of a bar moves several holders and each sends its own events. The first one
        // arms a zero timer and the rest find m_pending set, so the layout runs once, after
        // control is back in the event loop.
        if ((t == QEvent::Resize || t == QEvent::Move || t == QEvent::Show || t == QEvent::Hide) && !m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before the layout runs, so that a holder moving during it can schedule
                // another pass instead of being ignored.
                m_pending = false;
                m_place();
            });
        }
        // The event is only observed; the holder still receives it.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_place;
    bool m_pending = false;
};

// Gives null both for a name the form does not have and for a control without a view, so callers
// test the result before using it.
QWidget* viewOf(forms::Form* f, const char* name)
{
    forms::Control* c = f->Controls().Find(QString::fromLatin1(name));
    return c ? c->View() : nullptr;
}

} // namespace

// Sets the sizes on the pane models first, then builds the views over them and fills the cells
// with holders. Sizes of 0 or 1 twip mean a closed pane, which ArrangePanes or an option opens
// later.
void dlgOrder::BuildPanes()
{
    using namespace panes;
    elcMain->SetGridRows(4);
    elcMain->SetGridCols(1);
    elcMain->SetRowHeight(0, 2400);
    elcMain->SetFixed(elcRowHeight, 0, true);
    // The row height is worked out from m_barHeight, which therefore has to be set before this
    // runs. A bar of 26 pixels gives (26 + 6) * 15 = 480 twips.
    elcMain->SetRowHeight(1, (m_barHeight + 6) * kPx);
    elcMain->SetFixed(elcRowHeight, 1, true);
    elcMain->SetRowHeight(2, 6000);
    elcMain->SetRowHeight(3, 480);
    elcMain->SetFixed(elcRowHeight, 3, true);
    elcTop->SetGridRows(1);
    elcTop->SetGridCols(2);
    elcTop->SetColWidth(1, 0);
    elcTop->SetFixed(elcColWidth, 1, true);
    elcGrid->SetGridRows(2);
    elcGrid->SetGridCols(5);
    elcGrid->SetRowHeight(0, 1);
    elcGrid->SetFixed(elcRowHeight, 0, true);
    elcGrid->SetRowHeight(1, 6000);
    elcGrid->SetColWidth(0, 1);
    elcGrid->SetFixed(elcColWidth, 0, true);
    elcGrid->SetColWidth(1, 9000);
    elcGrid->SetColWidth(2, 3000);
    elcGrid->SetFixed(elcColWidth, 2, true);
    elcGrid->SetColWidth(3, 1);
    elcGrid->SetFixed(elcColWidth, 3, true);
    elcGrid->SetColWidth(4, 1);
    elcGrid->SetFixed(elcColWidth, 4, true);
    elcBottom->SetGridRows(1);
    elcBottom->SetGridCols(2);
    elcBottom->SetColWidth(0, 0);
    elcBottom->SetFixed(elcColWidth, 0, true);

    auto* main = new Elastic(elcMain, this);
    main->setObjectName(QStringLiteral("elcMain"));
    auto* top = new Elastic(elcTop, main);
    top->setObjectName(QStringLiteral("elcTop"));
    auto* lines = new Elastic(elcGrid, main);
    lines->setObjectName(QStringLiteral("elcGrid"));
    auto* bottom = new Elastic(elcBottom, main);
    bottom->setObjectName(QStringLiteral("elcBottom"));
    m_elcView[0] = main;
    m_elcView[1] = top;
    m_elcView[2] = lines;
    m_elcView[3] = bottom;
    // One watcher serves all the holders, because whichever of them moves, the whole form is laid
    // out again.
    auto* watcher = new SlotWatcher(this, [this] { PlaceInPanes(); });
    for (int i = 0; i < slotCount; ++i) {
        m_paneSlot[i] = new QWidget(main);
        m_paneSlot[i]->installEventFilter(watcher);
    }
    top->SetCellWidget(0, 0, m_paneSlot[slotHeader]);
    top->SetCellWidget(0, 1, m_paneSlot[slotPay]);
    lines->SetCellWidget(0, 1, m_paneSlot[slotInput]);
    lines->SetCellWidget(1, 0, m_paneSlot[slotLeft]);
    lines->SetCellWidget(1, 1, m_paneSlot[slotGrid]);
    lines->SetCellWidget(1, 2, m_paneSlot[slotTip]);
    lines->SetCellWidget(1, 3, m_paneSlot[slotDetail]);
    lines->SetCellWidget(1, 4, m_paneSlot[slotAttach]);
    bottom->SetCellWidget(0, 0, m_paneSlot[slotHotel]);
    bottom->SetCellWidget(0, 1, m_paneSlot[slotFooter]);
    main->SetCellWidget(0, 0, top);
    main->SetCellWidget(1, 0, m_paneSlot[slotOptions]);
    main->SetCellWidget(2, 0, lines);
    main->SetCellWidget(3, 0, bottom);
    // The form's controls are siblings of this view, not its children. It has to stay at the
    // bottom of the stack or the empty holders would cover them.
    main->lower();
}

void dlgOrder::WireForm()
{
    // These boxes share one handler, which tells them apart by pointer; a box added here needs its
    // own branch in chkOption_Click.
    for (forms::CheckBox* box : {chkPriintDirect, chkShowFZInPut, chkPrintGroup, chkMergeCode, chkGCLInPutType, chkBCard,
                                 chkShowCode, chkBarCodeMode, chkPrintOrder, chkFZUnit, chkRelOper})
        connect(box, &forms::Control::Click, this, [this, box] { chkOption_Click(box); });
    connect(cmbFile, &forms::Control::Click, this, &dlgOrder::cmbFile_Click);
    connect(cmbSep, &forms::Control::Click, this, &dlgOrder::cmbSep_Click);
    connect(cmbUnit, &forms::Control::GotFocus, this, &dlgOrder::cmbUnit_GotFocus);
    connect(cmdBrow, &forms::Control::Click, this, &dlgOrder::cmdBrow_Click);
    connect(cmdExit, &forms::Control::Click, this, &dlgOrder::cmdExit_Click);
    connect(dtpDate, &forms::Control::Change, this, &dlgOrder::dtpDate_Change);
    for (int i = 0; i < 2; ++i)
        connect(optInputMode[i], &forms::Control::Click, this, [this, i] { optInputMode_Click(i); });
    connect(tbrProp, &cmdbars::Toolbar::ButtonClick, this,
            [this](cmdbars::ToolbarButton* b) { tbrProp_ButtonClick(b->Key()); });
    connect(tbrProp, &cmdbars::Toolbar::ButtonMenuClick, this,
            [this](cmdbars::ButtonMenu* m) { tbrProp_ButtonMenuClick(m->Key()); });
    connect(tbrPropEx, &cmdbars::Toolbar::ButtonClick, this,
            [this](cmdbars::ToolbarButton* b) { tbrPropEx_ButtonClick(b->Key()); });
    // Quick entry starts in scanning mode. The handler is called directly as well, so the right
    // boxes show whether or not setting the value raises Click.
    optInputMode[0]->SetValue(true);
    optInputMode_Click(0);
}

// ---- options ---------------------------------------------------------------

void dlgOrder::ShowOptions()
{
    // An option counts as on only when its context value is exactly 1. For the input mode, 1
    // selects the second button and anything else the first, the scanning mode.
    optInputMode[m_ctx.InputMode == 1 ? 1 : 0]->SetValue(true);
    optInputMode_Click(m_ctx.InputMode == 1 ? 1 : 0);
    chkPriintDirect->SetValue(m_ctx.PrintDirect == 1 ? 1 : 0);
    chkShowFZInPut->SetValue(m_ctx.ShowFZInput == 1 ? 1 : 0);
    chkPrintGroup->SetValue(m_ctx.PrintGroup == 1 ? 1 : 0);
    chkMergeCode->SetValue(m_ctx.PrintMergeCode == 1 ? 1 : 0);
    chkGCLInPutType->SetValue(m_ctx.GCLInPutType == 1 ? 1 : 0);
    chkBCard->SetValue(m_ctx.BCard == 1 ? 1 : 0);
    chkShowCode->SetValue(m_ctx.ShowCode == 1 ? 1 : 0);
    chkBarCodeMode->SetValue(m_ctx.BarCodeMode == 1 ? 1 : 0);
}

// Copies the box into the context as 0 or 1, applies the pane or grid change that belongs to it,
// and lays the controls out again whichever box was clicked.
void dlgOrder::chkOption_Click(forms::CheckBox* box)
{
    const int v = box->Value() == 1 ? 1 : 0;
    if (box == chkPriintDirect) {
        m_ctx.PrintDirect = v;
    } else if (box == chkMergeCode) {
        m_ctx.PrintMergeCode = v;
    } else if (box == chkPrintOrder) {
        m_ctx.PrintOrder = v;
    } else if (box == chkBCard) {
        m_ctx.BCard = v;
    } else if (box == chkShowCode) {
        m_ctx.ShowCode = v;
    } else if (box == chkGCLInPutType) {
        m_ctx.GCLInPutType = v;
    } else if (box == chkRelOper) {
        m_ctx.mlngRelOper = v;
    } else if (box == chkPrintGroup) {
        m_ctx.PrintGroup = v;
    } else if (box == chkShowFZInPut) {
        m_ctx.ShowFZInput = v;
        // 1000 twips is about 66 pixels, enough for PlaceInPanes to show the entry frame, which
        // needs more than 30. A height of 1 closes the row.
        elcGrid->SetRowHeight(0, v == 1 ? 1000 : 1);
    } else if (box == chkBarCodeMode) {
        m_ctx.BarCodeMode = v;
        // The detail column opens only when bar code mode and the quick-entry pane are both on,
        // the same condition ArrangePanes applies when the form is arranged.
        if (m_ctx.BarCodeMode == 1 && m_ctx.ShowFZInput == 1) {
            // A closed column first gets a usable width, so that it opens at 3000 twips (200
            // pixels) if no position has been kept for it.
            if (elcGrid->ColWidth(3) <= 20)
                elcGrid->SetColWidth(3, 3000);
            int state = 1;
            RegLoadSaveElasticPos(QStringLiteral("dlgOrderelcGrid") + QString::number(m_ctx.DefID), elcGrid,
                                  panes::elcColWidth, 3, state);
        } else {
            elcGrid->SetColWidth(3, 1);
        }
    } else if (box == chkFZUnit) {
        // The lines are redrawn only when SetUseFZUnit returns true and the bill has a line grid.
        if (SetUseFZUnit(v) && m_ctx.ChildGridType != 0)
            GridRefreshDisp(grdPage, int(m_ctx.ChildGridType), int(m_ctx.MsgID));
    }
    PlaceInPanes();
}

// Selecting an entry changes the template that gets printed. LoadReportFiles has to allow for this
// when it selects an entry itself.
void dlgOrder::cmbFile_Click() { m_ctx.RptFileName = cmbFile->Text(); }
void dlgOrder::cmbSep_Click() { m_ctx.BarCodeSep = cmbSep->Text(); }

void dlgOrder::cmbUnit_GotFocus()
{
    // The units are loaded on first use instead of when the form opens. A list that came back
    // empty is tried again at the next focus.
    if (cmbUnit->ListCount() == 0)
        LoadCmbList(cmbUnit, QStringLiteral("unit"), true, 0);
}

void dlgOrder::cmdBrow_Click()
{
    // The call below passes nothing but the form, so the field and the target of the pick have to
    // be in the context before the picker opens.
    m_ctx.PickField = QStringLiteral("clcode");
    m_ctx.PickForInput = 1;
    Pickers().SelectGoods(this);
}

// Hides the signed-bill frame and leaves the bill form open.
void dlgOrder::cmdExit_Click() { frameQD->SetVisible(false); }

// Gives a new bill the number that fits its date. A bill with an ID keeps its number whatever date
// is entered, and changes made while the form is still loading are ignored.
void dlgOrder::dtpDate_Change()
{
    if (!m_ctx.FormLoaded || !m_ctx.Order || m_ctx.Order->ID != 0)
        return;
    const QString date = DateText();
    // The first ten characters hold the day, so a change in the time of day alone does not use up
    // another number.
    if (date.left(10) == m_ctx.Order->BillDate.left(10))
        return;
    // The number box is refreshed from the order only after a successful renumbering; otherwise it
    // keeps showing the old code.
    if (RenumberNewOrder(m_ctx, date))
        txtCode->SetText(m_ctx.Order->Code);
}

// Index 0 is scanning, 1 is typing the goods in. PlaceInPanes puts both sets of boxes on the same
// stretch of the row, so exactly one set may be visible at a time.
void dlgOrder::optInputMode_Click(int index)
{
    const bool scan = index == 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{txtBarCode, cmbSep, lblTXM})
        c->SetVisible(scan);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{txtCLCode, cmdBrow, txtCLName, cmbUnit, txtAmount, txtPrice})
        c->SetVisible(!scan);
    frameInput->SetCaption(scan ? QStringLiteral("F3定位条码输入,F4定位数量") : QStringLiteral("条码输入 请将光标移动到条码框"));
    PlaceInPanes();
}

void dlgOrder::LoadReportFiles()
{
    cmbFile->Clear();
    // The templates of the bill type in their order; the bill type's own
    // one is offered even when no row names it.
    QStringList files;
    // Without the system connection the list still offers the template named in the context.
    if (db::Connection* sys = gDbSys()) {
        db::RecordsetPtr rs = sys->OpenRecordset(
            QStringLiteral("Select FileName From OrderDftRpt Where ObjID=? Order By OrderNo"), {qlonglong(m_ctx.OrderType)});
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            // Blank names are dropped and repeats are recognised without regard to case, the first
            // spelling winning. Rows A, a, B with C in the context give the list C, A, B.
            const QString f = rs->Text(QStringLiteral("FileName")).trimmed();
            if (!f.isEmpty() && !files.contains(f, Qt::CaseInsensitive))
                files << f;
        }
    }
    if (!m_ctx.RptFileName.isEmpty() && !files.contains(m_ctx.RptFileName, Qt::CaseInsensitive))
        files.prepend(m_ctx.RptFileName);
    int current = -1;
    for (const QString& f : files) {
        // ListCount is read before the item is added, so it equals the index the item is about to
        // get.
        if (current < 0 && f.compare(m_ctx.RptFileName, Qt::CaseInsensitive) == 0)
            current = cmbFile->ListCount();
        cmbFile->AddItem(f);
    }
    if (current >= 0) {
        // Selecting the entry can run cmbFile_Click, which would overwrite the context's name with
        // the list's spelling. The match ignores case, so the two may differ in letters; the name
        // is put back afterwards.
        const QString chosen = m_ctx.RptFileName;
        cmbFile->SetListIndex(current);
        m_ctx.RptFileName = chosen;
    }
}

// ---- panes -----------------------------------------------------------------

void dlgOrder::ArrangePanes()
{
    using namespace panes;
    // The keys end in the bill definition's ID, so bar positions are kept separately for each
    // definition.
    const QString id = QString::number(m_ctx.DefID);
    int state = 1;
    RegLoadSaveElasticPos(QStringLiteral("dlgOrderelcRight") + id, elcMain, elcRowHeight, 1, state);
    if (m_ctx.HotelMode) {
        RegLoadSaveElasticPos(QStringLiteral("dlgOrderelcBottom") + id, elcBottom, elcColWidth, 0, state);
        // 1800 twips gives the payment panel 120 pixels, and only while its frame is visible.
        // Outside the hospitality mode this column and the one at the bottom are both closed.
        elcTop->SetColWidth(1, frameFkType->Visible() ? 1800 : 0);
    } else {
        elcBottom->SetColWidth(0, 0);
        elcTop->SetColWidth(1, 0);
    }
    if (m_ctx.ChildGridType == 0) {
        // No lines: the line area closes; the bill makers below stay.
        elcMain->SetRowHeight(2, 3);
        elcMain->SetFixed(elcRowHeight, 2, true);
        // BuildPanes fixed the rows around the line area. With that row fixed too, all four would
        // be, so the header row is released in exchange.
        elcMain->SetFixed(elcRowHeight, 0, false);
    }
    // Shared by the two cases that open the detail column, so that both start from the same
    // default width and the same kept position.
    auto restoreDetail = [&] {
        if (elcGrid->ColWidth(3) <= 20)
            elcGrid->SetColWidth(3, 3000);
        RegLoadSaveElasticPos(QStringLiteral("dlgOrderelcGrid") + id, elcGrid, elcColWidth, 3, state);
    };
    if (m_ctx.BarCodeMode == 1 && m_ctx.ShowFZInput == 1)
        restoreDetail();
    else
        elcGrid->SetColWidth(3, 1);
    elcGrid->SetColWidth(4, 1);
    // This type opens the detail column regardless of the options. It has to come after the test
    // above, which may just have closed the column.
    if (m_ctx.DetailGridType == 92) {
        elcGrid->SetColWidth(4, 1);
        restoreDetail();
    }
    elcGrid->SetRowHeight(0, m_ctx.ShowFZInput == 1 ? 1000 : 1);
    PlaceInPanes();
}

// Reads the holders' current rectangles and moves the form's controls over them, pane by pane. It
// can be called at any time: it does nothing until BuildPanes has made the holders, nor while a
// pass is already running.
void dlgOrder::PlaceInPanes()
{
    if (m_placing || !m_paneSlot[slotHeader])
        return;
    // Moving controls can lead back into this method. The flag is cleared at the very end, so a
    // return added in between would block all later layouts.
    m_placing = true;
    // Translates a holder's place into form coordinates. A hidden holder gives an empty rectangle,
    // which open() rejects; visibility is asked relative to the form, so this also works before
    // the form itself is shown.
    auto rectOf = [this](int slot) {
        QWidget* s = m_paneSlot[slot];
        if (!s || !s->isVisibleTo(this))
            return QRect();
        return QRect(s->mapTo(this, QPoint(0, 0)), s->size());
    };
    // A pane closed to 1 twip can still leave a pixel or so on screen, hence more than 2 is
    // required.
    auto open = [](const QRect& r) { return r.width() > 2 && r.height() > 2; };
    // Takes pixels and converts to twips. Sizes are raised to at least 1, because the subtractions
    // below go negative in a narrow pane.
    auto move = [](forms::Control* c, int l, int t, int w, int h) {
        if (c)
            c->Move(l * kPx, t * kPx, std::max(w, 1) * kPx, std::max(h, 1) * kPx);
    };
    // For bare views. Raising puts the view above the panes it lies over; a hidden view keeps its
    // last geometry.
    auto place = [](QWidget* v, const QRect& r, bool show) {
        if (!v)
            return;
        if (show)
            v->setGeometry(r);
        v->setVisible(show);
        if (show)
            v->raise();
    };

    // Header: the title, the number and date row, the generated controls.
    const QRect h = rectOf(slotHeader);
    if (open(h)) {
        const int x = h.x(), y = h.y(), w = h.width();
        // 450 twips is 30 pixels, which ends the title 2 pixels above the number row at y + 32.
        lblOrderName->Move(x * kPx, y * kPx, w * kPx, 450);
        const int ry = y + 32;
        move(Controls().Find(QStringLiteral("lblCode")), x + 8, ry + 3, 60, 20);
        move(txtCode, x + 70, ry, 160, 22);
        if (m_ctx.HotelMode)
            // The stay's time in two lines ("时间:" over the date and time)
            // where the hidden date box would be.
            move(Controls().Find(QStringLiteral("lblDate")), x + 246, ry - 8, 160, 36);
        else
            move(Controls().Find(QStringLiteral("lblDate")), x + 246, ry + 3, 60, 20);
        move(dtpDate, x + 308, ry, 170, 22);
        // The flags are measured from the right edge, so they follow it when the window is
        // widened.
        move(lblFlag, x + w - 330, ry + 3, 150, 20);
        move(lblFlagF, x + w - 170, ry + 3, 80, 20);
        move(lblSFK, x + w - 330, y + 8, 300, 20);
        // The generated controls get what is left of the header. At the initial 2400 twips (160
        // pixels) with y at 0, bottom() is 159 and the frame starts at 60, which leaves 99 pixels.
        move(frameLine, x + 4, ry + 28, w - 8, h.bottom() - (ry + 28));
    }
    // Option row: the related-bill bar, the line tool bar, the option boxes, the template.
    const QRect o = rectOf(slotOptions);
    if (open(o)) {
        int x = o.x() + 4;
        const int bh = std::min(o.height(), m_barHeight);
        for (QWidget* v : {m_barViews[3], m_propViews[0]}) {
            // Visibility is asked of the tool bar itself, since the view's own state is what this
            // loop sets. A hidden bar takes no room and the next one moves up.
            const bool shown = v == m_barViews[3] ? tbrRelOper->Visible() : tbrProp->Visible();
            if (!shown) {
                v->setVisible(false);
                continue;
            }
            const int bw = v->sizeHint().width();
            place(v, QRect(x, o.y(), bw, bh), true);
            x += bw + 6;
        }
        const int cy = o.y() + (o.height() - 20) / 2;
        for (forms::CheckBox* box : {chkShowFZInPut, chkBarCodeMode, chkShowCode, chkPriintDirect, chkMergeCode,
                                     chkPrintOrder, chkBCard, chkRelOper}) {
            if (!box->Visible())
                continue;
            // The width is estimated from the caption: 28 pixels for the box and 13 a character.
            // Four characters give 80, and the next box starts 84 further on.
            const int bw = 28 + box->Caption().size() * 13;
            move(box, x, cy, bw, 20);
            x += bw + 4;
        }
        // The template box stands 200 pixels from the right edge, or after the last option if
        // those reach further, and is hidden when 60 pixels or fewer remain. With right() at 999
        // and x at 900 it starts at 904 and is 91 wide.
        const int fileX = std::max(x + 4, o.right() - 200);
        cmbFile->SetVisible(o.right() - fileX > 60);
        move(cmbFile, fileX, cy - 1, std::min(196, o.right() - fileX - 4), 22);
    } else {
        // The bars are not children of the pane, so closing the row does not hide them; that is
        // done here.
        m_barViews[3]->setVisible(false);
        m_propViews[0]->setVisible(false);
    }
    // Quick-entry pane.
    const QRect in = rectOf(slotInput);
    frameInput->SetVisible(open(in) && in.height() > 30);
    if (frameInput->Visible()) {
        move(frameInput, in.x(), in.y(), in.width(), in.height());
        // From here on positions count from the frame's own corner, not from the form's.
        const int fy = 24;
        move(optInputMode[0], 8, fy + 1, 112, 20);
        move(optInputMode[1], 122, fy + 1, 88, 20);
        const int x = 216;
        move(lblTXM, x, fy + 3, 36, 20);
        move(txtBarCode, x + 38, fy, 260, 22);
        move(cmbSep, x + 304, fy, 90, 22);
        // The typing boxes start at the same x as the scanning boxes above; optInputMode_Click
        // decides which set is seen.
        move(txtCLCode, x, fy, 120, 22);
        move(cmdBrow, x + 122, fy, 24, 22);
        move(txtCLName, x + 150, fy, 180, 22);
        move(cmbUnit, x + 334, fy, 70, 22);
        move(txtAmount, x + 408, fy, 70, 22);
        move(txtPrice, x + 482, fy, 80, 22);
    }
    // Side list.
    const QRect l = rectOf(slotLeft);
    // The grid and the tree share one rectangle. Their visibility is left alone here.
    if (QWidget* v = viewOf(this, "grdLeft"); v && open(l))
        v->setGeometry(l);
    if (QWidget* v = viewOf(this, "treeNavigate"); v && open(l))
        v->setGeometry(l);
    // Line grid and its totals row.
    const QRect g = rectOf(slotGrid);
    const int sumH = 24;
    // Until the form is loaded, a grid type of 0 does not yet count as a bill without lines.
    const bool lines = m_ctx.ChildGridType != 0 || !m_ctx.FormLoaded;
    place(m_pageView, QRect(g.x(), g.y(), g.width(), std::max(g.height() - sumH, 1)), open(g) && lines);
    // QRect's bottom() is y + height - 1, hence the + 1. With y 100 and height 300 the grid covers
    // 100 to 375 and the totals row 376 to 399.
    place(m_sumView, QRect(g.x(), g.bottom() - sumH + 1, g.width(), sumH), open(g) && lines);
    // Stock tip.
    const QRect t = rectOf(slotTip);
    lblCKInfo->SetVisible(open(t) && lines);
    if (open(t))
        move(lblCKInfo, t.x() + 4, t.y(), t.width() - 4, t.height());
    // Detail grid with its totals.
    const QRect d = rectOf(slotDetail);
    // More than 20 pixels are needed here, whereas the column widths tested against 20 elsewhere
    // are in twips. The default 3000 twips gives 200 pixels.
    const bool detail = open(d) && d.width() > 20 && lines;
    place(m_detailView, QRect(d.x(), d.y(), d.width(), std::max(d.height() - sumH, 1)), detail);
    place(viewOf(this, "grdDetailSum"), QRect(d.x(), d.bottom() - sumH + 1, d.width(), sumH), detail);
    // Attachments.
    const QRect a = rectOf(slotAttach);
    const bool attach = open(a) && a.width() > 20;
    place(m_propViews[1], QRect(a.x(), a.y(), a.width(), m_barHeight), attach);
    place(viewOf(this, "lstProp"), QRect(a.x(), a.y() + m_barHeight, a.width(), std::max(a.height() - m_barHeight, 1)),
          attach);
    // Bill makers.
    const QRect f = rectOf(slotFooter);
    if (open(f)) {
        const int x = f.x(), by = f.y() + (f.height() - 22) / 2;
        move(Controls().Find(QStringLiteral("lblBillMan")), x + 8, by + 3, 50, 20);
        move(txtBillMan, x + 60, by, 100, 22);
        move(Controls().Find(QStringLiteral("lblBillDate")), x + 170, by + 3, 60, 20);
        move(txtBillDate, x + 232, by, 150, 22);
        move(lblAuthMan, x + 392, by + 3, 50, 20);
        move(txtAuthMan, x + 444, by, 100, 22);
        move(lblAuthDate, x + 554, by + 3, 60, 20);
        move(txtAuthDate, x + 616, by, 150, 22);
    }
    // Hospitality: the payment panel beside the header, the signed-bill frame
    // over the lines, the side list's transfer buttons under it.
    if (m_ctx.HotelMode) {
        const QRect p = rectOf(slotPay);
        if (frameFkType->Visible() && open(p))
            move(frameFkType, p.x() + 2, p.y() + 2, p.width() - 4, p.height() - 4);
        if (frameQD->Visible() && open(g))
            move(frameQD, g.x() + 40, g.y() + 30, 280, 170);
        const bool buttons = cmdSelect[0] && (cmdSelect[0]->Visible() || cmdSelect[1]->Visible());
        // Runs after the side list has been given its full height, and takes 30 pixels off it
        // again to make room for the buttons.
        if (buttons && open(l) && l.height() > 60) {
            if (QWidget* v = viewOf(this, "grdLeft"))
                v->setGeometry(l.adjusted(0, 0, 0, -30));
            move(cmdSelect[0], l.x() + 4, l.bottom() - 26, 44, 24);
            move(cmdSelect[1], l.x() + 52, l.bottom() - 26, 44, 24);
        }
    }
    m_placing = false;
}

// ---- line tool bar and attachments -------------------------------------------

void dlgOrder::tbrProp_ButtonClick(const QString& keyIn)
{
    const QString key = keyIn.toLower();
    // Decides whether adding and deleting work on goods lines or on fee lines. The operation codes
    // are the same for both: 2 adds, 4 deletes.
    const bool goods = IsGoodsLineBill(m_ctx.OrderType);
    if (key == QLatin1String("add")) {
        goods ? ::ProcAddDelMtl(m_ctx, *this, 2) : ::ProcAddDelFee(m_ctx, *this, 2);
    } else if (key == QLatin1String("addlike")) {
        HotelModeWins().ReturnLine(m_ctx, *this);
    } else if (key == QLatin1String("delete")) {
        goods ? ::ProcAddDelMtl(m_ctx, *this, 4) : ::ProcAddDelFee(m_ctx, *this, 4);
    } else if (key == QLatin1String("excel")) {
        ProcExport(this, grdPage, Caption());
    } else if (key == QLatin1String("import")) {
        // Without an order the import is given 0 as the bill's ID.
        const long objID = m_ctx.Order ? m_ctx.Order->ID : 0;
        BillWins().GridImportMtl(this, grdPage, m_ctx.ChildGridType, m_ctx.LineTable, objID);
        m_ctx.LinesImported = true;
    }
}

void dlgOrder::tbrProp_ButtonMenuClick(const QString& keyIn)
{
    const QString key = keyIn.toLower();
    if (key == QLatin1String("expprice"))
        LoadProp(*grdPage, -1);
    else if (key == QLatin1String("impprice")) {
        // New prices change the lines: the bill and its totals follow.
        if (LoadProp(*grdPage, 1)) {
            m_ctx.Changed = true;
            CalcOrderMtlPrice();
        }
    }
    else if (key == QLatin1String("impbarcode"))
        ProcImpBarCodeList();
}

void dlgOrder::tbrPropEx_ButtonClick(const QString& keyIn)
{
    const QString key = keyIn.toLower();
    db::Connection* c = gDbAdo();
    if (!c || m_ctx.HeadTable.isEmpty())
        return;
    // The table name is derived from the head table's, which is why an empty head table has been
    // turned away above.
    const QString table = AttachTable();
    if (key == QLatin1String("add")) {
        if (!m_ctx.Order)
            return;
        // A bill not stored yet has no ID its files could belong to: refused.
        m_ctx.AttachObjID = m_ctx.Order->ID;
        ListViewAddPic(*lstProp, *c, table, m_ctx.AttachObjID);
    } else if (key == QLatin1String("edit")) {
        ListViewOpenPic(*lstProp, *c, table);
    } else if (key == QLatin1String("rename")) {
        ListViewReNamePic(*lstProp, *c, table);
    } else if (key == QLatin1String("delete")) {
        ListViewDelPic(*lstProp, *c, table);
    } else if (key == QLatin1String("find")) {
        lstProp_DblClick();
    }
}

QString dlgOrder::AttachTable() const { return AttachTableOf(m_ctx.HeadTable); }

void dlgOrder::ToggleAttachPane()
{
    if (elcGrid->ColWidth(4) <= 20) {
        // The width has to be set before the list is loaded, because LoadAttachments returns early
        // while the column is 20 twips or less.
        elcGrid->SetColWidth(4, 5400); // room for the pane's five buttons
        LoadAttachments();
    } else {
        elcGrid->SetColWidth(4, 1);
    }
    PlaceInPanes();
}

void dlgOrder::LoadAttachments()
{
    // Emptied before the checks, so that an early return leaves an empty list and not the files of
    // the bill shown before.
    lstProp->ListItems().Clear();
    // Listed while the pane is open, for a bill that is stored.
    db::Connection* c = gDbAdo();
    if (!c || !m_ctx.Order || m_ctx.Order->ID <= 0 || m_ctx.HeadTable.isEmpty() || elcGrid->ColWidth(4) <= 20)
        return;
    LoadPictureList(*lstProp, *c, AttachTable(), m_ctx.Order->ID);
}
