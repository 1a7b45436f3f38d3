#pragma once
// Set-up shared by the main-window tests: the operator logged in, the login
// window answered, and the window service replaced for the length of a scope.
#include "accounts/forms/dlgLogin.h"
#include "core/Session.h"
#include "platform/forms/Form.h"
#include "shell/Openers.h"
#include <QString>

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

// Installs o as the window service; the one before comes back at the end.
struct OpenersScope {
    explicit OpenersScope(WindowOpeners* o) : before(InstallOpeners(o)) {}
    ~OpenersScope() { InstallOpeners(before); }
    WindowOpeners* before;
};

} // namespace shelltest
