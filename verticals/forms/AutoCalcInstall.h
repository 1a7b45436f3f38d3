#pragma once
// Installs the whole-table calculations of the verticals as the browse
// form's BrowseAutoCalc, and reads the set's accounting year start when a
// set is opened.
void InstallAutoCalc();
