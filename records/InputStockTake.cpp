/*
 * Replaces the sub-record grid with the rows v_EquipMent returns for the sheet's department, then
 * turns those equipment rows into unsaved sub-record lines. Control runs one way: find the
 * department, query, load, rewrite the cells, let the asset rules recompute each line, then total
 * the grid. The lines reach the table later, when SaveSubRows inserts them.
 */
#include "records/InputStockTake.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "grids/GridLoad.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "records/InputAssets.h"
#include "records/InputSubRows.h"
#include "records/InputRules.h"

namespace inputstocktake {

QString NoDepartmentText() { return QStringLiteral("无部门设置字段，无法自动盘点！"); }

Result FillDepartmentAssets(InputContext& ctx, int* rows)
{
    // Zeroed before the first exit, so a failed fill reports 0 lines.
    if (rows)
        *rows = 0;
    ControlItem* dept = ctx.Ctrls ? ctx.Ctrls->GetItem(QStringLiteral("DepartMent")) : nullptr;
    if (!dept)
        return Result::Fail(NoDepartmentText());
    grid::GridModel* g = ctx.SubGrid;
    if (!g || !ctx.Conn)
        return Result::Fail();
    const QString sql = QStringLiteral("Select *,ID as ObjID From v_EquipMent Where UseDepartMent=? Order By Code, ID");
    const QString name = dept->Text().trimmed();
    db::RecordsetPtr rs = ctx.Conn->OpenRecordset(sql, {name});
    if (!rs) {
        const QString why = ctx.Conn->LastError();
        WriteErrorLog("dlgInputEx", QStringLiteral("AutoEquipPD"), QStringLiteral("[数据库应该升级]") + sql, why);
        return Result::Fail(why);
    }
    if (!LoadGridByRs(g, rs.get(), true))
        return Result::Fail();
    // The lines are new ones: the equipment's ID stays in ObjID only.
    const int cID = g->ColIndex(QStringLiteral("ID"));
    const int cRel = g->ColIndex(inputsub::SubRelField(ctx));
    const int cObj = g->ColIndex(QStringLiteral("ObjID"));
    const int cCount = g->ColIndex(QStringLiteral("AmountEx"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        // An equipment ID left here could equal a stored sub-record ID, and the save would then
        // update that row; an empty cell reads as 0 and leads to an insert.
        if (cID > 0)
            g->SetTextMatrix(r, cID, QString());
        if (cRel > 0)
            g->SetTextMatrix(r, cRel, QString());
        if (cObj > 0)
            g->SetRowData(r, g->TextMatrix(r, cObj));
        // Nothing counted yet: the scans and the typed counts fill it in.
        if (cCount > 0 && g->TextMatrix(r, cCount).trimmed().isEmpty())
            g->SetTextMatrix(r, cCount, QStringLiteral("0"));
        AssetRules().LineChanged(ctx, r, QString());
    }
    // Runs after the loop because the header totals build on the recomputed lines.
    inputrules::UpdateTotalFromGrid(ctx);
    if (rows)
        *rows = g->Rows() - g->FixedRows();
    return Result::Ok();
}

}  // namespace inputstocktake
