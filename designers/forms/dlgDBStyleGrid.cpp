// Placing fields in the layout designer's layout grid.
#include "designers/forms/dlgDBStyle.h"

void dlgDBStyle::LoadFieldList(long) {}
void dlgDBStyle::grdField_BeforeEdit(int, int, bool&) {}
void dlgDBStyle::grdField_ValidateEdit(int, int, bool&) {}
void dlgDBStyle::grdField_AfterEdit(int, int) {}
void dlgDBStyle::grdField_AfterRowColChange(int, int, int, int) {}
