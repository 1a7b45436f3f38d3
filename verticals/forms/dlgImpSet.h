#pragma once
// The payroll import selection ("工资帐套导入设置"): a payroll account set
// (cmbZT), one of its periods (cmbGZZT) and, in the item grid, the account
// set's wage items (TypeF 0) with their IsUse ticks. Init(grid type) before it
// loads: the grid type gives the item grid's columns and names the stored
// window place. 确定 needs a period ("请选择要导入的工资帐套！"); it sets mRet 1
// and mlngGZZTID and hides the dialog, the ticks left in grdPage for the
// caller. 取消 sets mRet 2 and closes it. Nothing is written to the database;
// the account-set choice is kept under "dlgImpSetcmbZT".
#include "platform/forms/Form.h"

namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; }

class dlgImpSet : public forms::Form {
    Q_OBJECT
public:
    explicit dlgImpSet(QWidget* parent = nullptr);
    ~dlgImpSet() override;

    void Init(long lGridType) { m_gridType = lGridType; }

    long mRet = 0;
    long mlngGZZTID = 0;

    forms::Label* lblZT = nullptr;
    forms::ComboBox* cmbZT = nullptr;
    forms::Label* lblGZZT = nullptr;
    forms::ComboBox* cmbGZZT = nullptr;
    forms::Label* lblItems = nullptr;
    grid::GridModel* grdPage = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;

    // By key in lower case: ok; exit or cancel.
    void RunCommand(const QString& key);
    // 2 tick every item, 3 clear every tick, 4 column settings.
    void PopupCommand(int id);

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmbZT_Click();
    void grdPage_MouseDown(int button, int shift, double x, double y);
    QString placeName() const { return QString::number(m_gridType); }

    long m_gridType = 0;
    grid::GridView* m_view = nullptr;
};
