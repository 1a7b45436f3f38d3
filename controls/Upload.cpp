#include "controls/Upload.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/FillSteps.h"
#include "core/FileDialogs.h"
#include "core/Folders.h"
#include "core/SysParm.h"
#include "platform/forms/ControlCollection.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char kNoShare[] = "创建文件失败，请确定服务器是否开放了文件上传权限，正确设置服务器共享问题！";

forms::Form* hostForm(ControlItems& items)
{
    if (forms::Control* frame = items.FrameParent())
        return frame->Parent();
    return items.mForm.data();
}

void setText(ControlItems& items, const QString& field, const QString& text)
{
    if (ControlItem* sib = items.GetItem(field))
        sib->SetText(text);
}

// Copies source into the folder under its own name. An existing file of that
// name is replaced only when the operator says so; the copy is made beside it
// first, so that a failed copy leaves the old file as it was. False when
// nothing was copied (the operator has been told why).
bool copyIntoShare(const QString& source, const QString& folder)
{
    const QString name = QFileInfo(source).fileName();
    const QString target = JoinPath(folder, name);
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return true; // chosen from the share folder itself
    if (QFileInfo::exists(target) &&
        ui::MsgBox(QStringLiteral("文件[") + name + QStringLiteral("]已经存在，是否覆盖原有文件？"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes)
        return false;
    const QString part = target + QStringLiteral(".upload~");
    QFile::remove(part);
    QFile in(source);
    QString why;
    if (!in.copy(part)) {
        why = in.errorString();
    } else if (QFileInfo::exists(target) && !QFile::remove(target)) {
        why = QStringLiteral("原有文件无法替换");
        QFile::remove(part);
    } else if (!QFile::rename(part, target)) {
        why = QStringLiteral("无法写入目标文件");
        QFile::remove(part);
    }
    if (why.isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("上传文件[") + name + QStringLiteral("]失败：") + why, ui::vbExclamation);
    return false;
}

} // namespace

void UploadFilePath(ControlItems& items, ControlItem& button)
{
    ClickAction a(button.FieldName.toLower());
    QString path;
    a.step([&] { path = ShowOpenFileDlg(QString(), QStringLiteral("doc"), false); });
    QString rel;
    a.step([&] {
        if (auto* host = dynamic_cast<UploadHost*>(forms::FormObject(hostForm(items)))) {
            rel = host->GetRelPath();
            host->SetChosenFile(path);
        }
    });
    if (path.isEmpty() || a.ended())
        return;
    ControlItem* own = items.GetItem(button.FieldName);
    const QFileInfo chosen(path);
    if (rt::Val(ParmSet().UseServerShare) == 1) {
        const QString share = ParmSet().ServerSharePath.trimmed();
        QString folder;
        if (!share.isEmpty()) {
            try {
                folder = MakeSubFolder(share, QString(rel).replace(QLatin1Char('\\'), QLatin1Char('/')));
            } catch (const rt::Error&) {
                folder.clear();
            }
        }
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            ui::MsgBox(QString::fromUtf8(kNoShare), ui::vbOKOnly);
            return;
        }
        bool copied = false;
        if (!a.step([&] { copied = copyIntoShare(path, folder); }) || !copied)
            return;
        a.step([&] {
            if (own)
                own->SetText(chosen.fileName());
        });
    } else {
        a.step([&] {
            if (own)
                own->SetText(path);
        });
    }
    a.step([&] { setText(items, QStringLiteral("FileExt"), chosen.suffix()); });
    a.step([&] { setText(items, QStringLiteral("FileName"), chosen.completeBaseName()); });
    a.step([&] { setText(items, QStringLiteral("RelPath"), rel); });
}
