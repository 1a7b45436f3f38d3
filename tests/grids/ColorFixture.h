#pragma once
// A set of either kind with a colour table of the product: the settings
// store in a scratch file, SysInfo.ini of a scratch program folder, and the
// colour rows 1 .. 3 of owner 5 (plus a row of another owner).
#include "TestSupport.h"
#include "GridFixture.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "grids/GridColor.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Registry.h"
#include <QTest>

namespace colortest {

struct Row {
    int id;
    int level;
    QString name1, name;
    qint64 fore, back; // as stored
};

inline QList<Row> Rows()
{
    return {{1, 0, QStringLiteral("单据"), QString(), 0, 16777215},
            {2, 1, QStringLiteral("单据"), QStringLiteral("作废单据"), 255, 16777215},
            {3, 1, QStringLiteral("单据"), QStringLiteral("已审核单据"), 32768, -2147483643}}; // the window background
}

// The program folder, settings store and product parameters of one test.
class Env {
public:
    Env() : m_folder(false)
    {
        rt::reg::SetStoreFile(m_home.filePath(QStringLiteral("registry.ini")));
        ResetSettingsStore();
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        SoftParm().TableColor = QStringLiteral("Sys_Color");
        SoftParm().ColorObjID = 5;
        gIniSys().SpecifyIni(m_folder.file(QStringLiteral("SysInfo.ini")));
        ClearRowColors();
    }
    ~Env()
    {
        ClearRowColors();
        CurrentSession().Reset();
        SoftParm().TableColor.clear();
        SoftParm().ColorObjID = 0;
        ResetSettingsStore();
    }
    testsupport::ProgramFolder& folder() { return m_folder; }

    // A fresh set of the kind with the colour table, made the open set.
    db::Connection* openSet(int kind)
    {
        auto c = m_scratch.make(kind);
        if (!c)
            return nullptr;
        db::Connection* raw = c.get();
        CurrentSession().DbRef() = std::move(c);
        if (!raw->Execute(QStringLiteral("CREATE TABLE Sys_Color (ID INTEGER, ObjID INTEGER, Name1 VARCHAR(50), Name VARCHAR(100), "
                                         "RowOutlineLevel INTEGER, ForeColor INTEGER, BackColor INTEGER, OrderNo INTEGER)"))) {
            QTest::qFail(qPrintable(raw->LastError()), __FILE__, __LINE__);
            return nullptr;
        }
        int order = 0;
        for (const Row& r : Rows())
            insert(raw, r, 5, ++order);
        insert(raw, {1, 0, QStringLiteral("别的"), QStringLiteral("x"), 7, 7}, 6, 0); // another owner
        return raw;
    }
    static void insert(db::Connection* c, const Row& r, int objID, int order)
    {
        QVERIFY2(c->Execute(QStringLiteral("INSERT INTO Sys_Color VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            QVariantList{r.id, objID, r.name1, r.name, r.level, r.fore, r.back, order}),
                 qPrintable(c->LastError()));
    }
    // (ID, ObjID) -> (ForeColor, BackColor) of the table.
    static QMap<QPair<int, int>, QPair<qint64, qint64>> Table(db::Connection* c)
    {
        QMap<QPair<int, int>, QPair<qint64, qint64>> out;
        auto rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Color"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            out.insert({rs->Value(QStringLiteral("ID")).toInt(), rs->Value(QStringLiteral("ObjID")).toInt()},
                       {rs->Value(QStringLiteral("ForeColor")).toLongLong(), rs->Value(QStringLiteral("BackColor")).toLongLong()});
        return out;
    }

private:
    QTemporaryDir m_home;
    testsupport::ProgramFolder m_folder;
    dbtest::Scratch m_scratch;
};

} // namespace colortest
