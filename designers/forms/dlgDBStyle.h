#pragma once
// The layout designer ("数据字段设置"): the row-and-column input layouts of
// the bill types (OrderList / OrderField, Init) and of the master tables
// (DBTblList / DBTblField, InitEx), the group variants of a table's layout
// (InitEx, then SetGroupType) and the default report list of each entry
// (OrderDftRpt / DBTblDftRpt). Every change is written to the system
// database when it is made; closing the window saves nothing further.
//
// The window's parts live in several files, all on the state below:
//   dlgDBStyle.cpp       start and close, public interface, the list of
//                        layout types and the loading of one layout
//   dlgDBStyleCmd.cpp    type list, tool bars, pop-up menus, variants and
//                        layout rows, the confirm check
//   dlgDBStyleGrid.cpp   placing fields in the layout grid
//   dlgDBStyleProps.cpp  choosing a list row, list-row properties, the
//                        default report list, the automatic layout
//   dlgDBStyleField.cpp  the field property grid
// The statements themselves are the engine's (designers/LayoutRows.h,
// designers/LayoutAuto.h, designers/DesignProps.h).
//
// Callers: the bill form's 设计 (through BillWindows::ShowDBStyle, which the
// designers' module installs), the browse form's 设计 and group layouts, the
// input form's 录入样式设计. They Init or InitEx (and SetGroupType), show the
// window modally, then read mRet and GetSelObj.
#include "designers/LayoutRows.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include <QHash>
#include <QString>

namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; class CommandBars; class CommandBarControl; }
class QSplitter;
class QTabWidget;

class dlgDBStyle : public forms::Form {
    Q_OBJECT
public:
    explicit dlgDBStyle(QWidget* parent = nullptr);
    ~dlgDBStyle() override;

    // ---- public interface ----
    // 1 after 确定, 2 after 关闭, 0 for a window that was neither.
    long mRet = 0;
    // Bill-type mode: the bill type (OrderList ID), its business area, the
    // report-list table ("OrderDftRpt").
    void Init(long lngOrderType, long lngSoftID, const QString& strDftTblRptFile);
    // Table mode: the table entry (DBTblList ID = its grid type), the
    // product, the report-list table ("DBTblDftRpt").
    void InitEx(long lngGridType, long lngSoftID, const QString& strDftTblRptFile);
    // Group mode after InitEx: the group's own layout type, the group's
    // current layout (above 0: the one made current), the group's caption.
    void SetGroupType(long lngGridType, long lngGridTypeSel, const QString& sGName);
    // The layout type current when the window closed.
    long GetSelObj() const { return mlngObjID; }
    // Kept for the interface; does nothing.
    void GenNewType2() {}

    // ---- list of layout types and one layout ----
    // Fills grdPage with the layout types of the filter (group mode: the
    // group's type and its variants), makes the row of mlngObjID current
    // and loads its layout.
    void LoadTableList(long& lngSoftID);
    // Loads layout id into grdField and sets mstrTblName.
    void LoadTableField(long id);
    // Nothing to do: every change is already stored.
    void SaveTableField(long) {}
    // The steps of choosing list row r that make it the current layout:
    // mlngObjID, mstrTblName, mlngCurGridType, the field choices, lblMsg and
    // the layout grid. grdPage_AfterRowColChange runs them.
    void ChooseListRow(int row);

    // ---- type list, tool bars, pop-up menus ----
    void LoadTypeList();
    void cmbType_Click();
    void tbrToolBar_ButtonClick(const QString& key);
    void tbrTop_ButtonClick(const QString& key);
    void tbrTop2_ButtonClick(const QString& key);
    // 0 the list grid's menu, 1 the layout grid's; shown at the mouse.
    void ShowPopupMenu(int kind);
    // The command of a pop-up entry by its identifier (1 … 7).
    void CmdBars_Execute(long id);
    // The preview of the input form on the current table.
    void ProcPreview();
    // Enters (true) or leaves the always-on-top band without moving or
    // sizing the window; a window the designer opens over itself (the
    // preview, a file dialog) is shown with the band left.
    void SetTopMost(bool on);

    // ---- layout types and layout rows ----
    // 0 adds a variant of the group's layout, any other value deletes the
    // selected variants (never the group's own layout).
    void ProcAddDelGridType(long mode);
    // The new identifier of a variant of parent (and its copies); 0 when it
    // could not be made.
    void GenNewType(const QString& listTable, const QString& parent, long& newID);
    // Inserts an empty layout row above the current row of grdField.
    void ProcAdd();
    // 4 deletes the selected layout rows, otherwise the field of the current pair.
    void ProcDel(long mode);
    // The confirm check: removes the field "@ID" and every second placement
    // of a field; true when a repeated placement was removed.
    bool HasSame();

    // ---- placing fields in the layout grid ----
    void LoadFieldList(long gridType);
    void grdField_BeforeEdit(int row, int col, bool& cancel);
    void grdField_ValidateEdit(int row, int col, bool& cancel);
    void grdField_AfterEdit(int row, int col);
    void grdField_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);

    // ---- list-row properties and the default report list ----
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_CellButtonClick(int row, int col);
    void LoadDftRptList(long objID);
    void grdProp_BeforeEdit(int row, int col, bool& cancel);
    void grdProp_CellButtonClick(int row, int col);

    // ---- automatic layout ----
    void grdLeft();

    // ---- field properties ----
    void LoadFieldProp(long id);
    void grdPropEx_BeforeEdit(int row, int col, bool& cancel);
    void grdPropEx_ValidateEdit(int row, int col, bool& cancel);

    // ---- controls ----
    grid::GridModel* grdPage = nullptr;   // layout types (grid type 114 / 115)
    grid::GridModel* grdField = nullptr;  // the layout grid
    grid::GridModel* grdPropEx = nullptr; // properties of the current field
    grid::GridModel* grdProp = nullptr;   // default report list (grid type 116)
    forms::ComboBox* cmbType = nullptr;
    forms::Label* lblMsg = nullptr;
    forms::Label* lblNote = nullptr;
    QTabWidget* TabPropEx = nullptr;      // "字段信息", "缺省报表"
    cmdbars::Toolbar* tbrToolBar = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;
    cmdbars::Toolbar* tbrTop2 = nullptr;
    cmdbars::CommandBars* CmdBars = nullptr;
    grid::GridView* viewPage = nullptr;
    grid::GridView* viewField = nullptr;
    grid::GridView* viewPropEx = nullptr;
    grid::GridView* viewProp = nullptr;
    QSplitter* elcProp = nullptr;         // layout grid | property grid

    // ---- form state shared by every part of the designer ----
    long mlngSoftID = 0;         // filter of the type list (product or business area)
    long mlngObjID = 0;          // current layout type (list row ID = ObjID of its fields)
    bool mbLayoutChanged = false;
    QString mstrListTable;       // "OrderList" or "DBTblList"
    QString mstrFieldTable;      // "OrderField" or "DBTblField"
    QString mstrTblName;         // business table of the current layout
    QString mstrRptTable;        // "OrderDftRpt" or "DBTblDftRpt"
    long mlngListGridType = 0;   // 114 or 115
    long mlngGroupGridType = 0;  // group mode: the group's own layout type
    long mlngCurGridType = 0;    // GridType of the current list row
    long mlngGroupMode = 0;      // 1 in group mode
    QString mstrGroupName;       // group mode: the group's caption

    // The field choices of the current grid type (LoadFieldList).
    QString mstrFieldList;       // "|#id;@caption…|#-1;@备注说明行"
    QString mstrTitleList;       // "|caption…|备注说明行"
    QHash<QString, layout::FieldChoice> mdicField; // keyed "<GridDisp ID>K", "-1K"
    // The field row whose properties grdPropEx shows (0: none).
    long mlngPropID = 0;

    // True in bill-type mode.
    bool BillMode() const { return mstrListTable == QLatin1String("OrderList"); }
    // The tables of the mode, as the engine takes them.
    layout::LayoutTables Tables() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void BuildControls();
    void LayoutControls();
    // The mode's state (Init and InitEx).
    void SetMode(bool billMode, long objID, long softID, const QString& rptTable);
    // Writes a failure to the error log under the procedure name.
    void LogFailure(const QString& proc, const QString& reason);
    // The current row of grdPage holds a data row.
    bool HasListRow() const;

    bool m_loaded = false;
    bool m_fillingTypes = false; // LoadTypeList fills cmbType
    QWidget* m_barView = nullptr;
    QWidget* m_topView = nullptr;
    QWidget* m_top2View = nullptr;
};
