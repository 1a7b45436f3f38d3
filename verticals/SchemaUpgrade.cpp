/*
 * Runs a schema file's statements only when the probe finds tables missing, then probes again to
 * decide the result.
 */
#include "verticals/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include <QDir>
#include <QFile>

Result UpgradeSchemaTables(db::Connection& c, const QString& schemaFile, bool (*present)(db::Connection&),
                           const QString& missing)
{
    if (present(c))
        return Result::Ok();
    QFile f(schemaFile);
    if (!f.open(QIODevice::ReadOnly))
        return Result::Fail(QStringLiteral("无法读取 %1").arg(QDir::toNativeSeparators(schemaFile)));
    // Single failures are ignored because statements for existing objects are expected to fail;
    // only the second probe counts.
    for (const QString& st : db::SplitSchema(QString::fromUtf8(f.readAll())))
        c.TryExecute(st);
    if (!present(c))
        return Result::Fail(QStringLiteral("帐套缺少%1：%2").arg(missing, c.LastError()));
    return Result::Ok();
}
