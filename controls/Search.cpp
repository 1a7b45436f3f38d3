#include "controls/Search.h"
#include "controls/ControlItems.h"
#include "controls/Layout.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

const char* const kModule = "mdlControl";
const char* const kStartDate = "1900-01-01";
// The value a bound picker was built with; a picker still holding it
// restricts nothing.
const char* const kBuiltValue = "velboSearchDefault";

enum ColumnKind { kindList, kindNumber, kindDate };

ColumnKind KindOf(int dataType)
{
    if (dataType == 3 || dataType == 5) return kindNumber;
    if (dataType == 7) return kindDate;
    return kindList;
}

struct Layout {
    int lblWidth = 0, colWidth = 0, rowHeight = 0, spaceCol = 0, spaceRow = 0;
};

int ReadTwips(db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    if (!rs.HasField(name)) rt::Raise(rt::errItemNotFound, {}, name);
    const QVariant v = rs.Value(name);
    if (v.isNull() || v.toString().trimmed().isEmpty()) return 0;
    return rt::CLng(rt::CDbl(v));
}

Layout ReadLayout(db::Recordset& rs)
{
    Layout l;
    l.lblWidth = ReadTwips(rs, "lblWidth");
    l.colWidth = ReadTwips(rs, "ColWidth");
    l.rowHeight = ReadTwips(rs, "RowHeight");
    l.spaceCol = ReadTwips(rs, "SpaceColWidth");
    l.spaceRow = ReadTwips(rs, "SpaceRowHeight");
    return l;
}

struct Column {
    QString key, title;
    int type = 0;
    ColumnKind kind = kindList;
};

Column ReadColumn(db::Recordset& rs)
{
    for (const char* f : {"Key", "Title", "DataType"})
        if (!rs.HasField(QString::fromLatin1(f))) rt::Raise(rt::errItemNotFound, {}, QString::fromLatin1(f));
    Column c;
    c.key = rs.Text(QStringLiteral("Key"));
    c.title = rs.Text(QStringLiteral("Title"));
    const QVariant t = rs.Value(QStringLiteral("DataType"));
    c.type = (t.isNull() || t.toString().trimmed().isEmpty()) ? 0 : rt::CLng(rt::CDbl(t));
    c.kind = KindOf(c.type);
    return c;
}

// 32-bit position arithmetic: a result outside the range is an overflow.
int Pos(qint64 v)
{
    if (v < INT32_MIN || v > INT32_MAX) rt::Raise(rt::errOverflow);
    return int(v);
}

int RoundPos(double v) { return rt::CLng(v); }

forms::Control* Need(forms::Control* c)
{
    if (!c) rt::Raise(rt::errObjectNotSet, QStringLiteral("control not created"));
    return c;
}

void MarkBuilt(forms::Control* picker)
{
    if (auto* d = qobject_cast<forms::DTPicker*>(picker)) d->setProperty(kBuiltValue, d->DateTime());
}

QDateTime Tomorrow()
{
    return QDateTime(rt::Now().date().addDays(1), QTime(0, 0));
}

void AddLabel(ControlItems& items, const Column& c, int x, int top, const Layout& l)
{
    Need(items.AddCtrl(ctlLabel, c.key, c.title, x, top + 50, l.lblWidth, l.rowHeight));
}

void AddList(ControlItems& items, const Column& c, int left, int top, int width, int height, bool withButton)
{
    forms::Control* combo = Need(items.AddCtrl(ctlComboBox, c.key, c.title, left, top, width, height));
    if (auto* cmb = qobject_cast<forms::ComboBox*>(combo)) cmb->AddItem(QStringLiteral("所有"));
    const int answer = InitCmbListByKey(qobject_cast<forms::ComboBox*>(combo), c.key);
    if (withButton && answer == 1)
        Need(items.AddCtrl(ctlCommandButton, c.key, QStringLiteral("..."), Pos(qint64(left) + width), top, 350, height));
}

// The period drop-down and the from picker of a date range, on one line.
void AddDateStart(ControlItems& items, const Column& c, int type, int left, int top, int w, int h)
{
    forms::Control* period = Need(items.AddCtrl(ctlComboBox, c.key, c.title, left, top, 1200, h));
    period->SetTag(c.key);
    period->SetText(QStringLiteral("所有"));
    forms::Control* from = Need(items.AddCtrl(ctlDTPicker, c.key + QStringLiteral("start"), c.title + QStringLiteral("从"),
                                              Pos(qint64(left) + 1300), top, Pos(qint64(w) - 600), h, 0, type));
    from->SetTag(c.key);
    if (auto* d = qobject_cast<forms::DTPicker*>(from)) d->SetValue(QString::fromLatin1(kStartDate));
    MarkBuilt(from);
}

void AddDateEnd(ControlItems& items, const Column& c, int type, int left, int top, int w, int h)
{
    forms::Control* to = Need(items.AddCtrl(ctlDTPicker, c.key + QStringLiteral("end"), c.title, left, top,
                                            Pos(qint64(w) - 600), h, 0, type));
    if (auto* d = qobject_cast<forms::DTPicker*>(to)) d->SetValue(Tomorrow());
    to->SetTag(c.key);
    MarkBuilt(to);
}

bool EndsWith(const QString& key, const char* tail)
{
    return key.endsWith(QLatin1String(tail), Qt::CaseSensitive);
}

QString NumberText(const QString& value) { return rt::NumText(rt::Val(value)); }

QString DateLiteralText(const QDateTime& at)
{
    if (at.time() == QTime(0, 0)) return at.date().toString(QStringLiteral("yyyy-MM-dd"));
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Whether a date picker still holds the bound it was built with (or, for a
// from picker, a bound at or before the first date the pane offers).
bool DateUntouched(const ControlItem& item, bool isEnd)
{
    auto* d = item.dtp.data();
    if (!d || d->IsNull()) return true;
    const QDateTime at = d->DateTime();
    if (!isEnd) return at.date() <= QDate(1900, 1, 1);
    const QVariant built = d->property(kBuiltValue);
    return built.isValid() && built.toDateTime() == at;
}

// A drop-down that carries the period choice of a date range: a date picker
// keyed key + "start" sits in the same collection.
bool IsPeriodList(const ControlItems& items, const QString& key)
{
    for (const ControlItem* other : items.Items())
        if (other->ControlType == ctlDTPicker && other->FieldName.compare(key + QStringLiteral("start"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsNumericField(const db::Recordset* rs, const QString& name)
{
    if (!rs || !rs->HasField(name)) return true; // the type test fails: numeric branch
    return db::GetFieldKind(rs->FieldType(name)) == 1;
}

} // namespace

void ClearSearchDateBounds(ControlItem& from, ControlItem& to)
{
    if (auto* d = from.dtp.data()) {
        d->SetValue(QString::fromLatin1(kStartDate));
        MarkBuilt(d);
    }
    if (auto* d = to.dtp.data()) {
        d->SetValue(Tomorrow());
        MarkBuilt(d);
    }
}

QString SearchColumnsSql(int gridType)
{
    return QStringLiteral("SELECT DBTblList.*, GridDisp.*,GridDisp.Caption AS Title")
        + QStringLiteral(" FROM DBTblList INNER JOIN GridDisp ON DBTblList.GridType = GridDisp.GridType ")
        + QStringLiteral(" Where GridDisp.GridType=") + QString::number(gridType)
        + QStringLiteral(" And SQLFlag=1 Order By GridDisp.OrderNo");
}

void InitDynamicControlSql(ControlItems* items, forms::Form* frm, forms::Control* container, int gridType, int mode)
{
    if (!items) return;
    try {
        db::Connection* sys = gDbSys();
        if (!sys) rt::Raise(rt::errObjectNotSet, QStringLiteral("system database not open"));
        db::RecordsetPtr rs = sys->OpenRecordset(SearchColumnsSql(gridType));
        if (!rs) rt::Raise(rt::errDatabase, sys->LastError());
        if (rs->RecordCount() < 1 || rs->Eof()) return;
        items->SetForm(frm, container);
        items->SetRemarkTextBox(frm, 3);
        if (mode == 1)
            InitControlsEx1(*items, *rs);
        else
            InitControlsEx(*items, *rs);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("InitDynamicControlSql"), {}, {});
    }
}

void InitControlsEx(ControlItems& items, db::Recordset& rs)
{
    try {
        const Layout l = ReadLayout(rs);
        const qint64 pitch = qint64(l.colWidth) + l.lblWidth + l.spaceCol;
        const int w = Pos(qint64(l.colWidth) + l.spaceCol);
        qint64 top = 120;
        int slot = 2;
        int lastHeight = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const Column c = ReadColumn(rs);
            const int type = c.type;
            if (c.kind != kindList && slot == 4) slot = 6;
            if (slot == 6) {
                top = top + l.spaceRow + lastHeight;
                slot = 2;
            }
            const int t = Pos(top);
            const int x = RoundPos((slot / 2.0 - 1) * double(pitch) + 120);
            const int h = l.rowHeight;
            lastHeight = h;
            const int left = Pos(qint64(x) + l.lblWidth - l.spaceCol);
            AddLabel(items, c, x, t, l);
            if (c.kind == kindNumber) {
                forms::Control* from = Need(items.AddCtrl(ctlTextBox, c.key + QStringLiteral("start"),
                                                          c.title + QStringLiteral("从"), left, t, w, h, 0, type));
                from->SetTag(c.key);
                Need(items.AddCtrl(ctlLabel, c.key + QStringLiteral("end"), QStringLiteral("至"), Pos(x + pitch), t,
                                   l.lblWidth, h));
                forms::Control* to = Need(items.AddCtrl(ctlTextBox, c.key + QStringLiteral("end"), c.title,
                                                        Pos(x + pitch + l.lblWidth - l.spaceCol), t, w, h, 0, type));
                to->SetTag(c.key);
                slot += 2;
            } else if (c.kind == kindDate) {
                AddDateStart(items, c, type, left, t, w, h);
                Need(items.AddCtrl(ctlLabel, c.key + QStringLiteral("end"), QStringLiteral("至"), Pos(x + pitch + 900), t,
                                   l.lblWidth, h));
                AddDateEnd(items, c, type, Pos(x + pitch + l.lblWidth - l.spaceCol), t, w, h);
                slot += 2;
            } else {
                AddList(items, c, left, t, w, h, false);
            }
            slot += 2;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("InitControlsEx"), {}, {});
    }
}

void InitControlsEx1(ControlItems& items, db::Recordset& rs)
{
    try {
        const Layout l = ReadLayout(rs);
        const qint64 pitch = qint64(l.colWidth) + l.lblWidth + l.spaceCol;
        const int w = Pos(qint64(l.colWidth) + l.spaceCol);
        const int x = 120;
        const int left = Pos(qint64(x) + l.lblWidth - l.spaceCol);
        qint64 top = 120;
        int lastHeight = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const Column c = ReadColumn(rs);
            const int type = c.type;
            top = top + l.spaceRow + lastHeight;
            const int h = l.rowHeight;
            lastHeight = h;
            const int t = Pos(top);
            AddLabel(items, c, x, t, l);
            if (c.kind == kindNumber) {
                const int half = RoundPos(w / 2.0);
                forms::Control* from = Need(items.AddCtrl(ctlTextBox, c.key + QStringLiteral("start"),
                                                          c.title + QStringLiteral("从"), left, t, half, h, 0, type));
                from->SetTag(c.key);
                Need(items.AddCtrl(ctlLabel, c.key + QStringLiteral("end"), QStringLiteral("至"),
                                   RoundPos(double(x + pitch) - w / 2.0), t, l.lblWidth, h));
                forms::Control* to = Need(items.AddCtrl(ctlTextBox, c.key + QStringLiteral("end"), c.title,
                                                        Pos(qint64(x) + 2 * qint64(l.lblWidth) - l.spaceCol), t, half, h,
                                                        0, type));
                to->SetTag(c.key);
            } else if (c.kind == kindDate) {
                AddDateStart(items, c, type, left, t, w, h);
                top = top + l.spaceRow + h;
                const int t2 = Pos(top);
                Need(items.AddCtrl(ctlLabel, c.key + QStringLiteral("end"), QStringLiteral("至"),
                                   Pos(qint64(x) + l.spaceCol), t2, l.lblWidth, h));
                AddDateEnd(items, c, type, left, t2, w, h);
            } else {
                AddList(items, c, left, t, w, h, true);
            }
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(kModule, QStringLiteral("InitControlsEx1"), {}, {});
    }
}

QString GetCtrlsSqlWhere(ControlItems& items, const db::Recordset* rs, int like)
{
    QString where;
    for (ControlItem* item : items.Items()) {
        rt::PassOver([&] {
            // The field, not the control name: inside a frame the name starts with the frame's.
            const QString key = item->FieldName;
            switch (item->ControlType) {
            case ctlTextBox: {
                const QString value = item->Text();
                if (EndsWith(key, "end")) {
                    if (!value.trimmed().isEmpty()) where += QStringLiteral(" and ") + item->Tag() + QStringLiteral("<=") + NumberText(value);
                } else if (EndsWith(key, "start")) {
                    // An empty from box is no bound: rows with Null or
                    // negative values stay in the list.
                    if (!value.trimmed().isEmpty()) where += QStringLiteral(" and ") + item->Tag() + QStringLiteral(">=") + NumberText(value);
                }
                break;
            }
            case ctlDTPicker: {
                const bool isEnd = EndsWith(key, "end");
                if (DateUntouched(*item, isEnd)) break;
                where += QStringLiteral(" and ") + item->Tag() + (isEnd ? QStringLiteral("<=#") : QStringLiteral(">=#"))
                    + DateLiteralText(item->dtp->DateTime()) + QStringLiteral("#");
                break;
            }
            case ctlLabel:
                break;
            default: {
                const QString text = item->Text();
                if (text == QStringLiteral("所有")) break;
                if (item->ControlType == ctlComboBox && IsPeriodList(items, key)) break;
                if (IsNumericField(rs, key)) {
                    forms::ComboBox* cmb = item->cmbBox.data();
                    if (!cmb || cmb->ListIndex() < 0) break;
                    where += QStringLiteral(" and ") + key + QStringLiteral("=") + QString::number(cmb->ItemData(cmb->ListIndex()));
                } else {
                    if (text.isEmpty()) break;
                    if (like == 1)
                        where += QStringLiteral(" and ") + key + QStringLiteral(" like ")
                            + db::Connection::Quote(QStringLiteral("%") + db::Connection::LikeEscape(text) + QStringLiteral("%"))
                            + db::Connection::LikeEscapeClause();
                    else
                        where += QStringLiteral(" and ") + key + QStringLiteral("=") + db::Connection::Quote(text);
                }
                break;
            }
            }
        });
    }
    return where;
}
