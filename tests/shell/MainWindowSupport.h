#pragma once
// Set-up shared by the main-window tests: the operator logged in, the login
// window answered, the default set in a folder of the test, and the window service replaced for the length of a scope.
#include "accounts/forms/dlgLogin.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/runtime/App.h"
#include "platform/forms/Form.h"
#include "core/ui/ModuleWindows.h"
#include <QString>
#include <QTemporaryDir>

namespace shelltest {

// The operator as logged in (no login record is written).
inline void LogIn(const QString& name = QStringLiteral("Admin"), long id = 2)
{
    LoginUser().UserName = name;
    LoginUser().UserID = id;
    LoginUser().LoggedIn = true;
}

// Answers the login window f: Admin with an empty password, then OK.
inline void LogInAsAdmin(forms::Form& f)
{
    auto& dlg = static_cast<frmLogin&>(f);
    dlg.cmbUserID->SetText(QStringLiteral("Admin"));
    dlg.txtPwd->SetText(QString());
    dlg.cmdOK->OperatorClick();
}

// The default set of this computer goes to a folder of the test; the
// program's name is the one the default set is named after.
struct DefaultSetScope {
    DefaultSetScope()
    {
        SysSetting().DftPathWork = work.path();
        oldExe = rt::App().EXEName;
        rt::App().EXEName = QStringLiteral("velbo");
    }
    ~DefaultSetScope() { rt::App().EXEName = oldExe; }
    QTemporaryDir work;
    QString oldExe;
};

// Installs o as the window service; the one before comes back at the end.
struct OpenersScope {
    explicit OpenersScope(WindowOpeners* o) : before(InstallOpeners(o)) {}
    ~OpenersScope() { InstallOpeners(before); }
    WindowOpeners* before;
};

} // namespace shelltest
