#pragma once
// Set-up shared by the grid library's tests: a keyed grid of one caption row,
// the server kind passed over when no PostgreSQL server is named, a scratch
// set of either kind filled by a list of statements, and the grid definitions
// of the system database.
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTest>
#include <memory>

namespace gridtest {

// A grid with the caption rows, the row-number column and the given columns
// (key, data type).
inline void Shape(grid::GridModel& g, const QList<QPair<QString, int>>& cols, int fixedRows = 1)
{
    g.SetCols(int(cols.size()) + 1);
    g.SetFixedCols(1);
    g.SetRows(fixedRows);
    g.SetFixedRows(fixedRows);
    for (int i = 0; i < cols.size(); ++i) {
        g.SetColKey(i + 1, cols[i].first);
        g.SetColDataType(i + 1, cols[i].second);
    }
}

// True for the server kind when VELBO_TEST_PG names no server.
inline bool NoServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// The scratch database of the kind for this test function; nullptr, without
// a failure, for the server kind when no server is named.
inline db::Connection* OpenKind(dbtest::Scratch& scratch, int kind)
{
    return NoServer(kind) ? nullptr : scratch.open(kind);
}

// A fresh scratch database of the kind, filled by the statements, made the
// open set (the one before it closed first). False when it cannot be made or
// a statement fails.
inline bool OpenSetWith(dbtest::Scratch& scratch, int kind, const QStringList& statements)
{
    CurrentSession().Reset();
    std::unique_ptr<db::Connection> c = scratch.make(kind);
    if (!c)
        return false;
    for (const QString& s : statements)
        if (!c->Execute(s))
            return false;
    gDbAdoRef() = std::move(c);
    return true;
}

// For product 0: the system database of the program folder open and the
// grid definitions read from it. False when either fails.
inline bool OpenSystemGrids()
{
    SoftParm().SoftID = 0;
    if (!OpenDbSys())
        return false;
    InitGridDispFromDB();
    return gGridDisps() != nullptr;
}

} // namespace gridtest

// Ends the test function as skipped for the server kind when no server is
// named.
#define SKIP_WITHOUT_PG(kind)            \
    if (gridtest::NoServer(kind))        \
    QSKIP("VELBO_TEST_PG is not set")
