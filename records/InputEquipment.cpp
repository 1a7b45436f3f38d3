/*
 * Keeps one process-wide equipment service object, which starts as a fallback that logs and gives
 * no value. Installing another destroys the one before, so a reference taken earlier must not be
 * kept across an install.
 */
#include "records/InputEquipment.h"
#include "core/ErrorLog.h"

namespace {

class NoEquipment : public InputEquipment {
public:
    Result CalcEquipTJ(db::Connection&, const QString& key, long equipID, int year, int month, long,
                       std::optional<double>& value) override
    {
        // An empty value with an Ok result means there is nothing to write; callers do not see it
        // as a failure.
        value.reset();
        WriteErrorLog("InputEquipment", QStringLiteral("CalcEquipTJ"),
                      QStringLiteral("%1 equipment %2 %3-%4").arg(key).arg(equipID).arg(year).arg(month),
                      QStringLiteral("no equipment services installed"));
        return Result::Ok();
    }
};

std::unique_ptr<InputEquipment>& Installed()
{
    static std::unique_ptr<InputEquipment> services = std::make_unique<NoEquipment>();
    return services;
}

}  // namespace

InputEquipment& InputEquipmentServices() { return *Installed(); }

void InstallEquipmentServices(std::unique_ptr<InputEquipment> services)
{
    Installed() = services ? std::move(services) : std::make_unique<NoEquipment>();
}
