// The goods form's edit, delete and synchronisation commands on both kinds:
// the rights of each step, the questions and their answers, the record
// input form (a fake editor, and the stand-in until it is built) and what
// reaches the set.
#include "rules/tst_mtllookup_set.h"
#include "PermSupport.h"
#include "TestSupport.h"
#include "core/NotBuilt.h"
#include "goods/forms/GoodsEditCommands.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QTest>

namespace {

// Runs on the global connection, so a set must be open first. Each row comes back as one string
// with its columns joined by "|", as in "旧衬衫|件".
QStringList rows(const QString& sql) { return dbtest::Rows(*gDbAdo(), sql); }

// T01 has a stock line and so counts as in use; T02 has none. The stock line differs from the
// goods in both name (旧衬衫 against 衬衫) and unit (箱 against 件), so a write to either column shows in
// the result. The IDs lie above 9000, which the queries below use to pick out these goods.
const QStringList kSet{
    QStringLiteral("INSERT INTO Pub_CJB (ID, GroupID, Code, Name, Unit) VALUES "
                   "(9001, 0, 'T01', '衬衫', '件'), (9002, 0, 'T02', '纽扣', '个')"),
    QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, IOType) VALUES "
                   "(9101, 'RK01', '总仓', 'T01', '旧衬衫', '箱', 10, 1)"),
};

const QString kInUse = QStringLiteral("该商品已经有出入库记录，不能再修改商品信息,修改后库存汇总将会产生问题！\r"
                                      "如果一定要修改该商品信息系统建议删除出入库资料中有关该商品资料信息再出库！\r"
                                      "管理员权限将可以对此修改，一定要修改该商品资料吗？");
const QString kNoRight = QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！");
const QString kNoAudit =
    QStringLiteral("您需要商品资料审核权限，才能执行此操作！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！");

// The command ID the rights are granted under and the commands are called with; one edit row
// passes 0 instead.
constexpr long kMsg = 1245;

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// _data. The tests share global state: the connection, the record editor and the user's rights.
// What a test sets there lasts until cleanup() resets it.
class TstGoodsEdit : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_shell = std::make_unique<ui::RecordingShellScope>();
    }
    // Undoes initTestCase() in reverse order, with the connection dropped first, before the shell
    // recorder and the folder go.
    void cleanupTestCase()
    {
        gDbAdoRef().reset();
        m_shell.reset();
        m_folder.reset();
    }
    // Runs after every data row, including a failed one, where QCOMPARE has left the test function
    // early. Resets placed at the end of a test would be skipped then.
    void cleanup()
    {
        // The editor installed by edit() captures locals by reference, so it must not outlive the
        // row that set it.
        SetGoodsRecordEditor({});
        UserPerms().Clear();
        // Tests that grant nothing, such as editRefusedOrNotBuilt(), run with no rights and user
        // ID 0, and expect the commands to pass their right checks in that state. A user left over
        // from an earlier row would change their outcome.
        UserPerms().SetPermUserID(0);
        gDbAdoRef().reset();
    }

    // The edit: rights, the question for goods in use, the input form; the
    // new name reaches the lines of goods in use only after every yes.
    void edit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<long>("msgID");
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("editorAsked");
        QTest::addColumn<bool>("written");
        const QList<int> all{1, 2, 3, 4, 5, 6, 7};
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
            QTest::newRow(qPrintable(k + "not in use: no question")) << kind << "T02" << kMsg << all << QList<int>{}
                                                                     << QStringList{} << true << true;
            // Refused before the input form. T02 is not in use, so no question is expected and no
            // answer is queued.
            QTest::newRow(qPrintable(k + "no modify right")) << kind << "T02" << kMsg << QList<int>{1, 2, 4, 5} << QList<int>{}
                                                             << QStringList{kNoRight} << false << false;
            QTest::newRow(qPrintable(k + "in use, OK")) << kind << "T01" << kMsg << all << QList<int>{ui::vbOK}
                                                        << QStringList{kInUse} << true << true;
            QTest::newRow(qPrintable(k + "in use, cancelled")) << kind << "T01" << kMsg << all << QList<int>{ui::vbCancel}
                                                               << QStringList{kInUse} << false << false;
            // The audit right is checked only after the question is answered with OK, hence two
            // messages in this order.
            QTest::newRow(qPrintable(k + "in use, no audit right")) << kind << "T01" << kMsg << QList<int>{1, 2, 3, 4}
                                                                    << QList<int>{ui::vbOK} << QStringList{kInUse, kNoAudit}
                                                                    << false << false;
            // Same rights and answer as the row above, but with command ID 0 the audit refusal
            // does not come and the change is written.
            QTest::newRow(qPrintable(k + "in use, no audit right, no command")) << kind << "T01" << 0L << QList<int>{1, 2, 3, 4}
                                                                                << QList<int>{ui::vbOK} << QStringList{kInUse}
                                                                                << true << true;
        }
    }
    void edit()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(long, msgID);
        QFETCH(QList<int>, rights);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, messages);
        QFETCH(bool, editorAsked);
        QFETCH(bool, written);
        OPEN_SET(m_scratch, kind, kSet);
        // Rights are always granted under kMsg, even in the row that calls the command with ID 0.
        testsupport::GrantOpers(7, kMsg, rights);
        bool asked = false;
        SetGoodsRecordEditor([&](const clsMtl& g, long id, QWidget*) -> std::optional<clsMtl> {
            asked = true;
            // On failure QCOMPARE executes a plain return, which would not compile in a lambda
            // returning an optional. The inner void lambda takes that return; the failure is still
            // recorded and the editor carries on.
            [&] { QCOMPARE(id, msgID); }();
            clsMtl edited = g;
            edited.Name = QStringLiteral("新名");
            return edited;
        });
        ui::ScriptedDialogsScope dialogs;
        // Answers are queued before the call, because the command asks its questions while it
        // runs.
        for (int a : answers)
            dialogs->QueueMsgResult(a);
        QCOMPARE(ProcEditMtl(CurrentSession(), nullptr, {code}, msgID), written);
        // the refusal of a right names the user before the text
        QCOMPARE(dialogs->messages().size(), messages.size());
        // The size comparison above leaves the test on a mismatch, so the index stays within both
        // lists.
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(dialogs->messages()[i].contains(messages[i]), qPrintable(dialogs->messages()[i]));
        QCOMPARE(asked, editorAsked);
        // Without a write the name must still be the one from the set: a cancelled T01 gives 衬衫, a
        // refused T02 gives 纽扣.
        QCOMPARE(rows(QStringLiteral("Select Name From Pub_CJB Where Code = '") + code + u'\''),
                 QStringList{written ? QStringLiteral("新名") : code == u"T01" ? QStringLiteral("衬衫") : QStringLiteral("纽扣")});
        // Only T01 has a stock line. It takes the new name although its old one, 旧衬衫, never
        // matched the goods name 衬衫, so an update that looked for the old goods name would fail
        // here.
        if (code == u"T01")
            QCOMPARE(rows(QStringLiteral("Select CLName From JXC_IOCKCJB Where ID = 9101")),
                     QStringList{written ? QStringLiteral("新名") : QStringLiteral("旧衬衫")});
    }

    // A refused change is told with its reason; an input form closed without
    // OK, and the stand-in of the input form, change nothing.
    void editRefusedOrNotBuilt_data() { dbtest::AddKindRows(); }
    // Three attempts on one open set, each in its own block so that its dialog scope starts with
    // an empty message list. The final comparison covers all three.
    void editRefusedOrNotBuilt()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, kSet);
        const QStringList before = rows(QStringLiteral("Select ID, Code, Name From Pub_CJB Where ID > 9000 Order By ID"));
        {
            // Changes the code, not the name. T01 is in use, so the question must be answered with
            // OK before the refusal of the new code can appear.
            SetGoodsRecordEditor([](const clsMtl& g, long, QWidget*) -> std::optional<clsMtl> {
                clsMtl edited = g;
                edited.Code = QStringLiteral("N01");
                return edited;
            });
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueMsgResult(ui::vbOK);
            QVERIFY(!ProcEditMtl(CurrentSession(), nullptr, {QStringLiteral("T01")}, kMsg));
            QCOMPARE(dialogs->messages(), (QStringList{kInUse, QStringLiteral("商品[T01]已经有出入库或订单记录，不能修改商品编码！")}));
        }
        {
            // An empty optional stands for a form closed without OK. T02 raises no question, so
            // the message list must stay empty.
            SetGoodsRecordEditor([](const clsMtl&, long, QWidget*) { return std::optional<clsMtl>(); });
            ui::ScriptedDialogsScope dialogs;
            QVERIFY(!ProcEditMtl(CurrentSession(), nullptr, {QStringLiteral("T02")}, kMsg));
            QVERIFY(dialogs->messages().isEmpty());
        }
        {
            SetGoodsRecordEditor({});
            ui::ScriptedDialogsScope dialogs;
            QVERIFY(!ProcEditMtl(CurrentSession(), nullptr, {QStringLiteral("T02")}, kMsg));
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY2(dialogs->messages().first().endsWith(QStringLiteral("功能模块尚未构建。")), qPrintable(dialogs->messages().first()));
        }
        QCOMPARE(rows(QStringLiteral("Select ID, Code, Name From Pub_CJB Where ID > 9000 Order By ID")), before);
    }

    // The delete: its right, the question listing the goods, the refusal of
    // goods in use.
    void remove_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("rights");
        // 0 means that no answer is queued, for rows that end before the question.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QStringList>("left");
        const QList<int> all{1, 2, 3, 4, 5, 6, 7};
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
            QTest::newRow(qPrintable(k + "yes")) << kind << QStringList{"T02"} << all << int(ui::vbYes) << 1 << QStringList{"T01"};
            QTest::newRow(qPrintable(k + "no")) << kind << QStringList{"T02"} << all << int(ui::vbNo) << 1 << QStringList{"T01", "T02"};
            QTest::newRow(qPrintable(k + "no delete right")) << kind << QStringList{"T02"} << QList<int>{1, 2, 3} << 0 << 1
                                                             << QStringList{"T01", "T02"};
            // T02 alone could be deleted, but it stays because T01 in the same selection is in
            // use: the delete takes all or nothing. The second message is the refusal after the
            // yes.
            QTest::newRow(qPrintable(k + "one in use")) << kind << QStringList{"T02", "T01"} << all << int(ui::vbYes) << 2
                                                        << QStringList{"T01", "T02"};
            QTest::newRow(qPrintable(k + "nothing selected")) << kind << QStringList{} << all << 0 << 1
                                                              << QStringList{"T01", "T02"};
        }
    }
    void remove()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, rights);
        QFETCH(int, answer);
        QFETCH(int, messages);
        QFETCH(QStringList, left);
        OPEN_SET(m_scratch, kind, kSet);
        testsupport::GrantOpers(7, kMsg, rights);
        ui::ScriptedDialogsScope dialogs;
        if (answer)
            dialogs->QueueMsgResult(answer);
        // Success is read from the expected remainder: only the "yes" row leaves a single code, so
        // only there must the command return true.
        QCOMPARE(ProcDelMtlInfo(CurrentSession(), nullptr, codes, kMsg), left.size() == 1);
        QCOMPARE(dialogs->messages().size(), messages);
        // Rows with an answer have at least one code, so first() is valid here. Only the start of
        // the list is checked: for T02, T01 the question must begin with T02.
        if (answer)
            QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("是否删除下列行？删除后数据将不可恢复：\r") + codes.first()));
        QCOMPARE(rows(QStringLiteral("Select Code From Pub_CJB Where ID > 9000 Order By Code")), left);
    }

    // The unit asks twice; the second cancel changes nothing; the names ask once.
    void synchronise_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("messages");
        // The stock line expected afterwards, as CLName|Unit.
        QTest::addColumn<QString>("line");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
            // Two questions and the closing message make 3. Only the unit moves from 箱 to 件; the
            // old name stays.
            QTest::newRow(qPrintable(k + "unit")) << kind << "Unit" << QList<int>{ui::vbOK, ui::vbOK} << 3 << "旧衬衫|件";
            QTest::newRow(qPrintable(k + "unit, second cancel")) << kind << "Unit" << QList<int>{ui::vbOK, ui::vbCancel} << 2
                                                                 << "旧衬衫|箱";
            // An empty field selects the names: 旧衬衫 becomes 衬衫 while the unit stays 箱.
            QTest::newRow(qPrintable(k + "names")) << kind << "" << QList<int>{ui::vbOK} << 2 << "衬衫|箱";
        }
    }
    void synchronise()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QList<int>, answers);
        QFETCH(int, messages);
        QFETCH(QString, line);
        OPEN_SET(m_scratch, kind, kSet);
        ui::ScriptedDialogsScope dialogs;
        for (int a : answers)
            dialogs->QueueMsgResult(a);
        // The empty second code must add no message and not stop T01 from being synchronised.
        UpdateMtlIO(CurrentSession(), nullptr, {QStringLiteral("T01"), QString()}, kMsg, field);
        QCOMPARE(dialogs->messages().size(), messages);
        // One message more than answers means the run was completed: 3 against 2 for the unit, 2
        // against 1 for the names. The cancelled row has 2 against 2 and is skipped.
        if (messages == int(answers.size()) + 1)
            QCOMPARE(dialogs->messages().last(), QStringLiteral("同步完成!"));
        QCOMPARE(rows(QStringLiteral("Select CLName, Unit From JXC_IOCKCJB Where ID = 9101")), QStringList{line});
    }

    // No answer is queued, and the refusal must be the only message, so the right is checked
    // before the first question. The text is compared whole, without a user name in front.
    void synchroniseNeedsTheExecuteRight()
    {
        OPEN_SET(m_scratch, db::KindFile, kSet);
        testsupport::GrantOpers(7, kMsg, {1, 2, 3, 4, 5});
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!UpdateMtlIO(CurrentSession(), nullptr, {QStringLiteral("T01")}, kMsg, QStringLiteral("Unit")));
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("需要有商品资料执行权限才能执行此操作，管理员可以在【文件】-【操作员管理】或【用户管理】可以设置权限管理！")});
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included below,
// after the class definition.
QTEST_MAIN(TstGoodsEdit)
#include "tst_goodsedit.moc"
