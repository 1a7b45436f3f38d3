// Exporting a grid through the export dialog.
#include "io/forms/ProcExport.h"
#include "controls/ComboList.h"
#include "io/forms/dlgExport.h"
#include "platform/report/ScriptRunner.h"
#include "platform/forms/Form.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Answers the export dialog with a kind, a folder and a name.
forms::ModalHook Answer(int kind, const QString& folder, const QString& name, bool ok = true, bool gb18030 = false)
{
    // The captures are copies because the hook runs only when ProcExport shows its dialog, after
    // Answer has returned. A QVERIFY2 that fails in here leaves only this lambda, so the test
    // fails but ProcExport goes on with the dialog unanswered.
    return [=](forms::Form& f) {
        auto* d = qobject_cast<dlgExport*>(&f);
        QVERIFY2(d, qPrintable(f.Name()));
        // The tests below rely on 0 for the workbook, 1 for the exchange database file and 2 for
        // CSV.
        d->lstType->ChooseEntry(kind);
        if (gb18030)
            d->chkGB18030->SetValue(forms::CheckBox::vbChecked);
        // The folder is chosen as a list entry through the index that AddToComboBoxList returns,
        // so it has to be added before it can be selected.
        d->cmbFilePath->SetListIndex(AddToComboBoxList(d->cmbFilePath, folder));
        d->txtFileName->SetText(name);
        (ok ? d->cmdOk : d->cmdCancel)->OperatorClick();
    };
}

// Row 0 holds the headings and column 0 is blank in every row. The texts are picked for the hard
// cases: a comma and quotes inside one cell, and a code with a leading zero.
void FillGrid(grid::GridModel& g)
{
    g.SetCols(4);
    g.SetRows(3);
    // The ID column gets texts like the others, so an export that ignored the hidden state would
    // show them and fail the comparisons.
    g.SetColHidden(1, true);
    const QStringList head{"", "ID", "编码", "内容"};
    const QStringList r1{"", "1", "CorpName", "测试, \"有限\"公司"};
    const QStringList r2{"", "2", "CorpTel", "0571"};
    for (int c = 0; c < 4; ++c) {
        g.SetTextMatrix(0, c, head[c]);
        g.SetTextMatrix(1, c, r1[c]);
        g.SetTextMatrix(2, c, r2[c]);
    }
}
} // namespace

class TstExport : public QObject {
    Q_OBJECT

private slots:
    void csvFile()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        FillGrid(g);
        forms::Form owner(QStringLiteral("dlgSysInfo"));
        ui::ScriptedDialogsScope dialogs;
        // The answer is queued before ProcExport runs because the question about opening the
        // folder comes up inside that call. No ends it there, without the desktop being asked.
        dialogs->QueueMsgResult(ui::vbNo);
        forms::ModalHookScope hook(Answer(2, dir.path(), QStringLiteral("单位资料")));
        ProcExport(&owner, &g, QStringLiteral("单位资料"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！")});
        QFile f(dir.filePath(QStringLiteral("单位资料.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file starts with the three-byte UTF-8 mark, which is cut off below before the text
        // is compared.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        // Hidden columns stay out; commas and quotes are quoted.
        QCOMPARE(text, QStringLiteral(",编码,内容\r\n,CorpName,\"测试, \"\"有限\"\"公司\"\r\n,CorpTel,0571\r\n"));
    }

    // The GB18030 choice of the dialog writes the CSV file in that encoding.
    void csvFileInGb18030()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        FillGrid(g);
        forms::Form owner(QStringLiteral("dlgSysInfo"));
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbNo);
        // The last two arguments are ok and gb18030; the first has to be spelled out to reach the
        // second.
        forms::ModalHookScope hook(Answer(2, dir.path(), QStringLiteral("单位资料"), true, true));
        ProcExport(&owner, &g, QStringLiteral("单位资料"));
        QFile f(dir.filePath(QStringLiteral("单位资料.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The UTF-8 mark must be absent here, and decoding as GB18030 must give the same text as
        // the UTF-8 export of this grid.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QStringDecoder gb("GB18030");
        QCOMPARE(QString(gb(bytes)), QStringLiteral(",编码,内容\r\n,CorpName,\"测试, \"\"有限\"\"公司\"\r\n,CorpTel,0571\r\n"));
    }

    // The Excel choice writes a real workbook under .xlsx (a typed ".xls"
    // gives way), which a spreadsheet reader opens with the grid's texts.
    void excelFile()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        FillGrid(g);
        forms::Form owner(QStringLiteral("dlgSysInfo"));
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbNo);
        forms::ModalHookScope hook(Answer(0, dir.path(), QStringLiteral("info.xls")));
        ProcExport(&owner, &g, QStringLiteral("单位资料"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！")});
        // The typed ending is replaced, not kept beside the new one: info.xls gives info.xlsx, and
        // no info.xls is written.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("info.xls"))));
        const QString path = dir.filePath(QStringLiteral("info.xlsx"));
        // The temporary QFile closes at the end of this statement, so the script finds the
        // workbook closed.
        QVERIFY(QFile(path).open(QIODevice::ReadOnly));
        const auto run = reporttest::runScript(QStringLiteral("read_xlsx.py"), {path});
        // An exit code of 77 counts as a missing reader and skips the rest; any other nonzero code
        // fails the test with the script's error output. The checks on the file names have already
        // run by then.
        if (!run.started || run.exitCode == 77)
            QSKIP("python3-openpyxl is not installed; the exported workbook cannot be read back");
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject cells = QJsonDocument::fromJson(run.out).object()["cells"].toObject();
        // Cell A1 is grid column 2: the workbook leaves out the blank column 0 as well as the
        // hidden column 1, whereas the CSV lines keep column 0 as an empty first field.
        QCOMPARE(cells["A1"].toString(), QStringLiteral("编码"));
        QCOMPARE(cells["B2"].toString(), QStringLiteral("测试, \"有限\"公司"));
        QCOMPARE(cells["A3"].toString(), QStringLiteral("CorpTel"));
        QCOMPARE(cells["B3"].toString(), QStringLiteral("0571")); // a code, not the number 571
    }

    // Yes opens the file (Excel) or the folder (CSV) with the desktop; a
    // desktop that has no program for it gets the path named instead.
    void openingTheExportedFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("desktopOpens");
        QTest::newRow("excel opened") << 0 << true;
        QTest::newRow("excel without opener") << 0 << false;
        QTest::newRow("csv folder opened") << 2 << true;
        QTest::newRow("csv folder without opener") << 2 << false;
    }
    void openingTheExportedFile()
    {
        QFETCH(int, kind);
        QFETCH(bool, desktopOpens);
        QTemporaryDir dir;
        grid::GridModel g;
        FillGrid(g);
        forms::Form owner(QStringLiteral("dlgSysInfo"));
        ui::ScriptedDialogsScope dialogs;
        QStringList asked;
        // The opener stands in for the desktop: it records the path asked for and returns whether
        // opening worked. It holds asked and desktopOpens by reference, so both are declared
        // before the scope.
        ui::DesktopOpenerScope desktop([&](const QString& path) {
            asked << path;
            return desktopOpens;
        });
        dialogs->QueueMsgResult(ui::vbYes);
        forms::ModalHookScope hook(Answer(kind, dir.path(), QStringLiteral("info")));
        ProcExport(&owner, &g, QStringLiteral("单位资料"));
        // The typed name has no ending, so the workbook's path gains .xlsx. For CSV the folder
        // itself is opened, not the file.
        const QString expected = kind == 0 ? dir.filePath(QStringLiteral("info.xlsx")) : dir.path();
        QCOMPARE(asked, QStringList{expected});
        const QStringList shown = dialogs->messages();
        // The first message is the question whether to open; the second appears only when the
        // opener returned false.
        QCOMPARE(shown.size(), desktopOpens ? 1 : 2);
        if (!desktopOpens) {
            QCOMPARE(shown.last(), ui::CannotOpenText(expected));
            QVERIFY(shown.last().contains(expected)); // the full path
            QVERIFY(shown.last().startsWith(kind == 0 ? QStringLiteral("无法自动打开文件：") : QStringLiteral("无法自动打开文件夹：")));
        }
    }

    void databaseFileKindAndCancel()
    {
        QTemporaryDir dir;
        grid::GridModel g;
        FillGrid(g);
        forms::Form owner(QStringLiteral("dlgSysInfo"));
        ui::ScriptedDialogsScope dialogs;
        {
            // The inner block ends this hook before the one for the cancelled dialog is installed.
            forms::ModalHookScope hook(Answer(1, dir.path(), QStringLiteral("x")));
            ProcExport(&owner, &g, QStringLiteral("单位资料"));
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("当前窗体的内容不支持导出到交换数据库文件 操作！")});
        }
        // Without this the refusal from the first half would still be listed, and the check that a
        // cancel shows no message would fail.
        dialogs->clear();
        forms::ModalHookScope hook(Answer(2, dir.path(), QStringLiteral("x"), false));
        ProcExport(&owner, &g, QStringLiteral("单位资料"));
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.csv"))));
    }

    void aFolderThatCannotBeWrittenIsReported()
    {
        grid::GridModel g;
        FillGrid(g);
        forms::Form owner(QStringLiteral("dlgSysInfo"));
        ui::ScriptedDialogsScope dialogs;
        // On Linux the kernel refuses new files directly under /proc even to root, so the write
        // fails whichever user runs the test. No answer is queued, as the failure must be the only
        // message and no question about opening may follow.
        forms::ModalHookScope hook(Answer(2, QStringLiteral("/proc"), QStringLiteral("x")));
        ProcExport(&owner, &g, QStringLiteral("单位资料"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(QStringLiteral("导出失败")), qPrintable(dialogs->messages().first()));
    }
};

int main(int argc, char** argv)
{
    // The application object comes first: it takes the options it knows out of argc and argv
    // before qExec reads them, and it outlives the test object.
    QApplication app(argc, argv);
    TstExport t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_export.moc"
