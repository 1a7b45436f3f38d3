#pragma once
// The widgets that show the controls (internal to the forms library).
class QWidget;

namespace forms {
class Control;
namespace detail {

// Makes the widget that shows a control as a child of parent, binds it to
// the control (the widget follows the model; the operator's actions go to
// the model) and hands it to the control. Timers get no widget (null).
QWidget* AttachView(Control& control, QWidget* parent);
// Deletes a control's widget, or, when it (or a widget inside it) is busy
// telling its control of an operator action, cuts it off from the control
// and deletes it once that is over.
void DisposeView(QWidget* view);

} // namespace detail
} // namespace forms
