#include "accounts/DbVersion.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <cmath>
#include <limits>

namespace {

// The whole number nearest to a field value (halves to even); 0 for a value
// that is no number or lies outside the 32-bit range.
int wholeNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || !rt::IsNumeric(v))
        return 0;
    try {
        const double r = rt::Round(rt::CDbl(v));
        if (!std::isfinite(r) || r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min())
            return 0;
        return int(r);
    } catch (const rt::Error&) {
        return 0;
    }
}

} // namespace

int GetDBVer(db::Connection* conn)
{
    int ver = 0;
    if (conn) {
        try {
            db::RecordsetPtr rs =
                conn->OpenRecordset(QStringLiteral("Select * From Sys_DBInfo  Where DBVer=(select Max(DBVer) from Sys_DBInfo)"), 300);
            if (rs && !rs->Eof() && rs->HasField(QStringLiteral("DBVer")))
                ver = wholeNumber(rs->Value(QStringLiteral("DBVer")));
        } catch (const std::exception&) {
            ver = 0;
        }
    }
    DataVersion().DBVer = ver;
    if (ver >= 15)
        ParmSet().UsePermGroup = 1;
    return ver;
}
