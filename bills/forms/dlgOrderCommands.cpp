// The commands of the bill form: the line pop-up menu, the one handler of
// its commands and key bindings, the goods finder and the OK path.
#include "bills/forms/dlgOrder.h"

void dlgOrder::ShowPopupMenu(int) {}
void dlgOrder::CmdBars_Execute(int) {}
void dlgOrder::ProcFindMtl() {}
void dlgOrder::ProcOrderOK() {}
