// The asset-sheet rules on account sets of both kinds: the state of the
// equipment after each kind of sheet is saved, the months a repair's
// statistics cover, a failure that takes the sheet and its effects back, and
// the derived amounts of a sheet's lines.
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/InputContext.h"
#include "verticals/AssetData.h"
#include "verticals/AssetRules.h"
#include "verticals/EquipServices.h"
#include "verticals/forms/Module.h"
#include "grids/GridRows.h"
#include "records/forms/Module.h"
#include "../platform/db/DbFixture.h"
#include "../TestSupport.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Asked at the start of each test that has server rows; the QSKIP stays with the caller, since it
// has to return from the test function itself.
bool noServer(int kind)
{
    return kind == db::KindServer && !dbtest::TestServer().ok;
}

// Turns a result into one line of text, cells parted by "|" and rows by ";", so a test can state
// all expected rows in one string. Nulls come out empty and dates lose their time. Rows appear as
// the query delivers them, so a query for several rows needs an Order By to be comparable.
QString rowsText(db::Connection& c, const QString& sql)
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    // The error goes into the text, so a failed query shows its cause in the comparison and is not
    // taken for an empty result.
    if (!rs)
        return QStringLiteral("<error: %1>").arg(c.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Value(i);
            // Floating-point cells go through rt::CStr, which gives the same short form for both
            // kinds of set: a sum of ten days reads "10" in the expected texts.
            if (v.metaType().id() == QMetaType::QDateTime)
                cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
            else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
                cells << rt::CStr(v);
            else
                cells << v.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

// Calls qFail directly because QFAIL would return without a value. The test goes on after it
// unless the caller checks the answer, hence the QVERIFY around the calls.
bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// "a=1;b=2" as ordered pairs.
QList<QPair<QString, QString>> pairs(const QString& text)
{
    // Splits at the first "=" and leaves the rest to the value, so a value may hold further equals
    // signs but no semicolon. "IOState=" gives an empty value, which is not the same as leaving
    // the field out. A list is used to keep the written order, in which controls and columns are
    // then made.
    QList<QPair<QString, QString>> out;
    for (const QString& p : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << qMakePair(p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1));
    return out;
}

// A saved sheet as the input form hands it over: its header controls (text
// boxes, DelFlag and WXCorpType as check boxes, GroupID a list), its lines in
// a grid, and the context.
struct Sheet {
    // Declared first and so destroyed last: the items and the context refer to this form and its
    // controls until they are gone themselves.
    forms::Form form{QStringLiteral("dlgInputEx")};
    ControlItems items;
    grid::GridModel lines;
    // Holds plain pointers to the members above, so the rules may use it only while this Sheet
    // lives, and a copied Sheet would still point into the first one.
    InputContext ctx;

    // Builds the controls from the header pairs and the grid from the rows. A field that is not in
    // the header gets no control at all, which is how the tests stand for a layout without that
    // field. The connection may be null for tests that only work on the grid.
    Sheet(db::Connection* c, long gridType, const QString& header, const QStringList& rows)
    {
        items.SetForm(&form);
        for (const auto& [field, value] : pairs(header)) {
            const QString name = QStringLiteral("c") + field;
            if (field == QLatin1String("DelFlag") || field == QLatin1String("WXCorpType")) {
                auto* box = form.Create<forms::CheckBox>(name);
                items.Add(box, name, field);
                box->SetValue(value.toInt());
            } else if (field == QLatin1String("GroupID")) {
                // The list gets one entry that carries the group's number as item data and is then
                // selected, because the number, not the caption, is what the expected GroupID
                // shows.
                auto* list = form.Create<forms::ComboBox>(name);
                items.Add(list, name, field);
                list->AddItem(QStringLiteral("分组"));
                list->SetItemData(0, value.toInt());
                list->SetListIndex(0);
            } else {
                auto* box = form.Create<forms::TextBox>(name);
                items.Add(box, name, field);
                box->SetText(value);
            }
        }
        QStringList keys;
        // Collects the keys of all rows in the order they first appear, so rows may name different
        // fields; a field that a row leaves out stays an empty cell.
        for (const QString& r : rows)
            for (const auto& p : pairs(r))
                if (!keys.contains(p.first))
                    keys << p.first;
        // One column and one row more than the data, as row 0 is the fixed heading and column 0 is
        // left free. "ObjID=3;AmountEx=1" alone makes 3 columns and 2 rows, with its values in row
        // 1.
        lines.SetCols(int(keys.size()) + 1);
        lines.SetFixedRows(1);
        lines.SetRows(int(rows.size()) + 1);
        for (int i = 0; i < keys.size(); ++i)
            lines.SetColKey(i + 1, keys[i]);
        for (int r = 0; r < rows.size(); ++r)
            for (const auto& [key, value] : pairs(rows[r]))
                lines.SetTextMatrix(r + 1, lines.ColIndex(key), value);
        // OwnerID, TableName and RecordID are not set here. A test whose rules need the equipment
        // of the sheet or its stored record fills them in before saving.
        ctx.Conn = c;
        ctx.Form = &form;
        ctx.Ctrls = &items;
        ctx.SubGrid = &lines;
        ctx.GridType = gridType;
        ctx.Oper = 2;
    }
};

// Services that fail at one call, to see the whole save taken back.
class FailingServices : public EquipServices {
public:
    // The real services do the work of every call but one, so effects are truly written to the
    // database and there is something to take back.
    std::unique_ptr<EquipServices> real = NewEquipServices();
    Result CalcEquipTJ(db::Connection& c, const QString& k, long e, int y, int m, long s, double* v) override
    {
        return real->CalcEquipTJ(c, k, e, y, m, s, v);
    }
    Result UpdateEquipMentState(db::Connection& c, const QString& s, long e) override
    {
        return real->UpdateEquipMentState(c, s, e);
    }
    // The one call that fails. Its text is what failureRollsBack() looks for in the reason, so the
    // message has to travel unchanged through the rules.
    Result UpdateEquipYXBY(db::Connection&, int, long, const QString&, const QString&, const QDate&, const QDate&) override
    {
        return Result::Fail(QStringLiteral("保养标记写入失败"));
    }
    Result UpdateEquipMentJYDate(db::Connection& c, long e, long p) override { return real->UpdateEquipMentJYDate(c, e, p); }
    Result UndateJHState(db::Connection& c, const QString& t, long p) override { return real->UndateJHState(c, t, p); }
    Result UpdatJHAllByID(db::Connection& c, const QString& t, const QDate& d, long p) override
    {
        return real->UpdatJHAllByID(c, t, d, p);
    }
    Result BuildPartsIssue(db::Connection& c, const QString& code, const grid::GridModel& g) override
    {
        return real->BuildPartsIssue(c, code, g);
    }
};

} // namespace

// A test prepares rows in the set of its kind, builds a Sheet, runs the rules through save() or
// directly, and compares what the tables hold afterwards. The sets live for the whole run; set()
// brings back the starting rows each time.
class TstAssetRules : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_created;
    // Owns the open connections, one for each kind. Tests borrow them as plain pointers, so the
    // map may not be emptied before the last test is done.
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_program;
    // Used directly by most tests, independent of the rules installed for the program;
    // moduleInstallsRules() checks the installed ones.
    AssetSheetRules m_rules;

    // The set of the kind, made from the shipped template once; the
    // equipment rows reset to five pieces in their shipped state.
    db::Connection* set(int kind)
    {
        if (!m_sets.contains(kind)) {
            auto c = std::make_shared<db::Connection>();
            const QString name = QStringLiteral("vbt_asset%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
            QString why;
            if (kind == db::KindFile) {
                c->SetKind(db::KindFile);
                const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
                why = c->CreateDatabase(file, source);
                c->SetSource(file);
            } else {
                dbtest::SetServer(*c, dbtest::TestServer());
                why = c->CreateDatabase(name, source);
                c->SetDBName(name);
                // Put on the list before the result is checked, so that cleanup also tries to drop
                // a database whose creation broke off halfway.
                m_created << name;
            }
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(why), __FILE__, __LINE__);
                return nullptr;
            }
            if (!c->Open()) {
                QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
            // Reached only when creation and opening both worked; after a failure the next call
            // starts over with a fresh name.
            m_sets[kind] = c;
        }
        db::Connection* c = m_sets[kind].get();
        // Empties the tables these tests read back or count, the log included. Stock and issue
        // bills are not among them, so repairParts() prepares those itself.
        for (const char* sql : {"Delete From Equip_TJD", "Delete From Equip_WX", "Delete From Equip_YX",
                                "Delete From Equip_BF", "Delete From Equip_ZCIO", "Delete From Equip_SYD",
                                "Delete From Equip_SYM", "Delete From Sys_Log", "Delete From EquipMent"})
            if (!exec(*c, QString::fromUtf8(sql)))
                return nullptr;
        // Five like pieces, SB001 to SB005, each with Amount 2 at 3200, which makes 6400. WXState
        // and DBState are left out of the insert and read back as empty, so any text found there
        // later was written by the rules.
        for (int id = 1; id <= 5; ++id)
            if (!exec(*c, QStringLiteral("Insert Into EquipMent (ID, GroupID, Code, Name, Amount, AmountDJ, Price, SumP, "
                                         "UseState, BGMan, UseDepartMent, ProjName, Address) "
                                         "Values (?, 1, ?, ?, 2, 2, 3200, 6400, '完好', '张建国', '工程部', "
                                         "'滨江花园二期', '滨江路18号')"),
                      {id, QStringLiteral("SB00%1").arg(id), QStringLiteral("设备%1").arg(id)}))
                return nullptr;
        return c;
    }

    // Saves the sheet as the input form does: its record (when a table is
    // named), then the rules, in one transaction; the rules' result.
    Result save(db::Connection& c, Sheet& s, const QString& recordSql = {}, const QVariantList& values = {})
    {
        // Leaving the function without Commit() takes back everything since this line, the sheet's
        // own record included. Both early exits rely on that and need no explicit roll-back.
        db::Transaction tr(c);
        if (!recordSql.isEmpty() && !c.Execute(recordSql, values))
            return Result::Fail(c.LastError());
        // Runs after the record is written, because the rules may read the header from the stored
        // record when the form offers no controls.
        const Result r = m_rules.AfterSave(s.ctx);
        if (r)
            tr.Commit();
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_program = std::make_unique<testsupport::ProgramFolder>();
        LoginUser().UserName = QStringLiteral("Admin");
    }
    void cleanupTestCase()
    {
        // Connections first, databases second: a database still in use may refuse to be dropped.
        // The program folder and the shell then go in the reverse order of their making.
        m_sets.clear();
        if (dbtest::TestServer().ok) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_created)
                admin.DropDatabase(n);
        }
        m_program.reset();
        m_shell.reset();
    }

    // The equipment after each kind of sheet: header fields, line rows, the
    // answer to the scrapping question, and the rows of EquipMent (and of the
    // other tables the sheet changes) read back.
    void sheetKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const QString state = QStringLiteral("Select ID, UseState, WXState From EquipMent Where ID In (1,2) Order By ID");
        // Equipment 3 is read along with equipment 1, so each row shows both the pieces on the
        // transfer and, where the sheet names just one, a piece it must leave alone.
        const QString custody = QStringLiteral("Select ID, BGMan, UseDepartMent, GroupID, DBState From EquipMent "
                                               "Where ID In (1,3) Order By ID");
        // Puts three tables into one result, tagged E for the equipment, B for the scrapping lines
        // and L for the log. Sorted by tag and number, the B rows come first and the log last.
        const QString scrapped = QStringLiteral("Select 'E', ID, UseState, DelReason From EquipMent Where ID In (4,5) "
                                                "Union All Select 'B', ObjID, UseState, DelReason From Equip_BF "
                                                "Union All Select 'L', 0, Operation, BillCode From Sys_Log Order By 1, 2");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            // Equipment 1 takes the general state for work in progress and the sheet's own state
            // in WXState; equipment 2 keeps its row and shows an empty WXState.
            QTest::newRow(qPrintable(QStringLiteral("%1: repair under way").arg(k)))
                << kind << 6003L << "BillCode=WX1;WXDate=2026-03-25;WXEndDate=2026-04-02;WXState=在修" << QStringList{}
                << 0 << state << "1|正在维修或检验|在修;2|完好|";
            QTest::newRow(qPrintable(QStringLiteral("%1: repair done").arg(k)))
                << kind << 6003L << "BillCode=WX1;WXDate=2026-03-25;WXEndDate=2026-04-02;WXState=完好" << QStringList{}
                << 0 << state << "1|完好|完好;2|完好|";
            // The quantities come from the movements stored in Equip_ZCIO: one 出库 row of 1 and no
            // 入库 row give AmountOut 1 and AmountKC 0 - 1 = -1. Amount itself stays 2.
            QTest::newRow(qPrintable(QStringLiteral("%1: issue recomputes quantities").arg(k)))
                << kind << 6027L << "Code=CK1" << QStringList{"ObjID=3;AmountEx=1"} << 0
                << "Select AmountOut, AmountKC, Amount From EquipMent Where ID=3" << "1|-1|2";
            // Both pieces return to 基地 as project and address. The first takes the state named in
            // its line, the second names none and becomes 库存.
            QTest::newRow(qPrintable(QStringLiteral("%1: stock-in back at base").arg(k)))
                << kind << 6073L << "Code=RK1" << QStringList{"ObjID=1;IOState=待修", "ObjID=2;IOState="} << 0
                << "Select ID, ProjName, Address, UseState From EquipMent Where ID In (1,2) Order By ID"
                << "1|基地|基地|待修;2|基地|基地|库存";
            // The stored sheet runs from 1 to 10 September, both days counted, which makes 10. The
            // header has no end date, so one month is computed.
            QTest::newRow(qPrintable(QStringLiteral("%1: use days of the month").arg(k)))
                << kind << 6026L << "Code=SY1;SYBeginDate=2026-09-01" << QStringList{"ObjID=1"} << 0
                << "Select ObjID, TJYear, TJMonth, SYDays From Equip_TJD" << "1|2026|9|10";
            // The header's end date adds October to the months, but the days are counted from the
            // stored sheet, which ends on 10 September; October therefore gets a row with 0.
            QTest::newRow(qPrintable(QStringLiteral("%1: use days of each month of the sheet").arg(k)))
                << kind << 6026L << "Code=SY1;SYBeginDate=2026-09-01;SYEndDate=2026-10-05" << QStringList{"ObjID=1"} << 0
                << "Select ObjID, TJYear, TJMonth, SYDays From Equip_TJD Order By TJMonth" << "1|2026|9|10;1|2026|10|0";
            QTest::newRow(qPrintable(QStringLiteral("%1: transfer done").arg(k)))
                << kind << 6053L << "NewBGMan=赵六;NewDepartMent=技术部;DBState=已完成;GroupID=2"
                << QStringList{"ObjID=1", "ObjID=3"} << 0 << custody << "1|赵六|技术部|2|已完成;3|赵六|技术部|2|已完成";
            // Without a NewBGMan control the custodian stays as it is instead of being emptied,
            // and without GroupID the group stays 1. Fields the layout does not offer are not
            // written.
            QTest::newRow(qPrintable(QStringLiteral("%1: transfer done, no custodian field").arg(k)))
                << kind << 6053L << "NewDepartMent=技术部;DBState=已完成" << QStringList{"ObjID=1"} << 0 << custody
                << "1|张建国|技术部|1|已完成;3|张建国|工程部|1|";
            // Until the transfer is done only DBState is written; custodian, department and group
            // keep their old values although the sheet already names new ones.
            QTest::newRow(qPrintable(QStringLiteral("%1: transfer under way").arg(k)))
                << kind << 6053L << "NewBGMan=赵六;DBState=调拨中;GroupID=2" << QStringList{"ObjID=3"} << 0 << custody
                << "1|张建国|工程部|1|;3|张建国|工程部|1|调拨中";
            // Pieces stay in the register, so no question is asked. 完好 becomes 待报废 while 损坏 is
            // kept, and the state and reason are written alike to the equipment and to its
            // scrapping line.
            QTest::newRow(qPrintable(QStringLiteral("%1: scrapping kept in the register").arg(k)))
                << kind << 6074L << "DelFlag=0"
                << QStringList{"ObjID=4;Code=SB004;UseState=完好;DelReason=老化", "ObjID=5;Code=SB005;UseState=损坏;DelReason=摔坏"}
                << 0 << scrapped << "B|4|待报废|老化;B|5|损坏|摔坏;E|4|待报废|老化;E|5|损坏|摔坏";
            // After OK the equipment row is gone, hence no "E|4" in the result, while its
            // scrapping line keeps state and reason and the log names the code. Equipment 5 is not
            // on the sheet and keeps both its rows.
            QTest::newRow(qPrintable(QStringLiteral("%1: scrapping removes, OK").arg(k)))
                << kind << 6074L << "DelFlag=1" << QStringList{"ObjID=4;Code=SB004;UseState=完好;DelReason=老化"}
                << int(ui::vbOK) << scrapped << "B|4|待报废|老化;B|5||;E|5|完好|;L|0|报废设备|SB004";
            // Cancel is no failure: the rules report success and the transaction is committed, but
            // neither the equipment, nor the scrapping lines, nor the log has changed.
            QTest::newRow(qPrintable(QStringLiteral("%1: scrapping removes, Cancel").arg(k)))
                << kind << 6074L << "DelFlag=1" << QStringList{"ObjID=4;Code=SB004;UseState=完好;DelReason=老化"}
                << int(ui::vbCancel) << scrapped << "B|4||;B|5||;E|4|完好|;E|5|完好|";
        }
    }
    void sheetKinds()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(QString, header);
        QFETCH(QStringList, lines);
        QFETCH(int, answer);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // What the sheets' own tables hold when the rules run.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_BF (ID, ObjID, Code) Values (1, 4, 'SB004'), (2, 5, 'SB005')")));
        // The rules count from stored rows, so the movement, the use sheet and its line are laid
        // down in advance for all kinds of sheet; a kind that has no use for them must give its
        // expected result all the same.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, CWCode, AmountEx) "
                                        "Values (1, 3, '出库', 'P1', 1)")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_SYM (ID, Code, SYBeginDate, SYEndDate) "
                                        "Values (1, 'SY1', ?, ?)"),
                     {QDateTime(QDate(2026, 9, 1), QTime(0, 0)), QDateTime(QDate(2026, 9, 10), QTime(0, 0))}));
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_SYD (ID, PID, ObjID) Values (1, 1, 1)")));
        ui::ScriptedDialogsScope dialogs;
        // An answer of 0 stands for a sheet that must ask nothing. Otherwise one reply is queued
        // for the question.
        if (answer)
            dialogs->QueueMsgResult(answer);
        Sheet s(c, gridType, header, lines);
        s.ctx.OwnerID = 1;
        const Result r = save(*c, s);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(rowsText(*c, query), expected);
        // Exactly one message when an answer was given and none without. The check after it makes
        // sure the queued reply was really used up.
        QCOMPARE(dialogs->messages().size(), answer ? 1 : 0);
        QCOMPARE(dialogs->pending(), 0);
    }

    // An issue or stock-in sheet moves its lines' assets: out, or back in the
    // line's state (in stock when it names none); a scrapped asset keeps its
    // state; assets not on the sheet are untouched. When the save's
    // transaction is taken back, so is the state.
    void movementsMoveTheAssetState_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QString>("expected");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            const auto row = [&](const char* what) { return qPrintable(QStringLiteral("%1: %2").arg(k, what)); };
            // Equipment 2 is marked 已报废 before each row and shows up in each expected text. Here 1
            // and 3 are on the sheet and go out, while 4 shows that a piece not listed is left as
            // it was.
            QTest::newRow(row("issued")) << kind << 6027L << QStringList{"ObjID=1;AmountEx=1", "ObjID=3;AmountEx=1"}
                                         << true << "1|出库;2|已报废;3|出库;4|完好";
            QTest::newRow(row("issued, scrapped stays")) << kind << 6027L << QStringList{"ObjID=2;AmountEx=1"} << true
                                                         << "1|完好;2|已报废;3|完好;4|完好";
            // Equipment 2 is on this sheet, yet it stays 已报废: being scrapped outweighs the return
            // to stock that turns equipment 1 into 库存.
            QTest::newRow(row("back in stock")) << kind << 6073L << QStringList{"ObjID=1;IOState=", "ObjID=2;IOState="}
                                                << true << "1|库存;2|已报废;3|完好;4|完好";
            QTest::newRow(row("back in the line's state")) << kind << 6073L << QStringList{"ObjID=3;IOState=完好"}
                                                           << true << "1|完好;2|已报废;3|完好;4|完好";
            QTest::newRow(row("issue taken back")) << kind << 6027L << QStringList{"ObjID=1;AmountEx=1"} << false
                                                   << "1|完好;2|已报废;3|完好;4|完好";
        }
    }
    void movementsMoveTheAssetState()
    {
        QFETCH(int, kind);
        QFETCH(long, gridType);
        QFETCH(QStringList, lines);
        QFETCH(bool, commit);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(exec(*c, QStringLiteral("Update EquipMent Set UseState='已报废' Where ID=2")));
        Sheet s(c, gridType, QStringLiteral("Code=M1"), lines);
        {
            // The block ends the transaction before the states are read. Without the commit its
            // end takes the changes back, as happens when a later step of a save fails; the rules
            // themselves must therefore commit nothing.
            db::Transaction tr(*c);
            const Result r = m_rules.AfterSave(s.ctx);
            QVERIFY2(r.ok, qPrintable(r.reason));
            if (commit)
                QVERIFY(tr.Commit());
        }
        QCOMPARE(rowsText(*c, QStringLiteral("Select ID, UseState From EquipMent Where ID<=4 Order By ID")), expected);
    }

    // The months a repair touches, start month to end month.
    void repairMonths_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QList<int>>("months");
        // A month is written as year times 100 plus month, so March 2026 is 202603, and the list
        // runs in order of time.
        QTest::newRow("within a month") << QDate(2026, 3, 3) << QDate(2026, 3, 20) << QList<int>{202603};
        QTest::newRow("into the next") << QDate(2026, 3, 25) << QDate(2026, 4, 2) << QList<int>{202603, 202604};
        QTest::newRow("three months") << QDate(2026, 1, 20) << QDate(2026, 3, 5) << QList<int>{202601, 202602, 202603};
        // Start and end carry the same month number, so a loop that compared months without years
        // would stop after one. The right answer is 13 months, ten in 2026 and three in 2027.
        QTest::newRow("same month number, next year")
            << QDate(2026, 3, 25) << QDate(2027, 3, 2)
            << QList<int>{202603, 202604, 202605, 202606, 202607, 202608, 202609, 202610, 202611, 202612, 202701,
                          202702, 202703};
        // After month 12 the year has to go up and the month back to 1; merely adding one would
        // give 202613.
        QTest::newRow("over the year's end") << QDate(2026, 12, 28) << QDate(2027, 1, 4) << QList<int>{202612, 202701};
        // An invalid end date counts as a repair within its first month. The next row treats an
        // end before the start the same way, so the list holds at least the starting month.
        QTest::newRow("no end") << QDate(2026, 5, 9) << QDate() << QList<int>{202605};
        QTest::newRow("end before start") << QDate(2026, 5, 9) << QDate(2026, 4, 1) << QList<int>{202605};
    }
    void repairMonths()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QList<int>, months);
        QCOMPARE(RepairMonths(start, end), months);
    }

    // A repair over three months writes the days in good order of each; the
    // header read from the form's controls or, without them, from the stored record.
    void repairStatistics_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("controls");
        QTest::newRow("file, controls") << int(db::KindFile) << true;
        QTest::newRow("file, stored record") << int(db::KindFile) << false;
        QTest::newRow("server, controls") << int(db::KindServer) << true;
        QTest::newRow("server, stored record") << int(db::KindServer) << false;
    }
    void repairStatistics()
    {
        QFETCH(int, kind);
        QFETCH(bool, controls);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // From 20 January to 5 March, so one month is touched at its end, one covered whole and
        // one touched at its beginning. The same header is also written as record 7 further down.
        Sheet s(c, 6003, QStringLiteral("BillCode=WX7;WXDate=2026-01-20;WXEndDate=2026-03-05;WXState=在修;BYType=一保"),
                {});
        s.ctx.OwnerID = 2;
        s.ctx.TableName = QStringLiteral("Equip_WX");
        s.ctx.RecordID = 7;
        // With no controls the rules have to find the header through TableName and RecordID. Both
        // ways must lead to the same figures, so the checks below make no difference between them.
        if (!controls)
            s.ctx.Ctrls = nullptr;
        // The first running record carries the bill in BY2 from before and must lose it there,
        // since 一保 belongs in BY1. The second starts at 14:30 on the last day of the repair, so it
        // is found only if that day counts to its end and not just to midnight.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, Period, BY1, BY2) Values "
                                        "(1, 2, ?, 8, '', 'WX7'), (2, 2, ?, 3, '', '')"),
                     {QDateTime(QDate(2026, 2, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 5), QTime(14, 30))}));
        const Result r = save(*c, s,
                              QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, WXDate, WXEndDate, WXState, BYType) "
                                             "Values (7, 2, 'WX7', ?, ?, '在修', '一保')"),
                              {QDateTime(QDate(2026, 1, 20), QTime(0, 0)), QDateTime(QDate(2026, 3, 5), QTime(0, 0))});
        QVERIFY2(r.ok, qPrintable(r.reason));
        // February lies wholly inside the repair and has no day in good order left, but still gets
        // its row with 0. January and March are touched in part and keep 10 and 17.
        QCOMPARE(rowsText(*c, QStringLiteral("Select ObjID, TJYear, TJMonth, WHDays From Equip_TJD Order By TJMonth")),
                 QStringLiteral("2|2026|1|10;2|2026|2|0;2|2026|3|17"));
        // The running records of every day of the repair carry it as their maintenance kind; the old mark is cleared.
        QCOMPARE(rowsText(*c, QStringLiteral("Select ID, BY1, BY2 From Equip_YX Order By ID")),
                 QStringLiteral("1|WX7|;2|WX7|"));
        // WXState repeats the sheet's own word, so this also proves that the header was read when
        // it had to come from the stored record.
        QCOMPARE(rowsText(*c, QStringLiteral("Select UseState, WXState From EquipMent Where ID=2")),
                 QStringLiteral("正在维修或检验|在修"));
    }

    // The parts of an own repair go out of the parts warehouse on an issue
    // bill named by the repair; an outside repair, or one without a goods
    // line to issue, makes none.
    void repairParts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("outside");
        QTest::addColumn<int>("editFlag");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("bills");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            // The stock of 5 less the 2 used leaves 3. The text reads bill type, warehouse, goods
            // code, amount issued and stock left.
            QTest::newRow(qPrintable(QStringLiteral("%1: own repair").arg(k)))
                << kind << 0 << 0 << 5.0 << "51|配件仓库|010101|2|3";
            // With 1 in stock an issue of 2 would leave -1, so the whole save has to fail;
            // "refused" is a mark for the test and not a text from the tables.
            QTest::newRow(qPrintable(QStringLiteral("%1: own repair, parts not in stock").arg(k)))
                << kind << 0 << 0 << 1.0 << "refused";
            QTest::newRow(qPrintable(QStringLiteral("%1: outside repair").arg(k))) << kind << 1 << 0 << 5.0 << "";
            // The goods line is there, but its EditFlag of 1 keeps it off the bill, and a bill
            // without lines is not made.
            QTest::newRow(qPrintable(QStringLiteral("%1: no line to issue").arg(k))) << kind << 0 << 1 << 5.0 << "";
        }
    }
    void repairParts()
    {
        QFETCH(int, kind);
        QFETCH(int, outside);
        QFETCH(int, editFlag);
        QFETCH(double, stock);
        QFETCH(QString, bills);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // set() does not touch the stock and bill tables, so what the template or the previous row
        // left for this warehouse has to go before the one stock row is written.
        QVERIFY(exec(*c, QStringLiteral("Delete From JXC_CKCJB Where CKName='配件仓库'")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (9001, '配件仓库', '010101', ?)"),
                     {stock}));
        // The lines go first, because they are found through the codes of their bills; once the
        // bills were deleted the subquery would find nothing and the lines would stay.
        QVERIFY(exec(*c, QStringLiteral("Delete From JXC_IOCKCJB Where BillCode In (Select Code From JXC_IOCK Where OrderType=51)")));
        QVERIFY(exec(*c, QStringLiteral("Delete From JXC_IOCK Where OrderType=51")));
        Sheet s(c, 6003,
                QStringLiteral("BillCode=WX9;WXDate=2026-03-03;WXEndDate=2026-03-04;WXState=完好;WXCorpType=%1").arg(outside),
                {QStringLiteral("CLCode=010101;Amount=2")});
        // The part is attached to grid row 1 as an object besides the cell texts, so amount and
        // EditFlag can be taken from it. The cells alone could not carry the EditFlag.
        auto part = std::make_shared<clsMtl>();
        part->Code = QStringLiteral("010101");
        part->SetAmount(2);
        part->EditFlag = editFlag;
        s.lines.SetRowObject<clsMtl>(1, part);
        s.ctx.OwnerID = 1;
        const Result r = save(*c, s);
        const QString stockLeft = rowsText(*c, QStringLiteral("Select Amount From JXC_CKCJB Where ID=9001"));
        if (bills == QLatin1String("refused")) {
            // Told, and the repair's effects go with the refused bill.
            QVERIFY(!r.ok);
            // The reason has to speak of negative stock, so that a save failing for some other
            // cause does not count as the expected refusal.
            QVERIFY2(r.reason.contains(QStringLiteral("负库存")), qPrintable(r.reason));
            QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType=51")), QStringLiteral("0"));
            // The repair's statistics belong to the same transaction as the bill; a month row left
            // here would mean that the refusal had not undone them.
            QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From Equip_TJD")), QStringLiteral("0"));
            QCOMPARE(stockLeft, rt::CStr(QVariant(stock)));
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.reason));
        QString made = rowsText(*c, QStringLiteral("Select H.OrderType, H.OutCK, L.CLCode, L.Amount From JXC_IOCK H "
                                                   "Inner Join JXC_IOCKCJB L On L.BillCode=H.Code Where H.OrderType=51"));
        // The stock is added only when a bill was found, so an empty text stays the sign for no
        // bill.
        if (!made.isEmpty())
            made += QLatin1Char('|') + stockLeft;
        QCOMPARE(made, bills);
    }

    // A failure in the rules takes back the sheet's record and every effect
    // written before it; a field the rules need missing from the layout fails
    // before anything is written.
    void failureRollsBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("failingServices");
        QTest::addColumn<QString>("reason");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::newRow(qPrintable(QStringLiteral("%1: failing step").arg(k)))
                << kind << "BillCode=WX8;WXDate=2026-03-25;WXEndDate=2026-05-02;WXState=在修" << true << "保养标记写入失败";
            // The header has no WXState, so the Sheet has no such control, and the reason must
            // name the field for the user to find it.
            QTest::newRow(qPrintable(QStringLiteral("%1: field missing").arg(k)))
                << kind << "BillCode=WX8;WXDate=2026-03-25;WXEndDate=2026-05-02" << false << "WXState";
            // The control exists but is empty. The record written in the same save does hold a
            // date, so the failure shows that an empty control is not quietly filled from the
            // stored record.
            QTest::newRow(qPrintable(QStringLiteral("%1: no date").arg(k)))
                << kind << "BillCode=WX8;WXDate=;WXEndDate=2026-05-02;WXState=在修" << false << "WXDate";
        }
    }
    void failureRollsBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, header);
        QFETCH(bool, failingServices);
        QFETCH(QString, reason);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        std::unique_ptr<EquipServices> before;
        // The services are shared by the whole program. Installing the failing ones hands back
        // those in use, which are kept here to be put back.
        if (failingServices)
            before = InstallEquipServices(std::make_unique<FailingServices>());
        Sheet s(c, 6003, header, {});
        s.ctx.OwnerID = 1;
        const Result r = save(*c, s,
                              QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, WXDate, WXEndDate) "
                                             "Values (8, 1, 'WX8', ?, ?)"),
                              {QDateTime(QDate(2026, 3, 25), QTime(0, 0)), QDateTime(QDate(2026, 5, 2), QTime(0, 0))});
        // Put back before the first check, because a failing QVERIFY leaves the function at once
        // and the later tests would then run with the failing services.
        if (failingServices)
            InstallEquipServices(std::move(before));
        QVERIFY(!r.ok);
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        // The sheet's own record was inserted before the rules ran, so a count of 0 proves that
        // the roll-back reaches behind them and not just over their own writes.
        QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From Equip_WX")), QStringLiteral("0"));
        QCOMPARE(rowsText(*c, QStringLiteral("Select Count(*) From Equip_TJD")), QStringLiteral("0"));
        QCOMPARE(rowsText(*c, QStringLiteral("Select UseState, WXState From EquipMent Where ID=1")),
                 QStringLiteral("完好|"));
        // The connection is usable again after the roll-back.
        QVERIFY(exec(*c, QStringLiteral("Update EquipMent Set Remark='x' Where ID=1")));
    }

    // Values written by the rules are bound: quotes in the operator's text land as typed.
    void operatorTextBound()
    {
        db::Connection* c = set(db::KindFile);
        QVERIFY(c);
        // Only the first equals sign separates field and value, so the whole text after it, quotes
        // and all, reaches the control.
        Sheet s(c, 6053, QStringLiteral("NewBGMan=O'Brien' Or ''='';DBState=已完成"), {QStringLiteral("ObjID=1")});
        const Result r = save(*c, s);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Equipment 2 is read too: it keeps its custodian, so the quotes changed neither the value
        // written nor the choice of rows.
        QCOMPARE(rowsText(*c, QStringLiteral("Select BGMan From EquipMent Where ID In (1,2) Order By ID")),
                 QStringLiteral("O'Brien' Or ''='';张建国"));
    }

    // A set made before the asset sheets (the bill tables alone) gets their
    // tables and columns from the shipped schema; a second run finds them.
    void olderSetUpgrade_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    void olderSetUpgrade()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        const QString src = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data");
        // The template as it was before: goods, stock and bill tables.
        QTemporaryDir older;
        QVERIFY(older.isValid());
        QFile uses(older.filePath(QStringLiteral("uses.txt")));
        QVERIFY(uses.open(QIODevice::WriteOnly));
        // Each line of uses.txt names one folder for the set to be built from. With just these
        // three the set has an EquipMent table, but HasAssetTables() still answers no.
        for (const char* f : {"goods", "stock", "bills"})
            uses.write((src + QLatin1Char('/') + QLatin1String(f) + QLatin1Char('\n')).toUtf8());
        // Closing writes the buffered lines to disk; CreateDatabase() below reads the folder by
        // its path and could otherwise find the file empty.
        uses.close();
        db::Connection c;
        const QString name = QStringLiteral("vbt_assetold%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        QString why;
        if (kind == db::KindFile) {
            c.SetKind(db::KindFile);
            const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
            why = c.CreateDatabase(file, older.path());
            c.SetSource(file);
        } else {
            dbtest::SetServer(c, dbtest::TestServer());
            why = c.CreateDatabase(name, older.path());
            c.SetDBName(name);
            m_created << name;
        }
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(c.Open());
        // Written before the upgrade, to see that an existing row survives it.
        QVERIFY(exec(c, QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (1, 'SB001', '塔吊')")));
        QVERIFY(!HasAssetTables(c));
        const Result r = UpgradeAssetTables(c, src + QStringLiteral("/equipment/schema.sql"));
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(HasAssetTables(c));
        // The old row is still there and the added UseState column holds 完好 for it, so equipment
        // entered earlier has a state and not a null.
        QCOMPARE(rowsText(c, QStringLiteral("Select Code, UseState From EquipMent")), QStringLiteral("SB001|完好"));
        // The path leads nowhere, so success means that the schema file is not needed once the
        // tables are found.
        QVERIFY(UpgradeAssetTables(c, QStringLiteral("/no/such/schema.sql")).ok); // nothing left to do
        c.Close();
    }

    // The module puts the rules behind the input form's entry point.
    void moduleInstallsRules()
    {
        // With nothing installed AssetRules() can still be called and answers no for the repair
        // sheet; callers need no check of their own. This also makes sure that the yes further
        // down comes from the module.
        InstallAssetRules(nullptr);
        QVERIFY(!AssetRules().IsAssetSheet(6003));
        VerticalsModule m;
        m.Install(InstalledServices());
        for (const long t : {6003L, 6026L, 6027L, 6073L, 6053L, 6074L})
            QVERIFY(AssetRules().IsAssetSheet(t));
        QVERIFY(!AssetRules().IsAssetSheet(4));
        // The installed rules are shared by the program, so they are taken out again for the tests
        // that follow.
        InstallAssetRules(nullptr);
    }

    // A sheet deleted from a grid (the grid library's hook) recomputes its
    // equipment from the sheets left: the records module installs the
    // recount on the open set.
    void moduleInstallsEquipmentRecount_data() { dbtest::AddKindRows(); }
    void moduleInstallsEquipmentRecount()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // Two pieces in and one out for equipment 2, which the recount must turn into AmountIn 2,
        // AmountOut 1 and AmountKC 2 - 1 = 1.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, ZCIOType, CWCode, AmountEx) "
                                        "Values (1, 2, '入库', 'P1', 2), (2, 2, '出库', 'P1', 1)")));
        RecordsModule m;
        m.Install(InstalledServices());
        std::unique_ptr<db::Connection>& open = gDbAdoRef();
        // The recount works on the program's open connection, so the one there is set aside and
        // put back afterwards.
        std::unique_ptr<db::Connection> kept = std::move(open);
        // Only lent: the connection still belongs to m_sets. No check that could leave the
        // function may stand between this line and the release.
        open.reset(c);
        CalcEquipSBAmount(2, 0, 0);
        // Must come before the move back, which would otherwise delete the borrowed connection,
        // and m_sets would delete it a second time.
        open.release();
        open = std::move(kept);
        QCOMPARE(rowsText(*c, QStringLiteral("Select AmountIn, AmountOut, AmountKC From EquipMent Where ID=2")),
                 QStringLiteral("2|1|1"));
        SetCalcEquipSBAmount({});
    }

    // The derived cells of one line by the sheet's movement kind.
    void lineAmounts_data()
    {
        QTest::addColumn<long>("gridType");
        QTest::addColumn<QString>("cells"); // AmountEx, Amount, Price
        QTest::addColumn<QString>("expected"); // AmountDiff, Amount1, Amount2, SumP1, SumP2, SumP, SumPrice
        // The difference is 7 - 10 = -3. A shortage goes to the second pair, 3 and 3 x 2.5 = 7.5;
        // SumP is 10 x 2.5 = 25 from Amount and SumPrice 7 x 2.5 = 17.5 from AmountEx.
        QTest::newRow("stock-take short") << 5036L << "7|10|2.5" << "-3|0|3|0|7.5|25|17.5";
        // A surplus of 12 - 10 = 2 goes to the first pair instead, as 2 and 2 x 2 = 4, and the
        // second pair is set to 0.
        QTest::newRow("stock-take over") << 5036L << "12|10|2" << "2|2|0|4|0|20|24";
        QTest::newRow("stock-take equal") << 5036L << "10|10|2" << "0|0|0|0|0|20|20";
        // Direct use counts as in and out at once, so both pairs get the 2 moved and its 200. An
        // issue fills just the second pair and a stock-in just the first, each with the full
        // AmountEx and not the difference.
        QTest::newRow("direct use") << 6038L << "2|5|100" << "-3|2|2|200|200|500|200";
        QTest::newRow("issue") << 6027L << "3|5|10" << "-2|0|3|0|30|50|30";
        QTest::newRow("stock-in") << 6073L << "4|5|10" << "-1|4|0|40|0|50|40";
        // A sheet of another kind still gets the difference and both totals, but its two movement
        // pairs are set to 0.
        QTest::newRow("other kind") << 6003L << "4|5|10" << "-1|0|0|0|0|50|40";
        // Without a usable amount no cell is touched, not even SumP, which could be worked out
        // from the other two. "3x" in the next row is treated the same and not read as 3.
        QTest::newRow("empty amount moved") << 6027L << "|5|10" << "old|old|old|old|old|old|old";
        QTest::newRow("amount moved no number") << 6027L << "3x|5|10" << "old|old|old|old|old|old|old";
    }
    void lineAmounts()
    {
        QFETCH(long, gridType);
        QFETCH(QString, cells);
        QFETCH(QString, expected);
        const QStringList in = cells.split(QLatin1Char('|'));
        const QStringList outKeys{"AmountDiff", "Amount1", "Amount2", "SumP1", "SumP2", "SumP", "SumPrice"};
        QString row = QStringLiteral("AmountEx=%1;Amount=%2;Price=%3").arg(in[0], in[1], in[2]);
        // Filled with a word no computation can give, so an untouched cell differs from one that
        // was set to 0 or emptied.
        for (const QString& k : outKeys)
            row += QStringLiteral(";%1=old").arg(k);
        // No connection is handed over: the derived cells come from the grid alone, so this test
        // needs neither a set nor a server.
        Sheet s(nullptr, gridType, {}, {row});
        m_rules.LineChanged(s.ctx, 1, QStringLiteral("AmountEx"));
        QStringList got;
        for (const QString& k : outKeys)
            got << s.lines.TextMatrix(1, s.lines.ColIndex(k));
        QCOMPARE(got.join(QLatin1Char('|')), expected);
    }

    // Edits of other columns, a row outside the grid and a grid without
    // SumPrice leave the rest alone.
    void lineAmountsEdges()
    {
        // The grid has SumP but neither SumPrice nor the columns for the movement pairs, so the
        // last call below also shows that absent columns are passed over.
        Sheet s(nullptr, 6027, {}, {QStringLiteral("AmountEx=3;Amount=5;Price=10;SumP=old;Memo=x")});
        m_rules.LineChanged(s.ctx, 1, QStringLiteral("Memo"));
        QCOMPARE(s.lines.TextMatrix(1, s.lines.ColIndex(QStringLiteral("SumP"))), QStringLiteral("old"));
        // The grid has two rows, heading included, so row 5 lies outside; the call must return
        // without writing or growing the grid.
        m_rules.LineChanged(s.ctx, 5, QStringLiteral("Price"));
        QCOMPARE(s.lines.TextMatrix(1, s.lines.ColIndex(QStringLiteral("SumP"))), QStringLiteral("old"));
        // The column is named in small letters and still recognised: 5 x 10 = 50 replaces the old
        // text.
        m_rules.LineChanged(s.ctx, 1, QStringLiteral("price"));
        QCOMPARE(s.lines.TextMatrix(1, s.lines.ColIndex(QStringLiteral("SumP"))), QStringLiteral("50"));
    }
};

int main(int argc, char** argv)
{
    // Set before the QApplication is built, since Qt picks its platform plugin at that moment. The
    // forms can then be made on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstAssetRules t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_asset_rules.moc"
