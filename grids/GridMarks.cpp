#include "grids/GridMarks.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridRows.h"
#include "grids/SetFollow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QHash>
#include <memory>

namespace {

// The table of the mark operations: the caller's, else the grid's Tag. A
// grid set up by its grid type carries the type there: its table is the one
// the grid type's definition names.
QString markTable(const grid::GridModel* g, const QString& table)
{
    if (!table.isEmpty())
        return table;
    const QString tag = g->Tag().toString().trimmed();
    bool isType = false;
    const int gridType = tag.toInt(&isType);
    if (!isType)
        return tag;
    db::Connection* sys = gDbSys();
    db::RecordsetPtr rs = sys ? sys->OpenRecordset(QStringLiteral("Select TblName From GridList Where GridType=?"),
                                                   {QVariant(gridType)})
                              : nullptr;
    const QString name = rs && !rs->Eof() ? rs->Text(QStringLiteral("TblName")).trimmed() : QString();
    return name.isEmpty() ? tag : name;
}

bool hasMark(const grid::GridModel* g, int row)
{
    return !g->CellPicture(row, 0).isNull();
}

// The definitions whose sort list was filled here, so that all of them can
// be emptied at once.
QHash<int, std::weak_ptr<clsGridDisp>>& filledSortLists()
{
    static QHash<int, std::weak_ptr<clsGridDisp>> filled;
    return filled;
}

// The sort list of a grid type read from GridDisp, without prefix: each
// item followed by a comma.
QString readSortList(int gridType)
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return {};
    db::RecordsetPtr rs = sys->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=?  And SqlNo >0 Order By SqlNo"), {QVariant(gridType)});
    if (!rs)
        return {};
    QString list;
    try {
        const bool hasMode = rs->HasField(QStringLiteral("SortMode"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString key = rs->Text(QStringLiteral("Key")).trimmed();
            if (key.isEmpty())
                continue;
            const QString mode = hasMode ? rs->Text(QStringLiteral("SortMode")).trimmed() : QString();
            list += key;
            list += mode.isEmpty() ? QStringLiteral(",") : QLatin1Char(' ') + mode + QLatin1Char(',');
        }
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
    return list;
}

} // namespace

void GridMarkSelRows(grid::GridModel* g, db::Connection* c, const QString& table)
{
    if (!g || !c)
        return;
    const QString tbl = markTable(g, table);
    if (g->Rows() == g->FixedRows() || !db::Connection::IsValidDatabaseName(tbl))
        return;
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    if (idCol < 0)
        return;
    const std::vector<int> rows = g->SelectedRowList();
    for (int row : rows) {
        if (row < g->FixedRows())
            return;
        // Rows carrying an object, totals rows (whose ID cell may hold the
        // total of the IDs) and rows without a whole-number ID stand for no
        // record: they are passed over.
        if (g->HasRowObject(row) || g->IsTotalsRow(row))
            continue;
        long id = 0;
        try {
            id = long(rt::CLng(g->TextMatrix(row, idCol).trimmed()));
        } catch (const rt::Error&) {
            rt::Err().Clear();
            continue;
        }
        try {
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From ") + tbl + QStringLiteral(" Where ID=?"),
                                                   {QVariant(qint64(id))});
            if (!rs)
                continue;
            if (!rs->HasField(QStringLiteral("MarkF")))
                return; // the table takes no marks
            if (rs->Eof())
                continue;
            rs->MoveFirst();
            const int mark = rt::Val(rs->Text(QStringLiteral("MarkF"))) == 1 ? 0 : 1;
            rs->SetValue(QStringLiteral("MarkF"), mark);
            rs->Update();
            GridSetRowMark(g, row, int(rt::Val(rs->Text(QStringLiteral("MarkF")))));
            rs->Close();
        } catch (const std::exception&) {
            rt::Err().Clear();
        }
    }
}

void GridClearMark(grid::GridModel* g, db::Connection* c, const QString& table)
{
    if (!g || g->Rows() == g->FixedRows())
        return;
    const QString tbl = markTable(g, table);
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (hasMark(g, r))
            GridSetRowMark(g, r, 0);
    if (c && db::Connection::IsValidDatabaseName(tbl))
        c->Execute(QStringLiteral("Update ") + tbl + QStringLiteral(" set MarkF =0"), 600);
}

void GridGotoMarkRow(grid::GridModel* g, int direction)
{
    if (!g || g->Rows() == g->FixedRows())
        return;
    int from = 0, to = 0, step = 0;
    if (direction == 1) {
        from = g->Row() - 1;
        to = g->FixedRows();
        step = -1;
    } else if (direction == 2) {
        if (g->Row() < g->FixedRows())
            return;
        from = g->Row() + 1;
        to = g->Rows() - 1;
        step = 1;
    } else {
        return;
    }
    for (int r = from; step < 0 ? r >= to : r <= to; r += step) {
        if (r >= 0 && r < g->Rows() && hasMark(g, r)) {
            g->SetRow(r);
            g->ShowCell(r, g->Col());
            return;
        }
    }
}

QString GridGetOrderBy(int gridType, bool defaultOrder, const QString& prefix)
{
    // Another account set may sort by other columns: the lists kept so far
    // are forgotten when one opens or closes.
    ClearWithEachSet(&ClearGridOrderByCache);
    std::shared_ptr<clsGridDisp> disp = gGridDisps() ? gGridDisps()->ByType(gridType) : nullptr;
    QString list = disp ? disp->SearchSqlString() : QString();
    if (list.isEmpty()) {
        list = readSortList(gridType);
        if (disp && !list.isEmpty()) {
            disp->SetSearchSqlString(list);
            filledSortLists().insert(gridType, disp);
        }
    }
    QString result;
    if (!list.isEmpty()) {
        // The list is kept without prefix; each call writes its own.
        QStringList items;
        for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
            items << (prefix.isEmpty() ? item : prefix + QLatin1Char('.') + item);
        result = QStringLiteral(" Order By ") + items.join(QLatin1Char(','));
    } else if (defaultOrder) {
        result = prefix.isEmpty() ? QStringLiteral(" Order By ID") : QStringLiteral(" Order By ") + prefix + QStringLiteral(".ID");
    }
    return result;
}

void ClearGridOrderByCache()
{
    auto& filled = filledSortLists();
    for (auto it = filled.begin(); it != filled.end(); ++it)
        if (std::shared_ptr<clsGridDisp> disp = it.value().lock())
            disp->SetSearchSqlString(QString());
    filled.clear();
}
