/*
 * Keeps the state of each control and applies both program and operator changes to it. Most
 * setters check their argument, store it, call NotifyUpdated so the view follows, and then raise
 * Change or Click. Keys arrive through ApplyChar and ApplyKey, which mostly end in the same
 * setters, while the FromView methods take over what the widget already shows. A signal handler
 * may remove the control that raised it, so signals tend to come last, and several methods with
 * work left afterwards watch themselves through a QPointer.
 */
#include "platform/forms/Intrinsics.h"

#include "platform/forms/Form.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/KeyCodes.h"

#include <QLocale>

namespace forms {

namespace {

// Does not return, so a setter that checks before it assigns leaves the control as it was when the
// value is refused.
[[noreturn]] void BadValue()
{
    rt::Raise(rt::errInvalidPropertyValue);
}

void CheckAlignment(int alignment)
{
    if (alignment < vbLeftJustify || alignment > vbCenter)
        BadValue();
}

// A picker custom format ("yyyy-MM-dd HH:mm:ss", "hh:mm tt") as a Qt display
// format: the tokens are Qt's, except the AM/PM marks t and tt.
QString QtFormatOfCustom(const QString& custom)
{
    QString out;
    bool quoted = false;
    for (int i = 0; i < custom.size(); ++i) {
        const QChar ch = custom.at(i);
        // Quotes are copied along with their text, so Qt treats that text as literal too. A
        // doubled quote flips the flag twice and changes nothing.
        if (ch == QLatin1Char('\'')) {
            quoted = !quoted;
            out += ch;
        } else if (!quoted && ch == QLatin1Char('t')) {
            // "hh:mm tt" becomes "hh:mm AP" and a single t becomes A. Without the extra step over
            // the second t, "tt" would come out as "APA".
            if (i + 1 < custom.size() && custom.at(i + 1) == QLatin1Char('t')) {
                out += QStringLiteral("AP");
                ++i;
            } else {
                out += QLatin1Char('A');
            }
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

// ---- Label

Label::Label(const QString& name, QObject* parent) : Control(Kind::Label, name, parent) {}

void Label::SetAlignment(int alignment)
{
    CheckAlignment(alignment);
    m_alignment = alignment;
    NotifyUpdated();
}

// ---- TextBox

TextBox::TextBox(const QString& name, QObject* parent) : Control(Kind::TextBox, name, parent) {}

// Setting the text it already has does nothing, so a Change handler may write the same text back
// without starting a loop. New text puts the caret at the start and drops the selection, because
// the old positions belong to the old text.
void TextBox::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_selStart = 0;
    m_selLength = 0;
    NotifyUpdated();
    emit Change();
}

void TextBox::SetMultiLine(bool multiLine)
{
    if (multiLine == m_multiLine)
        return;
    m_multiLine = multiLine;
    RebuildView();
}

void TextBox::SetPasswordChar(const QString& ch)
{
    // Only the first character counts; an empty string leaves no password character.
    m_passwordChar = ch.left(1);
    NotifyUpdated();
}

void TextBox::SetLocked(bool locked)
{
    m_locked = locked;
    NotifyUpdated();
}

void TextBox::SetMaxLength(int length)
{
    if (length < 0)
        BadValue();
    m_maxLength = length;
    NotifyUpdated();
}

void TextBox::SetAlignment(int alignment)
{
    CheckAlignment(alignment);
    m_alignment = alignment;
    NotifyUpdated();
}

// A negative start raises, but one past the end is pulled back: 10 in "abc" becomes 3. The
// selection collapses, so SelStart has to be set before SelLength.
void TextBox::SetSelStart(int start)
{
    if (start < 0)
        BadValue();
    m_selStart = qMin(start, int(m_text.size()));
    m_selLength = 0;
    NotifyUpdated();
}

void TextBox::SetSelLength(int length)
{
    if (length < 0)
        BadValue();
    // Cut to what is left after the start: with "abcdef" and start 4, a length of 10 becomes 2.
    m_selLength = qMin(length, int(m_text.size()) - m_selStart);
    NotifyUpdated();
}

void TextBox::SetSelText(const QString& text)
{
    ReplaceSelection(text);
}

// The common path of typing, deleting and SelText. In "abcdef" with start 2 and length 3, "X"
// gives "abXf" and the caret goes to 3. Replacing a selection by the same text still moves the
// caret but raises no Change.
void TextBox::ReplaceSelection(const QString& text)
{
    const QString next = m_text.left(m_selStart) + text + m_text.mid(m_selStart + m_selLength);
    const int caret = m_selStart + int(text.size());
    const bool changed = next != m_text;
    m_text = next;
    m_selStart = caret;
    m_selLength = 0;
    NotifyUpdated();
    if (changed)
        emit Change();
}

void TextBox::SetTextFromView(const QString& text)
{
    SetTextFromView(text, m_selStart, m_selLength);
}

// The view shows this text already, so there is no NotifyUpdated. Unchanged text returns before
// the selection is looked at; SetSelectionFromView takes a selection on its own.
void TextBox::SetTextFromView(const QString& text, int selStart, int selLength)
{
    if (text == m_text)
        return;
    m_text = text;
    // Must follow the assignment of the text, since the selection is clamped to the length of the
    // new one.
    SetSelectionFromView(selStart, selLength);
    emit Change();
}

// Clamps where SetSelStart and SetSelLength would raise, and raises no signal.
void TextBox::SetSelectionFromView(int start, int length)
{
    m_selStart = qBound(0, start, int(m_text.size()));
    m_selLength = qBound(0, length, int(m_text.size()) - m_selStart);
}

void TextBox::ApplyChar(int keyAscii)
{
    if (m_locked || !Enabled())
        return;
    if (keyAscii == 8) {
        // Backspace without a selection first selects the character before the caret, then deletes
        // it like any selection: "abc" with the caret at 2 becomes "ac" with the caret at 1. At
        // the start of the text nothing is selected and no Change comes.
        if (m_selLength == 0 && m_selStart > 0) {
            --m_selStart;
            m_selLength = 1;
        }
        ReplaceSelection({});
        return;
    }
    QString typed;
    if (keyAscii == 13) {
        if (!m_multiLine)
            return;
        // A line break is two characters, and both count towards MaxLength below.
        typed = QStringLiteral("\r\n");
    } else if (keyAscii < 32) {
        return;
    } else {
        typed = QString(QChar(keyAscii));
    }
    // The selected characters are about to go, so they don't count: with MaxLength 5, "abcde" and
    // 2 selected, one typed character gives 5 - 2 + 1 = 4 and fits. A MaxLength of 0 means no
    // limit.
    if (m_maxLength > 0 && m_text.size() - m_selLength + typed.size() > m_maxLength)
        return;
    ReplaceSelection(typed);
}

void TextBox::ApplyKey(int keyCode, int)
{
    if (!Enabled())
        return;
    switch (keyCode) {
    case ui::vbKeyDelete:
        // Only Delete looks at Locked; the caret still moves in a locked box.
        if (m_locked)
            return;
        if (m_selLength == 0 && m_selStart < m_text.size())
            m_selLength = 1;
        ReplaceSelection({});
        break;
    case ui::vbKeyLeft: SetSelStart(qMax(0, m_selStart - 1)); break;
    // With a selection the caret goes to its end (start 2, length 3: 5), without one it goes one
    // further (2: 3). SetSelStart stops it at the end of the text.
    case ui::vbKeyRight: SetSelStart(m_selStart + m_selLength + (m_selLength ? 0 : 1)); break;
    case ui::vbKeyHome: SetSelStart(0); break;
    case ui::vbKeyEnd: SetSelStart(int(m_text.size())); break;
    default: break;
    }
}

// ---- ComboBox

ComboBox::ComboBox(const QString& name, QObject* parent) : Control(Kind::ComboBox, name, parent) {}

void ComboBox::SetStyle(int style)
{
    if (style < vbComboDropdown || style > vbComboDropdownList)
        BadValue();
    m_style = style;
    // In this style Text reads the chosen entry and not m_text, so typed text left from another
    // style is dropped.
    if (m_style == vbComboDropdownList)
        m_text.clear();
    NotifyUpdated();
}

void ComboBox::SetLocked(bool locked)
{
    m_locked = locked;
    NotifyUpdated();
}

// A bad index reads as an empty string here, while SetList, ItemData and SetItemData raise.
QString ComboBox::List(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].text : QString();
}

void ComboBox::SetList(int index, const QString& text)
{
    if (index < 0 || index >= m_items.size())
        rt::Raise(rt::errBadIndex);
    m_items[index].text = text;
    ++m_revision;
    NotifyUpdated();
}

int ComboBox::ItemData(int index) const
{
    if (index < 0 || index >= m_items.size())
        rt::Raise(rt::errBadIndex);
    return m_items[index].data;
}

void ComboBox::SetItemData(int index, int data)
{
    if (index < 0 || index >= m_items.size())
        rt::Raise(rt::errBadIndex);
    // The entry's text stays the same, so neither the revision nor the view is touched.
    m_items[index].data = data;
}

void ComboBox::AddItem(const QString& text, int index)
{
    if (index == -1)
        index = int(m_items.size());
    // An index equal to the count is allowed and appends, as -1 does.
    if (index < 0 || index > m_items.size())
        rt::Raise(rt::errInvalidCall);
    m_items.insert(index, Entry{text, 0});
    m_newIndex = index;
    // Keeps the same entry current: with entry 2 chosen, inserting at 1 makes it entry 3. No
    // choice (-1) lies below every valid index and stays -1. No Click is raised.
    if (m_listIndex >= index)
        ++m_listIndex;
    ++m_revision;
    NotifyUpdated();
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= m_items.size())
        rt::Raise(rt::errInvalidCall);
    m_items.removeAt(index);
    // Removing the current entry leaves nothing chosen, though the editable styles keep their
    // text. Removing an earlier one shifts the index: with 3 current, removing 1 gives 2.
    if (index == m_listIndex) {
        m_listIndex = -1;
        if (m_style == vbComboDropdownList)
            m_text.clear();
    } else if (index < m_listIndex) {
        --m_listIndex;
    }
    if (index == m_newIndex)
        m_newIndex = -1;
    else if (index < m_newIndex)
        --m_newIndex;
    ++m_revision;
    NotifyUpdated();
}

void ComboBox::Clear()
{
    m_items.clear();
    m_listIndex = -1;
    m_newIndex = -1;
    m_text.clear();
    ++m_revision;
    NotifyUpdated();
}

void ComboBox::SetListIndex(int index)
{
    if (index < -1 || index >= m_items.size())
        BadValue();
    SetIndexInternal(index, true);
}

// Callers check the range first; -1 means no entry and empties the text. Choosing the current
// entry again changes nothing and raises no Click. A new choice raises Click, not Change, even in
// the editable styles.
void ComboBox::SetIndexInternal(int index, bool raiseClick)
{
    if (index == m_listIndex)
        return;
    m_listIndex = index;
    m_text = index >= 0 ? m_items[index].text : QString();
    NotifyUpdated();
    if (raiseClick)
        emit Click();
}

QString ComboBox::Text() const
{
    if (m_style == vbComboDropdownList)
        return m_listIndex >= 0 ? m_items[m_listIndex].text : QString();
    return m_text;
}

// Looks for the first entry equal to the text, ignoring case. The dropdown list can only choose: a
// match raises Click, an empty text without a match clears the choice, and other text raises 383.
// The editable styles take any text as written, so "ABC" stays "ABC" while ListIndex points at
// "abc", and raise Change.
void ComboBox::SetText(const QString& text)
{
    int found = -1;
    for (int i = 0; i < m_items.size() && found < 0; ++i)
        if (m_items[i].text.compare(text, Qt::CaseInsensitive) == 0)
            found = i;
    if (m_style == vbComboDropdownList) {
        if (found < 0 && !text.isEmpty())
            rt::Raise(383, QStringLiteral("“Text”属性是只读的"));
        SetIndexInternal(found, true);
        return;
    }
    if (text == m_text)
        return;
    m_text = text;
    m_listIndex = found;
    NotifyUpdated();
    emit Change();
}

void ComboBox::ChooseEntry(int index)
{
    // An operator's choice that can't be made is ignored, where SetListIndex would raise.
    if (m_locked || !Enabled() || index < 0 || index >= m_items.size())
        return;
    // The widget puts the entry's text into the edit field before it reports
    // the choice, which already made the entry current: the choice is a
    // click all the same.
    if (index == m_listIndex) {
        emit Click();
        return;
    }
    SetIndexInternal(index, true);
}

void ComboBox::SetTextFromView(const QString& text)
{
    if (TakeTypedText(text))
        emit Change();
}

// Stores typed text and makes the first matching entry current, or none. It raises nothing itself,
// because its callers differ: ApplyChar has to update the view before Change, while
// SetTextFromView got the text from the view. Returns false when there is nothing to report.
bool ComboBox::TakeTypedText(const QString& text)
{
    if (m_style == vbComboDropdownList || text == m_text)
        return false;
    m_text = text;
    m_listIndex = -1;
    for (int i = 0; i < m_items.size() && m_listIndex < 0; ++i)
        if (m_items[i].text.compare(text, Qt::CaseInsensitive) == 0)
            m_listIndex = i;
    return true;
}

void ComboBox::ApplyKey(int keyCode, int)
{
    if (m_locked || !Enabled() || m_items.isEmpty())
        return;
    // With nothing chosen (-1), Down and Up both go to the first entry. At either end the index
    // stays the same, so SetIndexInternal raises no Click.
    if (keyCode == ui::vbKeyDown)
        SetIndexInternal(qMin(m_listIndex + 1, int(m_items.size()) - 1), true);
    else if (keyCode == ui::vbKeyUp)
        SetIndexInternal(qMax(m_listIndex - 1, 0), true);
}

void ComboBox::ApplyChar(int keyAscii)
{
    if (m_locked || !Enabled())
        return;
    if (m_style == vbComboDropdownList) {
        // A typed character chooses the next entry that starts with it.
        if (keyAscii < 32 || m_items.isEmpty())
            return;
        const QString ch = QString(QChar(keyAscii));
        const int n = int(m_items.size());
        for (int step = 1; step <= n; ++step) {
            // The search starts after the current entry and wraps: with 4 entries and 3 current,
            // step 1 gives 8 % 4 = 0, and from -1 it gives 0 as well. The last step comes back to
            // the current entry, so a sole match raises no new Click.
            const int i = (m_listIndex + step + n) % n;
            if (m_items[i].text.startsWith(ch, Qt::CaseInsensitive)) {
                SetIndexInternal(i, true);
                return;
            }
        }
        return;
    }
    QString text = m_text;
    // Backspace and typed characters work at the end of the text. On an empty text chop does
    // nothing, and TakeTypedText then sees no change.
    if (keyAscii == 8)
        text.chop(1);
    else if (keyAscii >= 32)
        text += QChar(keyAscii);
    else
        return;
    if (!TakeTypedText(text))
        return;
    NotifyUpdated(); // the view shows the text before a Change handler runs (it may remove the combo)
    emit Change();
}

// ---- DTPicker

DTPicker::DTPicker(const QString& name, QObject* parent)
    : Control(Kind::DTPicker, name, parent), m_value(QDate::currentDate().startOfDay())
{
}

QVariant DTPicker::Value() const
{
    return m_null ? QVariant() : QVariant(m_value);
}

void DTPicker::SetValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        // Null is the unticked check box, so a picker without one refuses it.
        if (!m_showCheckBox)
            BadValue();
        Assign({}, true);
        return;
    }
    QDateTime dt;
    if (value.metaType().id() == QMetaType::QDateTime)
        dt = value.toDateTime();
    else if (value.metaType().id() == QMetaType::QDate)
        dt = value.toDate().startOfDay();
    else if (rt::IsDate(value))
        dt = rt::CDate(value);
    // Catches both an invalid date and a value of a type that none of the branches above took.
    if (!dt.isValid())
        BadValue();
    Assign(dt, false);
}

void DTPicker::Assign(const QDateTime& value, bool null)
{
    // Two nulls are equal whatever date is kept behind them.
    if (null == m_null && (null || value == m_value))
        return;
    m_null = null;
    // Null leaves the last date in m_value, from where SetShowCheckBox and Enter in the open
    // calendar bring it back.
    if (!null)
        m_value = value;
    NotifyUpdated();
    emit Change();
}

void DTPicker::SetFormat(int format)
{
    if (format < dtpLongDate || format > dtpCustom)
        BadValue();
    m_format = format;
    NotifyUpdated();
}

void DTPicker::SetCustomFormat(const QString& format)
{
    m_customFormat = format;
    // A custom format switches the picker to it. An empty one leaves Format alone, and
    // DisplayFormat falls back to yyyy-MM-dd under dtpCustom.
    if (!format.isEmpty())
        m_format = dtpCustom;
    NotifyUpdated();
}

void DTPicker::SetShowCheckBox(bool show)
{
    m_showCheckBox = show;
    // Without its check box the picker can't be null, so the kept date comes back, with a Change.
    if (!show && m_null)
        Assign(m_value.isValid() ? m_value : QDate::currentDate().startOfDay(), false);
    NotifyUpdated();
}

QString DTPicker::DisplayFormat() const
{
    switch (m_format) {
    // The quotes keep the characters between the numbers literal: 5 March 2024 shows as 2024年3月5日.
    case dtpLongDate: return QStringLiteral("yyyy'年'M'月'd'日'");
    case dtpTime: return QStringLiteral("HH:mm:ss");
    case dtpCustom:
        if (!m_customFormat.isEmpty())
            return QtFormatOfCustom(m_customFormat);
        break;
    default: break;
    }
    return QStringLiteral("yyyy-MM-dd");
}

QString DTPicker::Text() const
{
    // The C locale keeps the text independent of the system's language settings.
    return m_null ? QString() : QLocale::c().toString(m_value, DisplayFormat());
}

// Text that is no date is ignored, where SetValue raises.
void DTPicker::SetText(const QString& text)
{
    if (rt::IsDate(text))
        Assign(rt::CDate(text), false);
}

void DTPicker::OpenCalendar()
{
    if (m_droppedDown || !Enabled())
        return;
    // Set before DropDown is raised, so a handler that opens the calendar again returns at the
    // check above.
    m_droppedDown = true;
    NotifyUpdated();
    emit DropDown();
}

// Closes the calendar, taking over the picked date if it is valid. The flag is cleared first, so a
// Change handler that calls this again does nothing. CloseUp comes after Change.
void DTPicker::CloseCalendar(const QDateTime& picked)
{
    if (!m_droppedDown)
        return;
    m_droppedDown = false;
    QPointer<DTPicker> self(this);
    // The calendar picks only a day, and the time of day stays: 08:30 on the 1st with the 20th
    // picked gives 08:30 on the 20th. Coming from null, the time is midnight.
    if (picked.isValid())
        Assign(QDateTime(picked.date(), m_null ? QTime(0, 0) : m_value.time()), false);
    if (!self)
        return; // a Change handler removed the picker
    NotifyUpdated();
    emit CloseUp();
}

void DTPicker::OpenOver(const QRect& twips, const QVariant& value)
{
    Move(twips.x(), twips.y(), twips.width(), twips.height());
    QPointer<DTPicker> self(this);
    // SetValue would raise for an empty value when there is no check box; the picker then keeps
    // the date it has.
    if (value.isValid() || m_showCheckBox)
        SetValue(value);
    if (!self)
        return;
    SetVisible(true);
    if (Parent() && Parent()->IsShown() && CanTakeFocus())
        Parent()->SetFocusTo(this);
    OpenCalendar();
}

void DTPicker::SetValueFromView(const QVariant& value)
{
    // A null from the view is dropped when there is no check box, not raised as in SetValue.
    if (!value.isValid() || value.isNull()) {
        if (m_showCheckBox)
            Assign({}, true);
        return;
    }
    Assign(value.toDateTime(), false);
}

void DTPicker::ApplyKey(int keyCode, int shift)
{
    // F4 and Alt+Down toggle the calendar; OpenCalendar itself refuses while the picker is
    // disabled.
    if (keyCode == ui::vbKeyF4 || (keyCode == ui::vbKeyDown && (shift & ui::vbAltMask)))
        m_droppedDown ? CloseCalendar() : OpenCalendar();
}

void DTPicker::ApplyChar(int keyAscii)
{
    if (keyAscii == 27)
        CloseCalendar();
    else if (keyAscii == 13 && m_droppedDown)
        CloseCalendar(m_value);
}

// ---- CheckBox

CheckBox::CheckBox(const QString& name, QObject* parent) : Control(Kind::CheckBox, name, parent) {}

// Click comes for a change made by code as well as by the operator, but not when the value stays
// the same.
void CheckBox::SetValue(int value)
{
    if (value < vbUnchecked || value > vbGrayed)
        BadValue();
    if (value == m_value)
        return;
    m_value = value;
    NotifyUpdated();
    emit Click();
}

void CheckBox::OperatorClick()
{
    // The operator never reaches grayed: a grayed box becomes unchecked, as a checked one does.
    if (Enabled())
        SetValue(m_value == vbUnchecked ? vbChecked : vbUnchecked);
}

void CheckBox::ApplyChar(int keyAscii)
{
    if (keyAscii == ' ')
        OperatorClick();
}

// ---- OptionButton

OptionButton::OptionButton(const QString& name, QObject* parent) : Control(Kind::OptionButton, name, parent) {}

// Choosing a button clears the others among its siblings before Click is raised, so the handler
// finds the group settled. Setting false raises no Click and leaves the group with no choice.
void OptionButton::SetValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    if (value) {
        for (Control* c : Siblings())
            if (auto* other = qobject_cast<OptionButton*>(c); other && other->m_value) {
                // Written directly instead of through SetValue: the button that loses the choice
                // only needs its view updated.
                other->m_value = false;
                other->NotifyUpdated();
            }
    }
    NotifyUpdated();
    if (value)
        emit Click();
}

void OptionButton::OperatorClick()
{
    if (Enabled())
        SetValue(true);
}

void OptionButton::ApplyChar(int keyAscii)
{
    if (keyAscii == ' ')
        OperatorClick();
}

// ---- CommandButton

CommandButton::CommandButton(const QString& name, QObject* parent) : Control(Kind::CommandButton, name, parent) {}

// A form has one Default button, so setting it clears the flag of the others throughout the form,
// also those in other containers. SetCancel does the same for its flag.
void CommandButton::SetDefault(bool isDefault)
{
    if (isDefault && Parent())
        for (Control* c : Parent()->Controls())
            if (auto* b = qobject_cast<CommandButton*>(c); b && b != this)
                b->m_default = false;
    m_default = isDefault;
    NotifyUpdated();
}

void CommandButton::SetCancel(bool isCancel)
{
    if (isCancel && Parent())
        for (Control* c : Parent()->Controls())
            if (auto* b = qobject_cast<CommandButton*>(c); b && b != this)
                b->m_cancel = false;
    m_cancel = isCancel;
}

// The button stores no value: true is a click made by code, false does nothing.
void CommandButton::SetValue(bool value)
{
    if (value)
        emit Click();
}

void CommandButton::ApplyChar(int keyAscii)
{
    if (keyAscii == ' ' || keyAscii == 13)
        OperatorClick();
}

// ---- UpDown

UpDown::UpDown(const QString& name, QObject* parent) : Control(Kind::UpDown, name, parent) {}

// Min may lie above Max, so the lower end is the smaller of the two. With value 5 and Max 10,
// SetMin(8) moves the value to 8 through SetValue, which raises Change.
void UpDown::SetMin(int min)
{
    m_min = min;
    if (m_value < qMin(m_min, m_max))
        SetValue(qMin(m_min, m_max));
    NotifyUpdated();
}

void UpDown::SetMax(int max)
{
    m_max = max;
    if (m_value > qMax(m_min, m_max))
        SetValue(qMax(m_min, m_max));
    NotifyUpdated();
}

void UpDown::SetValue(int value)
{
    if (value < qMin(m_min, m_max) || value > qMax(m_min, m_max))
        BadValue();
    if (value == m_value)
        return;
    m_value = value;
    NotifyUpdated();
    WriteBuddy(); // the buddy shows the value by the time Change comes
    emit Change();
}

void UpDown::SetIncrement(int increment)
{
    if (increment < 1)
        BadValue();
    m_increment = increment;
}

void UpDown::SetBuddyControl(Control* buddy)
{
    // The new buddy gets the current value at once if SyncBuddy is on; null detaches the old one.
    m_buddy = buddy;
    WriteBuddy();
}

void UpDown::SetSyncBuddy(bool sync)
{
    m_syncBuddy = sync;
    WriteBuddy();
}

void UpDown::WriteBuddy()
{
    if (m_syncBuddy && m_buddy)
        m_buddy->SetText(QString::number(m_value));
}

// With Min 10 and Max 0, up from 5 goes to 4. With 0 to 10, value 9 and increment 3, the sum 12
// stops at 10, or goes to 0 when wrapping; the overshoot is not carried over.
void UpDown::Step(int direction)
{
    // Up goes towards Max (which may lie below Min).
    const int low = qMin(m_min, m_max), high = qMax(m_min, m_max);
    const int sign = m_max >= m_min ? 1 : -1;
    // Computed in 64 bits so that a step near the limits of int can't overflow. The result is
    // brought into the range before it is cast back, so SetValue doesn't refuse it.
    qint64 next = qint64(m_value) + qint64(direction) * sign * m_increment;
    if (next > high)
        next = m_wrap ? low : high;
    else if (next < low)
        next = m_wrap ? high : low;
    SetValue(int(next));
}

void UpDown::OperatorUp()
{
    if (!Enabled())
        return;
    // Step raises Change, whose handler may delete this control. UpClick follows even when the
    // value stood at its end and didn't move.
    QPointer<UpDown> self(this);
    Step(1);
    if (self)
        emit UpClick();
}

void UpDown::OperatorDown()
{
    if (!Enabled())
        return;
    QPointer<UpDown> self(this);
    Step(-1);
    if (self)
        emit DownClick();
}

void UpDown::ApplyKey(int keyCode, int)
{
    if (keyCode == ui::vbKeyUp)
        OperatorUp();
    else if (keyCode == ui::vbKeyDown)
        OperatorDown();
}

// ---- Frame, PictureBox

Frame::Frame(const QString& name, QObject* parent) : Control(Kind::Frame, name, parent) {}

PictureBox::PictureBox(const QString& name, QObject* parent) : Control(Kind::PictureBox, name, parent) {}

void PictureBox::SetPicture(const QImage& picture)
{
    m_picture = picture;
    NotifyUpdated();
}

// ---- TimerControl

TimerControl::TimerControl(const QString& name, QObject* parent) : Control(Kind::Timer, name, parent)
{
    connect(&m_timer, &QTimer::timeout, this, &TimerControl::Fire);
}

void TimerControl::SetInterval(int milliseconds)
{
    if (milliseconds < 0)
        BadValue();
    m_interval = milliseconds;
    // Starting a running QTimer begins the interval anew, so setting even the same interval puts
    // off the next tick.
    Restart();
}

void TimerControl::SetEnabled(bool enabled)
{
    Control::SetEnabled(enabled);
    Restart();
}

// Ticks only while enabled, with an interval above 0 and on a loaded form; a timer without a form
// needs just the first two. Has to be called again whenever one of these changes.
void TimerControl::Restart()
{
    if (Enabled() && m_interval > 0 && (!Parent() || Parent()->IsLoaded()))
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

void TimerControl::Fire()
{
    emit Timer();
}

// ---- HostedControl

HostedControl::HostedControl(const QString& typeName, const QString& name, QWidget* widget, QObject* model)
    : Control(typeName, name, widget), m_model(model)
{
}

} // namespace forms
