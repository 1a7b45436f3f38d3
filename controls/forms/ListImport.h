#pragma once
// The import and export commands of list windows that stand beside the
// import windows (io/forms) in the folder order and so cannot call them:
// the import windows' module installs them here at start. Until then (and
// in tests that install none) each answers that the window is not built.
#include <QString>
#include <functional>

namespace forms { class Form; }
namespace grid { class GridModel; }
namespace tree { class TreeModel; }

struct ListImportTools {
    // The import wizard over a list grid: form, list (owner of rows that
    // name none), grid type, navigation table, item table, grid, caption.
    std::function<void(forms::Form*, long, long, const QString&, const QString&, grid::GridModel*, const QString&)> importProp;
    // The same over a tree of a type list's items.
    std::function<void(forms::Form*, long, long, const QString&, const QString&, tree::TreeModel*, const QString&)> importTree;
    // The export dialog over a grid, the caption naming the file.
    std::function<void(forms::Form*, grid::GridModel*, const QString&)> exportGrid;
};

// Installs the tools; returns the ones before.
ListImportTools InstallListImportTools(ListImportTools tools);
const ListImportTools& InstalledListImportTools();

// The installed tools, or the not-built message.
void ListImportProp(forms::Form* form, long listNo, long gridType, const QString& navTable, const QString& table,
                    grid::GridModel* grid, const QString& caption);
void ListImportTree(forms::Form* form, long listNo, long gridType, const QString& navTable, const QString& table,
                    tree::TreeModel* tree, const QString& caption);
void ListExport(forms::Form* form, grid::GridModel* grid, const QString& caption);
