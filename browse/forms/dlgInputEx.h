#pragma once
// The record input form: one modal dialog in which a record of any table
// described by a DBTblList row is added (2), added as a copy (8), changed
// (3) or opened for approval (5), or only viewed (owner -3). Its input
// controls are laid out from the table's DBTblField rows; the record moves
// into them and back through records/InputTransfer.h, and OK saves through
// records/InputSave.h (the checks, one transaction, the caller's grid row).
// The field rules (records/InputRules.h) run on the controls' events once
// the form has loaded (the form is their InputFormHost); the sub-record
// rows fill the sub-record grid of the lower pane (InputSubGrid), and the
// approval controls (InputApproval) stand above it when the table's records
// are approved or the form approves.
//
// Opened through the record operations (records/RecordInputForm.h), whose
// maker browse/forms/Module.cpp installs. Pickers report back through
// ControlHost::SetControlText (a record) and SetSelGroup (a group).
//
// The top tool bar's record commands (审核, 执行, the field lists, 提交 of
// the approval controls) are in dlgInputExBar.cpp, the record print in
// dlgInputExPrint.cpp; the detail tool bar, the bar-code box and picks for
// the detail grid in dlgInputExLines.cpp. The layout designer says that it
// is not built yet.
#include "controls/ControlHost.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "records/InputContext.h"
#include "records/InputForm.h"
#include "records/RecordInputForm.h"
#include <QPointer>
#include <functional>

class ControlItem;
class ControlItems;
class InputApproval;
class InputSubGrid;
class QWidget;
namespace cmdbars { class Toolbar; class ToolbarButton; class ButtonMenu; class ToolbarView; class CommandBars; }
namespace grid { class GridModel; class GridView; }

class dlgInputEx : public forms::Form,
                   public RecordInputForm,
                   public ControlHost,
                   public InputFormHost,
                   public RelOrderHost {
    Q_OBJECT
public:
    explicit dlgInputEx(QWidget* parent = nullptr);
    ~dlgInputEx() override;

    // ---- RecordInputForm
    void Init(const RecordInputSetup& setup) override;
    void SetDbAdo(db::Connection* conn) override { mDbAdo = conn; }
    void SetNeedAuth(long needAuth) override { m_st.NeedAuth = needAuth; }
    void SetPID(long parentID) override { m_st.PID = parentID; }
    void SetRelID(long relID) override { m_st.RelID = relID; }
    void SetSelGroup(long groupID, const QString& groupText, const QString& groupTable) override;
    void ShowModal(QWidget* owner) override;
    int Ret() const override { return mRet; }

    // ---- further setters
    void SetCaptionFlag(const QString& flag) { m_st.CaptionFlag = flag; }
    void SetObjID(long objID) { m_st.ParentID = objID; }

    // ---- ControlHost: a picked record, a picked goods
    void SetControlText(const QString& sCode, const QString& sText, int lID) override;
    void SetMtl(const clsMtl& cMtl) override;
    int GetMsgID() const override { return int(m_st.MsgID); }

    // ---- InputFormHost: the fixed controls the field rules reach
    void ShowAddLike(bool shown) override;
    void EnableOK(bool enabled) override;
    void CloseForm() override;

    // The save (OK closes after it; print saves without closing). True when saved.
    bool ProcSave(bool bClose);
    // The cancel command: nothing saved, the form hides.
    void ProcCancel();

    // What the form works on (tests and the engines read them).
    InputFormState& State() { return m_st; }
    InputContext& Context() { return m_ctx; }
    ControlItems* Items() const { return mCtrlItems; }
    // The generated input control of a field (not its label or button); null when none.
    ControlItem* Field(const QString& key) const;
    // The sub-record grid (over grdPage), and the approval controls or null.
    InputSubGrid* SubGrid() const { return m_subGrid; }
    InputApproval* Approval() const { return m_approval; }
    // Values changed since the load or the last save (the form's picks and the field rules' marks).
    bool IsChanged() const { return m_st.Changed || m_ctx.Changed; }

    int mRet = inputNotSaved;
    // Set by a caller that writes the record itself (the goods form's
    // editor): the save hands it the row as it would write it.
    std::function<Result(db::Recordset& row)> HeldWrite;

    cmdbars::Toolbar* tbrTop = nullptr;
    cmdbars::Toolbar* tbrProp = nullptr;
    forms::ComboBox* cmbFile = nullptr;
    forms::Frame* frameParent = nullptr;
    forms::TextBox* txtDetail = nullptr;
    forms::CommandButton* cmdSelObj = nullptr;
    forms::CommandButton* cmdReadCard = nullptr;
    forms::CommandButton* cmdAddLike = nullptr;
    forms::CheckBox* chkAddType = nullptr;
    forms::CheckBox* chkCheckCode = nullptr;
    forms::Label* lblFlag = nullptr;
    forms::Label* lblExec = nullptr;
    forms::Label* lblTXM = nullptr;
    forms::TextBox* txtBarCode = nullptr;
    grid::GridModel* grdPage = nullptr;

    // ---- detail lines: picks, goods, bar codes, related lines, stock-take fill (dlgInputExLines.cpp, dlgInputExLinked.cpp)
public:
    // One goods line (the goods picker, the detail tool bar, a bar code):
    // a copy of it added after the current line (bAddRow) or at it, with
    // quantity 1 when it has none; nothing when its code is a line already.
    void InsertMtl(const clsMtl& tMtl, bool bAddRow = true) override;
    // RelOrderHost: the selected rows of the related-document picker's list.
    bool InsertRelOrderInfo(grid::GridModel& grdSrc) override;
    // One asset bar code with its quantity (the quantity given to the line comes back).
    void InsertSBBarCodeEx(const QString& sBarCode, double& dAmount);
    // The bar-code box's text (Enter in the box): goods lines or asset lines by the form kind.
    void ProcBarCode();
    // 自动盘点资产: the stock-take sheet's lines from the department's equipment.
    void AutoEquipPD();
    // The detail tool bar's command by button key (Add, AddNew, Sel, Delete, Print, Excel, Export).
    void RunDetailCommand(const QString& key);
private:
    void SetupDetailLines();
    bool TakeDetailPick(const QString& sCode, const QString& sText, int lID);
    bool TakeDetailGoods(const clsMtl& cMtl);
    void InsertMtlByCode();
    void SelectMtlForProp();
    void SelectDetailRecords();
    void ProcProp(int oper);
    void txtRemark_KeyDown(int index, int& keyCode, int shift);
    void txtRemark_KeyPress(int index, int& keyAscii);
    bool RemarkPasteDenied() const;
    void ShowRemarkMenu();
    bool mDetailPickOpen = false; // a picker opened by the detail tool bar is up
    cmdbars::CommandBars* mEditBars = nullptr; // the remark boxes' edit menu
    // ---- the top tool bar's record commands, the record print and the approval command (dlgInputExBar.cpp, dlgInputExPrint.cpp)
    // 审核 (1) and 反审 (0): the label and the button follow only a write that committed.
    void ProcAudit(int lFlag);
    // 执行 (1) and 反执行 (0), the same way.
    void ProcExec(int lFlag);
    // 设计: the layout designer, after right 6.
    void ProcDesign();
    // The drop-down items of the tool bar, by their key in lower case.
    void ProcTopMenu(const QString& menuKey);
    // The check, confidential and strict field lists (menu keys setfield, setcryptfield, setfieldstrict).
    void ProcFieldList(const QString& menuKey);
    // The save before 打印 and 提交: a stored record without changes is taken
    // as stored (an audited record, which a save refuses, too); else the save without closing.
    bool SaveBeforeCommand();
    // The record's print: print type 0 preview (direct print not 0: at once), 1 the template's design, 2 an export.
    void ProcPrintPreview(int printType, int directPrint);
    // 提交 / 审核 of the approval controls: the checks, the save, the decision or submission, the caller's row.
    void SaveAuthInfo();
    // The tool bars as the approval controls' state has them.
    void ApplyAuthPane();
    // The template path of the record print (the report folder, the table's group folder, the template's base name).
    QString RecordTemplatePath() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload();
    bool InitDynamicControl();
    void LoadDftRpt();
    void InitFormDisp();
    void SetCtrlState();
    void LayoutWidgets();
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu);
    void tbrProp_ButtonClick(cmdbars::ToolbarButton* button);
    void cmdAddLike_Click();
    void mCtrlItems_Change(ControlItem* item);
    void mCtrlItems_Validate(ControlItem* item, bool& cancel);
    void mCtrlItems_Click(ControlItem* item);
    void mCtrlItems_GotFocus(ControlItem* item);
    void mCtrlItems_KeyPress(ControlItem* item, int& keyAscii);
    void mCtrlItems_KeyUp(ControlItem* item, int& keyCode, int& shift);
    void subGrid_CommandRequested(int id);
    QString SettingName(const char* word) const;

    InputFormState m_st;
    InputContext m_ctx;
    ControlItems* mCtrlItems = nullptr;
    db::RecordsetPtr mAdoRs;
    db::Recordset* mrsParent = nullptr;
    db::Connection* mDbAdo = nullptr;
    QPointer<grid::GridModel> mgrdParent;
    bool mblnElcInit = false;
    bool mblnCancel = false;
    bool mblnDiscarded = false;
    bool mLoadedOK = false;
    bool mCloseAtLoad = false; // no definition or layout: the form is not shown
    cmdbars::ToolbarView* m_topView = nullptr;
    cmdbars::ToolbarView* m_propView = nullptr;
    InputSubGrid* m_subGrid = nullptr;
    InputApproval* m_approval = nullptr;
};
