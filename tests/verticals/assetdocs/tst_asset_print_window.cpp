// The print of asset documents from a grid on the screen: the operator
// clicks the rows of the record input form's detail grid (the first one,
// then others with Ctrl) and presses 打印; the rows go into one batch in the
// order they were clicked, the grid shows their flow code, and the shipped
// template prints the batch into a PDF file. A missing template is told
// before anything is written. On account sets of both kinds.
#include "browse/forms/InputSubPrint.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/forms/frmPreview.h"
#include "verticals/forms/EquipPrintGrid.h"
#include "../../platform/db/DbFixture.h"
#include "../../TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A file set needs no server, so this is true just for the server kind when none is configured;
// the test then skips that row instead of failing.
bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// Marks the test failed with the database's message and the statement, but qFail does not leave
// the calling method; callers wrap the result in QVERIFY to stop there.
bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// Flattens a result into one string so that a whole table state fits one QCOMPARE: cells are
// joined by | and rows by ;, and no rows give an empty string. A failed query comes back as
// <error: ...>, which shows the reason in the comparison that then fails.
QString rowsText(db::Connection& c, const QString& sql)
{
    QStringList out;
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs)
        return QStringLiteral("<error: %1>").arg(c.LastError());
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i)
            cells << rt::CStr(rs->Value(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    // The final - sends the text to standard output, where it is read back. If the tool cannot
    // start or takes over 60 seconds the result is empty, so a check that some text is absent
    // means something only after a check that other text is present.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What the error log holds (told when a print did not come out).
QString logText()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QStringLiteral("\nlog: ") + QString::fromUtf8(f.readAll()) : QString();
}

// These names are both grid column keys and field names of v_Equip_ZCIO. Key i goes into column i
// + 1, so Code, the third, is column 3, which click() relies on.
const QStringList kKeys{QStringLiteral("ID"),         QStringLiteral("ObjID"),    QStringLiteral("Code"),
                        QStringLiteral("Name"),       QStringLiteral("ZCIOType"), QStringLiteral("AuthStatus"),
                        QStringLiteral("DepartMent"), QStringLiteral("CWCode")};

} // namespace

// One print run per database kind: makeSet creates a fresh account set, load() copies its sheets
// into a grid, click() selects rows through real mouse events, and the print is then checked in
// the tables, the grid and the PDF. The program folder, the temporary directory and the installed
// printer are shared by the runs.
class TstAssetPrintWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_created;
    std::unique_ptr<testsupport::ProgramFolder> m_program;
    QString m_template;

    // Returns an open connection owned by the caller, or nullptr with the failure already
    // recorded. CreateDatabase reports success with an empty string, so a filled one is the reason
    // for failure.
    std::unique_ptr<db::Connection> makeSet(int kind)
    {
        auto c = std::make_unique<db::Connection>();
        // The random hexadecimal suffix keeps runs that share a server from colliding on a
        // database name.
        const QString name = QStringLiteral("vbt_assetprint%1").arg(QRandomGenerator::global()->generate(), 0, 16);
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
            // Noted before the result is checked, so cleanup also tries to drop a database whose
            // creation or opening failed. File sets are not listed, as they vanish with m_dir.
            m_created << name;
        }
        if (!why.isEmpty() || !c->Open()) {
            QTest::qFail(qPrintable(why.isEmpty() ? c->LastError() : why), __FILE__, __LINE__);
            return nullptr;
        }
        return c;
    }

    // The detail grid as the input form shows an asset's in and out sheets.
    void load(grid::GridModel& g, db::Connection& c)
    {
        // One column more than there are keys, because column 0 carries none.
        g.SetCols(int(kKeys.size()) + 1);
        g.SetFixedRows(1);
        // As the input form sets its detail grid for rows printed as documents.
        QVERIFY(SubGridPrintsRows(5102) && !SubGridPrintsRows(4108));
        g.SetSelectionMode(grid::selListBox);
        for (int i = 0; i < kKeys.size(); ++i) {
            g.SetColKey(i + 1, kKeys[i]);
            g.SetTextMatrix(0, i + 1, kKeys[i]);
        }
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From v_Equip_ZCIO Order By ID"));
        QVERIFY(rs);
        // Leaves just the heading row. Each record is then appended at index Rows(), so with IDs 1
        // to 3 in ID order the grid row equals the ID, which the later checks use.
        g.SetRows(1);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int r = g.Rows();
            g.SetRows(r + 1);
            for (int i = 0; i < kKeys.size(); ++i)
                g.SetTextMatrix(r, i + 1, rs->Text(kKeys[i]));
        }
    }

    void click(grid::GridView& view, int row, bool ctrl)
    {
        const QRect cell = view.CellRect(row, 3);
        QVERIFY(!cell.isEmpty());
        // The cell rectangle is in viewport coordinates, so the event must go to the viewport and
        // not to the view itself.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_program = std::make_unique<testsupport::ProgramFolder>();
        SysSetting().DftPathOutput = m_dir.path();
        LoginUser().UserName = QStringLiteral("Admin");
        m_template = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report/资产报表/资产出入库单.tab");
        QVERIFY(QFile::exists(m_template));
        InstallEquipPrint();
    }
    void cleanupTestCase()
    {
        // An empty printer takes back what InstallEquipPrint set up.
        InstallSubGridPrinter({});
        if (dbtest::TestServer().ok) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_created)
                admin.DropDatabase(n);
        }
        m_program.reset();
    }

    void selectedRowsPrintToPdf_data() { dbtest::AddKindRows(); }
    void selectedRowsPrintToPdf()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext is missing");
        std::unique_ptr<db::Connection> set = makeSet(kind);
        QVERIFY(set);
        db::Connection& c = *set;
        QVERIFY(exec(c, QStringLiteral("Delete From EquipMent")) && exec(c, QStringLiteral("Delete From Equip_ZCIO")));
        QVERIFY(exec(c, QStringLiteral("Insert Into EquipMent (ID, Code, Name, AmountDJ, Price) Values (1, 'ZC001', '打印机', 5, 1000)")));
        // Sheets 1 and 3 are approved (办理审结) and 2 is not (未提交). Sheets 1 and 3 also differ in
        // LYType, so their sums land in different totals of the batch.
        QVERIFY(exec(c, QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, Code, Name, ZCIOType, AuthStatus, DepartMent, "
                                       "EquipAddType, LYType, AmountEx, Price, SumP, CWCode) Values "
                                       "(1, 1, 'ZR001', '激光打印机甲', '入库', '办理审结', '后勤部', '本级自筹', '供应部队', 2, 1000, 2000, ''), "
                                       "(2, 1, 'ZR002', '激光打印机乙', '入库', '未提交', '后勤部', '本级自筹', '供应部队', 1, 1000, 1000, ''), "
                                       "(3, 1, 'ZR003', '激光打印机丙', '入库', '办理审结', '后勤部', '本级自筹', '其他', 1, 1000, 1000, '')")));
        std::unique_ptr<db::Connection>& open = gDbAdoRef();
        std::unique_ptr<db::Connection> kept = std::move(open);
        // The global pointer now holds a connection that set owns. The guard must release it, not
        // reset it, or the connection would be deleted twice; being declared after set, it runs
        // before set is destroyed.
        open.reset(&c);
        const auto restore = qScopeGuard([&] {
            (void)open.release();
            open = std::move(kept);
        });

        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        grid::GridModel model;
        auto* view = new grid::GridView(&model, &host);
        layout->addWidget(view);
        load(model, c);
        host.resize(900, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // The third sheet first, then the first with Ctrl.
        click(*view, 3, false);
        click(*view, 1, true);
        QCOMPARE(model.SelectedRows(), 2);
        QCOMPARE(model.SelectedRow(0, true), 3);
        QCOMPARE(model.SelectedRow(1, true), 1);
        QCOMPARE(model.TextMatrix(3, model.ColIndex(QStringLiteral("AuthStatus"))), QStringLiteral("办理审结"));

        ui::ScriptedDialogsScope dialogs;
        // The kind is part of the name because both runs share m_dir; otherwise a PDF left by the
        // first would satisfy the existence check of the second.
        const QString pdf = m_dir.filePath(QStringLiteral("batch%1.pdf").arg(kind));
        // Answers are queued ahead because the questions come up inside the print call, and they
        // must stand in the order in which they are asked.
        dialogs->QueueMsgResult(ui::vbOK);  // one form for the rows
        dialogs->QueueMsgResult(ui::vbYes); // no printer: into a PDF file
        dialogs->QueueText(pdf);
        const SubGridPrinter& printer = InstalledSubGridPrinter();
        QVERIFY(printer);
        // The detail print of the form: its grid type, grid and template; at once to the printer.
        PrintPreviewGrid(5102, model, 0, m_template, 0, 1);
        QVERIFY2(QFile::exists(pdf), qPrintable(dialogs->messages().join(QLatin1Char('\n')) + logText()));

        const QString code = rowsText(c, QStringLiteral("Select CWCode From Equip_LSM"));
        QVERIFY(!code.isEmpty() && !code.contains(QLatin1Char(';')));
        // Sheets 3 and 1 in click order: amount 1 + 2 = 3, price 1000 + 2000 = 3000, split into
        // 2000 for 供应部队 (sheet 1) and 1000 for 其他 (sheet 3).
        QCOMPARE(rowsText(c, QStringLiteral("Select ObjIDList, TotalAmount, TotalPrice, TotalPrice21, TotalPrice22 From Equip_LSM")),
                 QStringLiteral("3,1|3|3000|2000|1000"));
        // Both places of %1 take the same flow code, while sheet 2, not selected, keeps its empty
        // one.
        QCOMPARE(rowsText(c, QStringLiteral("Select ID, CWCode From Equip_ZCIO Order By ID")),
                 QStringLiteral("1|%1;2|;3|%1").arg(code));
        const int codeCol = model.ColIndex(QStringLiteral("CWCode"));
        QCOMPARE(model.TextMatrix(1, codeCol), code);
        QCOMPARE(model.TextMatrix(2, codeCol), QString());
        QCOMPARE(model.TextMatrix(3, codeCol), code);

        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("资产出入库单")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("激光打印机甲")) && text.contains(QStringLiteral("激光打印机丙")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("激光打印机乙")), qPrintable(text));
        QVERIFY2(text.contains(code), qPrintable(text));

        // A row not approved is refused before anything is written.
        click(*view, 2, true);
        dialogs->QueueMsgResult(ui::vbOK);
        printer(SubGridPrint{5102, &model, 0, m_template});
        QCOMPARE(dialogs->messages().last(), QStringLiteral("还未通过最后审批，暂时不能打印！"));
        QCOMPARE(rowsText(c, QStringLiteral("Select Count(*) From Equip_LSM")), QStringLiteral("1"));

        // A missing template is told first: no question, no batch.
        click(*view, 2, false);
        const int before = int(dialogs->messages().size());
        // Row 2 is also unapproved, yet the one message is about the report file, which shows that
        // the template is checked before the approval.
        PrintPreviewGrid(5102, model, 0, m_dir.filePath(QStringLiteral("无此报表.tab")), 0, 1);
        QCOMPARE(int(dialogs->messages().size()), before + 1);
        QVERIFY(dialogs->messages().last().startsWith(QStringLiteral("报表文件[")));
        QCOMPARE(rowsText(c, QStringLiteral("Select Count(*) From Equip_LSM")), QStringLiteral("1"));
        // A grid type of no asset documents is left to the form's own print.
        QVERIFY(!printer(SubGridPrint{4108, &model, 0, m_template}));
        // The preview is a single shared instance that outlives this method, so it is unloaded
        // while the grid and the connection still exist.
        frmPreview::instance()->Unload();
    }
};

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this must come first; with
    // it the windows and clicks need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstAssetPrintWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_asset_print_window.moc"
