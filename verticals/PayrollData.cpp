/*
 * Tests a set for the payroll tables by trial queries and passes that test, with the schema file,
 * to the shared schema upgrade.
 */
#include "verticals/PayrollData.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "verticals/SchemaUpgrade.h"
#include <QDir>

bool HasPayrollTables(db::Connection& c)
{
    // Where 1=0 fetches no rows, so the probes also work on empty tables. Naming columns makes an
    // older table that lacks one of them count as missing.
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
    return UpgradeSchemaTables(c, schemaFile, HasPayrollTables, QStringLiteral("工资的表"));
}

QString PayrollSchemaFile()
{
    return QDir(DataRoot()).filePath(QStringLiteral("Data/pgsql/payroll/schema.sql"));
}
