// The layout designer's property parts as the operator meets them, on a
// copy of the shipped system database: a property typed into the list grid
// is stored (an apostrophe too), a number that is none, the ID and a typed
// report file are refused with the stored value shown again; the report
// file's button records its name; the automatic layout replaces the layout
// and the grid shows it; the field property grid shows the codes by their
// captions and stores what is typed or chosen; a default report template is
// copied into the table's report folder and recorded.
#include "TestSupport.h"
#include "core/SysDb.h"
#include "designers/DesignProps.h"
#include "designers/LayoutAuto.h"
#include "designers/LayoutRows.h"
#include "designers/forms/dlgDBStyle.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

constexpr long kTable = 42901; // a table entry of the tests' own

db::Connection& sys() { return *gDbSys(); }

QString value(const QString& sql)
{
    db::RecordsetPtr rs = sys().OpenRecordset(sql);
    if (!rs)
        return QStringLiteral("<error: ") + sys().LastError() + QLatin1Char('>');
    if (rs->Eof())
        return QStringLiteral("<none>");
    return rs->Value(0).isNull() ? QStringLiteral("<null>") : rs->Text(rs->FieldName(0));
}

QString listValue(const char* column)
{
    return value(QStringLiteral("Select [%1] From DBTblList Where ID = %2").arg(QLatin1String(column)).arg(kTable));
}

void seed()
{
    QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType, SoftID, Name, Caption, tblName, "
                                         "Rows, Cols, RowHeight, ParentPath, RptFileName) Values (?, 0, ?, 2, '测试表', "
                                         "'测试资料', 'Cust_Test', 3, 4, 300, 'Crm', 'old')"),
                          {qlonglong(kTable), qlonglong(kTable)}));
    const char* cols[][3] = {{"ID", "编号", "3"},     {"Code", "编码", "8"},  {"Name", "名称", "8"},
                             {"BillDate", "日期", "7"}, {"Remark", "备注", "8"}};
    int order = 0;
    for (const auto& c : cols)
        QVERIFY(sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, "
                                             "IsHidden) Values (?, ?, ?, ?, 1000, ?, 0)"),
                              {qlonglong(kTable), ++order, QString::fromLatin1(c[0]), QString::fromUtf8(c[1]),
                               QString::fromLatin1(c[2]).toInt()}));
    const int id = int(value(QStringLiteral("Select Max(ID) From DBTblField")).toLongLong()) + 1;
    QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Title, Field, Style, "
                                         "HasButton) Values (?, ?, ?, 1, 2, 'Old', '旧字段', '@旧字段', 3, 1)"),
                          {id, qlonglong(kTable), qlonglong(kTable)}));
    const int rpt = int(value(QStringLiteral("Select Max(ID) From DBTblDftRpt")).toLongLong()) + 1;
    QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, OrderNo, FileName) Values (?, ?, 1, 'a')"),
                          {rpt, qlonglong(kTable)}));
}

int rowOf(const grid::GridModel& g, long id)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.RowData(r).toLongLong() == id)
            return r;
    return -1;
}

// Makes (row, col) current and gives the view the focus, as a click does.
void select(grid::GridModel& g, grid::GridView& v, int row, int col)
{
    g.Select(row, col);
    // The cell in view at the left, so that its button can be clicked.
    g.SetLeftCol(std::max(g.FixedCols(), col));
    v.setFocus();
    QApplication::processEvents();
}

// Types into the current cell as the operator does: the first key opens
// the editor, the rest goes to it, Enter closes it.
// Keys with their text (Chinese too, which QTest's key names lack).
void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClicks(w, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void typeIntoCell(grid::GridView& v, const QString& text)
{
    typeText(&v, text.left(1));
    if (text.size() > 1)
        typeText(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

QString propValue(const grid::GridModel& g, const char* name)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, 1) == QLatin1String(name))
            return g.TextMatrix(r, 2);
    return QStringLiteral("<no row>");
}

int propRow(const grid::GridModel& g, const char* name)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.TextMatrix(r, 1) == QLatin1String(name))
            return r;
    return -1;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TstDsgPropsWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<ui::ScriptedDialogsScope> m_dialogs;
    dlgDBStyle* m_form = nullptr;

    ui::ScriptedDialogs& dialogs() { return **m_dialogs; }

    // The designer in table mode on the tests' table entry, shown.
    dlgDBStyle& open()
    {
        m_form = new dlgDBStyle;
        m_form->InitEx(kTable, 2, QStringLiteral("DBTblDftRpt"));
        m_form->Show();
        QApplication::processEvents();
        return *m_form;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        QVERIFY(layout::EnsureLayoutColumns(sys()));
        m_dialogs = std::make_unique<ui::ScriptedDialogsScope>();
        seed();
    }
    void cleanup()
    {
        if (m_form) {
            m_form->Unload();
            delete m_form;
            m_form = nullptr;
        }
        m_dialogs.reset();
        CloseSysDbs();
        m_folder.reset();
    }

    void opensOnTheTable()
    {
        dlgDBStyle& f = open();
        QVERIFY(f.isVisible());
        const int r = rowOf(*f.grdPage, kTable);
        QVERIFY(r >= 0);
        QCOMPARE(f.grdPage->Row(), r);
        QCOMPARE(f.mlngObjID, kTable);
        QCOMPARE(f.mlngCurGridType, kTable);
        // The report file is chosen with a button; the report list of the table.
        QCOMPARE(f.grdPage->ColComboList(f.grdPage->ColIndex(QStringLiteral("RptFileName"))), QStringLiteral("..."));
        QCOMPARE(f.grdProp->Rows() - f.grdProp->FixedRows(), 1);
        QCOMPARE(f.grdProp->TextMatrix(f.grdProp->FixedRows(), f.grdProp->ColIndex(QStringLiteral("FileName"))),
                 QStringLiteral("a"));
    }

    // Typed properties: stored as typed, or refused and shown as stored.
    void listPropertiesTyped()
    {
        dlgDBStyle& f = open();
        grid::GridModel& g = *f.grdPage;
        const int r = rowOf(g, kTable);
        QVERIFY(r >= 0);
        auto col = [&](const char* key) { return g.ColIndex(QLatin1String(key)); };

        select(g, *f.viewPage, r, col("Caption"));
        typeIntoCell(*f.viewPage, QStringLiteral("O'Brien的资料'); Delete From DBTblList; --"));
        QCOMPARE(listValue("Caption"), QStringLiteral("O'Brien的资料'); Delete From DBTblList; --"));
        QCOMPARE(g.TextMatrix(r, col("Caption")), QStringLiteral("O'Brien的资料'); Delete From DBTblList; --"));
        QVERIFY(dialogs().messages().isEmpty());

        select(g, *f.viewPage, r, col("Rows"));
        typeIntoCell(*f.viewPage, QStringLiteral("7"));
        QCOMPARE(listValue("Rows"), QStringLiteral("7"));

        // Not a number: told, the old value stays in the table and the cell.
        select(g, *f.viewPage, r, col("Cols"));
        typeIntoCell(*f.viewPage, QStringLiteral("4x"));
        QCOMPARE(listValue("Cols"), QStringLiteral("4"));
        QCOMPARE(g.TextMatrix(r, col("Cols")), QStringLiteral("4"));
        QCOMPARE(dialogs().messages().size(), 1);
        QVERIFY(dialogs().messages().at(0).contains(QStringLiteral("数字")));

        select(g, *f.viewPage, r, col("RowHeight"));
        typeIntoCell(*f.viewPage, QStringLiteral("320.5"));
        QCOMPARE(listValue("RowHeight"), QStringLiteral("320.5"));

        // The identifier and the report file open no editor.
        for (const char* key : {"ID", "RptFileName", "Name"}) {
            select(g, *f.viewPage, r, col(key));
            QTest::keyClicks(f.viewPage, QStringLiteral("9"));
            QApplication::processEvents();
            QVERIFY2(!g.IsEditing(), key);
        }
        QCOMPARE(listValue("ID"), QString::number(kTable));
        QCOMPARE(listValue("RptFileName"), QStringLiteral("old"));
        QCOMPARE(value(QStringLiteral("Select Count(*) From DBTblList Where ID = %1").arg(kTable)), QStringLiteral("1"));
    }

    // Bill-type mode: columns no rule names are written as the table holds
    // them (a bill caption as text), AutoCode from its check box.
    void billTypeProperties()
    {
        constexpr long kBill = 42902;
        QVERIFY(sys().Execute(QStringLiteral("Insert Into OrderList (ID, ParentID, GridType, SoftID, Name, Caption, "
                                             "OrderCaption, BusinessType, Rows, Cols, AutoCode) Values (?, 0, ?, 2, "
                                             "'测试单', '测试单据', '旧标题', 2, 2, 4, False)"),
                              {qlonglong(kBill), qlonglong(kBill)}));
        m_form = new dlgDBStyle;
        m_form->Init(kBill, 2, QStringLiteral("OrderDftRpt"));
        m_form->Show();
        QApplication::processEvents();
        dlgDBStyle& f = *m_form;
        grid::GridModel& g = *f.grdPage;
        const int r = rowOf(g, kBill);
        QVERIFY(r >= 0);
        QCOMPARE(f.mlngObjID, kBill);
        auto stored = [&](const char* column) {
            return value(QStringLiteral("Select %1 From OrderList Where ID = %2").arg(QLatin1String(column)).arg(kBill));
        };
        select(g, *f.viewPage, r, g.ColIndex(QStringLiteral("OrderCaption")));
        typeIntoCell(*f.viewPage, QStringLiteral("销售's单"));
        QCOMPARE(stored("OrderCaption"), QStringLiteral("销售's单"));
        select(g, *f.viewPage, r, g.ColIndex(QStringLiteral("BusinessType")));
        typeIntoCell(*f.viewPage, QStringLiteral("3"));
        QCOMPARE(stored("BusinessType"), QStringLiteral("3"));
        const int autoCol = g.ColIndex(QStringLiteral("AutoCode"));
        QVERIFY(g.UserToggleCheck(r, autoCol));
        QVERIFY(rt::StrToBool(stored("AutoCode")));
        QVERIFY(g.UserToggleCheck(r, autoCol));
        QVERIFY(!rt::StrToBool(stored("AutoCode")));
        QVERIFY(dialogs().messages().isEmpty());
    }

    // The report file's button: the chosen file's name is recorded, nothing
    // copied; a cancelled dialog changes nothing.
    void mainReportFileByButton()
    {
        dlgDBStyle& f = open();
        grid::GridModel& g = *f.grdPage;
        const int r = rowOf(g, kTable);
        const int c = g.ColIndex(QStringLiteral("RptFileName"));
        select(g, *f.viewPage, r, c);
        dialogs().QueueText(QStringLiteral("/elsewhere/客户's 清单.tab"));
        const QRect cell = f.viewPage->CellRect(r, c);
        QTest::mouseClick(f.viewPage->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.right() - 4, cell.center().y()));
        QApplication::processEvents();
        QCOMPARE(listValue("RptFileName"), QStringLiteral("客户's 清单"));
        QCOMPARE(g.TextMatrix(r, c), QStringLiteral("客户's 清单"));
        QVERIFY(!QFile::exists(dsg::DesignRptFolder() + QStringLiteral("/Crm/客户's 清单.tab")));

        dialogs().QueueCancel();
        f.grdPage_CellButtonClick(r, c);
        QCOMPARE(listValue("RptFileName"), QStringLiteral("客户's 清单"));
    }

    // 自动填充: asked first; Cancel keeps the layout; OK replaces it and the
    // layout grid shows the new one.
    void automaticLayout()
    {
        dlgDBStyle& f = open();
        QCOMPARE(f.grdField->TextMatrix(1, 2), QStringLiteral("@旧字段"));
        dialogs().QueueMsgResult(ui::vbCancel);
        f.CmdBars_Execute(2);
        QCOMPARE(dialogs().messages().value(0), dsg::AutoLayoutQuestion());
        QCOMPARE(dialogs().shown().value(0).style, int(ui::vbOKCancel | ui::vbQuestion));
        QCOMPARE(value(QStringLiteral("Select Count(*) From DBTblField Where ObjID = %1").arg(kTable)), QStringLiteral("1"));

        dialogs().QueueMsgResult(ui::vbOK);
        f.CmdBars_Execute(2);
        QCOMPARE(value(QStringLiteral("Select Count(*) From DBTblField Where ObjID = %1 And Code = 'Old'").arg(kTable)),
                 QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("Select Count(*) From DBTblField Where ObjID = %1").arg(kTable)), QStringLiteral("4"));
        // Cols 4: two pairs a row.
        const grid::GridModel& g = *f.grdField;
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("编码"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("@编码"));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("@名称"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("@日期"));
        QCOMPARE(g.TextMatrix(2, 4), QStringLiteral("@备注"));
        QCOMPARE(value(QStringLiteral("Select Style From DBTblField Where ObjID = %1 And Code = 'BillDate'").arg(kTable)),
                 QStringLiteral("2"));
        QCOMPARE(dialogs().messages().size(), 2);
    }

    // A row the database refuses half-way: told, the old layout stays in the
    // table and in the grid.
    void automaticLayoutRefused()
    {
        QVERIFY(sys().Execute(QStringLiteral("CREATE TRIGGER refuseName BEFORE INSERT ON DBTblField WHEN new.Code = 'Name' "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        dlgDBStyle& f = open();
        dialogs().QueueMsgResult(ui::vbOK);
        f.CmdBars_Execute(2);
        QCOMPARE(dialogs().messages().size(), 2);
        QVERIFY(dialogs().messages().at(1).startsWith(QStringLiteral("自动填充没有完成，原来的录入样式保持不变。")));
        QCOMPARE(value(QStringLiteral("Select Code From DBTblField Where ObjID = %1").arg(kTable)), QStringLiteral("Old"));
        QCOMPARE(value(QStringLiteral("Select Count(*) From DBTblField Where ObjID = %1").arg(kTable)), QStringLiteral("1"));
        QCOMPARE(f.grdField->TextMatrix(1, 2), QStringLiteral("@旧字段"));
    }

    // Another column of the same list row reloads nothing; another row does.
    void sameRowReloadsNothing()
    {
        QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType, SoftID, Name, Caption, Rows, "
                                             "Cols) Values (42903, 0, 42903, 2, '另表', '另一资料', 2, 4)")));
        dlgDBStyle& f = open();
        grid::GridModel& g = *f.grdPage;
        const int r = rowOf(g, kTable), other = rowOf(g, 42903);
        QVERIFY(r >= 0 && other >= 0);
        QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, OrderNo, FileName) Values (42999, ?, 2, 'b')"),
                              {qlonglong(kTable)}));
        select(g, *f.viewPage, r, g.ColIndex(QStringLiteral("Caption")));
        QCOMPARE(f.grdProp->Rows() - f.grdProp->FixedRows(), 1);
        select(g, *f.viewPage, other, g.ColIndex(QStringLiteral("Caption")));
        QCOMPARE(f.mlngObjID, 42903L);
        QCOMPARE(f.grdProp->Rows() - f.grdProp->FixedRows(), 0);
        select(g, *f.viewPage, r, g.ColIndex(QStringLiteral("Caption")));
        QCOMPARE(f.mlngObjID, kTable);
        QCOMPARE(f.grdProp->Rows() - f.grdProp->FixedRows(), 2);
    }

    // The property grid follows the field cell and stores each edit.
    void fieldPropertiesEdited()
    {
        dlgDBStyle& f = open();
        select(*f.grdField, *f.viewField, 1, 2);
        const grid::GridModel& p = *f.grdPropEx;
        QCOMPARE(p.Rows() - p.FixedRows(), 15);
        QCOMPARE(propValue(p, "Code"), QStringLiteral("Old"));
        QCOMPARE(propValue(p, "Style"), QStringLiteral("CheckBox型"));
        QCOMPARE(propValue(p, "HasButton"), QStringLiteral("Button按钮"));
        const QString id = propValue(p, "ID");
        auto stored = [&](const char* column) {
            return value(QStringLiteral("Select %1 From DBTblField Where ID = %2").arg(QLatin1String(column), id));
        };

        select(*f.grdPropEx, *f.viewPropEx, propRow(p, "Title"), 2);
        typeIntoCell(*f.viewPropEx, QStringLiteral("名'称"));
        QCOMPARE(stored("Title"), QStringLiteral("名'称"));

        select(*f.grdPropEx, *f.viewPropEx, propRow(p, "RowCount"), 2);
        typeIntoCell(*f.viewPropEx, QStringLiteral("2行"));
        QCOMPARE(stored("RowCount"), QStringLiteral("2"));
        QCOMPARE(propValue(p, "RowCount"), QStringLiteral("2"));

        select(*f.grdPropEx, *f.viewPropEx, propRow(p, "ColCount"), 2);
        typeIntoCell(*f.viewPropEx, QStringLiteral("1.5"));
        QCOMPARE(stored("ColCount"), QStringLiteral("1"));
        QCOMPARE(propValue(p, "ColCount"), QStringLiteral("1"));
        QCOMPARE(dialogs().messages().size(), 1);

        // A coded property: the list of its codes, the caption chosen, the code stored.
        select(*f.grdPropEx, *f.viewPropEx, propRow(p, "Style"), 2);
        QVERIFY(f.grdPropEx->EditCell());
        auto* combo = qobject_cast<QComboBox*>(f.viewPropEx->Editor());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 6);
        QCOMPARE(combo->itemText(4), QStringLiteral("富文本"));
        combo->setCurrentIndex(4);
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
        QVERIFY(!f.grdPropEx->IsEditing());
        QCOMPARE(stored("Style"), QStringLiteral("7"));
        QCOMPARE(propValue(p, "Style"), QStringLiteral("富文本"));

        // Names and the fixed properties open no editor.
        for (const auto& [name, col] : {std::pair{"Code", 2}, std::pair{"Row", 2}, std::pair{"Title", 1}}) {
            select(*f.grdPropEx, *f.viewPropEx, propRow(p, name), col);
            QTest::keyClicks(f.viewPropEx, QStringLiteral("9"));
            QApplication::processEvents();
            QVERIFY2(!f.grdPropEx->IsEditing(), name);
        }
        QCOMPARE(stored("Code"), QStringLiteral("Old"));

        // An empty field cell leaves the property grid without rows.
        select(*f.grdField, *f.viewField, 2, 2);
        QCOMPARE(p.Rows(), p.FixedRows());
    }

    // A default report template: copied into the table's folder under the
    // report folder and recorded; the same name again is announced and
    // replaces the file.
    void defaultReportTemplate()
    {
        dlgDBStyle& f = open();
        grid::GridModel& g = *f.grdProp;
        const int r = g.FixedRows();
        const int c = g.ColIndex(QStringLiteral("FileName"));
        QVERIFY(c >= 0);
        const QString src = m_folder->file(QStringLiteral("x/发货's 单.tab"));
        writeFile(src, "one");
        select(g, *f.viewProp, r, c);
        QTest::keyClicks(f.viewProp, QStringLiteral("9"));
        QVERIFY(!g.IsEditing());
        dialogs().QueueText(src);
        const QRect cell = f.viewProp->CellRect(r, c);
        QTest::mouseClick(f.viewProp->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 4, cell.center().y()));
        QApplication::processEvents();
        const QString target = dsg::DesignRptFolder() + QStringLiteral("/Crm/发货's 单.tab");
        QCOMPARE(readFile(target), QByteArray("one"));
        QCOMPARE(g.TextMatrix(r, c), QStringLiteral("发货's 单"));
        QCOMPARE(value(QStringLiteral("Select FileName From DBTblDftRpt Where ObjID = %1").arg(kTable)),
                 QStringLiteral("发货's 单"));
        QVERIFY(dialogs().messages().isEmpty());
        QVERIFY(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        writeFile(src, "two");
        dialogs().QueueText(src);
        f.grdProp_CellButtonClick(r, c);
        QCOMPARE(dialogs().messages().size(), 1);
        QVERIFY(dialogs().messages().at(0).endsWith(QStringLiteral("[发货's 单],新的文件将会替换原来的文件")));
        QCOMPARE(readFile(target), QByteArray("two"));

        // A file that cannot be read: told, the template and the row as they were.
        dialogs().QueueText(m_folder->file(QStringLiteral("gone/发货's 单.tab")));
        f.grdProp_CellButtonClick(r, c);
        QCOMPARE(dialogs().messages().size(), 2);
        QVERIFY(dialogs().messages().at(1).contains(QStringLiteral("不存在")));
        QCOMPARE(readFile(target), QByteArray("two"));
        QCOMPARE(value(QStringLiteral("Select FileName From DBTblDftRpt Where ObjID = %1").arg(kTable)),
                 QStringLiteral("发货's 单"));
    }
};

QTEST_MAIN(TstDsgPropsWindow)
#include "tst_dsg_props_window.moc"
