#pragma once
// The one list of the modules this build holds (core/Module.h), lowest layer
// first: the core's own hooks, then grids, controls, records, goods,
// reports, trees, security, bills, accounts and the main window's part.
#include "core/Module.h"
#include <QList>

QList<Module*> BuiltModules();

// Installs the modules of the list, unless modules are installed already
// (then nothing changes): the start sequence does before its first window,
// and the window tests that play the program's commands.
void InstallBuiltModules();
