/*
 * Forwards the import and export commands to function objects held in one process-wide set, and
 * shows the not-built message for a command whose function is empty.
 */
#include "controls/forms/ListImport.h"
#include "core/NotBuilt.h"
#include <utility>

namespace {
// Created on first use with empty functions, so the commands can be called before anything is
// installed.
ListImportTools& Tools()
{
    static ListImportTools tools;
    return tools;
}
} // namespace

// The whole set is replaced, not merged; keeping the returned one lets a caller put it back later.
ListImportTools InstallListImportTools(ListImportTools tools) { return std::exchange(Tools(), std::move(tools)); }

const ListImportTools& InstalledListImportTools() { return Tools(); }

void ListImportProp(forms::Form* form, long listNo, long gridType, const QString& navTable, const QString& table,
                    grid::GridModel* grid, const QString& caption)
{
    if (Tools().importProp)
        Tools().importProp(form, listNo, gridType, navTable, table, grid, caption);
    else
        ShowNotBuilt(QStringLiteral("导入"));
}

void ListImportTree(forms::Form* form, long listNo, long gridType, const QString& navTable, const QString& table,
                    tree::TreeModel* tree, const QString& caption)
{
    if (Tools().importTree)
        Tools().importTree(form, listNo, gridType, navTable, table, tree, caption);
    else
        ShowNotBuilt(QStringLiteral("导入"));
}

void ListExport(forms::Form* form, grid::GridModel* grid, const QString& caption)
{
    if (Tools().exportGrid)
        Tools().exportGrid(form, grid, caption);
    else
        ShowNotBuilt(QStringLiteral("导出"));
}
