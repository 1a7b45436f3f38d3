#pragma once
// The related-bill picker ("相关订单"): the earlier bills a bill being entered
// may take lines from, still open, narrowed by a date range, the bill man and
// up to six search fields of the list's grid type; below the list the lines
// of the current source bill. The caller calls Init (bill form), InitEx or
// InitRel (record input form), optionally SetRelOrderType, then shows the
// window modally. The picker writes nothing: the operator's choice goes to
// the caller's RelOrderHost (a caller without one receives nothing), and the
// window stays open so that several bills or lines can be taken.
//
// Commands: double-click on the list or the tool-bar "Insert" hands the
// selected bills to InsertRelOrderInfo; menu command 1 hands each selected
// bill to InsertMtlByRelOrder (production bills and the input form: as
// "Insert"); a double-click on the line pane or command 3 hands each
// selected line (goods lines: InsertMtlByRelOrder with the line, requisition
// rows: InsertFeeBySQD with the listed bill); 2 and 4 open the column
// settings; "Find" reloads the list with the search conditions.
//
// Errors of the commands are written to the error log under the procedure's
// name; what the caller took before stays.
#include "bills/order/RelPicker.h"
#include "platform/forms/Form.h"
#include <QString>

namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; }
namespace forms { class DTPicker; class ComboBox; class CheckBox; class Label; class Frame; class CommandButton; }
class RelOrderHost;

class dlgRelOrder : public forms::Form {
    Q_OBJECT
public:
    explicit dlgRelOrder(QWidget* parent = nullptr);
    ~dlgRelOrder() override;

    void Init(const QString& sVender, const QString& sCustromer, long lngOrderType, const QVariant& lngRelGridType,
              forms::Form* frmP);
    void InitEx(long lngOrderType, long lngRelOrderType, const QVariant& lngRelGridType, forms::Form* frmP);
    void InitRel(const QString& strTableRel, const QString& strDateCode, const QVariant& lngRelGridType,
                 forms::Form* frmP);
    void SetRelOrderType(long lngRelOrderType) { mlngRelOrderType = lngRelOrderType; }

    // The tool-bar commands by key (Insert, Find, Close) and the menu commands by Id.
    void RunCommand(const QString& key);
    void CmdBars_Execute(int id);
    // Lists the source bills with an extra condition (the Find condition).
    void LoadRelOrder(const SqlPiece& filter = {});
    // The lines of the list's current bill into the line pane.
    void LoadProp();
    // The Find condition of the search area.
    SqlPiece GetSqlCon();

    // What the picker holds (read by the caller and tests).
    QString Vender() const { return mstrVender; }
    QString Customer() const { return mstrCustomer; }
    long OrderType() const { return mlngOrderType; }
    long RelOrderType() const { return mlngRelOrderType; }
    long RelGridType() const { return mlngRelGridType; }
    long GridTypeProp() const { return mlngGridTypeProp; }
    QString TableRel() const { return mstrTableRel; }
    QString TableProp() const { return mstrTableProp; }
    QString DateCode() const { return mstrDateCode; }

    // ---- the controls ----
    cmdbars::Toolbar* tbrPropEx = nullptr;
    forms::Frame* frameSql = nullptr;
    forms::DTPicker* dtpStart[1] = {nullptr};
    forms::DTPicker* dtpEnd[1] = {nullptr};
    forms::ComboBox* cmbUserID = nullptr;
    forms::CheckBox* chkSqlLike = nullptr;
    forms::Frame* frameSQLCon = nullptr;
    forms::Label* lblField[6] = {};
    forms::ComboBox* cmbField[6] = {};
    forms::CommandButton* cmdField[6] = {};
    grid::GridModel* grdPage = nullptr;
    grid::GridModel* grdProp = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void InitDlg();
    void InitSqlCon(long gridType);
    SqlPiece GetFieldSql();
    void ShowPopupMenu(int kind);
    void ProcInsert();
    void ProcInsertRelOrder();
    void ProcInsertMtl();
    RelOrderHost* Caller() const;
    void layoutWidgets();

    forms::Form* mfrmCaller = nullptr;
    QString mstrVender;
    QString mstrCustomer;
    long mlngRelGridType = 0;
    long mlngOrderType = 0;
    long mlngRelOrderType = 0;
    QString mstrTableRel;
    QString mstrDateCode;
    QString mstrTableProp;
    long mlngGridTypeProp = 0;
    int mlngSqlLike = 0;
    QString mstrQualifier;

    QWidget* m_barView = nullptr;
    grid::GridView* m_pageView = nullptr;
    grid::GridView* m_propView = nullptr;
};
