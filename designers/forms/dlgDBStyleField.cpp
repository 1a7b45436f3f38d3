// The property grid of the layout designer: the stored properties of the
// field row in the current field cell, each edit written back at once.
#include "designers/forms/dlgDBStyle.h"

void dlgDBStyle::LoadFieldProp(long id) { mlngPropID = id; }

void dlgDBStyle::grdPropEx_BeforeEdit(int, int, bool&) {}

void dlgDBStyle::grdPropEx_ValidateEdit(int, int, bool&) {}
