/*
 * Edits the sub-record rows of an input form in the grid its context supplies, and opens the
 * browse form used as a picker. Ordinary cells pass through the grid's own edit signals, with the
 * inputsub functions deciding what may be edited and accepted. Date cells leave that path:
 * onStartEdit cancels the grid's editor and lays a reusable QDateEdit over the cell, and
 * closeDateEditor writes the value back. User-list cells are filled through TakePick, which
 * accepts text only while openUserPicker is waiting. Setup must come first, because Model() is
 * null until there is a context. The picker functions are process-wide and replaceable.
 */
#include "browse/forms/InputSubGrid.h"
#include "browse/forms/dlgCustomer.h"
#include "core/ErrorLog.h"
#include "grids/GridCombo.h"
#include "grids/GridLoad.h"
#include "grids/GridSetup.h"
#include "goods/line/MtlGrid.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Twips.h"
#include "records/InputSubRows.h"
#include "records/InputSubRowsEdit.h"
#include "records/RecordPickers.h"
#include <QApplication>
#include <QCursor>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A browse form of its own as a modal picker over the main window, set up
// by the plan; the picks go to the owner form's SetControlText.
void ShowPickerPlan(const PickerPlan& plan, forms::Form* owner)
{
    auto* f = new dlgCustomer;
    QObject::connect(f, &forms::Form::Unloaded, f, &QObject::deleteLater);
    // The plan's calls are replayed in their listed order and all before Show, so the form is
    // fully configured when its modal loop starts.
    for (const PickerCall& call : plan.calls) {
        switch (call.kind) {
        case PickerCall::Init: f->Init(call.number, owner); break;
        case PickerCall::InitEx: f->InitEx(call.number, call.text, owner); break;
        case PickerCall::SetParm: f->SetParm(call.text); break;
        case PickerCall::SetHideToolBar: f->SetHideToolBar(call.number); break;
        case PickerCall::SetShowProp: f->SetShowProp(call.number != 0); break;
        case PickerCall::SetShowNav: f->SetShowNav(call.number != 0); break;
        case PickerCall::SetShowTree: f->SetShowTree(call.number); break;
        case PickerCall::SetMulInsert: f->SetMulInsert(call.number); break;
        case PickerCall::SetSqlCont: f->SetSqlCont(call.text); break;
        }
    }
    // Three outcomes are possible after the modal loop. A form still loaded is unloaded, and its
    // Unloaded signal deletes it. One that exists but is not loaded is deleted directly; a second
    // deleteLater does no harm in Qt. One already gone is left alone.
    QPointer<dlgCustomer> keep(f);
    // A plan that asks to lie over the caller falls back to the main window when there is no
    // owner.
    f->Show(forms::vbModal, plan.overCaller && owner ? owner : ui::MainShell().OwnerWindow());
    if (keep && keep->IsLoaded())
        keep->Unload();
    else if (keep)
        keep->deleteLater();
}

InputNamePicker& UserPicker()
{
    // A function-local static is built on first use, so a picker can be set without depending on
    // initialization order between source files. While it is empty, PickInputUsers opens the
    // browse form.
    static InputNamePicker picker;
    return picker;
}

InputNamePicker& EmployeePicker()
{
    static InputNamePicker picker;
    return picker;
}

// The button drawn at the right of a user-list cell: raised, or pressed.
QImage CellButtonPicture(bool pressed)
{
    QImage img(InputSubGrid::CellButtonWidth() - 2, 14, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xd4, 0xd0, 0xc8));
    QPainter p(&img);
    const QRect r = img.rect().adjusted(0, 0, -1, -1);
    // Light edges at top and left with dark ones opposite look raised; when pressed, the shading
    // is turned round.
    p.setPen(pressed ? QColor(0x80, 0x80, 0x80) : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pressed ? Qt::white : QColor(0x40, 0x40, 0x40));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(Qt::black);
    // The dots sit at -3, 0 and +3 pixels from the centre, and a pressed button moves them one
    // pixel right and down.
    for (int i = 0; i < 3; ++i)
        p.drawPoint(r.center().x() - 3 + 3 * i + (pressed ? 1 : 0), r.bottom() - 4 + (pressed ? 1 : 0));
    return img;
}

}  // namespace

InputPlanPicker& PlanPicker()
{
    static InputPlanPicker picker;
    return picker;
}

// Hands back the picker that was in force, so a caller can put it back later. Setting an empty one
// returns to ShowPickerPlan.
InputPlanPicker SetInputPlanPicker(InputPlanPicker picker) { return std::exchange(PlanPicker(), std::move(picker)); }

void PickInputPlan(const PickerPlan& plan, forms::Form* owner)
{
    if (PlanPicker())
        PlanPicker()(plan, owner);
    else
        ShowPickerPlan(plan, owner);
}

InputNamePicker SetInputUserPicker(InputNamePicker picker) { return std::exchange(UserPicker(), std::move(picker)); }
InputNamePicker SetInputEmployeePicker(InputNamePicker picker) { return std::exchange(EmployeePicker(), std::move(picker)); }

void PickInputUsers(forms::Form* owner, bool multi)
{
    // UserPicker() without arguments is the replaceable function held above; the one called with
    // arguments below is a different function that builds the plan.
    if (UserPicker())
        UserPicker()(owner, multi);
    else
        ShowPickerPlan(::UserPicker(multi, UseUserGroups()), owner);
}

void PickInputEmployees(forms::Form* owner, bool multi)
{
    if (EmployeePicker())
        EmployeePicker()(owner, multi);
    else
        ShowPickerPlan(::EmployeePicker(multi), owner);
}

InputSubGrid::InputSubGrid(QWidget* parent) : QWidget(parent), m_bars(new cmdbars::CommandBars(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_bars, &cmdbars::CommandBars::Execute, this, &InputSubGrid::onExecute);
}

InputSubGrid::~InputSubGrid() = default;

// Asked of the context each time rather than stored, so callers have to test for null.
grid::GridModel* InputSubGrid::Model() const { return m_ctx ? m_ctx->SubGrid : nullptr; }

// The widget is hidden and reused between edits, so a hidden one counts as none. A non-null result
// means that a date is being edited right now.
QDateEdit* InputSubGrid::DateEditor() const { return m_date && m_date->isVisible() ? m_date.data() : nullptr; }

void InputSubGrid::Setup(InputContext* ctx, long subGridType)
{
    // A set-up again handles each event of its grid once: the handlers of
    // the one before go first.
    if (grid::GridModel* before = Model())
        disconnect(before, nullptr, this, nullptr);
    // The old grid can only be reached through the previous context, so its signals are
    // disconnected before this assignment.
    m_ctx = ctx;
    m_gridType = subGridType;
    grid::GridModel* g = Model();
    if (!g)
        return;
    // The date editor is a child of this view's viewport and is destroyed along with it.
    delete m_view;
    m_view = new grid::GridView(g, this);
    m_view->setObjectName(QStringLiteral("grdPage"));
    layout()->addWidget(m_view);
    // With a type of 0 or less the grid keeps the columns it came with.
    if (subGridType > 0) {
        GridInitByType(g, int(subGridType), true);
        InitGridComboList(g, int(subGridType), false);
    }
    // Applied again after the set-up, so a SetReadOnly call made before Setup still holds.
    g->SetEditable(m_readOnly ? grid::edNone : grid::edKbdMouse);
    connect(g, &grid::GridModel::BeforeEdit, this, &InputSubGrid::onBeforeEdit);
    connect(g, &grid::GridModel::StartEdit, this, &InputSubGrid::onStartEdit);
    connect(g, &grid::GridModel::ValidateEdit, this, &InputSubGrid::onValidateEdit);
    connect(g, &grid::GridModel::AfterEdit, this, &InputSubGrid::onAfterEdit);
    connect(g, &grid::GridModel::BeforeMouseDown, this, &InputSubGrid::onBeforeMouseDown);
    // The date editor is placed once at the cell's rectangle and does not follow the grid.
    // Scrolling or resizing under it would leave it over another cell, so both are refused while
    // it is open.
    connect(g, &grid::GridModel::BeforeScroll, this, [this](int, int, int, int, bool& cancel) {
        if (DateEditor())
            cancel = true;
    });
    connect(g, &grid::GridModel::BeforeUserResize, this, [this](int, int, bool& cancel) {
        if (DateEditor())
            cancel = true;
    });
}

Result InputSubGrid::Load()
{
    if (!m_ctx)
        return Result::Ok();
    // An open date edit is dropped, because its row is about to be replaced.
    closeDateEditor(false);
    const Result r = inputsub::LoadSubRows(*m_ctx);
    // Sent after a failed load too, so listeners look at the grid as it now stands.
    emit RowsChanged();
    return r;
}

void InputSubGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (grid::GridModel* g = Model())
        g->SetEditable(readOnly ? grid::edNone : grid::edKbdMouse);
    // A pending date is discarded rather than written, since nothing may change once the grid is
    // read-only.
    if (readOnly)
        closeDateEditor(false);
}

// ---- editing

void InputSubGrid::onBeforeEdit(int row, int col, bool& cancel)
{
    grid::GridModel* g = Model();
    // The order of the tests matters: Model() is non-null only with a context, so !g has to be
    // checked before m_ctx is dereferenced. Heading rows lie below FixedRows() and are refused.
    if (m_readOnly || !g || row < g->FixedRows() || !inputsub::MayEditSubCell(*m_ctx, g->ColKey(col)))
        cancel = true;
}

void InputSubGrid::onStartEdit(int row, int col, bool& cancel)
{
    grid::GridModel* g = Model();
    if (!g || g->ColDataType(col) != grid::dtDate)
        return;
    cancel = true; // the date editor of the form takes the cell
    openDateEditor(row, col);
}

void InputSubGrid::onValidateEdit(int row, int col, bool& cancel)
{
    grid::GridModel* g = Model();
    if (!g)
        return;
    // Painting is held back during the check, so whatever CheckSubCell changes in the grid appears
    // in one go.
    g->SetRedraw(false);
    const inputsub::CellCheck check = inputsub::CheckSubCell(*m_ctx, row, col);
    g->SetRedraw(true);
    // A refusal without a warning text cancels the edit silently.
    if (check.refused) {
        cancel = true;
        if (!check.warning.isEmpty())
            ui::MsgBox(check.warning, ui::vbExclamation);
    }
}

void InputSubGrid::onAfterEdit(int row, int col)
{
    // A goods-line grid keeps the row's goods line in step with its cells.
    grid::GridModel* g = Model();
    // Only the Amount column of a PropType 1 grid gets here, its key compared without regard to
    // case. A row that has no goods line yet is given a new one first, so UpdateGridRowToMtl has
    // an object to fill.
    if (g && m_ctx->PropType == 1 && g->ColKey(col).compare(QLatin1String("Amount"), Qt::CaseInsensitive) == 0) {
        clsMtlPtr line = RowMtl(*g, row);
        if (!line) {
            line = std::make_shared<clsMtl>();
            g->SetRowObject(row, line);
        }
        UpdateGridRowToMtl(*g, row, *line);
    }
    // Runs after the goods line is updated and before RowsChanged; closeDateEditor keeps the same
    // order.
    inputsub::SubCellChanged(*m_ctx, row, col);
    emit RowsChanged();
}

void InputSubGrid::openDateEditor(int row, int col)
{
    grid::GridModel* g = Model();
    if (!g || !m_view)
        return;
    // Must precede ShowCell: while the editor is visible the BeforeScroll handler cancels
    // scrolling, and the new cell could not be brought into view.
    closeDateEditor(false);
    g->ShowCell(row, col);
    if (!m_date) {
        // As a child of the viewport the editor can take CellRect directly as its geometry.
        m_date = new QDateEdit(m_view->viewport());
        m_date->setObjectName(QStringLiteral("dtPick"));
        m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        m_date->setCalendarPopup(true);
        m_date->installEventFilter(this);
        m_date->hide();
    }
    m_pickRow = row;
    m_pickCol = col;
    // Kept so that closeDateEditor can tell a real change from a mere confirmation.
    m_pickOriginal = g->TextMatrix(row, col);
    m_date->setDate(inputsub::DateEditorStart(m_pickOriginal, QDate::currentDate()));
    m_date->setGeometry(m_view->CellRect(row, col));
    m_date->show();
    m_date->raise();
    m_date->setFocus(Qt::OtherFocusReason);
}

void InputSubGrid::closeDateEditor(bool commit)
{
    if (!m_date || !m_date->isVisible() || m_closingDate)
        return;
    // Hiding the editor takes the focus from it, and the FocusOut reaches eventFilter, which would
    // call this method again with commit set. The flag stops that second entry.
    m_closingDate = true;
    // Copied first because the members are reset before the cell is written.
    const int row = m_pickRow, col = m_pickCol;
    m_pickRow = m_pickCol = -1;
    m_date->hide();
    grid::GridModel* g = Model();
    // The row or column may have disappeared while the editor was open; the date is then dropped.
    if (commit && g && row >= g->FixedRows() && row < g->Rows() && col >= 0 && col < g->Cols()) {
        const QString text = m_date->date().toString(QStringLiteral("yyyy-MM-dd"));
        // A cell that already holds exactly the ten characters of the chosen date is left alone. A
        // 19-character date with time is rewritten to its ten-character date even when the day is
        // the same, and an empty cell takes the date shown.
        if (text != m_pickOriginal.left(10) || m_pickOriginal.size() != 10) {
            g->SetTextMatrix(row, col, text);
            // A goods line takes the date into its line record.
            if (m_ctx->PropType == 1)
                if (clsMtlPtr line = RowMtl(*g, row))
                    UpdateGridRowToMtl(*g, row, *line);
            inputsub::SubCellChanged(*m_ctx, row, col);
            emit RowsChanged();
        }
    }
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
    m_closingDate = false;
}

bool InputSubGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_date && m_date) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Returning true consumes the key, so neither the date editor nor the form around it
            // acts on Enter or Escape as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                closeDateEditor(true);
                return true;
            }
            if (key == Qt::Key_Escape) {
                closeDateEditor(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Opening the calendar popup, switching to another window or moving the focus within
            // the editor keeps the edit open. Any other loss of focus commits the date, as Enter
            // does.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && m_date->isVisible() &&
                !m_date->isAncestorOf(QApplication::focusWidget()))
                closeDateEditor(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the user-list cells and the menu

void InputSubGrid::onBeforeMouseDown(int button, int, double x, double, bool& cancel)
{
    grid::GridModel* g = Model();
    if (!g || !m_view)
        return;
    if (button == 2) {
        // The menu acts on the current row: the right button does not move it.
        cancel = true;
        ShowPopupMenu();
        return;
    }
    if (button != 1 || m_readOnly)
        return;
    try {
        const int row = g->MouseRow(), col = g->MouseCol();
        if (row < g->FixedRows() || row >= g->Rows() || col < 0 || col >= g->Cols())
            return;
        // Done before the column is examined, so at most one cell carries a button and a click on
        // an ordinary cell removes it.
        clearCellButton();
        const QString key = g->ColKey(col).toLower();
        if (!inputsub::IsUserListKey(key))
            return;
        m_selKey = key;
        // AppendToUserListCell is given the key but no row, so the clicked row has to be the
        // current one before the picker opens.
        g->SetRow(row);
        // The raised button at the right of the cell; a click on it opens the picker.
        m_buttonRow = row;
        m_buttonCol = col;
        g->SetCell(grid::cpPicture, CellButtonPicture(false), row, col);
        g->SetCell(grid::cpPictureAlignment, grid::alRightCenter, row, col);
        const QRect cell = m_view->CellRect(row, col);
        // The event's x is converted to pixels, the unit of CellRect, before the two are compared.
        const int px = ui::ToPixels(x);
        // With a button width of 18 and a cell whose right() is 199, a click at 182 or beyond hits
        // the button, since 200 - 182 is not more than 18. This applies even to the click that
        // first draws the button, so one click at the right edge opens the picker.
        if (cell.isEmpty() || cell.right() + 1 - px > CellButtonWidth())
            return; // beside the button
        g->SetCell(grid::cpPicture, CellButtonPicture(true), row, col);
        openUserPicker(key);
        clearCellButton();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(QStringLiteral("InputSubGrid"), QStringLiteral("grdPage_BeforeMouseDown"));
    }
}

void InputSubGrid::clearCellButton()
{
    grid::GridModel* g = Model();
    // Rows or columns may have been removed since the button was drawn, so the remembered cell is
    // checked before it is touched.
    if (g && m_buttonRow >= g->FixedRows() && m_buttonRow < g->Rows() && m_buttonCol >= 0 && m_buttonCol < g->Cols())
        g->SetCell(grid::cpPicture, QImage(), m_buttonRow, m_buttonCol);
    m_buttonRow = m_buttonCol = -1;
}

void InputSubGrid::openUserPicker(const QString& key)
{
    m_selKey = key;
    // TakePick accepts names only between this line and the reset, while the picker call is
    // running.
    m_selMode = 1;
    PickInputUsers(m_ctx ? m_ctx->Form : nullptr, true);
    m_selMode = 0;
}

bool InputSubGrid::TakePick(const QString& text)
{
    if (m_selMode != 1 || !m_ctx)
        return false;
    // RowsChanged is sent only if the cell took the name, but the pick counts as handled either
    // way, so the caller does not offer it elsewhere.
    if (inputsub::AppendToUserListCell(*m_ctx, m_selKey, text))
        emit RowsChanged();
    return true;
}

void InputSubGrid::ShowPopupMenu()
{
    try {
        const QList<inputsub::MenuEntry> entries = inputsub::SubGridMenu(m_ctx ? m_ctx->GridType : 0);
        cmdbars::CommandBar* bar = m_bars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const inputsub::MenuEntry& e : entries) {
            cmdbars::CommandBarControl* c = bar->Controls().Add(cmdbars::ControlButton, e.id, e.caption);
            c->SetBeginGroup(e.beginGroup);
            // In a read-only grid the column settings stay available, as they do not touch the
            // rows.
            c->SetEnabled(!m_readOnly || e.id == inputsub::cmdShowColumns);
        }
        bar->ShowPopup(QCursor::pos());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(QStringLiteral("InputSubGrid"), QStringLiteral("ShowPopupMenu"));
    }
}

void InputSubGrid::onExecute(cmdbars::CommandBarControl* control)
{
    if (control)
        RunCommand(control->Id());
}

void InputSubGrid::RunCommand(int id)
{
    switch (id) {
    case inputsub::cmdInsertRow:
        InsertRow();
        break;
    case inputsub::cmdDeleteRows:
        DeleteRows();
        break;
    case inputsub::cmdShowColumns: {
        if (!Model())
            break;
        auto* dlg = new dlgGridSet;
        connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
        dlg->Init(Model(), m_gridType, 0, nullptr);
        QPointer<dlgGridSet> keep(dlg);
        dlg->Show(forms::vbModal, ui::MainShell().OwnerWindow());
        if (keep && keep->IsLoaded())
            keep->Unload();
        break;
    }
    default:
        // Commands this widget does not know are passed on by id to whoever listens.
        emit CommandRequested(id);
        break;
    }
}

int InputSubGrid::InsertRow()
{
    grid::GridModel* g = Model();
    if (!g || m_readOnly)
        return -1;
    // The pending date is written while its row number is still right; after the insertion that
    // number could mean another row.
    closeDateEditor(true);
    const int row = GridInsertRow(g, true);
    // A row inserted in the middle shifts those below it, so the whole numbering is redone. With
    // one heading row, row 5 shows 5; with two, it shows 4.
    if (g->FixedCols() > 0)
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            g->SetTextMatrix(r, 0, QString::number(r - g->FixedRows() + 1));
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
    emit RowsChanged();
    return row;
}

Result InputSubGrid::DeleteRows()
{
    if (!m_ctx || m_readOnly)
        return Result::Fail();
    // Discarded, unlike in InsertRow, since the row being edited may be among those deleted.
    closeDateEditor(false);
    const Result r = inputsub::DeleteSelectedSubRows(*m_ctx);
    if (r)
        emit RowsChanged();
    return r;
}
