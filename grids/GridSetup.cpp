#include "grids/GridSetup.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "core/ui/Language.h"
#include "grids/GridDisp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "security/Permissions.h"
#include <QStringList>

namespace {

const char* const kModule = "mdlGridEx";

clsGridDisps& theCache()
{
    if (clsGridDisps* c = gGridDisps())
        return *c;
    return ResetGridDisps();
}

// Runs one step of a set-up; whatever it raises is passed over.
template <typename F>
void step(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
}

// The statement of the product's grid types, with the product identifiers of
// its list bound one by one.
QString gridListStatement(QVariantList* params)
{
    const SoftParmValues& p = SoftParm();
    if (p.SoftID == 0)
        return QStringLiteral("Select * From GridList   Order By GridType");
    QStringList marks;
    for (const QString& part : p.StrGridListIndex.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = part.trimmed();
        if (id.isEmpty())
            continue;
        *params << QVariant(qlonglong(rt::Val(id)));
        marks << QStringLiteral("?");
    }
    if (marks.isEmpty()) // no product listed: no grid type
        marks << QStringLiteral("Null");
    return QStringLiteral("Select * From GridList Where SoftID In (") + marks.join(QLatin1Char(',')) +
           QStringLiteral(") Order By GridType");
}

} // namespace

void InitGridDispFromDB()
{
    clsGridDisps& disps = ResetGridDisps();
    try {
        db::Connection* sys = gDbSys();
        if (!sys)
            rt::Raise(rt::errObjectRequired);
        QVariantList params;
        const QString sql = gridListStatement(&params);
        db::RecordsetPtr rs = sys->OpenRecordset(sql, params);
        if (!rs)
            rt::Raise(rt::errDatabase, sys->LastError());
        // A setting the table lacks (3265) or cannot give (381) is passed over.
        const auto number = [&](const char* field, auto apply) {
            try {
                apply(int(rt::Round(rt::Val(rs->Text(QString::fromLatin1(field))))));
            } catch (const rt::Error& e) {
                if (e.number() != rt::errItemNotFound && e.number() != rt::errBadIndex)
                    throw;
            }
        };
        for (; !rs->Eof(); rs->MoveNext()) {
            auto def = std::make_shared<clsGridDisp>();
            number("FixRows", [&](int v) { def->SetFixRows(v); });
            number("WordWrap", [&](int v) { def->SetWordWrap(v); });
            number("RowHeight", [&](int v) { def->SetRowHeightMin(v); });
            const int gridType = int(rt::Round(rt::Val(rs->Text(QStringLiteral("GridType")))));
            // A grid type listed twice ends the load here.
            disps.Add(std::move(def), clsGridDisps::KeyOf(gridType));
        }
        rs->Close();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("InitGridDispFromDB"), QString(), rt::Err().Description);
    }
}

bool GridInitByType(grid::GridModel* g, int gridType, bool caption, int permObj)
{
    if (gridType == 0 || !g)
        return false;
    clsGridDisps& disps = theCache();
    std::shared_ptr<clsGridDisp> def = disps.ByType(gridType);
    if (!def) {
        def = std::make_shared<clsGridDisp>();
        def->SetFixRows(1);
        def->SetRowHeightMin(300);
        disps.Add(def, clsGridDisps::KeyOf(gridType));
    }
    if (def->Count() == 0)
        def->CreatePage(gridType); // read again at every set-up while it has none
    step([&] { def->SetFixColWidth(0); });
    // A grid type whose columns cannot be read (no GridDisp rows, no system
    // database) leaves the grid with the columns its form gave it, instead
    // of taking them all away.
    if (def->Count() > 0)
        step([&] { def->LoadToGrid(g, caption); });
    step([&] { g->SetTag(QString::number(gridType)); });
    g->setProperty(kGridPermObjProperty, permObj);
    step([&] {
        SetFormLanguage(g, g->objectName() + QString::number(gridType), QStringLiteral("网格设置") + QString::number(gridType));
    });
    step([&] { GridHideCostCols(g, QStringLiteral("CostPrice")); });
    step([&] { GridHideCryptCols(g, gridType, permObj); });
    return def->Count() > 0;
}

void GridRefreshDisp(grid::GridModel* g, int gridType, int permObj)
{
    if (gridType == 0 || !g)
        return;
    clsGridDisps& disps = theCache();
    const QString key = clsGridDisps::KeyOf(gridType);
    disps.Remove(key);
    auto def = std::make_shared<clsGridDisp>();
    def->CreatePage(gridType);
    step([&] { def->SetRowHeightMin(g->RowHeightMin()); });
    step([&] { def->SetWordWrap(g->WordWrap() ? 1 : 0); });
    def->UpdateGridDispEx(g);
    step([&] { disps.Add(def, key); });
    def->SetSearchSqlString(QString());
    step([&] { GridHideCostCols(g, QStringLiteral("CostPrice")); });
    step([&] { GridHideCryptCols(g, gridType, permObj); });
}

void GridSaveColWidth(grid::GridModel* g, int gridType)
{
    if (gridType == 0 || !g)
        return;
    try {
        db::Connection* sys = gDbSys();
        if (!sys)
            rt::Raise(rt::errObjectRequired);
        // The widths of every column or none of them.
        db::Transaction t(*sys);
        for (int c = g->FixedCols(); c < g->Cols(); ++c) {
            if (!sys->Execute(QStringLiteral("Update GridDisp Set Width =? Where [Key] =? And GridType =?"),
                              QVariantList{g->ColWidth(c), g->ColKey(c), gridType}, 600))
                rt::Raise(rt::errDatabase, sys->LastError());
        }
        if (!t.Commit())
            rt::Raise(rt::errDatabase, sys->LastError());
    } catch (const std::exception& e) {
        // Nothing was stored: the grid keeps the widths the operator sees.
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("GridSaveColWidth"), QString::number(gridType), rt::Err().Description);
        return;
    }
    // Rebuilt with the permission object the grid was set up with, so the
    // confidential columns stay hidden from a user who may not see them.
    const QVariant permObj = g->property(kGridPermObjProperty);
    GridRefreshDisp(g, gridType, permObj.isValid() ? permObj.toInt() : 0);
}

void GridFitRowNoCol(grid::GridModel* g)
{
    const int d = int(QString::number(g->Rows()).size());
    if (d > 0)
        g->SetColWidth(0, 125 * (d + 1));
}

void GridHideCostCols(grid::GridModel* g, const QString& colKey)
{
    if (!IsOperDenied(kCostPermObject, kSeeRight))
        return;
    int c = g->ColIndex(colKey);
    if (c > 0)
        g->SetColHidden(c, true);
    c = g->ColIndex(QStringLiteral("SumCost"));
    if (c > 0)
        g->SetColHidden(c, true);
}

void GridHideCryptCols(grid::GridModel* g, int gridType, int permObj)
{
    if (!IsOperDenied(permObj, kSeeRight))
        return;
    const QString v = GetParmValue(QStringLiteral("fieldcrypt") + QString::number(gridType), QString());
    const QStringList parts = v.split(QLatin1Char('|'));
    // The text after the last "|" is not a key.
    for (int k = 0; k < parts.size() - 1; ++k) {
        const int c = g->ColIndex(parts.at(k));
        if (c > 0)
            g->SetColHidden(c, true);
    }
}
