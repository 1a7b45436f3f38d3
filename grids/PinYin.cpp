/*
 * Recomputes the SName of every data row from its Name, saves it to the table by ID row by row,
 * and reports at the end how many rows failed.
 */
#include "grids/PinYin.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/TextHelp.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QtMath>

void BuildPinYinCode(grid::GridModel* grid, const QString& table)
{
    if (!grid || grid->Rows() - 1 <= 0)
        return;
    const int sNameCol = grid->ColIndex(QStringLiteral("SName"));
    const int idCol = grid->ColIndex(QStringLiteral("ID"));
    const int nameCol = grid->ColIndex(QStringLiteral("Name"));
    // The table name becomes part of the statement, so it must come from the program; the code and
    // ID are bound.
    const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" Set SName=? Where ID=?");
    ui::ProgressScope progress(QStringLiteral("开始转换，请耐心等待！"));
    const int count = grid->Rows() - 1;
    int failed = 0;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        // The try sits inside the loop, so one failing row is logged and counted while the next
        // rows still run. Rows saved earlier are not rolled back.
        try {
            const QString name = nameCol >= 0 ? grid->TextMatrix(r, nameCol) : QString();
            const qlonglong id = idCol >= 0 ? qlonglong(rt::Val(grid->TextMatrix(r, idCol))) : 0;
            const QString initials = GetPyInitials(name);
            db::Connection* conn = gDbAdo();
            if (!conn)
                rt::Raise(rt::errObjectNotSet);
            // Execute can also fail by returning false, in which case the reason comes from
            // LastError and the grid cell keeps its old text.
            if (conn->Execute(sql, QVariantList{initials, id}, 600)) {
                // The grid shows what the table now holds.
                if (sNameCol > 0)
                    grid->SetTextMatrix(r, sNameCol, initials);
            } else {
                ++failed;
                WriteErrorLog("mdlPublic", QStringLiteral("BuildPinYinCode"), sql, conn->LastError());
            }
        } catch (const std::exception& e) {
            ++failed;
            rt::Err().Set(e);
            WriteErrorLog("mdlPublic", QStringLiteral("BuildPinYinCode"), sql);
        }
        // With one fixed row and four data rows, count is 4 and the steps are 25, 50, 75 and 100,
        // in whole percent; failed rows advance it too.
        progress.SetValue(qRound(r * 100.0 / count));
    }
    if (failed == 0)
        ui::MsgBox(QStringLiteral("拼音码生成成功！"), ui::vbInformation);
    else
        ui::MsgBox(QStringLiteral("有 %1 行的拼音码未能保存，原因已写入错误日志！").arg(failed), ui::vbExclamation);
}
