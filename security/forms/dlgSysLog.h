#pragma once
// The system log viewer: the rows of Sys_Log between two dates, newest
// first, at most the chosen number; administrators delete selected rows or
// export the list. Init(grid type) before it is shown; its openers pass 110.
// The list loads when the window opens and on 刷新 only. The chosen number of
// rows is kept in the setting "SysLogRsCount" when the window closes.
#include "platform/forms/Form.h"

namespace grid { class GridModel; class GridView; }
namespace cmdbars { class Toolbar; class ToolbarButton; }

class dlgSysLog : public forms::Form {
    Q_OBJECT
public:
    // The one shared instance.
    static dlgSysLog* instance();

    explicit dlgSysLog(QWidget* parent = nullptr);
    ~dlgSysLog() override;

    void Init(long lGridType);

    long mlngGridType = 0;
    QString mstrTableName;

    forms::Frame* frameSql = nullptr;
    forms::DTPicker* dtpStart = nullptr;
    forms::DTPicker* dtpEnd = nullptr;
    forms::ComboBox* cmbRsCount = nullptr;
    grid::GridModel* grdPage = nullptr;
    cmdbars::Toolbar* tbrTop = nullptr;

    // A tool-bar command by key (compared in lower case): refresh, delete,
    // export (or excel), exit.
    void RunCommand(const QString& key);
    // A pop-up entry: 1 delete, 2 export, 3 column settings.
    void PopupCommand(int id);

private:
    void Form_Load();
    void Form_Unload(int& cancel);
    void tbrTop_ButtonClick(cmdbars::ToolbarButton* button);
    void grdPage_MouseDown(int button, int shift, double x, double y);
    void LoadSysLog();
    void ShowPopupMenu(long lType);
    void DeleteRows();
    void ExportRows();

    grid::GridView* m_view = nullptr;
};
