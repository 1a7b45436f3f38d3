#include "platform/panes/ShortcutBar.h"

#include "platform/panes/PaneErrors.h"
#include "platform/ui/ImageList.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace panes {

// ---------------------------------------------------------------- item

void ShortcutBarItem::SetCaption(const QString& caption)
{
    m_caption = caption;
    emit m_owner->ItemsChanged();
}

void ShortcutBarItem::SetTooltip(const QString& tip)
{
    m_tooltip = tip;
    emit m_owner->ItemsChanged();
}

void ShortcutBarItem::SetIconId(const QVariant& icon)
{
    m_iconId = icon;
    emit m_owner->ItemsChanged();
}

void ShortcutBarItem::SetVisible(bool visible)
{
    m_visible = visible;
    emit m_owner->ItemsChanged();
}

void ShortcutBarItem::SetClient(QWidget* client)
{
    m_client = client;
    emit m_owner->ItemsChanged();
}

bool ShortcutBarItem::Selected() const { return m_owner->Selected() == this; }

// ---------------------------------------------------------------- model

ShortcutBarModel::ShortcutBarModel(QObject* parent) : QObject(parent) {}

ShortcutBarModel::~ShortcutBarModel() = default;

ShortcutBarItem* ShortcutBarModel::AddItem(int id, const QString& caption, QWidget* client)
{
    if (FindItem(id))
        rt::Raise(rt::errKeyNotUnique);
    m_items.push_back(std::unique_ptr<ShortcutBarItem>(new ShortcutBarItem(this, id)));
    ShortcutBarItem* item = m_items.back().get();
    item->m_caption = caption;
    item->m_client = client;
    emit ItemsChanged();
    return item;
}

ShortcutBarItem* ShortcutBarModel::Item(int index) const
{
    if (index < 1 || index > ItemCount())
        rt::Raise(rt::errElementNotFound);
    return m_items[size_t(index - 1)].get();
}

ShortcutBarItem* ShortcutBarModel::FindItem(int id) const
{
    for (const auto& item : m_items)
        if (item->m_id == id)
            return item.get();
    return nullptr;
}

void ShortcutBarModel::RemoveItem(int id)
{
    ShortcutBarItem* item = FindItem(id);
    if (!item)
        rt::Raise(rt::errElementNotFound);
    if (m_selected == item)
        m_selected = nullptr;
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->get() == item) {
            m_items.erase(it);
            break;
        }
    emit ItemsChanged();
}

void ShortcutBarModel::RemoveAll()
{
    m_items.clear();
    m_selected = nullptr;
    emit ItemsChanged();
}

void ShortcutBarModel::SetSelected(ShortcutBarItem* item)
{
    if (item && item->m_owner != this)
        rt::Raise(rt::errInvalidCall);
    if (item == m_selected)
        return;
    m_selected = item;
    emit SelectedChanged(item);
}

void ShortcutBarModel::SelectId(int id)
{
    ShortcutBarItem* item = FindItem(id);
    if (!item)
        rt::Raise(rt::errElementNotFound);
    SetSelected(item);
}

void ShortcutBarModel::SetExpandedLinesCount(int count)
{
    if (count < 0)
        RaiseInvalidValue();
    m_expandedLines = count;
    emit ItemsChanged();
}

bool ShortcutBarModel::IsExpanded(const ShortcutBarItem* item) const
{
    int shown = 0;
    for (const auto& i : m_items) {
        if (!i->m_visible)
            continue;
        if (i.get() == item)
            return shown < m_expandedLines;
        ++shown;
    }
    return false;
}

void ShortcutBarModel::SetImageList(ui::ImageList* small, ui::ImageList* big)
{
    m_icons = small;
    m_iconsBig = big;
    emit ItemsChanged();
}

void ShortcutBarModel::ClickItem(int id)
{
    ShortcutBarItem* item = FindItem(id);
    if (item && item->m_visible)
        SetSelected(item);
}

bool ShortcutBarModel::ClickExpandButton()
{
    bool cancel = false;
    emit ExpandButtonDown(cancel);
    return !cancel;
}

// ---------------------------------------------------------------- view

ShortcutBar::ShortcutBar(ShortcutBarModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_client = new QStackedWidget(this);
    m_empty = new QWidget(m_client);
    m_client->addWidget(m_empty);
    layout->addWidget(m_client, 1);
    m_fullButtons = new QVBoxLayout;
    m_fullButtons->setSpacing(1);
    layout->addLayout(m_fullButtons);
    m_smallButtons = new QHBoxLayout;
    m_smallButtons->setSpacing(1);
    m_smallButtons->addStretch(1);
    m_expand = new QToolButton(this);
    m_expand->setText(QStringLiteral("»"));
    m_expand->setAutoRaise(true);
    m_smallButtons->addWidget(m_expand);
    layout->addLayout(m_smallButtons);
    connect(m_expand, &QToolButton::clicked, this, [this] { m_model->ClickExpandButton(); });
    connect(m_model, &ShortcutBarModel::ItemsChanged, this, &ShortcutBar::rebuild);
    connect(m_model, &ShortcutBarModel::SelectedChanged, this, &ShortcutBar::syncSelection);
    rebuild();
}

void ShortcutBar::rebuild()
{
    // Old buttons go later: the rebuild may run inside one of their clicks.
    for (QToolButton* b : std::as_const(m_buttons)) {
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    int smallAt = 0;
    for (int i = 1; i <= m_model->ItemCount(); ++i) {
        ShortcutBarItem* item = m_model->Item(i);
        if (QWidget* c = item->Client(); c && m_client->indexOf(c) < 0)
            m_client->addWidget(c);
        if (!item->Visible())
            continue;
        auto* b = new QToolButton(this);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setToolTip(item->Tooltip().isEmpty() ? item->Caption() : item->Tooltip());
        const int id = item->Id();
        connect(b, &QToolButton::clicked, this, [this, id] {
            m_model->ClickItem(id);
            syncSelection(); // a click on the selected group leaves it checked
        });
        if (m_model->IsExpanded(item)) {
            b->setText(item->Caption());
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setIcon(m_model->IconsBig() ? m_model->IconsBig()->IconOrNull(item->IconId())
                       : m_model->Icons() ? m_model->Icons()->IconOrNull(item->IconId())
                                          : QIcon());
            b->setIconSize(QSize(24, 24));
            b->setMinimumHeight(30);
            m_fullButtons->addWidget(b);
        } else {
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setIcon(m_model->Icons() ? m_model->Icons()->IconOrNull(item->IconId()) : QIcon());
            if (b->icon().isNull())
                b->setText(item->Caption().left(1));
            m_smallButtons->insertWidget(smallAt++, b);
        }
        m_buttons.insert(id, b);
    }
    syncSelection();
}

void ShortcutBar::syncSelection()
{
    ShortcutBarItem* sel = m_model->Selected();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setChecked(sel && sel->Id() == it.key());
    QWidget* c = sel ? sel->Client() : nullptr;
    m_client->setCurrentWidget(c && m_client->indexOf(c) >= 0 ? c : m_empty);
}

// ---------------------------------------------------------------- caption

ShortcutCaption::ShortcutCaption(QWidget* parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShortcutCaption::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void ShortcutCaption::SetSubItemCaption(bool sub)
{
    m_sub = sub;
    updateGeometry();
    update();
}

QSize ShortcutCaption::sizeHint() const
{
    const int h = fontMetrics().height() + (m_sub ? 4 : 10);
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 12, h);
}

void ShortcutCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), m_sub ? pal.color(QPalette::Midlight) : pal.color(QPalette::Dark));
    p.setPen(m_sub ? pal.color(QPalette::WindowText) : pal.color(QPalette::BrightText));
    QFont f = font();
    f.setBold(!m_sub);
    p.setFont(f);
    p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
}

} // namespace panes
