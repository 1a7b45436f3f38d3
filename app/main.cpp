#include "app/StartUp.h"
#include "app/WalkAgent.h"
#include "core/ui/QtTranslations.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileIcon.h"
#include "platform/ui/WorkRunner.h"
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// The start check of the built program (VELBO_START_PROBE set): at the first
// modal window, or when the start has reached the message loop, the program
// writes its shown top-level windows to standard output, one line each
// ("window <name>", a message box with "message <text>"), and ends with 0.
// VELBO_START_PROBE=window reports already at the first showing of a main
// window (the start's first window; the start bench ends there).
class StartProbe : public QObject {
public:
    static bool Wanted() { return !qEnvironmentVariableIsEmpty("VELBO_START_PROBE"); }
    static bool AtFirstWindow() { return qEnvironmentVariable("VELBO_START_PROBE") == QLatin1String("window"); }

    StartProbe() { qApp->installEventFilter(this); }

    static void Report()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(w))
                std::printf("message %s\n", box->text().toUtf8().constData());
            else
                std::printf("window %s\n", (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                        : w->objectName()).toUtf8().constData());
        }
        std::fflush(stdout);
        ReleaseInstanceLock(); // the next start finds no lock left behind
        std::_Exit(0);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && (w->isModal() || qobject_cast<QDialog*>(w) || (AtFirstWindow() && qobject_cast<QMainWindow*>(w))))
                QTimer::singleShot(0, [] { Report(); }); // once the window's own loop runs
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    rt::UseProgramFonts(); // before the fonts are first read
    QApplication app(argc, argv);
    rt::InitApp();
    // The program's icon (icons/app/ of the program folder) on every window,
    // its pictures read when the window system first asks for one.
    QList<ui::IconFile> iconFiles;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        iconFiles.append({QSize(size, size), rt::App().Path + QStringLiteral("/icons/app/%1x%1.png").arg(size)});
    app.setWindowIcon(ui::IconFromFiles(iconFiles));
    // Qt's own texts in Chinese from the first window on; the start switches
    // to the interface language of the settings once it has read them.
    InstallQtTranslations(QStringLiteral("zh_CN"));
    ui::InstallDialogs(ui::CreateQtDialogs());
    // Long work runs beside the window, with its progress dialog.
    ui::InstallWorkRunner(ui::CreateQtWorkRunner());
    // A walk script asks where the named controls stand (off unless the
    // environment names the agent's socket).
    const std::unique_ptr<WalkAgent> walkAgent = WalkAgent::FromEnvironment();
    QStringList args = app.arguments();
    args.removeFirst();
    SetCommandLine(args);
    std::unique_ptr<StartProbe> probe;
    if (StartProbe::Wanted())
        probe = std::make_unique<StartProbe>();
    // The splash window closes before the main window shows; that must not end the run.
    app.setQuitOnLastWindowClosed(false);
    Main();
    app.setQuitOnLastWindowClosed(true);
    if (probe)
        QTimer::singleShot(0, [] { StartProbe::Report(); });
    const int rc = app.exec();
    ReleaseInstanceLock(); // while the application object still exists
    return rc;
}
