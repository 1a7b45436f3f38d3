#pragma once
// The bill header between the record and the generated header controls of
// the bill form (ControlItems, one item per layout field): the mapping of
// field keys to record members is fixed here, not taken from the layout.
#include "bills/record/clsOrder.h"

class ControlItems;

// Shows the record in the controls; nothing when either is missing.
void OrderToControls(ControlItems* mCtrlItems, clsOrder* order);
// Reads the controls into the record with the refusals of the header (a
// warning box, the focus on the field); false when either is missing or a
// refusal stopped it.
bool SerialOrderControlsSave(ControlItems* mCtrlItems, clsOrder* order);
