#pragma once
// The records' module: the batch edit dialog of the grids, the windows of the
// master-data browse form and the type-list editors (stand-ins until they are
// built), the record additions and changes of other modules through the
// record operations (records/RecordOpsEdit.h: the operation's right, then the
// record input form, whose stand-in says it is not built yet), and the menu
// commands that open them: the persons, employees,
// members and counterparts, rooms, technicians, stock-count objects, the
// type lists, the translation list and the equipment records.
#include "core/Module.h"

class RecordsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("records"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};
