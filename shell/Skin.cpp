#include "shell/Skin.h"

void InitSkin(QWidget*) {}
