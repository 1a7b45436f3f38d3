#include "accounts/NewSet.h"
#include "accounts/DbOpen.h"
#include "core/ErrorLog.h"
#include "core/RecordCopy.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include <QFileInfo>
#include <memory>

namespace {

// A connection on the new account set: the server's database with the
// configured login, or the set's file.
std::unique_ptr<db::Connection> setConnection(const QString& dataSource, const QString& user, const QString& dbName)
{
    auto c = std::make_unique<db::Connection>();
    if (DBSetting().DBType == db::KindServer) {
        c->SetKind(db::KindServer);
        c->SetSource(dataSource);
        c->SetDBName(dbName);
        c->SetUser(user);
        c->SetPassword(DBSetting().DBPwd);
    } else {
        c->SetKind(db::KindFile);
        c->SetSource(dataSource);
    }
    return c;
}

void raiseDb(db::Connection& c)
{
    rt::Raise(rt::errDatabase, c.LastError());
}

} // namespace

const CorpDefaults& DefaultCorp()
{
    static const CorpDefaults d{
        QStringLiteral("Velbo示范公司"),
        QStringLiteral("示范市示范路1号"),
        QStringLiteral("010-00000000"),
        QStringLiteral("010-00000001"),
        QStringLiteral("100000"),
        QStringLiteral("http://www.example.com"),
        QStringLiteral("示范银行"),
        QStringLiteral("0000000000000000"),
    };
    return d;
}

QString DftMtlFilePath() { return DataRoot() + QStringLiteral("/Data/") + SoftParm().DftDBMtlFile; }

void DBInitMtl(const QString& dataSource, const QString& user, const QString& dbName, const QString& corpName)
{
    ui::BusyScope wait;
    try {
        std::unique_ptr<db::Connection> c = setConnection(dataSource, user, dbName);
        if (!c->Open())
            return;
        const CorpDefaults d = corpName.trimmed().isEmpty() ? DefaultCorp() : CorpDefaults{corpName.trimmed()};
        const QList<QPair<QString, QString>> rows = {
            {QStringLiteral("CorpName"), d.CorpName},         {QStringLiteral("CorpAddress"), d.CorpAddress},
            {QStringLiteral("CorpTel"), d.CorpTel},           {QStringLiteral("CorpFax"), d.CorpFax},
            {QStringLiteral("CorpPost"), d.CorpPost},         {QStringLiteral("CorpWebUrl"), d.CorpWebUrl},
            {QStringLiteral("LinkMan"), QString()},           {QStringLiteral("CorpBankName"), d.CorpBankName},
            {QStringLiteral("CorpBankNumber"), d.CorpBankNumber}, {QStringLiteral("Mobile"), QString()},
        };
        db::Transaction t(*c);
        for (const auto& r : rows)
            if (!c->Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code=?"), {r.second, r.first}, 600))
                raiseDb(*c);
        if (!t.Commit())
            raiseDb(*c);
        c->Close();
        c.reset();
        DBInitMtlGoods(dataSource, user, dbName);
        return;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("mdlSystem", QStringLiteral("DBInitMtl"), QString());
}

void DBInitMtlGoods(const QString& dataSource, const QString& user, const QString& dbName)
{
    ui::BusyScope wait;
    try {
        const QString path = DftMtlFilePath();
        db::Connection mtl;
        mtl.SetKind(db::KindFile);
        mtl.SetSource(path);
        // A missing file would otherwise be taken for an empty one.
        if (SoftParm().DftDBMtlFile.trimmed().isEmpty() || !QFileInfo(path).isFile() || !mtl.Open())
            return;
        std::unique_ptr<db::Connection> c = setConnection(dataSource, user, dbName);
        if (!c->Open())
            return;

        db::RecordsetPtr groups = mtl.OpenRecordset(QStringLiteral("Select * From Pub_CJGroup"), 300);
        if (!groups) {
            WriteErrorLog("mdlSystem", QStringLiteral("DBInitMtl"),
                          dataSource + QStringLiteral("无商品资料，不是一个正确的商品库"));
            return;
        }
        db::RecordsetPtr goods = mtl.OpenRecordset(QStringLiteral("Select * From Pub_CJB"), 300);
        if (!goods)
            raiseDb(mtl);

        // The goods are replaced whole or not at all.
        db::Transaction t(*c);
        if (!c->Execute(QStringLiteral("Delete From Pub_CJGroup Where 1=1"), 600))
            raiseDb(*c);
        db::RecordsetPtr dst = c->OpenRecordset(QStringLiteral("Select * From Pub_CJGroup Where 1=-1"), 300);
        if (!dst)
            raiseDb(*c);
        {
            ui::ProgressScope progress(QStringLiteral("开始导入分组信息"));
            DBCopyRecordset(groups.get(), dst.get(), QString());
        }

        if (!c->Execute(QStringLiteral("Delete From Pub_CJB Where 1=1"), 600))
            raiseDb(*c);
        dst = c->OpenRecordset(QStringLiteral("Select * From Pub_CJB Where 1=-1"), 300);
        if (!dst)
            raiseDb(*c);
        {
            ui::ProgressScope progress(QStringLiteral("开始导入商品资料信息"));
            DBCopyRecordset(goods.get(), dst.get(), QString());
        }
        if (!t.Commit())
            raiseDb(*c);
        mtl.Close();
        c->Close();
        return;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("mdlSystem", QStringLiteral("DBInitMtl"), QString());
}

bool DBUpdateTableSysToAdo(db::Connection* source, const QString& table)
{
    try {
        db::Connection* ado = gDbAdo();
        if (!source || !ado)
            return false;
        db::RecordsetPtr src = source->OpenRecordset(QStringLiteral("Select * From ") + table, 300);
        if (!src)
            return false;
        // Checked before anything is deleted: a table the set lacks changes nothing.
        db::RecordsetPtr probe = ado->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"), 300);
        if (!probe)
            return false;
        db::Transaction t(*ado);
        DBAdoDelTable(ado, table);
        if (!ado->LastError().isEmpty())
            return false; // not emptied: the copy would double the rows (rolled back, the reason logged)
        db::RecordsetPtr dst = ado->OpenRecordset(QStringLiteral("Select * From ") + table, 300);
        if (!dst)
            return false;
        {
            ui::ProgressScope progress(QStringLiteral("开始更新数据库配置"));
            DBCopyRecordset(src.get(), dst.get(), QString());
        }
        if (!t.Commit())
            raiseDb(*ado);
        return true;
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
    WriteErrorLog("mdlSystem", QStringLiteral("DBUpdateTableSysToAdo"), QString());
    return false;
}
