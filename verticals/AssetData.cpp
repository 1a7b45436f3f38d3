#include "verticals/AssetData.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include <QDir>
#include <QFile>

bool HasAssetTables(db::Connection& c)
{
    // The last piece of each kind the schema adds: a table of its own, a
    // column of a sheet's lines, and the register's state.
    for (const char* probe :
         {"Select ID From Equip_TJD Where 1=0", "Select ID From Equip_WX Where 1=0", "Select ID From Equip_BF Where 1=0",
          "Select SumPrice, Memo From Equip_IOD Where 1=0", "Select DelReason, Memo From Equip_FS Where 1=0",
          "Select UseState, BookInDate From EquipMent Where 1=0", "Select JCState, BillDate From Equip_ZCIO Where 1=0"})
        if (!c.OpenRecordset(QString::fromLatin1(probe)))
            return false;
    return true;
}

Result UpgradeAssetTables(db::Connection& c, const QString& schemaFile)
{
    if (HasAssetTables(c))
        return Result::Ok();
    QFile f(schemaFile);
    if (!f.open(QIODevice::ReadOnly))
        return Result::Fail(QStringLiteral("无法读取 %1").arg(QDir::toNativeSeparators(schemaFile)));
    for (const QString& st : db::SplitSchema(QString::fromUtf8(f.readAll())))
        c.TryExecute(st);
    if (!HasAssetTables(c))
        return Result::Fail(QStringLiteral("帐套缺少设备单据的表或字段：%1").arg(c.LastError()));
    return Result::Ok();
}

QString AssetSchemaFile()
{
    return QDir(DataRoot()).filePath(QStringLiteral("Data/pgsql/equipment/schema.sql"));
}
