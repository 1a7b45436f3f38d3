// Storing the company information of an account set, on both kinds of
// database, without any window.
#include "platform/db/DbFixture.h"
#include "EngineFixture.h"
#include "accounts/OpenSet.h"
#include "accounts/SysInfo.h"
#include <QCoreApplication>

using namespace enginetest;

namespace {
// The table as "ID|OrderNo|Code|Name|Cont|IsOrg" rows by ID.
QStringList table(db::Connection* c)
{
    // A failed read becomes a single marker row, so a comparison with written-out rows shows the
    // failure instead of an empty table.
    QList<SysInfoRow> rows;
    if (!LoadSysInfoRows(c, &rows))
        return {QStringLiteral("<unreadable>")};
    // Sorted here so that the expected rows don't depend on the order in which the loader returns
    // them.
    std::sort(rows.begin(), rows.end(), [](const SysInfoRow& a, const SysInfoRow& b) { return a.ID < b.ID; });
    QStringList out;
    for (const SysInfoRow& r : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(r.ID).arg(r.OrderNo).arg(r.Code, r.Name, r.Cont).arg(r.IsOrg ? 1 : 0);
    return out;
}
// nullopt leaves a field out of the change and the stored value stays. An empty string is a value
// of its own and asks for the field to be emptied, which is how a code gets refused as empty
// below.
SysInfoEdit edit(long id, std::optional<QString> code, std::optional<QString> name, std::optional<QString> cont)
{
    SysInfoEdit e;
    e.ID = id;
    e.Code = code;
    e.Name = name;
    e.Cont = cont;
    return e;
}
} // namespace

class TstCompanyInfo : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Owns the connection that set() hands out as a raw pointer, so that pointer holds until the
    // next set(). Declared after m_scratch, it is destroyed first.
    std::unique_ptr<db::Connection> m_set;

    // A fresh set with two system rows and one of the operator's own.
    db::Connection* set(int kind)
    {
        m_set = m_scratch.make(kind);
        db::Connection* c = m_set.get();
        if (!c)
            return nullptr;
        // The chain stops at the first statement that fails, and the caller then gets nullptr. The
        // own row has ID 7 and OrderNo 9, leaving gaps, so numbering by row count would differ
        // from numbering after the largest value.
        const bool made = c->Execute(QStringLiteral("Create Table Sys_Info (ID INTEGER, OrderNo INTEGER, Code VARCHAR(50), "
                                                    "Name VARCHAR(100), Cont TEXT, IsOrg BIT DEFAULT 0)")) &&
                          c->Execute(QStringLiteral("Insert Into Sys_Info Values (1, 1, 'CorpName', '单位名称', '旧公司', 1)")) &&
                          c->Execute(QStringLiteral("Insert Into Sys_Info Values (2, 2, 'CorpTel', '联系电话', '', 1)")) &&
                          c->Execute(QStringLiteral("Insert Into Sys_Info Values (7, 9, 'Own', '自定义', 'x', 0)"));
        return made ? c : nullptr;
    }

private slots:
    void storesEditsAdditionsAndDeletions_data() { dbtest::AddKindRows(); }
    void storesEditsAdditionsAndDeletions()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        db::Connection* c = set(kind);
        QVERIFY(c);
        SysInfoChanges ch;
        // The first edit touches the content alone and has a quote in it, which must arrive
        // unchanged. The second passes the system code CorpTel as it already stands, and that
        // doesn't count as changing it.
        ch.edits << edit(1, std::nullopt, std::nullopt, QStringLiteral("新公司 O'Brien"))
                 << edit(2, QStringLiteral("CorpTel"), QStringLiteral("电话"), QStringLiteral("010-1"));
        // The blanks around Bank2 are cut before storing. Note has null name and content, which
        // read back as empty texts.
        ch.added << SysInfoNew{QStringLiteral(" Bank2 "), QStringLiteral("第二银行"), QStringLiteral("工行")}
                 << SysInfoNew{QStringLiteral("Note"), QString(), QString()};
        ch.deleted << 7;
        QList<long> ids;
        const Result r = SaveSysInfo(c, ch, &ids);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Row 7 goes in this same save, yet the new rows count on from it: IDs 8 and 9, OrderNo 10
        // and 11. The IDs come back in the order of the additions.
        QCOMPARE(ids, (QList<long>{8, 9}));
        QCOMPARE(table(c), (QStringList{"1|1|CorpName|单位名称|新公司 O'Brien|1", "2|2|CorpTel|电话|010-1|1",
                                        "8|10|Bank2|第二银行|工行|0", "9|11|Note|||0"}));
        QCOMPARE(SysInfoValue(c, QStringLiteral("CorpName")), QStringLiteral("新公司 O'Brien"));
        // Nothing to store is a success that changes nothing.
        QVERIFY(SaveSysInfo(c, SysInfoChanges()).ok);
        QCOMPARE(table(c).size(), 4);
    }

    // Each refusal names what is wrong and stores none of the other changes.
    void refusalsStoreNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("reason");
        // The number after the kind selects the case in the switch of the test, so both lists must
        // stay in step.
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::newRow(k + " system row deleted") << kind << 0 << "[单位名称]是系统数据，不能删除！";
            QTest::newRow(k + " system code changed") << kind << 1 << "[联系电话]是系统数据，编码不能修改！";
            QTest::newRow(k + " new row without code") << kind << 2 << "新增参数[备注]的编码不能为空！";
            QTest::newRow(k + " code taken, other case") << kind << 3 << "编码[corpname]已经存在，请输入其他编码！";
            QTest::newRow(k + " own code emptied") << kind << 4 << "[自定义]的编码不能为空！";
            QTest::newRow(k + " two new rows alike") << kind << 5 << "编码[n]已经存在，请输入其他编码！";
            QTest::newRow(k + " row gone meanwhile") << kind << 6 << "参数[5]已经不存在，请取消后重新打开！";
            QTest::newRow(k + " own row takes a code") << kind << 7 << "编码[CorpTel]已经存在，请输入其他编码！";
        }
    }
    void refusalsStoreNothing()
    {
        QFETCH(int, kind);
        QFETCH(int, what);
        QFETCH(QString, reason);
        SKIP_WITHOUT_SERVER(kind);
        db::Connection* c = set(kind);
        QVERIFY(c);
        const QStringList before = table(c);
        SysInfoChanges ch;
        // A change that would be stored if the rest were sound.
        ch.edits << edit(7, std::nullopt, std::nullopt, QStringLiteral("changed"));
        // Cases 4 and 7 spoil the sound edit itself; the others put a second change beside it. In
        // either form, row 7 must still hold "x" afterwards.
        switch (what) {
        case 0: ch.deleted << 1; break;
        case 1: ch.edits << edit(2, QStringLiteral("Tel"), std::nullopt, std::nullopt); break;
        // A code of blanks alone counts as empty, and the message takes the row's name because
        // there is no code to show.
        case 2: ch.added << SysInfoNew{QStringLiteral("  "), QStringLiteral("备注"), QStringLiteral("x")}; break;
        // Codes are compared without regard to case, so corpname collides with the stored
        // CorpName. The message quotes the code as entered.
        case 3: ch.added << SysInfoNew{QStringLiteral("corpname"), QString(), QString()}; break;
        case 4: ch.edits.first().Code = QString(); break;
        // Neither code is in the table; the new rows collide with each other, and the message
        // quotes the second one.
        case 5: ch.added << SysInfoNew{QStringLiteral("N"), {}, {}} << SysInfoNew{QStringLiteral("n"), {}, {}}; break;
        // No stored row has ID 5, so the message can give just the number.
        case 6: ch.edits << edit(5, std::nullopt, QStringLiteral("x"), std::nullopt); break;
        case 7: ch.edits.first().Code = QStringLiteral("CorpTel"); break;
        }
        const Result r = SaveSysInfo(c, ch);
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, reason);
        QCOMPARE(table(c), before);
    }

    // A statement the database refuses half way takes the earlier ones back.
    void aFailingStatementTakesTheWholeSaveBack()
    {
        db::Connection* c = set(db::KindFile);
        QVERIFY(c);
        const QStringList before = table(c);
        // The trigger uses SQLite syntax, hence the file database alone. It refuses inserts but
        // lets the deletion and the edit through, so only undoing those two can bring the table
        // back to its earlier rows.
        EXEC_ON(c, QStringLiteral("Create Trigger NoNew Before Insert On Sys_Info Begin Select Raise(Abort, 'refused'); End"));
        SysInfoChanges ch;
        ch.deleted << 7;
        ch.edits << edit(1, std::nullopt, std::nullopt, QStringLiteral("新"));
        ch.added << SysInfoNew{QStringLiteral("X"), {}, {}};
        const Result r = SaveSysInfo(c, ch);
        QVERIFY(!r.ok);
        // The reason passes on the database's own text.
        QVERIFY2(r.reason.contains(QStringLiteral("refused")), qPrintable(r.reason));
        QCOMPARE(table(c), before);
    }

    void withoutAnOpenSet()
    {
        QList<SysInfoRow> rows;
        const Result r = LoadSysInfoRows(nullptr, &rows);
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, NoOpenSetText());
        // The change has to hold something, since an empty one is a success on an open set.
        SysInfoChanges ch;
        ch.deleted << 1;
        QCOMPARE(SaveSysInfo(nullptr, ch).reason, NoOpenSetText());
        QCOMPARE(SysInfoValue(nullptr, QStringLiteral("CorpName")), QString());
    }
};

// Runs with a core application and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TstCompanyInfo)
#include "tst_companyinfo.moc"
