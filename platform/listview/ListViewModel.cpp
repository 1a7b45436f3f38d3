/*
 * Holds the items, column headers, selection and settings of a list and tells its listeners when
 * something they show has changed. ListItem and ColumnHeader are handles that share ownership of
 * the data with the model; a removed entry gets a null model pointer, by which a handle still in
 * use notices the removal. Callers count items and headers from 1 while the rows inside count from
 * 0, and renumbering after inserts, removals and sorts keeps the stored index in step. The
 * Operator functions turn input from the view into signals and return what the handlers made of
 * the values.
 */
#include "platform/listview/ListViewModel.h"

#include "platform/runtime/Error.h"
#include "platform/ui/ImageList.h"

#include <algorithm>

namespace listview {

using detail::HeaderData;
using detail::ItemData;

namespace {

constexpr int errIndexOutOfBounds = rt::errIndexOutOfBounds;
constexpr int errInvalidProperty = rt::errInvalidPropertyValue;

[[noreturn]] void raiseNoObject() { rt::Raise(errNoObject, QStringLiteral("对象变量未设置")); }
[[noreturn]] void raiseRemoved() { rt::Raise(errItemRemoved, QStringLiteral("列表项已被删除")); }
[[noreturn]] void raiseInvalidProperty() { rt::Raise(errInvalidProperty, QStringLiteral("无效的属性值")); }

// An item's picture must name a picture of the attached list: a missing key
// or position raises 35601 before anything changes. No picture (empty, 0)
// and a list not attached yet are not checked.
bool noPicture(const QVariant& which)
{
    if (!which.isValid() || which.isNull())
        return true;
    return which.typeId() == QMetaType::QString && which.toString().isEmpty();
}

void checkPicture(const ui::ImageList* list, const QVariant& which)
{
    if (!list || noPicture(which))
        return;
    bool isNumber = false;
    // Text that reads as a number counts as a position: in a list of 5 pictures "3" passes, "6"
    // raises, and "folder" is looked up as a key.
    const int n = which.typeId() == QMetaType::QString ? which.toString().toInt(&isNumber) : which.toInt(&isNumber);
    if (isNumber && n == 0)
        return;
    const bool found = isNumber ? n >= 1 && n <= list->Count() : list->HasKey(which.toString());
    if (!found)
        rt::Raise(rt::errElementNotFound, QStringLiteral("图像列表中没有该图像"));
}

QImage pictureIn(const ui::ImageList* list, const QVariant& which)
{
    if (!list || !which.isValid() || which.isNull())
        return {};
    // An item may name a picture that the list does not have, since pictures set before the list
    // was attached are not checked. Such an item is shown without a picture instead of raising an
    // error while painting.
    try {
        return list->Picture(which);
    } catch (const rt::Error&) {
        return {};
    }
}

} // namespace

// ---- ListItem ------------------------------------------------------------

ItemData& ListItem::live() const
{
    // A handle without data names no item, while data without a model belongs to an item that was
    // removed; the two raise different errors.
    if (!d)
        raiseNoObject();
    if (!d->model)
        raiseRemoved();
    return *d;
}

// Sharing ownership keeps the data alive in the handle after the item has left the list. Null
// gives an empty handle.
ListItem ListItem::fromData(ItemData* data) { return data ? ListItem(data->shared_from_this()) : ListItem(); }

QString ListItem::Key() const
{
    // Only an empty handle raises here, so the key of a removed item can still be read, as can its
    // Text and Tag.
    if (!d)
        raiseNoObject();
    return d->key;
}

void ListItem::SetKey(const QString& key) const
{
    ListViewModel* m = live().model;
    // An unchanged key returns before the test below, which would otherwise find the item's own
    // key and call it a duplicate.
    if (d->key == key)
        return;
    if (!key.isEmpty() && m->m_keys.contains(key))
        rt::Raise(rt::errKeyNotUnique);
    // The key table leaves out empty keys, so many items may go without one. It holds plain
    // pointers, so an entry has to go as soon as its key or item does.
    if (!d->key.isEmpty())
        m->m_keys.remove(d->key);
    d->key = key;
    if (!key.isEmpty())
        m->m_keys.insert(key, d.get());
}

QString ListItem::Text() const
{
    if (!d)
        raiseNoObject();
    return d->text;
}

void ListItem::SetText(const QString& text) const
{
    live().text = text;
    d->model->changed(d.get());
}

QVariant ListItem::Tag() const
{
    if (!d)
        raiseNoObject();
    return d->tag;
}

void ListItem::SetTag(const QVariant& tag) const { live().tag = tag; }

QVariant ListItem::Icon() const { return live().icon; }

void ListItem::SetIcon(const QVariant& icon) const
{
    checkPicture(live().model->m_icons, icon);
    d->icon = icon;
    d->model->changed(d.get());
}

QVariant ListItem::SmallIcon() const { return live().smallIcon; }

void ListItem::SetSmallIcon(const QVariant& icon) const
{
    checkPicture(live().model->m_smallIcons, icon);
    d->smallIcon = icon;
    d->model->changed(d.get());
}

bool ListItem::Selected() const { return live().model->m_selected == d; }

void ListItem::SetSelected(bool selected) const
{
    // Deselecting an item that is not the selected one changes nothing, so it cannot clear the
    // selection of another item.
    ListViewModel* m = live().model;
    if (selected)
        m->SetSelectedItem(*this);
    else if (m->m_selected == d)
        m->SetSelectedItem(ListItem());
}

QString ListItem::SubItems(int i) const
{
    const ItemData& item = live();
    // Numbers below 1 raise, as the item text is not a sub-item. A number past the stored ones
    // reads as empty text.
    if (i < 1)
        raiseInvalidProperty();
    return i <= item.subItems.size() ? item.subItems[i - 1] : QString();
}

void ListItem::SetSubItems(int i, const QString& text) const
{
    ItemData& item = live();
    if (i < 1)
        raiseInvalidProperty();
    // The gap is filled with empty texts: with one sub-item stored, setting number 4 adds 2, 3 and
    // 4 and then writes the last.
    while (item.subItems.size() < i)
        item.subItems.append(QString());
    item.subItems[i - 1] = text;
    item.model->changed(&item);
}

double ListItem::Left() const { return live().left; }

void ListItem::SetLeft(double twips) const
{
    live().left = twips;
    d->model->afterChange(d->index - 1, d->index); // an arranged list keeps it in its cell
    // Needed because afterChange tells nobody when the list is not arranged.
    d->model->notifyPositions();
}

double ListItem::Top() const { return live().top; }

void ListItem::SetTop(double twips) const
{
    live().top = twips;
    d->model->afterChange(d->index - 1, d->index);
    d->model->notifyPositions();
}

int ListItem::Index() const { return live().index; }

ListViewModel* ListItem::ListView() const { return live().model; }

// ---- ColumnHeader --------------------------------------------------------

HeaderData& ColumnHeader::live() const
{
    if (!d)
        raiseNoObject();
    if (!d->model)
        raiseRemoved();
    return *d;
}

QString ColumnHeader::Key() const { return live().key; }
QString ColumnHeader::Text() const { return live().text; }

void ColumnHeader::SetText(const QString& text) const
{
    live().text = text;
    d->model->settingsChanged();
}

double ColumnHeader::Width() const { return live().width; }

void ColumnHeader::SetWidth(double twips) const
{
    // A negative width is stored as 0.
    live().width = std::max(0.0, twips);
    d->model->settingsChanged();
}

int ColumnHeader::Alignment() const { return live().alignment; }

void ColumnHeader::SetAlignment(int alignment) const
{
    if (alignment < lvwColumnLeft || alignment > lvwColumnCenter)
        raiseInvalidProperty();
    live().alignment = alignment;
    d->model->settingsChanged();
}

int ColumnHeader::Index() const { return live().index; }
int ColumnHeader::SubItemIndex() const { return live().subItemIndex; }

// ---- ListItems -----------------------------------------------------------

int ListItems::Count() const { return int(m->m_items.size()); }

ListItem ListItems::Item(int index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return ListItem(m->m_items[index - 1]);
}

ListItem ListItems::Item(const QString& key) const
{
    // A missing key gives a null pointer from the table, so an empty key and an unknown one raise
    // the same error.
    ItemData* item = key.isEmpty() ? nullptr : m->m_keys.value(key);
    if (!item)
        rt::Raise(rt::errElementNotFound);
    return ListItem::fromData(item);
}

// Looks up like Item, but an unknown or empty key gives an empty handle instead of an error.
ListItem ListItems::Find(const QString& key) const
{
    return key.isEmpty() ? ListItem() : ListItem::fromData(m->m_keys.value(key));
}

ListItem ListItems::Add(int index, const QString& key, const QString& text, const QVariant& icon,
                        const QVariant& smallIcon)
{
    // Index 0 appends and 1 to Count() + 1 inserts before that position: with 4 items, 2 becomes
    // row 1, 0 and 5 become row 4, and 6 raises. The index, key and picture checks come before the
    // first change, so a failed call leaves the list as it was.
    if (index < 0 || index > Count() + 1)
        rt::Raise(errIndexOutOfBounds, QStringLiteral("索引越界"));
    if (!key.isEmpty() && m->m_keys.contains(key))
        rt::Raise(rt::errKeyNotUnique);
    checkPicture(m->m_icons, icon);
    checkPicture(m->m_smallIcons, smallIcon);
    auto item = std::make_shared<ItemData>();
    item->model = m;
    item->key = key;
    item->text = text;
    item->icon = icon;
    item->smallIcon = smallIcon;
    int row = index == 0 ? Count() : index - 1;
    // A sorted list ignores the index, though its range has been checked.
    if (m->m_sorted)
        row = m->sortedRow(*item);
    // The new icon takes the cell after the existing ones, even if its row is in the middle.
    // Without arrangement it stays there; otherwise afterChange below gives it the cell of its
    // row.
    m->placeNew(*item, Count());
    // Qt wants to hear of the row before it exists, so the listeners are called before the insert.
    m->each([&](auto* l) { l->beginInsert(row); });
    m->m_items.insert(row, item);
    if (!key.isEmpty())
        m->m_keys.insert(key, item.get());
    // The listeners find rows by the stored index, so the numbers have to be right before
    // endInsert.
    m->renumber(row);
    m->each([&](auto* l) { l->endInsert(); });
    m->afterChange(row); // the items from the new one on move one cell on
    return ListItem(item);
}

// Item raises for a bad index, so removeAt gets a row that exists.
void ListItems::Remove(int index) { m->removeAt(Item(index).Index() - 1); }

void ListItems::Remove(const QString& key) { m->removeAt(Item(key).Index() - 1); }

void ListItems::Remove(const ListItem& item)
{
    // An empty handle or a removed item raises in live(); an item of another list counts as not
    // found.
    if (item.live().model != m)
        rt::Raise(rt::errElementNotFound);
    m->removeAt(item.d->index - 1);
}

void ListItems::Clear() { m->clear(); }

// ---- ColumnHeaders -------------------------------------------------------

int ColumnHeaders::Count() const { return int(m->m_headers.size()); }

ColumnHeader ColumnHeaders::Item(int index) const
{
    if (index < 1 || index > Count())
        rt::Raise(rt::errElementNotFound);
    return ColumnHeader(m->m_headers[index - 1]);
}

ColumnHeader ColumnHeaders::Item(const QString& key) const
{
    for (const auto& h : m->m_headers)
        if (!key.isEmpty() && h->key == key)
            return ColumnHeader(h);
    rt::Raise(rt::errElementNotFound);
}

ColumnHeader ColumnHeaders::Add(int index, const QString& key, const QString& text, double width, int alignment)
{
    if (index < 0 || index > Count() + 1)
        rt::Raise(errIndexOutOfBounds, QStringLiteral("索引越界"));
    if (alignment < lvwColumnLeft || alignment > lvwColumnCenter)
        raiseInvalidProperty();
    for (const auto& h : m->m_headers)
        if (!key.isEmpty() && h->key == key)
            rt::Raise(rt::errKeyNotUnique);
    auto h = std::make_shared<HeaderData>();
    h->model = m;
    h->key = key;
    h->text = text;
    // A negative width stands for the default of 1440 twips, while 0 is kept as a column without
    // width.
    h->width = width < 0 ? 1440 : width;
    h->alignment = alignment;
    h->subItemIndex = Count(); // the first column shows the item text, the next ones sub-items 1, 2 ...
    // Columns are announced as a full reset, at the end of which the view applies the widths and
    // the selection again.
    m->each([](auto* l) { l->beginReset(); });
    m->m_headers.insert(index == 0 ? Count() : index - 1, h);
    m->renumberHeaders();
    m->each([](auto* l) { l->endReset(); });
    return ColumnHeader(h);
}

void ColumnHeaders::Remove(int index)
{
    const ColumnHeader h = Item(index);
    m->each([](auto* l) { l->beginReset(); });
    // The handle h keeps the data alive past removeAt, and the null model makes other handles to
    // this column raise from now on. The remaining headers keep their subItemIndex: with the
    // second of three columns gone, the third still shows sub-item 2.
    h.d->model = nullptr;
    m->m_headers.removeAt(index - 1);
    m->renumberHeaders();
    m->each([](auto* l) { l->endReset(); });
}

void ColumnHeaders::Remove(const QString& key) { Remove(Item(key).Index()); }

void ColumnHeaders::Clear()
{
    m->each([](auto* l) { l->beginReset(); });
    for (const auto& h : m->m_headers)
        h->model = nullptr;
    m->m_headers.clear();
    m->each([](auto* l) { l->endReset(); });
}

// ---- ListViewModel -------------------------------------------------------

ListViewModel::ListViewModel(QObject* parent) : QObject(parent) {}

ListViewModel::~ListViewModel()
{
    // The listeners are told while the items still exist. The model pointers are cleared after
    // that, so a handle that outlives the list raises an error instead of reaching a model that is
    // gone.
    each([](auto* l) { l->modelDestroyed(); });
    for (const auto& i : std::as_const(m_items))
        i->model = nullptr;
    for (const auto& h : std::as_const(m_headers))
        h->model = nullptr;
}

void ListViewModel::renumber(int from)
{
    // Reading through a const pointer keeps the container from checking on each access whether it
    // has to copy its data.
    const ItemPtr* items = m_items.constData();
    for (int i = from; i < m_items.size(); ++i)
        items[i]->index = i + 1;
}

void ListViewModel::renumberHeaders()
{
    for (int i = 0; i < m_headers.size(); ++i)
        m_headers[i]->index = i + 1;
}

// Upper and lower case count as equal, and a missing sub-item compares as empty text. Equal texts
// give false in both directions and both orders, which std::stable_sort and std::upper_bound need
// to work.
bool ListViewModel::lessThan(const ItemData& a, const ItemData& b) const
{
    auto textOf = [this](const ItemData& i) {
        if (m_sortKey == 0)
            return i.text;
        return m_sortKey <= i.subItems.size() ? i.subItems[m_sortKey - 1] : QString();
    };
    const int c = QString::compare(textOf(a), textOf(b), Qt::CaseInsensitive);
    return m_sortOrder == lvwDescending ? c > 0 : c < 0;
}

// With the texts a, b, b, d a new b goes to row 3, behind its equals, where a stable sort would
// also leave an item added last.
int ListViewModel::sortedRow(const ItemData& item) const
{
    // The list is in sort order: after the last item that does not sort behind the new one.
    const auto at = std::upper_bound(m_items.cbegin(), m_items.cend(), item,
                                     [this](const ItemData& a, const ItemPtr& b) { return lessThan(a, *b); });
    return int(at - m_items.cbegin());
}

void ListViewModel::sortNow()
{
    each([](auto* l) { l->beginReset(); });
    // A stable sort keeps items with equal texts in their present order. The selection points to
    // the item and not to its row, so it moves along with the item.
    std::stable_sort(m_items.begin(), m_items.end(), [this](const ItemPtr& a, const ItemPtr& b) {
        return lessThan(*a, *b);
    });
    renumber();
    each([](auto* l) { l->endReset(); });
    afterChange();
}

void ListViewModel::removeAt(int row)
{
    // This copy keeps the data alive until the end, after the list has dropped its own reference.
    const ItemPtr item = m_items[row];
    const bool wasSelected = m_selected == item;
    // Cleared before the listeners are called, so that endRemove already finds nothing selected.
    // No neighbour takes over the selection.
    if (wasSelected)
        m_selected.reset();
    if (m_editing == item)
        m_editing.reset();
    each([&](auto* l) { l->beginRemove(row); });
    m_items.removeAt(row);
    if (!item->key.isEmpty())
        m_keys.remove(item->key);
    // Both this and the renumbering come before endRemove, when listeners may ask for the items
    // again.
    item->model = nullptr;
    renumber(row);
    each([](auto* l) { l->endRemove(); });
    if (wasSelected)
        each([](auto* l) { l->selectionChanged(); });
    afterChange(row);
}

void ListViewModel::clear()
{
    each([](auto* l) { l->beginReset(); });
    for (const auto& i : std::as_const(m_items))
        i->model = nullptr;
    m_items.clear();
    m_keys.clear();
    // Cleared before endReset, where the view reads the selection, so no separate selectionChanged
    // is sent.
    m_selected.reset();
    m_editing.reset();
    each([](auto* l) { l->endReset(); });
}

// Cells are filled row by row, or column by column with lvwAutoLeft. With cells of 1200 by 900 and
// an area of 4500 by 2700, 3 fit each way: slot 7 goes to left 1200, top 1800 by rows and to left
// 2400, top 900 by columns. The lower limits of 1 prevent a division by zero and give one cell per
// row or column when the area is smaller than a cell.
void ListViewModel::placeNew(ItemData& item, int slot) const
{
    const int w = std::max(1, m_spacing.width());
    const int h = std::max(1, m_spacing.height());
    if (m_arrange == lvwAutoLeft) {
        const int perColumn = std::max(1, m_area.height() / h);
        item.left = double(slot / perColumn) * w;
        item.top = double(slot % perColumn) * h;
    } else {
        const int perRow = std::max(1, m_area.width() / w);
        item.left = double(slot % perRow) * w;
        item.top = double(slot / perRow) * h;
    }
}

void ListViewModel::arrangeNow(int from, int to)
{
    // A negative end or one past the list means up to the last item.
    if (to < 0 || to > m_items.size())
        to = int(m_items.size());
    for (int i = from; i < to; ++i)
        placeNew(*m_items[i], i);
}

void ListViewModel::afterChange(int from, int to)
{
    // Without arrangement the icons stay where the program or the operator put them.
    if (m_arrange == lvwNone)
        return;
    arrangeNow(from, to);
    notifyPositions();
}

void ListViewModel::changed(ItemData* item)
{
    each([&](auto* l) { l->itemChanged(item); });
}

void ListViewModel::settingsChanged()
{
    each([](auto* l) { l->settingsChanged(); });
}

void ListViewModel::notifyPositions()
{
    each([](auto* l) { l->positionsChanged(); });
}

void ListViewModel::SetView(int view)
{
    if (view < lvwIcon || view > lvwReport)
        raiseInvalidProperty();
    m_view = view;
    settingsChanged();
}

void ListViewModel::SetIcons(ui::ImageList* images)
{
    // The items' pictures are not checked against the new list; PictureOf gives an empty image for
    // one that it lacks.
    m_icons = images;
    settingsChanged();
}

void ListViewModel::SetSmallIcons(ui::ImageList* images)
{
    m_smallIcons = images;
    settingsChanged();
}

ListItem ListViewModel::SelectedItem() const { return ListItem(m_selected); }

// An empty handle clears the selection, and an item of another list raises. ItemClick is not
// raised here but in OperatorClick, so a selection made by program or keyboard comes without it.
void ListViewModel::SetSelectedItem(const ListItem& item)
{
    ItemPtr p;
    if (item) {
        if (item.live().model != this)
            rt::Raise(rt::errElementNotFound);
        p = item.d;
    }
    // Selecting the same item again tells nobody, which also ends the round when a listener
    // answers with the selection it was just given.
    if (p == m_selected)
        return;
    m_selected = p;
    each([](auto* l) { l->selectionChanged(); });
}

void ListViewModel::SetSorted(bool sorted)
{
    m_sorted = sorted;
    // The end of the reset in sortNow makes the view apply its settings, so the sort mark follows
    // without another call. Switching sorting off leaves the rows in their present order.
    if (sorted)
        sortNow();
    else
        settingsChanged();
}

void ListViewModel::SetSortKey(int key)
{
    if (key < 0)
        raiseInvalidProperty();
    // Key 0 sorts by the item text and n by sub-item n. On an unsorted list the key is just kept
    // until sorting is switched on.
    m_sortKey = key;
    if (m_sorted)
        sortNow();
}

void ListViewModel::SetSortOrder(int order)
{
    if (order != lvwAscending && order != lvwDescending)
        raiseInvalidProperty();
    m_sortOrder = order;
    if (m_sorted)
        sortNow();
}

void ListViewModel::SetArrange(int mode)
{
    if (mode < lvwNone || mode > lvwAutoTop)
        raiseInvalidProperty();
    m_arrange = mode;
    // Arranging takes effect at once and overwrites the places that icons had before.
    afterChange();
}

void ListViewModel::SetIconSpacing(QSize twips)
{
    m_spacing = twips;
    afterChange();
    settingsChanged();
}

void ListViewModel::SetArrangeArea(QSize twips)
{
    // The view reports its area on each resize, so an unchanged size must not arrange the icons
    // again.
    if (twips == m_area)
        return;
    m_area = twips;
    afterChange();
}

void ListViewModel::SetLabelEdit(int mode)
{
    if (mode != lvwAutomatic && mode != lvwManual)
        raiseInvalidProperty();
    m_labelEdit = mode;
    settingsChanged();
}

void ListViewModel::StartLabelEdit()
{
    // The true lets a program start an edit even with lvwManual. BeforeLabelEdit is raised in this
    // call, and the listeners are asked for an editor only if no handler cancels.
    if (!m_selected || !OperatorBeginLabelEdit(ListItem(m_selected), true))
        return;
    each([&](auto* l) { l->labelEditRequested(m_selected.get()); });
}

void ListViewModel::SetOLEDragMode(int mode)
{
    m_oleDragMode = mode;
    settingsChanged();
}

void ListViewModel::SetMousePointer(int pointer)
{
    m_mousePointer = pointer;
    settingsChanged();
}

void ListViewModel::SetMouseIcon(const QImage& icon)
{
    m_mouseIcon = icon;
    settingsChanged();
}

void ListViewModel::SetFontSize(double points)
{
    m_fontSize = points;
    settingsChanged();
}

ListItem ListViewModel::HitTest(double x, double y) const { return m_hitTester ? m_hitTester(x, y) : ListItem(); }

QImage ListViewModel::PictureOf(const ListItem& item) const
{
    // Asked for an empty handle or a removed item, this gives an empty image instead of raising.
    if (!item || !item.d->model)
        return {};
    return m_view == lvwIcon ? pictureIn(m_icons, item.d->icon) : pictureIn(m_smallIcons, item.d->smallIcon);
}

void ListViewModel::setHeaderWidthFromView(int column, double twips)
{
    if (column >= 0 && column < m_headers.size())
        m_headers[column]->width = twips;
}

// ---- operator actions ----------------------------------------------------

void ListViewModel::OperatorClick(const ListItem& item)
{
    // The item is selected before ItemClick goes out, so a handler that reads SelectedItem gets
    // the clicked one. A click on empty space raises Click alone and keeps the selection.
    if (item) {
        SetSelectedItem(item);
        emit ItemClick(item);
    }
    emit Click();
}

void ListViewModel::OperatorDblClick() { emit DblClick(); }

void ListViewModel::OperatorColumnClick(const ColumnHeader& header)
{
    // Called for its check: an empty or removed header raises before the signal goes out.
    header.live();
    emit ColumnClick(header);
}

int ListViewModel::OperatorKeyDown(int keyCode, int shift)
{
    emit KeyDown(keyCode, shift);
    // A handler may have changed the code through the signal; the view reads 0 as a swallowed key
    // and another value as a different key. KeyUp and KeyPress work the same way.
    return keyCode;
}

int ListViewModel::OperatorKeyUp(int keyCode, int shift)
{
    emit KeyUp(keyCode, shift);
    return keyCode;
}

int ListViewModel::OperatorKeyPress(int keyAscii)
{
    emit KeyPress(keyAscii);
    return keyAscii;
}

void ListViewModel::OperatorMouseDown(int button, int shift, double x, double y) { emit MouseDown(button, shift, x, y); }

void ListViewModel::OperatorMouseUp(int button, int shift, double x, double y) { emit MouseUp(button, shift, x, y); }

void ListViewModel::OperatorMouseMove(int button, int shift, double x, double y) { emit MouseMove(button, shift, x, y); }

bool ListViewModel::OperatorBeginLabelEdit(const ListItem& item, bool byProgram)
{
    if (item.live().model != this)
        rt::Raise(rt::errElementNotFound);
    if (!byProgram && m_labelEdit == lvwManual)
        return false;
    // Selected first, so that a BeforeLabelEdit handler can find the item through SelectedItem.
    SetSelectedItem(item);
    bool cancel = false;
    emit BeforeLabelEdit(cancel);
    // The handler may have removed the item, so its model is tested again before the edit is noted
    // as begun.
    if (cancel || !item.d->model)
        return false;
    m_editing = item.d;
    return true;
}

bool ListViewModel::OperatorEndLabelEdit(const QString& text)
{
    // Taken out of m_editing before AfterLabelEdit, so that a handler sees no edit under way and
    // may begin another. The local pointer keeps the data alive if the handler removes the item.
    const ItemPtr item = std::move(m_editing);
    m_editing.reset();
    if (!item || !item->model)
        return false;
    bool cancel = false;
    QString newString = text;
    emit AfterLabelEdit(cancel, newString);
    if (cancel || !item->model)
        return false;
    // The handler's version of the text is stored, which may differ from what the operator typed.
    item->text = newString;
    changed(item.get());
    return true;
}

void ListViewModel::OperatorCancelLabelEdit() { m_editing.reset(); }

void ListViewModel::OperatorMoveItem(const ListItem& item, double left, double top)
{
    ItemData& d = item.live();
    if (d.model != this)
        rt::Raise(rt::errElementNotFound);
    d.left = left;
    d.top = top;
    // The range covers just this row, so the other icons are not placed again.
    afterChange(d.index - 1, d.index); // an arranged list puts it back in its cell
    notifyPositions();
}

int ListViewModel::OperatorStartDrag(QMimeData* data, int allowedEffects)
{
    // Handlers may fill the data and change the allowed effects; if vbDropEffectNone comes back,
    // the view starts no drag.
    emit OLEStartDrag(data, allowedEffects);
    return allowedEffects;
}

} // namespace listview
