/*
 * Builds the web address of the file that a grid row names and hands it to GoWebURL, and reads the
 * GridType of one record from a table chosen at run time. OpenGridFileURL gets its address from
 * GridFileURL. GetGridTypeByID stands apart and shows its own failures in a message box.
 */
#include "grids/GridRowServices.h"
#include "core/SysParm.h"
#include "lookup/DataHelp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include <QRegularExpression>

QString GridFileURL(const QString& serverHTTP, const QString& path)
{
    if (serverHTTP.left(4) == QLatin1String("http"))
        return serverHTTP + QLatin1Char('/') + path;
    return QStringLiteral("http://") + serverHTTP + QLatin1Char('/') + path;
}

void OpenGridFileURL(const grid::GridModel& g)
{
    const int row = g.Row();
    if (row < g.FixedRows() || row >= g.Rows())
        return;
    const int path = g.ColIndex(QStringLiteral("FilePath"));
    const int name = g.ColIndex(QStringLiteral("FileName"));
    const int ext = g.ColIndex(QStringLiteral("FileExt"));
    if (path < 0 || name < 0 || ext < 0)
        return;
    const QString file = g.TextMatrix(row, path) + QLatin1Char('/') + g.TextMatrix(row, name) + QLatin1Char('.') +
                         g.TextMatrix(row, ext);
    GoWebURL(GridFileURL(ParmSet().ServerHTTP, file));
}

QVariant GetGridTypeByID(db::Connection& c, const QString& table, long id)
{
    // A table name cannot be bound like the ID, so it is joined into the SQL text, and only after
    // this pattern accepts it: "tb_1" passes, "a.b" and "1a" do not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(table).hasMatch()) {
        ui::MsgBox(QStringLiteral("表名称无效：") + table, ui::vbExclamation);
        return {};
    }
    const db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select GridType From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)});
    if (!rs) {
        ui::MsgBox(c.LastError(), ui::vbExclamation);
        return {};
    }
    if (rs->Eof())
        return QVariant(qlonglong(0));
    return QVariant(qlonglong(rt::Val(rs->Text(QStringLiteral("GridType")))));
}
