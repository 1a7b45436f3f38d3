#pragma once
// Modules: how a business folder plugs its windows, hooks and commands into
// the program without the start sequence or the main window naming them.
//
// Each business folder that has something to plug in keeps one registration
// in its forms/ folder (forms/Module.h), a Module. The start sequence holds
// the one list of them (app/Modules.cpp), lowest layer first, and installs
// them once: Install of every module, then Commands of every module.
//
//   Install(Services&)   installs the hooks of lower folders this folder
//                        fills (the code pick list, the pop-up cell editor,
//                        the goods line of grid rows …) and provides the
//                        services other code finds in the registry: the
//                        windows of core/ui/ModuleWindows.h this folder builds.
//                        A module installs only what its own folder owns.
//   Commands(CommandTable&) adds the handlers of the menu commands whose
//                        windows or actions belong to this folder.
//
// Services: one object per service type; providing a type again replaces the
// one before (a test puts a recorder in its place that way), null takes it
// away. The registry does not own what it holds: a module keeps its services
// for the run. Find gives null for a type nobody provided; the caller then
// uses its stand-in (for windows: core/ui/ModuleWindows.h, which says that the
// module is not built).
//
// CommandTable: a command identifier leads to one handler. Adding an
// identifier that is taken already fails (Result with the two module names)
// and keeps the first handler: two modules never share a command. A handler
// marked NeedsOpenSet runs only with an account set open and an operator
// logged in; otherwise whoever runs it tells the operator (the command router
// does, with the text of the account-set opening). The handler gets the
// identifier, the caption of the menu entry or button (some commands mean
// another window by another caption), the session and the window that owns
// what it shows (the main window). Handlers carry errors out as exceptions;
// the caller logs them as for any other command.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>

class QWidget;
class Session;

class Services {
public:
    template <class T>
    void Provide(T* service)
    {
        if (service)
            m_items[std::type_index(typeid(T))] = service;
        else
            m_items.erase(std::type_index(typeid(T)));
    }
    template <class T>
    T* Find() const
    {
        const auto it = m_items.find(std::type_index(typeid(T)));
        return it == m_items.end() ? nullptr : static_cast<T*>(it->second);
    }
    void Clear() { m_items.clear(); }

private:
    std::map<std::type_index, void*> m_items;
};

// What a command handler is given.
struct CommandCall {
    int id = 0;
    QString caption;
    Session& session;
    QWidget* owner = nullptr;
};

class CommandTable {
public:
    using Handler = std::function<void(const CommandCall&)>;
    enum Need { Nothing = 0, NeedsOpenSet = 1 };

    struct Entry {
        Handler run;
        Need need = Nothing;
        QString module;
        QString icon; // the picture's name in the program's icon theme; empty: none of its own
    };

    // The handler of id for the module named; fails when id is taken.
    Result Add(int id, Handler run, Need need = Nothing, const QString& module = {});
    // The picture of a command the module adds to a menu (the name of an
    // icon of the program's theme, listed in the module's *IconTable.h so the
    // build copies it); the main window shows it beside the entry. No effect
    // for an identifier not added.
    void SetIcon(int id, const QString& iconName);
    // The entry of id; null when no module serves it.
    const Entry* Find(int id) const;
    QList<int> Ids() const;
    void Clear() { m_entries.clear(); }

    // The module name Add uses when it is given none (InstallModules sets it
    // around each module's Commands).
    void SetCurrentModule(const QString& name) { m_current = name; }

private:
    std::map<int, Entry> m_entries;
    QString m_current;
};

class Module {
public:
    virtual ~Module() = default;
    // A short name of the folder it registers ("bills", "security" …).
    virtual QString Name() const = 0;
    virtual void Install(Services&) {}
    virtual void Commands(CommandTable&) {}
};

// The registry and the command table of the run.
Services& InstalledServices();
CommandTable& InstalledCommands();

// Installs the modules in the order given into the run's registry and table:
// Install of each, then Commands of each. A command two modules claim keeps
// the first handler; the refusal is written to the error log (module
// "mdlModule") and named in the result, the other modules are installed all
// the same. The names of the installed modules are kept (InstalledModules).
Result InstallModules(const QList<Module*>& modules);
QStringList InstalledModules();
// Forgets every service, command and module name (tests).
void UninstallModules();
