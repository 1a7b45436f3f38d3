#pragma once
// The bill types and their print styles ("单据样式设计"). Above, the business
// area (cmbType) and the bill types of that area (grdOrderList: prefix,
// name, caption, default report), whose cell edits are written at once; below,
// the current bill type's caption box (txtCaption, kept in OrderCaption) and
// its style grid (grdStyle: three body rows and one footer row of three
// title-and-field pairs), saved together by 确定 and when another bill type
// becomes current: a changed caption box counts as a change of the style.
// A save that fails is told, and the bill type with the unsaved edits stays
// current. 确定 hides the dialog with mRet 1; 关闭 unloads it with mRet 2,
// dropping unsaved style edits.
#include "core/Result.h"
#include "platform/forms/Form.h"

namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; }

class dlgStyle : public forms::Form {
    Q_OBJECT
public:
    explicit dlgStyle(QWidget* parent = nullptr);
    ~dlgStyle() override;

    // The bill type shown first and the business area selected first.
    void Init(long lngOrderType, long lngBusinessType);

    // The tool-bar commands by key (exactly): "OK", "Close".
    void RunCommand(const QString& key);
    // Saves the style of the bill type: the caption box and the twelve pairs.
    Result SaveOrderStyle(long orderType);
    // Shows the style of the bill type (its caption and pairs).
    void LoadOrderStyle(long orderType);
    void LoadOrderList(long businessType);

    long CurrentOrderType() const { return m_orderType; }
    long BusinessType() const { return m_businessType; }
    bool StyleChanged() const { return m_styleChanged || m_captionChanged; }

    int mRet = 0; // 1 after 确定, 2 after 关闭

    cmdbars::Toolbar* tbrToolBar = nullptr;
    forms::ComboBox* cmbType = nullptr;
    forms::Label* lblType = nullptr;
    forms::Label* lblCaption = nullptr;
    forms::TextBox* txtCaption = nullptr;
    grid::GridModel* grdOrderList = nullptr;
    grid::GridModel* grdStyle = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void InitBusinessTypes();
    void cmbType_Click();
    void txtCaption_Change();
    void grdOrderList_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdOrderList_BeforeEdit(int row, int col, bool& cancel);
    void grdOrderList_ValidateEdit(int row, int col, bool& cancel);
    void grdOrderList_CellButtonClick(int row, int col);
    void grdStyle_BeforeEdit(int row, int col, bool& cancel);
    void grdStyle_ValidateEdit(int row, int col, bool& cancel);
    void tbrToolBar_ButtonClick(cmdbars::ToolbarButton* button);
    // Saves the pending style edits of the current bill type; false when the
    // save was refused (told).
    bool SavePending();
    long RowOrderType(int row) const;
    void ClearStyleGrid();
    void LayoutControls();

    long m_orderType = 0;
    long m_businessType = 0;
    bool m_styleChanged = false;
    bool m_captionChanged = false;
    bool m_filling = false;   // the list or the caption box is being filled
    grid::GridView* m_listView = nullptr;
    grid::GridView* m_styleView = nullptr;
    QWidget* m_barView = nullptr;
};

// Opens the editor modally over the owner with the bill type and area last
// edited (first: 销售开单 of 销售管理) and remembers them when it closes.
void ShowOrderStyleEditor(QWidget* owner);
