#pragma once
// The equipment services the record input form's field rules ask: the
// monthly statistics of one piece of equipment (running hours, days in use,
// days under repair ...). The equipment module installs them; until then a
// stand-in answers no value and writes one log line, and the rules leave
// their fields as they are.
#include "core/Result.h"
#include <QString>
#include <memory>
#include <optional>

namespace db { class Connection; }

class InputEquipment {
public:
    virtual ~InputEquipment() = default;
    // One month's statistic of the equipment by key (lower case:
    // "ljyzhours" the running hours of its running records other than
    // leaveOut, "yzhours", "sydays", "whdays" ...), stored into the
    // equipment's month row as it is computed. value stays empty when
    // there is nothing to give.
    virtual Result CalcEquipTJ(db::Connection& c, const QString& key, long equipID, int year, int month,
                               long leaveOut, std::optional<double>& value) = 0;
};

// The installed services (never null: the stand-in that logs).
InputEquipment& InputEquipmentServices();
// Installs the services (null: the stand-in again).
void InstallEquipmentServices(std::unique_ptr<InputEquipment> services);
