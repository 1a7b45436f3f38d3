// The import command of the account-set list.
#include "accounts/forms/dlgWzdFile.h"
#include "accounts/DbMaint.h"
#include "accounts/ImportSet.h"
#include "accounts/SetFiles.h"
#include "accounts/SetMaint.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInputDB.h"
#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>

void dlgWzdFile::ProcImportDB()
{
    db::Connection* mng = Connection();
    const bool fileKind = DBSetting().DBType == 0;
    // The file dialog (and for a set file its test open) raise to the caller.
    const QString file = ShowOpenFileDlg(QString(), fileKind ? QStringLiteral("sys") : QStringLiteral("bak"), false, QString());
    if (file.isEmpty())
        return;
    if (fileKind) {
        QString reason;
        if (!CheckImportFile(file, &reason)) {
            ui::MsgBox(reason, ui::vbExclamation);
            return;
        }
    }
    try {
        if (!mng)
            rt::Raise(rt::errObjectRequired);
        int n = 0;
        QString name = ProposeFreeListCode(mng, &n);
        if (name.isEmpty())
            rt::Raise(rt::errDatabase, mng->LastError());
        QString caption;
        QString target;
        // What the import made under the code goes again unless it gets listed:
        // another program may list the code meanwhile, and its set takes the name.
        bool made = false;
        auto unlisted = qScopeGuard([&] {
            if (made)
                RemoveSetStorage(mng, !fileKind, name, target);
        });
        // The operator names the imported set (code and name) before anything
        // is copied or restored; a code that cannot be taken is refused with
        // the dialog still open.
        if (fileKind) {
            name = ProposeImportName(file, &n);
            const auto check = [&](const QString& code, const QString&) {
                return CodeAccepted(SetCodeRefusal(mng, false, code, file));
            };
            if (!ShowInputDB(m_caption + QStringLiteral("导入"), name, caption, check))
                return;
            target = SetFilePath(name);
            if (const Result r = CopySetFileTo(file, target); !r) {
                if (r.reason.isEmpty())
                    return; // cancelled: nothing was copied
                rt::Raise(r.number, r.reason);
            }
            made = CleanFilePath(target) != CleanFilePath(file);
        } else {
            while (mng->DatabaseExists(name))
                name = rt::App().EXEName + QString::number(n++);
            const auto check = [&](const QString& code, const QString&) {
                QString why = SetCodeRefusal(mng, true, code);
                if (why.isEmpty() && mng->DatabaseExists(code))
                    why = SetListedText(code);
                return CodeAccepted(why);
            };
            if (!ShowInputDB(m_caption + QStringLiteral("导入"), name, caption, check))
                return;
            if (const Result r = RestoreSetDump(file, name); !r) {
                if (r.reason.isEmpty())
                    return; // cancelled: no database was made
                WriteErrorLog(this, QStringLiteral("ProcImportDB"), name, r.reason);
                ui::MsgBox(QStringLiteral("导入数据库失败 失败原因!"), ui::vbExclamation);
                return;
            }
            made = true;
        }

        db::RecordsetPtr rs = mng->OpenRecordset(QStringLiteral("Select * From DBList Where DBName=?"), QVariantList{name});
        if (!rs)
            rt::Raise(rt::errDatabase, mng->LastError());
        if (rs->RecordCount() > 0) {
            ui::MsgBox(SetListedText(fileKind ? target : name), ui::vbExclamation);
            return;
        }
        const QString source = fileKind ? target : QString();
        const QDateTime now = rt::Now();
        QString error;
        if (!AddDbListRow(mng, name, caption, source, now, &error))
            rt::Raise(rt::errDatabase, error);
        made = false;
        AddListRow(name, caption, source, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        const QString text = rt::Err().Description;
        ui::MsgBox(QStringLiteral("导入数据库失败 失败原因[") + text + QStringLiteral("]"), ui::vbExclamation);
        WriteErrorLog(this, QStringLiteral("ProcImportDB"), QString(), text);
    }
}
