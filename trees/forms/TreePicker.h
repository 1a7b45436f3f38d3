#pragma once
// The program's picker service for the group-tree picker: SelectTreeNode
// opens the tree-node picker (dlgTree) modally over the main window on the
// open account set and hands the pick to the calling form. The other pickers
// keep the behaviour of the default service.
#include "controls/Pickers.h"

class TreePickerService : public PickerService {
public:
    // A new picker: Init (the set's connection, the form, the table, the
    // command identifier, the current group), SetAllRight, shown modally;
    // released when it closes.
    void SelectTreeNode(forms::Form* frm, int cmdID, int nodeID, const QString& table, int allRights) override;
};

// Installs the service (once; the start calls it).
void InstallTreePicker();
