// Goods files and the price list: files made from the template, the export
// of a bill's lines in one transaction, the import keyed by (code, unit).
#include "TestSupport.h"
#include "core/System.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlLineRecord.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridRowGoods.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlFile.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QFileInfo>
#include <QTest>
#include <optional>

namespace {

const QStringList kKeys{"ID", "Code", "Name", "Unit", "Amount", "Cess", "CostPrice", "SalePrice", "CJPrice", "Price", "SumP"};

void shape(grid::GridModel& g) { goodstest::LayOut(g, kKeys); }

struct LineRow {
    QString code, unit;
    double amount = 1, cess = 0, cjPrice = 0;
};

clsMtlPtr makeLine(const LineRow& s)
{
    auto m = std::make_shared<clsMtl>();
    m->Code = s.code;
    m->Name = s.code + QStringLiteral("品");
    m->Unit = s.unit;
    m->SetAmount(s.amount);
    m->Cess = s.cess;
    m->CostPrice = 1;
    m->SalePrice = 2;
    m->SetCJPrice(s.cjPrice);
    return m;
}

// A grid of the lines, each hung on its row.
void fill(grid::GridModel& g, const QList<LineRow>& lines)
{
    shape(g);
    for (const LineRow& s : lines)
        QVERIFY(UpdateMtlToGrid(g, makeLine(s), g.AddItem(), false));
}

using goodstest::Cell;

// The (code, unit, CJPrice) of every price row of a goods file, in file order.
QStringList priceRows(const QString& path)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(path);
    if (!c.Open())
        return {QStringLiteral("<cannot open> ") + c.LastError()};
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Code, Unit, CJPrice From Pub_CJPrice Order By rowid"));
    if (!rs)
        return {QStringLiteral("<no table> ") + c.LastError()};
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Text(QStringLiteral("Code")) + u'/' + rs->Text(QStringLiteral("Unit")) + u'/' + rs->Text(QStringLiteral("CJPrice"));
    return out;
}

// A database file made at path with the statements run on it; false (with
// a warning) when a step fails.
bool makeFile(const QString& path, const QStringList& statements)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    const QString why = c.CreateDatabase(path, {});
    if (!why.isEmpty()) {
        qWarning("%s", qPrintable(why));
        return false;
    }
    c.SetSource(path);
    if (!c.Open()) {
        qWarning("%s", qPrintable(c.LastError()));
        return false;
    }
    for (const QString& sql : statements)
        if (!c.Execute(sql)) {
            qWarning("%s: %s", qPrintable(c.LastError()), qPrintable(sql));
            return false;
        }
    return true;
}

struct PriceRow {
    QString code, unit;
    double costPrice = 0, salePrice = 0, cjPrice = 0, price = 0, cess = 0;
};

// A goods file at path holding the price rows, in that order.
void writePriceFile(const QString& path, const QList<PriceRow>& rows)
{
    std::unique_ptr<db::Connection> c;
    const Result r = OpenMtlFile(path, true, c);
    QVERIFY2(r.ok, qPrintable(r.reason));
    for (const PriceRow& p : rows) // a Price of -1 stands for none (Null)
        QVERIFY2(c->Execute(QStringLiteral("Insert Into Pub_CJPrice (Code, Unit, CostPrice, SalePrice, CJPrice, Price, Cess) "
                                           "Values (?, ?, ?, ?, ?, ?, ?)"),
                            QVariantList{p.code, p.unit, p.costPrice, p.salePrice, p.cjPrice,
                                         p.price < 0 ? QVariant() : QVariant(p.price), p.cess}),
                 qPrintable(c->LastError()));
}

} // namespace

class TstMtlFile : public QObject {
    Q_OBJECT
    std::optional<testsupport::ProgramFolder> m_folder;
    QTemporaryDir m_dir;

    QString target(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        m_folder.emplace(true);
        SysIni().RunInfo = 0;
    }
    void cleanup() { m_folder.reset(); }

    // The template is found in the data folder of either layout.
    void templateInTheDataFolder()
    {
        QCOMPARE(MtlTemplatePath(), m_folder->path() + QStringLiteral("/Data/vqMtl.mtl"));
        QVERIFY(QFileInfo::exists(MtlTemplatePath()));
        testsupport::DataRootFolder installed;
        SysIni().RunInfo = 1;
        QCOMPARE(MtlTemplatePath(), installed.data(QStringLiteral("vqMtl.mtl")));
        SysIni().RunInfo = 0;
    }

    // A missing file is made from the template with all four tables; it opens
    // alike with and without a password; without create nothing is made.
    void openMakesFromTemplate()
    {
        const QString path = target(QStringLiteral("lib.mtl"));
        std::unique_ptr<db::Connection> c;
        Result r = OpenMtlFile(path, false, c);
        QVERIFY(!r.ok);
        QVERIFY(!c);
        QVERIFY2(r.reason.contains(QStringLiteral("不存在")), qPrintable(r.reason));
        QVERIFY(!QFileInfo::exists(path));

        r = OpenMtlFile(path, true, c, QStringLiteral("abc_1234defg"));
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(c->Kind(), int(db::KindFile));
        for (const char* table : {"Pub_CJGroup", "Pub_CJB", "SC_BOM", "Pub_CJPrice"})
            QVERIFY2(c->TableExists(QString::fromLatin1(table)), table);
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code) Values (1, 'KEEP')")));
        c.reset();

        // An existing file is opened as it is, with or without a password.
        for (const QString& password : {QString(), QStringLiteral("abc_1234defg")}) {
            r = OpenMtlFile(path, true, c, password);
            QVERIFY2(r.ok, qPrintable(r.reason));
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Code From Pub_CJB"));
            QVERIFY(rs);
            QCOMPARE(rs->RecordCount(), 1);
            c.reset();
        }

        // A template that is missing makes nothing.
        QVERIFY(QFile::remove(MtlTemplatePath()));
        const QString other = target(QStringLiteral("other.mtl"));
        r = OpenMtlFile(other, true, c);
        QVERIFY(!r.ok);
        QVERIFY(!QFileInfo::exists(other));
    }

    // Export into a new path: the file is made from the template, one price
    // row per line, the row without a line passed over; exporting again
    // leaves only the second export's rows.
    void exportWritesOneRowPerLine()
    {
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        const QString path = target(QStringLiteral("price.mtl"));
        grid::GridModel g;
        fill(g, {{"A", "个", 2, 13, 10}, {"B", "箱", 1, 0, 5.5}, {"A", "箱", 3, 0, 7}});
        g.AddItem(); // the empty row the next goods is typed into
        dialogs->QueueText(path);
        LoadProp(g, -1);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功导出！")});
        QCOMPARE(dialogs->shown().last().style, int(ui::vbExclamation));
        QCOMPARE(dialogs->shown().first().kind, QStringLiteral("file"));
        QCOMPARE(dialogs->shown().first().style, 1); // the save dialog of the goods-file kind
        QCOMPARE(dialogs->shown().first().text, QStringLiteral("另存为..."));
        QVERIFY2(dialogs->shown().first().detail.contains(QStringLiteral("*.mtl")), qPrintable(dialogs->shown().first().detail));
        for (const QString& side : db::DatabaseSideFiles(path)) // one file, to be carried elsewhere
            QVERIFY2(!QFileInfo::exists(side), qPrintable(side));
        QCOMPARE(priceRows(path), (QStringList{"A/个/10", "B/箱/5.5", "A/箱/7"}));
        {
            db::Connection c;
            c.SetKind(db::KindFile);
            c.SetSource(path);
            QVERIFY(c.Open());
            for (const char* table : {"Pub_CJGroup", "Pub_CJB", "SC_BOM"})
                QVERIFY2(c.TableExists(QString::fromLatin1(table)), table);
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Price, Cess, Amount From Pub_CJPrice Where Unit='个'"));
            QVERIFY(rs);
            QCOMPARE(rs->Value(QStringLiteral("Price")).toDouble(), 11.3);
            QCOMPARE(rs->Value(QStringLiteral("Amount")).toDouble(), 2.0);
        }

        grid::GridModel second;
        fill(second, {{"C", "个", 1, 0, 1}});
        dialogs->clear();
        dialogs->QueueText(path);
        LoadProp(second, -1);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功导出！")});
        QCOMPARE(priceRows(path), QStringList{"C/个/1"});
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A cancelled dialog does nothing: no file, no message, no log line.
    void cancelledDialogDoesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("export") << -1;
        QTest::newRow("import") << 1;
    }
    void cancelledDialogDoesNothing()
    {
        QFETCH(int, mode);
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        fill(g, {{"A", "个", 2, 0, 10}});
        g.SetTextMatrix(1, g.ColIndex(QStringLiteral("SumP")), QStringLiteral("untouched"));
        const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files);
        dialogs->QueueCancel();
        LoadProp(g, mode);
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(dialogs->shown().first().kind, QStringLiteral("file"));
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(m_folder->logLines().isEmpty());
        QCOMPARE(Cell(g, 1, QStringLiteral("SumP")), QStringLiteral("untouched"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), filesBefore);
    }

    // An export that fails part-way writes nothing: the rows of the earlier
    // export stay, the operator hears it, the log has the reason.
    void failedExportLeavesTheFileAsItWas()
    {
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        const QString path = target(QStringLiteral("checked.mtl"));
        QVERIFY(makeFile(path, {QStringLiteral("Create Table Pub_CJPrice (ID INTEGER, Code VARCHAR(50) CHECK (Code <> 'BAD'), "
                                               "Unit VARCHAR(20), CJPrice FLOAT)"),
                                QStringLiteral("Insert Into Pub_CJPrice (ID, Code, Unit, CJPrice) Values (1, 'OLD', '个', 3)")}));
        grid::GridModel g;
        fill(g, {{"A", "个", 1, 0, 1}, {"BAD", "个", 1, 0, 2}});
        dialogs->QueueText(path);
        LoadProp(g, -1);
        QCOMPARE(priceRows(path), QStringList{"OLD/个/3"});
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("导出失败，没有导出任何单价！")),
                 qPrintable(dialogs->messages().first()));
        QCOMPARE(dialogs->shown().last().style, int(ui::vbExclamation));
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(QStringLiteral("mdlMtlLoadProp(")), qPrintable(log.first()));

        // A line with a member its column cannot take is no line written
        // whole: the export is refused, the rows before it taken back.
        const QString narrow = target(QStringLiteral("narrow.mtl"));
        QVERIFY(makeFile(narrow, {QStringLiteral("Create Table Pub_CJPrice (ID INTEGER, Code VARCHAR(50), Unit INTEGER, CJPrice FLOAT)"),
                                  QStringLiteral("Insert Into Pub_CJPrice (ID, Code, Unit, CJPrice) Values (1, 'OLD', 1, 3)")}));
        grid::GridModel units;
        fill(units, {{"A", "1", 1, 0, 1}, {"B", "箱", 1, 0, 2}});
        dialogs->clear();
        dialogs->QueueText(narrow);
        LoadProp(units, -1);
        QCOMPARE(priceRows(narrow), QStringList{"OLD/1/3"});
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(QStringLiteral("商品[B]")), qPrintable(dialogs->messages().first()));

        // A file that is no database is left as it was.
        const QString text = target(QStringLiteral("notes.mtl"));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a goods file");
        }
        dialogs->clear();
        dialogs->QueueText(text);
        LoadProp(g, -1);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("导出失败")));
        QFile f(text);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a goods file"));
    }

    // An export where no goods file can be made is refused whole: the
    // operator hears why, the log has it, nothing is left at the path and
    // the lines keep their prices.
    void exportWhereNoFileCanBeMade_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("folder missing") << "nofolder";
        QTest::newRow("template missing") << "notemplate";
        QTest::newRow("path is a folder") << "folder";
    }
    void exportWhereNoFileCanBeMade()
    {
        QFETCH(QString, where);
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        QString path = target(where + QStringLiteral(".mtl"));
        if (where == QStringLiteral("nofolder"))
            path = target(QStringLiteral("missing/price.mtl"));
        else if (where == QStringLiteral("notemplate"))
            QVERIFY(QFile::remove(MtlTemplatePath()));
        else
            QVERIFY(QDir(m_dir.path()).mkdir(where + QStringLiteral(".mtl")));
        grid::GridModel g;
        fill(g, {{"A", "个", 2, 0, 10}});
        dialogs->QueueText(path);
        LoadProp(g, -1);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("导出失败，没有导出任何单价！")),
                 qPrintable(dialogs->messages().first()));
        QCOMPARE(m_folder->logLines().size(), 1);
        QCOMPARE(QFileInfo(path).isFile(), false);
        for (const QString& side : db::DatabaseSideFiles(path))
            QVERIFY2(!QFileInfo::exists(side), qPrintable(side));
        QCOMPARE(RowMtl(g, 1)->CJPrice(), 10.0);
    }

    // The import: every line against the one price list. Columns: the line's
    // code, unit and tax rate -> its CJPrice, CostPrice and Price cells after.
    void importMatchesCodeAndUnit()
    {
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        const QString path = target(QStringLiteral("in.mtl"));
        writePriceFile(path, {
                                 {"A", "个", 4, 9, 8, 8, 0},
                                 {"B", "个", 3, 6, 7, 7, 0},
                                 {"B", "个", 3, 6, 6, 6, 0},     // a later row of the same key is passed over
                                 {"C", "箱", 50, 90, 80, 80, 0}, // another unit of C
                                 {"A1", "0", 5, 5, 5, 5, 0},     // A1 + 0 is not A + 10
                                 {"d", "个", 9, 9, 9, 9, 0},     // codes differ in case
                                 {"T", "个", 0, 0, 0, 113, 0},   // the tax-inclusive price counts
                                 {"N", "个", 1, 1, 50, -1, 6},   // no Price in the row: CJPrice and Cess make it
                             });
        struct Expect {
            LineRow line;
            QString cjPrice, costPrice, price;
        };
        const QList<Expect> cases{
            {{"A", "个", 2, 0, 1}, "8", "4", "8"},
            {{"B", "个", 1, 0, 1}, "7", "3", "7"},
            {{"C", "个", 1, 0, 1}, "1", "1", "1"},
            {{"C", "箱", 1, 0, 1}, "80", "50", "80"},
            {{"A", "10", 1, 0, 1}, "1", "1", "1"},
            {{"A1", "0", 1, 0, 1}, "5", "5", "5"},
            {{"D", "个", 1, 0, 1}, "1", "1", "1"},
            {{"T", "个", 1, 13, 1}, "100", "0", "113"},
            {{"N", "个", 1, 0, 1}, "53", "1", "53"},
        };
        grid::GridModel g;
        QList<LineRow> lines;
        for (const Expect& e : cases)
            lines << e.line;
        fill(g, lines);
        g.AddItem(); // no line: left alone
        const int sumP = g.ColIndex(QStringLiteral("SumP"));
        for (int r = 1; r < g.Rows(); ++r)
            g.SetTextMatrix(r, sumP, QStringLiteral("stale"));
        dialogs->QueueText(path);
        LoadProp(g, 1);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功导入！")});
        QCOMPARE(dialogs->shown().last().style, int(ui::vbExclamation));
        QCOMPARE(dialogs->shown().first().style, 0); // the open dialog of the goods-file kind
        QCOMPARE(dialogs->shown().first().text, QStringLiteral("商品价格文件"));
        for (int i = 0; i < cases.size(); ++i) {
            const int row = i + 1;
            const Expect& e = cases[i];
            const QString what = e.line.code + u'/' + e.line.unit;
            const clsMtlPtr line = RowMtl(g, row);
            QVERIFY(line);
            QCOMPARE(Cell(g, row, QStringLiteral("CJPrice")), e.cjPrice);
            QVERIFY2(Cell(g, row, QStringLiteral("Price")) == e.price, qPrintable(what + u' ' + Cell(g, row, QStringLiteral("Price"))));
            QVERIFY2(rt_equal(line->CostPrice, e.costPrice.toDouble()), qPrintable(what));
            // Matched or not, the money columns follow the line again.
            QVERIFY2(Cell(g, row, QStringLiteral("SumP")) != QStringLiteral("stale"), qPrintable(what));
            QCOMPARE(Cell(g, row, QStringLiteral("SumP")).toDouble(), line->Amount() * line->Price());
            // Only prices move.
            QCOMPARE(line->Unit, e.line.unit);
            QCOMPARE(line->Amount(), e.line.amount);
            QCOMPARE(line->Cess, e.line.cess);
        }
        QCOMPARE(RowMtl(g, 1)->SalePrice, 9.0);
        QCOMPARE(RowMtl(g, 3)->SalePrice, 2.0); // C in 个 kept its own
        QCOMPARE(Cell(g, g.Rows() - 1, QStringLiteral("SumP")), QStringLiteral("stale"));
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A price file that cannot be read changes no line and is not made.
    void failedImportChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing file") << "missing.mtl";
        QTest::newRow("database without a price list") << "plain.mtl";
    }
    void failedImportChangesNothing()
    {
        QFETCH(QString, file);
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        const QString path = target(file);
        if (file == QStringLiteral("plain.mtl")) {
            db::Connection c;
            c.SetKind(db::KindFile);
            QVERIFY(c.CreateDatabase(path, {}).isEmpty());
        }
        grid::GridModel g;
        fill(g, {{"A", "个", 2, 0, 10}});
        const int sumP = g.ColIndex(QStringLiteral("SumP"));
        g.SetTextMatrix(1, sumP, QStringLiteral("stale"));
        dialogs->QueueText(path);
        LoadProp(g, 1);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("导入失败，没有导入任何单价！")),
                 qPrintable(dialogs->messages().first()));
        QCOMPARE(g.TextMatrix(1, sumP), QStringLiteral("stale"));
        QCOMPARE(RowMtl(g, 1)->CJPrice(), 10.0);
        QCOMPARE(m_folder->logLines().size(), 1);
        QCOMPARE(QFileInfo::exists(path), file != QStringLiteral("missing.mtl"));
    }

    // The row the operator types the next goods into holds the empty line the
    // grid library hangs on it when Enter appends the row: it is no line of
    // the bill, so the export writes nothing for it and the import leaves
    // it blank; lines the library's services wrote are priced as any other.
    void emptyTypingRowIsNoLine()
    {
        InstallGoodsLineServices();
        ui::RecordingShellScope shell;
        const GoodsLineServices& s = GoodsLines();
        grid::GridModel g;
        shape(g);
        for (const LineRow& row : QList<LineRow>{{"A", "个", 2, 0, 10}, {"B", "箱", 1, 0, 4}})
            s.UpdateMtlToGrid(g, std::make_shared<MtlLineRecord>(makeLine(row)), g.AddItem(), true);
        const int typing = g.AddItem();
        s.SetRowLine(g, typing, s.NewLine()); // as Enter on the last row does
        QVERIFY(RowMtl(g, typing));

        const QString path = target(QStringLiteral("typing.mtl"));
        QVERIFY(ExportPriceList(g, path).ok);
        QCOMPARE(priceRows(path), (QStringList{"A/个/10", "B/箱/4"}));

        const QString in = target(QStringLiteral("typing-in.mtl"));
        writePriceFile(in, {{"A", "个", 1, 1, 7, 7, 0}, {"", "", 5, 5, 5, 5, 0}});
        QVERIFY(ImportPriceList(g, in).ok);
        QCOMPARE(Cell(g, 1, QStringLiteral("CJPrice")), QStringLiteral("7"));
        QCOMPARE(Cell(g, 1, QStringLiteral("SumP")), QStringLiteral("14"));
        QCOMPARE(Cell(g, 2, QStringLiteral("CJPrice")), QStringLiteral("4"));
        for (const QString& key : kKeys)
            QVERIFY2(Cell(g, typing, key).isEmpty(), qPrintable(key + u'=' + Cell(g, typing, key)));
        QCOMPARE(RowMtl(g, typing)->CJPrice(), 0.0);
    }

    // Export then import round trip: the prices come back to lines whose
    // prices were changed in between.
    void roundTrip()
    {
        ui::RecordingShellScope shell;
        const QString path = target(QStringLiteral("trip.mtl"));
        grid::GridModel g;
        fill(g, {{"A", "个", 2, 13, 10}, {"B", "箱", 1, 6, 4}});
        QVERIFY(ExportPriceList(g, path).ok);
        for (int r = 1; r < g.Rows(); ++r)
            RowMtl(g, r)->SetCJPrice(99);
        const Result r = ImportPriceList(g, path);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(rt_equal(RowMtl(g, 1)->CJPrice(), 10));
        QVERIFY(rt_equal(RowMtl(g, 2)->CJPrice(), 4));
    }

private:
    static bool rt_equal(double a, double b) { return qAbs(a - b) < 1e-9; }
};

QTEST_GUILESS_MAIN(TstMtlFile)
#include "tst_mtlfile.moc"
