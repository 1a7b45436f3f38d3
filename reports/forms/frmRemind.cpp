/*
 * Opens the report window for an ordinary report or in reminder mode, and remembers which window
 * served the reminder last. Both ways hand a ReportOpenCall to Open, which runs Init before the
 * setters because Init clears the debug flag, the reminder flag and the caption. The reminder way
 * refreshes the marks before it shows the window, since the window's load puts them into the tree
 * through the marker that InstallRemindMarks registers. Failed results and exceptions end in the
 * error log.
 */
#include "reports/forms/frmRemind.h"
#include "core/ErrorLog.h"
#include "core/ui/ModuleWindows.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include "platform/tree/TreeModel.h"
#include "reports/RptOpen.h"
#include "reports/RptRemind.h"
#include "reports/forms/frmReport.h"
#include <QPointer>

namespace {

QPointer<frmReport>& LastRemind()
{
    // The pointer turns null by itself when the window is deleted, so RemindWindow never follows a
    // dead one.
    static QPointer<frmReport> w;
    return w;
}

// Init and the setters of the call, then the modeless show over the main window.
Result Open(frmReport& w, const ReportOpenCall& c)
{
    const Result r = w.Init(c.anlyType, c.table, c.rptIndex, c.showNav);
    if (!r)
        return r;
    w.SetParm(c.showDebug);
    if (c.remind)
        w.SetRemindFlag();
    if (!c.caption.isEmpty())
        w.SetCaption(c.caption);
    w.Show(forms::vbModeless, ui::MainShell().OwnerWindow());
    return Result::Ok();
}

} // namespace

void ShowReportWindow(long lAnlyType, bool bShowNav)
{
    try {
        if (const Result r = Open(*frmReport::instance(), ReportOpening(lAnlyType, bShowNav)); !r)
            WriteErrorLog("mdlDoc", QStringLiteral("ShowReport"), QString(), r.reason);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlDoc", QStringLiteral("ShowReport"));
    }
}

void ShowRemindWindow()
{
    try {
        const std::optional<ReportOpenCall> call = RemindOpening();
        if (!call)
            return;
        Openers().UnloadDlg(QStringLiteral("frmReport"));
        frmReport* w = nullptr;
        // A form of that name but of another class casts to null, so the search goes on.
        for (forms::Form* f : forms::OpenForms())
            if (f->Name() == QLatin1String("frmReport"))
                if ((w = qobject_cast<frmReport*>(f)))
                    break;
        if (!w) {
            // A window of its own, gone when it closes (the shared one stays).
            w = new frmReport();
            // Deletion waits for the event loop, because the signal comes from the window itself.
            QObject::connect(w, &forms::Form::Unloaded, w, &QObject::deleteLater);
        }
        LastRemind() = w;
        // The reminders with rows are marked in its tree.
        if (const Result marks = UpdateRemindCount(0, QString()); !marks)
            WriteErrorLog("mdlDoc", QStringLiteral("ShowRemind"), QStringLiteral("UpdateRemindCount"), marks.reason);
        // Must come before the show: the load marks the tree only with this flag set, and Init
        // leaves the flag alone.
        w->SetClickSql();
        if (const Result r = Open(*w, *call); !r)
            WriteErrorLog("mdlDoc", QStringLiteral("ShowRemind"), QString(), r.reason);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlDoc", QStringLiteral("ShowRemind"));
    }
}

frmReport* RemindWindow()
{
    frmReport* w = LastRemind();
    return w && w->IsLoaded() ? w : nullptr;
}

void InstallRemindMarks()
{
    frmReport::SetRemindMarker([](frmReport& w) {
        const RemindMarks& marks = RunRemindMarks();
        if (!marks.Exists() || !w.treeGroup)
            return;
        for (int i = 1; i <= w.treeGroup->Nodes().Count(); ++i) {
            const tree::Node n = w.treeGroup->Nodes().Item(i);
            n.SetText(RemindMarkedText(marks, n.Key(), n.Text()));
        }
    });
}
