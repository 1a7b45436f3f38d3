// The picture lists in the windows, driven with real clicks on both kinds
// of set: the bill form's attachment pane (opened by 附件, a stored bill's
// files added, opened by a double click, renamed and deleted through the
// pane's tool bar, kept in the header table's "FJ" table), a new bill that
// has no ID for its files, a file that would run opened only when the
// operator confirms it; the goods form's picture list likewise; a record's
// main picture in its picture box and the thumbnail page in a text browser.
#include "bills/forms/dlgOrder.h"
#include "bills/record/clsOrder.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "goods/forms/GoodsDetailTabs.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "controls/ControlItems.h"
#include "core/Module.h"
#include "platform/forms/Form.h"
#include "records/InputContext.h"
#include "records/InputRules.h"
#include "records/forms/Module.h"
#include "records/forms/RecordPictures.h"
#include "../bills/forms/FormTestSupport.h"
#include "../bills/BillTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

using namespace billtest;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A press of the mouse on the button of the key on the tool bar's view.
bool clickBar(QWidget* window, cmdbars::Toolbar* bar, const char* key)
{
    for (auto* view : window->findChildren<cmdbars::ToolbarView*>()) {
        if (view->model() != bar)
            continue;
        view->Refresh();
        QApplication::processEvents();
        const QString k = QString::fromLatin1(key);
        if (!bar->Buttons().Exists(k))
            return false;
        QAction* a = view->actionFor(bar->Buttons().Item(k));
        auto* b = a && a->isEnabled() && a->isVisible() ? qobject_cast<QToolButton*>(view->widgetForAction(a)) : nullptr;
        if (!b || !b->isVisible())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        return true;
    }
    return false;
}

listview::ListView* viewOf(QWidget* window, listview::ListViewModel* model)
{
    for (auto* v : window->findChildren<listview::ListView*>())
        if (v->Model() == model)
            return v;
    return nullptr;
}

// A click (or a double click) on the item where the list shows it.
bool clickItem(QWidget* window, listview::ListViewModel* model, const QString& key, bool twice = false)
{
    listview::ListView* v = viewOf(window, model);
    if (!v || !v->isVisible() || !model->ListItems().Exists(key))
        return false;
    v->flushPositions();
    QAbstractItemView* pane = v->currentPane();
    const QModelIndex index = v->indexOfItem(model->ListItems().Item(key));
    const QRect r = pane->visualRect(index);
    if (!index.isValid() || !pane->viewport()->rect().intersects(r))
        return false;
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, r.center());
    if (twice)
        QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    return true;
}

QStringList itemTexts(listview::ListViewModel* model)
{
    QStringList out;
    for (int i = 1; i <= model->ListItems().Count(); ++i)
        out << model->ListItems().Item(i).Text();
    return out;
}

} // namespace

class TstAttachmentsWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    QTemporaryDir m_dir;
    QString m_pictures, m_files;

    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_IOCKFJ"),
                                          QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJImg"), QStringLiteral("Pub_CustomerImg")}));
        InitSysParms();
        ParmSet().MoneyLen = 2;
        QDir(m_pictures).removeRecursively();
        QVERIFY(QDir().mkpath(m_pictures));
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        m_pictures = m_dir.filePath(QStringLiteral("Image"));
        m_files = m_dir.filePath(QStringLiteral("files"));
        SysSetting().DftPathPhoto = m_pictures;
        QVERIFY(writeFile(m_files + QStringLiteral("/报价单.pdf"), "%PDF-1.4 quotation"));
        QVERIFY(writeFile(m_files + QStringLiteral("/install.sh"), "#!/bin/sh\necho hi\n"));
    }
    void cleanupTestCase() { m_program.Close(); }

    // 查看 beside the path field of the record input form, clicked: the file
    // the field shows opens, else the stored row's; without either nothing
    // opens; a path that leads to no file is named to the operator.
    void recordInputOpensItsFile_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("told");
        QTest::newRow("the field's path") << QStringLiteral("files/报价单.pdf") << true << QStringLiteral("files/报价单.pdf") << false;
        QTest::newRow("the row's path") << QString() << true << QStringLiteral("Image/stored.pdf") << false;
        QTest::newRow("nothing to open") << QString() << false << QString() << false;
        QTest::newRow("no such file") << QStringLiteral("files/missing.pdf") << false << QString() << true;
    }
    void recordInputOpensItsFile()
    {
        QFETCH(QString, shown);
        QFETCH(bool, withRow);
        QFETCH(QString, opened);
        QFETCH(bool, told);
        openSet(db::KindFile);
        QVERIFY(writeFile(m_pictures + QStringLiteral("/stored.pdf"), "%PDF-1.4 stored"));
        RecordsModule module;
        module.Install(InstalledServices());
        ui::ScriptedDialogsScope dialogs;
        QStringList paths;
        ui::DesktopOpenerScope desktop([&](const QString& path) {
            paths << path;
            return true;
        });
        forms::Form form(QStringLiteral("dlgInputEx"));
        ControlItems items;
        items.SetForm(&form);
        items.AddCtrl(ctlTextBox, QStringLiteral("FilePath"), QString(), 1200, 120, 3000, 300, 0, 0);
        items.AddCtrl(ctlCommandButton, QStringLiteral("FilePathOpen"), QStringLiteral("查看"), 4300, 120, 800, 300, 0, 0);
        InputContext ctx;
        ctx.Form = &form;
        ctx.Ctrls = &items;
        ctx.TableName = QStringLiteral("Pub_CustomerImg");
        ctx.Ready = true;
        QObject::connect(&items, &ControlItems::Click, [&ctx](ControlItem* it) { inputrules::ButtonClicked(ctx, *it); });
        if (!shown.isEmpty())
            items.GetItem(QStringLiteral("FilePath"))->SetText(m_dir.filePath(shown));
        if (withRow) {
            ctx.Record = db::Recordset::CreateDetached({{QStringLiteral("ID"), db::adInteger}, {QStringLiteral("FilePath"), db::adVarWChar}});
            ctx.Record->AddNew();
            ctx.Record->SetValue(QStringLiteral("ID"), 7);
            ctx.Record->SetValue(QStringLiteral("FilePath"), m_pictures + QStringLiteral("/stored.pdf"));
            ctx.Record->Update();
            ctx.Record->MoveFirst();
        }
        form.Show();
        QAbstractButton* button = nullptr;
        for (auto* b : form.findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("查看"))
                button = b;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(paths, opened.isEmpty() ? QStringList{} : QStringList{m_dir.filePath(opened)});
        QCOMPARE(!dialogs->messages().isEmpty(), told);
        form.Unload();
    }

    // A stored sales issue: 附件 opens the pane; 增加 takes a file and its
    // name, 查看 and a double click open it with the desktop, 更名 renames it,
    // 删除 asks and deletes it; the rows follow in JXC_IOCKFJ and the bill
    // shown again lists what is stored.
    void billAttachmentPane_data() { dbtest::AddKindRows(); }
    void billAttachmentPane()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        if (QTest::currentTestFailed())
            return;
        Head h;
        h.id = 640;
        h.type = 41;
        h.code = QStringLiteral("XS640");
        h.customer = QStringLiteral("华东商贸有限公司");
        QVERIFY(InsertHead(h));
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        ui::DesktopOpenerScope desktop([&](const QString& path) {
            opened << path;
            return true;
        });
        auto stored = std::make_shared<clsOrder>();
        stored->Code = h.code;
        stored->SetOrderType(41);
        dlgOrder f;
        f.Init(stored, 41);
        f.SetMsgID(1084);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.Context().Order->ID, 640);
        listview::ListView* list = viewOf(&f, f.lstProp);
        QVERIFY(list);
        QVERIFY(!list->isVisible());
        QVERIFY(clickBar(&f, f.tbrTop[0], "Attach"));
        QVERIFY(list->isVisible());
        QCOMPARE(f.lstProp->ListItems().Count(), 0);

        // 增加: the file dialog, then the name (the file's base name proposed).
        const QString source = m_files + QStringLiteral("/报价单.pdf");
        dialogs->QueueText(source);
        dialogs->QueueText(QStringLiteral("客户报价"));
        QVERIFY(clickBar(&f, f.tbrPropEx, "Add"));
        QVERIFY2(dialogs->problems().isEmpty(), qPrintable(dialogs->problems().join(u'|')));
        QCOMPARE(dialogs->shown().last().detail, QStringLiteral("报价单"));
        QCOMPARE(Count(QStringLiteral("JXC_IOCKFJ"), QStringLiteral("ObjID=640")), 1);
        const QString id = Value(QStringLiteral("JXC_IOCKFJ"), QStringLiteral("ID"), QStringLiteral("ObjID=640"));
        const QString copy = Value(QStringLiteral("JXC_IOCKFJ"), QStringLiteral("FilePath"), QStringLiteral("ID=?"), {id.toLongLong()});
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(m_pictures).absoluteFilePath());
        QVERIFY(QFileInfo(copy).isFile());
        QCOMPARE(itemTexts(f.lstProp), QStringList{"客户报价"});
        const QString key = id + QStringLiteral("K");

        // Opened by a double click and by 查看.
        QVERIFY(clickItem(&f, f.lstProp, key, true));
        QCOMPARE(opened, QStringList{QFileInfo(copy).absoluteFilePath()});
        QVERIFY(clickBar(&f, f.tbrPropEx, "Find"));
        QCOMPARE(opened.size(), 2);

        // 更名: a blank answer changes nothing; a name with quotes is kept as typed.
        dialogs->QueueText(QStringLiteral("   "));
        QVERIFY(clickBar(&f, f.tbrPropEx, "ReName"));
        QCOMPARE(Value(QStringLiteral("JXC_IOCKFJ"), QStringLiteral("FileName"), QStringLiteral("ID=?"), {id.toLongLong()}),
                 QStringLiteral("客户报价"));
        dialogs->QueueText(QStringLiteral("O'Neil 的\"报价\""));
        QVERIFY(clickBar(&f, f.tbrPropEx, "ReName"));
        QCOMPARE(Value(QStringLiteral("JXC_IOCKFJ"), QStringLiteral("FileName"), QStringLiteral("ID=?"), {id.toLongLong()}),
                 QStringLiteral("O'Neil 的\"报价\""));
        QCOMPARE(itemTexts(f.lstProp), QStringList{"O'Neil 的\"报价\""});

        // Shown again, the bill lists its stored file.
        {
            dlgOrder again;
            auto same = std::make_shared<clsOrder>();
            same->Code = h.code;
            same->SetOrderType(41);
            again.Init(same, 41);
            again.SetMsgID(1084);
            again.Show();
            QVERIFY(QTest::qWaitForWindowActive(&again));
            QVERIFY(clickBar(&again, again.tbrTop[0], "Attach"));
            QCOMPARE(itemTexts(again.lstProp), QStringList{"O'Neil 的\"报价\""});
            again.Unload();
        }

        // 删除: No keeps it, Yes deletes the row; the copy stays in the folder.
        QVERIFY(clickItem(&f, f.lstProp, key));
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(clickBar(&f, f.tbrPropEx, "Delete"));
        QCOMPARE(Count(QStringLiteral("JXC_IOCKFJ")), 1);
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(clickBar(&f, f.tbrPropEx, "Delete"));
        QVERIFY(dialogs->messages().contains(QStringLiteral("确实要删除选定的图片信息？")));
        QCOMPARE(Count(QStringLiteral("JXC_IOCKFJ")), 0);
        QCOMPARE(f.lstProp->ListItems().Count(), 0);
        QVERIFY(QFileInfo(copy).isFile());

        // 附件 again closes the pane.
        QVERIFY(clickBar(&f, f.tbrTop[0], "Attach"));
        QVERIFY(!list->isVisible());
        f.Unload();
    }

    // A new bill is not stored: its files would belong to no bill.
    void newBillTakesNoFiles()
    {
        openSet(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(clickBar(&f, f.tbrTop[0], "Attach"));
        QVERIFY(clickBar(&f, f.tbrPropEx, "Add"));
        QCOMPARE(dialogs->messages(), QStringList{"无主项目或者主属性，无法增加图片"});
        QCOMPARE(Count(QStringLiteral("JXC_IOCKFJ")), 0);
        f.Unload();
    }

    // A script attached to a bill opens only when the operator says Yes.
    void filesThatRunAreConfirmed()
    {
        openSet(db::KindFile);
        const QString script = m_files + QStringLiteral("/install.sh");
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCKFJ (ID, ObjID, FileName, FileExt, FilePath) Values (5, 650, 'install', 'sh', ?)"),
                     {script}));
        Head h;
        h.id = 650;
        h.type = 41;
        h.code = QStringLiteral("XS650");
        QVERIFY(InsertHead(h));
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        ui::DesktopOpenerScope desktop([&](const QString& path) {
            opened << path;
            return true;
        });
        auto stored = std::make_shared<clsOrder>();
        stored->Code = h.code;
        stored->SetOrderType(41);
        dlgOrder f;
        f.Init(stored, 41);
        f.SetMsgID(1084);
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(clickBar(&f, f.tbrTop[0], "Attach"));
        QCOMPARE(itemTexts(f.lstProp), QStringList{"install"});
        QVERIFY(clickItem(&f, f.lstProp, QStringLiteral("5K")));
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(clickBar(&f, f.tbrPropEx, "Edit"));
        QVERIFY(opened.isEmpty());
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("可执行")));
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(clickBar(&f, f.tbrPropEx, "Edit"));
        QCOMPARE(opened, QStringList{QFileInfo(script).absoluteFilePath()});
        f.Unload();
    }

    // The goods form's picture pane: 增加, a double click, 更名 and 删除 on
    // the goods' rows of Pub_CJImg.
    void goodsPictures_data() { dbtest::AddKindRows(); }
    void goodsPictures()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CheckFlag) Values (70, 1, 'P70', '商品P70', '个', 0)")));
        const QString picture = m_files + QStringLiteral("/正面.png");
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(picture));
        ui::ScriptedDialogsScope dialogs;
        QStringList opened;
        ui::DesktopOpenerScope desktop([&](const QString& path) {
            opened << path;
            return true;
        });
        QWidget window;
        auto* tabs = new GoodsDetailTabs(CurrentSession(), &window);
        auto* l = new QVBoxLayout(&window);
        l->addWidget(tabs);
        window.resize(1100, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        tabs->ShowGoods({"P70"});
        dialogs->QueueText(picture);
        dialogs->QueueText(QString()); // the name left empty: the file's base name
        QVERIFY(clickBar(&window, tabs->PictureToolbar(), "Add"));
        QCOMPARE(Column(QStringLiteral("Pub_CJImg"), QStringLiteral("FileName"), QStringLiteral("ObjID=70")), QStringList{"正面"});
        const QString id = Value(QStringLiteral("Pub_CJImg"), QStringLiteral("ID"), QStringLiteral("ObjID=70"));
        QCOMPARE(itemTexts(tabs->Pictures()), QStringList{"正面"});
        // The thumbnail is the picture itself.
        const QImage thumb = tabs->Pictures()->PictureOf(tabs->Pictures()->ListItems().Item(id + QStringLiteral("K")));
        QCOMPARE(thumb.size(), QSize(128, 128));
        QCOMPARE(QColor(thumb.pixel(64, 64)), QColor(Qt::red));
        QVERIFY(clickItem(&window, tabs->Pictures(), id + QStringLiteral("K"), true));
        QCOMPARE(opened.size(), 1);
        dialogs->QueueText(QStringLiteral("背面"));
        QVERIFY(clickBar(&window, tabs->PictureToolbar(), "ReName"));
        QCOMPARE(Column(QStringLiteral("Pub_CJImg"), QStringLiteral("FileName"), QStringLiteral("ObjID=70")), QStringList{"背面"});
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(clickBar(&window, tabs->PictureToolbar(), "Delete"));
        QCOMPARE(Count(QStringLiteral("Pub_CJImg"), QStringLiteral("ObjID=70")), 0);
        QCOMPARE(tabs->Pictures()->ListItems().Count(), 0);
    }

    // The main picture set through the picture box: the chosen file is
    // drawn over the box and its path kept in the box's tag; the record
    // keeps one row, the new one.
    void mainPictureInItsBox_data() { dbtest::AddKindRows(); }
    void mainPictureInItsBox()
    {
        QFETCH(int, kind);
        if (billtest::SkipKind(kind))
            QSKIP("VELBO_TEST_PG is not set");
        openSet(kind);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CustomerImg (ID, ObjID, FileName, FilePath) Values (1, 9, 'old', 'gone.jpg')")));
        const QString picture = m_files + QStringLiteral("/photo.png");
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(picture));
        ui::ScriptedDialogsScope dialogs;
        forms::PictureBox box;
        box.Move(0, 0, 1500, 900); // 100 by 60 pixels
        QVERIFY(!SetObjPhoto(&box, Db(), QStringLiteral("Pub_CustomerImg"), 9)); // the dialog cancelled
        QCOMPARE(Column(QStringLiteral("Pub_CustomerImg"), QStringLiteral("FileName"), QStringLiteral("ObjID=9")), QStringList{"old"});
        dialogs->QueueText(picture);
        QVERIFY(SetObjPhoto(&box, Db(), QStringLiteral("Pub_CustomerImg"), 9));
        QCOMPARE(dialogs->shown().last().text, QStringLiteral("选用图片文件"));
        QCOMPARE(Column(QStringLiteral("Pub_CustomerImg"), QStringLiteral("FileName"), QStringLiteral("ObjID=9")), QStringList{"photo"});
        QCOMPARE(box.Tag(), picture);
        QCOMPARE(box.Picture().size(), QSize(100, 60));
        QCOMPARE(QColor(box.Picture().pixel(90, 50)), QColor(Qt::blue));
        forms::PictureBox shown;
        shown.Move(0, 0, 1500, 900);
        LoadObjPhoto(&shown, Db(), QStringLiteral("Pub_CustomerImg"), 9);
        QCOMPARE(QColor(shown.Picture().pixel(10, 10)), QColor(Qt::blue));
    }

    // The thumbnail page in the text browser: names with markup show as
    // text, the grid gets the rows; without rows the page is an empty table.
    void thumbnailPageInTheBrowser()
    {
        openSet(db::KindFile);
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCKFJ (ID, ObjID, FileName, FileExt, FilePath) Values "
                                    "(1, 3, '<b>粗体</b>', 'pdf', 'docs'), (2, 3, 'a&b', 'jpg', 'pics')")));
        ParmSet().ServerHTTP = QStringLiteral("files.example.com");
        QTextBrowser browser;
        grid::GridModel g;
        g.SetCols(3);
        g.SetFixedRows(1);
        g.SetRows(1);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("FileName"));
        db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select * From JXC_IOCKFJ Where ObjID=3 Order By ID"));
        QVERIFY(rs);
        LoadHttpPic(&browser, &g, rs.get());
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("<b>粗体</b>"));
        QVERIFY2(browser.toPlainText().contains(QStringLiteral("<b>粗体</b>.pdf")), qPrintable(browser.toPlainText()));
        QVERIFY(browser.toPlainText().contains(QStringLiteral("a&b.jpg")));
        QCOMPARE(browser.source(), QUrl::fromLocalFile(ThumbnailPagePath()));
        LoadHttpPic(&browser, &g, nullptr);
        QCOMPARE(g.Rows(), 1);
        QVERIFY(!browser.toPlainText().contains(QStringLiteral("粗体")));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstAttachmentsWindow t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_attachments_window.moc"
