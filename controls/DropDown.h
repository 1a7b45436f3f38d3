#pragma once
// The drop-down fill on focus and the Enter look-up of generated controls.
//
// Forms that create their controls at run time leave most combo lists empty
// and forward the collection's focus event here: the list of a combo item is
// filled at its first focus (until IsLoadList is cleared again), with the
// operator's text kept. The bill and record input forms forward the key
// presses too: Enter in a person or vendor field checks the typed code or
// name against the master table within the operator's data scope and offers
// the pick list of near matches when nothing matches exactly.
//
// Neither shows a message: a failing step is passed over (the loaders and
// the pick list write their own error-log lines). Typed text reaches the
// statements as bound parameters.
class ControlItems;
class ControlItem;

// param goes on to LoadCmbList (the record input form passes its grid type).
void CtrlItems_GotFocus(ControlItems* items, ControlItem* item, long param = 0);

// Only KeyAscii 13 does anything, on the fields "empman" and "vender".
void CtrlItems_KeyPress(ControlItems* items, ControlItem* item, int KeyAscii);
