// The small services several windows share, on sets of both kinds where a
// set is read: the file-server address of a grid row's file, the grid type
// of a row, the next approval step of a record, the member summary line of
// a member's bill, and scale bar codes split by their mask.
#include "hotel/HotelSupport.h"
#include "bills/record/MemInfoText.h"
#include "bills/record/clsOrder.h"
#include "core/SysParm.h"
#include "goods/rules/ScaleBarCode.h"
#include "grids/GridRowServices.h"
#include "lookup/DataHelp.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "records/FlowNextStep.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrl>

// Runs each shared service against small hand-made data and compares the result with exact
// expected values. The database tests get their connection c from HOTEL_SET, create or clear the
// rows they rely on, then call the service. The calls that open a file address or show a message
// go through scope objects, so the test can count what was opened or told. A _data slot feeds the
// slot of the same name one row at a time, as Qt Test prescribes, so the body runs afresh for each
// row.
class TstSharedServices : public QObject {
    Q_OBJECT

    hoteltest::Sets m_sets;

    // QTest::qFail records the failure but does not leave the calling test, so the false return
    // matters: callers wrap this in QVERIFY, which stops the test there.
    bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
    {
        if (c.Execute(sql, params))
            return true;
        // The location reported is this helper's own, so the SQL text in the message is what tells
        // which statement failed.
        QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
        return false;
    }

private slots:
    void cleanupTestCase() { m_sets.close(); }

    void fileAddress_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("address");
        QTest::newRow("host and port") << "files.local:8080" << "http://files.local:8080/doc/a.pdf";
        QTest::newRow("with the scheme") << "http://files.local" << "http://files.local/doc/a.pdf";
        QTest::newRow("https") << "https://files.local" << "https://files.local/doc/a.pdf";
        QTest::newRow("scheme in capitals") << "HTTP://files.local" << "http://HTTP://files.local/doc/a.pdf";
        QTest::newRow("trailing slash kept") << "files.local/" << "http://files.local//doc/a.pdf";
    }
    void fileAddress()
    {
        QFETCH(QString, server);
        QFETCH(QString, address);
        QCOMPARE(GridFileURL(server, QStringLiteral("doc/a.pdf")), address);
    }

    // The current row's path, name and extension opened on the file server;
    // no current data row, or a column missing, opens nothing.
    void openRowFile()
    {
        QStringList opened;
        WebOpenerScope web([&opened](const QUrl& url) { opened << url.toString(); });
        // The address sits in the shared parameter set, so the old value is kept to be put back at
        // the end.
        const QString serverBefore = ParmSet().ServerHTTP;
        ParmSet().ServerHTTP = QStringLiteral("files.local");
        grid::GridModel g;
        g.SetCols(4);
        g.SetFixedRows(1);
        g.SetRows(3);
        g.SetColKey(1, QStringLiteral("FilePath"));
        g.SetColKey(2, QStringLiteral("FileName"));
        g.SetColKey(3, QStringLiteral("FileExt"));
        const QStringList row{QStringLiteral("合同/2026"), QStringLiteral("HT001"), QStringLiteral("pdf")};
        for (int i = 0; i < 3; ++i)
            g.SetTextMatrix(2, i + 1, row[i]);
        // Row 0 is the fixed heading row, which does not count as a data row.
        g.SetRow(0);
        OpenGridFileURL(g);
        QVERIFY(opened.isEmpty());
        g.SetRow(2);
        OpenGridFileURL(g);
        QCOMPARE(opened.size(), 1);
        // Both sides are compared as QUrl rather than as text, so the Chinese path segment matches
        // whether or not it was written percent-encoded.
        QCOMPARE(QUrl(opened[0]), QUrl::fromUserInput(QStringLiteral("http://files.local/合同/2026/HT001.pdf")));
        // The cell still holds "pdf"; only the column key FileExt is gone. The count staying at 1
        // shows that columns are found by key, not by position.
        g.SetColKey(3, QStringLiteral("Other"));
        OpenGridFileURL(g);
        QCOMPARE(opened.size(), 1);
        ParmSet().ServerHTTP = serverBefore;
    }

    void gridTypeOfRow_data() { dbtest::AddKindRows(); }
    void gridTypeOfRow()
    {
        HOTEL_SET(c);
        // Left unchecked because the table normally does not exist yet; this only clears a
        // leftover that would make the Create fail.
        c->Execute(QStringLiteral("Drop Table Tmp_GroupRows"));
        QVERIFY(exec(*c, QStringLiteral("Create Table Tmp_GroupRows (ID INTEGER, Name VARCHAR(50), GridType INTEGER)")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into Tmp_GroupRows (ID, Name, GridType) Values (7, '华东', 5202)")));
        ui::ScriptedDialogsScope dialogs;
        QCOMPARE(GetGridTypeByID(*c, QStringLiteral("Tmp_GroupRows"), 7), QVariant(qlonglong(5202)));
        // A missing row gives a valid 0 without any message, which callers can tell from the
        // invalid result of a failed read below.
        QCOMPARE(GetGridTypeByID(*c, QStringLiteral("Tmp_GroupRows"), 8), QVariant(qlonglong(0)));
        QVERIFY(dialogs->messages().isEmpty());
        // No record set: an empty result, the reason told.
        QVERIFY(!GetGridTypeByID(*c, QStringLiteral("No_Such_Table"), 7).isValid());
        // A table name with a second statement attached must end like an unknown table. The two
        // messages counted next are one for each of these failed reads.
        QVERIFY(!GetGridTypeByID(*c, QStringLiteral("Tmp_GroupRows; Drop Table Member"), 7).isValid());
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(c->Execute(QStringLiteral("Drop Table Tmp_GroupRows")));
    }

    // Steps 1 辅导员, 2 系主任, 3 校长 of flow 9: no approval gives step 1, a
    // passed step the next, one not passed the same again, the last passed
    // one past the end with no name.
    void nextFlowStep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("approvals"); // "step:result,..."
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("name");
        // The kind is put in front of each row name so that the same case stays distinct for both
        // kinds.
        for (int kind : {db::KindFile, db::KindServer}) {
            const QString k = QString::number(kind);
            QTest::newRow(qPrintable(k + " none")) << kind << "" << 1 << "辅导员";
            QTest::newRow(qPrintable(k + " first passed")) << kind << "1:通过" << 2 << "系主任";
            QTest::newRow(qPrintable(k + " second rejected")) << kind << "1:通过,2:不通过" << 2 << "系主任";
            // Step 2 is inserted first and gets the lower ID. Going by the last inserted row would
            // see step 1 passed and answer 2; the expected 3 shows that the highest step number
            // decides.
            QTest::newRow(qPrintable(k + " rows out of order")) << kind << "2:通过,1:通过" << 3 << "校长";
            QTest::newRow(qPrintable(k + " all passed")) << kind << "1:通过,2:通过,3:通过" << 4 << "";
        }
    }
    void nextFlowStep()
    {
        HOTEL_SET(c);
        QFETCH(QString, approvals);
        QFETCH(int, step);
        QFETCH(QString, name);
        QVERIFY(exec(*c, QStringLiteral("Delete From OA_FlowDetail")));
        // Row 4 gives another flow, 10, a step 1 of its own, so a lookup that ignored the flow
        // could pick up the wrong name.
        QVERIFY(exec(*c, QStringLiteral("Insert Into OA_FlowDetail (ID, ObjID, OrderNo, Code, Name) Values "
                                        "(1, 9, 1, '1', '辅导员'), (2, 9, 2, '2', '系主任'), (3, 9, 3, '3', '校长'), "
                                        "(4, 10, 1, '1', '别的流程')")));
        c->Execute(QStringLiteral("Drop Table Tmp_FlowAuth"));
        QVERIFY(exec(*c, QStringLiteral("Create Table Tmp_FlowAuth (ID INTEGER, ObjID INTEGER, FlowCurNo INTEGER, "
                                        "AuthResult VARCHAR(20))")));
        int id = 0;
        // Each "step:result" part becomes one row of record 5, with IDs counting from 1. Skipping
        // empty parts is needed for the "none" case: an empty string would otherwise yield one
        // empty part, and p[1] would be out of range.
        for (const QString& a : approvals.split(u',', Qt::SkipEmptyParts)) {
            const QStringList p = a.split(u':');
            QVERIFY(exec(*c, QStringLiteral("Insert Into Tmp_FlowAuth (ID, ObjID, FlowCurNo, AuthResult) Values (?, 5, ?, ?)"),
                         {++id, p[0].toInt(), p[1]}));
        }
        // Another record's approvals do not count.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Tmp_FlowAuth (ID, ObjID, FlowCurNo, AuthResult) Values (99, 6, 3, '通过')")));
        long got = 0;
        // Arguments 9 and 5 are the flow and the record. If record 6's passed step 3 were counted,
        // the "none" case would give 4 instead of 1.
        QCOMPARE(GetNextFlowStep(*c, 9, 5, QStringLiteral("Tmp_FlowAuth"), got), name);
        // QCOMPARE wants the same type on both sides, hence the cast to long.
        QCOMPARE(got, long(step));
        // A table that cannot be read: empty.
        QCOMPARE(GetNextFlowStep(*c, 9, 5, QStringLiteral("No_Such_Table"), got), QString());
        QVERIFY(c->Execute(QStringLiteral("Drop Table Tmp_FlowAuth")));
    }

    void memberLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("orderType");
        QTest::addColumn<QString>("line");
        for (int kind : {db::KindFile, db::KindServer}) {
            for (int t : {46, 47})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(t)))
                    << kind << t << "客户：王小明 等级:银卡会员 可用金额:320.5 可用积分:88";
            // 45 and 48 lie directly beside the two types that give a line, so a range widened by
            // one at either end fails here.
            for (int t : {45, 48})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(t))) << kind << t << "";
        }
    }
    void memberLine()
    {
        HOTEL_SET(c);
        QFETCH(int, orderType);
        QFETCH(QString, line);
        // The member row is not removed after the test, so it is deleted first; each data row then
        // inserts ID 7 anew.
        QVERIFY(exec(*c, QStringLiteral("Delete From Member Where ID=7")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into Member (ID, Code, Name, MemGrade, TotalJE, TotalJF) "
                                        "Values (7, 'M7', '王小明', '银卡会员', 320.5, 88)")));
        const db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Member Where ID=7"));
        QVERIFY(rs && !rs->Eof());
        clsOrder order;
        order.SetOrderType(orderType);
        order.Customer = QStringLiteral("王小明");
        // A grade that differs from the record's shows whether the call writes to the order. The
        // name is the same in both places, so the line does not tell which one it was taken from.
        order.MemGrade = QStringLiteral("旧");
        QCOMPARE(GetMemInfoText(order, *rs), line);
        // Building the line also copies the record's grade into the order; when no line is given,
        // the order keeps its old grade.
        QCOMPARE(order.MemGrade, line.isEmpty() ? QStringLiteral("旧") : QStringLiteral("银卡会员"));
    }

    // The examples of the scale bar code: the default mask's code, quantity
    // and money; a code shorter than the mask; money digits in place of the
    // quantity's; a lower-case mask letter ignored.
    void scaleCodes()
    {
        struct Case {
            const char* mask;
            const char* code;
            const char* goods;
            double qty, money;
        };
        // The full code splits as 21, 12345, 00150 and 5, and the digits 00150 read as 1.5. An
        // empty mask takes them as quantity, E as money, while lower-case n still fills its five
        // places but sets neither. The short code 21123 ends inside the goods digits, leaving 123
        // and no amounts.
        const Case cases[] = {
            {"", "2112345001505", "12345", 1.5, 0},
            {"", "21123", "123", 0, 0},
            {"FFWWWWWEEEEEC", "2112345001505", "12345", 0, 1.5},
            {"FFWWWWWnnnnnC", "2112345001505", "12345", 0, 0},
        };
        for (const Case& k : cases) {
            QString goods;
            // Starting from -1 shows that the parser sets both amounts itself, even when the
            // result is 0.
            double qty = -1, money = -1;
            ParseScaleBarCodeByMask(QString::fromLatin1(k.mask), QString::fromLatin1(k.code), goods, qty, money);
            QCOMPARE(goods, QString::fromLatin1(k.goods));
            QCOMPARE(qty, k.qty);
            QCOMPARE(money, k.money);
        }
    }
};

// The guiless main creates only a QCoreApplication, so nothing here may open a real window. The
// moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstSharedServices)

#include "tst_shared_services.moc"
