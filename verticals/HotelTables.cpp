/*
 * Probes whether an open set has the hospitality schema, hands a set that lacks it to the shared
 * schema upgrade, and fills the rate kinds read through gdicRateType. The probe function is itself
 * passed to the upgrade as its test. The rate list is shared state, so it holds the kinds of
 * whichever set was loaded last.
 */
#include "verticals/HotelTables.h"
#include "controls/ValueLists.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "verticals/SchemaUpgrade.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include <QDir>

// Where 1=0 returns no rows, so a probe costs little and tests only that the table or view and the
// named columns can be read. The first probe that fails ends the test with false.
bool HasHotelTables(db::Connection& c)
{
    // The last piece of each kind the schema adds: tables, the views, the
    // receipt's new columns and the analyses' work tables.
    for (const char* probe :
         {"Select ID, PriceBed From Hotel Where 1=0", "Select ID From CY_Table Where 1=0", "Select ID From YL_Hotel Where 1=0",
          "Select ID From YL_SP Where 1=0", "Select ID, RelBillCode From Hotel_BKKD Where 1=0",
          "Select ID, JSMinutes, HourJF, XQDate From Hotel_XFMX Where 1=0", "Select ID, RZState, RelBillCode From v_HotelXF Where 1=0",
          "Select ID From v_Hotel Where 1=0", "Select ID From v_YL_SP Where 1=0",
          "Select Custom5, RelBillCode From Hotel_SFB Where 1=0", "Select ID From Hotel_YJGL Where 1=0",
          "Select ID From Hotel_Order Where 1=0", "Select ID From Hotel_YDGL Where 1=0", "Select ID From YL_JS Where 1=0",
          "Select SumPricePre From Anly_Hotel_Year Where 1=0"})
        if (!c.OpenRecordset(QString::fromLatin1(probe)))
            return false;
    return true;
}

Result UpgradeHotelTables(db::Connection& c, const QString& schemaFile)
{
    return UpgradeSchemaTables(c, schemaFile, HasHotelTables, QStringLiteral("客房餐饮的表或字段"));
}

QString HotelSchemaFile()
{
    return QDir(DataRoot()).filePath(QStringLiteral("Data/pgsql/hotel/schema.sql"));
}

Result LoadHotelRateTypes(db::Connection& c)
{
    QList<RateTypeItem> items;
    const db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select D.Name, D.Data From Pub_TypeDetail AS D Inner Join Pub_TypeList AS L On L.ID = D.ObjID "
                       "Where L.Code = ? Order By D.OrderNo, D.ID"),
        QVariantList{QStringLiteral("RateType")});
    if (!rs) {
        // Emptied on failure too, so the kinds of a set loaded earlier cannot be taken for this
        // one's.
        gdicRateType().clear();
        return Result::Fail(c.LastError());
    }
    for (; !rs->Eof(); rs->MoveNext())
        items.append({rs->Text(QStringLiteral("Name")), int(rt::Val(rs->Text(QStringLiteral("Data"))))});
    gdicRateType() = items;
    return Result::Ok();
}
