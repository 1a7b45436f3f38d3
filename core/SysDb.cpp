#include "core/SysDb.h"
#include "core/ErrorLog.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <memory>

namespace {
std::unique_ptr<db::Connection> sysDb, lanDb, tempDb;

void clearAttributes(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

QString dataFile(const QString& name)
{
    return DataRoot() + QStringLiteral("/Data/") + name;
}

void missingFile(const QString& path)
{
    ui::MsgBox(QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！"), ui::vbExclamation);
    rt::End(0);
}

// A file of no use: empty, or a database without a single table (as a
// failed copy or a full disk leaves it). It would open and then fail every
// read, so the operator is told here which file it is.
void emptyFile(const QString& path)
{
    ui::MsgBox(QStringLiteral("系统文件【") + path + QStringLiteral("】是空文件，请重新安装软件！"), ui::vbExclamation);
    rt::End(0);
}

bool hasTables(db::Connection& c)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Count(*) As N From sysobjects Where xtype='U'"));
    return !rs || rs->Eof() || rt::Val(rs->Text(QStringLiteral("N"))) > 0;
}

// The password of the system and language databases, and that of every
// file account set (the template included).
const char kSysPassword[] = "qd804";
const char kSetPassword[] = "kambri_830297";

bool openFile(db::Connection& c, const QString& path, const char* password)
{
    clearAttributes(path);
    c.SetKind(db::KindFile);
    c.SetSource(path);
    c.SetPassword(QString::fromLatin1(password));
    return c.Open();
}

int readVersion(db::Connection* c, const QString& sql, const char* field)
{
    if (!c)
        return 0;
    try {
        db::RecordsetPtr rs = c->OpenRecordset(sql);
        if (!rs || rs->Eof())
            return 0;
        return int(rt::Round(rt::Val(rs->Text(QString::fromLatin1(field)))));
    } catch (const rt::Error&) {
        return 0;
    }
}
} // namespace

db::Connection* gDbSys() { return sysDb.get(); }
db::Connection* gDbLan() { return lanDb.get(); }
db::Connection* gDbTemp() { return tempDb.get(); }

SysVersionValues& SysVersions()
{
    static SysVersionValues v;
    return v;
}

int GetDBSysVer(db::Connection* c)
{
    return readVersion(c, QStringLiteral("Select * From DBInfo Where DBSysVer=(select Max(DBSysVer) from DBInfo) "), "DBSysVer");
}

int GetSysVer(db::Connection* c)
{
    return readVersion(c, QStringLiteral("Select * From SysVer Where ValueF=(select Max(ValueF) from SysVer) "), "ValueF");
}

bool OpenDbLan()
{
    const QString path = dataFile(QStringLiteral("vqLan.sys"));
    try {
        lanDb = std::make_unique<db::Connection>();
        if (SysIni().LanMul == 1 && QFileInfo::exists(path))
            return openFile(*lanDb, path, kSysPassword);
        return false;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("OpenDbLan"), path, rt::Err().Description);
        return false;
    }
}

// Opens a file of Data/ that the program cannot run without: a missing file
// or an unexpected error ends the program.
static bool openRequired(std::unique_ptr<db::Connection>& holder, const QString& name, const char* procName,
                         const char* password, bool isSystem)
{
    // The system database takes the operator's changes (window positions,
    // upgrades): the run opens the written copy of it.
    const QString path = isSystem ? WritableDataFile(name) : dataFile(name);
    try {
        holder = std::make_unique<db::Connection>();
        if (!QFileInfo::exists(path))
            missingFile(path);
        if (QFileInfo(path).size() == 0)
            emptyFile(path);
        const bool ok = openFile(*holder, path, password);
        if (ok && !hasTables(*holder)) {
            holder->Close();
            emptyFile(path);
        }
        if (isSystem)
            OpenDbLan();
        return ok;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        const rt::ErrObject err = rt::Err();
        if (isSystem) {
            // A broken installation: the component set-up and the readme.
            try {
                RunControlSetup();
                QDesktopServices::openUrl(QUrl::fromLocalFile(rt::App().Path + QStringLiteral("/说明.txt")));
            } catch (const std::exception&) {
            }
            rt::Err() = err;
        }
        WriteErrorLog("mdlSystem", QString::fromLatin1(procName), path, err.Description);
        rt::End(0);
    }
}

bool OpenDbSys()
{
    return openRequired(sysDb, QStringLiteral("vqcfg.sys"), "OpenDbSys", kSysPassword, true);
}

std::unique_ptr<db::Connection> OpenShippedSysDb()
{
    const QString file = rt::App().Path + QStringLiteral("/Data/vqcfg.sys");
    if (!QFileInfo::exists(file))
        return nullptr;
    auto c = std::make_unique<db::Connection>();
    c->SetKind(db::KindFile);
    c->SetSource(file);
    if (!c->Open())
        return nullptr;
    return c;
}

bool OpenDbTemp()
{
    return openRequired(tempDb, QStringLiteral("tmpvq.sys"), "OpenDbTemp", kSetPassword, false);
}

void InitDbSys()
{
    try {
        if (!OpenDbSys()) {
            ui::MsgBox(QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！"), ui::vbInformation);
            QDesktopServices::openUrl(QUrl::fromLocalFile(rt::App().Path));
            rt::End(0);
        }
        db::Connection* sys = gDbSys();
        SysVersionValues& v = SysVersions();
        v.DBSysVer = GetDBSysVer(sys);
        v.SysVer = GetSysVer(sys);
        switch (v.DBSysVer) {
        case 0:
            sys->TryExecute(QStringLiteral("Alter Table AnlyList Add IsHide int "));
            break;
        case 1:
            sys->TryExecute(QStringLiteral("Alter Table GridDisp Add Name Varchar(250) "));
            if (!sys->LastError().isEmpty()) {
                sys->Execute(QStringLiteral("Update GridDisp Set Name=Caption"), 600);
                sys->Execute(QStringLiteral("Update DBInfo Set DBSysVer=2 Where DBVer=(select Max(DBVer) From DBInfo)"), 600);
                v.DBSysVer = 2;
            }
            break;
        default:
            break;
        }
        sys->Execute(QStringLiteral("Update AnlyList Set IsHide=0 Where IsHide Is Null"), 600);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("mdlSystem", QStringLiteral("InitDbSys"), rt::App().Path, rt::Err().Description);
        rt::End(0);
    }
}

void CloseSysDbs()
{
    sysDb.reset();
    lanDb.reset();
    tempDb.reset();
}
