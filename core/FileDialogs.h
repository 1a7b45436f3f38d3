#pragma once
// The program's file dialogs (save as and open): a kind key ("mdb", "xls",
// "bak" ...) fixes the filter, the default extension, the title of the open
// dialog and the folder the dialog starts in when the caller gives none. Both
// return the chosen path, or "" when the operator cancels; they never raise.
#include <QString>

// What the common dialog is set to before it is shown.
struct FileDlgSetup {
    bool CancelError = true;
    QString DialogTitle;
    QString Filter;      // "说明|*.xls|所有文件(*.*)|*.*"; "" = no filter
    QString DefaultExt;
    QString InitDir;
    QString FileName;
    int Flags = 0;       // 0x80806, or 0x80A06 for a multiple-selection open
    bool Save = false;
};

enum FileDlgFlags : int {
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNAllowMultiselect = 0x200,
    cdlOFNPathMustExist = 0x800,
    cdlOFNExplorer = 0x80000,
};

// Save-as dialog. defaultPath: a folder ending with "/" or a file path (or a
// bare name); kind: the key, compared in lower case, used as given for the
// default extension; title: "" gives "另存为...". A read-only file chosen is
// confirmed with a question; No gives "".
QString ShowSaveFileDlg(const QString& defaultPath, const QString& kind, const QString& title = {});

// Open dialog. kind comes back in lower case. With multiSelect and several
// files chosen the result is the folder and the names separated by '\0'.
// rptFolder, when not empty, is the start folder of the report kinds.
QString ShowOpenFileDlg(const QString& defaultPath, QString& kind, bool multiSelect = false,
                        const QString& rptFolder = {});
QString ShowOpenFileDlg(const QString& defaultPath, const QString& kind = {}, bool multiSelect = false,
                        const QString& rptFolder = {});

// The set-up each dialog gets (no dialog shown); used by the two functions.
FileDlgSetup SaveFileDlgSetup(const QString& defaultPath, const QString& kind, const QString& title);
FileDlgSetup OpenFileDlgSetup(const QString& defaultPath, const QString& kind, bool multiSelect,
                              const QString& rptFolder);
// The set-up of the last dialog shown (the common dialog keeps its settings).
const FileDlgSetup& LastFileDlgSetup();
