#include "core/SysParm.h"
#include "core/Session.h"
#include "core/SysDb.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <QDate>
#include <optional>

namespace {

std::function<db::Connection*()>& accountDbSource()
{
    static std::function<db::Connection*()> f;
    return f;
}

std::function<bool(db::Connection*, const QString&)>& tableCopy()
{
    static std::function<bool(db::Connection*, const QString&)> f;
    return f;
}

QHash<QString, QString>& cache()
{
    static QHash<QString, QString> c;
    return c;
}

bool& loadFailed()
{
    static bool failed = false;
    return failed;
}

db::Connection* accountDb()
{
    const auto& f = accountDbSource();
    return f ? f() : gDbAdo();
}

// The conversions of the option values.
void asInteger(const char* code, int& into)
{
    const auto& c = cache();
    const auto it = c.constFind(QString::fromLatin1(code));
    if (it == c.constEnd()) {
        into = 0;
        return;
    }
    rt::PassOver([&] { into = rt::CInt(it.value()); }); // not a number: stays as it was
}

double numberOf(const char* code, bool keepDecimals, double missing = 0)
{
    const auto& c = cache();
    const auto it = c.constFind(QString::fromLatin1(code));
    if (it == c.constEnd())
        return missing;
    const double v = rt::Val(it.value());
    return keepDecimals ? v : rt::Round(v);
}

QString textOf(const char* code) { return cache().value(QString::fromLatin1(code)); }

void setOptions()
{
    ParmSetValues& p = ParmSet();
    p.Cess = numberOf("Cess", true);
    asInteger("NeedAudit", p.NeedAudit);
    asInteger("AuditSame", p.AuditSame);
    asInteger("AllowSameMakeOrder", p.AllowSameMakeOrder);
    asInteger("OnlySeeMe", p.OnlySeeMe);
    asInteger("YYCheck", p.YYCheck);
    asInteger("DelState", p.DelState);
    asInteger("PrintOne", p.PrintOne);
    asInteger("PrintFlagAuth", p.PrintFlagAuth);
    asInteger("UseSysUGruopDept", p.UseSysUGruopDept);
    asInteger("UseDftDept", p.UseDftDept);
    asInteger("OnlySeeDept", p.OnlySeeDept);
    asInteger("OnlyOperMe", p.OnlyOperMe);
    asInteger("PrintExec", p.PrintExec);
    asInteger("AllowZeroKC", p.AllowZeroKC);
    asInteger("AllowFKCJZ", p.AllowFKCJZ);
    asInteger("THAutoCalcDD", p.THAutoCalcDD);
    p.GoodsPriceCalcType = numberOf("GoodsPriceCalcType", false);
    p.AutoBuildLLD = numberOf("AutoBuildLLD", false);
    p.StrBarCodeMode = textOf("StrBarCodeMode");
    p.AmountLen = numberOf("AmountLen", false);
    p.MoneyLen = numberOf("MoneyLen", false);
    p.ZDDays = numberOf("ZDDays", false, 22);
    p.WHDays = numberOf("WHDays", false, 22);
    p.UseZRDaysLY = numberOf("UseZRDaysLY", false);
    p.UseZRDaysWH = numberOf("UseZRDaysWH", false);
    p.ImgSaveMode = int(numberOf("ImgSaveMode", false));
    p.ImgSaveMode = 0; // pictures are always kept as files
    p.ServerFTP = textOf("ServerFTP");
    p.ServerHTTP = textOf("ServerHTTP");
    p.FtpUser = textOf("FtpUser");
    p.FtpPwd = textOf("FtpPwd");
    asInteger("ImgPath", p.ImgPath);
    p.ServerSharePath = textOf("ServerSharePath");
    p.SoftVerPath = textOf("SoftVerPath");
    p.SoftVerDB = numberOf("SoftVerDB", false);
    p.SoftVerUser = textOf("SoftVerUser");
    p.SoftVerPwd = textOf("SoftVerPwd");
    p.UseServerShare = rt::NumText(numberOf("UseServerShare", false));
    p.FileSaveToDB = numberOf("FileSaveToDB", false);
    p.UsePermGroup = numberOf("UsePermGroup", false);
}

// Writes the value of a code into the table of a connection: every row of
// the code, or a new row under the next identifier. The rows are found by
// their code, never by ID: rows added over time need not carry identifiers
// of their own. A new row takes the table's other defaults (ParentID 0, so
// the next load reads it). On a server set the look-up and the insert are one
// step for every PC: under the numbering lock of the table's ID (the one
// LockNewID of the group trees takes), so two PCs adding at once never share
// an identifier and never give one code two rows. With keep, a code that has a row keeps its
// value: it comes back in *stored (the first row's, as the load takes it) and
// nothing is written. False when it could not be written (or read).
bool writeParm(db::Connection* c, const QString& code, const QString& value, bool keep = false,
               std::optional<QString>* stored = nullptr)
{
    if (!c)
        return false;
    try {
        db::Transaction trans(*c);
        if (c->Kind() == db::KindServer &&
            !c->Execute(QStringLiteral("Select pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("pub_parmset.id")}))
            return false;
        db::RecordsetPtr rs =
            c->OpenRecordset(QStringLiteral("Select ID, Value From Pub_ParmSet Where Code=? Order By ID"), {code});
        if (!rs)
            return false;
        if (!rs->Eof() && keep) {
            if (stored)
                *stored = rs->Text(QStringLiteral("Value"));
            return trans.Commit();
        }
        if (!rs->Eof())
            return c->Execute(QStringLiteral("Update Pub_ParmSet Set Value=? Where Code=?"), {value, code}) &&
                   trans.Commit();
        db::RecordsetPtr top = c->OpenRecordset(QStringLiteral("Select Max(ID) From Pub_ParmSet"));
        if (!top)
            return false;
        const int next = (top->Eof() ? 0 : rt::CLng(top->Value(0).isNull() ? QVariant(0) : top->Value(0))) + 1;
        return c->Execute(QStringLiteral("Insert Into Pub_ParmSet (ID, Code, Value) Values (?, ?, ?)"),
                          {QVariant(next), QVariant(code), QVariant(value)}) &&
               trans.Commit();
    } catch (const std::exception&) {
        return false;
    }
}

// The repair statement, in the neutral DDL that each connection declares in
// its engine's own types. Value holds text as well as numbers.
const char kCreateParmSet[] = "CREATE TABLE Pub_ParmSet (ParentID INTEGER DEFAULT 0, ID INTEGER DEFAULT 0, "
                              "Code VARCHAR(50), Name VARCHAR(50), OrderNo INTEGER DEFAULT 0, "
                              "Value TEXT DEFAULT '0', IsSys INTEGER)";

} // namespace

ParmSetValues& ParmSet()
{
    static ParmSetValues v;
    return v;
}

const QHash<QString, QString>& ParmSetCache() { return cache(); }

bool ParmSetLoadFailed() { return loadFailed(); }

void SetParmSetDb(std::function<db::Connection*()> accountDb) { accountDbSource() = std::move(accountDb); }

void SetParmTableCopy(std::function<bool(db::Connection* source, const QString& table)> copy)
{
    tableCopy() = std::move(copy);
}

bool AddParmSetRow(const db::RecordsetPtr& rs, int parentID, const QString& code, const QVariant& value)
{
    if (!rs)
        return false;
    try {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Code"), code);
        rs->SetValue(QStringLiteral("ParentID"), parentID);
        rs->SetValue(QStringLiteral("Value"), rt::CStr(value));
        rs->Update();
        return true;
    } catch (const std::exception&) {
        rt::PassOver([&] { rs->CancelUpdate(); });
        return false;
    }
}

void CreateParmSetTable()
{
    db::Connection* c = accountDb();
    if (!c)
        rt::Raise(rt::errObjectNotSet);
    if (c->TableExists(QStringLiteral("Pub_ParmSet"))) {
        static const struct {
            const char* code;
            short value;
        } rows[] = {{"NeedAudit", 1},          {"AllowSameMakeOrder", 1}, {"AllowZeroKC", 1},
                    {"AllowFKCJZ", 1},         {"THAutoCalcDD", 1},       {"GoodsPriceCalcType", 0},
                    {"AutoBuildLLD", 0},       {"AmountLen", 2},          {"MoneyLen", 2}};
        // All nine rows or none.
        db::Transaction trans(*c);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pub_ParmSet Where 1=-1"));
        if (!rs)
            rt::Raise(rt::errDatabase, c->LastError());
        for (const auto& r : rows)
            if (!AddParmSetRow(rs, 1, QString::fromLatin1(r.code), QVariant(int(r.value))))
                rt::Raise(rt::errDatabase, c->LastError());
        rs->Close();
        if (!trans.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
        return;
    }
    {
        db::Transaction trans(*c);
        if (!c->Execute(QString::fromLatin1(kCreateParmSet), 600) || !trans.Commit())
            rt::Raise(rt::errDatabase, c->LastError());
    }
    ui::MsgBox(QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！"));
}

void LoadParmSet()
{
    int attempts = 0;
    for (;;) {
        cache().clear();
        db::Connection* c = accountDb();
        db::RecordsetPtr rs;
        if (c)
            rs = c->OpenRecordset(
                QStringLiteral("Select * From Pub_ParmSet Where ParentID =1  Or ParentID=0 Order By ID"));
        loadFailed() = !rs;
        if (!rs) {
            ui::MsgBox(QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！"), ui::vbExclamation);
            return;
        }
        if (rs->Eof()) {
            if (attempts > 1)
                return;
            db::Connection* temp = gDbTemp();
            if (!temp || !temp->IsOpen()) {
                rt::PassOver([&] { OpenDbTemp(); });
                temp = gDbTemp();
            }
            bool copied = false;
            rt::PassOver([&] {
                const auto& copy = tableCopy();
                copied = copy && temp && temp->IsOpen() && copy(temp, QStringLiteral("Pub_ParmSet"));
            });
            if (!copied) {
                ui::MsgBox(QStringLiteral("系统检测到您的配置文件[") + QStringLiteral("tmpvq.sys") +
                               QStringLiteral("]不是最新版本！请联系我们升级最新版本！"),
                           ui::vbExclamation);
                rt::PassOver([] { CreateParmSetTable(); });
            }
            ++attempts;
            continue;
        }
        rt::PassOver([&] {
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString code = rs->Text(QStringLiteral("Code"));
                if (!code.isEmpty() && !cache().contains(code))
                    cache().insert(code, rs->Text(QStringLiteral("Value")));
            }
        });
        setOptions();
        return;
    }
}

QString GetParmValue(const QString& code, const QString& dft)
{
    const auto it = cache().constFind(code);
    if (it != cache().constEnd())
        return it.value();
    // Another PC may have added the code since the load: its row is taken,
    // the default is stored only for a code without one.
    std::optional<QString> stored;
    writeParm(accountDb(), code, dft, true, &stored);
    const QString value = stored.value_or(dft);
    cache().insert(code, value);
    return value;
}

void SetParmValue(const QString& code, const QString& value)
{
    writeParm(accountDb(), code, value);
    cache().insert(code, value);
}

void SetParmValueDb(db::Connection* c, const QString& code, const QString& value) { writeParm(c, code, value); }

int GetDaysOfMonth(int year, int month)
{
    // Day 0 of the next month: the last day of this one; months carry into the year.
    const int m0 = month; // 1-based
    int y = year + (m0 - 1 >= 0 ? (m0 - 1) / 12 : -((12 - m0) / 12));
    int m = ((m0 - 1) % 12 + 12) % 12 + 1;
    return QDate(y, m, 1).daysInMonth();
}

// ---- Writes of the options dialog ------------------------------------------

bool StoreParmValue(const QString& code, const QString& value)
{
    if (!writeParm(accountDb(), code, value))
        return false;
    cache().insert(code, value);
    return true;
}
