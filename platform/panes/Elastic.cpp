#include "platform/panes/Elastic.h"

#include "platform/panes/PaneErrors.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QRegularExpression>
#include <QSet>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace panes {

// ---------------------------------------------------------------- model

ElasticModel::ElasticModel(QObject* parent) : QObject(parent)
{
    m_rows.resize(1);
    m_cols.resize(1);
}

QList<ElasticModel::Pane>& ElasticModel::panes(int dim)
{
    if (dim == elcRowHeight)
        return m_rows;
    if (dim == elcColWidth)
        return m_cols;
    rt::Raise(rt::errInvalidCall);
}

const QList<ElasticModel::Pane>& ElasticModel::panes(int dim) const
{
    return const_cast<ElasticModel*>(this)->panes(dim);
}

ElasticModel::Pane& ElasticModel::pane(int dim, int index)
{
    QList<Pane>& list = panes(dim);
    if (index < 0 || index >= list.size())
        rt::Raise(rt::errBadIndex);
    return list[index];
}

const ElasticModel::Pane& ElasticModel::pane(int dim, int index) const
{
    return const_cast<ElasticModel*>(this)->pane(dim, index);
}

void ElasticModel::resize(QList<Pane>& list, int n)
{
    if (n < 1)
        RaiseInvalidValue();
    if (n == list.size())
        return;
    qint64 sum = 0;
    for (const Pane& p : list)
        sum += p.collapsed ? 0 : p.size;
    const int mean = list.isEmpty() || sum <= 0 ? 1500 : int(sum / list.size());
    while (list.size() < n) {
        Pane p;
        p.size = mean;
        p.weight = mean;
        list.append(p);
    }
    list.resize(n);
}

void ElasticModel::SetGridRows(int n)
{
    if (n == GridRows())
        return;
    resize(m_rows, n);
    distribute(elcRowHeight, -1);
    emit ShapeChanged();
}

void ElasticModel::SetGridCols(int n)
{
    if (n == GridCols())
        return;
    resize(m_cols, n);
    distribute(elcColWidth, -1);
    emit ShapeChanged();
}

int ElasticModel::Size(int dim, int index) const { return pane(dim, index).size; }

void ElasticModel::assign(Pane& p, int twips)
{
    if (twips <= 1) {
        if (!p.collapsed)
            p.openSize = p.size;
        p.collapsed = true;
        p.size = twips;
    } else {
        p.collapsed = false;
        p.size = twips;
    }
}

void ElasticModel::SetSize(int dim, int index, int twips)
{
    Pane& p = pane(dim, index);
    if (twips < 0)
        RaiseInvalidValue();
    assign(p, twips);
    distribute(dim, index);
    emit SizesChanged(dim);
}

bool ElasticModel::Fixed(int dim, int index) const { return pane(dim, index).fixed; }

void ElasticModel::SetFixed(int dim, int index, bool fixed) { pane(dim, index).fixed = fixed; }

bool ElasticModel::IsCollapsed(int dim, int index) const { return pane(dim, index).collapsed; }

void ElasticModel::Collapse(int dim, int index)
{
    if (!pane(dim, index).collapsed)
        SetSize(dim, index, 0);
}

void ElasticModel::Restore(int dim, int index)
{
    Pane& p = pane(dim, index);
    if (!p.collapsed)
        return;
    SetSize(dim, index, p.openSize > 1 ? p.openSize : 1500);
}

// Lays out the open panes of one dimension in the extent: fixed panes and the
// pane `keep` (just set by the caller) keep their sizes; the other open panes
// share the rest in proportion to their settled sizes. At the first layout the
// proportional panes keep their sizes too, except the last one, which takes
// up the slack, so that sizes set before the container was shown stand.
void ElasticModel::distribute(int dim, int keep)
{
    distributeIn(dim, keep, false);
    settle(dim);
}

// The sizes just laid out become the proportions of later layouts. Only sizes
// the program or the operator chose settle: a container squeezed for a moment
// must not lose its proportions, nor may many resizes let rounding drift them.
void ElasticModel::settle(int dim)
{
    for (Pane& p : panes(dim))
        p.weight = p.size;
}

void ElasticModel::distributeIn(int dim, int keep, bool first)
{
    QList<Pane>& list = panes(dim);
    const int ext = extent(dim);
    if (ext <= 0)
        return;
    int open = 0;
    for (const Pane& p : list)
        open += p.collapsed ? 0 : 1;
    const int avail = std::max(0, ext - m_gripper * std::max(0, open - 1));
    qint64 fixedSum = 0;
    QList<int> props;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].collapsed)
            continue;
        if (list[i].fixed || i == keep)
            fixedSum += list[i].size;
        else
            props.append(i);
    }
    if (props.isEmpty()) {
        // The pane just set is the only one that may stretch: it fills.
        if (keep >= 0 && !list[keep].fixed && !list[keep].collapsed)
            list[keep].size = int(std::max<qint64>(2, avail - (fixedSum - list[keep].size)));
        return;
    }
    if (first && props.size() > 1) {
        qint64 others = fixedSum;
        for (int k = 0; k < props.size() - 1; ++k)
            others += list[props[k]].size;
        if (others < avail) {
            list[props.last()].size = int(avail - others);
            settle(dim);
            return;
        }
    }
    const qint64 rest = std::max<qint64>(0, avail - fixedSum);
    qint64 weight = 0;
    for (int i : props)
        weight += list[i].weight;
    qint64 given = 0;
    for (int k = 0; k < props.size(); ++k) {
        Pane& p = list[props[k]];
        qint64 share;
        if (k == props.size() - 1)
            share = rest - given;
        else if (weight > 0)
            share = (rest * p.weight + weight / 2) / weight;
        else
            share = rest / props.size();
        share = std::max<qint64>(0, std::min(share, rest - given));
        p.size = int(share);
        given += share;
    }
}

QString ElasticModel::SizesText() const
{
    auto list = [](const QList<Pane>& panes) {
        QStringList parts;
        for (const Pane& p : panes) {
            QString s = QString::number(p.size);
            if (p.collapsed && p.openSize > 1)
                s += QStringLiteral("(%1)").arg(p.openSize);
            parts.append(s);
        }
        return parts.join(QLatin1Char(','));
    };
    return QStringLiteral("Rows=%1;Cols=%2").arg(list(m_rows), list(m_cols));
}

bool ElasticModel::SetSizesText(const QString& text)
{
    static const QRegularExpression entry(QStringLiteral("^(\\d+)(?:\\((\\d+)\\))?$"));
    struct Entry {
        int size;
        int openSize;
    };
    QList<Entry> rows, cols;
    bool haveRows = false, haveCols = false;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            return false;
        const QString name = part.left(eq).trimmed();
        QList<Entry>* target = nullptr;
        if (name.compare(QLatin1String("Rows"), Qt::CaseInsensitive) == 0 && !haveRows) {
            target = &rows;
            haveRows = true;
        } else if (name.compare(QLatin1String("Cols"), Qt::CaseInsensitive) == 0 && !haveCols) {
            target = &cols;
            haveCols = true;
        } else {
            return false;
        }
        for (const QString& e : part.mid(eq + 1).split(QLatin1Char(','))) {
            const QRegularExpressionMatch m = entry.match(e.trimmed());
            if (!m.hasMatch())
                return false;
            bool ok1 = false, ok2 = true;
            const int size = m.captured(1).toInt(&ok1);
            const int openSize = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt(&ok2);
            if (!ok1 || !ok2)
                return false;
            target->append(Entry{size, openSize});
        }
    }
    if (!haveRows && !haveCols)
        return false;
    auto apply = [this](int dim, const QList<Entry>& entries) {
        QList<Pane>& list = panes(dim);
        const int n = int(std::min(entries.size(), list.size()));
        for (int i = 0; i < n; ++i) {
            assign(list[i], entries[i].size);
            if (list[i].collapsed && entries[i].openSize > 1)
                list[i].openSize = entries[i].openSize;
        }
        distribute(dim, -1);
        emit SizesChanged(dim);
    };
    if (haveRows)
        apply(elcRowHeight, rows);
    if (haveCols)
        apply(elcColWidth, cols);
    return true;
}

void ElasticModel::SaveSizes(const QString& name) { m_saved.insert(name, SizesText()); }

bool ElasticModel::RestoreSizes(const QString& name)
{
    const auto it = m_saved.constFind(name);
    return it != m_saved.constEnd() && SetSizesText(*it);
}

void ElasticModel::SetAlign(int align)
{
    if (align < elcAlignNone || align > elcAlignClient)
        RaiseInvalidValue();
    if (align == m_align)
        return;
    m_align = align;
    emit AlignChanged();
}

void ElasticModel::SetAutoSizeChildren(bool on)
{
    if (on == m_autoSizeChildren)
        return;
    m_autoSizeChildren = on;
    emit ShapeChanged();
}

void ElasticModel::SetGripperSize(int twips)
{
    if (twips < 0)
        RaiseInvalidValue();
    if (twips == m_gripper)
        return;
    m_gripper = twips;
    distributeIn(elcRowHeight, -1, false);
    distributeIn(elcColWidth, -1, false);
    emit ShapeChanged();
}

void ElasticModel::SetExtent(int widthTwips, int heightTwips)
{
    if (widthTwips == m_width && heightTwips == m_height)
        return;
    const bool firstW = m_width <= 0, firstH = m_height <= 0;
    m_width = std::max(0, widthTwips);
    m_height = std::max(0, heightTwips);
    distributeIn(elcRowHeight, -1, firstH);
    distributeIn(elcColWidth, -1, firstW);
    emit SizesChanged(elcRowHeight);
    emit SizesChanged(elcColWidth);
    emit Layout();
}

void ElasticModel::PerformLayout()
{
    distributeIn(elcRowHeight, -1, false);
    distributeIn(elcColWidth, -1, false);
    emit SizesChanged(elcRowHeight);
    emit SizesChanged(elcColWidth);
    emit Layout();
}

void ElasticModel::DragSplitter(int dim, int index, int twips)
{
    Pane& a = pane(dim, index);
    // The bar after a pane sits before the next open pane: collapsed panes
    // between the two have no bar.
    int next = index + 1;
    const QList<Pane>& list = panes(dim);
    while (next < list.size() - 1 && list[next].collapsed)
        ++next;
    if (next < list.size() && list[next].collapsed)
        next = index + 1;
    Pane& b = pane(dim, next);
    const int total = a.size + b.size;
    const int first = std::clamp(twips, 0, total);
    assign(a, first);
    assign(b, total - first);
    settle(dim);
    emit SizesChanged(dim);
    emit AfterUserResize(dim, index);
}

// ---------------------------------------------------------------- view

Elastic::Elastic(ElasticModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rowsSplitter = new QSplitter(Qt::Vertical, this);
    m_rowsSplitter->setChildrenCollapsible(true);
    layout->addWidget(m_rowsSplitter);
    connect(m_rowsSplitter, &QSplitter::splitterMoved, this, &Elastic::onRowsMoved);
    connect(m_model, &ElasticModel::ShapeChanged, this, &Elastic::rebuild);
    connect(m_model, &ElasticModel::SizesChanged, this, [this](int) { applySizes(); });
    connect(m_model, &ElasticModel::AlignChanged, this, &Elastic::applyAlign);
    if (parent)
        parent->installEventFilter(this);
    rebuild();
    applyAlign();
}

QSplitter* Elastic::colSplitter(int row) const
{
    return row >= 0 && row < m_colSplitters.size() ? m_colSplitters[row] : nullptr;
}

static qint64 cellKey(int row, int col) { return (qint64(row) << 32) | quint32(col); }

void Elastic::SetCellWidget(int row, int col, QWidget* widget)
{
    if (row < 0 || row >= m_model->GridRows() || col < 0 || col >= m_model->GridCols())
        rt::Raise(rt::errBadIndex);
    // A widget put there before leaves the cell; the container keeps it.
    QWidget* old = m_widgets.value(cellKey(row, col));
    if (old && old != widget) {
        if (QLayout* l = old->parentWidget() ? old->parentWidget()->layout() : nullptr)
            l->removeWidget(old);
        old->hide();
        old->setParent(this);
    }
    if (widget)
        m_widgets.insert(cellKey(row, col), widget);
    else
        m_widgets.remove(cellKey(row, col));
    placeCell(row, col);
}

QWidget* Elastic::CellWidget(int row, int col) const { return m_widgets.value(cellKey(row, col)); }

void Elastic::placeCell(int row, int col, bool show)
{
    const int i = row * m_model->GridCols() + col;
    if (i < 0 || i >= m_cells.size())
        return;
    QWidget* holder = m_cells[i];
    QWidget* w = m_widgets.value(cellKey(row, col));
    if (!w)
        return;
    QLayout* layout = holder->layout();
    layout->removeWidget(w);
    w->setParent(holder);
    if (m_model->AutoSizeChildren())
        layout->addWidget(w);
    if (show)
        w->show();
}

void Elastic::rebuild()
{
    // Cell widgets move to this widget while the holders are replaced; those
    // the form hid in their cells stay hidden.
    QSet<QWidget*> hiddenByForm;
    for (const QPointer<QWidget>& w : std::as_const(m_widgets))
        if (w) {
            if (w->isHidden() && w->parentWidget() != this)
                hiddenByForm.insert(w);
            w->hide();
            w->setParent(this);
        }
    // The old splitters go later: the rebuild may run inside a drag of one
    // of their handles.
    for (QSplitter* s : std::as_const(m_colSplitters)) {
        disconnect(s, nullptr, this, nullptr);
        s->hide();
        s->setParent(nullptr);
        s->deleteLater();
    }
    m_colSplitters.clear();
    m_cells.clear();
    const int handle = ui::ToPixels(m_model->GripperSize());
    m_rowsSplitter->setHandleWidth(handle);
    for (int r = 0; r < m_model->GridRows(); ++r) {
        auto* cols = new QSplitter(Qt::Horizontal);
        cols->setChildrenCollapsible(true);
        cols->setHandleWidth(handle);
        for (int c = 0; c < m_model->GridCols(); ++c) {
            auto* holder = new QWidget;
            auto* l = new QVBoxLayout(holder);
            l->setContentsMargins(0, 0, 0, 0);
            cols->addWidget(holder);
            m_cells.append(holder);
        }
        connect(cols, &QSplitter::splitterMoved, this, [this, r](int, int index) { onColsMoved(r, index); });
        m_rowsSplitter->addWidget(cols);
        m_colSplitters.append(cols);
    }
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it) {
        const int row = int(it.key() >> 32), col = int(quint32(it.key()));
        if (row < m_model->GridRows() && col < m_model->GridCols())
            placeCell(row, col, !hiddenByForm.contains(it.value()));
    }
    applySizes();
}

void Elastic::applySizes()
{
    if (m_applying)
        return;
    m_applying = true;
    auto pixels = [this](int dim, int n) {
        QList<int> sizes;
        for (int i = 0; i < n; ++i)
            sizes.append(m_model->IsCollapsed(dim, i) ? 0 : std::max(1, ui::ToPixels(m_model->Size(dim, i))));
        return sizes;
    };
    // A collapsed pane is hidden, so that it takes no bar either.
    const int nCols = m_model->GridCols();
    for (int r = 0; r < m_colSplitters.size(); ++r) {
        m_colSplitters[r]->setVisible(!m_model->IsCollapsed(elcRowHeight, r));
        for (int c = 0; c < nCols && r * nCols + c < m_cells.size(); ++c)
            m_cells[r * nCols + c]->setVisible(!m_model->IsCollapsed(elcColWidth, c));
    }
    m_rowsSplitter->setSizes(pixels(elcRowHeight, m_model->GridRows()));
    const QList<int> cols = pixels(elcColWidth, nCols);
    for (QSplitter* s : std::as_const(m_colSplitters))
        s->setSizes(cols);
    m_applying = false;
}

void Elastic::onRowsMoved(int, int index)
{
    if (m_applying || index < 1)
        return;
    const QList<int> sizes = m_rowsSplitter->sizes();
    const int before = openBefore(elcRowHeight, index);
    if (before >= 0)
        m_model->DragSplitter(elcRowHeight, before, ui::ToTwips(sizes.value(before)));
}

void Elastic::onColsMoved(int row, int index)
{
    if (m_applying || index < 1)
        return;
    if (row >= m_colSplitters.size())
        return;
    const QList<int> sizes = m_colSplitters[row]->sizes();
    const int before = openBefore(elcColWidth, index);
    if (before >= 0)
        m_model->DragSplitter(elcColWidth, before, ui::ToTwips(sizes.value(before)));
}

// The open pane before splitter handle `index` (collapsed panes are hidden
// and have no handle of their own); -1 when there is none.
int Elastic::openBefore(int dim, int index) const
{
    for (int i = index - 1; i >= 0; --i)
        if (!m_model->IsCollapsed(dim, i))
            return i;
    return -1;
}

void Elastic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_model->SetExtent(ui::ToTwips(width()), ui::ToTwips(height()));
}

bool Elastic::event(QEvent* event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    else if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        applyAlign();
    }
    return QWidget::event(event);
}

bool Elastic::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        applyAlign();
    return QWidget::eventFilter(watched, event);
}

void Elastic::applyAlign()
{
    QWidget* p = parentWidget();
    if (!p || isWindow())
        return;
    const QRect r = p->contentsRect();
    switch (m_model->Align()) {
    case elcAlignClient: setGeometry(r); break;
    case elcAlignTop: setGeometry(r.left(), r.top(), r.width(), height()); break;
    case elcAlignBottom: setGeometry(r.left(), r.bottom() + 1 - height(), r.width(), height()); break;
    case elcAlignLeft: setGeometry(r.left(), r.top(), width(), r.height()); break;
    case elcAlignRight: setGeometry(r.right() + 1 - width(), r.top(), width(), r.height()); break;
    default: break;
    }
}

} // namespace panes
