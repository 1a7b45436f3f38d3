/*
 * Keeps one process-wide list of named page makers; registering, removing and listing work on it.
 */
#include "core/ui/OptionPages.h"
#include <QPair>

namespace {

QList<QPair<QString, OptionPageMaker>>& makers()
{
    static QList<QPair<QString, OptionPageMaker>> list;
    return list;
}

} // namespace

void AddOptionPage(const QString& name, OptionPageMaker maker)
{
    for (auto& m : makers())
        if (m.first == name) {
            // Replacing in place keeps the page's position in the option tree.
            m.second = std::move(maker);
            return;
        }
    makers().append(qMakePair(name, std::move(maker)));
}

void RemoveOptionPage(const QString& name)
{
    makers().removeIf([&](const QPair<QString, OptionPageMaker>& m) { return m.first == name; });
}

QList<OptionPageMaker> OptionPageMakers()
{
    QList<OptionPageMaker> out;
    // An empty maker stays registered but is skipped here.
    for (const auto& m : makers())
        if (m.second)
            out << m.second;
    return out;
}
