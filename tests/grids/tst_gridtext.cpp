// The display text of a record from a grid definition: which columns are
// listed, dates, missing fields, and the cases that give nothing.
#include "TestSupport.h"
#include "grids/GridDisp.h"
#include "grids/GridText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include <QTest>

// Stores a grid definition in a scratch database, reads it into the cache under type 12, then
// compares the text GetTextFromRs builds from a detached record. The call takes no connection, so
// the definition has to be in the cache first. That cache outlives a test function, hence the
// reset in cleanup.
class TstGridText : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void cleanup() { ResetGridDisps(); }

    void listedColumns()
    {
        db::Connection* c = m_scratch.open(db::KindFile);
        QVERIFY(c);
        // KEY is an SQL keyword, so that column name is quoted.
        QVERIFY(c->Execute("CREATE TABLE GridDisp (GridType INTEGER, OrderNo INTEGER, \"Key\" VARCHAR(50), Caption VARCHAR(50), "
                           "Width INTEGER, DataType INTEGER, Alignment INTEGER, Format VARCHAR(20), IsHidden VARCHAR(5), "
                           "SqlNo INTEGER, SQLFlag INTEGER)"));
        QVERIFY(c->Execute("INSERT INTO GridDisp VALUES "
                           "(12, 1, 'Code', '编号', 900, 0, 0, '', 'False', 0, 0),"
                           "(12, 2, 'GroupName', '分组', 900, 0, 0, '', 'False', 0, 0),"
                           "(12, 3, 'Secret', '密', 900, 0, 0, '', 'True', 0, 0),"
                           "(12, 4, 'Age', '年龄', 900, 0, 0, '', 'False', 0, 0),"
                           "(12, 5, 'age2', '岁', 900, 0, 0, '', 'False', 0, 0),"
                           "(12, 6, 'BirthDay', '生日', 900, 7, 0, '', 'False', 0, 0),"
                           "(12, 7, 'Missing', '无', 900, 0, 0, '', 'False', 0, 0),"
                           "(12, 8, 'Name', '名称', 900, 0, 0, '', 'False', 0, 0),"
                           "(12, 9, 'Last', '末', 900, 0, 0, '', 'False', 0, 0)"));
        auto disp = std::make_shared<clsGridDisp>();
        QVERIFY(disp->CreatePageEx(c, 12));
        // Starts from an emptied cache, so type 12 is its sole entry and 99 further down is sure
        // to miss.
        ResetGridDisps().Add(disp, clsGridDisps::KeyOf(12));

        // Has no Missing field, though the definition lists one: such a column must give no line
        // at all.
        auto rs = db::Recordset::CreateDetached({{"Code", db::adVarWChar}, {"GroupName", db::adVarWChar},
                                                 {"Secret", db::adVarWChar}, {"Age", db::adVarWChar},
                                                 {"age2", db::adVarWChar}, {"BirthDay", db::adDate},
                                                 {"Name", db::adVarWChar}, {"Last", db::adVarWChar}});
        QVERIFY(!GetTextFromRs(12, *rs, 0).isValid()); // no row
        // No Update follows, so the text is read from the row still being added. Name is left
        // unset and must still give its caption with an empty value.
        rs->AddNew();
        rs->SetValue("Code", "A1");
        rs->SetValue("GroupName", "g");
        rs->SetValue("Secret", "s");
        rs->SetValue("Age", "30");
        rs->SetValue("age2", "31");
        rs->SetValue("BirthDay", QDateTime(QDate(1990, 5, 6), QTime(13, 0)));
        rs->SetValue("Last", "z");
        // BirthDay loses its 13:00. GroupName, Age and Last are visible and filled, yet expected
        // to be absent.
        QCOMPARE(GetTextFromRs(12, *rs, 0).toString(),
                 QStringLiteral("编号: A1\r\n岁: 31\r\n生日: 1990-05-06\r\n名称: \r\n"));
        // With 1 as the last argument the hidden Secret joins in at its OrderNo place, between 编号
        // and 岁.
        QCOMPARE(GetTextFromRs(12, *rs, 1).toString(),
                 QStringLiteral("编号: A1\r\n密: s\r\n岁: 31\r\n生日: 1990-05-06\r\n名称: \r\n"));
        QVERIFY(!GetTextFromRs(0, *rs, 0).isValid());
        // Created before the next call so that its log line lands here; the call with type 0 is
        // not covered by the count.
        testsupport::ProgramFolder folder;
        QVERIFY(!GetTextFromRs(99, *rs, 0).isValid()); // not in the cache: logged
        QCOMPARE(folder.logLines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstGridText)
#include "tst_gridtext.moc"
