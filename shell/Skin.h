#pragma once
// The look of the main window: the skin chosen in the appearance window,
// applied once when the main window loads.
class QWidget;

void InitSkin(QWidget* mainWindow);
