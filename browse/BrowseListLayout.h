#pragma once
// The input and list layout of the groups of a browse list's group table
// (the group table's column GridType): the statement that gives the chosen
// groups a layout, and the layout designer's choice of a group layout,
// which the designer's window installs (until it is there the stand-in says
// the designer is not built yet and chooses nothing).
#include "core/Result.h"
#include <QString>
#include <functional>

class QWidget;
namespace db { class Connection; }

// What the designer is asked for a group's layout.
struct GroupLayoutAsk {
    long gridType = 0;    // the list's grid type (DBTblList entry)
    long softID = 0;      // the form's product or definition row
    long gridTypeOrg = 0; // the grid type before the definitions were read
    long current = 0;     // the group's layout now (0: none)
    QString groupName;
};

// Shows the designer over owner; true with *chosen the layout when the
// operator confirmed one.
using GroupLayoutChooser = std::function<bool(QWidget* owner, const GroupLayoutAsk& ask, long* chosen)>;
// Installs the chooser (empty: the stand-in again); returns the one before.
GroupLayoutChooser InstallGroupLayoutChooser(GroupLayoutChooser chooser);
bool ChooseGroupLayout(QWidget* owner, const GroupLayoutAsk& ask, long* chosen);

// Writes the layout into GridType of the group table: mode 0 the group
// current (nothing when it is below 0), mode 1 the groups of nodeIndexs
// ("3,5,8"), or every group when the list is empty. *rows counts the groups
// written.
Result SetGroupLayout(db::Connection& c, const QString& groupTable, long layout, int mode, long current,
                      const QString& nodeIndexs, int* rows = nullptr);
