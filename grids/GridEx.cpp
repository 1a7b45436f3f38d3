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
