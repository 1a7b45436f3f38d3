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

// The selected data rows, top first: the rows marked selected, else the
// range between the current row and the selection's other end.
static std::vector<int> SelectedDataRows(grid::GridModel* g)
{
    std::vector<int> rows;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->IsSelected(r))
            rows.push_back(r);
    if (rows.empty() && g->Row() >= g->FixedRows() && g->Row() < g->Rows()) {
        const int lo = std::min(g->Row(), std::max(g->RowSel(), g->FixedRows()));
        const int hi = std::max(g->Row(), std::min(g->RowSel(), g->Rows() - 1));
        for (int r = lo; r <= hi; ++r)
            rows.push_back(r);
    }
    return rows;
}

bool GridDelSelRows(grid::GridModel* g, const QString& title, int textCol)
{
    const std::vector<int> rows = SelectedDataRows(g);
    if (rows.empty()) {
        ui::MsgBox(QStringLiteral("请选定要删除的行！"), ui::vbExclamation, title);
        return false;
    }
    QString text = QStringLiteral("删除下列行：");
    const size_t shown = std::min<size_t>(rows.size(), 5);
    for (size_t i = 0; i < shown; ++i) {
        const int r = rows[i];
        QString line;
        if (textCol > 0 && textCol < g->Cols()) {
            line = g->TextMatrix(r, textCol);
        } else {
            QStringList cells;
            for (int c = g->FixedCols(); c < g->Cols(); ++c)
                cells << g->TextMatrix(r, c);
            line = cells.join(QLatin1Char(' '));
        }
        text += QLatin1Char('\r') + line;
    }
    if (rows.size() > shown)
        text += QStringLiteral("\r...");
    if (ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion, title) != ui::vbYes)
        return false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        g->RemoveItem(*it);
    return true;
}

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

bool GridDelFromDB(grid::GridModel* g, db::Connection* c, const QString& table, bool noSysCheck, bool, int)
{
    const std::vector<int> rows = SelectedDataRows(g);
    if (rows.empty()) {
        ui::MsgBox(QStringLiteral("没有选中行，无法删除!"), ui::vbExclamation);
        return false;
    }
    QString text = QStringLiteral("是否删除下列行？删除后数据将不可恢复：");
    for (int r : rows) {
        QStringList cells;
        for (int col = g->FixedCols(); col < g->Cols(); ++col)
            if (!g->ColHidden(col))
                cells << g->TextMatrix(r, col);
        text += QLatin1Char('\r') + cells.join(QLatin1Char(' '));
    }
    if (ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return false;
    const int sysCol = g->ColIndex(QStringLiteral("IsSys"));
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    if (!noSysCheck && sysCol >= 0)
        for (int r : rows) {
            const QString cell = g->TextMatrix(r, sysCol).trimmed();
            bool isSys = false;
            try {
                isSys = !cell.isEmpty() && rt::CBool(cell);
            } catch (...) {
                rt::Err().Clear();
            }
            if (isSys) {
                ui::MsgBox(QStringLiteral("不能删除系统初始化数据！"), ui::vbExclamation);
                return false;
            }
        }
    if (!c || idCol < 0)
        return false;
    {
        db::Transaction tx(*c);
        const QString sql = QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =?");
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            bool ok = false;
            const qint64 id = g->TextMatrix(*it, idCol).trimmed().toLongLong(&ok);
            if (!ok)
                continue;
            if (!c->Execute(sql, {QVariant(id)}, 600)) {
                const QString why = c->LastError();
                WriteErrorLog("mdlGrid", QStringLiteral("GridDelFromDB"), sql, why);
                ui::MsgBox(QStringLiteral("删除失败：") + why, ui::vbExclamation);
                return false;
            }
        }
        if (!tx.Commit()) {
            ui::MsgBox(QStringLiteral("删除失败：") + c->LastError(), ui::vbExclamation);
            return false;
        }
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        g->RemoveItem(*it);
    ui::MainShell().ProgressOn(QStringLiteral("正在更新 序号"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->FixedCols() > 0)
            g->SetTextMatrix(r, 0, QString::number(r - g->FixedRows() + 1));
    ui::MainShell().ProgressOff();
    return true;
}
