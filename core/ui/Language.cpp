/*
 * Records the captions of forms, bars, grids and other controls in the language database, and lays
 * the stored second-language texts over them. SetFormLanguage chooses the passes from the
 * settings, SerialLan finds or creates the FrmList row of the window, and SerialLanCtrl sends the
 * target to the walk for its kind. The walks hand their items to one Walk object, which either
 * adds missing FrmDetail rows through SetLanCtrlCaption or sets texts from a map loaded once.
 * Recording new rows needs the identifier service, so SetLanNewID has to be called first.
 */
#include "core/ui/Language.h"
#include "core/ui/CtrlFont.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

namespace {

// The settings are stored as numbers, and only exactly 1 switches one on; 2 or -1 counts as off.
bool isOn(double setting) { return setting == 1; }

// Runs one statement of the table work; a field the record set lacks (3265)
// is passed over, every other error goes to the caller.
template <typename F>
void skipMissingField(F&& f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        if (e.number() != rt::errItemNotFound)
            throw;
    }
}

// Removes the parts in the order given and wherever they occur, not just at the start. The longer
// prefix has to come first: "lblframeParentName" becomes "Name", whereas removing "lbl" first
// would leave "frameParentName".
QString removeAll(QString text, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        text.remove(QLatin1String(p), Qt::CaseSensitive);
    return text;
}

// "Save" with the mark "123" becomes "Save[123]".
QString marked(const QString& caption, const QString& mark)
{
    return caption + QLatin1Char('[') + mark + QLatin1Char(']');
}

// The walk of one call: records each item, or lays the stored text over it.
class Walk {
public:
    // The apply pass loads the whole caption set with one query. If that fails the map stays
    // empty, so item finds nothing and the controls keep their own captions.
    Walk(int listID, bool apply) : m_listID(listID), m_apply(apply), m_debug(isOn(SysIni().LanDebug))
    {
        if (m_apply)
            rt::PassOver([&] { m_captions = GetLanCaptions(listID); });
    }

    // One item: code, its caption now, the first second-language text, how to
    // set a caption, and the marker (empty: the kind has none).
    template <typename Setter>
    void item(const QString& code, const QString& caption, const QString& hint, Setter&& set, bool withMarker,
              const QString& mark = {})
    {
        // Recording only reads the control; set is not called in this mode.
        if (!m_apply) {
            SetLanCtrlCaption(m_listID, code, caption, hint);
            return;
        }
        const auto it = m_captions.constFind(code);
        // An item without a stored row keeps the caption it has.
        if (it == m_captions.constEnd())
            return;
        QString text = it.value();
        set(text);
        // The second call replaces the text just set, so that the operator sees the caption
        // together with the code or list number to look up.
        if (withMarker && m_debug)
            set(marked(text, mark));
    }

    QString listMark() const { return QString::number(m_listID); }

private:
    int m_listID;
    bool m_apply;
    bool m_debug;
    QHash<QString, QString> m_captions;
};

// The form's own caption is an item under the form's name, beside its controls. Hosted grids,
// trees and bars are not walked here; they get their texts when they are passed to SerialLanCtrl
// or SetFormLanguage as targets themselves.
void walkForm(forms::Form* form, Walk& w)
{
    rt::PassOver([&] {
        const QString name = form->Name();
        w.item(name, form->Caption(), removeAll(name, {"frm"}), [&](const QString& t) { form->SetCaption(t); },
               false);
    });
    const QList<forms::Control*> controls = form->Controls().List();
    for (forms::Control* c : controls) {
        rt::PassOver([&] {
            const QString name = c->Name();
            // The same prefixes are listed in LanTitleHint; the two have to change together, or
            // the hints computed elsewhere no longer match the recorded ones.
            const QString hint = removeAll(name, {"lblframeParent", "lbl", "chk", "cmd"});
            switch (c->ControlKind()) {
            case forms::Kind::Label:
            case forms::Kind::CheckBox:
            case forms::Kind::CommandButton:
            case forms::Kind::Frame:
                w.item(name, c->Caption(), hint, [&](const QString& t) { c->SetCaption(t); }, false);
                break;
            default:
                if (CaptionKindOf(c) == CaptionKind::Band) {
                    const CaptionFamily* band = CaptionFamilyOf(CaptionTarget(c));
                    const QList<CaptionItem> items = band->Items(CaptionTarget(c), 0, name);
                    // Band items go under the control's name and not a code of their own, so they
                    // share one FrmDetail row.
                    for (const CaptionItem& it : items)
                        w.item(name, it.Caption, hint, it.Set, false);
                }
                break;
            }
        });
    }
}

// Walks the bars, their controls and one level of popup entries, all counted from 1. Each level
// has its own PassOver, so an entry that fails does not stop its neighbours.
void walkCommandBars(cmdbars::CommandBars* bars, Walk& w)
{
    for (int b = 1; b <= bars->Count(); ++b) {
        rt::PassOver([&] {
            cmdbars::CommandBar* bar = bars->Item(b);
            for (int i = 1; i <= bar->Controls().Count(); ++i) {
                rt::PassOver([&] {
                    cmdbars::CommandBarControl* c = bar->Controls().Item(i);
                    // Identifier and position are joined as text: id 12 at position 3 gives "123".
                    // Moving a control within its bar therefore changes its code, and the text
                    // stored under the former code is no longer found for it.
                    const QString code = QString::number(c->Id()) + QString::number(i);
                    const QString caption = c->Caption();
                    w.item(code, caption, code + caption, [&](const QString& t) { c->SetCaption(t); }, true, code);
                    cmdbars::CommandBarControl* found = bar->FindControl(0, c->Id());
                    if (!found || found->TypeName() == QLatin1String("ICommandBarButton") || !found->CommandBar())
                        return;
                    cmdbars::CommandBar* pop = found->CommandBar();
                    for (int j = 1; j <= pop->Controls().Count(); ++j) {
                        rt::PassOver([&] {
                            cmdbars::CommandBarControl* p = pop->Controls().Item(j);
                            // Popup entries use the identifier alone, so their order may change
                            // without losing the stored text.
                            const QString pcode = QString::number(p->Id());
                            const QString pcaption = p->Caption();
                            w.item(pcode, pcaption, pcode + pcaption, [&](const QString& t) { p->SetCaption(t); },
                                   false);
                        });
                    }
                });
            }
        });
    }
}

// Covers the columns after the fixed ones, coded by column key, so a moved column keeps its text
// as long as its key stays. The caption recorded is the one in row 0.
void walkGrid(grid::GridModel* g, Walk& w)
{
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        rt::PassOver([&] {
            const QString code = g->ColKey(c);
            w.item(code, g->TextMatrix(0, c), code,
                   [&](const QString& t) {
                       // The text goes into every fixed row: with two of them rows 0 and 1 are
                       // set. With none, row 0 is still written, as that is where the caption was
                       // read.
                       const int fixed = qMax(1, g->FixedRows());
                       for (int r = 0; r < fixed; ++r)
                           rt::PassOver([&] { g->SetTextMatrix(r, c, t); });
                   },
                   false);
        });
    }
}

void walkToolbar(cmdbars::Toolbar* bar, Walk& w)
{
    for (int i = 1; i <= bar->Buttons().Count(); ++i) {
        rt::PassOver([&] {
            cmdbars::ToolbarButton* b = bar->Buttons().Item(i);
            const QString key = b->Key();
            // Without a key there is no code to store a text under, and a separator shows no
            // caption.
            if (key.isEmpty() || b->Style() == cmdbars::tbrSeparator)
                return;
            if (b->Style() == cmdbars::tbrDropdown) {
                for (int m = 1; m <= b->ButtonMenus().Count(); ++m) {
                    rt::PassOver([&] {
                        cmdbars::ButtonMenu* menu = b->ButtonMenus().Item(m);
                        // Menu entries are coded with the button's key in front, so "Print" and
                        // "Preview" give "PrintPreview", and equal menu keys under different
                        // buttons stay apart. The button itself follows under its own key.
                        const QString code = key + menu->Key();
                        w.item(code, menu->Text(), code, [&](const QString& t) { menu->SetText(t); }, false);
                    });
                }
            }
            w.item(key, b->Caption(), key, [&](const QString& t) { b->SetCaption(t); }, false);
        });
    }
}

// A family outside the core: its items as its adapter lists them.
void walkFamily(const CaptionFamily* family, QObject* model, int listID, Walk& w)
{
    // The items are collected before the first one is changed. If the adapter fails, the list
    // stays empty and the control is left as it is.
    QList<CaptionItem> items;
    rt::PassOver([&] { items = family->Items(model, listID, QString()); });
    for (const CaptionItem& it : items)
        rt::PassOver([&] { w.item(it.Code, it.Caption, it.Hint, it.Set, it.Marked, w.listMark()); });
}

// Holds the function SetLanNewID installs; it is empty until then, which newID reports as an
// error.
std::function<int(db::Connection*, const QString&, const QString&)>& newIDService()
{
    static std::function<int(db::Connection*, const QString&, const QString&)> f;
    return f;
}

// The next identifier of a table of the language database.
int newID(db::Connection* lan, const QString& table)
{
    const auto& f = newIDService();
    if (!f)
        rt::Raise(rt::errObjectNotSet, QStringLiteral("GetNewID"));
    const int id = f(lan, table, QStringLiteral("ID"));
    // 0: the table could not be read.
    if (id < 1)
        rt::Raise(rt::errDatabase, lan ? lan->LastError() : QStringLiteral("GetNewID"));
    return id;
}

// The class name of an object without its namespace ("dlgOrder").
QString typeNameOf(QObject* o)
{
    // Qt gives the name of the nearest class declared with Q_OBJECT, so a dialog without that
    // macro would report its base class here. "ui::dlgOrder" is cut after the colons to
    // "dlgOrder".
    QString n = QString::fromLatin1(o->metaObject()->className());
    const int at = n.lastIndexOf(QLatin1String("::"));
    return at >= 0 ? n.mid(at + 2) : n;
}

} // namespace

// Has to run before the first recording. Applying stored texts does not need the service, as it
// creates no rows.
void SetLanNewID(std::function<int(db::Connection*, const QString&, const QString&)> newID)
{
    newIDService() = std::move(newID);
}

QString LanTitleHint(const QString& name, bool isForm)
{
    return isForm ? removeAll(name, {"frm"}) : removeAll(name, {"lblframeParent", "lbl", "chk", "cmd"});
}

// Recording has to come before applying: the other way round, new rows would take the translated
// text as the original caption. With all three settings at 1, a new button cmdSave is stored with
// the Title "Save" and shows it within the same call. LanKind is needed for both passes.
void SetFormLanguage(QObject* target, const QString& code, const QString& name)
{
    const SysInfoValues& s = SysIni();
    if (isOn(s.LanDebug) && isOn(s.LanKind))
        SerialLan(target, code, name, false);
    if (isOn(s.LanMul) && isOn(s.LanKind))
        SerialLan(target, code, name, true);
}

// With mode false it records, with mode true it applies. Without a target or a language database
// that opens it returns quietly, and later errors are logged and not passed on, so a window still
// opens with its own captions.
void SerialLan(QObject* target, const QString& code, const QString& name, bool mode)
{
    db::Connection* lan = gDbLan();
    if (!lan || !target)
        return;
    if (!lan->IsOpen() && !lan->Open())
        return;
    try {
        db::RecordsetPtr rs = lan->OpenRecordset(QStringLiteral("Select * From FrmList Where Code=?"), {code});
        if (!rs)
            rt::Raise(rt::errDatabase, lan->LastError());
        int listID = 0;
        if (mode) {
            // A window that was never recorded has no texts to apply.
            if (rs->Eof())
                return;
            skipMissingField([&] { listID = int(rt::Val(rs->Text(QStringLiteral("ID")))); });
        } else if (rs->Eof()) {
            // The new identifier also links the FrmDetail rows, which carry it as ObjID, so it is
            // fetched before the row is added.
            listID = newID(lan, QStringLiteral("FrmList"));
            rs->AddNew();
            skipMissingField([&] { rs->SetValue(QStringLiteral("ID"), listID); });
            skipMissingField([&] { rs->SetValue(QStringLiteral("OrderNo"), listID); });
            skipMissingField([&] { rs->SetValue(QStringLiteral("Code"), code); });
            skipMissingField([&] { rs->SetValue(QStringLiteral("Name"), name); });
            rs->Update();
        } else {
            // A row that exists keeps its Name, except for dlgOrder, whose name is written again
            // while LanDebug is on.
            if (typeNameOf(target) == QLatin1String("dlgOrder") && isOn(SysIni().LanDebug)) {
                skipMissingField([&] { rs->SetValue(QStringLiteral("Name"), name); });
                rs->Update();
            }
            skipMissingField([&] { listID = int(rt::Val(rs->Text(QStringLiteral("ID")))); });
        }
        rs->Close();
        SerialLanCtrl(target, listID, mode);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("SerialLan"), QString(), rt::Err().Description);
    }
}

void SerialLanCtrl(QObject* target, int listID, bool mode)
{
    QObject* t = CaptionTarget(target);
    const CaptionKind kind = CaptionKindOf(target);
    // Leaves before the Walk is built, which in apply mode would query the database for nothing.
    if (kind == CaptionKind::Other)
        return;
    Walk w(listID, mode);
    // The casts below are sound because kind was determined on the same resolved object as t.
    switch (kind) {
    case CaptionKind::Form:
        walkForm(static_cast<forms::Form*>(t), w);
        break;
    case CaptionKind::CommandBars:
        walkCommandBars(static_cast<cmdbars::CommandBars*>(t), w);
        break;
    case CaptionKind::Grid:
        walkGrid(static_cast<grid::GridModel*>(t), w);
        break;
    case CaptionKind::Toolbar:
        walkToolbar(static_cast<cmdbars::Toolbar*>(t), w);
        break;
    case CaptionKind::Tree:
    case CaptionKind::ListView:
    case CaptionKind::Tab:
    case CaptionKind::Band:
        if (const CaptionFamily* f = CaptionFamilyOf(t))
            walkFamily(f, t, listID, w);
        break;
    case CaptionKind::Other:
        break;
    }
}

// Adds a row for an item not yet known in this caption set. Errors end here with a log entry, so
// the walk goes on to the next item.
void SetLanCtrlCaption(int listID, const QString& code, const QString& caption, const QString& titleHint)
{
    db::Connection* lan = gDbLan();
    // This text serves the error log only; the query that runs binds code and listID as
    // parameters.
    const QString sql = QStringLiteral("Select * From FrmDetail Where Code=") + db::Connection::Quote(code) +
                        QStringLiteral(" And ObjID=") + QString::number(listID);
    try {
        if (!lan)
            rt::Raise(rt::errObjectNotSet);
        db::RecordsetPtr rs = lan->OpenRecordset(
            QStringLiteral("Select * From FrmDetail Where Code=? And ObjID=?"), QVariantList{code, listID});
        if (!rs)
            rt::Raise(rt::errDatabase, lan->LastError());
        // An existing row is left untouched, so a Title edited in the database survives later
        // recordings; a caption changed on the control is not taken over either.
        if (!rs->Eof())
            return;
        const int id = newID(lan, QStringLiteral("FrmDetail"));
        rs->AddNew();
        skipMissingField([&] { rs->SetValue(QStringLiteral("ID"), id); });
        skipMissingField([&] { rs->SetValue(QStringLiteral("OrderNo"), id); });
        skipMissingField([&] { rs->SetValue(QStringLiteral("ObjID"), listID); });
        skipMissingField([&] { rs->SetValue(QStringLiteral("Code"), code); });
        // For cmdSave with the caption "保存", Name and Caption take "保存" and Title takes the hint
        // "Save". Title is the field GetLanCaptions reads back, so the hint is shown until another
        // text replaces it.
        skipMissingField([&] { rs->SetValue(QStringLiteral("Name"), caption); });
        skipMissingField([&] { rs->SetValue(QStringLiteral("Caption"), caption); });
        skipMissingField([&] { rs->SetValue(QStringLiteral("Title"), titleHint); });
        rs->Update();
        rs->Close();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("SetLanCtrlCaption"), sql, rt::Err().Description);
    }
}
