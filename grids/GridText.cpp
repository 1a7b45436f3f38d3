/*
 * Builds the text of one record by walking the cached column definition of a grid type and reading
 * the record's field named by each column's key.
 */
#include "grids/GridText.h"

#include "core/ErrorLog.h"
#include "grids/GridDisp.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

QVariant GetTextFromRs(long gridType, db::Recordset& rs, long listMode)
{
    if (gridType == 0)
        return {};
    try {
        clsGridDisps* disps = gGridDisps();
        if (!disps)
            rt::Raise(rt::errObjectNotSet);
        auto disp = disps->ByType(int(gridType));
        if (!disp)
            rt::Raise(rt::errElementNotFound);
        // A cached definition may still have no columns; they are created before the loop relies
        // on Count.
        if (disp->Count() == 0)
            disp->CreatePage(int(gridType));
        // Tested after the lookup, so an unknown grid type is logged even when the record set is
        // empty.
        if (rs.RecordCount() < 1)
            return {};
        QString text;
        // Items count from 1 and the last is left out: a Count of 5 lists items 1 to 4.
        for (int i = 1; i <= disp->Count() - 1; ++i) {
            const clsGridCol& col = disp->Item(i);
            if ((col.Hidden && listMode != 1) || col.Key.toLower() == QLatin1String("groupname"))
                continue;
            if (col.Key == QLatin1String("Age"))
                continue;
            if (!rs.HasField(col.Key))
                continue;
            const QVariant v = rs.Value(col.Key);
            QString value;
            if (col.DataType == 7) {
                // A Null or empty date never reaches CDate; its line shows the caption with
                // nothing after it.
                if (v.isValid() && !v.isNull() && !rt::CStr(v).isEmpty())
                    value = rt::CDate(v).toString(QStringLiteral("yyyy-MM-dd"));
            } else {
                value = rt::CStr(v);
            }
            text += col.Caption + QStringLiteral(": ") + value + QStringLiteral("\r\n");
        }
        return text;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlJxc", QStringLiteral("GetTextFromRs"));
    }
    return {};
}
