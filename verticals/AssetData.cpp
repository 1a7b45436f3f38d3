#include "verticals/AssetData.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "verticals/SchemaUpgrade.h"
#include <QDir>

bool HasAssetTables(db::Connection& c)
{
    // The last piece of each kind the schema adds: a table of its own, a
    // column of a sheet's lines, and the register's state.
    for (const char* probe :
         {"Select ID From Equip_TJD Where 1=0", "Select ID From Equip_WX Where 1=0", "Select ID From Equip_BF Where 1=0",
          "Select SumPrice, Memo From Equip_IOD Where 1=0", "Select DelReason, Memo From Equip_FS Where 1=0",
          "Select UseState, BookInDate From EquipMent Where 1=0", "Select JCState, BillDate From Equip_ZCIO Where 1=0",
          // The day counts: the month row's columns, the quarter and year rows.
          "Select XCWHDays, TJDate From Equip_TJD Where 1=0", "Select ID From Equip_TJS Where 1=0",
          "Select ID From Equip_TJY Where 1=0", "Select DateN From Equip_YX Where 1=0",
          "Select WXType From Equip_WX Where 1=0",
          // The batches of printed asset documents and the inspection records.
          "Select ID, CWCode From Equip_LSM Where 1=0", "Select RelID From Equip_JYJLD Where 1=0"})

        if (!c.OpenRecordset(QString::fromLatin1(probe)))
            return false;
    return true;
}

Result UpgradeAssetTables(db::Connection& c, const QString& schemaFile)
{
    return UpgradeSchemaTables(c, schemaFile, HasAssetTables, QStringLiteral("设备单据的表或字段"));
}

QString AssetSchemaFile()
{
    return QDir(DataRoot()).filePath(QStringLiteral("Data/pgsql/equipment/schema.sql"));
}
