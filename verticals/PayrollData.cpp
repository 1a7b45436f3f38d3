#include "verticals/PayrollData.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include <QDir>
#include <QFile>

bool HasPayrollTables(db::Connection& c)
{
    for (const char* probe :
         {"Select ID, Code, Name, OrderNo From GZ_ZTB Where 1=0", "Select ID, ObjID, TypeF, IsUse, IsSys From GZ_ZTDetail Where 1=0",
          "Select ID, ZTID, EmpID From GZ_ZTRYB Where 1=0", "Select ID, ZTID, GZYear, GZMonth, IsJZ, IsDft From GZ_GZZT Where 1=0",
          "Select ID, ObjID, EmpID From GZ_GZDetail Where 1=0"})
        if (!c.OpenRecordset(QString::fromLatin1(probe)))
            return false;
    return true;
}

Result UpgradePayrollTables(db::Connection& c, const QString& schemaFile)
{
    if (HasPayrollTables(c))
        return Result::Ok();
    QFile f(schemaFile);
    if (!f.open(QIODevice::ReadOnly))
        return Result::Fail(QStringLiteral("无法读取 %1").arg(QDir::toNativeSeparators(schemaFile)));
    for (const QString& st : db::SplitSchema(QString::fromUtf8(f.readAll())))
        c.TryExecute(st);
    if (!HasPayrollTables(c))
        return Result::Fail(QStringLiteral("帐套缺少工资的表：%1").arg(c.LastError()));
    return Result::Ok();
}

QString PayrollSchemaFile()
{
    return QDir(DataRoot()).filePath(QStringLiteral("Data/pgsql/payroll/schema.sql"));
}
