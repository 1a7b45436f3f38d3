#pragma once
// The sub-record grid of the record input form: the grid view over the
// context's grid model (ctx.SubGrid) with the sub-record editing rules
// (records/InputSubRowsEdit.h), the date cell editor (a QDateEdit laid over
// the cell: Enter or leaving it writes the date, Esc leaves the cell as it
// was; the grid neither scrolls nor resizes while it is open), the user-list
// cells whose button opens the operator picker, and the right-click menu
// (插入, 删除, 显示隐藏列, on a stock-take sheet 自动盘点资产) built as data and
// shown through the command bars. On a goods-line grid (form kind 1) a row's
// goods line follows its quantity cell and its dates.
//
// The input form embeds it: Setup with its context once the table
// definition is read, Load when a stored record opens, and SetControlText
// hands it the picks (TakePick) while a pick of its own is pending. Rows
// deleted here go from the table at the save (records/InputSubRows.h).
#include "core/Result.h"
#include "records/InputContext.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class QDateEdit;
struct PickerPlan;
namespace cmdbars { class CommandBars; class CommandBarControl; }
namespace grid { class GridModel; class GridView; }

// Opens a modal picker over the form whose choices reach the form's
// SetControlText: the operator list (several names at once when multi).
using InputNamePicker = std::function<void(forms::Form* owner, bool multi)>;
// Installs the operator picker (empty: the browse form's user list again);
// returns the one before. Tests install a fake.
InputNamePicker SetInputUserPicker(InputNamePicker picker);
// The employee picker of the approval grid, likewise.
InputNamePicker SetInputEmployeePicker(InputNamePicker picker);
// The installed pickers.
void PickInputUsers(forms::Form* owner, bool multi);
void PickInputEmployees(forms::Form* owner, bool multi);

// Shows a picker plan (records/RecordPickers.h) modally over the main
// window, its choices going to the owner form's SetControlText: the browse
// form set up by the plan, or the picker a test installs.
using InputPlanPicker = std::function<void(const PickerPlan& plan, forms::Form* owner)>;
InputPlanPicker SetInputPlanPicker(InputPlanPicker picker);
void PickInputPlan(const PickerPlan& plan, forms::Form* owner);

class InputSubGrid : public QWidget {
    Q_OBJECT
public:
    explicit InputSubGrid(QWidget* parent = nullptr);
    ~InputSubGrid() override;

    // Shows the context's grid (ctx.SubGrid, which must live as long as this
    // widget) laid out from the sub-record grid type, with its value lists.
    // The context is kept and read at every event.
    void Setup(InputContext* ctx, long subGridType);
    // The record's rows (ctx.RecordID) into the grid.
    Result Load();
    // Nothing can be changed (approve mode, a view-only opening).
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return m_readOnly; }

    grid::GridModel* Model() const;
    grid::GridView* View() const { return m_view; }
    // The date editor while a date cell is edited, else null.
    QDateEdit* DateEditor() const;

    // The menu at the mouse (or the current cell), its commands by id.
    void ShowPopupMenu();
    void RunCommand(int id);
    // 插入: an empty row after the current one, which becomes current.
    int InsertRow();
    // 删除: the selected rows after the operator's confirmation.
    Result DeleteRows();

    // A pick made for a user-list cell: added to the cell of the current row
    // when the widget's pick is pending (true), else false.
    bool TakePick(const QString& text);
    int SelMode() const { return m_selMode; }
    // The width of the button at the right of a user-list cell, in pixels.
    static int CellButtonWidth() { return 16; }

signals:
    // Rows were added, removed or changed (the form's totals follow).
    void RowsChanged();
    // A menu command the form carries out itself (自动盘点资产, -4).
    void CommandRequested(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onBeforeEdit(int row, int col, bool& cancel);
    void onStartEdit(int row, int col, bool& cancel);
    void onValidateEdit(int row, int col, bool& cancel);
    void onAfterEdit(int row, int col);
    void onBeforeMouseDown(int button, int shift, double x, double y, bool& cancel);
    void onExecute(cmdbars::CommandBarControl* control);
    void openDateEditor(int row, int col);
    void closeDateEditor(bool commit);
    void openUserPicker(const QString& key);
    void clearCellButton();

    InputContext* m_ctx = nullptr;
    long m_gridType = 0;
    grid::GridView* m_view = nullptr;
    cmdbars::CommandBars* m_bars = nullptr;
    QPointer<QDateEdit> m_date;
    int m_pickRow = -1, m_pickCol = -1;
    QString m_pickOriginal;
    bool m_readOnly = false;
    int m_buttonRow = -1, m_buttonCol = -1; // the user-list cell that shows its button
    int m_selMode = 0;
    QString m_selKey;
    bool m_closingDate = false;
};
