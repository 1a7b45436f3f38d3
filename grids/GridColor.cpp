/*
 * Keeps the fore and back colours of the colour categories in two arrays and lets the colour grid
 * show, change and save them. Access through gForeColors and gBackColors goes through loaded(),
 * which reads the table again when the set, table name or owner differs from the last read.
 * InitColorGrid has to lay out the columns before InitSetting fills the rows, because the filling
 * works by fixed column numbers. PickCellColor changes the grid alone; SaveColorSetting carries
 * the colours from the grid into the table and the arrays.
 */
#include "grids/GridColor.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "grids/GridRedraw.h"
#include "grids/SetFollow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QObject>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr qint64 kWindowBackground = 0x80000005LL;

// What the arrays were read for: the open set's colour table and owner.
struct RowColorState {
    ColorArray fore, back;
    bool loaded = false;
    // Only compared with the current connection to notice another set; queries go through the
    // connection fetched at the time.
    const db::Connection* set = nullptr;
    QString table;
    qint64 objID = 0;
};

RowColorState& state()
{
    static RowColorState s;
    return s;
}

qint64 productObjID()
{
    return qint64(SoftParm().ColorObjID);
}

// The colour table's name as a plain identifier; empty when the product
// names none or names something else.
QString colorTable()
{
    // A table name cannot be bound like a value and is joined into the SQL text, so only letters,
    // digits and underscores pass, with no digit in front: "T_1" is kept, "T 1" gives an empty
    // name. Callers must take an empty name as "no table".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString t = SoftParm().TableColor.trimmed();
    return plain.match(t).hasMatch() ? t : QString();
}

// Reads the saved colours of the open set into the arrays, once per set,
// table and owner. Rows whose ID is no array index are passed over; a table
// that cannot be read leaves the arrays at 0.
RowColorState& loaded()
{
    ClearWithEachSet(&ClearRowColors);
    RowColorState& s = state();
    db::Connection* c = gDbAdo();
    const QString table = colorTable();
    const qint64 objID = productObjID();
    // A missing connection is remembered like any other: with no set open, the zeros are served
    // again without another attempt.
    if (s.loaded && s.set == c && s.table == table && s.objID == objID)
        return s;
    s.fore.Fill(0);
    s.back.Fill(0);
    // Marked as loaded before the read, so a table that cannot be read is not queried on each
    // access. The zeros stay until the set, table or owner changes or ClearRowColors is called.
    s.loaded = true;
    s.set = c;
    s.table = table;
    s.objID = objID;
    if (!c || table.isEmpty() || objID == 0)
        return s;
    auto rs = c->OpenRecordset(QStringLiteral("Select ID, ForeColor, BackColor From ") + table +
                                   QStringLiteral(" Where ObjID=? Order By OrderNo"),
                               QVariantList{objID});
    if (!rs)
        return s;
    for (; !rs->Eof(); rs->MoveNext()) {
        const double id = rt::Val(rs->Text(QStringLiteral("ID")));
        // IDs such as 2.5 or 21 are passed over here, while arrayIndex raises for them, so one odd
        // row does not keep the rest from loading. Of two rows with the same ID, the later by
        // OrderNo wins.
        if (id != std::floor(id) || !ColorArray::Valid(int(id)))
            continue;
        s.fore(int(id)) = ColorFromStored(rt::Val(rs->Text(QStringLiteral("ForeColor"))));
        s.back(int(id)) = ColorFromStored(rt::Val(rs->Text(QStringLiteral("BackColor"))));
    }
    rs->Close();
    return s;
}

// The row's ID as the colour arrays index it; raises 9 outside -1 to 20.
int arrayIndex(double id)
{
    if (id != std::floor(id) || !ColorArray::Valid(int(id)))
        rt::Raise(rt::errSubscript);
    return int(id);
}

} // namespace

qint64 ColorFromStored(double stored)
{
    // Adding 2^32 turns the signed form back into the colour: -2147483643 + 4294967296 =
    // 2147483653, which is 0x80000005. Numbers from 0 up to 0xFFFFFFFF pass unchanged, and a
    // fraction is cut off.
    qint64 v = qint64(stored);
    if (v < 0)
        v += 0x100000000LL;
    return v & 0xFFFFFFFFLL;
}

qint64 ColorToStored(qint64 color)
{
    // The reverse of ColorFromStored: the low 32 bits are read as signed, so 0x80000005 becomes
    // -2147483643 and 255 stays 255.
    return qint64(qint32(quint32(color & 0xFFFFFFFFLL)));
}

qint64& ColorArray::operator()(int id)
{
    if (!Valid(id))
        rt::Raise(rt::errSubscript);
    // Shifts the ID to an index from 0: ID -1 is element 0 and ID 20 is element 21.
    return m_colors[size_t(id - First)];
}

qint64 ColorArray::operator()(int id) const
{
    if (!Valid(id))
        rt::Raise(rt::errSubscript);
    return m_colors[size_t(id - First)];
}

ColorArray& gForeColors()
{
    // The reference leads into static state, so it stays valid and writes through it change the
    // colours in force. A later reload overwrites the values behind it.
    return loaded().fore;
}

ColorArray& gBackColors()
{
    return loaded().back;
}

void ClearRowColors()
{
    RowColorState& s = state();
    s.fore.Fill(0);
    s.back.Fill(0);
    // Clearing this flag alone forces the next read, so the remembered table and owner may stay as
    // they are.
    s.loaded = false;
    s.set = nullptr;
}

void InitColorGrid(grid::GridModel* g)
{
    GridRedrawOff off(g);
    g->SetCols(6);
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->SetRows(1);
    struct Col {
        const char* key;
        const char* caption;
        int width;
    };
    static const Col cols[] = {{"", "", 270},
                               {"Name1", "类别", 1830},
                               {"Name2", "名称", 2310},
                               {"ForeColor", "前景颜色", 825},
                               {"BackColor", "背景颜色", 885},
                               {"ID", "", 900}};
    // The keys are more than labels: PickCellColor finds the fore swatch by the key "ForeColor",
    // not by its column number.
    for (int c = 0; c < 6; ++c) {
        g->SetColKey(c, QString::fromUtf8(cols[c].key));
        g->SetTextMatrix(0, c, QString::fromUtf8(cols[c].caption));
        g->SetColWidth(c, cols[c].width);
    }
    g->SetColComboList(3, QStringLiteral("..."));
    g->SetColComboList(4, QStringLiteral("..."));
    g->SetColHidden(5, true);
    g->SetOutlineCol(0);
    g->SetOutlineBar(1);
    g->SetEditable(grid::edNone);
}

void InitSetting(grid::GridModel* g)
{
    if (!g)
        return;
    GridRedrawOff off(g);
    // The old data rows go first, so the early returns below leave an empty grid instead of rows
    // of another set or product.
    g->SetRows(g->FixedRows());
    const qint64 objID = productObjID();
    if (objID == 0)
        return;
    try {
        db::Connection* c = gDbAdo();
        const QString table = colorTable();
        if (!c || table.isEmpty())
            return;
        auto rs = c->OpenRecordset(QStringLiteral("Select * From ") + table +
                                       QStringLiteral(" Where ObjID=? Order By OrderNo"),
                                   QVariantList{objID});
        if (!rs)
            return;
        ColorArray& fore = gForeColors(); // the saved colours of the set, read before anything shows
        ColorArray& back = gBackColors();
        try {
            for (; !rs->Eof(); rs->MoveNext()) {
                // The ID is checked before the row is added, so a bad one leaves no half-filled
                // row behind.
                const int id = arrayIndex(rt::Val(rs->Text(QStringLiteral("ID"))));
                g->SetRows(g->Rows() + 1);
                const int r = g->Rows() - 1;
                g->SetRowData(r, id);
                g->SetRowOutlineLevel(r, int(rt::Val(rs->Text(QStringLiteral("RowOutlineLevel")))));
                g->SetTextMatrix(r, 1, rs->Text(QStringLiteral("Name1")));
                g->SetTextMatrix(r, 2, rs->Text(QStringLiteral("Name")));
                g->SetTextMatrix(r, 5, QString::number(id));
                // The colours come from the arrays, not from this record's ForeColor and
                // BackColor, so colours changed in memory, as by ResetColorSetting, show as well.
                g->SetCell(grid::cpForeColor, fore(id), r, 1, r, 2);
                g->SetCell(grid::cpBackColor, fore(id), r, 3);
                g->SetCell(grid::cpBackColor, back(id), r, 1, r, 2);
                g->SetCell(grid::cpBackColor, back(id), r, 4);
            }
        } catch (...) {
            // The rows filled so far still have to become outline nodes, which the loop after a
            // full read would otherwise do. The rethrow then takes the error to the outer handler
            // for logging.
            for (int r = g->FixedRows(); r < g->Rows(); ++r)
                g->SetIsSubtotal(r, true);
            throw;
        }
        rs->Close();
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            g->SetIsSubtotal(r, true);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlColor", QStringLiteral("InitSetting"), QStringLiteral("ndParent"), rt::Err().Description);
    }
}

void PickCellColor(grid::GridModel* g, int row, int col, qint64* chosen)
{
    if (!g)
        return;
    try {
        const int foreCol = g->ColIndex(QStringLiteral("ForeColor"));
        const qint64 initial = g->CellBackColor(row, col);
        const bool isFore = col == foreCol;
        qint64 color = 0;
        if (!ui::Ui().ColorDialog(isFore ? QStringLiteral("字体颜色") : QStringLiteral("背景颜色"), initial, &color))
            return;
        if (chosen)
            *chosen = color;
        // SaveColorSetting reads column 1, so these sample cells carry the choice into the table.
        // The swatch set below shows the colour and is where the next dialog starts.
        g->SetCell(isFore ? grid::cpForeColor : grid::cpBackColor, color, row, 1, row, 2);
        g->SetCell(grid::cpBackColor, color, row, col);
    } catch (const std::exception&) {
        rt::Err().Clear();
    }
}

Result SaveColorSetting(grid::GridModel* g)
{
    if (!g)
        return Result::Fail(rt::ErrorText(rt::errObjectRequired), rt::errObjectRequired);
    Result result;
    // Keeps the first reason only; later failures leave it alone, and the loop goes on with the
    // next row.
    const auto fail = [&result](const QString& why) {
        if (result.ok)
            result = Result::Fail(why);
    };
    db::Connection* c = gDbAdo();
    const QString table = colorTable();
    const qint64 objID = productObjID();
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        try {
            const double idValue = g->RowData(r).toDouble();
            const qint64 id = qint64(idValue);
            const qint64 f = g->CellForeColor(r, 1);
            const qint64 b = g->CellBackColor(r, 1);
            if (!c || table.isEmpty()) {
                fail(c ? QStringLiteral("没有颜色设置表") : rt::ErrorText(rt::errObjectRequired));
            } else {
                // The colours go through ColorToStored because the fields hold signed 32-bit
                // numbers. ID and ObjID together pick the row, so rows of another owner with the
                // same ID stay untouched.
                if (!c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ForeColor =? Where ID=? And ObjID=?"),
                                QVariantList{ColorToStored(f), id, objID}, 600))
                    fail(c->LastError());
                if (!c->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set BackColor =? Where ID=? And ObjID=?"),
                                QVariantList{ColorToStored(b), id, objID}, 600))
                    fail(c->LastError());
            }
            // Runs even when the table could not be written, so the chosen colours are in force in
            // memory although the result reports a failure.
            if (idValue == double(id) && ColorArray::Valid(int(id))) {
                gForeColors()(int(id)) = f;
                gBackColors()(int(id)) = b;
            }
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
        }
    }
    // Apart from the rows, so the background setting is saved even after a row has failed.
    try {
        SaveRegSetting(QString::fromLatin1(ObjBackColorSetting), g->BackColorBkg());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
    // The outcome travels in the result, so the shared error state is emptied for the caller.
    rt::Err().Clear();
    return result;
}

void ResetColorSetting(grid::GridModel* g)
{
    // Reads a colour as a whole number: "12.7" gives 12, and the signed text "-2147483643" gives
    // 0x80000005.
    const auto iniColor = [](const char* key) {
        const QString text = gIniSys().ReadStringEx(QString::fromLatin1(ColorIniSection), QString::fromLatin1(key),
                                                    QStringLiteral("0")).toString();
        return ColorFromStored(std::trunc(rt::Val(text)));
    };
    const qint64 fore = iniColor("ForeColor");
    const qint64 back = iniColor("BackColor");
    ColorArray& fores = gForeColors();
    ColorArray& backs = gBackColors();
    // Entries -1 and 11 to 20 keep their colours.
    for (int i = 0; i <= 10; ++i) {
        fores(i) = fore;
        backs(i) = back;
    }
    // The arrays are reset by now, so a null grid is allowed and just leaves nothing to repaint.
    if (!g)
        return;
    GridRedrawOff off(g);
    g->SetBackColorBkg(kWindowBackground);
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        g->SetCell(grid::cpForeColor, qint64(0), r, 1, r, 2);
}
