#pragma once
// The tab control: a strip of tabs, each with a caption, a visibility, a data
// value the owning form stores per tab and an optional picture, over a page
// per tab. Tabs are counted from 0; CurrTab is -1 when no tab is current.
// Changing the current tab raises BeforeSwitch (cancellable, the old tab still
// current), then Switch with the old and the new tab (the new one already
// current; cancelling there puts the old one back); setting the current tab to
// its own value raises nothing.
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QStackedWidget;
class QTabBar;
namespace ui {
class ImageList;
}

namespace panes {

// Where the strip of tabs sits beside the pages.
enum TabsPosition : int { tabsTop = 0, tabsBottom = 1, tabsLeft = 2, tabsRight = 3 };

class TabModel : public QObject {
    Q_OBJECT
public:
    explicit TabModel(QObject* parent = nullptr);

    int Count() const { return int(m_tabs.size()); }
    // All captions joined by "|"; setting it replaces the tabs (an empty text
    // leaves none). The current tab stays where it was while it still exists.
    QString Caption() const;
    void SetCaption(const QString& captions);

    // Adds a tab before `index` (-1 = at the end); returns its index.
    int AddTab(const QString& caption, int index = -1);
    // Removes a tab. A later current tab moves down with its tab; when the
    // current tab goes, the tab now at its place (or the last one) becomes
    // current, without events.
    void RemoveTab(int index);
    void Clear();

    // Per tab, 0-based; a bad index raises 381.
    QString TabCaption(int index) const;
    void SetTabCaption(int index, const QString& caption);
    bool TabVisible(int index) const;
    void SetTabVisible(int index, bool visible);
    QVariant TabData(int index) const;
    void SetTabData(int index, const QVariant& data);
    // A picture of the image list: its key or 1-based position (empty = none).
    QVariant TabPicture(int index) const;
    void SetTabPicture(int index, const QVariant& picture);
    bool TabEnabled(int index) const;
    void SetTabEnabled(int index, bool enabled);

    // -1 .. Count()-1; anything else raises 380.
    int CurrTab() const { return m_current; }
    void SetCurrTab(int index);

    QFont Font() const { return m_font; }
    void SetFont(const QFont& font);
    float FontSize() const { return float(m_font.pointSizeF()); }
    void SetFontSize(float size);

    ui::ImageList* ImageList() const { return m_images; }
    void SetImageList(ui::ImageList* images);

    // The thickness of the strip in twips: its height on top or below, its
    // width as a column at the left or right. 0 (the default) lets the strip
    // take the size its captions need; a size of a pixel or less hides the
    // strip, so that only the program switches pages. Negative raises 380.
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int twips);
    // A TabsPosition; anything else raises 380.
    int TabsPosition() const { return m_position; }
    void SetTabsPosition(int position);

    // The operator clicks tab `index`: a visible, enabled tab becomes current
    // (through the switch events) and Click follows; other clicks do nothing.
    void ClickTab(int index);
    // The operator presses a mouse button on the strip (x, y in twips from
    // its corner): MouseDown with ui::ButtonFromQt / ShiftFromQt values. The
    // view raises it before a left press switches the tab.
    void OperatorMouseDown(int button, int shift, double x, double y);

signals:
    void BeforeSwitch(int newTab, bool& cancel);
    void Switch(int oldTab, int newTab, bool& cancel);
    void Click();
    void MouseDown(int button, int shift, double x, double y);
    // For the view: a tab came or went at a position (TabsChanged follows).
    void TabInserted(int index);
    void TabRemoved(int index);
    void TabsChanged();
    void TabChanged(int index);
    void CurrentChanged(int index);
    void FontChanged();
    // TabHeight or TabsPosition changed.
    void StripChanged();

private:
    struct Tab {
        QString caption;
        QVariant data;
        QVariant picture;
        bool visible = true;
        bool enabled = true;
    };
    Tab& tab(int index);
    const Tab& tab(int index) const;

    QList<Tab> m_tabs;
    int m_current = -1;
    quint64 m_revision = 0; // counts changes of the tab list
    QFont m_font;
    ui::ImageList* m_images = nullptr;
    int m_tabHeight = 0;
    int m_position = tabsTop;
};

// The view: a tab bar over a stack of pages. A click on a tab goes through
// the model, so a cancelled switch leaves the bar as it was.
class TabControl : public QWidget {
    Q_OBJECT
public:
    explicit TabControl(TabModel* model, QWidget* parent = nullptr);
    TabModel* model() const { return m_model; }

    // The page shown while tab `index` is current; the control owns it.
    void SetPage(int index, QWidget* page);
    QWidget* Page(int index) const;

    QTabBar* tabBar() const { return m_bar; }

private:
    void rebuild();
    void syncTab(int index);
    void syncCurrent();
    void syncStrip();

    TabModel* m_model;
    QTabBar* m_bar;
    QStackedWidget* m_stack;
    QWidget* m_empty;
    QList<QPointer<QWidget>> m_pages;
};

} // namespace panes
