#include "core/ui/FolderDialogs.h"
#include "platform/forms/Form.h"
#include "platform/ui/Dialogs.h"

namespace {

// The dialog's answer up to the first NUL, as a path buffer would hold it.
QString cutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// Shows the folder dialog with the given owner in place of the service's own.
QString browse(QWidget* owner, const QString& title, const QString& start)
{
    ui::DialogOwnerScope scope(owner);
    return cutAtNul(ui::Ui().BrowseFolder(title, start));
}

} // namespace

QString BrowseFolder(forms::Form* owner, const QString& startFolder)
{
    return browse(owner, {}, startFolder);
}

QString BrowseFolderEx(QWidget* owner, const QString& title)
{
    return browse(owner, title, {});
}

