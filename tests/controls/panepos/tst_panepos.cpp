#include "controls/PanePos.h"
#include "core/ui/WinPos.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/panes/Elastic.h"
#include "PosStoreSupport.h"
#include "TestSupport.h"
#include <QTest>

namespace {


// The stored row as "state width height" ("-" for Null), "<none>" or "<n rows>".
QString row(db::Connection* c, const QString& name)
{
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From RegPostion Where Name =?"), {name});
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    if (rs->RecordCount() != 1)
        return QStringLiteral("<%1 rows>").arg(rs->RecordCount());
    auto n = [&](const char* f) {
        const QString field = QString::fromLatin1(f);
        return rs->IsNull(field) ? QStringLiteral("-") : QString::number(rs->Value(field).toInt());
    };
    return QStringLiteral("%1 %2 %3").arg(n("State"), n("Width"), n("Height"));
}

} // namespace

class TstPanePos : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    testsupport::ProgramFolder m_folder;

#define OPEN_STORE(var) OPEN_POS_STORE(m_scratch, var)

    // A container of two rows and two columns laid out at 6000 x 4000 twips.
    static void shape(panes::ElasticModel& m)
    {
        m.SetGridRows(2);
        m.SetGridCols(2);
        m.SetRowHeight(0, 1200);
        m.SetColWidth(0, 2500);
    }

private slots:
    void cleanup() { ResetPosStore(); }

    // No row yet: the pane keeps its size, the state is 1, nothing is written.
    void firstLoad_data() { dbtest::AddKindRows(); }
    void firstLoad()
    {
        OPEN_STORE(c);
        panes::ElasticModel m;
        shape(m);
        int state = -7;
        RegLoadSaveElasticPos(QStringLiteral("dlgInputExelcTop12"), &m, panes::elcRowHeight, 0, state);
        QCOMPARE(state, 1);
        QCOMPARE(m.RowHeight(0), 1200);
        QCOMPARE(row(c, QStringLiteral("dlgInputExelcTop12")), QStringLiteral("<none>"));
    }

    // Saves and loads across runs (a fresh container each time), on one name.
    void saveThenLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dim");
        QTest::addColumn<int>("saved");     // pane size at the save
        QTest::addColumn<int>("state");     // state given to the save
        QTest::addColumn<QString>("row");   // state width height
        QTest::addColumn<int>("loaded");    // pane size after the load into a fresh container
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "sqlite" : "pg";
            auto add = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(k), QLatin1String(name))));
            };
            add("row height open") << kind << 4 << 1800 << 1 << "1 - 1800" << 1800;
            add("column width open") << kind << 5 << 3300 << 1 << "1 3300 -" << 3300;
            add("collapsed whatever the size") << kind << 4 << 1800 << 0 << "0 - 1800" << 0;
            add("small size stores no size") << kind << 4 << 15 << 1 << "1 - -" << 0;
            add("21 is stored") << kind << 5 << 21 << 1 << "1 21 -" << 21;
        }
    }
    void saveThenLoad()
    {
        QFETCH(int, kind);
        QFETCH(int, dim);
        QFETCH(int, saved);
        QFETCH(int, state);
        QFETCH(QString, row);
        QFETCH(int, loaded);
        db::Connection* c = testsupport::OpenPosStore(m_scratch, kind);
        if (!c && kind == db::KindServer)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(c);
        c->Execute(QStringLiteral("Delete From RegPostion"));
        const QString name = QStringLiteral("frmBrowelcMain3");
        {
            panes::ElasticModel m;
            shape(m);
            m.SetSize(dim, 0, saved);
            RegSaveElasticPos(name, &m, dim, 0, state);
        }
        QCOMPARE(::row(c, name), row);
        panes::ElasticModel fresh;
        shape(fresh);
        int got = -1;
        RegLoadSaveElasticPos(name, &fresh, dim, 0, got);
        QCOMPARE(got, state);
        QCOMPARE(fresh.Size(dim, 0), loaded);
    }

    // A size of 20 or less keeps the stored size; saving again updates the one
    // row; one row carries a height and a width.
    void oneRowManySaves_data() { dbtest::AddKindRows(); }
    void oneRowManySaves()
    {
        OPEN_STORE(c);
        const QString name = QStringLiteral("frmOrderelcBar");
        panes::ElasticModel m;
        shape(m);
        m.SetRowHeight(0, 1600);
        RegSaveElasticPos(name, &m, panes::elcRowHeight, 0, 1);
        m.SetRowHeight(0, 20);
        RegSaveElasticPos(name, &m, panes::elcRowHeight, 0, 0);
        QCOMPARE(row(c, name), QStringLiteral("0 - 1600"));
        m.SetColWidth(1, 2700);
        RegSaveElasticPos(name, &m, panes::elcColWidth, 1, 1);
        QCOMPARE(row(c, name), QStringLiteral("1 2700 1600"));
        m.SetRowHeight(0, 2100);
        RegSaveElasticPos(name, &m, panes::elcRowHeight, 0, 1);
        QCOMPARE(row(c, name), QStringLiteral("1 2700 2100"));

        panes::ElasticModel fresh;
        shape(fresh);
        int state = 0;
        RegLoadSaveElasticPos(name, &fresh, panes::elcColWidth, 1, state);
        QCOMPARE(fresh.ColWidth(1), 2700);
        RegLoadSaveElasticPos(name, &fresh, panes::elcRowHeight, 0, state);
        QCOMPARE(fresh.RowHeight(0), 2100);
        QCOMPARE(state, 1);
    }

    // A name with an apostrophe is a name like any other.
    void nameWithApostrophe_data() { dbtest::AddKindRows(); }
    void nameWithApostrophe()
    {
        OPEN_STORE(c);
        const QString name = QStringLiteral("dlg'QuoteelcTop");
        panes::ElasticModel m;
        shape(m);
        m.SetColWidth(0, 2222);
        RegSaveElasticPos(name, &m, panes::elcColWidth, 0, 1);
        QCOMPARE(row(c, name), QStringLiteral("1 2222 -"));
        panes::ElasticModel fresh;
        shape(fresh);
        int state = 0;
        RegLoadSaveElasticPos(name, &fresh, panes::elcColWidth, 0, state);
        QCOMPARE(fresh.ColWidth(0), 2222);
    }

    // Without a database, or with a bad pane index: a log line, the pane and
    // the stored row unchanged.
    void failuresAreLogged()
    {
        panes::ElasticModel m;
        shape(m);
        int state = 5;
        RegLoadSaveElasticPos(QStringLiteral("frmX"), &m, panes::elcRowHeight, 0, state);
        RegSaveElasticPos(QStringLiteral("frmX"), &m, panes::elcRowHeight, 0, 1);
        QCOMPARE(state, 5);
        QCOMPARE(m.RowHeight(0), 1200);
        QStringList lines = m_folder.logLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(QStringLiteral("RegLoadSaveElasticPos")), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(QStringLiteral("RegSaveElasticPos")), qPrintable(lines[1]));

        db::Connection* c = m_scratch.open(db::KindFile);
        c->Execute(QString::fromLatin1(testsupport::kRegPostionTable));
        SetPosStoreDb(c);
        RegSaveElasticPos(QStringLiteral("frmX"), &m, panes::elcRowHeight, 7, 1);
        QCOMPARE(row(c, QStringLiteral("frmX")), QStringLiteral("<none>"));
        QCOMPARE(m_folder.logLines().size(), 3);
    }
};

QTEST_MAIN(TstPanePos)
#include "tst_panepos.moc"
