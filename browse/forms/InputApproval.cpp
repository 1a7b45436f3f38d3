/*
 * Builds the approval pane of a record form in code and keeps it in step with the flow being
 * looked at. Load and onFlowChosen each bring m_info and the step grid up to date and then go
 * through ApplyPane, which turns the computed AuthPane into texts, visibility and enablement.
 * Setup has to come before Load, since Load without a context returns success having read nothing.
 * Picks arrive indirectly: a picker is opened with m_selMode set, and TakePick accepts text only
 * while that mode stands.
 */
#include "browse/forms/InputApproval.h"
#include "browse/forms/InputSubGrid.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "grids/GridSetup.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include "records/InputSubRowsEdit.h"
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include "core/SysParm.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The same number sets up the approval grid and is handed to its column settings dialog, so the
// two uses must stay equal.
constexpr int kAuthGridType = 95;
// Values of m_selMode; at 0 no pick is pending and TakePick turns the text away.
constexpr int kSelNext = 2;
constexpr int kSelAuthCell = 3;

}  // namespace

InputApproval::InputApproval(QWidget* parent)
    : QWidget(parent), m_auth(new grid::GridModel(this)), m_steps(new grid::GridModel(this)),
      m_bars(new cmdbars::CommandBars(this))
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QGridLayout;
    int row = 0;
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // The shared row counter moves on with each pair, so the order of the put calls is the order
    // on screen. The m_authing line spans both columns and advances the counter by hand.
    auto put = [&](QLabel* l, QWidget* w) {
        frame->addWidget(l, row, 0);
        frame->addWidget(w, row, 1);
        ++row;
    };
    m_approvers = new QLineEdit(this);
    m_approvers->setObjectName(QStringLiteral("txtAuthManList"));
    m_approvers->setReadOnly(true);
    m_lblApprovers = label("lblAuthManList", "本阶段审核人");
    put(m_lblApprovers, m_approvers);
    m_result = new QComboBox(this);
    m_result->setObjectName(QStringLiteral("cmbAuthResult"));
    m_lblResult = label("lblAuthResult", "审核结果");
    put(m_lblResult, m_result);
    m_note = new QComboBox(this);
    m_note->setObjectName(QStringLiteral("cmbAuthNote"));
    m_note->setEditable(true);
    m_lblNote = label("lblAuthsug", "审核意见");
    put(m_lblNote, m_note);
    auto* nextRow = new QWidget(this);
    auto* nextLayout = new QHBoxLayout(nextRow);
    nextLayout->setContentsMargins(0, 0, 0, 0);
    // Left writable, unlike m_approvers, so next approvers can be typed as well as picked.
    m_next = new QLineEdit(nextRow);
    m_next->setObjectName(QStringLiteral("txtNextAuthManList"));
    m_sel = new QPushButton(QStringLiteral("..."), nextRow);
    m_sel->setObjectName(QStringLiteral("cmdSelAuth"));
    m_sel->setFixedWidth(28);
    nextLayout->addWidget(m_next);
    nextLayout->addWidget(m_sel);
    m_lblNext = label("lblAuthManListNext", "下阶段审核人");
    put(m_lblNext, nextRow);
    m_authing = label("lblAuthing", "当前正在审核 如果不通过会自动返回上一个审核步骤");
    frame->addWidget(m_authing, row++, 0, 1, 2);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblAuthStatus"));
    put(label("lblAuthStatusCaption", "流程状态"), m_status);
    m_stepNo = new QLabel(this);
    m_stepNo->setObjectName(QStringLiteral("lblStepNo"));
    put(label("lblStepNoCaption", "流程步骤"), m_stepNo);
    m_flow = new QComboBox(this);
    m_flow->setObjectName(QStringLiteral("cmbFlow"));
    put(label("lblFlow", "流程选择"), m_flow);
    frame->setColumnStretch(1, 1);
    top->addLayout(frame);
    top->addWidget(label("lblFlowInfo", "流程信息"));
    m_stepView = new grid::GridView(m_steps, this);
    m_stepView->setObjectName(QStringLiteral("grdAuthStep"));
    top->addWidget(m_stepView, 1);
    m_lblDone = label("lblAuthed", "已审核步骤");
    top->addWidget(m_lblDone);
    m_authView = new grid::GridView(m_auth, this);
    m_authView->setObjectName(QStringLiteral("grdAuth"));
    top->addWidget(m_authView, 1);

    // Column 0 gets neither key nor heading; the named columns start at 1.
    m_steps->SetCols(4);
    m_steps->SetFixedRows(1);
    m_steps->SetColKey(1, QStringLiteral("StepNo"));
    m_steps->SetColKey(2, QStringLiteral("Name"));
    m_steps->SetColKey(3, QStringLiteral("AuthManList"));
    m_steps->SetTextMatrix(0, 1, QStringLiteral("步骤"));
    m_steps->SetTextMatrix(0, 2, QStringLiteral("名称"));
    m_steps->SetTextMatrix(0, 3, QStringLiteral("审核人"));

    // QComboBox::activated fires only for a choice by the user, not for setCurrentIndex, which is
    // why ChooseFlow and ChooseResult call the handlers themselves.
    connect(m_result, &QComboBox::activated, this, &InputApproval::onResultChosen);
    connect(m_flow, &QComboBox::activated, this, &InputApproval::onFlowChosen);
    connect(m_sel, &QPushButton::clicked, this, &InputApproval::PickNextApprovers);
    connect(m_auth, &grid::GridModel::BeforeEdit, this, &InputApproval::onAuthBeforeEdit);
    connect(m_auth, &grid::GridModel::CellButtonClick, this, &InputApproval::onAuthCellButton);
    connect(m_auth, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
        if (button == 2)
            ShowPopupMenu();
    });
    connect(m_bars, &cmdbars::CommandBars::Execute, this, [this](cmdbars::CommandBarControl* c) {
        if (c)
            RunCommand(c->Id());
    });
}

InputApproval::~InputApproval() = default;

void InputApproval::Setup(InputContext* ctx)
{
    // The pointer is kept without ownership, so the context must stay alive as long as this widget
    // can receive events.
    m_ctx = ctx;
    GridInitByType(m_auth, kAuthGridType, true);
    m_auth->SetEditable(grid::edKbdMouse);
    forms::ComboBox list;
    LoadCmbList(&list, QStringLiteral("AuthResult"));
    m_result->clear();
    for (int i = 0; i < list.ListCount(); ++i)
        m_result->addItem(list.List(i));
    // An empty value list still leaves the approver two results to choose from.
    if (m_result->count() == 0)
        m_result->addItems({QStringLiteral("通过"), QStringLiteral("未通过")});
    // Qt selects the first item when an empty combo box is filled. Resetting to -1 keeps
    // ResultText() empty until somebody really chooses.
    m_result->setCurrentIndex(-1);
    m_note->clear();
    m_note->addItems({QStringLiteral("同意"), QStringLiteral("不同意")});
    m_note->setCurrentIndex(-1);
}

Result InputApproval::Load()
{
    if (!m_ctx)
        return Result::Ok();
    db::Connection* c = m_ctx->Conn ? m_ctx->Conn : gDbAdo();
    if (!c)
        return Result::Fail(QStringLiteral("没有数据库连接"));
    // A failure does not end the method here: the flow list, steps and pane are still refreshed
    // from m_info, so the frame does not keep showing the record before.
    const Result r = inputauth::LoadAuthInfo(*c, *m_ctx, LoginUser().UserName, m_info, m_auth);
    // While this is set onFlowChosen returns at once, so refilling the list cannot overwrite
    // m_flowID or m_info.
    m_filling = true;
    m_flow->clear();
    // With flow ids 4, 7, 9 and a record in flow 7, the count is 2 when 7 has been added, so at
    // becomes 1. A flow that is not in the list leaves -1, no selection, though m_flowID still
    // takes the record's flow.
    int at = -1;
    for (const approval::FlowChoice& f : m_info.flows) {
        m_flow->addItem(f.name, QVariant(qlonglong(f.id)));
        if (f.id == m_info.flowID)
            at = m_flow->count() - 1;
    }
    m_flow->setCurrentIndex(at);
    m_filling = false;
    m_flowID = m_info.flowID;
    m_status->setText(m_info.status);
    const Result s = inputauth::LoadAuthSteps(*c, m_flowID, m_steps);
    ApplyPane(*c);
    // The first failure wins: the error of the steps is returned only when LoadAuthInfo succeeded.
    if (!s && r)
        return s;
    return r;
}

bool InputApproval::ApproveMode() const { return m_ctx && m_ctx->Oper == 5; }

// Recomputes m_pane from m_info and the operation, then brings the widgets in line with it.
// PaneChanged comes last, so a listener reading Pane() finds the frame already matching.
void InputApproval::ApplyPane(db::Connection& c)
{
    m_pane = inputauth::AuthPaneOf(c, m_info, ApproveMode(), ParmSet().PrintFlagAuth == 1, m_detailGridType);
    const inputauth::AuthPane& p = m_pane;
    m_stepNo->setText(p.stepText);
    // Keeps the bare step beside the displayed text, so it can be read back without parsing the
    // caption.
    m_stepNo->setProperty("Tag", p.step);
    m_approvers->setText(p.approvers);
    m_lblApprovers->setText(p.decisionShown ? p.approversLabel : QStringLiteral("本阶段审核人"));
    // Replaces whatever was typed or picked, so next approvers have to be entered after the flow
    // is chosen.
    m_next->setText(p.nextApprovers);
    m_lblNext->setText(p.nextLabel);
    m_lblNext->setVisible(p.nextLabelShown);
    m_next->setVisible(p.nextShown);
    m_sel->setVisible(p.nextShown);
    // The casts give the braced list one element type; labels, combo boxes and line edits would
    // not deduce to a common one.
    for (QWidget* w : {static_cast<QWidget*>(m_lblResult), static_cast<QWidget*>(m_result), static_cast<QWidget*>(m_lblNote),
                       static_cast<QWidget*>(m_note), static_cast<QWidget*>(m_lblApprovers), static_cast<QWidget*>(m_approvers),
                       static_cast<QWidget*>(m_lblDone)})
        w->setVisible(p.decisionShown);
    m_authing->setText(p.authingText);
    m_authing->setVisible(!p.authingText.isEmpty());
    // Starting from the widget's own font each time lets the size return to normal once enlarged
    // is no longer set.
    QFont f = font();
    if (p.enlarged)
        f.setPointSize(15);
    m_status->setFont(f);
    m_stepNo->setFont(f);
    m_flow->setEnabled(p.flowEnabled);
    emit PaneChanged();
}

void InputApproval::ChooseFlow(int index)
{
    m_flow->setCurrentIndex(index);
    onFlowChosen(index);
}

void InputApproval::onFlowChosen(int index)
{
    if (m_filling)
        return;
    const QVariant data = index >= 0 ? m_flow->itemData(index) : QVariant();
    // Index -1 counts as flow 0, like an entry without data; further down, flow 0 means last step
    // 0 and no approvers.
    m_flowID = data.isValid() ? long(data.toLongLong()) : 0;
    if (db::Connection* c = m_ctx && m_ctx->Conn ? m_ctx->Conn : gDbAdo()) {
        inputauth::LoadAuthSteps(*c, m_flowID, m_steps);
        // The record has not entered a flow yet: the chosen flow's first step is at hand.
        m_info.flowID = m_flowID;
        m_info.lastStep = m_flowID > 0 ? approval::GetFlowMaxStep(*c, m_flowID) : 0;
        // If GetFlowMaxStep gives 3, the pane is computed for step 0 of 3 with the approvers of
        // step 1.
        m_info.step = 0;
        m_info.approvers = m_flowID > 0 ? approval::GetStepAuthManList(*c, m_flowID, 1, m_info.maker, &m_info.stepName)
                                        : QString();
        ApplyPane(*c);
    }
    // Sent even without a connection, when only m_flowID has changed.
    emit FlowChanged(m_flowID);
}

void InputApproval::ChooseResult(const QString& result)
{
    // findText matches exactly and with case, so a result spelled differently is appended. With
    // two entries in the list a new one gets index 2.
    int at = m_result->findText(result);
    if (at < 0) {
        m_result->addItem(result);
        at = m_result->count() - 1;
    }
    m_result->setCurrentIndex(at);
    onResultChosen(at);
}

void InputApproval::onResultChosen(int index)
{
    const QString result = index >= 0 ? m_result->itemText(index) : QString();
    // DefaultAuthNote is given the present note too, so it decides with both texts at hand.
    m_note->setCurrentText(inputauth::DefaultAuthNote(result, m_note->currentText()));
}

QString InputApproval::ResultText() const { return m_result->currentText(); }
QString InputApproval::Note() const { return m_note->currentText(); }
QString InputApproval::NextApprovers() const { return m_next->text(); }
QString InputApproval::Approvers() const { return m_approvers->text(); }

void InputApproval::PickNextApprovers()
{
    // The mode is set only around the call, so the picker must deliver its names before
    // PickInputUsers returns.
    m_selMode = kSelNext;
    PickInputUsers(m_ctx ? m_ctx->Form : nullptr, true);
    m_selMode = 0;
}

bool InputApproval::TakePick(const QString& text)
{
    // The mode is left standing, so several picks from one open picker are each appended.
    if (m_selMode == kSelNext) {
        m_next->setText(inputauth::AppendApprover(m_next->text(), text));
        return true;
    }
    if (m_selMode == kSelAuthCell) {
        // The cell was noted when the picker opened and is checked again here, as the grid may
        // have changed meanwhile. The pick counts as taken even if the cell is gone, because it
        // was meant for this widget.
        if (m_pickRow >= m_auth->FixedRows() && m_pickRow < m_auth->Rows() && m_pickCol >= 0 && m_pickCol < m_auth->Cols())
            m_auth->SetTextMatrix(m_pickRow, m_pickCol,
                                  inputauth::AppendApprover(m_auth->TextMatrix(m_pickRow, m_pickCol), text));
        return true;
    }
    return false;
}

void InputApproval::onAuthBeforeEdit(int, int col, bool& cancel)
{
    // Qt does not support exceptions leaving a slot, so they are caught and logged here.
    try {
        if (inputauth::IsApproverKey(m_auth->ColKey(col)))
            m_auth->SetComboList(QStringLiteral("..."));
        else
            cancel = true; // the approvals made are not edited here
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdAuth_BeforeEdit"));
    }
}

void InputApproval::onAuthCellButton(int row, int col)
{
    try {
        if (!inputauth::OpensEmployeePicker(m_auth->ColKey(col)))
            return;
        // An editor left open could later write its own text over the names TakePick puts into the
        // cell.
        if (m_auth->IsEditing())
            m_auth->FinishEdit();
        m_pickRow = row;
        m_pickCol = col;
        m_selMode = kSelAuthCell;
        PickInputEmployees(m_ctx ? m_ctx->Form : nullptr, true);
        m_selMode = 0;
        m_pickRow = m_pickCol = -1;
    } catch (const std::exception& e) {
        // Without this reset a failed picker would leave TakePick claiming later picks.
        m_selMode = 0;
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("grdAuth_CellButtonClick"));
    }
}

void InputApproval::ShowPopupMenu()
{
    try {
        cmdbars::CommandBar* bar = m_bars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const inputsub::MenuEntry& e : inputsub::ApprovalGridMenu())
            bar->Controls().Add(cmdbars::ControlButton, e.id, e.caption)->SetBeginGroup(e.beginGroup);
        // The command chosen comes back through the Execute signal of m_bars, which leads to
        // RunCommand.
        bar->ShowPopup(QCursor::pos());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void InputApproval::RunCommand(int id)
{
    if (id != inputsub::cmdAuthColumns)
        return;
    auto* dlg = new dlgGridSet;
    connect(dlg, &forms::Form::Unloaded, dlg, &QObject::deleteLater);
    dlg->Init(m_auth, kAuthGridType, 0, nullptr);
    // Unloaded may already have led to the dialog's deletion when Show returns, so it is touched
    // only through the guarded pointer. A dialog still loaded is unloaded here, which sets off its
    // deletion.
    QPointer<dlgGridSet> keep(dlg);
    dlg->Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (keep && keep->IsLoaded())
        keep->Unload();
}
