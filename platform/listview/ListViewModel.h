#pragma once
// The list view with keyed items: the state of a list (its items with keys,
// texts, tags, pictures, sub-item texts and icon places, the column headers of
// the report view, the view kind, sorting and the selected item) and the
// operator's actions on it, without any widget. The ListView widget paints a
// ListViewModel and hands clicks, keys, label edits and icon moves back to it.
//
// Items and column headers are 1-based collections, found by position or key.
// A ListItem / ColumnHeader is a handle like the tree's Node: an empty handle
// stands for none, any use of it raises 91; a removed item still reads its
// Key, Text and Tag, any other use raises 35605.
//
// Icon places (Left, Top) are twips inside the list. An item whose place was
// never set stands in the next cell of the icon grid; with Arrange set, every
// item is laid out in grid order whenever the list changes.
#include "platform/runtime/Error.h"
#include "platform/ui/DropEffects.h"
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QMimeData;

namespace ui {
class ImageList;
}

namespace listview {

enum ViewMode : int { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
enum ArrangeMode : int { lvwNone = 0, lvwAutoLeft = 1, lvwAutoTop = 2 };
enum SortOrderMode : int { lvwAscending = 0, lvwDescending = 1 };
enum LabelEditMode : int { lvwAutomatic = 0, lvwManual = 1 };
enum ColumnAlignment : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
enum OleMode : int { ccOLEDragManual = 0, ccOLEDragAutomatic = 1 };
using ui::DropEffect;
using ui::vbDropEffectNone;
using ui::vbDropEffectCopy;
using ui::vbDropEffectMove;
// MousePointer values the forms use; ccCustom shows the MouseIcon.
enum Pointer : int { ccDefault = 0, ccArrow = 1, ccCross = 2, ccIBeam = 3, ccHourglass = 11, ccCustom = 99 };

constexpr int errNoObject = rt::errObjectNotSet;
constexpr int errItemRemoved = rt::errControlRemoved;

class ListViewModel;

namespace detail {
struct ItemData;
struct HeaderData;
} // namespace detail

class ListItem {
public:
    ListItem() = default;
    bool IsNothing() const { return !d; }
    explicit operator bool() const { return bool(d); }
    bool operator==(const ListItem& other) const { return d == other.d; }
    bool operator!=(const ListItem& other) const { return d != other.d; }

    // Unique within the list, compared exactly; a used key raises 35602.
    QString Key() const;
    void SetKey(const QString& key) const;
    QString Text() const;
    void SetText(const QString& text) const;
    QVariant Tag() const;
    void SetTag(const QVariant& tag) const;
    // A position (number) or key (text) in the Icons / SmallIcons list; one
    // that the attached list lacks raises 35601 and changes nothing.
    QVariant Icon() const;
    void SetIcon(const QVariant& icon) const;
    QVariant SmallIcon() const;
    void SetSmallIcon(const QVariant& icon) const;
    bool Selected() const;
    void SetSelected(bool selected) const;
    // The text of report column i + 1 (i from 1); bad i raises 380 when below 1.
    QString SubItems(int i) const;
    void SetSubItems(int i, const QString& text) const;
    // The icon's place in the list, twips.
    double Left() const;
    void SetLeft(double twips) const;
    double Top() const;
    void SetTop(double twips) const;
    int Index() const; // 1-based
    ListViewModel* ListView() const;

    detail::ItemData* data() const { return d.get(); }
    static ListItem fromData(detail::ItemData* data);

private:
    friend class ListViewModel;
    friend class ListItems;
    explicit ListItem(std::shared_ptr<detail::ItemData> data) : d(std::move(data)) {}
    detail::ItemData& live() const;
    std::shared_ptr<detail::ItemData> d;
};

class ColumnHeader {
public:
    ColumnHeader() = default;
    bool IsNothing() const { return !d; }
    explicit operator bool() const { return bool(d); }
    bool operator==(const ColumnHeader& other) const { return d == other.d; }

    QString Key() const;
    QString Text() const;
    void SetText(const QString& text) const;
    double Width() const; // twips
    void SetWidth(double twips) const;
    int Alignment() const;
    void SetAlignment(int alignment) const;
    int Index() const;        // 1-based
    int SubItemIndex() const; // 0 for the first column, else the sub-item it shows

    detail::HeaderData* data() const { return d.get(); }

private:
    friend class ListViewModel;
    friend class ColumnHeaders;
    explicit ColumnHeader(std::shared_ptr<detail::HeaderData> data) : d(std::move(data)) {}
    detail::HeaderData& live() const;
    std::shared_ptr<detail::HeaderData> d;
};

class ListItems {
public:
    int Count() const;
    ListItem Item(int index) const; // 35601 when out of range
    ListItem Item(const QString& key) const; // 35601 when absent
    ListItem operator()(int index) const { return Item(index); }
    ListItem operator()(const QString& key) const { return Item(key); }
    ListItem Find(const QString& key) const; // an empty handle when absent
    bool Exists(const QString& key) const { return !Find(key).IsNothing(); }
    // Adds an item at a 1-based position (0 = at the end; a Sorted list puts
    // it in its sort place). A used key raises 35602, a bad position 35600,
    // a picture that the attached Icons / SmallIcons list lacks 35601; then
    // no item is added.
    ListItem Add(int index = 0, const QString& key = {}, const QString& text = {}, const QVariant& icon = {},
                 const QVariant& smallIcon = {});
    void Remove(int index);
    void Remove(const QString& key);
    void Remove(const ListItem& item);
    void Clear();

private:
    friend class ListViewModel;
    explicit ListItems(ListViewModel* model) : m(model) {}
    ListViewModel* m;
};

class ColumnHeaders {
public:
    int Count() const;
    ColumnHeader Item(int index) const;
    ColumnHeader Item(const QString& key) const;
    ColumnHeader operator()(int index) const { return Item(index); }
    ColumnHeader operator()(const QString& key) const { return Item(key); }
    // Width in twips; below 0 takes the default width (1440).
    ColumnHeader Add(int index = 0, const QString& key = {}, const QString& text = {}, double width = -1,
                     int alignment = lvwColumnLeft);
    void Remove(int index);
    void Remove(const QString& key);
    void Clear();

private:
    friend class ListViewModel;
    explicit ColumnHeaders(ListViewModel* model) : m(model) {}
    ListViewModel* m;
};

namespace detail {
class ListListener {
public:
    virtual ~ListListener() = default;
    virtual void beginInsert(int row) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(int row) = 0;
    virtual void endRemove() = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    virtual void itemChanged(ItemData* item) = 0;
    virtual void positionsChanged() = 0;
    virtual void selectionChanged() = 0;
    virtual void settingsChanged() = 0;
    virtual void labelEditRequested(ItemData* item) = 0;
    virtual void modelDestroyed() = 0;
};
} // namespace detail

class ListViewModel : public QObject {
    Q_OBJECT
public:
    explicit ListViewModel(QObject* parent = nullptr);
    ~ListViewModel() override;

    listview::ListItems& ListItems() { return m_itemsApi; }
    const listview::ListItems& ListItems() const { return m_itemsApi; }
    listview::ColumnHeaders& ColumnHeaders() { return m_headersApi; }
    const listview::ColumnHeaders& ColumnHeaders() const { return m_headersApi; }

    int View() const { return m_view; }
    void SetView(int view); // 0..3, else 380
    ui::ImageList* Icons() const { return m_icons; }
    void SetIcons(ui::ImageList* images);
    ui::ImageList* SmallIcons() const { return m_smallIcons; }
    void SetSmallIcons(ui::ImageList* images);

    ListItem SelectedItem() const;
    void SetSelectedItem(const ListItem& item); // raises no ItemClick

    // Sorting by the item text (SortKey 0) or by sub-item SortKey, compared as
    // text without regard to case.
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    int SortKey() const { return m_sortKey; }
    void SetSortKey(int key);
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order);

    int Arrange() const { return m_arrange; }
    void SetArrange(int mode);
    // The cell of the icon grid, and the area the grid fills (the list's
    // client area, which the view keeps up to date), twips.
    QSize IconSpacing() const { return m_spacing; }
    void SetIconSpacing(QSize twips);
    QSize ArrangeArea() const { return m_area; }
    void SetArrangeArea(QSize twips);

    int LabelEdit() const { return m_labelEdit; }
    void SetLabelEdit(int mode);
    void StartLabelEdit();
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }
    int OLEDragMode() const { return m_oleDragMode; }
    void SetOLEDragMode(int mode);
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int pointer);
    QImage MouseIcon() const { return m_mouseIcon; }
    void SetMouseIcon(const QImage& icon);
    double FontSize() const { return m_fontSize; } // points, 0 = the default font
    void SetFontSize(double points);

    // The item under a point of the list (twips); an empty handle when none
    // or when no view shows the list.
    ListItem HitTest(double x, double y) const;

    // The picture of an item for the current view kind (its Icon in icon
    // view, its SmallIcon in the others); null for none.
    QImage PictureOf(const ListItem& item) const;

    // Operator actions, as the view reports them.
    void OperatorClick(const ListItem& item); // selects; ItemClick, Click
    void OperatorDblClick();
    void OperatorColumnClick(const ColumnHeader& header);
    int OperatorKeyDown(int keyCode, int shift);
    int OperatorKeyUp(int keyCode, int shift);
    int OperatorKeyPress(int keyAscii);
    void OperatorMouseDown(int button, int shift, double x, double y);
    void OperatorMouseUp(int button, int shift, double x, double y);
    void OperatorMouseMove(int button, int shift, double x, double y);
    bool OperatorBeginLabelEdit(const ListItem& item, bool byProgram = false);
    bool OperatorEndLabelEdit(const QString& text);
    void OperatorCancelLabelEdit();
    // The operator dragged an icon to a new place (twips).
    void OperatorMoveItem(const ListItem& item, double left, double top);
    // A drag starts from the list (OLEDragMode automatic): the allowed
    // effects after OLEStartDrag, 0 refuses it.
    int OperatorStartDrag(QMimeData* data, int allowedEffects);

    // For the view.
    const QList<std::shared_ptr<detail::ItemData>>& items() const { return m_items; }
    const QList<std::shared_ptr<detail::HeaderData>>& headers() const { return m_headers; }
    void addListener(detail::ListListener* l) { m_listeners.append(l); }
    void removeListener(detail::ListListener* l) { m_listeners.removeAll(l); }
    void setHitTester(std::function<ListItem(double, double)> tester) { m_hitTester = std::move(tester); }
    void setHeaderWidthFromView(int column, double twips); // no notice back to the view

signals:
    void ItemClick(listview::ListItem item);
    void Click();
    void DblClick();
    void ColumnClick(listview::ColumnHeader header);
    void KeyDown(int& keyCode, int shift);
    void KeyUp(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void BeforeLabelEdit(bool& cancel);
    void AfterLabelEdit(bool& cancel, QString& newString);
    void OLEStartDrag(QMimeData* data, int& allowedEffects);

private:
    friend class listview::ListItems;
    friend class listview::ColumnHeaders;
    friend class listview::ListItem;
    friend class listview::ColumnHeader;
    using ItemPtr = std::shared_ptr<detail::ItemData>;
    using HeaderPtr = std::shared_ptr<detail::HeaderData>;

    void renumber(int from = 0);
    void renumberHeaders();
    bool lessThan(const detail::ItemData& a, const detail::ItemData& b) const;
    int sortedRow(const detail::ItemData& item) const;
    void sortNow();
    void removeAt(int row);
    void clear();
    void placeNew(detail::ItemData& item, int slot) const;
    void arrangeNow(int from = 0, int to = -1);
    void afterChange(int from = 0, int to = -1); // re-arranges items [from, to) when Arrange is set
    void changed(detail::ItemData* item);
    void settingsChanged();
    void notifyPositions();
    template <class F> void each(F f)
    {
        const auto listeners = m_listeners;
        for (auto* l : listeners)
            f(l);
    }

    listview::ListItems m_itemsApi{this};
    listview::ColumnHeaders m_headersApi{this};
    QList<ItemPtr> m_items;
    QHash<QString, detail::ItemData*> m_keys;
    QList<HeaderPtr> m_headers;
    ItemPtr m_selected;
    ItemPtr m_editing;
    int m_view = lvwIcon;
    ui::ImageList* m_icons = nullptr;
    ui::ImageList* m_smallIcons = nullptr;
    bool m_sorted = false;
    int m_sortKey = 0;
    int m_sortOrder = lvwAscending;
    int m_arrange = lvwNone;
    QSize m_spacing{1290, 1170}; // 86 x 78 pixels
    QSize m_area{6000, 4500};
    int m_labelEdit = lvwAutomatic;
    QVariant m_tag;
    int m_oleDragMode = ccOLEDragManual;
    int m_mousePointer = ccDefault;
    QImage m_mouseIcon;
    double m_fontSize = 0;
    QList<detail::ListListener*> m_listeners;
    std::function<ListItem(double, double)> m_hitTester;
};

namespace detail {
struct ItemData : std::enable_shared_from_this<ItemData> {
    ListViewModel* model = nullptr;
    int index = 0; // 1-based
    QString key;
    QString text;
    QVariant tag;
    QVariant icon;
    QVariant smallIcon;
    QStringList subItems; // sub-item i at i - 1
    double left = 0;
    double top = 0;
};
struct HeaderData {
    ListViewModel* model = nullptr;
    int index = 0;
    QString key;
    QString text;
    double width = 1440;
    int alignment = lvwColumnLeft;
    int subItemIndex = 0;
};
} // namespace detail

} // namespace listview

Q_DECLARE_METATYPE(listview::ListItem)
Q_DECLARE_METATYPE(listview::ColumnHeader)
