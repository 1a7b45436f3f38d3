// The browse form's picture pane on the real form, driven by clicks, keys
// and menus, on both kinds: the mode strip (and the 查看 drop-down) writes
// the setting and fills the chosen view, which the next start shows again;
// the file grid of 列表模式 with the files' dates and notes, its double click,
// its pop-up menu and its rename and delete; the thumbnail page of 预览模式
// opening a file through the checked opener; the picture-group tabs of
// 传统模式; the main picture's 预览 refusing a stored path that leaves the
// picture folder and confirming a file that would run.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "browse/forms/dlgCustomer.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Control.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/TabControl.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <optional>

using billtest::Exec;
using billtest::Value;

namespace {

const int kGrid = 99903; // the list's columns, made by the test

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The form on the customers, as the product row 2 opens it.
struct Browse {
    dlgCustomer f;
    Browse()
    {
        f.SetSoftID(2);
        f.mstrTableName = QStringLiteral("Pub_Customer");
        f.mlngGridType = kGrid;
        f.SetMsgID(1133);
        f.SetShowProp(true);
        f.SetShowNav(false);
        f.resize(1300, 900);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QApplication::processEvents();
    }
    ~Browse()
    {
        if (f.IsLoaded())
            f.Unload();
    }
    QWidget* view(const char* name) { return f.Controls().Item(QString::fromLatin1(name))->View(); }
    void clickTabOf(const char* strip, int index)
    {
        auto* tabs = qobject_cast<panes::TabControl*>(view(strip));
        QVERIFY(tabs && tabs->isVisible());
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        QApplication::processEvents();
    }
    void clickRow(int row)
    {
        const QRect r = f.grdPageView->CellRect(row, f.grdPage->ColIndex(QStringLiteral("Name")));
        QTest::mouseClick(f.grdPageView->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    grid::GridView* picGrid() { return qobject_cast<grid::GridView*>(view("grdPropPic")); }
    QPoint picCell(int row)
    {
        return picGrid()->CellRect(row, f.grdPropPic->ColIndex(QStringLiteral("FileName"))).center();
    }
    QString picCellText(int row, const char* key)
    {
        const int col = f.grdPropPic->ColIndex(QString::fromLatin1(key));
        return col >= 0 ? f.grdPropPic->TextMatrix(row, col) : QStringLiteral("<no column>");
    }
    QStringList picNames()
    {
        QStringList out;
        for (int r = f.grdPropPic->FixedRows(); r < f.grdPropPic->Rows(); ++r)
            out << picCellText(r, "FileName");
        return out;
    }
    QStringList listNames()
    {
        QStringList out;
        for (int i = 1; i <= f.lstProp->ListItems().Count(); ++i)
            out << f.lstProp->ListItems().Item(i).Text();
        return out;
    }
    QWidget* shownPicView() { return f.stkPic->currentWidget(); }
};

} // namespace

class TestBrowsePics : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::optional<testsupport::ProgramFolder> m_folder;
    QTemporaryDir m_dir;
    QString m_pictures;

    // 乙 (ID 2, the list's first row) has three files, 甲 one.
    void addRecords()
    {
        QVERIFY(Exec(QStringLiteral("Delete From Pub_Customer")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 0, 'C1', '甲'), (2, 0, 'C2', '乙')")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CustomerFJ")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CustomerImg")));
        QDir(m_pictures).removeRecursively();
        QImage red(16, 16, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(QDir().mkpath(m_pictures));
        QVERIFY(red.save(m_pictures + QStringLiteral("/front.png")));
        QVERIFY(writeFile(m_pictures + QStringLiteral("/contract.pdf"), "%PDF-1.4 contract"));
        QVERIFY(writeFile(m_pictures + QStringLiteral("/setup.sh"), "#!/bin/sh\necho hi\n"));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CustomerFJ (ID, ObjID, GroupID, OrderNo, FileName, FileExt, FilePath, FileDate, NoteF) "
                                    "Values (1, 2, 5, 1, '正面', 'png', ?, '2026-11-02 08:15:00', '门头照片'), "
                                    "(2, 2, 6, 2, '合同', 'pdf', ?, '2026-12-01 09:30:00', '年度合同'), "
                                    "(3, 2, 0, 3, '安装脚本', 'sh', ?, '2026-12-03 10:00:00', ''), "
                                    "(4, 1, 0, 1, '甲的照片', 'png', ?, '2026-10-01 12:00:00', '')"),
                     {m_pictures + QStringLiteral("/front.png"), m_pictures + QStringLiteral("/contract.pdf"),
                      m_pictures + QStringLiteral("/setup.sh"), m_pictures + QStringLiteral("/front.png")}));
    }
    void setMode(int mode)
    {
        SysSetting().ImgBrowMode = mode;
        SaveRegSetting(QStringLiteral("ImgBrowMode"), mode);
    }

private slots:
    void initTestCase()
    {
        m_folder.emplace(true);
        SettingsStore().SettingKey = QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Setting");
        QVERIFY(OpenDbSys());
        db::Connection* sys = gDbSys();
        QVERIFY(sys->Execute(QStringLiteral("Delete From GridDisp Where GridType=?"), {kGrid}));
        int order = 0;
        for (const auto& [key, caption, hidden] :
             {std::tuple{"ID", "ID", 1}, {"Code", "编号", 0}, {"Name", "名称", 0}, {"Remark", "备注", 0}})
            QVERIFY(sys->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, "
                                                "DataType, Alignment, IsHidden, SqlNo, SQLFlag) Values "
                                                "(?, ?, ?, ?, ?, 1200, 8, 1, ?, 0, 1)"),
                                 {kGrid, ++order, QString::fromLatin1(key), QString::fromUtf8(caption),
                                  QString::fromUtf8(caption), hidden}));
        InitGridDispFromDB();
        m_pictures = m_dir.filePath(QStringLiteral("Image"));
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        CloseSysDbs();
        m_folder.reset();
    }
    void init()
    {
        UserPerms().Clear();
        SysSetting().DftPathPhoto = m_pictures;
        SaveRegSetting(QStringLiteral("CurTabPropEx2"), 1); // the pictures tab
        ParmSet().ImgSaveMode = 0;
        setMode(0);
    }

    // The strip chooses the view: each choice is stored for the run and the
    // setting, and the chosen view shows the record's files at once; the
    // 查看 drop-down items do the same; the next start shows the last mode.
    void modeStripStoresAndFills_data() { dbtest::AddKindRows(); }
    void modeStripStoresAndFills()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        addRecords();
        ui::ScriptedDialogsScope dialogs;
        {
            Browse b;
            QCOMPARE(b.f.mcurPropPage, 1L);
            QCOMPARE(b.f.stkProp->currentWidget(), b.f.fraPic);
            QCOMPARE(b.f.TabPropPic->Caption(), QStringLiteral("传统模式|预览模式|列表模式"));
            QCOMPARE(b.f.TabPropPic->CurrTab(), 0);
            QCOMPARE(b.shownPicView(), b.view("lstProp"));
            QCOMPARE(b.listNames(), (QStringList{"正面", "合同", "安装脚本"}));
            QVERIFY(b.f.tbrPropEx->Buttons().Item(QStringLiteral("ReName"))->Visible());

            b.clickTabOf("TabPropPic", 2);
            QCOMPARE(SysSetting().ImgBrowMode, 2);
            QCOMPARE(GetRegSetting(QStringLiteral("ImgBrowMode"), -1).toInt(), 2);
            QCOMPARE(b.shownPicView(), b.view("grdPropPic"));
            QVERIFY(b.view("grdPropPic")->isVisible());
            QCOMPARE(b.picNames(), (QStringList{"正面", "合同", "安装脚本"}));
            QVERIFY(!b.f.tbrPropEx->Buttons().Item(QStringLiteral("ReName"))->Visible());

            b.clickTabOf("TabPropPic", 1);
            QCOMPARE(GetRegSetting(QStringLiteral("ImgBrowMode"), -1).toInt(), 1);
            QCOMPARE(b.shownPicView(), static_cast<QWidget*>(b.f.WebBrowser1));
            const QString page = b.f.WebBrowser1->toPlainText();
            QVERIFY2(page.contains(QStringLiteral("正面.png")) && page.contains(QStringLiteral("合同.pdf")), qPrintable(page));

            // The rows follow the list: 甲 has one file.
            b.clickRow(2);
            QVERIFY(b.f.WebBrowser1->toPlainText().contains(QStringLiteral("甲的照片.png")));
            QVERIFY(!b.f.WebBrowser1->toPlainText().contains(QStringLiteral("合同")));

            // 查看 ▸ 表格式浏览, then ▸ 网页模式浏览.
            QVERIFY(b.f.tbrPropEx->ClickButtonMenu(QStringLiteral("Find"), QStringLiteral("FindGrid")));
            QCOMPARE(GetRegSetting(QStringLiteral("ImgBrowMode"), -1).toInt(), 2);
            QCOMPARE(b.f.TabPropPic->CurrTab(), 2);
            QCOMPARE(b.picNames(), QStringList{"甲的照片"});
            QVERIFY(b.f.tbrPropEx->ClickButtonMenu(QStringLiteral("Find"), QStringLiteral("FindHttp")));
            QCOMPARE(GetRegSetting(QStringLiteral("ImgBrowMode"), -1).toInt(), 1);
            QCOMPARE(b.f.TabPropPic->CurrTab(), 1);
            b.clickTabOf("TabPropPic", 2);
        }
        // The next start reads the mode stored last.
        SysSetting().ImgBrowMode = 0;
        LoadSysSetting();
        SysSetting().DftPathPhoto = m_pictures;
        QCOMPARE(SysSetting().ImgBrowMode, 2);
        Browse again;
        QCOMPARE(again.f.TabPropPic->CurrTab(), 2);
        QCOMPARE(again.shownPicView(), again.view("grdPropPic"));
        QCOMPARE(again.picNames(), (QStringList{"正面", "合同", "安装脚本"}));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
    }

    // Pictures kept on the file server (command 21): 传统模式 is not
    // offered, the list mode stands in for it, and the page links to the
    // server's addresses, which the browser opens itself.
    void serverStorageMode()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, {});
        addRecords();
        ParmSet().ServerHTTP = QStringLiteral("files.example.com/");
        ui::ScriptedDialogsScope dialogs;
        Browse b;
        QCOMPARE(b.shownPicView(), b.view("lstProp"));
        b.f.WinCmdMsg(21);
        QCOMPARE(ParmSet().ImgSaveMode, 1);
        QVERIFY(!b.f.TabPropPic->TabVisible(0));
        QCOMPARE(b.f.TabPropPic->CurrTab(), 2);
        QCOMPARE(b.shownPicView(), b.view("grdPropPic"));
        QCOMPARE(b.picNames(), (QStringList{"正面", "合同", "安装脚本"}));
        b.clickTabOf("TabPropPic", 1);
        QCOMPARE(GetRegSetting(QStringLiteral("ImgBrowMode"), -1).toInt(), 1);
        const QString html = b.f.WebBrowser1->toHtml();
        QVERIFY2(html.contains(QStringLiteral("http://files.example.com/")), qPrintable(html));
        QVERIFY(b.f.WebBrowser1->openExternalLinks());
        ParmSet().ImgSaveMode = 0;
    }

    // 列表模式: the file rows with their dates and notes in the tab's grid
    // columns; a double click and 查看 of the pop-up menu open the row's file
    // (a script only when confirmed); 修改 renames the row, 删除 of the menu
    // deletes it after the question; in 预览模式 neither acts.
    void listModeGrid_data() { dbtest::AddKindRows(); }
    void listModeGrid()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        addRecords();
        setMode(2);
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        QStringList opened;
        ui::DesktopOpenerScope desktop([&](const QString& path) {
            opened << path;
            return true;
        });
        Browse b;
        grid::GridModel* g = b.f.grdPropPic;
        QCOMPARE(b.picNames(), (QStringList{"正面", "合同", "安装脚本"}));
        QVERIFY2(b.picCellText(2, "FileDate").startsWith(QStringLiteral("2026-12-01")), qPrintable(b.picCellText(2, "FileDate")));
        QCOMPARE(b.picCellText(1, "NoteF"), QStringLiteral("门头照片"));
        QCOMPARE(b.picCellText(2, "FileExt"), QStringLiteral("pdf"));

        // A double click on 合同 opens it.
        QTest::mouseClick(b.picGrid()->viewport(), Qt::LeftButton, {}, b.picCell(2));
        QTest::mouseDClick(b.picGrid()->viewport(), Qt::LeftButton, {}, b.picCell(2));
        QApplication::processEvents();
        QCOMPARE(opened, QStringList{QFileInfo(m_pictures + QStringLiteral("/contract.pdf")).absoluteFilePath()});

        // The menu of the grid; 查看 on the script asks first.
        QTest::mouseClick(b.picGrid()->viewport(), Qt::LeftButton, {}, b.picCell(3));
        popups->QueueChoice(1131);
        dialogs->QueueMsgResult(ui::vbNo);
        QTest::mouseClick(b.picGrid()->viewport(), Qt::RightButton, {}, b.picCell(3));
        QApplication::processEvents();
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().last().ids, (QList<int>{1124, 1126, 1131, 1129, 7}));
        QCOMPARE(opened.size(), 1);
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("可执行")));

        // 修改: the row's name.
        QTest::mouseClick(b.picGrid()->viewport(), Qt::LeftButton, {}, b.picCell(1));
        dialogs->QueueText(QStringLiteral("门头 \"新\"'照片"));
        QVERIFY(b.f.tbrPropEx->ClickButton(QStringLiteral("Edit")));
        QCOMPARE(Value(QStringLiteral("Pub_CustomerFJ"), QStringLiteral("FileName"), QStringLiteral("ID=1")),
                 QStringLiteral("门头 \"新\"'照片"));
        QCOMPARE(b.picNames(), (QStringList{"门头 \"新\"'照片", "合同", "安装脚本"}));

        // 删除 of the menu: No keeps the row, Yes deletes it; the file stays.
        QTest::mouseClick(b.picGrid()->viewport(), Qt::LeftButton, {}, b.picCell(2));
        popups->QueueChoice(1126);
        dialogs->QueueMsgResult(ui::vbNo);
        QTest::mouseClick(b.picGrid()->viewport(), Qt::RightButton, {}, b.picCell(2));
        QCOMPARE(billtest::Count(QStringLiteral("Pub_CustomerFJ"), QStringLiteral("ObjID=2")), 3);
        QTest::mouseClick(b.picGrid()->viewport(), Qt::LeftButton, {}, b.picCell(2));
        popups->QueueChoice(1126);
        dialogs->QueueMsgResult(ui::vbYes);
        QTest::mouseClick(b.picGrid()->viewport(), Qt::RightButton, {}, b.picCell(2));
        QApplication::processEvents();
        QCOMPARE(billtest::Count(QStringLiteral("Pub_CustomerFJ"), QStringLiteral("ObjID=2")), 2);
        QCOMPARE(b.picNames(), (QStringList{"门头 \"新\"'照片", "安装脚本"}));
        QVERIFY(QFileInfo::exists(m_pictures + QStringLiteral("/contract.pdf")));

        // In 预览模式 the page has no selection to rename or delete.
        b.clickTabOf("TabPropPic", 1);
        dialogs->clear();
        QVERIFY(b.f.tbrPropEx->ClickButton(QStringLiteral("Delete")));
        QCOMPARE(dialogs->messages(), QStringList{"请切换预览模式为列表模式执行此操作！"});
        QCOMPARE(billtest::Count(QStringLiteral("Pub_CustomerFJ"), QStringLiteral("ObjID=2")), 2);
        QCOMPARE(popups->problems(), QStringList());
    }

    // 预览模式 on this computer: each picture shows itself, the page's link
    // opens the row's file through the same checks (a script is asked for).
    void thumbnailPageOpensThroughTheChecks_data() { dbtest::AddKindRows(); }
    void thumbnailPageOpensThroughTheChecks()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        addRecords();
        setMode(1);
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        ui::DesktopOpenerScope desktop([&](const QString& path) {
            opened << path;
            return true;
        });
        Browse b;
        QTextBrowser* page = b.f.WebBrowser1;
        QVERIFY(page->isVisible());
        // The anchors of the page, in order, and where each shows.
        QList<QPair<QString, QRect>> anchors;
        for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.charFormat().anchorHref().isEmpty()) {
                    QTextCursor cur(page->document());
                    cur.setPosition(frag.position() + 1);
                    anchors << qMakePair(frag.charFormat().anchorHref(), page->cursorRect(cur));
                }
            }
        QCOMPARE(anchors.size(), 3);
        QVERIFY2(anchors[0].first.startsWith(QUrl::fromLocalFile(m_pictures + QStringLiteral("/front.png")).toString()),
                 qPrintable(anchors[0].first));
        // The picture is shown from its own file.
        QVERIFY(page->toHtml().contains(QStringLiteral("front.png")));
        // A click on the script's link: asked, No opens nothing; on the picture's: opened.
        dialogs->QueueMsgResult(ui::vbNo);
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, anchors[2].second.center() - QPoint(4, 0));
        QApplication::processEvents();
        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(u'|')));
        QVERIFY(!dialogs->messages().isEmpty() && dialogs->messages().last().contains(QStringLiteral("可执行")));
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, anchors[0].second.center() - QPoint(4, 0));
        QApplication::processEvents();
        QCOMPARE(opened, QStringList{QFileInfo(m_pictures + QStringLiteral("/front.png")).absoluteFilePath()});
    }

    // 传统模式 lists a tab per picture group after 全部; a group's tab shows
    // its pictures only, and a picture added there joins the group.
    void pictureGroupTabs_data() { dbtest::AddKindRows(); }
    void pictureGroupTabs()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        addRecords();
        QVERIFY(Exec(QStringLiteral("Delete From HT_FileGroup")));
        QVERIFY(Exec(QStringLiteral("Insert Into HT_FileGroup (ID, ParentID, OrderNo, Code, Name) Values "
                                    "(1, 0, 1, '01', '文件分组'), (5, 1, 2, '0101', '照片'), (6, 1, 1, '0102', '合同')")));
        ui::ScriptedDialogsScope dialogs;
        Browse b;
        QVERIFY(b.view("TabLstPic")->isVisible());
        QCOMPARE(b.f.TabLstPic->Caption(), QStringLiteral("全部|合同|照片"));
        QCOMPARE(b.listNames(), (QStringList{"正面", "合同", "安装脚本"}));
        b.clickTabOf("TabLstPic", 2);
        QCOMPARE(b.f.mcurPropGroupID, 5L);
        QCOMPARE(b.listNames(), QStringList{"正面"});
        b.clickTabOf("TabLstPic", 1);
        QCOMPARE(b.listNames(), QStringList{"合同"});

        // A picture added on the 合同 tab is of that group.
        QImage blue(8, 8, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        const QString source = m_dir.filePath(QStringLiteral("files/seal.png"));
        QVERIFY(QDir().mkpath(QFileInfo(source).path()) && blue.save(source));
        dialogs->QueueText(source);
        dialogs->QueueText(QStringLiteral("公章"));
        QVERIFY(b.f.tbrPropEx->ClickButton(QStringLiteral("Add")));
        QVERIFY2(dialogs->problems().isEmpty(), qPrintable(dialogs->problems().join(u'|')));
        QCOMPARE(Value(QStringLiteral("Pub_CustomerFJ"), QStringLiteral("GroupID"), QStringLiteral("FileName=?"), {QStringLiteral("公章")}),
                 QStringLiteral("6"));
        QCOMPARE(b.listNames(), (QStringList{"合同", "公章"}));
        // The chosen group stays when the row changes.
        b.clickRow(2);
        QCOMPARE(b.f.TabLstPic->CurrTab(), 1);
        QCOMPARE(b.listNames(), QStringList{});
        b.clickTabOf("TabLstPic", 0);
        QCOMPARE(b.listNames(), QStringList{"甲的照片"});
        // Other modes show every file, without the group tabs.
        b.clickTabOf("TabPropPic", 2);
        QVERIFY(!b.view("TabLstPic")->isVisible());
    }

    // The main picture's 预览 opens the stored picture through the checks of
    // every attachment: a stored path leaving the picture folder (relative or
    // not) is refused and told, a script is asked for, a picture opens.
    void previewChecksTheStoredPath_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("told");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1();
            QTest::newRow((k + ": picture").constData()) << kind << "@/photo.png" << 0 << true << "";
            QTest::newRow((k + ": relative picture").constData()) << kind << "photo.png" << 0 << true << "";
            QTest::newRow((k + ": relative, leaving").constData()) << kind << "../outside/secret.txt" << 0 << false << "不在图片文件夹之内";
            QTest::newRow((k + ": absolute, elsewhere").constData()) << kind << "#/outside/secret.txt" << 0 << false << "不在图片文件夹之内";
            QTest::newRow((k + ": script, no").constData()) << kind << "@/run.sh" << int(ui::vbNo) << false << "可执行";
            QTest::newRow((k + ": script, yes").constData()) << kind << "@/run.sh" << int(ui::vbYes) << true << "可执行";
        }
    }
    void previewChecksTheStoredPath()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(int, answer);
        QFETCH(bool, opens);
        QFETCH(QString, told);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {});
        addRecords();
        QVERIFY(writeFile(m_pictures + QStringLiteral("/photo.png"), "png"));
        QVERIFY(writeFile(m_pictures + QStringLiteral("/run.sh"), "#!/bin/sh\n"));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("outside/secret.txt")), "secret"));
        // "@" stands for the picture folder, "#" for the folder above it.
        QString path = stored;
        path.replace(QLatin1Char('@'), m_pictures).replace(QLatin1Char('#'), m_dir.path());
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CustomerImg (ID, ObjID, FileName, FilePath) Values (1, 2, 'p', ?)"), {path}));
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        ui::DesktopOpenerScope desktop([&](const QString& p) {
            opened << p;
            return true;
        });
        Browse b;
        QCOMPARE(b.f.mlngCurID, 2L);
        if (answer != 0)
            dialogs->QueueMsgResult(answer);
        QVERIFY(b.f.tbrProp->ClickButton(QStringLiteral("Preview")));
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QVERIFY2(QFileInfo(opened.first()).absoluteFilePath().startsWith(QFileInfo(m_pictures).absoluteFilePath() + u'/'),
                     qPrintable(opened.first()));
        if (told.isEmpty())
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'\n')));
        else
            QVERIFY2(!dialogs->messages().isEmpty() && dialogs->messages().last().contains(told),
                     qPrintable(dialogs->messages().join(u'\n')));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::RecordingShellScope shell;
    TestBrowsePics t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_browsepics.moc"
