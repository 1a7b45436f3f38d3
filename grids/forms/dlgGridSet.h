#pragma once
// The column settings dialog of one grid type ("表格设置"): the grid settings
// of its GridList row (header rows, row height, word wrap) and one editor row
// per GridDisp row (key, caption, shown, width, data type, alignment, format,
// sort order and direction, query flag). Forms open it from their column
// settings command: Init with their grid, its grid type, the show-sort flag
// and a totals grid (or none), optionally SetMsgID, then show it.
//
// Cell edits reach the database on 确定 or 应用 only, and then only after a
// cell was edited or a row added; moves, additions and deletions of rows are
// written at once (an added row's place and shown state with the next save).
// 应用 saves, reads the grid type's definition again and lays the caller's
// grid (and its totals grid) out anew. The check box "隐藏不显示的列" hides the
// rows of hidden columns and is kept per grid type in the settings store
// ("chkShow" + grid type), as is the window position.
#include "core/Result.h"
#include "platform/forms/Form.h"
#include <memory>

namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; }
namespace db { class Recordset; }
struct GridSetValues;

class dlgGridSet : public forms::Form {
    Q_OBJECT
public:
    explicit dlgGridSet(QWidget* parent = nullptr);
    ~dlgGridSet() override;

    void Init(grid::GridModel* Grid, long lGridType, long lShowSqlNo, grid::GridModel* GridSum);
    void SetMsgID(long msgID) { m_msgID = msgID; }

    // The commands of the tool bar by key (compared in lower case): top, up,
    // down, bottom, add, delete, ok, apply, cancel.
    void RunCommand(const QString& key);
    // Saving: OK and Apply run these; a failure is shown with its reason.
    Result SaveGridSet();
    Result ApplyGridSet();

    long GridTypeGiven() const { return m_gridTypeGiven; }
    long CurrentGridType() const { return m_gridType; }
    bool Changed() const { return m_changed; }
    QString BusinessTable() const { return m_tblName; }

    forms::Label* lblGrid = nullptr;
    forms::ComboBox* cmbGrid = nullptr;
    forms::Label* lblFixRows = nullptr;
    forms::TextBox* txtFixRows = nullptr;
    forms::Label* lblRowHeight = nullptr;
    forms::TextBox* txtRowHeigh = nullptr;
    forms::CheckBox* chkWordWrap = nullptr;
    forms::CheckBox* chkShow = nullptr;
    forms::CheckBox* chkSqlNo = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;
    grid::GridModel* grdCols = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void InitSetting();
    void cmbGrid_Click();
    void chkShow_Click();
    void chkSqlNo_Click();
    void grdCols_BeforeEdit(int row, int col, bool& cancel);
    void grdCols_ValidateEdit(int row, int col, bool& cancel);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void DeleteRows();
    void LayoutControls();
    // The dialog's grid settings as the save and the apply take them.
    GridSetValues FormValues() const;

    grid::GridModel* m_grid = nullptr;
    grid::GridModel* m_gridSum = nullptr;
    long m_gridTypeGiven = 0;
    long m_gridType = 0;
    long m_showSqlNo = 0;
    long m_msgID = 0;
    QString m_tblName;
    std::shared_ptr<db::Recordset> m_fields;
    bool m_changed = false;
    bool m_loading = false;
    grid::GridView* m_view = nullptr;
    QWidget* m_barView = nullptr;
};

// Prepares a dialog's tool bar: the shared pictures and the interface-language
// captions. The program installs the dialogs' own preparation at start; until
// then the buttons keep their captions.
using GridSetToolBarHook = void (*)(cmdbars::Toolbar*);
void InstallGridSetToolBar(GridSetToolBarHook hook);

// Opens the column settings of a grid: Init(grid, gridType, showSort, sum),
// shown over the main window, modally when modal (then unloaded and released)
// or left open.
void ShowGridSet(grid::GridModel* grid, long gridType, long showSort = 0, grid::GridModel* sum = nullptr,
                 bool modal = true, long msgID = 0);
