/*
 * Turns layout records into controls placed in twips, builds the two statements that select such
 * records, and prepares drop-downs that need a value at once. InitControls takes the grid sizes
 * from the current record, then refills one FieldRow per record through the Read helpers and adds
 * label, input and button from it. The records must arrive ordered by Row, because a new grid row
 * is recognised only by its Row differing from the record before. Errors raised by the helpers
 * travel to the one catch in InitControls, which logs them and ends the loop.
 */
#include "controls/Layout.h"
#include "controls/ControlItems.h"
#include "controls/ValueLists.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/SysColor.h"
#include "security/Permissions.h"
#include <limits>

namespace {

// One field of the layout; a column the rows lack keeps what it held.
struct FieldRow {
    QString Code, Title;
    int Style = 0, Row = 0, Col = 0, RowCount = 0, ColCount = 0;
    int HasButton = 0, DataType = 0, DataFormat = 0, IsLocked = 0, NotNull = 0, CmbStyle = 0;
};

bool Has(const db::Recordset& rs, const char* col)
{
    return rs.HasField(QString::fromLatin1(col));
}

void ReadText(const db::Recordset& rs, const char* col, QString& out)
{
    if (Has(rs, col))
        out = rs.Text(QString::fromLatin1(col));
}

// A whole number that must be there: empty or no number is a type error.
void ReadWhole(const db::Recordset& rs, const char* col, int& out)
{
    // An absent column is tolerated, but a column that is present and empty is not: the conversion
    // below raises and the whole layout stops. ReadNumber is the lenient counterpart for optional
    // settings.
    if (!Has(rs, col))
        return;
    const QString text = rs.Text(QString::fromLatin1(col));
    out = rt::CLng(text); // raises 13 for an empty or non-numeric text
}

// The leading number of the text, 0 when none, rounded half to even.
int NumberOf(const QString& text)
{
    // Half to even means "2.5" gives 2 and "3.5" gives 4. The range test follows the rounding, so
    // the cast to int below cannot overflow.
    const double v = rt::Round(rt::Val(text));
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        rt::Raise(rt::errOverflow);
    return int(v);
}

void ReadNumber(const db::Recordset& rs, const char* col, int& out)
{
    if (Has(rs, col))
        out = NumberOf(rs.Text(QString::fromLatin1(col)));
}

// 32-bit position arithmetic: overflow is an error, as for any other value.
int Checked(qint64 v)
{
    // Callers form the sum or product in 64 bits, so a position too large for int still arrives
    // here intact and can be compared.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        rt::Raise(rt::errOverflow);
    return int(v);
}

} // namespace

void InitControls(ControlItems& items, db::Recordset& rs)
{
    try {
        int lblWidth = 0, colWidth = 0, rowHeight = 0, spaceColWidth = 0, spaceRowHeight = 0;
        ReadNumber(rs, "lblWidth", lblWidth);
        ReadNumber(rs, "ColWidth", colWidth);
        ReadNumber(rs, "RowHeight", rowHeight);
        ReadNumber(rs, "SpaceColWidth", spaceColWidth);
        ReadNumber(rs, "SpaceRowHeight", spaceRowHeight);
        items.RowHeight = rowHeight;
        items.SpaceRowHeight = spaceRowHeight;
        items.Rows = 0;
        qint64 top = 120;
        // Starting from row 0 with height 0, a first record whose Row is not 0 counts as a new row
        // and moves top down by the row gap alone.
        int prevRow = 0;
        qint64 h = 0;
        // Declared outside the loop: a member whose column is absent is never written, so it keeps
        // its empty or zero start value for every record.
        FieldRow f;
        // A set without records ends in the error log instead of passing as a form without fields.
        if (rs.Eof())
            rt::Raise(rt::errNoCurrentRecord);
        while (!rs.Eof()) {
            ReadText(rs, "Code", f.Code);
            ReadText(rs, "Title", f.Title);
            ReadWhole(rs, "Style", f.Style);
            ReadWhole(rs, "Row", f.Row);
            ReadWhole(rs, "Col", f.Col);
            ReadWhole(rs, "RowCount", f.RowCount);
            ReadWhole(rs, "ColCount", f.ColCount);
            ReadNumber(rs, "HasButton", f.HasButton);
            ReadNumber(rs, "DataType", f.DataType);
            ReadNumber(rs, "DataFormat", f.DataFormat);
            ReadNumber(rs, "IsLocked", f.IsLocked);
            ReadNumber(rs, "NotNull", f.NotNull);
            ReadNumber(rs, "CmbStyle", f.CmbStyle);

            const qint64 pitch = qint64(colWidth) + lblWidth + spaceColWidth;
            // Col counts in half pitches, and dividing by 2.0 keeps the odd ones. With ColWidth
            // 2000, lblWidth 1000 and SpaceColWidth 100 the pitch is 3100, so Col 2 starts at 120,
            // Col 3 at 1670 and Col 4 at 3220.
            const int x = Checked(qint64(rt::Round((f.Col / 2.0 - 1) * double(pitch) + 120)));
            const bool newRow = f.Row != prevRow;
            // h still holds the height of the last record of the row above, so this must run
            // before h is recomputed. With RowHeight 300 and a gap of 60, a first row of RowCount
            // 2 has top 180 and height 600, and the next row starts at 840.
            if (newRow)
                top = Checked(top + h + spaceRowHeight);
            const int w = Checked(qint64(f.ColCount) * pitch - lblWidth);
            h = Checked(qint64(rowHeight) * f.RowCount);
            const int t = int(top);
            const int hh = int(h);

            QString key = f.Code;
            // A remark is keyed by its position and not by its Code: Row 3, Col 2 gives
            // "rem_ark32".
            if (f.Style == 8)
                key = QStringLiteral("rem_ark") + QString::number(f.Row) + QString::number(f.Col);
            QString caption = f.Title;
            if (f.NotNull == 1)
                caption += QLatin1Char('*');

            if (f.Style == 8) {
                // w had one label width taken off, so adding it back makes the remark span exactly
                // ColCount pitches.
                forms::Control* lbl = items.AddCtrl(ctlLabel, key, caption, x, Checked(qint64(t) + 50),
                                                    Checked(qint64(lblWidth) + w), hh);
                if (lbl)
                    lbl->SetForeColor(ui::RGB(0, 0, 255));
            } else if (f.Style != 3) {
                items.AddCtrl(ctlLabel, key, caption, x, Checked(qint64(t) + 50), lblWidth, hh);
            }

            // Continuing the numbers above for Col 2 and ColCount 1: left is 1020 and w is 2100,
            // so the input ends at 3120, one SpaceColWidth before the label of Col 4 at 3220.
            const int left = Checked(qint64(x) + lblWidth - spaceColWidth);
            const QString lowerKey = key.toLower();
            switch (f.Style) {
            case 0:
            case 7: {
                forms::Control* c = items.AddCtrl(ctlTextBox, key, caption, left, t, w, hh, f.RowCount > 1 ? 1 : 0,
                                                  f.DataType, f.NotNull, 0);
                // A field whose box could not be made (no remark box left) keeps
                // its label and buttons; the fields after it are laid out as usual.
                auto* box = qobject_cast<forms::TextBox*>(c);
                // A locked text box is disabled as well as greyed, while a locked drop-down
                // further down stays enabled.
                if (box && f.IsLocked == 1) {
                    box->SetEnabled(false);
                    box->SetBackColor(ui::SysColor(ui::vbButtonFace));
                    box->SetLocked(true);
                }
                if (box && (lowerKey == QLatin1String("pwd") || lowerKey == QLatin1String("pwdex")))
                    box->SetPasswordChar(QStringLiteral("*"));
                break;
            }
            case 1: {
                forms::Control* c = items.AddCtrl(ctlComboBox, key, caption, left, t, w, hh, 0, 0, f.NotNull,
                                                  f.CmbStyle);
                auto* cmb = qobject_cast<forms::ComboBox*>(c);
                if (cmb) {
                    // The returned number is not used here; the call matters for the list or text
                    // it puts into the box.
                    InitCmbListByKey(cmb, key);
                    if (f.IsLocked == 1) {
                        cmb->SetBackColor(ui::SysColor(ui::vbButtonFace));
                        cmb->SetLocked(true);
                    }
                }
                break;
            }
            case 2:
                items.AddCtrl(ctlDTPicker, key, caption, left, t, w, hh, 0, f.DataFormat, 0, 0);
                break;
            case 3:
                items.AddCtrl(ctlCheckBox, key, caption, left, t, w, hh, 0, 0, 0, 0);
                break;
            // Style 8 and unlisted styles get no input control, yet the button step below still
            // runs for them.
            default:
                break;
            }

            // Buttons start at the input's right edge. For an input ending at 3120 the "..."
            // button covers 3120 to 3470 and the extra filepath button 3470 to 4170.
            const int btnLeft = Checked(qint64(left) + w);
            if (f.HasButton == 1) {
                items.AddCtrl(ctlCommandButton, key, QStringLiteral("..."), btnLeft, t, 350, hh);
                if (lowerKey == QLatin1String("filepath"))
                    items.AddCtrl(ctlCommandButton, key + QStringLiteral("open"), QStringLiteral("查看"),
                                  Checked(qint64(btnLeft) + 350), t, 700, hh);
            } else if (f.HasButton == 2) {
                items.AddCtrl(ctlUpDown, key, QStringLiteral("..."), btnLeft, t, 350, hh);
            }

            // Only the record that opens a grid row adds its RowCount; later records with the same
            // Row add nothing, even when they are taller.
            if (newRow)
                items.Rows += f.RowCount;
            prevRow = f.Row;
            rs.MoveNext();
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(QStringLiteral("mdlControl"), QStringLiteral("InitControls"), QString());
    }
}

namespace {

// The operator's group name, read once after login; read again when it is
// still empty (a form built before the login's read).
QString OperatorGroupName()
{
    if (gstrUserGroupName().isEmpty())
        rt::PassOver([] { LoadUserGroupName(); });
    return gstrUserGroupName();
}

} // namespace

int InitCmbListByKey(forms::ComboBox* cmb, const QString& key)
{
    const QString k = GetFieldKeyAlias(key).toLower();
    if (k == QLatin1String("zzcxtype")) {
        if (cmb) {
            cmb->Clear();
            LoadCmbList(cmb, k);
        }
        return 0;
    }
    if (k == QLatin1String("department")) {
        // The result is 1 for this key even when the parameter is off or the box is null.
        if (cmb && ParmSet().UseDftDept == 1)
            cmb->SetText(OperatorGroupName());
        return 1;
    }
    return 0;
}

// The join repeats the parent's grid sizes on every field record, which is why InitControls can
// read them from the first one. Its row detection depends on the Order By.
QString FieldLayoutSql(int objId)
{
    return QStringLiteral("SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON "
                          "DBTblList.ID = DBTblField.ObjID Where DBTblField.ObjID=%1 Order By Row,Col")
        .arg(objId);
}

QString OrderLayoutSql(int objId)
{
    return QStringLiteral("Select * From OrderListField  Where ObjID=%1 Order By Row,Col").arg(objId);
}
