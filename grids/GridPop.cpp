/*
 * Runs the goods pick lists and the pop-up cell editor, and works out where such a window goes on
 * the screen. Both list entry points fill a request with the control to open beside and hand it to
 * one shared routine, which turns the outcome into the caller's text and result. The editor is a
 * function held in a single shared slot that ShowPopEditor looks up on each call. The position
 * functions touch no window: they take mixed twips and pixels and convert before adding.
 */
#include "grids/GridPop.h"
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "grids/PopCodeList.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Twips.h"
#include "security/Permissions.h"
#include <cmath>

namespace {

const QString kGoodsTable = QStringLiteral("Pub_CJB");
constexpr int kGoodsListType = 4;

// The slot is built on first use, so an editor can be installed even while other static objects
// are still being set up.
PopEditorService& editor()
{
    static PopEditorService s;
    return s;
}

// Whole pixels from twips, halves to the even neighbour.
int Px(double twips) { return int(std::nearbyint(twips / ui::TwipsPerPixel)); }

// What the two goods lists share: the outcome turned into text and result.
bool GoodsList(PopCodeRequest req, QString& text, const QString& previous, const QString& proc)
{
    req.gridType = kGoodsListType;
    const PopChoice c = OfferCodeList(req, kGoodsTable, text, {});
    switch (c.outcome) {
    case PopOutcome::Chosen:
        text = c.code;
        return true;
    case PopOutcome::Cancelled:
        text = previous;
        return false;
    case PopOutcome::NoMatch:
        return false;
    case PopOutcome::Failed:
        // This failure arrives as an outcome, not as an exception, so its reason has to be passed
        // to the log by hand.
        WriteErrorLog("mdlGridEx", proc, {}, c.reason);
        return false;
    }
    return false;
}

} // namespace

int GetCodeTableByKey(const QString& table)
{
    // The names below must stay in lower case, or they could never match the lowered text.
    const QString t = table.toLower();
    if (t == u"member")
        return 3001;
    if (t == u"pub_customer")
        return 2013;
    if (t == u"pub_vender")
        return 1001;
    if (t == u"pub_typedetail")
        return 12;
    if (t == u"rs_employee")
        return 7001;
    return 0;
}

bool ShowPopCodeList(grid::GridModel* g, QString& text, const QString& previous)
{
    PopCodeRequest req;
    req.nearGrid = g;
    try {
        if (g && g->Row() < 0 && g->Rows() > g->FixedRows())
            g->SetRow(g->FixedRows());
        // Asked inside the try block: a permission lookup that throws ends the call before any
        // list opens.
        req.hideCostPrice = IsOperDenied(1245, 5);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlGridEx", QStringLiteral("ShowPopCodeList"));
        return false;
    }
    return GoodsList(req, text, previous, QStringLiteral("ShowPopCodeList"));
}

bool ShowPopCodeListByTextBox(forms::Control* box, QString& text, const QString& previous)
{
    PopCodeRequest req;
    req.nearCtrl = box;
    return GoodsList(req, text, previous, QStringLiteral("ShowPopCodeListByTextBox"));
}

PopEditorService SetPopEditorService(PopEditorService service)
{
    // The old editor is handed back so that a caller can restore it later; installing an empty
    // function returns ShowPopEditor to its "not built" answer.
    PopEditorService before = std::move(editor());
    editor() = std::move(service);
    return before;
}

bool ShowPopEditor(grid::GridModel* g, const QString& key, const QString& title, QString& text, int kind)
{
    try {
        if (!g)
            rt::Raise(rt::errObjectNotSet);
        const int col = g->ColIndex(key);
        if (col < 0)
            rt::Raise(rt::errSubscript, QStringLiteral("没有列 ") + key);
        // The column moves before the editor is looked up, so it stays changed even when nothing
        // is confirmed.
        g->SetCol(col);
        if (g->Row() < 0 && g->Rows() > g->FixedRows())
            g->SetRow(g->FixedRows());
        if (!editor()) {
            ShowNotBuilt(title);
            return false;
        }
        PopEditorRequest req{g, title, text, kind};
        // The editor writes into a separate string, which keeps the caller's text intact if it
        // fills the result and then cancels.
        QString result;
        if (!editor()(req, result))
            return false;
        text = result;
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("ShowPopEditor"));
        rt::Err().Clear();
        return false;
    }
}

QPoint PopPosUnderCell(const QRect& cell, QPoint clientOrigin, int formHeight, int screenHeight)
{
    const int x = Px(cell.left());
    const int top = cell.top(), height = cell.height();
    // At 15 twips a pixel, a cell at 3600, 300 high, with a form of 3000 and an origin of 200
    // gives 460 + 200 = 660. On a screen 600 high that does not fit, so the form starts at (3600 -
    // 3000) / 15 = 40 in the client area.
    const int bottomCorner = Px(double(formHeight) + top + height) + clientOrigin.y();
    const bool fitsBelow = !(screenHeight < bottomCorner);
    int y = Px(double(top) + height);
    if (!fitsBelow) {
        const int above = Px(double(top) - formHeight);
        if (above >= 0)
            y = above;
    }
    const QPoint screen(x + clientOrigin.x(), y + clientOrigin.y());
    return QPoint(screen.x() * ui::TwipsPerPixel, screen.y() * ui::TwipsPerPixel + 70);
}

QPoint PopPosUnderTextBox(QPoint p, int boxHeight, int formHeight, int screenHeight)
{
    // The point is in pixels and the heights in twips, hence the division; the 300 twips below are
    // added in both cases.
    if (screenHeight < p.y() + double(formHeight) / ui::TwipsPerPixel)
        p.setY(p.y() - Px(double(boxHeight) + formHeight - 100));
    return QPoint(p.x() * ui::TwipsPerPixel, p.y() * ui::TwipsPerPixel + 300);
}
