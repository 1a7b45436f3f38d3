#pragma once
// The business analyses: builders that compute one family of analysis
// reports from the business tables of the open set and load the result into
// the report grid. The report window runs the builder of a report's grid
// type (the catalogue below) for every report of BuildType 1, through
// RunAnly; the bill form runs the stock-take base itself.
//
// A builder takes what the window hands over (AnlyArgs), reports failure as
// a Result and leaves its result in AnlyOutput. On a failure RunAnly clears
// the grid and the result, so that no stale rows stay on screen, and hands
// back the reason for the window to tell.
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include "reports/RptDefs.h"
#include "reports/RptParms.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

// Every value the report window hands a builder; each builder reads the
// ones it needs.
struct AnlyArgs {
    // The panel of the report's condition kind.
    QDateTime start, end;     // date range (kinds 0, 2, 3, 4)
    int year = 0;             // year box (kinds 1, 5, 6)
    int period = 0;           // the chosen period's item data; 0 none
    long conKind = -1;        // the report's condition kind (SqlConType): 1 months, 6 quarters in the period box
    // The condition pieces, values bound: the date piece followed by the
    // field pieces, and the field pieces alone (each beginning " And ").
    BoundSql sqlCon;
    BoundSql fieldSqlCon;
    QString projectName;      // of the "xmname" slot; empty none
    BoundSql rptQuery;        // the report's own final query with its conditions
    // The grouping columns: "CLCode,Unit,CLName,XHType " (with colour and
    // size "CLCode,Unit,CLName,XHType,Color,SizeEx "), then ",PiHao" with
    // batches. Select list, insert list and grouping alike.
    QString groupFields = QStringLiteral("CLCode,Unit,CLName,XHType ");
    // The options of the panel.
    bool xj = false;          // 显示小计
    bool zj = false;          // 显示总计
    bool sizeColor = false;   // 按颜色尺寸统计
    bool piHao = false;       // 按批号统计
    bool qmShowZero = false;  // 不显示期末数量为0的商品
    bool unitHB = false;      // units merged
    bool showZero = false;
    bool hideBF = false;      // 不显示报废资产
    int direction = 0;        // the direction or mode the grid type selects (catalogue)
    long gridType = 0;
    long reportId = 0;        // AnlyList.ID
    long tipDays = 30;        // reminder days
    QDate today;              // empty: the current date
    QDateTime now;            // empty: the present moment
    long userId = 0;          // the operator (names the work tables)
    QString dayTimeStart = QStringLiteral("00:00:00");

    QDate Today() const { return today.isValid() ? today : QDate::currentDate(); }
};

// What a builder leaves.
struct AnlyOutput {
    db::RecordsetPtr rs;      // the result rows (the window keeps them as the report's result)
    // A builder whose result the window opens and pages itself (the stock
    // ledger): the query of the rows in their order, and the same without
    // order for counting. pagedQuery empty: not paged by the window.
    BoundSql pagedQuery;
    BoundSql countQuery;
    db::RecordsetPtr header;  // the print-header rows (contract plans)
    // The grid was loaded by the builder (otherwise the window loads rs).
    bool gridLoaded = false;
    // The analysis values the builder leaves for the report's print (the
    // window's analysis dictionary; empty: none).
    RptParms parms;
};

using AnlyBuilder = Result (*)(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

// One grid type of the catalogue.
struct AnlyEntry {
    long gridType = 0;
    AnlyBuilder builder = nullptr; // null: see kind
    int direction = 0;
    QString status;           // the progress text (empty: none)
    QString name;             // the builder's procedure name (error log)
    // 0 a builder; 1 an empty builder (an empty grid); 2 a builder of another
    // module that is not built yet (its module name in status).
    int kind = 0;
    // A builder a module installed (InstallAnlyBuilder).
    bool moduleEntry = false;
};

// A module provides the builder of a grid type that the catalogue lists as
// another module's (kind 2): from then on the entry runs it (kind 0) under
// the given procedure name, with the given progress text (empty: the
// entry's own). False, and nothing changed, for a grid type the catalogue
// does not list as another module's or for a null builder. Installing
// again replaces the builder.
bool InstallAnlyBuilder(long gridType, AnlyBuilder builder, const QString& name, const QString& status = {});

// The entry of a grid type; nullptr for one the catalogue does not list.
const AnlyEntry* AnlyCatalogue(long gridType);
// Every grid type of the catalogue, ascending.
QList<long> AnlyGridTypes();

// The reason of a builder that is not built yet.
Result AnlyNotBuilt(const QString& what);

// Runs the builder of a.gridType (direction and grid type taken from the
// catalogue) with the progress on for its run. An empty builder empties the
// grid and the result. On a failure the grid keeps only its fixed rows, the
// result is cleared and the reason comes back (not told here); a grid type
// outside the catalogue fails with a reason as well.
Result RunAnly(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid);

// The grid keeps only its fixed rows.
void AnlyClearGrid(grid::GridModel* grid);
