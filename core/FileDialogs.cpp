#include "core/FileDialogs.h"
#include "core/Folders.h"
#include "core/Settings.h"
#include "platform/ui/Dialogs.h"
#include <QFileInfo>

namespace {

// The operator's default folders (per-user settings).
enum class DftFolder { None, Work, Output, Backup, Mtl, Photo, Rpt };

QString folderOf(DftFolder f)
{
    const SysSettingValues& u = SysSetting();
    switch (f) {
    case DftFolder::Work: return u.DftPathWork;
    case DftFolder::Output: return u.DftPathOutput;
    case DftFolder::Backup: return u.DftPathBackup;
    case DftFolder::Mtl: return u.DftPathMtl;
    case DftFolder::Photo: return u.DftPathPhoto;
    case DftFolder::Rpt: return u.DftPathRpt;
    case DftFolder::None: break;
    }
    return {};
}

struct SaveKind {
    const char* key;
    const char16_t* filter;
    DftFolder folder;
};

const SaveKind kSaveKinds[] = {
    {"grd", u"设计样式文件(*.grd)|*.grd|所有文件(*.*)|*.*", DftFolder::Work},
    {"mdb", u"单机数据库(*.mdb)|*.mdb|所有文件(*.*)|*.*", DftFolder::Work},
    {"csv", u"电子表格文件(*.csv)|*.csv|所有文件(*.*)|*.*", DftFolder::Output},
    {"xls", u"电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*", DftFolder::Output},
    {"xlsx", u"电子表格文件(*.xlsx)|*.xlsx|所有文件(*.*)|*.*", DftFolder::Output},
    {"rpt", u"报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt|所有文件(*.*)|*.*", DftFolder::Rpt},
    {"tab", u"报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt|所有文件(*.*)|*.*", DftFolder::Rpt},
    {"bak", u"备份文件(*.bak)|*.bak|所有文件(*.*)|*.*", DftFolder::Backup},
    {"bmp", u"位图文件(*.bmp)|*.bmp|所有文件(*.*)|*.*", DftFolder::Backup},
    {"txt", u"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*", DftFolder::Backup},
    {"mtl", u"电子表格文件(*.mtl)|*.mtl|所有文件(*.*)|*.*", DftFolder::Mtl},
};

struct OpenKind {
    const char* key;
    const char16_t* title;
    const char16_t* filter;
    DftFolder folder;
    bool report = false;
};

#define PIC_FILTER u"所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*"
#define RPT_FILTER u"报表文件(*.tab)|*.tab|报表文件(*.rpt)|*.rpt|所有文件(*.*)|*.*"

const OpenKind kOpenKinds[] = {
    {"grd", u"打开", u"设计样式文件(*.grd)|*.grd|所有文件(*.*)|*.*", DftFolder::Work},
    {"bmp", u"打开", u"位图文件(*.bmp)|*.bmp|图像(*.gif)|*.gif|JPEG图像(*.jpg)|*.jpg", DftFolder::Work},
    {"mdb", u"单机数据库", u"单机数据库(*.mdb)|*.mdb|所有文件(*.*)|*.*", DftFolder::Work},
    {"lb_mdb", u"鲁班算量接口", u"鲁班算量接口(*.mdb)|*.mdb|所有文件(*.*)|*.*", DftFolder::Output},
    {"yd_mdb", u"易达招投标接口", u"易达招投标接口(*.mdb)|*.mdb|所有文件(*.*)|*.*", DftFolder::Output},
    {"xls", u"电子表格文件", u"电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*", DftFolder::Work},
    {"sys", u"打开", u"系统文件(*.sys)|*.sys|所有文件(*.*)|*.*", DftFolder::Work},
    {"mtl", u"商品价格文件", u"电子表格文件(*.mtl)|*.mtl|所有文件(*.*)|*.*", DftFolder::Mtl},
    {"ini", u"打开", u"INI文件(*.ini)|*.ini|所有文件(*.*)|*.*", DftFolder::Work},
    {"txt", u"文本文件", u"文本文件(*.txt)|*.txt|所有文件(*.*)|*.*", DftFolder::Backup},
    {"rtf", u"打开", u"RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt|所有文件(*.*)|*.*", DftFolder::Work},
    {"doc", u"打开", u"Word 文档(*.doc)|*.doc|RTF 格式(*.rtf)|*.rtf|TXT 格式(*.txt)|*.txt|所有文件(*.*)|*.*",
     DftFolder::Work},
    {"xls_mdb", u"打开", u"电子表格文件(*.xls)|*.xls|单机数据库(*.mdb)|*.mdb", DftFolder::Work},
    {"rpt", u"打开", RPT_FILTER, DftFolder::Rpt, true},
    {"tab", u"打开", RPT_FILTER, DftFolder::Rpt, true},
    {"fmt", u"打开", RPT_FILTER, DftFolder::Rpt, true},
    {"bak", u"选用备份文件", u"备份文件(*.bak)|*.bak|所有文件(*.*)|*.*", DftFolder::Backup},
    {"jpg", u"选用图片文件", u"图片文件(*.jpg)|*.jpg|所有文件(*.*)|*.*", DftFolder::Photo},
    {"pic", u"选用图片文件", PIC_FILTER, DftFolder::Photo},
    {"picex", u"选用图片文件", PIC_FILTER, DftFolder::None},
};

#undef PIC_FILTER
#undef RPT_FILTER

// The start folder and file name of a default path: a path ending with "/"
// is a folder; otherwise its last component is the file name and the folder
// is its parent as the file system gives it.
void splitDefaultPath(const QString& path, QString* folder, QString* name)
{
    if (path.endsWith(u'/')) {
        *folder = path.left(path.size() - 1);
        name->clear();
        return;
    }
    const qsizetype slash = path.lastIndexOf(u'/');
    *name = slash < 0 ? path : path.mid(slash + 1);
    *folder = FsParentFolder(path);
}

FileDlgSetup& lastSetup()
{
    static FileDlgSetup s;
    return s;
}

// The common dialog adds the default extension to a name typed without one.
QString withDefaultExt(const QString& path, const QString& ext, bool save)
{
    if (path.isEmpty() || ext.isEmpty() || path.contains(QChar(0)))
        return path;
    const QFileInfo info(path);
    if (info.fileName().contains(u'.'))
        return path;
    const QString extended = path + u'.' + ext;
    if (save || (!info.exists() && QFileInfo::exists(extended)))
        return extended;
    return path;
}

QString show(const FileDlgSetup& s)
{
    lastSetup() = s;
    ui::FileDialogRequest r;
    r.title = s.DialogTitle;
    r.filter = s.Filter;
    r.initialDir = s.InitDir;
    r.fileName = s.FileName;
    r.save = s.Save;
    r.multiSelect = (s.Flags & cdlOFNAllowMultiselect) != 0;
    if (s.Save)
        r.defaultSuffix = s.DefaultExt;
    return ui::Ui().FileDialog(r);
}

} // namespace

const FileDlgSetup& LastFileDlgSetup()
{
    return lastSetup();
}

FileDlgSetup SaveFileDlgSetup(const QString& defaultPath, const QString& kind, const QString& title)
{
    FileDlgSetup s;
    s.Save = true;
    QString folder, name;
    splitDefaultPath(defaultPath, &folder, &name);
    const QString key = kind.toLower();
    DftFolder dft = DftFolder::None;
    for (const SaveKind& k : kSaveKinds) {
        if (key == QLatin1String(k.key)) {
            s.Filter = QString::fromUtf16(k.filter);
            dft = k.folder;
            break;
        }
    }
    if (folder.isEmpty())
        folder = folderOf(dft);
    s.DialogTitle = title.isEmpty() ? QStringLiteral("另存为...") : title;
    s.DefaultExt = kind;
    s.InitDir = folder;
    s.FileName = name;
    s.Flags = cdlOFNExplorer | cdlOFNPathMustExist | cdlOFNHideReadOnly | cdlOFNOverwritePrompt;
    return s;
}

FileDlgSetup OpenFileDlgSetup(const QString& defaultPath, const QString& kind, bool multiSelect,
                              const QString& rptFolder)
{
    FileDlgSetup s;
    QString folder, name;
    splitDefaultPath(defaultPath, &folder, &name);
    const QString key = kind.toLower();
    s.DialogTitle = QStringLiteral("打开");
    DftFolder dft = DftFolder::None;
    bool report = false;
    for (const OpenKind& k : kOpenKinds) {
        if (key == QLatin1String(k.key)) {
            s.DialogTitle = QString::fromUtf16(k.title);
            s.Filter = QString::fromUtf16(k.filter);
            dft = k.folder;
            report = k.report;
            break;
        }
    }
    if (folder.isEmpty())
        folder = folderOf(dft);
    if (report && !rptFolder.isEmpty())
        folder = rptFolder;
    s.DefaultExt = key;
    s.InitDir = folder;
    s.FileName.clear();
    s.Flags = cdlOFNExplorer | cdlOFNPathMustExist | cdlOFNHideReadOnly | cdlOFNOverwritePrompt;
    if (multiSelect)
        s.Flags |= cdlOFNAllowMultiselect;
    return s;
}

QString ShowSaveFileDlg(const QString& defaultPath, const QString& kind, const QString& title)
{
    try {
        const FileDlgSetup s = SaveFileDlgSetup(defaultPath, kind, title);
        const QString path = withDefaultExt(show(s), s.DefaultExt, true);
        if (path.isEmpty())
            return {};
        const QFileInfo info(path);
        if (!info.exists() || info.permission(QFileDevice::WriteOwner))
            return path;
        const int answer = ui::MsgBox(u'[' + path + QStringLiteral("]是一个只读文件,是否强行覆盖它?"),
                                      ui::vbQuestion + ui::vbYesNo);
        return answer == ui::vbYes ? path : QString();
    } catch (...) {
        return {};
    }
}

QString ShowOpenFileDlg(const QString& defaultPath, QString& kind, bool multiSelect, const QString& rptFolder)
{
    kind = kind.toLower();
    try {
        const FileDlgSetup s = OpenFileDlgSetup(defaultPath, kind, multiSelect, rptFolder);
        return withDefaultExt(show(s), s.DefaultExt, false);
    } catch (...) {
        return {};
    }
}

QString ShowOpenFileDlg(const QString& defaultPath, const QString& kind, bool multiSelect, const QString& rptFolder)
{
    QString k = kind;
    return ShowOpenFileDlg(defaultPath, k, multiSelect, rptFolder);
}
