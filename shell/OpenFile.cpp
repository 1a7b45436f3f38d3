// Opening an account set in the main window: the engine connects the set
// (the default one when none is open), lets the operator log in and loads
// what the work needs; the main window then shows the set and the user,
// opens the workspace in its client area and starts the minute timer.
#include "accounts/OpenSet.h"
#include "accounts/forms/dlgLogin.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "shell/frmDocument.h"
#include "shell/frmMain.h"
#include <QLayout>

bool frmMain::OpenFile()
{
    try {
        // A set connected before without a login (the operator cancelled it):
        // nothing opens for work until somebody logs in to it.
        if (db::Connection* set = gDbAdo(); set && set->IsOpen() && !LoginUser().LoggedIn && !ShowLogin(set)) {
            mblnDBOpened = false;
            return false;
        }
        const Result r = OpenAccountSet([](db::Connection* set) { return ShowLogin(set); });
        if (!r.ok) {
            // A connection that failed, or a login the operator cancelled,
            // leaves the set unopened: the next attempt connects and asks again.
            if (!r.reason.isEmpty())
                ui::MsgBox(r.reason, ui::vbExclamation);
            if (!gDbAdo() || !gDbAdo()->IsOpen())
                mblnDBOpened = false;
            return false;
        }
        mblnDBOpened = true;
        // The session's announcement has written the panels and the caption.
        ShowSetInfo();
        ShowWorkspace();
        m_timUpdate->start();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("OpenFile"));
    }
    return false;
}

void frmMain::ShowWorkspace()
{
    if (Workspace())
        return; // opening another set shows it in the same workspace
    if (m_doc)
        m_doc->deleteLater(); // a workspace unloaded before
    auto* doc = new frmDocument(m_client);
    doc->setWindowFlags(Qt::Widget);
    m_client->layout()->addWidget(doc);
    m_doc = doc;
    doc->Show(forms::vbModeless, this);
}
