// The export dialog driven as the operator drives it (its kinds, the
// proposed name, the folder history, the overwrite question), the export of
// one column over several sheet columns, and the exchange database file of a
// browse form's tables out of an account set and back into it, on both
// engines.
#include "ControlInput.h"
#include "bills/BillTestSupport.h"
#include "controls/ComboList.h"
#include "controls/SettingsHome.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "io/ExchangeFile.h"
#include "io/forms/ProcExport.h"
#include "io/forms/dlgExport.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/report/ScriptRunner.h"
#include "platform/runtime/App.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WorkRunner.h"
#include "records/forms/dlgInput.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using dbtest::Rows;

namespace {

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

using controlinput::click;
using controlinput::typeInto;

QStringList items(const forms::ComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->ListCount(); ++i)
        out << c->List(i);
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A list of customers as the browse form shows it: keyed columns, captions
// in the fixed row.
void customerGrid(grid::GridModel& g, int rows)
{
    g.SetCols(4);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetTag(5202);
    const QStringList keys{"", "ID", "Code", "Name"};
    const QStringList head{"", "ID", "编码", "名称"};
    for (int c = 0; c < 4; ++c) {
        g.SetColKey(c, keys[c]);
        g.SetTextMatrix(0, c, head[c]);
    }
    for (int r = 1; r <= rows; ++r)
        g.AddItem(QStringLiteral("\t%1\tK%1\t客户%1").arg(r));
}

// A window that hands the exporters a browse form's tables.
class CustomerHost : public forms::Form, public ExportTablesHost {
public:
    CustomerHost() : forms::Form(QStringLiteral("dlgCustomer")) {}
    QString GetTableGroup() const override { return QStringLiteral("Pub_CusGroup"); }
    QString GetTableName() const override { return QStringLiteral("Pub_Customer"); }
    QString GetTablePropList() const override { return QStringLiteral("Pub_CustomerFJ"); }
};

} // namespace

class TstExportDialog : public QObject {
    Q_OBJECT

    testsupport::SettingsHome* m_home = nullptr;
    // The default output folder, a fresh one for every test.
    std::unique_ptr<QTemporaryDir> m_outDir;
    struct Out {
        TstExportDialog* t;
        QString path() const { return t->m_outDir->path(); }
    } m_out{this};

private slots:
    void init()
    {
        m_home = new testsupport::SettingsHome;
        m_outDir = std::make_unique<QTemporaryDir>();
        SysSetting().DftPathOutput = m_out.path();
    }
    void cleanup()
    {
        delete m_home;
        m_home = nullptr;
    }

    // First use: the default output folder is the only folder and chosen,
    // Excel is chosen with its format box, the name is the caption and the
    // date; a kind changes the note and the boxes, never the name.
    void firstUse()
    {
        dlgExport d;
        d.Init(1, nullptr, QStringLiteral("客户资料"));
        QCOMPARE(d.Caption(), QStringLiteral("导出向导"));
        QCOMPARE(items(d.cmbFilePath), QStringList{m_out.path()});
        QCOMPARE(d.cmbFilePath->ListIndex(), 0);
        QCOMPARE(d.lstType->ListIndex(), 0);
        QCOMPARE(d.mlngExportType, 0);
        QVERIFY(d.chkExcelType->Visible());
        QVERIFY(!d.chkGB18030->Visible());
        QCOMPARE(d.lblNote->Text(), QStringLiteral("导出为 Excel 文件格式"));
        QCOMPARE(d.txtFileName->Text(), QStringLiteral("客户资料") + today());
        QCOMPARE(items(d.lstType), (QStringList{"Excel文件", "导出到 交换数据库文件", "导出到 CSV 文件"}));

        d.lstType->ChooseEntry(2);
        QCOMPARE(d.mlngExportType, 2);
        QCOMPARE(d.lblNote->Text(), QString());
        QVERIFY(!d.chkExcelType->Visible());
        QVERIFY(d.chkGB18030->Visible());
        QCOMPARE(d.txtFileName->Text(), QStringLiteral("客户资料") + today());
        QCOMPARE(GetRegSetting(QStringLiteral("ExportType"), 0).toInt(), 2);
    }

    void proposedName_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("stem");
        QTest::newRow("caption") << "客户资料" << "客户资料";
        QTest::newRow("no caption") << "" << "导出文件";
        QTest::newRow("bars taken out") << "客户|资料|" << "客户资料";
    }
    void proposedName()
    {
        QFETCH(QString, caption);
        QFETCH(QString, stem);
        dlgExport d;
        d.Init(1, nullptr, caption);
        QCOMPARE(d.txtFileName->Text(), stem + today());
    }

    // Stored choices out of range fall back to the first entry.
    void storedChoices_data()
    {
        QTest::addColumn<int>("storedType");
        QTest::addColumn<int>("storedFolder");
        QTest::addColumn<int>("type");
        QTest::newRow("csv stored") << 2 << 0 << 2;
        QTest::newRow("type beyond the list") << 3 << 0 << 0;
        QTest::newRow("negative type") << -1 << 0 << 0;
        QTest::newRow("folder beyond the list") << 1 << 5 << 1;
    }
    void storedChoices()
    {
        QFETCH(int, storedType);
        QFETCH(int, storedFolder);
        QFETCH(int, type);
        SaveRegSetting(QStringLiteral("ExportType"), storedType);
        SaveRegSetting(QStringLiteral("ImpExpcmbFilePath"), storedFolder);
        dlgExport d;
        d.Init(1, nullptr, QStringLiteral("x"));
        QCOMPARE(d.lstType->ListIndex(), type);
        QCOMPARE(d.mlngExportType, type);
        QCOMPARE(d.cmbFilePath->ListIndex(), 0);
        QCOMPARE(d.chkExcelType->Visible(), type == 0);
    }

    // The operator browses to another folder, types a name and clicks OK:
    // the next dialog lists that folder first, chooses it again, and the
    // export lands there under the typed name with the kind's extension.
    void folderHistoryThroughTheWindow()
    {
        QTemporaryDir other;
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueText(other.path()); // the folder browser
        dialogs->QueueMsgResult(ui::vbNo);
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto* d = qobject_cast<dlgExport*>(&f);
            QVERIFY(d);
            click(d->cmbBrowFilePath);
            QCOMPARE(items(d->cmbFilePath), (QStringList{other.path(), m_out.path()}));
            QCOMPARE(d->cmbFilePath->Text(), other.path());
            typeInto(d->txtFileName, QStringLiteral("list.txt"));
            d->lstType->ChooseEntry(2);
            click(d->cmdOk);
        });
        grid::GridModel g;
        customerGrid(g, 2);
        forms::Form owner(QStringLiteral("dlgSysInfo"));
        ProcExport(&owner, &g, QStringLiteral("客户资料"));
        QVERIFY(QFileInfo::exists(QDir(other.path()).filePath(QStringLiteral("list.csv"))));
        QVERIFY(!QFileInfo::exists(QDir(other.path()).filePath(QStringLiteral("list.txt"))));

        dlgExport next;
        next.Init(1, nullptr, QStringLiteral("客户资料"));
        QCOMPARE(items(next.cmbFilePath), (QStringList{other.path(), m_out.path()}));
        QCOMPARE(next.cmbFilePath->Text(), other.path());
        QCOMPARE(next.lstType->ListIndex(), 2);
    }

    // A ninth folder enters at the top and the oldest leaves; a folder
    // already listed is chosen where it stands.
    void ninthFolder()
    {
        QTemporaryDir root;
        QStringList folders;
        for (int i = 0; i < 9; ++i) {
            folders << QDir(root.path()).filePath(QString::number(i));
            QDir().mkpath(folders.last());
        }
        dlgExport d;
        d.Init(1, nullptr, QStringLiteral("x"));
        ui::ScriptedDialogsScope dialogs;
        for (int i = 0; i < 7; ++i) {
            dialogs->QueueText(folders[i]);
            d.cmbBrowFilePath->OperatorClick();
        }
        QCOMPARE(d.cmbFilePath->ListCount(), 8);
        QCOMPARE(d.cmbFilePath->List(7), m_out.path());
        dialogs->QueueText(folders[8]);
        d.cmbBrowFilePath->OperatorClick();
        QCOMPARE(d.cmbFilePath->ListCount(), 8);
        QCOMPARE(d.cmbFilePath->List(0), folders[8]);
        QVERIFY(!items(d.cmbFilePath).contains(m_out.path()));
        dialogs->QueueText(folders[3]);
        d.cmbBrowFilePath->OperatorClick();
        QCOMPARE(d.cmbFilePath->ListCount(), 8);
        QCOMPARE(d.cmbFilePath->Text(), folders[3]);
        // A cancelled browser changes nothing.
        dialogs->QueueCancel();
        d.cmbBrowFilePath->OperatorClick();
        QCOMPARE(d.cmbFilePath->Text(), folders[3]);
    }

    // OK with an empty name, onto a folder that is gone, or onto a file
    // that stands there answered Cancel: the dialog stays, no result.
    void okRefusals()
    {
        QFile old(QDir(m_out.path()).filePath(QStringLiteral("old.xlsx")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbOK);     // empty name
        dialogs->QueueMsgResult(ui::vbCancel); // overwrite?
        int stillShown = 0;
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto* d = qobject_cast<dlgExport*>(&f);
            QVERIFY(d);
            typeInto(d->txtFileName, QString());
            click(d->cmdOk);
            stillShown += d->IsShown() && d->mRet == 0;
            typeInto(d->txtFileName, QStringLiteral("old.xls"));
            click(d->cmdOk);
            stillShown += d->IsShown() && d->mRet == 0;
            click(d->cmdCancel);
        });
        dlgExport d;
        d.Init(1, nullptr, QStringLiteral("x"));
        d.Show(forms::vbModal);
        QCOMPARE(stillShown, 2);
        QCOMPARE(d.mRet, 2);
        QCOMPARE(dialogs->messages(),
                 (QStringList{QStringLiteral("文件名不能为空！请重新输入！"),
                              QStringLiteral("文件") + old.fileName() + QStringLiteral("已经存在！确实要覆盖吗？")}));
        QCOMPARE(readAll(old.fileName()), QByteArray("old"));
    }

    // The direct export asks for the file with the save dialog: a cancel
    // writes nothing and asks nothing; a name chosen (with the old ".xls")
    // gives the workbook under ".xlsx", rows as high as the grid's.
    void directExport()
    {
        grid::GridModel g;
        customerGrid(g, 3);
        forms::Form owner(QStringLiteral("frmGoods"));
        owner.SetCaption(QStringLiteral("商品资料"));
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueCancel();
        ProcExportExcel(&owner, &g);
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        dialogs->QueueText(QDir(m_out.path()).filePath(QStringLiteral("goods.xls")));
        dialogs->QueueMsgResult(ui::vbNo);
        ProcExportExcel(&owner, &g);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！")});
        const QString path = QDir(m_out.path()).filePath(QStringLiteral("goods.xlsx"));
        READ_XLSX(path, book);
        QCOMPARE(book["cells"].toObject()["C4"].toString(), QStringLiteral("客户3"));
    }

    // 导出选定字段: the column chosen in the input dialog, so many values to a
    // sheet row in columns A, C, E …; a number box that holds no number or 0
    // gives one value a row.
    void columnExport_data()
    {
        QTest::addColumn<QString>("perRow");
        QTest::addColumn<QStringList>("cells"); // address=value
        QTest::newRow("three a row") << "3" << QStringList{"A1=客户1", "C1=客户2", "E1=客户3", "A2=客户4", "C2=客户5"};
        QTest::newRow("two a row") << "2" << QStringList{"A1=客户1", "C1=客户2", "A2=客户3", "C2=客户4", "A3=客户5"};
        QTest::newRow("empty box") << "" << QStringList{"A1=客户1", "A2=客户2", "A3=客户3", "A4=客户4", "A5=客户5"};
        QTest::newRow("zero") << "0" << QStringList{"A1=客户1", "A2=客户2", "A3=客户3", "A4=客户4", "A5=客户5"};
        QTest::newRow("no number") << "abc" << QStringList{"A1=客户1", "A2=客户2", "A3=客户3", "A4=客户4", "A5=客户5"};
    }
    void columnExport()
    {
        QFETCH(QString, perRow);
        QFETCH(QStringList, cells);
        grid::GridModel g;
        customerGrid(g, 5);
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbNo);
        QStringList offered;
        forms::ModalHookScope hook([&](forms::Form& f) {
            if (auto* in = qobject_cast<dlgInput*>(&f)) {
                offered = items(in->cmbField);
                in->cmbField->ChooseEntry(2); // Name|名称
                typeInto(in->txtEdit, perRow);
                click(in->cmdOK);
                return;
            }
            auto* d = qobject_cast<dlgExport*>(&f);
            QVERIFY(d);
            d->lstType->ChooseEntry(0);
            typeInto(d->txtFileName, QStringLiteral("names"));
            click(d->cmdOk);
        });
        forms::Form owner(QStringLiteral("dlgCustomer"));
        ProcExportByField(&owner, &g, QStringLiteral("客户资料"));
        QCOMPARE(offered, (QStringList{"ID|ID", "Code|编码", "Name|名称"}));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！")});
        const QString path = QDir(m_out.path()).filePath(QStringLiteral("names.xlsx"));
        READ_XLSX(path, book);
        const QJsonObject got = book["cells"].toObject();
        QCOMPARE(got.size(), cells.size());
        for (const QString& cell : cells) {
            const QStringList kv = cell.split(QLatin1Char('='));
            QCOMPARE(got[kv[0]].toString(), kv[1]);
        }
    }

    // The CSV form of the column export lays the values out the same way;
    // the exchange file takes no single column and writes nothing.
    void columnExportCsvAndRefusedKind()
    {
        grid::GridModel g;
        customerGrid(g, 5);
        ui::ScriptedDialogsScope dialogs;
        int kind = 2;
        forms::ModalHookScope hook([&](forms::Form& f) {
            if (auto* in = qobject_cast<dlgInput*>(&f)) {
                in->cmbField->ChooseEntry(1); // Code|编码
                in->txtEdit->SetText(QStringLiteral("2"));
                in->cmdOK->OperatorClick();
                return;
            }
            auto* d = qobject_cast<dlgExport*>(&f);
            d->lstType->ChooseEntry(kind);
            d->txtFileName->SetText(QStringLiteral("codes"));
            d->cmdOk->OperatorClick();
        });
        dialogs->QueueMsgResult(ui::vbNo);
        ProcExportByField(nullptr, &g, QStringLiteral("客户资料"));
        QCOMPARE(QString::fromUtf8(readAll(QDir(m_out.path()).filePath(QStringLiteral("codes.csv"))).mid(3)),
                 QStringLiteral("K1,,K2\r\nK3,,K4\r\nK5\r\n"));
        dialogs->clear();
        kind = 1;
        ProcExportByField(nullptr, &g, QStringLiteral("客户资料"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("不能导出到交换数据库文件")));
        QVERIFY(!QFileInfo::exists(QDir(m_out.path()).filePath(QStringLiteral("codes.mdb"))));
    }

    // The browse form's tables out to an exchange file made from the
    // account-set template and back in: the customers come back under new
    // identifiers in the new groups with their attachments, the file stays
    // byte for byte as written; a name with an apostrophe travels whole.
    void exchangeFileRoundTrip_data() { dbtest::AddKindRows(); }
    void exchangeFileRoundTrip()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        rt::App().Path = qEnvironmentVariable("VELBO_PROGRAM_DIR");
        QVERIFY(QFileInfo::exists(ExchangeTemplatePath()));
        QVERIFY(billtest::OpenSet(m_scratch, kind));
        db::Connection& set = billtest::Db();
        QVERIFY(set.Execute(QStringLiteral("Delete From Pub_CustomerFJ")));
        QVERIFY(set.Execute(QStringLiteral("Delete From Pub_Customer")));
        QVERIFY(set.Execute(QStringLiteral("Delete From Pub_CusGroup")));
        QVERIFY(set.Execute(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, RelKey) Values (1, 0, '01', '华东', ',1'), (2, 1, '0101', '杭州', ',1,2')")));
        QVERIFY(set.Execute(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH1', 'O''Brien Trading'), (2, 2, 'KH2', '西湖商贸')")));
        QVERIFY(set.Execute(QStringLiteral("Insert Into Pub_CustomerFJ (ID, ObjID, FileName) Values (1, 2, '合同.pdf')")));

        ui::ScriptedWorkRunnerScope runner;
        ui::ScriptedDialogsScope dialogs;
        CustomerHost host;
        grid::GridModel g;
        customerGrid(g, 2);
        dialogs->QueueMsgResult(ui::vbNo);
        {
            forms::ModalHookScope hook([&](forms::Form& f) {
                auto* d = qobject_cast<dlgExport*>(&f);
                d->lstType->ChooseEntry(1);
                d->txtFileName->SetText(QStringLiteral("客户交换"));
                d->cmdOk->OperatorClick();
            });
            ProcExport(&host, &g, QStringLiteral("客户资料"));
        }
        const QString file = QDir(m_out.path()).filePath(QStringLiteral("客户交换.mdb"));
        QVERIFY2(dialogs->messages().size() == 1 && dialogs->messages().first().endsWith(QStringLiteral("单击是打开相应的文件夹目录！")),
                 qPrintable(dialogs->messages().join('\n')));
        QVERIFY2(dialogs->messages().first().contains(QStringLiteral("Pub_Customer：2 条")), qPrintable(dialogs->messages().first()));
        QCOMPARE(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("客户交换.mdb")});
        {
            ExchangeFileReader reader;
            QVERIFY(reader.Open(file));
            QCOMPARE(Rows(reader.Connection(), QStringLiteral("Select ID, GroupID, Code, Name From Pub_Customer Order By ID")),
                     (QStringList{"1|1|KH1|O'Brien Trading", "2|2|KH2|西湖商贸"}));
        }
        const QByteArray written = QCryptographicHash::hash(readAll(file), QCryptographicHash::Sha256);

        // The customers go; the import brings them back (the groups a second time).
        QVERIFY(set.Execute(QStringLiteral("Delete From Pub_CustomerFJ")));
        QVERIFY(set.Execute(QStringLiteral("Delete From Pub_Customer")));
        QVERIFY(set.Execute(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (40, 1, 'KH40', '留下')")));
        dialogs->clear();
        dialogs->QueueText(file);           // the open-file dialog
        dialogs->QueueMsgResult(ui::vbOK);  // the question
        dialogs->QueueMsgResult(ui::vbOK);  // the closing note
        QVERIFY(ProcImportTable(QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CustomerFJ")));
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(dialogs->messages().at(0).contains(QStringLiteral("追加")));
        QVERIFY(!dialogs->messages().at(0).contains(QStringLiteral("删除")));
        QVERIFY2(dialogs->messages().at(1).startsWith(QStringLiteral("导入完成")), qPrintable(dialogs->messages().at(1)));
        QCOMPARE(Rows(set, QStringLiteral("Select ID, ParentID, Name, RelKey From Pub_CusGroup Order By ID")),
                 (QStringList{"1|0|华东|,1", "2|1|杭州|,1,2", "3|0|华东|,3", "4|3|杭州|,3,4"}));
        QCOMPARE(Rows(set, QStringLiteral("Select ID, GroupID, Code, Name From Pub_Customer Order By ID")),
                 (QStringList{"40|1|KH40|留下", "41|3|KH1|O'Brien Trading", "42|4|KH2|西湖商贸"}));
        QCOMPARE(Rows(set, QStringLiteral("Select ObjID, FileName From Pub_CustomerFJ")), QStringList{"42|合同.pdf"});
        QCOMPARE(QCryptographicHash::hash(readAll(file), QCryptographicHash::Sha256), written);

        // Again: the codes are taken now, so nothing at all is imported and
        // the reason says which row.
        dialogs->clear();
        dialogs->QueueText(file);
        dialogs->QueueMsgResult(ui::vbOK);
        dialogs->QueueMsgResult(ui::vbOK);
        QVERIFY(!ProcImportTable(QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CustomerFJ")));
        QVERIFY2(dialogs->messages().last().startsWith(QStringLiteral("导入失败，没有导入任何数据")), qPrintable(dialogs->messages().last()));
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("KH1")));
        QCOMPARE(Rows(set, QStringLiteral("Select Count(*) From Pub_CusGroup")), QStringList{"4"});
        QCOMPARE(Rows(set, QStringLiteral("Select Count(*) From Pub_Customer")), QStringList{"3"});
        QCOMPARE(QCryptographicHash::hash(readAll(file), QCryptographicHash::Sha256), written);
    }

    // The table import's ways out before anything is written: no file
    // chosen, a file that is no exchange file, Cancel on the question.
    void tableImportWaysOut()
    {
        rt::App().Path = qEnvironmentVariable("VELBO_PROGRAM_DIR");
        QVERIFY(billtest::OpenSet(m_scratch, db::KindFile));
        db::Connection& set = billtest::Db();
        const QStringList before = Rows(set, QStringLiteral("Select ID From Pub_CusGroup Order By ID"));
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueCancel();
        QVERIFY(!ProcImportTable(QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"), {}));
        QVERIFY(dialogs->messages().isEmpty());

        const QString text = QDir(m_out.path()).filePath(QStringLiteral("x.mdb"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no database");
        f.close();
        dialogs->QueueText(text);
        QVERIFY(!ProcImportTable(QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"), {}));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("不是有效的mdb文件，无法导入！")});

        // A real exchange file, and Cancel on the question.
        CustomerHost host;
        grid::GridModel g;
        customerGrid(g, 1);
        ui::ScriptedWorkRunnerScope runner;
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbNo);
        {
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* d = qobject_cast<dlgExport*>(&form);
                d->lstType->ChooseEntry(1);
                d->txtFileName->SetText(QStringLiteral("ex"));
                d->cmdOk->OperatorClick();
            });
            ProcExport(&host, &g, QStringLiteral("客户资料"));
        }
        const QString file = QDir(m_out.path()).filePath(QStringLiteral("ex.mdb"));
        QVERIFY(QFileInfo::exists(file));
        dialogs->clear();
        dialogs->QueueText(file);
        dialogs->QueueMsgResult(ui::vbCancel);
        QVERIFY(!ProcImportTable(QStringLiteral("Pub_CusGroup"), QStringLiteral("Pub_Customer"), {}));
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(Rows(set, QStringLiteral("Select ID From Pub_CusGroup Order By ID")), before);
    }

    // A window that gives no tables cannot make an exchange file: nothing
    // is written.
    void exchangeFileNeedsTheTables()
    {
        grid::GridModel g;
        customerGrid(g, 1);
        forms::Form other(QStringLiteral("dlgSysInfo"));
        ui::ScriptedDialogsScope dialogs;
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto* d = qobject_cast<dlgExport*>(&f);
            d->lstType->ChooseEntry(1);
            d->txtFileName->SetText(QStringLiteral("none"));
            d->cmdOk->OperatorClick();
        });
        ProcExport(&other, &g, QStringLiteral("单位资料"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("当前窗体的内容不支持导出到交换数据库文件 操作！")});
        QVERIFY(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

private:
    dbtest::Scratch m_scratch;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstExportDialog t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_exportdialog.moc"
