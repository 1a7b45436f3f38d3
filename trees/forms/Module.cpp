/*
 * Installing the module sets up the tree language first, then the picker.
 */
#include "trees/forms/Module.h"
#include "trees/forms/TreeLanguage.h"
#include "trees/forms/TreePicker.h"

void TreesModule::Install(Services&)
{
    InstallTreeLanguage();
    InstallTreePicker();
}
