#include "core/start/StartUp.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    rt::InitApp();
    ui::InstallDialogs(ui::CreateQtDialogs());
    QStringList args = app.arguments();
    args.removeFirst();
    SetCommandLine(args);
    // The splash window closes before the main window shows; that must not end the run.
    app.setQuitOnLastWindowClosed(false);
    Main();
    app.setQuitOnLastWindowClosed(true);
    return app.exec();
}
