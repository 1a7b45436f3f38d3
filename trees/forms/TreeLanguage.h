#pragma once
// The families the core's caption walk and font set-up do not link: tree
// views, list views, tab controls and the caption bands of shortcut bars.
// InstallTreeLanguage installs their adapters (core/CtrlFont.h) and the
// numbering of new caption rows (GetNewID); the start runs it once, before
// the first form loads.
void InstallTreeLanguage();
