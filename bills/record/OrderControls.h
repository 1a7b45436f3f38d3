#pragma once
// The bill header between the record and the generated header controls of
// the bill form (ControlItems, one item per layout field): which member a
// field key shows and how it is read back is the header's field table
// (OrderFields.h), not the layout.
#include "bills/record/clsOrder.h"

class ControlItems;

// Shows the record in the controls; nothing when either is missing.
void OrderToControls(ControlItems* mCtrlItems, clsOrder* order);
// Reads the controls into the record with the refusals of the header (a
// warning box, the focus on the field); false when either is missing or a
// refusal stopped it.
bool SerialOrderControlsSave(ControlItems* mCtrlItems, clsOrder* order);
