#pragma once
// A language database of its own for a test: Data/vqLan.sys of a scratch
// program folder, made from the shipped schema, opened as the run's language
// database; and the three interface-language settings.
#include "TestSupport.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbFixture.h"

namespace lantest {

class LanDb {
public:
    LanDb()
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("Data"));
        // The shipped tables, without the shipped rows.
        db::Connection maker;
        maker.SetKind(db::KindFile);
        m_made = maker.CreateDatabase(path(), {});
        QFile schema(ShippedSource() + QStringLiteral("/schema.sql"));
        if (m_made.isEmpty() && schema.open(QIODevice::ReadOnly)) {
            maker.SetSource(path());
            maker.Open();
            for (const QString& sql : db::SplitSchema(QString::fromUtf8(schema.readAll())))
                if (!maker.Execute(sql))
                    m_made = maker.LastError();
        } else if (m_made.isEmpty()) {
            m_made = QStringLiteral("no schema.sql");
        }
        SysIni().RunInfo = 0;
        Settings(0, 1, 0);
        OpenDbLan();
    }
    ~LanDb()
    {
        CloseSysDbs();
        Settings(0, 0, 0);
    }
    static QString ShippedSource() { return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/vqLan"); }
    QString path() const { return m_folder.file(QStringLiteral("Data/vqLan.sys")); }
    QString made() const { return m_made; } // empty when the file was made
    db::Connection& Db() { return *gDbLan(); }

    static void Settings(double kind, double mul, double debug)
    {
        SysIni().LanKind = kind;
        SysIni().LanMul = mul;
        SysIni().LanDebug = debug;
    }

    int Count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        return dbtest::Scalar(Db(), QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ") + where)
            .toInt();
    }
    // A caption set with its items (code, title), as the shipped data holds them.
    int AddSet(const QString& code, const QList<QPair<QString, QString>>& items)
    {
        const int id = Count(QStringLiteral("FrmList")) + 100;
        Db().Execute(QStringLiteral("Insert Into FrmList (ID, OrderNo, Code, Name) Values (?,?,?,?)"),
                     QVariantList{id, id, code, code});
        int n = Count(QStringLiteral("FrmDetail")) + 1000;
        for (const auto& it : items) {
            Db().Execute(QStringLiteral("Insert Into FrmDetail (ID, OrderNo, ObjID, Code, Name, Caption, Title) "
                                        "Values (?,?,?,?,?,?,?)"),
                         QVariantList{n, n, id, it.first, it.first, it.first, it.second});
            ++n;
        }
        return id;
    }
    // The Title of an item row of a caption set code.
    QString Title(const QString& setCode, const QString& itemCode)
    {
        db::RecordsetPtr rs = Db().OpenRecordset(
            QStringLiteral("Select D.Title From FrmDetail D, FrmList L Where D.ObjID=L.ID And L.Code=? And D.Code=?"),
            QVariantList{setCode, itemCode});
        if (!rs || rs->Eof())
            return QStringLiteral("<no row>");
        return rs->Text(QStringLiteral("Title"));
    }

private:
    testsupport::ProgramFolder m_folder;
    QString m_made;
};

} // namespace lantest
