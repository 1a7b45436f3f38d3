#pragma once
// Windows of modules that this build does not hold yet. Their openers call
// ShowNotBuilt with the window's caption; the operator is told that the
// module is not available, and nothing else happens.
#include <QString>

// The message shown: "「" + caption + "」功能模块尚未构建。".
QString NotBuiltText(const QString& caption);

// Tells the operator (information icon) that the window is not built yet.
void ShowNotBuilt(const QString& caption);
