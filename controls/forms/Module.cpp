/*
 * Hands SetDlgToolBar over as a function pointer; the services go unused.
 */
#include "controls/forms/Module.h"
#include "controls/forms/DlgToolBar.h"
#include "grids/forms/dlgGridSet.h"

void ControlsModule::Install(Services&) { InstallGridSetToolBar(&SetDlgToolBar); }
