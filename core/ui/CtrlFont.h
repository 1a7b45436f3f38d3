#pragma once
// Control fonts after the operator's interface font size, and the look-up of
// the stored second-language texts of one caption set.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

// Item code -> Title of the FrmDetail rows of one caption set of the language
// database (the first row of a code wins). Raises rt::Error when the query
// fails or there is no language database.
QHash<QString, QString> GetLanCaptions(int listID);

// The point size of a SysFontSize value: 11 for "MiddleSize", 13 for
// "LargeSize"; 0 for "NormalSize" and any other value (nothing changes).
int CtrlFontSize(const QString& sysFontSize);

// The three SysFontSize values in the order the options offer them, and the
// name the operator sees for each ("标准", "中等", "大字体"). The stored value
// stays the English one.
QStringList FontSizeValues();
QString FontSizeName(const QString& sysFontSize); // the value itself when it is none of the three

// The design font size of the forms, in points: their geometry is laid out for it.
constexpr double kDesignFontSize = 9;

// Applies SysFontSize to the captioned controls of a form and to its grids,
// trees, lists, tab controls and command bars (or to one such control).
// A form's layout then grows with the text (FontLayoutScale), and so do the
// shown column widths and row heights of its grids (GridModel::LayoutScale;
// the widths kept and saved stay design twips). Errors of single controls are
// passed over.
void LoadCtrlFont(QObject* target);
// How much the layout of a form made for the design font grows for text of
// the point size: at least size / 9, more when the text measures wider; 1 for
// the design size and below.
double FontLayoutScale(int size);

// The kinds of objects the caption walk and the font set-up tell apart.
// Band is the caption band of a shortcut bar on a form.
enum class CaptionKind { Other, Form, CommandBars, Grid, Tree, Toolbar, ListView, Tab, Band };
// The object that stands for a target: the family model behind a control
// hosted on a form or behind a view widget; the target itself otherwise.
QObject* CaptionTarget(QObject* target);
// The kind of CaptionTarget(target).
CaptionKind CaptionKindOf(QObject* target);

// One captioned item of a control, as the caption walk visits it.
struct CaptionItem {
    QString Code, Caption, Hint;
    std::function<void(const QString&)> Set;
    bool Marked = false; // gets the debug marker when applied
};

// A family of controls that the core does not link (tree views, list views,
// tab controls, caption bands) joins the caption walk and the font set-up
// through an adapter installed at start (InstallTreeLanguage, trees/).
class CaptionFamily {
public:
    virtual ~CaptionFamily() = default;
    virtual CaptionKind Kind() const = 0;
    // The family's model behind obj (the model itself, its view widget), or null.
    virtual QObject* Model(QObject* obj) const = 0;
    // The items in walk order; an item that cannot be read is left out.
    // Band items are coded by the band's control name, which the caller gives.
    virtual QList<CaptionItem> Items(QObject* model, int listID, const QString& name) const = 0;
    virtual void SetFontSize(QObject* model, int size) const = 0;
};
void InstallCaptionFamily(std::unique_ptr<CaptionFamily> family);
// The installed family that claims obj, or null.
const CaptionFamily* CaptionFamilyOf(QObject* obj);
