// The project commands of the finder's approval list, on both kinds of set:
// a decision written into the document and its register row together or not
// at all (a row gone, a refused update, a table name that is no name), the
// settlement check of the required documents, and the settlement itself.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/FindSettle.h"
#include "core/SysDb.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>

using namespace billtest;

namespace {

// The tables the database cases insert into or have changed by the calls under test. Each of those
// cases hands this list to OPEN_REUSED_BILL_SET, so a case that starts writing to another table
// has to extend it.
const QStringList kTouched{QStringLiteral("HT_Auth"), QStringLiteral("HT_File"), QStringLiteral("HTB")};

// Seeds one document (HT_File row 7) and the register row 3 that points at it through OrderID and
// TableName. decision() uses the same two IDs, so change them together. The && skips the second
// insert when the first fails.
bool storeDocument()
{
    return Exec(QStringLiteral("Insert Into HT_File (ID, Code, Name) Values (7, 'D7', '图纸')")) &&
           Exec(QStringLiteral("Insert Into HT_Auth (ID, OrderID, OrderType, OrderCaption, TableName, HTCode) "
                               "Values (3, 7, 4200, '图纸', 'HT_File', 'XM1')"));
}

AuthDecision decision()
{
    AuthDecision d;
    d.tableName = QStringLiteral("HT_File");
    d.orderID = 7;
    d.authID = 3;
    // Pasted unescaped into SQL, this text would end its literal after 同意 and go on as a second
    // statement. The cases expect it back from both rows character for character.
    d.result = QStringLiteral("同意'); Delete From HTB; --");
    d.man = QStringLiteral("Admin");
    d.date = QStringLiteral("2026-04-02");
    return d;
}

} // namespace

class TstFindSettle : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_shell = std::make_unique<ui::RecordingShellScope>();
    }
    void cleanupTestCase()
    {
        // The session is reset while the shell and program folder still exist; those two then go
        // in the reverse order of their creation.
        CurrentSession().Reset();
        m_shell.reset();
        m_prog.reset();
    }
    // Qt Test runs this after each data row, also after a failed one, so the next row starts with
    // the previous set closed.
    void cleanup() { CloseDbAdo(); }

    void decisionWritesBoth_data() { dbtest::AddKindRows(); }
    void decisionWritesBoth()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        QVERIFY(storeDocument());
        const Result r = SaveAuthDecision(Db(), decision());
        QVERIFY2(r.ok, qPrintable(r.reason));
        // The quote in the decision is a value like any other.
        QCOMPARE(Value(QStringLiteral("HT_File"), QStringLiteral("AuthResult"), QStringLiteral("ID = 7")), decision().result);
        QCOMPARE(Value(QStringLiteral("HT_File"), QStringLiteral("AuthMan"), QStringLiteral("ID = 7")), QStringLiteral("Admin"));
        // Only the leading day is compared, so a stored value that carries a time after the date
        // passes too.
        QVERIFY(Value(QStringLiteral("HT_File"), QStringLiteral("AuthDate"), QStringLiteral("ID = 7")).startsWith(
            QStringLiteral("2026-04-02")));
        QCOMPARE(Value(QStringLiteral("HT_Auth"), QStringLiteral("AuthResult"), QStringLiteral("ID = 3")), decision().result);
        QVERIFY(Value(QStringLiteral("HT_Auth"), QStringLiteral("AuthDate"), QStringLiteral("ID = 3")).startsWith(
            QStringLiteral("2026-04-02")));
    }

    // Each way the decision cannot be written leaves both rows as they were.
    void decisionFailsWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        // Five failures on two kinds of set give ten rows. The kind is cast to int because the
        // column is declared as int and QFETCH needs the same type.
        for (const auto& [kind, name] : {std::pair{int(db::KindFile), "file"}, std::pair{int(db::KindServer), "server"}}) {
            const QString n = QLatin1String(name);
            QTest::newRow(qPrintable(QStringLiteral("register row gone-") + n)) << kind << "register" << "HT_Auth";
            QTest::newRow(qPrintable(QStringLiteral("document gone-") + n)) << kind << "document" << "HT_File";
            QTest::newRow(qPrintable(QStringLiteral("register refuses-") + n)) << kind << "refused" << "injected failure";
            QTest::newRow(qPrintable(QStringLiteral("no table name-") + n)) << kind << "name" << "表名";
            QTest::newRow(qPrintable(QStringLiteral("no date-") + n)) << kind << "date" << "日期";
        }
    }
    void decisionFailsWhole()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(QString, reason);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        QVERIFY(storeDocument());
        AuthDecision d = decision();
        // Each branch spoils exactly one thing and leaves the rest valid. With authID 99, for
        // example, document 7 still exists and could be updated, so the unchanged snapshot shows
        // that no half of the decision stays behind.
        if (how == QLatin1String("register"))
            d.authID = 99;
        else if (how == QLatin1String("document"))
            d.orderID = 99;
        else if (how == QLatin1String("refused"))
            QVERIFY(FailWritesOf(QStringLiteral("HT_Auth")));
        else if (how == QLatin1String("name"))
            d.tableName = QStringLiteral("HT_File Set Name = 'x' --");
        else
            d.date = QStringLiteral("明天");
        // Taken after the failure is set up and directly before the save, so any difference later
        // comes from SaveAuthDecision alone.
        const QStringList before = Snapshot({QStringLiteral("HT_File"), QStringLiteral("HT_Auth")});
        const Result r = SaveAuthDecision(Db(), d);
        // Lifted before the result is checked: a failing QVERIFY returns from the function at once
        // and would skip this step.
        if (how == QLatin1String("refused"))
            QVERIFY(StopFailing(QStringLiteral("HT_Auth")));
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        QCOMPARE(Snapshot({QStringLiteral("HT_File"), QStringLiteral("HT_Auth")}), before);
    }

    // The documents a project requires, by kind of project.
    void settlementCheck_data()
    {
        QTest::addColumn<QString>("projectType");
        QTest::addColumn<QStringList>("rows");  // "NeedAuth|OrderCaption|AuthResult" each
        QTest::addColumn<QString>("blocked");   // the caption named, empty: settles
        const QString agreed = QStringLiteral("1|图纸|同意");
        QTest::newRow("all agreed") << "" << QStringList{agreed, QStringLiteral("0|备忘|")} << "";
        // Two required documents lack agreement here, and the reason has to name the first in list
        // order, 合同 and not 发票.
        QTest::newRow("not agreed blocks") << "" << QStringList{agreed, QStringLiteral("1|合同|不同意"),
                                                               QStringLiteral("1|发票|")}
                                           << "合同";
        // The trailing space makes this a different text from 同意, so the document still blocks.
        QTest::newRow("agreed is exact") << "" << QStringList{QStringLiteral("1|合同|同意 ")} << "合同";
        // The undecided 罐清洗 row is marked as required, yet the project type 管线 exempts it; the 储罐
        // rows below check the opposite pairing.
        QTest::newRow("pipeline needs no tank cleaning") << "管线" << QStringList{QStringLiteral("1|罐清洗|"), agreed} << "";
        QTest::newRow("pipeline needs its sheet") << "管线" << QStringList{QStringLiteral("1|管线表|")} << "管线表";
        QTest::newRow("others need no pipeline sheet") << "储罐" << QStringList{QStringLiteral("1|管线表|")} << "";
        QTest::newRow("others need tank cleaning") << "储罐" << QStringList{QStringLiteral("1|罐清洗|")} << "罐清洗";
        // An empty NeedAuth counts as required, unlike the "0" of the first row, so the missing
        // decision blocks.
        QTest::newRow("no requirement set") << "" << QStringList{QStringLiteral("|图纸|")} << "图纸";
    }
    void settlementCheck()
    {
        QFETCH(QString, projectType);
        QFETCH(QStringList, rows);
        QFETCH(QString, blocked);
        QList<SettleRow> list;
        for (const QString& r : rows) {
            // split keeps empty parts, so "1|发票|" yields three fields with an empty result. A row
            // text needs both bars, or the indexing below runs past the list.
            const QStringList f = r.split(QLatin1Char('|'));
            list << SettleRow{f[0], f[1], f[2]};
        }
        const Result r = CheckSettlement(list, projectType);
        QCOMPARE(r.ok, blocked.isEmpty());
        // The caption must open the reason in brackets, such as "[合同]"; finding it somewhere later
        // in the text is not enough.
        if (!blocked.isEmpty())
            QVERIFY2(r.reason.startsWith(QStringLiteral("[") + blocked + QStringLiteral("]")), qPrintable(r.reason));
    }

    void settleProject_data() { dbtest::AddKindRows(); }
    void settleProject()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        // The doubled quote is SQL escaping: the stored code is XM'1, which the next call passes
        // in its plain form.
        QVERIFY(Exec(QStringLiteral("Insert Into HTB (ID, Code, Name) Values (1, 'XM''1', '一号工程')")));
        QVERIFY(SettleProject(Db(), QStringLiteral("XM'1")).ok);
        QCOMPARE(Value(QStringLiteral("HTB"), QStringLiteral("WGState"), QStringLiteral("ID = 1")), QStringLiteral("完工"));
        // No project has this code. An update that matches no row must come back as a failure
        // naming the code, not as a settlement.
        const Result r = SettleProject(Db(), QStringLiteral("XM2"));
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QStringLiteral("XM2")), qPrintable(r.reason));
    }
};

int main(int argc, char** argv)
{
    // The application object has to exist before the tests run and outlive them.
    QCoreApplication app(argc, argv);
    TstFindSettle t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_find_settle.moc"
