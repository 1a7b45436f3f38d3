/*
 * Keeps the run's one service registry, command table and list of module names, and fills them in
 * two passes over the modules. Every Install is done before the first Commands call, so a Commands
 * body can look up services of a module further down the list. Each module writes its commands
 * into a table of its own, from which they are copied one at a time so that refusals can be
 * gathered.
 */
#include "core/Module.h"
#include "core/ErrorLog.h"

namespace {
QStringList& moduleNames()
{
    static QStringList names;
    return names;
}
} // namespace

Result CommandTable::Add(int id, Handler run, Need need, const QString& module)
{
    const QString owner = module.isEmpty() ? m_current : module;
    if (const auto it = m_entries.find(id); it != m_entries.end())
        return Result::Fail(QStringLiteral("命令 %1 已由模块 %2 登记，模块 %3 不能再登记").arg(id).arg(it->second.module, owner));
    m_entries[id] = Entry{std::move(run), need, owner};
    return Result::Ok();
}

void CommandTable::SetIcon(int id, const QString& iconName)
{
    if (const auto it = m_entries.find(id); it != m_entries.end())
        it->second.icon = iconName;
}

const CommandTable::Entry* CommandTable::Find(int id) const
{
    const auto it = m_entries.find(id);
    // Map nodes do not move, so the pointer outlives later calls of Add; Clear ends it.
    return it == m_entries.end() ? nullptr : &it->second;
}

QList<int> CommandTable::Ids() const
{
    QList<int> ids;
    for (const auto& [id, entry] : m_entries)
        ids << id;
    return ids;
}

Services& InstalledServices()
{
    static Services services;
    return services;
}

CommandTable& InstalledCommands()
{
    static CommandTable table;
    return table;
}

Result InstallModules(const QList<Module*>& modules)
{
    for (Module* m : modules) {
        m->Install(InstalledServices());
        moduleNames() << m->Name();
    }
    // Add refuses a taken identifier; the refusals are collected here.
    QStringList refused;
    for (Module* m : modules) {
        CommandTable counting;
        // The name is set on this table only; e->module carries it into the shared one.
        counting.SetCurrentModule(m->Name());
        m->Commands(counting);
        for (const int id : counting.Ids()) {
            const CommandTable::Entry* e = counting.Find(id);
            // The icon follows only an accepted command; otherwise it would replace the picture of
            // the first owner.
            if (const Result r = InstalledCommands().Add(id, e->run, e->need, e->module); !r)
                refused << r.reason;
            else
                InstalledCommands().SetIcon(id, e->icon);
        }
    }
    if (refused.isEmpty())
        return Result::Ok();
    const QString why = refused.join(QStringLiteral("; "));
    WriteErrorLog("mdlModule", QStringLiteral("InstallModules"), QString(), why);
    return Result::Fail(why);
}

QStringList InstalledModules() { return moduleNames(); }

void UninstallModules()
{
    InstalledServices().Clear();
    InstalledCommands().Clear();
    moduleNames().clear();
}
