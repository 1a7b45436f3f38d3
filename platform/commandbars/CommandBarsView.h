#pragma once
// The views of the command bars: the menu bar and the docked tool bars of a
// QMainWindow, the key bindings as window shortcuts, and the QMenu that shows
// pop-up bars. The views keep no state of their own: they rebuild from the
// model after it changes (once the event loop runs, or at once through
// Refresh) and hand every choice of the operator back to the model.
#include "platform/commandbars/CommandBars.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QShortcut;
class QToolBar;
class QWidget;

namespace cmdbars {

class CommandBarsView : public QObject {
    Q_OBJECT
public:
    // host: the window the bars belong to. On a QMainWindow the menu bar and
    // the docked tool bars are shown; on any window the key bindings work.
    CommandBarsView(CommandBars* model, QWidget* host);
    ~CommandBarsView() override;

    CommandBars* model() const { return m_model; }
    // Rebuilds menus, tool bars and shortcuts from the model now.
    void Refresh();
    QMenuBar* menuBar() const;
    // The tool bars shown, in bar order.
    QList<QToolBar*> toolBars() const;
    // The first action that shows a control on the menu bar or a tool bar
    // (entries of menus exist only while the menu is open).
    QAction* actionFor(const CommandBarControl* control) const;
    // Interval of the idle tick that asks Update for the docked controls; 0 stops it.
    void setIdleInterval(int ms);

private:
    struct Shown {
        const CommandBarControl* control;
        QPointer<QAction> action;
        bool visible;
        bool beginGroup;
    };
    void scheduleRefresh();
    // The shown actions still match the model: no change of bars or
    // controls since the last rebuild (a removed control may be gone).
    bool live() const { return m_model && !m_pending; }
    void controlChanged(CommandBarControl* control);
    void buildMenuBar(QMainWindow* window);
    void buildToolBars(QMainWindow* window);
    void buildShortcuts();
    QAction* addButton(QToolBar* bar, CommandBarControl* control);
    // Asked by the actions and menus before they use a control; false also
    // once the view itself is gone (the bars it built may outlive it).
    std::function<bool()> aliveCheck();
    QPointer<CommandBars> m_model;
    QPointer<QWidget> m_host;
    QPointer<QMenuBar> m_filledMenuBar;
    bool m_pending = false;
    QTimer m_idle;
    std::vector<Shown> m_shown;
    std::vector<QPointer<QToolBar>> m_toolBars;
    std::vector<QPointer<QMenu>> m_menus;
    std::vector<QPointer<QShortcut>> m_shortcuts;
};

// Fills a menu with the visible controls of a bar: separators before group
// starts, sub-menus for pop-up controls (their Update is raised as they open).
// With executeOnTrigger a chosen entry raises Execute through the model;
// without, the caller reads the chosen control from the action's data
// (ControlOfAction). live, when given, is asked before every use of a
// control: false once the bars changed and the menu is about to be rebuilt.
void FillMenu(QMenu* menu, CommandBar* bar, bool executeOnTrigger, const std::function<bool()>& live = {});
CommandBarControl* ControlOfAction(const QAction* action);

// The QMenu presenter of pop-up bars (installed by default).
std::unique_ptr<PopupPresenter> CreateQtPopupPresenter();

} // namespace cmdbars
