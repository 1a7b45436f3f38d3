#pragma once
// The payroll period window: the periods (GZ_GZZT) of the payroll account
// set chosen in cmbZT, in grid type 8001, and the commands on them.
//
// Init(0) opening mode (caption "打开"): 打开 hands the chosen period back
// (ModalResult 1, FileName, mlngGZZTID, mlngIsJZ) and hides the window, after
// topping its sheet up with the account set's missing employees when the
// operator agrees; 取消 closes; a double click opens. Init(1) month-end mode
// (caption "月末处理", the main window's command): 结账 and 反结账 close and
// reopen the selected periods, QQDays is edited in its cell (a number,
// written at once), the pop-up makes the current period the account set's
// default or clears that. 新建 (a month through the year-and-month picker, its
// sheet built from the account set's employees with the default period's
// values carried over) and 删除 (the selected periods and their sheets) are on
// the tool bar in both modes. The chosen account set is kept under
// "dlgWzdGZcmbZT" when the window closes.
#include "core/ui/ModuleWindows.h"
#include "platform/forms/Form.h"
#include <QList>

namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; }

class dlgWzdGZ : public forms::Form {
    Q_OBJECT
public:
    static dlgWzdGZ* instance();
    explicit dlgWzdGZ(QWidget* parent = nullptr);
    ~dlgWzdGZ() override;

    void Init(long lType) { m_type = lType; }
    long Mode() const { return m_type; }

    long ModalResult = 0;
    QString FileName;
    long mlngZTID = 0;
    long mlngGZZTID = 0;
    long mlngIsJZ = 0;

    forms::Label* lblZT = nullptr;
    forms::ComboBox* cmbZT = nullptr;
    grid::GridModel* grdPage = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;

    // A tool-bar command by key (compared in lower case; "del" is delete,
    // "exit" cancel).
    void RunCommand(const QString& key);
    // A pop-up entry: 1 column settings, 2 make default, 3 clear default.
    void PopupCommand(int id);
    void ShowPopupMenu(long iType);

    void ProcOpenFile();
    void ProcAddPeriod();
    void ProcDelPeriod();
    void ProcAuditPeriod(long flag);
    void ProcSetDftPeriod(long flag);
    // Builds a period's sheet afresh (what was entered in it is lost).
    Result InitGZZTInfo(long lGZZTID, long lZTID);

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void cmbZT_Click();
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void grdPage_DblClick();
    void grdPage_MouseDown(int button, int shift, double x, double y);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void LoadPeriods(long keepID = 0);
    long rowID(int row) const;
    QList<long> chosenIDs() const;
    void tell(const QString& proc, const Result& r);

    long m_type = 0;
    long mlngGridType = 8001;
    QString mstrTableName = QStringLiteral("GZ_GZZT");
    grid::GridView* m_view = nullptr;
};

// The window of the main window's command: the shared instance.
class WzdGZOfPayroll : public WzdGZWindow {
public:
    Result Init(long lType) override;
    void Show(int modal, QWidget* owner) override;
};
