/*
 * Puts the caption into one fixed sentence and shows it with the information icon.
 */
#include "core/NotBuilt.h"
#include "platform/ui/Dialogs.h"

QString NotBuiltText(const QString& caption)
{
    return QStringLiteral("「") + caption + QStringLiteral("」功能模块尚未构建。");
}

void ShowNotBuilt(const QString& caption)
{
    ui::MsgBox(NotBuiltText(caption), ui::vbInformation);
}
