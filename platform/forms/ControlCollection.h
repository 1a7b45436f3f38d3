#pragma once
// The control collection of a form, and what code without windows holds of a
// form: a guarded pointer that names the form without its window class.
//
// The control engines create, find and remove the controls of a form through
// these and look for the interfaces the window implements on the form's
// object, so that they include the control models (Control.h, Intrinsics.h)
// but never the window header Form.h.
#include "platform/forms/Control.h"
#include <QList>
#include <QPointer>
#include <QString>

namespace forms {

class Form;

// All controls of one form, flat (the controls inside frames and picture
// boxes are members like the others), in creation order. Positions are 0-based.
class ControlCollection {
public:
    int Count() const { return int(m_all.size()); }
    // By position (bad positions raise 9), by name (case-insensitive; the
    // first element of a control array), by name and array index. A missing
    // name raises 730.
    Control* Item(int position) const;
    Control* Item(const QString& name) const;
    Control* Item(const QString& name, int index) const;
    // The same look-ups without errors: null when absent.
    Control* Find(const QString& name, int index = -1) const;
    // The elements of a control array, by index.
    QList<Control*> Array(const QString& name) const;

    // Creates a control at run time in a container (a frame or picture box of
    // this form; null = the form itself), with an array index (-1 = none).
    // A name in use on the form raises 727 (a member of a control array
    // takes a new index of its array only); an empty name or a container that
    // is no frame or picture box of the form raises 5.
    Control* Add(Kind kind, const QString& name, Control* container = nullptr, int index = -1);
    // The same by type name or class identifier ("TextBox", "MSComCtl2.DTPicker"); unknown ones raise 5.
    Control* Add(const QString& typeName, const QString& name, Control* container = nullptr, int index = -1);
    // Typed creation at run time.
    template <class T>
    T* Add(const QString& name, Control* container = nullptr, int index = -1);
    // Removes a control that Add made (with the controls inside it) and
    // deletes it. A control made with the form raises 5; a name not on the form 730.
    void Remove(const QString& name, int index = -1);
    void Remove(Control* control);

    QList<Control*>::const_iterator begin() const { return m_all.begin(); }
    QList<Control*>::const_iterator end() const { return m_all.end(); }
    const QList<Control*>& List() const { return m_all; }

private:
    friend class Form;
    friend class Control;
    explicit ControlCollection(Form* form) : m_form(form) {}
    // Puts a control made by Add<T> on the form (as a run-time control).
    void AdoptAdded(Control* control, Control* container, int index);
    void CheckName(const QString& name, int index) const;
    Form* m_form;
    QList<Control*> m_all;
};

// The control collection of a form.
ControlCollection& ControlsOf(Form& form);
// The form as an object (null for null): the engines cast it to the
// interfaces a window implements beside forms::Form.
QObject* FormObject(Form* form);
// Moves the focus of the form on in its tab order (Form::FocusNext).
bool FocusNext(Form& form, bool backwards = false);

// A pointer to a form that becomes null when the form is destroyed, as a
// QPointer<Form> does, for code that does not include Form.h.
class FormPointer {
public:
    FormPointer() = default;
    FormPointer(Form* form) : m_object(FormObject(form)), m_form(form) {}
    FormPointer& operator=(Form* form)
    {
        m_object = FormObject(form);
        m_form = form;
        return *this;
    }
    Form* data() const { return m_object ? m_form : nullptr; }
    // The form as an object; null when there is none.
    QObject* object() const { return m_object.data(); }
    bool isNull() const { return m_object.isNull(); }
    operator Form*() const { return data(); }
    Form* operator->() const { return data(); }

private:
    QPointer<QObject> m_object;
    Form* m_form = nullptr;
};

template <class T>
T* ControlCollection::Add(const QString& name, Control* container, int index)
{
    auto* control = new T(name);
    AdoptAdded(control, container, index);
    return control;
}

} // namespace forms
