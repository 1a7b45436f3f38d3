#pragma once
// The kinds of controls, one class each. They are made on a form by the form
// (design-time controls) or by its control collection (controls added at run
// time), or on their own for headless use.
#include "platform/forms/Control.h"
#include <QDateTime>
#include <QImage>
#include <QTimer>

namespace forms {

class Label : public Control {
    Q_OBJECT
public:
    explicit Label(const QString& name = {}, QObject* parent = nullptr);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment); // vbLeftJustify, vbRightJustify, vbCenter; others raise 380

private:
    int m_alignment = vbLeftJustify;
};

// Single-line or multi-line text box. Change comes with every change of the
// text, by code or by the operator. Locked: the operator cannot edit (the
// text stays selectable), code still can. MaxLength (0 = no limit) limits
// what the operator types.
class TextBox : public Control {
    Q_OBJECT
public:
    explicit TextBox(const QString& name = {}, QObject* parent = nullptr);

    QString Text() const override { return m_text; }
    void SetText(const QString& text) override;
    bool MultiLine() const { return m_multiLine; }
    void SetMultiLine(bool multiLine);
    // One character shown for every typed one; empty = the text is shown.
    QString PasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(const QString& ch);
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked);
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment);

    // Selection: start (0 = before the first character) and length; set
    // values are clipped to the text.
    int SelStart() const { return m_selStart; }
    int SelLength() const { return m_selLength; }
    void SetSelStart(int start);
    void SetSelLength(int length);
    QString SelText() const { return m_text.mid(m_selStart, m_selLength); }
    // Replaces the selection; the caret goes behind the new text.
    void SetSelText(const QString& text);

    // The view reports what the operator did (with the caret and selection
    // the edit left, so that Change handlers see them and a restyle keeps them).
    void SetTextFromView(const QString& text);
    void SetTextFromView(const QString& text, int selStart, int selLength);
    void SetSelectionFromView(int start, int length);

protected:
    void ApplyKey(int keyCode, int shift) override;
    void ApplyChar(int keyAscii) override;

private:
    void ReplaceSelection(const QString& text);
    QString m_text;
    bool m_multiLine = false;
    QString m_passwordChar;
    bool m_locked = false;
    int m_maxLength = 0;
    int m_alignment = vbLeftJustify;
    int m_selStart = 0;
    int m_selLength = 0;
};

// Combo box: an edit field over a list, or (Style 2) a list only. List
// entries carry an integer ItemData. ListIndex -1 = no entry chosen. Click
// comes when the chosen entry changes (by code or by the operator); Change
// when the operator or code changes the edit text of an editable combo.
class ComboBox : public Control {
    Q_OBJECT
public:
    enum ComboStyle : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };
    explicit ComboBox(const QString& name = {}, QObject* parent = nullptr);

    int Style() const { return m_style; }
    void SetStyle(int style);
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked);

    int ListCount() const { return int(m_items.size()); }
    // The entry text; "" for an index outside the list.
    QString List(int index) const;
    void SetList(int index, const QString& text); // bad index raises 381
    int ItemData(int index) const;                // bad index raises 381
    void SetItemData(int index, int data);
    // Adds an entry at an index (-1 = at the end; 0..ListCount). Raises 5 for others.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index); // bad index raises 5
    void Clear();
    // Position of the entry added last; -1 when none was added.
    int NewIndex() const { return m_newIndex; }
    int ListIndex() const { return m_listIndex; }
    void SetListIndex(int index); // -1..ListCount-1, others raise 380
    // The edit text; in a list-only combo the chosen entry's text. Setting it
    // in a list-only combo chooses the entry of that text (383 when there is none).
    QString Text() const override;
    void SetText(const QString& text) override;
    // Changes with every change of the list (the view rebuilds its entries).
    int ListRevision() const { return m_revision; }

    // Operator actions: choose an entry from the list; the view reports typing.
    void ChooseEntry(int index);
    void SetTextFromView(const QString& text);

protected:
    void ApplyKey(int keyCode, int shift) override;
    void ApplyChar(int keyAscii) override;

private:
    struct Entry {
        QString text;
        int data = 0;
    };
    void SetIndexInternal(int index, bool raiseClick);
    // Takes a typed edit text (not in a list-only combo); false when nothing changed.
    bool TakeTypedText(const QString& text);
    QList<Entry> m_items;
    int m_style = vbComboDropdown;
    bool m_locked = false;
    int m_listIndex = -1;
    int m_newIndex = -1;
    QString m_text;
    int m_revision = 0;
};

// Date-time picker. Value is a date and time, or null (shown empty) when the
// picker has its check box (ShowCheckBox) and it is cleared. The display is
// the Format, or the CustomFormat ("yyyy-MM-dd HH:mm:ss", "yyyy-MM") when
// Format is dtpCustom. DropDown opens the calendar, CloseUp closes it.
class DTPicker : public Control {
    Q_OBJECT
public:
    enum DateFormat : int { dtpLongDate = 0, dtpShortDate = 1, dtpTime = 2, dtpCustom = 3 };
    explicit DTPicker(const QString& name = {}, QObject* parent = nullptr);

    // A QDateTime, or a null QVariant.
    QVariant Value() const;
    // A QDateTime, QDate or date text; null only with ShowCheckBox (380 otherwise,
    // and for anything that is no date).
    void SetValue(const QVariant& value);
    QDateTime DateTime() const { return m_value; }
    bool IsNull() const { return m_null; }
    int Format() const { return m_format; }
    void SetFormat(int format);
    QString CustomFormat() const { return m_customFormat; }
    // Setting a custom format also sets Format to dtpCustom.
    void SetCustomFormat(const QString& format);
    bool ShowCheckBox() const { return m_showCheckBox; }
    void SetShowCheckBox(bool show);
    // The Qt display format of the current Format and CustomFormat.
    QString DisplayFormat() const;
    // The value as shown; "" when null.
    QString Text() const override;
    // A text that is a date sets the value; any other text does nothing.
    void SetText(const QString& text) override;

    bool IsDroppedDown() const { return m_droppedDown; }
    // Opens the calendar (DropDown event); the view shows it.
    void OpenCalendar();
    // The operator picks a date in the open calendar (or closes it with an
    // invalid date): the value changes (Change), then CloseUp.
    void CloseCalendar(const QDateTime& picked = {});
    // Lays the picker over a rectangle (twips, in its container), shows it,
    // gives it the focus when its form is shown and opens the calendar: the
    // editor laid over a grid cell. The chosen value comes by Change.
    void OpenOver(const QRect& twips, const QVariant& value);

    // The view reports what the operator did.
    void SetValueFromView(const QVariant& value);

signals:
    void DropDown();
    void CloseUp();

protected:
    void ApplyKey(int keyCode, int shift) override;
    void ApplyChar(int keyAscii) override;

private:
    void Assign(const QDateTime& value, bool null);
    QDateTime m_value;
    bool m_null = false;
    int m_format = dtpShortDate;
    QString m_customFormat;
    bool m_showCheckBox = false;
    bool m_droppedDown = false;
};

// Check box: Value 0 unchecked, 1 checked, 2 grayed. Click comes with every
// change of the value, by code or by the operator (who turns 0 into 1, and
// 1 and 2 into 0).
class CheckBox : public Control {
    Q_OBJECT
public:
    enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
    explicit CheckBox(const QString& name = {}, QObject* parent = nullptr);
    int Value() const { return m_value; }
    void SetValue(int value); // others raise 380
    void OperatorClick() override;

protected:
    void ApplyChar(int keyAscii) override;

private:
    int m_value = vbUnchecked;
};

// Option button: setting it clears the other option buttons of the same
// container; Click comes when it is set.
class OptionButton : public Control {
    Q_OBJECT
public:
    explicit OptionButton(const QString& name = {}, QObject* parent = nullptr);
    bool Value() const { return m_value; }
    void SetValue(bool value);
    void OperatorClick() override;

protected:
    void ApplyChar(int keyAscii) override;

private:
    bool m_value = false;
};

// Command button. The form's Default button answers Enter, its Cancel button Esc.
class CommandButton : public Control {
    Q_OBJECT
public:
    explicit CommandButton(const QString& name = {}, QObject* parent = nullptr);
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault); // clears it on the form's other buttons
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool isCancel);
    // Setting true clicks the button.
    void SetValue(bool value);

protected:
    void ApplyChar(int keyAscii) override;

private:
    bool m_default = false;
    bool m_cancel = false;
};

// Up-down control: Value between Min and Max, stepped by Increment (past the
// ends it stops, or with Wrap goes round). With a buddy control and
// SyncBuddy the value is written into the buddy's text.
class UpDown : public Control {
    Q_OBJECT
public:
    explicit UpDown(const QString& name = {}, QObject* parent = nullptr);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void SetMin(int min);
    void SetMax(int max);
    int Value() const { return m_value; }
    void SetValue(int value); // outside Min..Max raises 380
    int Increment() const { return m_increment; }
    void SetIncrement(int increment); // below 1 raises 380
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    Control* BuddyControl() const { return m_buddy; }
    void SetBuddyControl(Control* buddy);
    bool SyncBuddy() const { return m_syncBuddy; }
    void SetSyncBuddy(bool sync);

    // Operator actions: the arrows. Change (when the value moved), then UpClick / DownClick.
    void OperatorUp();
    void OperatorDown();

signals:
    void UpClick();
    void DownClick();

protected:
    void ApplyKey(int keyCode, int shift) override;

private:
    void Step(int direction);
    void WriteBuddy();
    int m_min = 0;
    int m_max = 10;
    int m_value = 0;
    int m_increment = 1;
    bool m_wrap = false;
    QPointer<Control> m_buddy;
    bool m_syncBuddy = false;
};

// Frame: a captioned container.
class Frame : public Control {
    Q_OBJECT
public:
    explicit Frame(const QString& name = {}, QObject* parent = nullptr);
};

// Picture box: a container that shows a picture.
class PictureBox : public Control {
    Q_OBJECT
public:
    explicit PictureBox(const QString& name = {}, QObject* parent = nullptr);
    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);

private:
    QImage m_picture;
};

// Timer: raises Timer every Interval milliseconds while enabled (Interval 0 =
// never) and, on a form, while the form is loaded.
class TimerControl : public Control {
    Q_OBJECT
public:
    explicit TimerControl(const QString& name = {}, QObject* parent = nullptr);
    int Interval() const { return m_interval; }
    void SetInterval(int milliseconds); // negative raises 380
    void SetEnabled(bool enabled) override;
    bool IsRunning() const { return m_timer.isActive(); }
    // Raises Timer now, as when the interval has passed.
    void Fire();

signals:
    void Timer();

private:
    friend class Form;
    void Restart();
    int m_interval = 0;
    QTimer m_timer;
};

// A control of another family (grid, tree, list view, tool bar, tab control
// ...) placed on a form, so that it takes part in the form's control
// collection, tab order, focus and geometry in twips. It carries the type
// name its family gives it and, when there is one, the family's model; the
// widget is the family's view, which from then on belongs to the form.
// Its own events come from its family's model.
class HostedControl : public Control {
    Q_OBJECT
public:
    HostedControl(const QString& typeName, const QString& name, QWidget* widget, QObject* model = nullptr);
    QObject* Model() const { return m_model; }

private:
    QPointer<QObject> m_model;
};

} // namespace forms
