#include "platform/panes/StatusBar.h"

#include "platform/panes/PaneErrors.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace panes {

// ---------------------------------------------------------------- panel

int Panel::Index() const { return m_owner->IndexOf(this); }

void Panel::changed() { emit m_owner->PanelChanged(this); }

void Panel::SetKey(const QString& key)
{
    if (key == m_key)
        return;
    if (!key.isEmpty() && m_owner->findKey(key) >= 0)
        rt::Raise(rt::errKeyNotUnique);
    m_key = key;
}

void Panel::SetText(const QString& text)
{
    m_text = text;
    changed();
}

void Panel::SetWidth(int twips)
{
    if (twips < 0)
        RaiseInvalidValue();
    m_width = twips;
    if (m_minWidth > m_width)
        m_minWidth = m_width;
    changed();
}

void Panel::SetMinWidth(int twips)
{
    if (twips < 0)
        RaiseInvalidValue();
    m_minWidth = twips;
    if (m_width < m_minWidth)
        m_width = m_minWidth;
    changed();
}

void Panel::SetAutoSize(int autoSize)
{
    if (autoSize < sbrNoAutoSize || autoSize > sbrContents)
        RaiseInvalidValue();
    m_autoSize = autoSize;
    changed();
}

void Panel::SetStyle(int style)
{
    if (style < sbrText || style > sbrDate)
        RaiseInvalidValue();
    m_style = style;
    changed();
}

void Panel::SetAlignment(int alignment)
{
    if (alignment < sbrLeft || alignment > sbrRight)
        RaiseInvalidValue();
    m_alignment = alignment;
    changed();
}

void Panel::SetVisible(bool visible)
{
    m_visible = visible;
    changed();
}

void Panel::SetToolTipText(const QString& tip)
{
    m_toolTip = tip;
    changed();
}

QString Panel::DisplayText(const QDateTime& now) const
{
    switch (m_style) {
    case sbrCaps: return QStringLiteral("CAPS");
    case sbrNum: return QStringLiteral("NUM");
    case sbrIns: return QStringLiteral("INS");
    case sbrScrl: return QStringLiteral("SCRL");
    case sbrTime: return now.time().toString(QStringLiteral("H:mm"));
    case sbrDate: return now.date().toString(QStringLiteral("yyyy-MM-dd"));
    default: return m_text;
    }
}

// ---------------------------------------------------------------- bar model

StatusBarModel::StatusBarModel(QObject* parent) : QObject(parent) {}

StatusBarModel::~StatusBarModel() = default;

int StatusBarModel::resolve(const QVariant& v) const
{
    if (!v.isValid())
        return -1;
    if (v.typeId() == QMetaType::QString) {
        const QString key = v.toString();
        bool isNumber = false;
        key.toInt(&isNumber);
        if (!isNumber)
            return findKey(key);
    }
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n >= 1 && n <= PanelCount() ? n - 1 : -1;
}

int StatusBarModel::findKey(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i]->m_key == key)
            return int(i);
    return -1;
}

Panel* StatusBarModel::AddPanel(int index, const QString& key, const QString& text, int style)
{
    if (index < 0 || index > PanelCount() + 1)
        rt::Raise(rt::errElementNotFound);
    if (!key.isEmpty() && findKey(key) >= 0)
        rt::Raise(rt::errKeyNotUnique);
    if (style < sbrText || style > sbrDate)
        RaiseInvalidValue();
    auto panel = std::unique_ptr<Panel>(new Panel(this));
    panel->m_key = key;
    panel->m_text = text;
    panel->m_style = style;
    Panel* p = panel.get();
    const size_t at = index == 0 ? m_panels.size() : size_t(index - 1);
    m_panels.insert(m_panels.begin() + ptrdiff_t(at), std::move(panel));
    emit PanelsChanged();
    return p;
}

Panel* StatusBarModel::Panels(const QVariant& indexOrKey) const
{
    const int i = resolve(indexOrKey);
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    return m_panels[size_t(i)].get();
}

void StatusBarModel::RemovePanel(const QVariant& indexOrKey)
{
    const int i = resolve(indexOrKey);
    if (i < 0)
        rt::Raise(rt::errElementNotFound);
    m_panels.erase(m_panels.begin() + i);
    emit PanelsChanged();
}

void StatusBarModel::ClearPanels()
{
    m_panels.clear();
    emit PanelsChanged();
}

int StatusBarModel::IndexOf(const Panel* panel) const
{
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i].get() == panel)
            return int(i) + 1;
    return 0;
}

void StatusBarModel::SetStyle(int style)
{
    if (style != sbrNormal && style != sbrSimple)
        RaiseInvalidValue();
    m_style = style;
    emit StyleChanged();
}

void StatusBarModel::SetSimpleText(const QString& text)
{
    m_simpleText = text;
    emit StyleChanged();
}

void StatusBarModel::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit VisibleChanged(visible);
}

void StatusBarModel::ClickPanel(int index)
{
    if (m_style == sbrSimple)
        emit PanelClick(nullptr);
    else
        emit PanelClick(Panels(index));
}

void StatusBarModel::DblClickPanel(int index)
{
    if (m_style == sbrSimple)
        emit PanelDblClick(nullptr);
    else
        emit PanelDblClick(Panels(index));
}

// ---------------------------------------------------------------- progress model

ProgressBarModel::ProgressBarModel(QObject* parent) : QObject(parent) {}

void ProgressBarModel::SetMin(double min)
{
    if (!std::isfinite(min) || min >= m_max)
        RaiseInvalidValue();
    m_min = min;
    if (m_value < m_min)
        m_value = m_min;
    emit Changed();
}

void ProgressBarModel::SetMax(double max)
{
    if (!std::isfinite(max) || max <= m_min)
        RaiseInvalidValue();
    m_max = max;
    if (m_value > m_max)
        m_value = m_max;
    emit Changed();
}

void ProgressBarModel::SetValue(double value)
{
    if (!std::isfinite(value) || value < m_min || value > m_max)
        RaiseInvalidValue();
    if (value == m_value)
        return;
    m_value = value;
    emit Changed();
}

void ProgressBarModel::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit VisibleChanged(visible);
}

// ---------------------------------------------------------------- progress view

ProgressBar::ProgressBar(ProgressBarModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    connect(m_model, &ProgressBarModel::Changed, this, &ProgressBar::sync);
    connect(m_model, &ProgressBarModel::VisibleChanged, this, &ProgressBar::sync);
    sync();
}

// QProgressBar counts in whole steps: the range is mapped onto 0..10000.
void ProgressBar::sync()
{
    m_bar->setRange(0, 10000);
    const double span = m_model->Max() - m_model->Min();
    m_bar->setValue(int(std::lround((m_model->Value() - m_model->Min()) / span * 10000)));
    setVisible(m_model->Visible());
}

// ---------------------------------------------------------------- status bar view

StatusBar::StatusBar(StatusBarModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QStatusBar(this);
    m_bar->setSizeGripEnabled(false);
    layout->addWidget(m_bar);
    m_simple = new QLabel(m_bar);
    m_simple->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_model, &StatusBarModel::PanelsChanged, this, &StatusBar::rebuild);
    connect(m_model, &StatusBarModel::PanelChanged, this, &StatusBar::syncPanel);
    connect(m_model, &StatusBarModel::StyleChanged, this, [this] {
        // A new simple text alone needs no new panels.
        if (m_model->Style() != m_builtStyle)
            rebuild();
        else
            m_simple->setText(m_model->SimpleText());
    });
    connect(m_model, &StatusBarModel::VisibleChanged, this, &QWidget::setVisible);
    auto* clock = new QTimer(this);
    clock->setInterval(5000);
    connect(clock, &QTimer::timeout, this, &StatusBar::RefreshClock);
    clock->start();
    rebuild();
}

void StatusBar::rebuild()
{
    if (m_progress)
        m_bar->removeWidget(m_progress);
    m_bar->removeWidget(m_simple);
    for (QLabel* l : std::as_const(m_labels)) {
        m_bar->removeWidget(l);
        l->deleteLater();
    }
    m_labels.clear();
    m_builtStyle = m_model->Style();
    const bool simple = m_model->Style() == sbrSimple;
    if (simple) {
        m_simple->setText(m_model->SimpleText());
        m_bar->addWidget(m_simple, 1);
        m_simple->show();
    } else {
        m_simple->hide();
        for (int i = 1; i <= m_model->PanelCount(); ++i) {
            Panel* p = m_model->Panels(i);
            auto* label = new QLabel(m_bar);
            label->setFrameShape(QFrame::StyledPanel);
            label->setFrameShadow(QFrame::Sunken);
            label->installEventFilter(this);
            m_labels.append(label);
            if (m_progress && i == m_progressPanel)
                m_bar->addWidget(m_progress, p->AutoSize() == sbrSpring ? 1 : 0);
            m_bar->addWidget(label, p->AutoSize() == sbrSpring ? 1 : 0);
            syncPanel(p);
        }
    }
    syncProgress();
}

void StatusBar::syncPanel(Panel* panel)
{
    QLabel* label = m_labels.value(m_model->IndexOf(panel) - 1);
    if (!label)
        return;
    label->setText(panel->DisplayText());
    label->setToolTip(panel->ToolTipText());
    const Qt::Alignment align = panel->Alignment() == sbrCenter ? Qt::AlignHCenter
                                : panel->Alignment() == sbrRight ? Qt::AlignRight
                                                                 : Qt::AlignLeft;
    label->setAlignment(align | Qt::AlignVCenter);
    const int minPx = ui::ToPixels(panel->MinWidth());
    switch (panel->AutoSize()) {
    case sbrSpring:
        label->setMinimumWidth(minPx);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        break;
    case sbrContents:
        label->setMinimumWidth(std::max(minPx, label->sizeHint().width()));
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        break;
    default:
        label->setFixedWidth(std::max(minPx, ui::ToPixels(panel->Width())));
        break;
    }
    label->setVisible(panel->Visible() && !(m_progress && m_progressModel && m_progressModel->Visible()
                                            && m_model->IndexOf(panel) == m_progressPanel));
    if (m_progress && m_model->IndexOf(panel) == m_progressPanel)
        m_progress->setFixedWidth(label->minimumWidth() == label->maximumWidth() ? label->minimumWidth()
                                                                                : std::max(minPx, 100));
}

void StatusBar::PlaceProgressBar(ProgressBarModel* progress, int index)
{
    if (index < 0 || index > m_model->PanelCount())
        rt::Raise(rt::errElementNotFound);
    if (m_progress) {
        m_bar->removeWidget(m_progress);
        delete m_progress;
        m_progress = nullptr;
    }
    m_progressModel = progress;
    m_progressPanel = progress ? index : 0;
    if (progress && index > 0) {
        m_progress = new ProgressBar(progress, m_bar);
        connect(progress, &ProgressBarModel::VisibleChanged, this, &StatusBar::syncProgress, Qt::UniqueConnection);
    }
    rebuild();
}

void StatusBar::syncProgress()
{
    for (int i = 1; i <= m_model->PanelCount() && m_model->Style() != sbrSimple; ++i)
        syncPanel(m_model->Panels(i));
    // The bar shows only while its panel is there to take the place of.
    if (m_progress)
        m_progress->setVisible(m_progressModel && m_progressModel->Visible() && m_model->Style() != sbrSimple
                               && m_progressPanel >= 1 && m_progressPanel <= m_model->PanelCount());
}

void StatusBar::RefreshClock()
{
    for (int i = 1; i <= m_model->PanelCount(); ++i) {
        Panel* p = m_model->Panels(i);
        if (p->Style() == sbrDate || p->Style() == sbrTime)
            syncPanel(p);
    }
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_labels.contains(static_cast<QLabel*>(watched)))
        m_afterDblClick = false;
    else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
        const int i = int(m_labels.indexOf(static_cast<QLabel*>(watched)));
        if (i >= 0) {
            if (event->type() == QEvent::MouseButtonDblClick) {
                // The release that ends a double click is no second click.
                m_afterDblClick = true;
                m_model->DblClickPanel(i + 1);
            } else if (m_afterDblClick) {
                m_afterDblClick = false;
            } else {
                m_model->ClickPanel(i + 1);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace panes
