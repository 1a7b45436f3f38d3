/*
 * Backs up an account set or restores one, as a file or as a database on the server. Init must
 * hand over the connection and the direction before the dialog is shown, because Form_Load picks
 * the visible controls from them and fills the database list. The two command handlers then branch
 * on the connection's kind, with wait cursor, messages and mblnSuccess kept in step on the ways
 * out. A finished restore ends the program; a cancelled or failed one leaves the dialog open. The
 * folder history and the window position are saved on unload and read back on the next load.
 */
#include "accounts/forms/dlgBackRestore.h"
#include "accounts/DbMaint.h"
#include "accounts/SetFiles.h"
#include "controls/ComboList.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Folders.h"
#include "core/ui/FolderDialogs.h"
#include "core/Settings.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/forms/WaitCursor.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Builds the controls for both directions; nothing here depends on the operation, which is not
// known until Init.
dlgBackRestore::dlgBackRestore(QWidget* parent) : forms::Form(QStringLiteral("dlgBackRestore"), parent)
{
    SetCaption(QStringLiteral("备份恢复"));
    Move(0, 0, 6600, 4200);
    fraDbType = Create<forms::Frame>(QStringLiteral("fraDbType"));
    fraDbType->SetCaption(QStringLiteral("数据库类别："));
    fraDbType->Move(120, 120, 6240, 700);
    // The two buttons share one name and differ by the index, 0 for the file database and 1 for
    // the server.
    optDbType0 = Create<forms::OptionButton>(QStringLiteral("optDbType"), fraDbType, 0);
    optDbType0->SetCaption(QStringLiteral("&1.单机数据库"));
    optDbType0->Move(240, 300, 1800, 300);
    optDbType1 = Create<forms::OptionButton>(QStringLiteral("optDbType"), fraDbType, 1);
    optDbType1->SetCaption(QStringLiteral("&2.数据库服务器"));
    optDbType1->Move(2400, 300, 1800, 300);

    auto* l1 = Create<forms::Label>(QStringLiteral("lblDB"));
    l1->SetCaption(QStringLiteral("数据库："));
    l1->Move(120, 1000, 1000, 300);
    cmbDB = Create<forms::ComboBox>(QStringLiteral("cmbDB"));
    cmbDB->Move(1200, 950, 5160, 330);
    auto* l2 = Create<forms::Label>(QStringLiteral("lblFileName"));
    l2->SetCaption(QStringLiteral("备份库："));
    l2->Move(120, 1450, 1000, 300);
    txtFileName = Create<forms::TextBox>(QStringLiteral("txtFileName"));
    txtFileName->Move(1200, 1400, 4560, 330);
    cmbBrow = Create<forms::CommandButton>(QStringLiteral("cmbBrow"));
    cmbBrow->SetCaption(QStringLiteral("..."));
    cmbBrow->Move(5800, 1400, 560, 330);
    lblFolder = Create<forms::Label>(QStringLiteral("lblFolder"));
    lblFolder->SetCaption(QStringLiteral("文件夹："));
    lblFolder->Move(120, 1900, 1000, 300);
    cmbFilePath = Create<forms::ComboBox>(QStringLiteral("cmbFilePath"));
    cmbFilePath->Move(1200, 1850, 4000, 330);
    cmbBrowFilePath = Create<forms::CommandButton>(QStringLiteral("cmbBrowFilePath"));
    cmbBrowFilePath->SetCaption(QStringLiteral("..."));
    cmbBrowFilePath->Move(5240, 1850, 500, 330);
    cmdBrowFolder = Create<forms::CommandButton>(QStringLiteral("cmdBrowFolder"));
    cmdBrowFolder->SetCaption(QStringLiteral("打开"));
    cmdBrowFolder->Move(5780, 1850, 580, 330);
    lblMsg = Create<forms::Label>(QStringLiteral("lblMsg"));
    lblMsg->SetCaption(QStringLiteral("注意：网络版只能在安装PostgreSQL的服务器上执行备份恢复操作"));
    lblMsg->Move(120, 2400, 6240, 300);
    cmdBackup = Create<forms::CommandButton>(QStringLiteral("cmdBackup"));
    cmdBackup->SetCaption(QStringLiteral("备份(&B)"));
    cmdBackup->Move(2600, 3000, 1200, 420);
    cmdRestore = Create<forms::CommandButton>(QStringLiteral("cmdRestore"));
    cmdRestore->SetCaption(QStringLiteral("恢复(&R)"));
    // The same place as cmdBackup: Form_Load shows just one of the two.
    cmdRestore->Move(2600, 3000, 1200, 420);
    cmdClose = Create<forms::CommandButton>(QStringLiteral("cmdClose"));
    cmdClose->SetCaption(QStringLiteral("关闭(&C)"));
    cmdClose->SetCancel(true);
    cmdClose->Move(4000, 3000, 1200, 420);

    // Connected last, when all the controls the handlers use exist.
    connect(this, &forms::Form::LoadEvent, this, &dlgBackRestore::Form_Load);
    connect(this, &forms::Form::UnloadEvent, this, &dlgBackRestore::Form_Unload);
    connect(cmbDB, &forms::Control::Click, this, &dlgBackRestore::cmbDB_Click);
    connect(cmbBrow, &forms::Control::Click, this, &dlgBackRestore::cmbBrow_Click);
    connect(cmbBrowFilePath, &forms::Control::Click, this, &dlgBackRestore::cmbBrowFilePath_Click);
    connect(cmdBrowFolder, &forms::Control::Click, this, &dlgBackRestore::cmdBrowFolder_Click);
    connect(cmdBackup, &forms::Control::Click, this, &dlgBackRestore::cmdBackup_Click);
    connect(cmdRestore, &forms::Control::Click, this, &dlgBackRestore::cmdRestore_Click);
    connect(cmdClose, &forms::Control::Click, this, &dlgBackRestore::cmdClose_Click);
}

// Keeps the pointer without owning it, so the connection must outlive the dialog. It may be null
// or closed: kind and source are read from it even while the set is closed for a restore.
// Operation 0 is a backup, any other value a restore.
void dlgBackRestore::Init(db::Connection* dbAdo, int lOperType)
{
    m_db = dbAdo;
    m_operType = lOperType;
}

// A server entry is a bare database name and is used whole; a file entry loses its folder.
// "D:/Sets/demo.dat" gives "demo.dat", then fourteen digits from year to second, then ".bak". The
// time keeps proposals made in different seconds apart.
QString dlgBackRestore::ProposedBackupName(const QString& dbEntry, int dbKind, const QDateTime& at)
{
    const QString base = dbKind == db::KindServer ? dbEntry : QFileInfo(dbEntry).fileName();
    return base + at.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".bak");
}

void dlgBackRestore::Form_Load()
{
    // A failing step is skipped and the dialog still opens.
    const int kind = m_db ? m_db->Kind() : db::KindFile;
    try {
        if (kind == db::KindFile)
            optDbType0->SetValue(true);
        else
            optDbType1->SetValue(true);
    } catch (...) {}
    try {
        // The folder history must be in the list before the saved index below can be applied to
        // it.
        LoadFormPos(this);
        LoadCmbHistory(this, cmbFilePath);
    } catch (...) {}
    try {
        if (cmbFilePath->ListCount() > 0) {
            // The index comes from an earlier run and the list may be shorter now, so it is cut to
            // the last entry: a saved 7 with three folders selects 2. A negative one selects
            // nothing.
            const int idx = GetRegSetting(QStringLiteral("BackFilePathIndex"), 0).toString().toInt();
            if (idx >= 0)
                cmbFilePath->SetListIndex(qMin(idx, cmbFilePath->ListCount() - 1));
        }
        // Reached with an empty list or with nothing selected; the default backup folder then
        // fills the gap, so that a backup has a folder to start with.
        if (cmbFilePath->Text().isEmpty()) {
            AddToComboBoxList(cmbFilePath, SysSetting().DftPathBackup);
            cmbFilePath->SetListIndex(0);
        }
    } catch (...) {}
    const bool restore = m_operType != 0;
    // The folder row belongs to the backup, which writes into a chosen folder. The browse button
    // beside the file name belongs to the restore, which reads an existing file.
    cmdBackup->SetVisible(!restore);
    lblFolder->SetVisible(!restore);
    cmbFilePath->SetVisible(!restore);
    cmbBrowFilePath->SetVisible(!restore);
    cmdRestore->SetVisible(restore);
    cmbBrow->SetVisible(restore);
    try { LoadDBList(); } catch (...) {}
    // Errors swallowed above must not linger in the shared error object.
    rt::Err().Clear();
}

// In file mode the list holds just the path of the current set. In server mode it holds the
// databases of the server, with the connection's own one selected.
void dlgBackRestore::LoadDBList()
{
    if (!IsLoaded() || !m_db)
        return;
    cmbDB->Clear();
    if (m_db->Kind() == db::KindFile) {
        cmbDB->AddItem(m_db->Source());
        cmbDB->SetListIndex(0);
        return;
    }
    // A connection of its own, because the one of the set is closed during a restore and is bound
    // to a single database anyway. It borrows the server and login from it.
    db::Connection master;
    master.SetKind(db::KindServer);
    master.SetPassword(m_db->Password());
    master.SetUser(m_db->User());
    master.SetSource(m_db->Source());
    master.SetDBName(QString()); // the server's maintenance database
    // When the server doesn't answer, the list stays empty and nothing is selected; a backup then
    // falls back to the connection's database name.
    if (master.Open()) {
        db::RecordsetPtr rs = master.OpenRecordset(QStringLiteral("select   [name]   from   sysdatabases"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            cmbDB->AddItem(rs->Text(rs->FieldName(0)));
        master.Close();
    }
    // Compared without regard to case, so that a name typed differently in the settings still
    // finds its entry.
    for (int i = 0; i < cmbDB->ListCount(); ++i)
        if (cmbDB->List(i).compare(m_db->DBName(), Qt::CaseInsensitive) == 0) {
            cmbDB->SetListIndex(i);
            break;
        }
}

// For a restore a new choice of database empties the file name, so the backup has to be picked
// again for the new target. For a backup it proposes a fresh name with the current time.
void dlgBackRestore::cmbDB_Click()
{
    if (m_operType != 0) {
        txtFileName->SetText(QString());
        return;
    }
    txtFileName->SetText(ProposedBackupName(cmbDB->Text(), m_db ? m_db->Kind() : db::KindFile, rt::Now()));
}

// The dialog's answer replaces the text as it is; an empty answer empties the field.
void dlgBackRestore::cmbBrow_Click()
{
    const QString f = ShowOpenFileDlg(QStringLiteral("选择恢复库"), QStringLiteral("bak"), false, QString());
    txtFileName->SetText(f);
}

void dlgBackRestore::cmbBrowFilePath_Click()
{
    const QString f = BrowseFolderEx(this, QStringLiteral("浏览其他文件夹："));
    if (f.isEmpty())
        return;
    // The entry is looked up after adding instead of assuming its position, which also finds a
    // folder that was in the list before. An empty answer has left the list alone above.
    AddToComboBoxList(cmbFilePath, f);
    for (int i = 0; i < cmbFilePath->ListCount(); ++i)
        if (cmbFilePath->List(i).compare(f, Qt::CaseInsensitive) == 0) {
            cmbFilePath->SetListIndex(i);
            break;
        }
}

void dlgBackRestore::cmdBrowFolder_Click()
{
    const QString folder = cmbFilePath->Text();
    if (!folder.isEmpty())
        ui::OpenWrittenFile(folder);
}

// Works on the names in the fields, which the operator may have changed from the proposal. The
// wait cursor is taken back before each message or long task. Every failure that is raised lands
// in the handler at the end, which shows and logs it.
void dlgBackRestore::cmdBackup_Click()
{
    forms::WaitCursor wait;
    try {
        // A missing connection is raised as an error so that it takes the same path as other
        // failures.
        if (!m_db)
            rt::Raise(rt::errObjectRequired);
        const QString folder = cmbFilePath->Text().trimmed();
        const QString target = JoinPath(folder, txtFileName->Text().trimmed());
        // A folder that does not exist yet is created, parents included, before anything is
        // written to it.
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        if (m_db->Kind() == db::KindServer) {
            // The database backed up is the one the dialog names.
            const QString dbName = cmbDB->Text().trimmed().isEmpty() ? m_db->DBName() : cmbDB->Text().trimmed();
            // The window answers while the dump runs: its progress shows, no hourglass.
            wait.Restore();
            const QString err = DBBackupDatabase(target, dbName, m_db, false);
            // Tested before the error text, so that stopping the work is not reported as a failed
            // backup.
            if (WorkCanceled(err)) {
                mblnSuccess = false; // the operator stopped it: no file was written
                return;
            }
            if (!err.isEmpty()) {
                ui::MsgBox(QStringLiteral("数据库备份失败！") + QStringLiteral("\r\n") + err, ui::vbCritical);
                mblnSuccess = false;
            } else {
                ui::MsgBox(QStringLiteral("数据库") + dbName + QStringLiteral("备份成功！"), ui::vbInformation, rt::App().Title);
                mblnSuccess = true;
            }
            return;
        }
        // From here on the set is a file: the entry in the list is its path, and it must exist.
        const QString source = cmbDB->Text();
        if (source.isEmpty() || !QFileInfo::exists(source)) {
            wait.Restore();
            ui::MsgBox(QStringLiteral("所选择的库不存在，请重新选择！"), ui::vbCritical);
            return;
        }
        // Asked before the work starts; any answer but Yes leaves the existing file untouched.
        if (QFileInfo::exists(target)) {
            wait.Restore();
            if (ui::MsgBox(QStringLiteral("文件[") + target + QStringLiteral("] 已经存在，确实要覆盖吗？"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
                return;
        }
        wait.Restore();
        // The result has three outcomes: true is success, false with an empty reason is a cancel
        // and stays silent, false with a reason is raised with its number and reported by the
        // handler below.
        if (const Result r = BackupSetFile(*m_db, source, target); !r) {
            if (r.reason.isEmpty()) {
                mblnSuccess = false; // cancelled: no file was written
                return;
            }
            rt::Raise(r.number, r.reason);
        }
        mblnSuccess = true;
        ui::MsgBox(QStringLiteral("数据库") + source + QStringLiteral("备份成功！"), ui::vbInformation);
    } catch (const std::exception& e) {
        wait.Restore();
        rt::Err().Set(e);
        mblnSuccess = false;
        ui::MsgBox(QStringLiteral("数据库备份失败！") + QStringLiteral("\r\n") + rt::Err().Description, ui::vbCritical);
        // Set a second time after the message box, so that the log entry describes this exception
        // and not something that happened while the box was open.
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdBackup_Click"));
    }
}

// Checks the input completely before it touches the database or file. After success the program
// ends, because what it has loaded no longer matches the restored data. ShowBackRestore has
// normally closed the set before this dialog appears, so the ways out that keep the program
// running have to care about opening it again.
void dlgBackRestore::cmdRestore_Click()
{
    forms::WaitCursor wait;
    // Taken before the try block, since the handlers at the end name it in their messages.
    const QString current = m_db ? m_db->Source() : QString();
    try {
        if (!m_db)
            rt::Raise(rt::errObjectRequired);
        if (m_db->Kind() == db::KindServer) {
            const QString dbName = cmbDB->Text().trimmed();
            const QString file = txtFileName->Text().trimmed();
            if (file.isEmpty() || !QFileInfo::exists(file)) {
                wait.Restore();
                ui::MsgBox(QStringLiteral("文件【") + file + QStringLiteral("】不存在，请重新选择！"), ui::vbExclamation);
                return;
            }
            // An existing folder passes the exists test above, so it needs a test of its own.
            if (QFileInfo(file).isDir()) {
                wait.Restore();
                ui::MsgBox(QStringLiteral("【") + file + QStringLiteral("】是文件夹，不是备份文件，请重新选择！"), ui::vbExclamation);
                return;
            }
            // The name may come from typing as well as from the list, and it becomes the target of
            // the restore, so it is checked before the work starts.
            if (!db::Connection::IsValidDatabaseName(dbName)) {
                wait.Restore();
                ui::MsgBox(QStringLiteral("数据库名称[") + dbName + QStringLiteral("]不正确，请重新选择！"), ui::vbExclamation);
                return;
            }
            wait.Restore();
            // As in the backup, the cancel is sorted out first; after that an empty text means
            // success.
            const QString err = DBRestoreDatabase(file, dbName, QString(), 1, true);
            if (WorkCanceled(err)) {
                mblnSuccess = false; // cancelled: the database is as it was
                return;
            }
            if (!err.isEmpty()) {
                ui::MsgBox(QStringLiteral("导入数据库失败 失败原因!") + QStringLiteral("\r\n") + err, ui::vbExclamation);
                mblnSuccess = false;
                return;
            }
            mblnSuccess = true;
            ui::MsgBox(QStringLiteral("数据库") + dbName + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"), ui::vbInformation);
            rt::End(0);
        }
        // File mode: the same order of checks as on the server, with a separate message for an
        // empty entry. The target is not the list entry but the connection's own source, held in
        // current.
        const QString backup = txtFileName->Text().trimmed();
        if (backup.isEmpty()) {
            wait.Restore();
            ui::MsgBox(QStringLiteral("请选需要恢复的库！"), ui::vbExclamation);
            return;
        }
        if (!QFileInfo::exists(backup)) {
            wait.Restore();
            ui::MsgBox(QStringLiteral("所选择的库不存在，请重新选择！"), ui::vbExclamation);
            return;
        }
        if (QFileInfo(backup).isDir()) {
            wait.Restore();
            ui::MsgBox(QStringLiteral("所选择的[") + backup + QStringLiteral("]是文件夹，不是备份文件，请重新选择！"), ui::vbExclamation);
            return;
        }
        wait.Restore();
        // Gets the connection as well as the two paths. A failure with a reason is raised and ends
        // in the rt::Error handler, which uses its number to choose the message.
        if (const Result r = RestoreSetFile(*m_db, backup, current); !r) {
            if (r.reason.isEmpty()) {
                // Cancelled: the set is as it was; go on working with it.
                if (!m_db->IsOpen())
                    m_db->Open();
                mblnSuccess = false;
                return;
            }
            rt::Raise(r.number, r.reason);
        }
        mblnSuccess = true;
        ui::MsgBox(QStringLiteral("数据库") + cmbDB->Text() + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"), ui::vbInformation);
        rt::End(0);
    } catch (const rt::Error& e) {
        wait.Restore();
        if (m_db && m_db->Kind() == db::KindFile && !m_db->IsOpen())
            m_db->Open(); // the set stays as it was: go on working with it
        // A backup that is no account set is told in the error's own words, without the text about
        // a file in use. Number 70 gets the advice to close open files, and the rest add their
        // description.
        if (e.number() == errNotAnAccountSet)
            ui::MsgBox(e.description(), ui::vbExclamation);
        else if (e.number() == 70)
            ui::MsgBox(QStringLiteral("当前库[") + current + QStringLiteral("]正在使用，无法恢复，请关闭所有文件单击工具再进行恢复操作！"), ui::vbExclamation);
        else
            ui::MsgBox(QStringLiteral("当前库[") + current + QStringLiteral("]正在使用，无法恢复，！") + e.description(), ui::vbExclamation);
        mblnSuccess = false;
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdRestore_Click"));
    } catch (const rt::ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        wait.Restore();
        ui::MsgBox(QStringLiteral("当前库[") + current + QStringLiteral("]正在使用，无法恢复，！") + QString::fromUtf8(e.what()), ui::vbExclamation);
        mblnSuccess = false;
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdRestore_Click"));
    }
}

void dlgBackRestore::cmdClose_Click()
{
    // The pointer is set back first, in case a wait cursor is still showing when the dialog goes.
    forms::SetScreenMousePointer(forms::vbDefault);
    Unload();
}

// Runs on each unload, not just after the close button. It stores the folder list and the index
// that Form_Load reads back. A failure to save is swallowed, so that it can't keep the dialog from
// closing.
void dlgBackRestore::Form_Unload(int&)
{
    try {
        SaveCmbHistory(this, cmbFilePath);
        SaveRegSetting(QStringLiteral("BackFilePathIndex"), cmbFilePath->ListIndex());
        SaveFormPos(this);
    } catch (...) {
        rt::Err().Clear();
    }
}
