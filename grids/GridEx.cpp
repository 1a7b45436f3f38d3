#include "grids/GridEx.h"
#include "core/ErrorLog.h"
#include "core/ui/Language.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlTranslate.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <algorithm>
#include <charconv>
#include <cmath>

void ProcGridMove(grid::GridModel* g, int moveKind, bool save, db::Connection* c, const QString& table)
{
    try {
        const int r = g->Row();
        if (r < g->FixedRows() || r >= g->Rows())
            return;
        grid::GridNode node = g->GetNode(r);
        if (!node)
            return;
        // The grid's table may be named by the first data cell; read it while
        // that cell still holds it (the move may carry its row away).
        QString tbl = table;
        if (tbl.isEmpty() && g->Rows() > 1 && g->Cols() > 1)
            tbl = g->Cell(grid::cpData, 1, 1).toString();
        // The node's subtree: every row below it up to the next node of its
        // level or above.
        const int before = node.Row();
        const int level = g->RowOutlineLevel(before);
        int end = before + 1;
        while (end < g->Rows() && !(g->IsSubtotal(end) && g->RowOutlineLevel(end) <= level))
            ++end;
        const int span = end - before;
        node.Move(moveKind);
        const int after = node.Row();
        if (after == before)
            return;
        g->SetRow(after);
        if (!save || !c)
            return;
        if (!db::Connection::IsValidDatabaseName(tbl))
            rt::Raise(rt::errInvalidPropertyValue, QStringLiteral("表名无效: ") + tbl);
        // Every row between the two places changed its place: from the upper
        // place to the end of the lower block.
        const int lo = std::min(before, after);
        const int last = std::min(g->Rows() - 1, std::max(before, after) + span - 1);
        ui::ProgressScope progress(QStringLiteral("正在更新 序号"));
        // The rows are written in the order of their ids, as every writer of
        // many rows does, so that two stations renumbering at once wait for
        // each other instead of locking each other out.
        std::vector<std::pair<QVariant, int>> byId;
        for (int row = lo; row <= last; ++row)
            byId.emplace_back(g->RowData(row), row);
        std::stable_sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) {
            return QVariant::compare(a.first, b.first) == QPartialOrdering::Less;
        });
        db::Transaction t(*c);
        for (const auto& [id, row] : byId)
            if (!c->Execute(QStringLiteral("update ") + tbl + QStringLiteral(" set OrderNo=? where id=?"), QVariantList{row, id}))
                rt::Raise(rt::errDatabase, c->LastError());
        if (!t.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("ProcGridMove"), QStringLiteral("MoveType = ") + QString::number(moveKind),
                      rt::Err().Description);
    }
}
