#pragma once
// The approval controls of the record input form: the approvers of the
// current step, the result with its comment (a result proposes the comment:
// 通过 同意, 未通过 不同意), the next approvers with the button of their
// picker, the state and step of the flow, the flow choice with its step
// grid, and the grid of the approvals made (grid type 95) whose approver
// cells take picked employees and whose right-click menu opens its column
// settings. Names join a list once, as whole comma-separated entries.
//
// The input form embeds it when the table needs approval or the form
// approves: Setup with its context, Load once the record is read, and
// SetControlText hands it the picks (TakePick) while a pick of its own is
// pending. Load and a flow chosen set the frame's state
// (inputauth::AuthPaneOf: what shows, the step at hand, the next
// approvers) and tell PaneChanged, on which the form sets its tool bars
// from Pane(). The approval itself is written by the form's approval
// command from ResultText(), Note(), Approvers(), NextApprovers() and FlowID().
#include "core/Result.h"
#include "records/InputApproval.h"
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace cmdbars { class CommandBars; class CommandBarControl; }
namespace db { class Connection; }
namespace grid { class GridModel; class GridView; }

class InputApproval : public QWidget {
    Q_OBJECT
public:
    explicit InputApproval(QWidget* parent = nullptr);
    ~InputApproval() override;

    // The context is kept and read at every event; the approval grid is set
    // up from grid type 95, the result list from the value list AuthResult.
    void Setup(InputContext* ctx);
    // The flows, the record's state and approvals for the logged-in user.
    Result Load();
    const inputauth::AuthInfo& Info() const { return m_info; }
    // The state of the frame and what the form's tool bars show in it (set at
    // each Load and flow choice; PaneChanged tells).
    const inputauth::AuthPane& Pane() const { return m_pane; }
    // The form's sub-record grid type (6094 keeps its print when finished); before Load.
    void SetDetailGridType(long gridType) { m_detailGridType = gridType; }
    // Opened to approve (the context's operation 5).
    bool ApproveMode() const;
    // The approvers of the step at hand, as the frame shows them.
    QString Approvers() const;

    // The flow chosen (its item data), 0 for an entry without one.
    long FlowID() const { return m_flowID; }
    // Chooses entry index of the flow list, as the operator does.
    void ChooseFlow(int index);
    // Chooses a result, as the operator does (the comment follows).
    void ChooseResult(const QString& result);
    QString ResultText() const;
    QString Note() const;
    QString NextApprovers() const;
    // The next-approvers picker (the button beside them).
    void PickNextApprovers();
    // A pick made for the next approvers or an approver cell of the approval
    // grid: added when this widget's pick is pending (true), else false.
    bool TakePick(const QString& text);
    int SelMode() const { return m_selMode; }

    // The approval grid's menu and its commands.
    void ShowPopupMenu();
    void RunCommand(int id);

    grid::GridModel* AuthGrid() const { return m_auth; }
    grid::GridModel* StepGrid() const { return m_steps; }
    grid::GridView* AuthView() const { return m_authView; }
    QComboBox* FlowBox() const { return m_flow; }
    QComboBox* ResultBox() const { return m_result; }
    QComboBox* NoteBox() const { return m_note; }
    QLineEdit* NextBox() const { return m_next; }
    QPushButton* SelButton() const { return m_sel; }

signals:
    void FlowChanged(long flowID);
    void PaneChanged();

private:
    void onAuthBeforeEdit(int row, int col, bool& cancel);
    void onAuthCellButton(int row, int col);
    void onResultChosen(int index);
    void onFlowChosen(int index);
    void ApplyPane(db::Connection& c);

    InputContext* m_ctx = nullptr;
    inputauth::AuthInfo m_info;
    inputauth::AuthPane m_pane;
    long m_detailGridType = 0;
    long m_flowID = 0;
    int m_selMode = 0; // 2 next approvers, 3 an approver cell of the approval grid
    int m_pickRow = -1, m_pickCol = -1;
    bool m_filling = false;
    grid::GridModel* m_auth = nullptr;
    grid::GridModel* m_steps = nullptr;
    grid::GridView* m_authView = nullptr;
    grid::GridView* m_stepView = nullptr;
    cmdbars::CommandBars* m_bars = nullptr;
    QLineEdit* m_approvers = nullptr;
    QComboBox* m_result = nullptr;
    QComboBox* m_note = nullptr;
    QLineEdit* m_next = nullptr;
    QPushButton* m_sel = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_stepNo = nullptr;
    QComboBox* m_flow = nullptr;
    QLabel* m_lblApprovers = nullptr;
    QLabel* m_lblResult = nullptr;
    QLabel* m_lblNote = nullptr;
    QLabel* m_lblNext = nullptr;
    QLabel* m_lblDone = nullptr;
    QLabel* m_authing = nullptr;
};
