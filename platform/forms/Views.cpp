#include "platform/forms/Views.h"

#include "platform/forms/Form.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Twips.h"

#include <QCalendarWidget>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace forms::detail {

namespace {

// The two arrows of an up-down control.
class UpDownWidget : public QWidget {
public:
    explicit UpDownWidget(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        up = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down = new QToolButton(this);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            b->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(b);
        }
    }
    QToolButton* up;
    QToolButton* down;
};

QString ViewText(const QString& modelText)
{
    QString t = modelText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString ModelText(const QString& viewText)
{
    QString t = viewText;
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

Qt::Alignment QtAlignment(int alignment)
{
    switch (alignment) {
    case vbRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Binds one widget to its control: follows Updated, forwards the operator's
// actions and runs the key events.
class ViewLink : public QObject {
public:
    ViewLink(Control& control, QWidget* widget) : QObject(widget), m_control(&control), m_widget(widget)
    {
        setObjectName(LinkName()); // how a widget's links are found (the class has no meta-object of its own)
        widget->installEventFilter(this);
        if (control.ControlKind() != Kind::Hosted)
            widget->setMouseTracking(true); // MouseMove without a button held
        connect(&control, &Control::Updated, this, &ViewLink::Sync);
    }

    void Sync()
    {
        if (!m_control || !m_widget || m_retired)
            return;
        m_syncing = true;
        Control& c = *m_control;
        // A widget placed in a layout (a window built with Qt layouts around
        // its controls) is sized by that layout, not by the control's twips.
        if (!InParentLayout())
            m_widget->setGeometry(ui::RectFromTwips(c.Left(), c.Top(), c.Width(), c.Height()));
        m_widget->setEnabled(c.Enabled());
        if (c.ControlKind() == Kind::Hosted) { // the family paints it its own way
            m_widget->setVisible(c.Visible());
            m_syncing = false;
            return;
        }
        m_widget->setToolTip(c.ToolTipText());
        m_widget->setFont(c.Font().ToQFont());
        QPalette pal = m_widget->palette();
        const QColor back = ui::ToQColor(c.BackColor()), fore = ui::ToQColor(c.ForeColor());
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::Button, back);
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::WindowText, fore);
        pal.setColor(QPalette::ButtonText, fore);
        m_widget->setPalette(pal);
        SyncKind();
        m_widget->setVisible(c.Visible());
        m_syncing = false;
    }

    bool InParentLayout() const
    {
        const QWidget* parent = m_widget->parentWidget();
        return parent && parent->layout() && parent->layout()->indexOf(m_widget) >= 0;
    }

    static QString LinkName() { return QStringLiteral("forms::ViewLink"); }
    static QList<ViewLink*> LinksIn(QWidget* widget, Qt::FindChildOptions options = Qt::FindChildrenRecursively)
    {
        QList<ViewLink*> links;
        for (QObject* o : widget->findChildren<QObject*>(LinkName(), options))
            links.append(static_cast<ViewLink*>(o));
        return links;
    }
    bool syncing() const { return m_syncing; }
    Control* control() const { return m_control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget || m_forwarding || !m_control || m_retired)
            return false;
        const BusyScope busy(this);
        return Filter(event);
    }

public:
    // The model is being told of something the widget is doing: a handler
    // that removes the control must leave the widget alive until it is done.
    class BusyScope {
    public:
        explicit BusyScope(ViewLink* link) : m_link(link) { ++link->m_busy; }
        ~BusyScope()
        {
            if (m_link)
                --m_link->m_busy;
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        QPointer<ViewLink> m_link;
    };
    bool busy() const { return m_busy > 0; }
    // The widget is going away: it no longer shows or feeds the control.
    void retire() { m_retired = true; }

private:
    bool Filter(QEvent* event)
    {
        if (m_control->ControlKind() == Kind::Hosted && event->type() != QEvent::FocusIn)
            return false; // its family raises its own events
        switch (event->type()) {
        case QEvent::KeyPress: return KeyPressed(*static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: return InputMethodText(*static_cast<QInputMethodEvent*>(event));
        case QEvent::KeyRelease: {
            auto& e = *static_cast<QKeyEvent*>(event);
            const int code = ui::KeyCodeFromQt(e.key());
            if (!code || code == ui::vbKeyTab || e.isAutoRepeat())
                return false;
            return m_control->RaiseKeyUp(code, ui::ShiftFromQt(e.modifiers())) == 0;
        }
        case QEvent::FocusIn:
            if (Form* form = m_control->Parent()) {
                if (form->ActiveControl() != m_control)
                    form->SetFocusTo(m_control);
            }
            return false;
        case QEvent::MouseButtonPress: {
            QPointer<Control> c(m_control);
            RaiseMouse(*static_cast<QMouseEvent*>(event));
            if (!c || IsLockedCombo())
                return true;
            return false;
        }
        case QEvent::MouseMove:
            RaiseMouse(*static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (event->type() == QEvent::MouseButtonRelease) {
                QPointer<Control> c(m_control);
                RaiseMouse(*e);
                if (!c)
                    return true;
            }
            const QPoint at = e->position().toPoint();
            const Kind k = m_control->ControlKind();
            // A click a child control did not take comes on to its frame: it is not the frame's.
            if ((k == Kind::Frame || k == Kind::PictureBox) && m_widget->childAt(at))
                return false;
            const bool plain = k == Kind::Label || k == Kind::Frame || k == Kind::PictureBox;
            if (event->type() == QEvent::MouseButtonDblClick) {
                m_control->OperatorDblClick();
                return plain;
            }
            // Buttons, check boxes and lists report their clicks through their own signals.
            if (plain && e->button() == Qt::LeftButton && m_widget->rect().contains(at)) {
                m_control->OperatorClick();
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    // MouseDown / MouseUp / MouseMove with the position in twips.
    void RaiseMouse(const QMouseEvent& e)
    {
        const QPoint at = e.position().toPoint();
        const double x = ui::ToTwips(at.x());
        const double y = ui::ToTwips(at.y());
        const int shift = ui::ShiftFromQt(e.modifiers());
        switch (e.type()) {
        case QEvent::MouseButtonPress: m_control->OperatorMouseDown(ui::ButtonFromQt(e.button()), shift, x, y); break;
        case QEvent::MouseButtonRelease: m_control->OperatorMouseUp(ui::ButtonFromQt(e.button()), shift, x, y); break;
        default: m_control->OperatorMouseMove(ui::ButtonFromQt(e.buttons()), shift, x, y); break;
        }
    }

    bool IsLockedCombo() const
    {
        auto* combo = qobject_cast<ComboBox*>(m_control);
        return combo && combo->Locked();
    }

    void Forward(const QKeyEvent& e)
    {
        QKeyEvent copy(e.type(), e.key(), e.modifiers(), e.text());
        m_forwarding = true;
        QCoreApplication::sendEvent(m_widget, &copy);
        m_forwarding = false;
    }

    bool KeyPressed(const QKeyEvent& e)
    {
        QPointer<Control> c(m_control);
        Form* form = c->Parent();
        if (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) {
            // Tab leaves the control, whatever the widget would make of it
            // (a date edit would go to its next section).
            if (!form)
                return false;
            form->FocusNext(e.key() == Qt::Key_Backtab || (e.modifiers() & Qt::ShiftModifier));
            return true;
        }
        const int shift = ui::ShiftFromQt(e.modifiers());
        const int code = ui::KeyCodeFromQt(e.key());
        int newCode = code;
        if (code) {
            newCode = c->RaiseKeyDown(code, shift);
            if (!c || newCode == 0)
                return true;
            if (newCode == ui::vbKeyTab) {
                if (form)
                    form->FocusNext(shift & ui::vbShiftMask);
                return true;
            }
            if (form && form->HandleDialogKey(c, newCode))
                return true;
        }
        if (newCode != code) {
            // The handler asked for another key: act on that one.
            const int qtKey = ui::QtKeyFromKeyCode(newCode);
            QString text;
            if (newCode >= ui::vbKeyA && newCode <= ui::vbKeyZ)
                text = QChar((shift & ui::vbShiftMask ? 'A' : 'a') + newCode - ui::vbKeyA);
            else if (newCode >= ui::vbKey0 && newCode <= ui::vbKey9)
                text = QChar('0' + newCode - ui::vbKey0);
            else if (newCode == ui::vbKeySpace)
                text = QStringLiteral(" ");
            else if (newCode == ui::vbKeyReturn)
                text = QStringLiteral("\r");
            else if (newCode == ui::vbKeyBack)
                text = QStringLiteral("\b");
            const QKeyEvent other(QEvent::KeyPress, qtKey, e.modifiers(), text);
            return TypedStage(other, true);
        }
        return TypedStage(e, false);
    }

    // Text an input method commits is typed text: KeyPress for each
    // character (which may change or swallow it), and the widget gets what
    // is left. The composition itself is the widget's.
    bool InputMethodText(const QInputMethodEvent& e)
    {
        const QString commit = e.commitString();
        if (commit.isEmpty())
            return false;
        if (IsLockedCombo())
            return true;
        QPointer<Control> c(m_control);
        QString kept;
        for (qsizetype i = 0; i < commit.size(); ++i) {
            const QChar ch = commit[i];
            if (ch.isHighSurrogate() && i + 1 < commit.size()) {
                kept += ch; // a character beyond the 16-bit codes has no KeyAscii: it goes in as it is
                kept += commit[++i];
                continue;
            }
            const int typed = c->RaiseKeyPress(ch.unicode());
            if (!c)
                return true;
            if (typed >= 32)
                kept += QChar(typed);
        }
        if (kept == commit)
            return false;
        QInputMethodEvent changed(e.preeditString(), e.attributes());
        changed.setCommitString(kept, e.replacementStart(), e.replacementLength());
        m_forwarding = true;
        QCoreApplication::sendEvent(m_widget, &changed);
        m_forwarding = false;
        return true;
    }

    // KeyPress for keys that type a character, then the widget acts on the key.
    bool TypedStage(const QKeyEvent& e, bool synthesized)
    {
        QPointer<Control> c(m_control);
        const int ascii = ui::KeyAsciiFromEvent(e);
        if (ascii && ascii != 9) {
            const int typed = c->RaiseKeyPress(ascii);
            if (!c || typed == 0)
                return true;
            if (typed == 9) {
                if (Form* form = c->Parent())
                    form->FocusNext(false);
                return true;
            }
            if (typed == 13 && c->ControlKind() == Kind::CommandButton) {
                c->OperatorClick(); // the push button itself does not answer Enter
                return true;
            }
            if (typed != ascii) {
                const QChar ch(typed);
                const int key = typed == 13 ? int(Qt::Key_Return) : typed == 8 ? int(Qt::Key_Backspace)
                                                                                : int(ch.toUpper().unicode());
                const QKeyEvent other(QEvent::KeyPress, key, e.modifiers(), typed == 13 ? QStringLiteral("\r") : QString(ch));
                if (!IsLockedCombo())
                    Forward(other);
                return true;
            }
        }
        if (IsLockedCombo())
            return true;
        if (synthesized) {
            Forward(e);
            return true;
        }
        return false;
    }

    void SyncKind()
    {
        Control& c = *m_control;
        switch (c.ControlKind()) {
        case Kind::Label: {
            auto* w = static_cast<QLabel*>(m_widget.data());
            // A caption's line breaks (CR LF, or CR alone) start new lines.
            QString text = ViewText(c.Caption());
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            w->setText(text);
            w->setAlignment(QtAlignment(static_cast<Label&>(c).Alignment()) | Qt::AlignTop);
            break;
        }
        case Kind::TextBox: {
            auto& t = static_cast<TextBox&>(c);
            if (auto* w = qobject_cast<QLineEdit*>(m_widget)) {
                w->setMaxLength(qMax(w->maxLength(), int(t.Text().size())));
                if (w->text() != t.Text())
                    w->setText(t.Text());
                w->setEchoMode(t.PasswordChar().isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
                w->setReadOnly(t.Locked());
                // MaxLength limits typing only: a longer text set by code is shown whole.
                const int length = int(t.Text().size());
                w->setMaxLength(t.MaxLength() > 0 ? qMax(t.MaxLength(), length) : qMax(32767, length));
                w->setAlignment(QtAlignment(t.Alignment()));
                if (t.SelLength() > 0)
                    w->setSelection(t.SelStart(), t.SelLength());
                else
                    w->setCursorPosition(t.SelStart());
            } else if (auto* m = qobject_cast<QPlainTextEdit*>(m_widget)) {
                const QString shown = ViewText(t.Text());
                if (m->toPlainText() != shown)
                    m->setPlainText(shown);
                m->setReadOnly(t.Locked());
            }
            break;
        }
        case Kind::ComboBox: {
            auto& cb = static_cast<ComboBox&>(c);
            auto* w = static_cast<QComboBox*>(m_widget.data());
            const bool editable = cb.Style() != ComboBox::vbComboDropdownList;
            if (w->isEditable() != editable) {
                w->setEditable(editable);
                if (editable)
                    w->setCompleter(nullptr); // no completion as one types
            }
            if (m_listRevision != cb.ListRevision()) {
                if (m_listRevision < 0 || cb.ListRevision() != m_listRevision + 1 || !PatchList(cb, *w)) {
                    w->clear();
                    QStringList texts;
                    texts.reserve(cb.ListCount());
                    for (int i = 0; i < cb.ListCount(); ++i)
                        texts.append(cb.List(i));
                    w->addItems(texts);
                }
                m_listRevision = cb.ListRevision();
            }
            // Only what differs goes to the widget: setting the index again
            // would retype the edit text under the operator's caret.
            QLineEdit* line = w->lineEdit();
            const int caret = line ? line->cursorPosition() : 0;
            const QString before = w->currentText();
            if (w->currentIndex() != cb.ListIndex())
                w->setCurrentIndex(cb.ListIndex());
            if (w->isEditable() && w->currentText() != cb.Text())
                w->setEditText(cb.Text());
            if (line && line->text() == before)
                line->setCursorPosition(caret);
            break;
        }
        case Kind::DTPicker: {
            auto& d = static_cast<DTPicker&>(c);
            auto* w = static_cast<QDateTimeEdit*>(m_widget.data());
            // Only what differs goes to the widget: setting the format again
            // would put the operator's caret back to the first section.
            if (w->displayFormat() != d.DisplayFormat())
                w->setDisplayFormat(d.DisplayFormat());
            const QString special = d.IsNull() ? QStringLiteral(" ") : QString();
            if (w->specialValueText() != special)
                w->setSpecialValueText(special);
            const QDateTime shown = d.IsNull() ? w->minimumDateTime() : d.DateTime();
            if (w->dateTime() != shown)
                w->setDateTime(shown);
            break;
        }
        case Kind::CheckBox: {
            auto* w = static_cast<QCheckBox*>(m_widget.data());
            w->setText(c.Caption());
            const int v = static_cast<CheckBox&>(c).Value();
            w->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
            break;
        }
        case Kind::OptionButton: {
            auto* w = static_cast<QRadioButton*>(m_widget.data());
            w->setText(c.Caption());
            w->setChecked(static_cast<OptionButton&>(c).Value());
            break;
        }
        case Kind::CommandButton:
            static_cast<QPushButton*>(m_widget.data())->setText(c.Caption());
            break;
        case Kind::Frame:
            static_cast<QGroupBox*>(m_widget.data())->setTitle(c.Caption());
            break;
        case Kind::PictureBox: {
            auto* w = static_cast<QLabel*>(m_widget.data());
            const QImage& pic = static_cast<PictureBox&>(c).Picture();
            w->setPixmap(pic.isNull() ? QPixmap() : QPixmap::fromImage(pic));
            break;
        }
        case Kind::UpDown:
        case Kind::Timer:
        case Kind::Hosted:
            break;
        }
    }

    // One change of the list since the last sync (an entry added, removed or
    // re-captioned, as a loop of AddItem makes them) goes into the widget as
    // that change, not as a new list. False when it is no such change.
    static bool PatchList(const ComboBox& cb, QComboBox& w)
    {
        const int have = w.count(), want = cb.ListCount();
        if (want == have + 1) {
            const int at = cb.NewIndex();
            if (at < 0 || at >= want)
                return false;
            w.insertItem(at, cb.List(at));
            return true;
        }
        int at = 0;
        const int common = qMin(have, want);
        while (at < common && w.itemText(at) == cb.List(at))
            ++at;
        if (want == have - 1) {
            w.removeItem(at);
        } else if (want == have) {
            if (at < want)
                w.setItemText(at, cb.List(at));
        } else {
            return false;
        }
        return true;
    }

    QPointer<Control> m_control;
    QPointer<QWidget> m_widget;
    int m_busy = 0;
    bool m_retired = false;
    bool m_syncing = false;
    bool m_forwarding = false;
    int m_listRevision = -1;

    friend QWidget* forms::detail::AttachView(Control& control, QWidget* parent);
};

// The calendar a date picker drops down when it is told to (DropDown): a
// pop-up under the picker; a click on a day picks it, closing it otherwise
// picks nothing.
class CalendarPopup : public QCalendarWidget {
public:
    CalendarPopup(DTPicker& picker, QWidget* edit) : QCalendarWidget(edit), m_picker(&picker), m_edit(edit)
    {
        setWindowFlags(Qt::Popup);
        connect(this, &QCalendarWidget::clicked, this, &CalendarPopup::Pick);
        connect(this, &QCalendarWidget::activated, this, &CalendarPopup::Pick);
        connect(&picker, &DTPicker::DropDown, this, &CalendarPopup::Open);
        connect(&picker, &Control::Updated, this, [this] {
            if (m_picker && !m_picker->IsDroppedDown() && isVisible())
                hide();
        });
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QCalendarWidget::hideEvent(event);
        if (m_picker && m_picker->IsDroppedDown())
            m_picker->CloseCalendar();
    }

private:
    void Open()
    {
        if (!m_picker || !m_edit || !m_edit->isVisible())
            return;
        setSelectedDate(m_picker->IsNull() ? QDate::currentDate() : m_picker->DateTime().date());
        move(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
        show();
        setFocus(Qt::PopupFocusReason);
    }
    void Pick(QDate date)
    {
        QPointer<CalendarPopup> self(this);
        if (m_picker) {
            std::optional<ViewLink::BusyScope> busy;
            if (m_edit)
                if (const QList<ViewLink*> links = ViewLink::LinksIn(m_edit, Qt::FindDirectChildrenOnly); !links.isEmpty())
                    busy.emplace(links.first()); // a Change or CloseUp handler may remove the picker
            m_picker->CloseCalendar(date.startOfDay());
        }
        if (self)
            hide();
    }
    QPointer<DTPicker> m_picker;
    QPointer<QWidget> m_edit;
};

} // namespace

// A check box's or option button's click: the control's OperatorClick, then
// the widget follows the model again (unless a Click handler removed it).
static void ForwardClicks(QAbstractButton* w, ViewLink* link)
{
    QObject::connect(w, &QAbstractButton::clicked, link, [link] {
        const ViewLink::BusyScope busy(link);
        QPointer<ViewLink> alive(link);
        if (Control* c = link->control())
            c->OperatorClick();
        if (alive)
            link->Sync();
    });
}

void DisposeView(QWidget* view)
{
    if (!view)
        return;
    const QList<ViewLink*> links = ViewLink::LinksIn(view);
    const bool busy = std::any_of(links.begin(), links.end(), [](ViewLink* l) { return l->busy(); });
    if (!busy) {
        delete view;
        return;
    }
    // The widget (or one inside it) is in the middle of telling its control
    // of the operator's action: it goes when it has finished.
    for (ViewLink* l : links)
        l->retire();
    view->deleteLater();
}

QWidget* AttachView(Control& control, QWidget* parent)
{
    QWidget* widget = nullptr;
    ViewLink* link = nullptr;
    switch (control.ControlKind()) {
    case Kind::Label: {
        auto* w = new QLabel(parent);
        w->setAutoFillBackground(true);
        w->setWordWrap(true);
        widget = w;
        break;
    }
    case Kind::TextBox:
        if (static_cast<TextBox&>(control).MultiLine()) {
            auto* w = new QPlainTextEdit(parent);
            w->setTabChangesFocus(true);
            widget = w;
            link = new ViewLink(control, w);
            QObject::connect(w, &QPlainTextEdit::textChanged, link, [link, w] {
                const ViewLink::BusyScope busy(link);
                if (!link->syncing())
                    if (auto* t = qobject_cast<TextBox*>(link->control()))
                        t->SetTextFromView(ModelText(w->toPlainText()));
            });
        } else {
            auto* w = new QLineEdit(parent);
            widget = w;
            link = new ViewLink(control, w);
            QObject::connect(w, &QLineEdit::textEdited, link, [link, w](const QString& text) {
                const ViewLink::BusyScope busy(link);
                if (auto* t = qobject_cast<TextBox*>(link->control())) {
                    if (w->hasSelectedText())
                        t->SetTextFromView(text, w->selectionStart(), int(w->selectedText().size()));
                    else
                        t->SetTextFromView(text, w->cursorPosition(), 0);
                }
            });
            auto selection = [link, w] {
                if (link->syncing())
                    return;
                if (auto* t = qobject_cast<TextBox*>(link->control())) {
                    if (w->hasSelectedText())
                        t->SetSelectionFromView(w->selectionStart(), int(w->selectedText().size()));
                    else
                        t->SetSelectionFromView(w->cursorPosition(), 0);
                }
            };
            QObject::connect(w, &QLineEdit::cursorPositionChanged, link, selection);
            QObject::connect(w, &QLineEdit::selectionChanged, link, selection);
        }
        break;
    case Kind::ComboBox: {
        auto* w = new QComboBox(parent);
        w->setInsertPolicy(QComboBox::NoInsert);
        widget = w;
        link = new ViewLink(control, w);
        QObject::connect(w, &QComboBox::activated, link, [link](int index) {
            const ViewLink::BusyScope busy(link);
            if (auto* cb = qobject_cast<ComboBox*>(link->control())) {
                QPointer<ViewLink> alive(link); // a Click handler may remove the combo
                cb->ChooseEntry(index);
                if (alive)
                    link->Sync();
            }
        });
        QObject::connect(w, &QComboBox::editTextChanged, link, [link, w](const QString& text) {
            const ViewLink::BusyScope busy(link);
            if (link->syncing() || !w->isEditable())
                return;
            if (auto* cb = qobject_cast<ComboBox*>(link->control()))
                cb->SetTextFromView(text);
        });
        break;
    }
    case Kind::DTPicker: {
        auto* w = new QDateTimeEdit(parent);
        w->setCalendarPopup(true);
        w->setMinimumDateTime(QDateTime(QDate(1601, 1, 1), QTime(0, 0)));
        widget = w;
        link = new ViewLink(control, w);
        auto* d = static_cast<DTPicker*>(&control);
        QObject::connect(w, &QDateTimeEdit::dateTimeChanged, link, [link](const QDateTime& value) {
            const ViewLink::BusyScope busy(link);
            if (link->syncing())
                return;
            if (auto* p = qobject_cast<DTPicker*>(link->control()))
                p->SetValueFromView(value);
        });
        new CalendarPopup(*d, w);
        break;
    }
    case Kind::CheckBox: {
        auto* w = new QCheckBox(parent);
        w->setTristate(true);
        widget = w;
        link = new ViewLink(control, w);
        ForwardClicks(w, link);
        break;
    }
    case Kind::OptionButton: {
        auto* w = new QRadioButton(parent);
        w->setAutoExclusive(false);
        widget = w;
        link = new ViewLink(control, w);
        ForwardClicks(w, link);
        break;
    }
    case Kind::CommandButton: {
        auto* w = new QPushButton(parent);
        w->setAutoDefault(false);
        widget = w;
        link = new ViewLink(control, w);
        QObject::connect(w, &QPushButton::clicked, link, [link] {
            const ViewLink::BusyScope busy(link);
            if (Control* c = link->control())
                c->OperatorClick();
        });
        break;
    }
    case Kind::UpDown: {
        auto* w = new UpDownWidget(parent);
        widget = w;
        link = new ViewLink(control, w);
        auto* u = static_cast<UpDown*>(&control);
        QObject::connect(w->up, &QToolButton::clicked, link, [link, u] {
            const ViewLink::BusyScope busy(link);
            u->OperatorUp();
        });
        QObject::connect(w->down, &QToolButton::clicked, link, [link, u] {
            const ViewLink::BusyScope busy(link);
            u->OperatorDown();
        });
        break;
    }
    case Kind::Frame:
        widget = new QGroupBox(parent);
        widget->setAutoFillBackground(true);
        break;
    case Kind::PictureBox: {
        auto* w = new QLabel(parent);
        w->setFrameShape(QFrame::Box);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w->setAutoFillBackground(true);
        widget = w;
        break;
    }
    case Kind::Timer:
        return nullptr;
    case Kind::Hosted:
        widget = control.View();
        widget->setParent(parent);
        link = new ViewLink(control, widget);
        link->Sync();
        return widget;
    }
    if (!link)
        link = new ViewLink(control, widget);
    widget->setObjectName(control.Name());
    const Kind k = control.ControlKind();
    const bool focusable = k == Kind::TextBox || k == Kind::ComboBox || k == Kind::DTPicker || k == Kind::CheckBox
                           || k == Kind::OptionButton || k == Kind::CommandButton;
    widget->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
    control.SetViewWidget(widget);
    link->Sync();
    return widget;
}

} // namespace forms::detail
