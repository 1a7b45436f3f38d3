/*
 * Sets up the grid forms when the module is installed.
 */
#include "grids/forms/Module.h"
#include "grids/forms/popBillCode.h"

void GridsModule::Install(Services&) { InitGridsForms(); }
