// The least a Qt Widgets program does before its first window: the
// application object, a main window with a menu bar and a status bar, shown.
// At its first showing (once the event loop has taken it) the program ends,
// as the program's start check does (VELBO_START_PROBE=window).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>

namespace {
class EndAtShow : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    EndAtShow end;
    app.installEventFilter(&end);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("plain"));
    w.menuBar()->addMenu(QStringLiteral("文件"));
    w.statusBar()->addWidget(new QLabel(QStringLiteral("就绪")));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
