/*
 * Applies the operator's font size to forms, grids, bars and adapter-served controls, and finds
 * the object and kind behind a widget for the caption code too. LoadCtrlFont turns SysFontSize
 * into points, resolves its target with CaptionTarget, picks a branch with CaptionKindOf and calls
 * itself for controls hosted on a form. Size 0 goes to restoreDesign instead, which relies on the
 * sizes keepDesignSize stored as a property before the first change. Controls the core does not
 * link are reached through a shared list of families, so an adapter must be installed before its
 * controls are recognised.
 */
#include "core/ui/CtrlFont.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CommandBarsView.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Error.h"
#include <QFontMetricsF>
#include <vector>

namespace {
// A function-local static is built on first use, so an adapter can be installed at any point of
// the start, whatever the order of static initialisation.
std::vector<std::unique_ptr<CaptionFamily>>& families()
{
    static std::vector<std::unique_ptr<CaptionFamily>> f;
    return f;
}
} // namespace

// Keeps at most one adapter per Kind; a null pointer is ignored. Replacing an adapter destroys the
// former one, so a pointer obtained from CaptionFamilyOf must not be held across an installation.
void InstallCaptionFamily(std::unique_ptr<CaptionFamily> family)
{
    if (!family)
        return;
    auto& all = families();
    for (auto& f : all)
        if (f->Kind() == family->Kind()) {
            f = std::move(family);
            return;
        }
    all.push_back(std::move(family));
}

const CaptionFamily* CaptionFamilyOf(QObject* obj)
{
    if (!obj)
        return nullptr;
    // Families are asked in the order of installation and the first that returns a model wins, so
    // two adapters should not claim the same object.
    for (const auto& f : families())
        if (f->Model(obj))
            return f.get();
    return nullptr;
}

// Peels one wrapper at a time: a hosted control leads to its model, or failing that its view, and
// the recursion then resolves a view widget to its model. Where there is no model yet the object
// passed in comes back, so the result is null only for a null target.
QObject* CaptionTarget(QObject* target)
{
    if (!target)
        return nullptr;
    if (auto* h = qobject_cast<forms::HostedControl*>(target)) {
        if (h->Model())
            return CaptionTarget(h->Model());
        if (h->View())
            return CaptionTarget(h->View());
        return target;
    }
    if (auto* v = qobject_cast<grid::GridView*>(target))
        return v->model() ? static_cast<QObject*>(v->model()) : target;
    if (auto* v = qobject_cast<cmdbars::ToolbarView*>(target))
        return v->model() ? static_cast<QObject*>(v->model()) : target;
    if (auto* v = qobject_cast<cmdbars::CommandBarsView*>(target))
        return v->model() ? static_cast<QObject*>(v->model()) : target;
    if (const CaptionFamily* f = CaptionFamilyOf(target))
        return f->Model(target);
    return target;
}

// Resolves the target itself, so callers may pass the widget, the hosted control or the model and
// get the same answer. The callers' static_casts rest on the qobject_casts made here.
CaptionKind CaptionKindOf(QObject* target)
{
    QObject* t = CaptionTarget(target);
    if (!t)
        return CaptionKind::Other;
    if (qobject_cast<forms::Form*>(t))
        return CaptionKind::Form;
    if (qobject_cast<cmdbars::CommandBars*>(t))
        return CaptionKind::CommandBars;
    if (qobject_cast<grid::GridModel*>(t))
        return CaptionKind::Grid;
    if (qobject_cast<cmdbars::Toolbar*>(t))
        return CaptionKind::Toolbar;
    if (const CaptionFamily* f = CaptionFamilyOf(t))
        return f->Kind();
    return CaptionKind::Other;
}

QHash<QString, QString> GetLanCaptions(int listID)
{
    db::Connection* lan = gDbLan();
    if (!lan)
        rt::Raise(rt::errObjectNotSet);
    db::RecordsetPtr rs =
        lan->OpenRecordset(QStringLiteral("Select * From FrmDetail Where  ObjID=") + QString::number(listID));
    if (!rs)
        rt::Raise(rt::errDatabase, lan->LastError());
    QHash<QString, QString> captions;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Text(QStringLiteral("Code"));
        // The statement has no Order By, so where a code occurs twice the database's row order
        // decides which Title is kept.
        if (!captions.contains(code))
            captions.insert(code, rs->Text(QStringLiteral("Title")));
    }
    rs->Close();
    return captions;
}

int CtrlFontSize(const QString& sysFontSize)
{
    if (sysFontSize == QLatin1String("MiddleSize"))
        return 11;
    if (sysFontSize == QLatin1String("LargeSize"))
        return 13;
    return 0;
}

QStringList FontSizeValues()
{
    return {QStringLiteral("NormalSize"), QStringLiteral("MiddleSize"), QStringLiteral("LargeSize")};
}

QString FontSizeName(const QString& sysFontSize)
{
    if (sysFontSize == QLatin1String("NormalSize"))
        return QStringLiteral("标准");
    if (sysFontSize == QLatin1String("MiddleSize"))
        return QStringLiteral("中等");
    if (sysFontSize == QLatin1String("LargeSize"))
        return QStringLiteral("大字体");
    return sysFontSize;
}

// Takes the larger of two ratios. For size 11 the point ratio is 11 / 9 = 1.22; if the sample
// measures 300 wide in the design font and 375 in the large one, 375 / 300 = 1.25 wins and the
// text still fits. Sizes up to 9 give 1, so a layout is never shrunk.
double FontLayoutScale(int size)
{
    if (size <= kDesignFontSize)
        return 1;
    // Text of the forms grows at least with the point size; hinted fonts
    // can grow a little more, so the measured width of a sample counts too.
    forms::FontSpec design;
    forms::FontSpec large;
    large.Size = size;
    const QString sample = QStringLiteral("请输入用户名和密码，第一次登录Admin 0123456789");
    const double a = QFontMetricsF(design.ToQFont()).horizontalAdvance(sample);
    const double b = QFontMetricsF(large.ToQFont()).horizontalAdvance(sample);
    // A width of 0 would make the division meaningless; the measured ratio then counts as 1 and
    // the point ratio decides.
    const double measured = a > 0 ? b / a : 1;
    return qMax(double(size) / kDesignFontSize, measured);
}

namespace {
// Sets the size on the controls of every bar and on the entries of their popups, one level deep.
// The collections count from 1. The nested PassOver calls limit an error to the entry, control or
// bar it occurs in, and the loops go on.
void barFonts(cmdbars::CommandBars* bars, int size)
{
    for (int b = 1; b <= bars->Count(); ++b) {
        rt::PassOver([&] {
            cmdbars::CommandBar* bar = bars->Item(b);
            for (int i = 1; i <= bar->Controls().Count(); ++i) {
                rt::PassOver([&] {
                    cmdbars::CommandBarControl* c = bar->Controls().Item(i);
                    c->SetFontSize(size);
                    cmdbars::CommandBarControl* found = bar->FindControl(0, c->Id());
                    // A plain button has no popup to enter; other types are entered only when they
                    // have a command bar of their own.
                    if (found && found->TypeName() != QLatin1String("ICommandBarButton") && found->CommandBar()) {
                        cmdbars::CommandBar* pop = found->CommandBar();
                        for (int j = 1; j <= pop->Controls().Count(); ++j)
                            rt::PassOver([&] { pop->Controls().Item(j)->SetFontSize(size); });
                    }
                });
            }
        });
    }
}
} // namespace

namespace {
// The font size a control or grid had before a size of the setting first
// replaced it, kept on the object so that the standard size gives it back.
const char kDesignSize[] = "velboDesignFontSize";

// Records only the first size. Going from 9 to 11 and later to 13, the second call finds the
// property set and leaves 9 in it; overwriting it with 11 would make the standard size restore the
// wrong font. For the same reason the call has to come before SetFontSize.
void keepDesignSize(QObject* o, double current)
{
    if (!o->property(kDesignSize).isValid())
        o->setProperty(kDesignSize, current);
}

// Back to the design layout and fonts of a form or grid that a larger size
// set up before (a window kept between openings); one never changed stays as
// it is.
void restoreDesign(QObject* target)
{
    QObject* t = CaptionTarget(target);
    switch (CaptionKindOf(target)) {
    case CaptionKind::Form: {
        auto* form = static_cast<forms::Form*>(t);
        for (forms::Control* c : form->Controls().List()) {
            rt::PassOver([&] {
                const QVariant design = c->property(kDesignSize);
                // The property is not cleared after use, so a later change of size still finds the
                // true design value. A grid keeps its property on the model and not on the hosting
                // control, hence the recursive call.
                if (design.isValid())
                    c->SetFontSize(design.toDouble());
                else if (const CaptionKind kind = CaptionKindOf(c); kind == CaptionKind::Grid)
                    restoreDesign(c);
            });
        }
        // A scale of 1 means the layout is already the design one and needs no new arrangement.
        if (form->LayoutScale() != 1)
            rt::PassOver([&] { form->ScaleLayout(1); });
        break;
    }
    case CaptionKind::Grid:
        rt::PassOver([&] {
            auto* g = static_cast<grid::GridModel*>(t);
            if (const QVariant design = g->property(kDesignSize); design.isValid())
                g->SetFontSize(float(design.toDouble()));
            g->SetLayoutScale(1);
        });
        break;
    default:
        break;
    }
}
} // namespace

// Reads the setting anew on each call, so a changed size reaches a window the next time this runs
// for it. Command bars, grids and family controls can be passed on their own as well as within a
// form.
void LoadCtrlFont(QObject* target)
{
    if (!target)
        return;
    const int size = CtrlFontSize(SysSetting().SysFontSize);
    // "NormalSize" and unknown values give 0: nothing is enlarged, and what an earlier larger size
    // changed is put back.
    if (size <= 0) {
        restoreDesign(target);
        return;
    }
    QObject* t = CaptionTarget(target);
    switch (CaptionKindOf(target)) {
    case CaptionKind::Form: {
        auto* form = static_cast<forms::Form*>(t);
        const QList<forms::Control*> controls = form->Controls().List();
        for (forms::Control* c : controls) {
            rt::PassOver([&] {
                switch (c->ControlKind()) {
                case forms::Kind::Label:
                case forms::Kind::CheckBox:
                case forms::Kind::CommandButton:
                case forms::Kind::Frame:
                case forms::Kind::OptionButton:
                    keepDesignSize(c, c->Font().Size);
                    c->SetFontSize(size);
                    break;
                // Other controls are handled by what stands behind them: a hosted grid or tree
                // comes back through this function with its own kind. A form is not entered from
                // here.
                default: {
                    const CaptionKind kind = CaptionKindOf(c);
                    if (kind != CaptionKind::Form && kind != CaptionKind::Band) // caption bands keep their font
                        LoadCtrlFont(c);
                    break;
                }
                }
            });
        }
        // The places and sizes were laid out for the design font: they grow with the text.
        rt::PassOver([&] { form->ScaleLayout(FontLayoutScale(size)); });
        break;
    }
    case CaptionKind::CommandBars:
        barFonts(static_cast<cmdbars::CommandBars*>(t), size);
        break;
    case CaptionKind::Grid:
        rt::PassOver([&] {
            auto* g = static_cast<grid::GridModel*>(t);
            // The old size has to be read before the next line replaces it.
            keepDesignSize(g, g->FontSize());
            g->SetFontSize(float(size));
            // Column widths and row heights were set for the design font: they grow as the form does.
            g->SetLayoutScale(FontLayoutScale(size));
        });
        break;
    case CaptionKind::Tree:
    case CaptionKind::ListView:
    case CaptionKind::Tab:
        rt::PassOver([&] {
            // The size is set through the adapter, because the core does not know the type of the
            // model.
            if (const CaptionFamily* f = CaptionFamilyOf(t))
                f->SetFontSize(t, size);
        });
        break;
    case CaptionKind::Toolbar:
    case CaptionKind::Band:
    case CaptionKind::Other:
        break;
    }
}
