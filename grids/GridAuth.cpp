/*
 * Adds the tick columns of the approval flow to a grid and paints data rows by dictionary colours.
 * Painting takes the column keys from the system database, gets a colour dictionary for each from
 * the account set through a cache, and looks up the cell texts in it. Both adding and painting run
 * inside a scope that holds back drawing and cell merging. They log their errors instead of
 * passing them on.
 */
#include "grids/GridAuth.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "grids/GridColor.h"
#include "grids/GridRedraw.h"
#include "grids/SetFollow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QHash>
#include <QObject>

namespace {

struct AuthCol {
    const char* key;
    QString caption;
    int dataType;
    bool merge;
};

// Adds one column at the end with its key, caption in every fixed row and
// settings, then moves it to position 1.
void addAuthCol(grid::GridModel* g, const AuthCol& col, int width = -1, bool hidden = false)
{
    // The column is finished at the end of the grid and moved last: after the move, c no longer
    // names it, so a setting made later would land on another column.
    g->SetCols(g->Cols() + 1);
    const int c = g->Cols() - 1;
    g->SetColKey(c, QString::fromLatin1(col.key));
    for (int r = 0; r < g->FixedRows(); ++r)
        g->SetTextMatrix(r, c, col.caption);
    g->SetColDataType(c, col.dataType);
    g->SetColAlignment(c, grid::alCenterCenter);
    g->SetMergeCol(c, col.merge);
    // The default of -1 keeps the width the grid gave the column; 0 would be set as a real width.
    if (width >= 0)
        g->SetColWidth(c, width);
    if (hidden)
        g->SetColHidden(c, true);
    g->SetColPosition(c, 1);
}

// Restores drawing and merging as they were, on every way out.
class GridChangeScope {
public:
    // m_merge reads the setting in force before the body switches merging off. The destructor body
    // runs before the members are destroyed, so merging is back while drawing is still held off.
    explicit GridChangeScope(grid::GridModel* g) : m_redraw(g), m_g(g), m_merge(g->MergeCells())
    {
        m_g->SetMergeCells(grid::mergeNever);
    }
    ~GridChangeScope() { m_g->SetMergeCells(m_merge); }

private:
    GridRedrawOff m_redraw; // made first, so drawing comes back last
    grid::GridModel* m_g;
    int m_merge;
};

// The cache of colour dictionaries of the open set, by list code.
QHash<QString, std::shared_ptr<ColorDict>>& colorCache()
{
    // The shared pointers let a caller go on using a dictionary after the cache has been emptied.
    static QHash<QString, std::shared_ptr<ColorDict>> cache;
    return cache;
}

void logError(const char* proc, const std::exception& e)
{
    rt::Err().Set(e);
    WriteErrorLog("mdlGridEx", QString::fromLatin1(proc), QString(), rt::Err().Description);
}

} // namespace

void GridAddAuthCols(grid::GridModel* g, int mode)
{
    if (!g)
        return;
    const QString cr(QChar(13));
    try {
        // Made inside the try, so merging and drawing are restored before the catch block logs the
        // error.
        GridChangeScope scope(g);
        if (mode == 1) {
            // Each new column pushes the earlier ones to the right, so the calls run in the
            // reverse of the order shown: the note is added first and ends up rightmost of the
            // set.
            addAuthCol(g, {"@AuthNote", QStringLiteral("审核") + cr + QStringLiteral("建议"), grid::dtSingle, true});
            addAuthCol(g, {"@AuthNoPass", QStringLiteral("审核") + cr + QStringLiteral("未通过"), grid::dtBoolean, false});
            addAuthCol(g, {"@AuthPass", QStringLiteral("审核") + cr + QStringLiteral("通过"), grid::dtBoolean, true});
        } else {
            addAuthCol(g, {"@AuthSubmit", QStringLiteral("是否提交审核"), grid::dtBoolean, true});
        }
        addAuthCol(g, {"@IsLock", QStringLiteral("锁定"), grid::dtBoolean, true}, 1, true);
    } catch (const std::exception& e) {
        logError("GridAddAuthCols", e);
    }
}

void GridShowAuthSubmit(grid::GridModel* g, bool hidden)
{
    const int c = g->ColIndex(QStringLiteral("@AuthSubmit"));
    if (c > 0)
        g->SetColHidden(c, hidden);
}

void GridSetColor(grid::GridModel* g, int gridType)
{
    if (!g)
        return;
    try {
        db::Connection* sys = gDbSys();
        if (!sys)
            rt::Raise(rt::errObjectRequired);
        auto rs = sys->OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType =? And FlagC>0"),
                                     QVariantList{gridType});
        if (!rs)
            rt::Raise(rt::errObjectRequired, sys->LastError());
        GridChangeScope scope(g);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString key = rs->Text(QStringLiteral("Key"));
            const std::shared_ptr<ColorDict> dict = GetDicColorKey(key);
            if (!dict)
                break;
            const int col = g->ColIndex(key);
            if (col < 0)
                break;
            // With every column fixed there is no cell to paint: 2 fixed of 2 columns gives 2 > 1.
            // Unlike the two cases above, this goes on to the next definition.
            if (g->FixedCols() > g->Cols() - 1)
                continue;
            for (int r = g->FixedRows(); r < g->Rows(); ++r) {
                // The suffix must match the keys GetDicColorKey builds: a cell reading "A" is
                // looked up as "AK".
                const auto entry = dict->Item(g->TextMatrix(r, col) + QLatin1Char('K'));
                if (entry)
                    g->SetCell(grid::cpBackColor, qint64(entry->Value), r, g->FixedCols(), r, g->Cols() - 1);
            }
        }
        rs->Close();
    } catch (const std::exception& e) {
        logError("GridSetColor", e);
    }
}

std::shared_ptr<ColorDict> GetDicColorKey(const QString& listCode)
{
    // Ties the cache to the open set before anything is looked up or stored, so that entries of
    // one set are not served for another.
    ClearWithEachSet(&ClearDicColorCache);
    auto& cache = colorCache();
    if (auto it = cache.find(listCode); it != cache.end())
        return *it;
    try {
        db::Connection* c = gDbAdo();
        if (!c)
            rt::Raise(rt::errObjectRequired);
        auto rs = c->OpenRecordset(QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code"
                                                  " FROM Pub_TypeDetail INNER JOIN Pub_TypeList ON Pub_TypeDetail.ObjID = Pub_TypeList.ID "
                                                  " Where Pub_TypeList.Code =? Order By Pub_TypeDetail.OrderNo"),
                                   QVariantList{listCode});
        if (!rs)
            rt::Raise(rt::errObjectRequired, c->LastError());
        auto dict = std::make_shared<ColorDict>();
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint64 color = ColorFromStored(rt::Val(rs->Text(QStringLiteral("BackColor"))));
            const QString key = rs->Text(QStringLiteral("Name")) + QLatin1Char('K');
            // A row without a colour does not take up the name: "A" with 0 followed by "A" with
            // 255 gives 255, while a third "A" is passed over.
            if (color == 0 || dict->Exists(key))
                continue;
            auto entry = std::make_shared<clsCalcParm>();
            entry->Key = key;
            // A double holds every 32-bit colour exactly, so the cast back in GridSetColor loses
            // nothing.
            entry->Value = double(color);
            dict->Add(key, entry);
        }
        rs->Close();
        // Reached only after all rows were read. A list without any colours is cached as an empty
        // dictionary, so it is not queried again.
        cache.insert(listCode, dict);
        return dict;
    } catch (const std::exception& e) {
        logError("GetDicColorKey", e);
        return {};
    }
}

void ClearDicColorCache()
{
    colorCache().clear();
}

int DicColorCacheCount()
{
    return int(colorCache().size());
}
