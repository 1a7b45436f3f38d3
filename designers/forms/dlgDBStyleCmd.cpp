// The layout designer's commands: the type list, the tool bars, the pop-up
// menus, the group variants, the layout rows and the confirm check.
#include "designers/forms/dlgDBStyle.h"

void dlgDBStyle::LoadTypeList() {}
void dlgDBStyle::cmbType_Click() {}
void dlgDBStyle::tbrToolBar_ButtonClick(const QString&) {}
void dlgDBStyle::tbrTop_ButtonClick(const QString&) {}
void dlgDBStyle::tbrTop2_ButtonClick(const QString&) {}
void dlgDBStyle::ShowPopupMenu(int) {}
void dlgDBStyle::CmdBars_Execute(long) {}
void dlgDBStyle::ProcPreview() {}
void dlgDBStyle::ProcAddDelGridType(long) {}
void dlgDBStyle::GenNewType(const QString&, const QString&, long& newID) { newID = 0; }
void dlgDBStyle::ProcAdd() {}
void dlgDBStyle::ProcDel(long) {}
bool dlgDBStyle::HasSame() { return false; }
