#pragma once
// The definition tables of the system database on a scratch database of
// either kind, without rows, and small row writers for the designer tests.
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace propstest {

// Loads the definitions' schema (GridList, GridDisp, OrderList, OrderField,
// DBTblList, DBTblField, the report lists) into c; the reason on failure.
inline QString MakeDefinitionTables(db::Connection& c)
{
    QTemporaryDir dir;
    const QString src = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/definitions/schema.sql");
    if (!QFile::copy(src, dir.filePath(QStringLiteral("schema.sql"))))
        return QStringLiteral("cannot copy ") + src;
    QDir(dir.path()).mkpath(QStringLiteral("rows"));
    return db::LoadDataSource(c, dir.path());
}

// A fresh database of the kind with the definition tables, owned by the
// caller (several data rows of one test function each get their own).
inline std::unique_ptr<db::Connection> FreshDefinitions(dbtest::Scratch& scratch, int kind)
{
    std::unique_ptr<db::Connection> c = scratch.make(kind);
    if (!c)
        return nullptr;
    const QString why = MakeDefinitionTables(*c);
    if (!why.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("definition tables: ") + why), __FILE__, __LINE__);
        return nullptr;
    }
    return c;
}

// Opens such a database as var, or ends the test function.
#define DEFS_OPEN(var, scratch, kind)                                           \
    std::unique_ptr<db::Connection> var##Owned = propstest::FreshDefinitions(scratch, kind); \
    if (!var##Owned) return;                                                    \
    db::Connection* var = var##Owned.get()

// A column definition of grid type gt.
struct Col {
    const char* key;
    const char* caption;
    int dataType = 8;
    int hidden = 0;
};

inline bool AddColumns(db::Connection& c, int gridType, std::initializer_list<Col> cols)
{
    int order = 0;
    for (const Col& col : cols) {
        ++order;
        if (!c.Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, DataType, IsHidden) "
                                      "Values (?, ?, ?, ?, ?, ?)"),
                       {gridType, order, QString::fromUtf8(col.key), QString::fromUtf8(col.caption), col.dataType,
                        col.hidden != 0}))
            return false;
    }
    return true;
}

// The rows of a statement as "a|b|c" texts (a Null as "<null>").
inline QStringList Rows(db::Connection& c, const QString& sql) { return dbtest::Rows(c, sql); }

} // namespace propstest
