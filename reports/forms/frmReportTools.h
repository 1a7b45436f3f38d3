#pragma once
// What the report window's tool bar and tree menu use of windows that stand
// above it (the export dialog, the group-tree editing dialogs): a module
// above both installs them at the start. Without them the window tells the
// operator that the command is not built yet.
#include <QString>
#include <functional>
#include <memory>

class QWidget;
class clsOrder;

namespace db { class Connection; }
namespace forms { class Form; }
namespace grid { class GridModel; }
namespace tree { class TreeModel; }

struct ReportWindowTools {
    // The export dialog and the export of a grid (form, grid, title).
    std::function<void(forms::Form*, grid::GridModel*, const QString&)> exportGrid;
    // The tree's group editing on its selected node, over the definitions
    // table named in the tree's tag: a new group beside it (mode 0) or under
    // it (mode 1); deleting it (member table, leaf allowed, root allowed);
    // a new name (member table, empty: none); one place up (0) or down (1).
    std::function<void(tree::TreeModel*, db::Connection*, int)> addGroup;
    std::function<void(tree::TreeModel*, db::Connection*, const QString&, bool, bool)> deleteGroup;
    std::function<void(tree::TreeModel*, db::Connection*, const QString&)> renameGroup;
    std::function<void(tree::TreeModel*, db::Connection*, int)> moveGroup;
    // A stored bill in a new bill form in view mode, modeless over owner
    // (the bill, its bill type, the command identifier of the type).
    std::function<void(const std::shared_ptr<clsOrder>&, long, long, QWidget*)> viewBill;
    // A material-issue bill made from the rows of a goods-use report grid
    // (its SumAmount and AvgPrice), opened for the operator.
    std::function<void(grid::GridModel*)> issueFromGrid;
};

// Replaces the installed tools (an empty member takes that one away).
void InstallReportWindowTools(ReportWindowTools tools);
const ReportWindowTools& InstalledReportWindowTools();
