#pragma once
// The status bar: panels (1-based, by position or key) with a text, a width
// in twips, a size rule and a style (plain text, key states, the date or the
// time), or one simple text across the bar; and the progress bar that long
// operations lay over a panel.
#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class QProgressBar;
class QStatusBar;

namespace panes {

enum PanelStyle : int {
    sbrText = 0, sbrCaps = 1, sbrNum = 2, sbrIns = 3, sbrScrl = 4, sbrTime = 5, sbrDate = 6,
};
enum PanelAutoSize : int { sbrNoAutoSize = 0, sbrSpring = 1, sbrContents = 2 };
enum PanelAlignment : int { sbrLeft = 0, sbrCenter = 1, sbrRight = 2 };
enum StatusBarStyle : int { sbrNormal = 0, sbrSimple = 1 };

class StatusBarModel;

class Panel {
public:
    int Index() const;
    QString Key() const { return m_key; }
    void SetKey(const QString& key);
    QString Text() const { return m_text; }
    void SetText(const QString& text);
    // Twips. Width is the width of a panel that does not size itself; the
    // minimum holds for every rule.
    int Width() const { return m_width; }
    void SetWidth(int twips);
    int MinWidth() const { return m_minWidth; }
    void SetMinWidth(int twips);
    int AutoSize() const { return m_autoSize; }
    void SetAutoSize(int autoSize);
    int Style() const { return m_style; }
    void SetStyle(int style);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QString ToolTipText() const { return m_toolTip; }
    void SetToolTipText(const QString& tip);
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant& tag) { m_tag = tag; }

    // What the panel shows at a moment: its text, or for the date and time
    // styles the date ("yyyy-MM-dd") or the time ("H:mm"), or for the key
    // states their names ("CAPS", "NUM", "INS", "SCRL").
    QString DisplayText(const QDateTime& now = QDateTime::currentDateTime()) const;

private:
    friend class StatusBarModel;
    explicit Panel(StatusBarModel* owner) : m_owner(owner) {}
    void changed();
    StatusBarModel* m_owner;
    QString m_key;
    QString m_text;
    int m_width = 1440;
    int m_minWidth = 150;
    int m_autoSize = sbrNoAutoSize;
    int m_style = sbrText;
    int m_alignment = sbrLeft;
    bool m_visible = true;
    QString m_toolTip;
    QVariant m_tag;
};

class StatusBarModel : public QObject {
    Q_OBJECT
public:
    explicit StatusBarModel(QObject* parent = nullptr);
    ~StatusBarModel() override;

    // The panels collection. AddPanel inserts at a 1-based position (0 = at
    // the end; a bad position raises 35601) under a key (empty = none; a key
    // in use raises 35602).
    int PanelCount() const { return int(m_panels.size()); }
    Panel* AddPanel(int index = 0, const QString& key = {}, const QString& text = {}, int style = sbrText);
    // A 1-based position or a key; a bad one raises 35601.
    Panel* Panels(const QVariant& indexOrKey) const;
    void RemovePanel(const QVariant& indexOrKey);
    void ClearPanels();
    int IndexOf(const Panel* panel) const;

    int Style() const { return m_style; }
    void SetStyle(int style);
    QString SimpleText() const { return m_simpleText; }
    void SetSimpleText(const QString& text);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    // Operator actions.
    void ClickPanel(int index);
    void DblClickPanel(int index);

signals:
    void PanelClick(panes::Panel* panel);
    void PanelDblClick(panes::Panel* panel);
    // For the view.
    void PanelsChanged();
    void PanelChanged(panes::Panel* panel);
    void StyleChanged();
    void VisibleChanged(bool visible);

private:
    friend class Panel;
    int resolve(const QVariant& indexOrKey) const; // 0-based, -1 when absent
    int findKey(const QString& key) const;          // 0-based, -1 when absent
    std::vector<std::unique_ptr<Panel>> m_panels;
    int m_style = sbrNormal;
    QString m_simpleText;
    bool m_visible = true;
};

// The progress bar: Value between Min and Max. A value outside the range
// raises 380 and leaves the bar as it was; a new Min or Max moves the value
// into the new range; Min must stay below Max (380).
class ProgressBarModel : public QObject {
    Q_OBJECT
public:
    explicit ProgressBarModel(QObject* parent = nullptr);
    double Min() const { return m_min; }
    void SetMin(double min);
    double Max() const { return m_max; }
    void SetMax(double max);
    double Value() const { return m_value; }
    void SetValue(double value);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

signals:
    void Changed();
    void VisibleChanged(bool visible);

private:
    double m_min = 0;
    double m_max = 100;
    double m_value = 0;
    bool m_visible = true;
};

// The progress bar's widget.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(ProgressBarModel* model, QWidget* parent = nullptr);
    ProgressBarModel* model() const { return m_model; }
    QProgressBar* bar() const { return m_bar; }

private:
    void sync();
    ProgressBarModel* m_model;
    QProgressBar* m_bar;
};

// The status bar's widget: a label per panel in a QStatusBar, or the simple
// text. A progress bar placed on a panel takes the panel's place while the
// progress bar is visible.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(StatusBarModel* model, QWidget* parent = nullptr);
    StatusBarModel* model() const { return m_model; }
    QStatusBar* bar() const { return m_bar; }
    QLabel* PanelLabel(int index) const { return m_labels.value(index - 1); }

    // Lays a progress bar over panel `index` (1-based; 0 takes it away).
    void PlaceProgressBar(ProgressBarModel* progress, int index);
    ProgressBar* progressWidget() const { return m_progress; }

    // Refreshes the date and time panels (a timer does it every few seconds).
    void RefreshClock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void syncPanel(Panel* panel);
    void syncProgress();

    StatusBarModel* m_model;
    QStatusBar* m_bar;
    QLabel* m_simple;
    QList<QLabel*> m_labels;
    ProgressBar* m_progress = nullptr;
    QPointer<ProgressBarModel> m_progressModel;
    int m_progressPanel = 0;
    int m_builtStyle = -1; // the style the widgets were built for
    bool m_afterDblClick = false;
};

} // namespace panes
