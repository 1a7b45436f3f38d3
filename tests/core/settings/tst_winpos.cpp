/*
 * Checks how a form's place is saved and loaded, and how combo box histories are stored. Most
 * tests save through one form and load into a second form of the same name, so what arrives must
 * have gone through the store. The store in use is state shared by the whole process: with a
 * database set, places go to the table RegPostion, and before that to the per-user registry key,
 * which holds the histories as well. A test therefore picks its store before the first load or
 * save, and cleanup() resets it afterwards.
 */
#include "PosStoreSupport.h"
#include "SettingsFixture.h"
#include "core/ui/WinPos.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"

using namespace settingstest;
using namespace rt::reg;

namespace {


struct Bounds {
    int state, left, top, width, height;
};

Bounds boundsOf(const forms::Form& f) { return {f.WindowState(), f.Left(), f.Top(), f.Width(), f.Height()}; }

// Uses the same layout as row(), so a loaded form and a stored row can be checked against the same
// kind of text, and a mismatch shows all five numbers at once.
QString describe(const Bounds& b)
{
    return QStringLiteral("%1 %2,%3 %4x%5").arg(b.state).arg(b.left).arg(b.top).arg(b.width).arg(b.height);
}

// The stored row of a position name as "state left,top widthxheight" ("" fields as 0), or "<none>".
QString row(db::Connection* c, const QString& name)
{
    // The name goes in as a parameter, so a name with a quote such as dlgCustomerO'Brien needs no
    // escaping.
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From RegPostion Where Name =?"), {name});
    // A query that fails to open gives the same text as a name without a row.
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    // A save that inserted a second row instead of updating the first would show here as "<2
    // rows>".
    if (rs->RecordCount() != 1)
        return QStringLiteral("<%1 rows>").arg(rs->RecordCount());
    // A null column shows as "-" and so stays apart from a stored 0; windowStates() depends on
    // that difference.
    auto n = [&](const char* f) { return rs->IsNull(QString::fromLatin1(f)) ? QStringLiteral("-") : QString::number(rs->Value(QString::fromLatin1(f)).toInt()); };
    return QStringLiteral("%1 %2,%3 %4x%5").arg(n("State"), n("Left"), n("Top"), n("Width"), n("Height"));
}

} // namespace

class TstWinPos : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;

// Declares the connection variable inside the calling test, which then hands it to row() or runs
// its own SQL on it.
#define OPEN_STORE(var) OPEN_POS_STORE(m_scratch, var)

private slots:
    // Qt Test calls this after each test function and data row. Without it the next test would
    // start on the previous database, and userStoreBeforeTheDatabase() expects mode 0.
    void cleanup() { ResetPosStore(); }

    void firstLoadRecordsThenRestores_data() { dbtest::AddKindRows(); }
    void firstLoadRecordsThenRestores()
    {
        Sandbox box;
        OPEN_STORE(c);
        forms::Form f(QStringLiteral("dlgPos"));
        f.Move(100, 200, 4000, 3500);
        // The name has no row yet, so this load writes one from the form's present place instead
        // of moving the form.
        LoadFormPos(&f);
        QCOMPARE(row(c, QStringLiteral("dlgPos")), QStringLiteral("0 100,200 4000x3500"));
        QVERIFY(!f.PlaceKept()); // nothing saved yet: the form opens over its owner
        f.Move(15, 30, 6000, 4500);
        SaveFormPos(&f);
        QCOMPARE(row(c, QStringLiteral("dlgPos")), QStringLiteral("0 15,30 6000x4500"));

        forms::Form g(QStringLiteral("dlgPos"));
        // Differs from the stored row in every bound, so a load that did nothing could not pass.
        g.Move(0, 0, 9000, 9000);
        LoadFormPos(&g);
        QCOMPARE(describe(boundsOf(g)), QStringLiteral("0 15,30 6000x4500"));
        QVERIFY(g.PlaceKept()); // where the operator left it

        // A row still holding the design place was never placed by anyone.
        forms::Form h(QStringLiteral("dlgPos"));
        // The same row that counted as a kept place for g does not count here, because h's design
        // place is already 15,30 6000x4500.
        h.Move(15, 30, 6000, 4500);
        connect(&h, &forms::Form::LoadEvent, &h, [&] { LoadFormPos(&h); });
        h.Load();
        QVERIFY(!h.PlaceKept());

        // A form kept between loads opens again where the operator left it.
        forms::Form k(QStringLiteral("dlgKeptPos"));
        k.Move(100, 200, 4000, 3500);
        connect(&k, &forms::Form::LoadEvent, &k, [&] { LoadFormPos(&k); });
        k.Load();
        QVERIFY(!k.PlaceKept());
        // The row now says 15,30 while the design place was 100,200, so the second Load must
        // report a kept place although k already stood at 15,30 when it was unloaded.
        k.Move(15, 30);
        SaveFormPos(&k);
        k.Unload();
        k.Load();
        QCOMPARE(QPoint(k.Left(), k.Top()), QPoint(15, 30));
        QVERIFY(k.PlaceKept());
    }

    void minimumSize_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("expected");
        // Width and height are judged separately: a side below 500 becomes 3000 and the other
        // stays, so 400x2000 loads as 3000x2000. The next two rows pin the limit, as 500 is kept
        // and 499 is replaced.
        QTest::newRow("narrow") << int(db::KindFile) << 400 << 2000 << "3000x2000";
        QTest::newRow("exactly 500") << int(db::KindFile) << 500 << 500 << "500x500";
        QTest::newRow("low") << int(db::KindFile) << 2000 << 499 << "2000x3000";
        QTest::newRow("pg narrow") << int(db::KindServer) << 400 << 400 << "3000x3000";
    }
    void minimumSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, expected);
        Sandbox box;
        OPEN_STORE(c);
        // Gives each data row its own position name, for example dlgMinpgnarrow for "pg narrow".
        const QString name = QStringLiteral("dlgMin") + QString::fromLatin1(QTest::currentDataTag()).remove(u' ');
        // Written by SQL so that the small sizes reach the table without passing through
        // SaveFormPos.
        QVERIFY(c->Execute(QStringLiteral("Insert Into RegPostion (Name, State, Left, Top, Width, Height) Values (?, 0, 10, 20, ?, ?)"),
                           {QVariant(name), QVariant(width), QVariant(height)}));
        forms::Form f(name);
        LoadFormPos(&f);
        QCOMPARE(QStringLiteral("%1x%2").arg(f.Width()).arg(f.Height()), expected);
        // The left edge still comes from the row, so the replaced size does not mean the row was
        // ignored.
        QCOMPARE(f.Left(), 10);
    }

    void windowStates_data() { dbtest::AddKindRows(); }
    void windowStates()
    {
        Sandbox box;
        OPEN_STORE(c);
        forms::Form f(QStringLiteral("frmState"));
        f.Move(100, 100, 5000, 4000);
        SaveFormPos(&f);
        f.SetWindowState(forms::vbMaximized);
        SaveFormPos(&f);
        // Saving while maximised changes State from 0 to 2 and leaves the bounds of the earlier
        // normal save.
        QCOMPARE(row(c, QStringLiteral("frmState")), QStringLiteral("2 100,100 5000x4000"));
        forms::Form g(QStringLiteral("frmState"));
        LoadFormPos(&g);
        QCOMPARE(describe(boundsOf(g)), QStringLiteral("2 100,100 5000x4000"));

        g.SetWindowState(forms::vbMinimized);
        SaveFormPos(&g);
        forms::Form h(QStringLiteral("frmState"));
        LoadFormPos(&h);
        // A form saved while minimised opens in the normal state at its last normal bounds.
        QCOMPARE(describe(boundsOf(h)), QStringLiteral("0 100,100 5000x4000"));

        // a first save while maximised leaves the bounds empty: 3000 by 3000 at the corner
        forms::Form m(QStringLiteral("frmMaxFirst"));
        m.Move(700, 700, 8000, 8000);
        m.SetWindowState(forms::vbMaximized);
        SaveFormPos(&m);
        QCOMPARE(row(c, QStringLiteral("frmMaxFirst")), QStringLiteral("2 -,- -x-"));
        forms::Form n(QStringLiteral("frmMaxFirst"));
        // Starting at 700,700 8000x8000 shows that the corner and the 3000x3000 are set by the
        // load, not left over from the form.
        n.Move(700, 700, 8000, 8000);
        LoadFormPos(&n);
        QCOMPARE(describe(boundsOf(n)), QStringLiteral("2 0,0 3000x3000"));
    }

    void suffixesKeepRowsApart_data() { dbtest::AddKindRows(); }
    void suffixesKeepRowsApart()
    {
        Sandbox box;
        OPEN_STORE(c);
        forms::Form f(QStringLiteral("dlgCustomer"));
        f.Move(0, 0, 4000, 4000);
        // The suffix is appended to the form's name to make the row's name, here dlgCustomer12.
        LoadFormPosEx(&f, QStringLiteral("12"));
        f.Move(0, 0, 7000, 5000);
        SaveFormPosEx(&f, QStringLiteral("12"));
        // Back to 4000x4000, because the first load under 13_1 records whatever size the form has
        // at that moment.
        f.Move(0, 0, 4000, 4000);
        LoadFormPosEx(&f, QStringLiteral("13_1"));
        // a suffix with a quote is a name like any other
        LoadFormPosEx(&f, QStringLiteral("O'Brien"));
        f.Move(0, 0, 1000, 1000);
        SaveFormPosEx(&f, QStringLiteral("O'Brien"));
        QCOMPARE(row(c, QStringLiteral("dlgCustomer12")), QStringLiteral("0 0,0 7000x5000"));
        QCOMPARE(row(c, QStringLiteral("dlgCustomer13_1")), QStringLiteral("0 0,0 4000x4000"));
        QCOMPARE(row(c, QStringLiteral("dlgCustomerO'Brien")), QStringLiteral("0 0,0 1000x1000"));
        // The form is 1000 wide by now, so 7000 can only come from the row of suffix 12.
        LoadFormPosEx(&f, QStringLiteral("12"));
        QCOMPARE(f.Width(), 7000);
        QCOMPARE(row(c, QStringLiteral("dlgCustomer")), QStringLiteral("<none>"));
    }

    void missingTableStillPlacesTheForm()
    {
        Sandbox box;
        db::Connection* c = m_scratch.open(db::KindFile);
        QVERIFY(c);
        SetPosStoreDb(c); // no RegPostion
        forms::Form f(QStringLiteral("dlgNoTable"));
        // Without a table the form's own place is used, under the usual rules: width 200 is below
        // 500 and becomes 3000, height 4000 stays, and the minimised state becomes normal.
        f.Move(50, 60, 200, 4000);
        f.SetWindowState(forms::vbMinimized);
        LoadFormPos(&f);
        QCOMPARE(describe(boundsOf(f)), QStringLiteral("0 50,60 3000x4000"));
        SaveFormPos(&f); // stores nothing, raises nothing
    }

    void userStoreBeforeTheDatabase()
    {
        Sandbox box;
        QCOMPARE(PosStoreDbMode(), 0);
        forms::Form f(QStringLiteral("frmMain"));
        f.Move(10, 10, 600, 600);
        // The defaults are left, top, width, height and state, and they replace the form's own
        // 10,10 600x600.
        LoadFormPos(&f, 1000, 1000, 10000, 7000, 2); // nothing saved: the defaults
        QCOMPARE(describe(boundsOf(f)), QStringLiteral("2 1000,1000 10000x7000"));
        f.SetWindowState(forms::vbNormal);
        f.Move(20, 30, 400, 300);
        SaveFormPos(&f);
        HKEY k = 0;
        QVERIFY(OpenKey(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Postion\\frmMain"), &k));
        // The fallback of -1 tells a missing value from a stored one.
        QCOMPARE(RegReadDword(k, QStringLiteral("Width"), -1), 400);
        CloseKey(k);
        forms::Form g(QStringLiteral("frmMain"));
        LoadFormPos(&g, 1000, 1000, 10000, 7000, 2);
        QCOMPARE(describe(boundsOf(g)), QStringLiteral("0 20,30 400x300")); // no minimum size here
        QVERIFY(!box.folder.read(QStringLiteral("Config.ini")).contains("frmMain"));
    }

    void comboHistories()
    {
        Sandbox box; // the store is on Config.ini, histories stay in the per-user store
        forms::Form f(QStringLiteral("dlgBackRestore"));
        auto* cmb = f.Create<forms::ComboBox>(QStringLiteral("cmbFilePath"));
        cmb->AddItem(QStringLiteral("A"));
        cmb->AddItem(QStringLiteral("B"));
        // Each item is followed by a carriage return, so this empty last item is still visible as
        // the second \r at the end of "A\rB\r\r".
        cmb->AddItem(QString());
        SaveCmbHistory(&f, cmb);
        QCOMPARE(RegReadValue(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Postion\\dlgBackRestore"),
                              QStringLiteral("cmbFilePath"), QString(), true),
                 QVariant(QStringLiteral("A\rB\r\r")));
        QVERIFY(!box.folder.read(QStringLiteral("Config.ini")).contains("cmbFilePath"));

        forms::Form g(QStringLiteral("dlgBackRestore"));
        auto* other = g.Create<forms::ComboBox>(QStringLiteral("cmbFilePath"));
        LoadCmbHistory(&g, other);
        QCOMPARE(other->ListCount(), 3);
        QCOMPARE(other->List(1), QStringLiteral("B"));
        QCOMPARE(other->List(2), QString());
        // Loading appends to the list without clearing it, so a second load doubles 3 items to 6.
        // A caller that wants a fresh list has to clear it first.
        LoadCmbHistory(&g, other);
        QCOMPARE(other->ListCount(), 6);

        auto* never = g.Create<forms::ComboBox>(QStringLiteral("cmbNever"));
        LoadCmbHistory(&g, never);
        QCOMPARE(never->ListCount(), 0);

        // Saving an emptied list must replace the older history, and it must load as no items
        // rather than one empty item.
        cmb->Clear();
        SaveCmbHistory(&f, cmb);
        forms::Form h(QStringLiteral("dlgBackRestore"));
        auto* empty = h.Create<forms::ComboBox>(QStringLiteral("cmbFilePath"));
        LoadCmbHistory(&h, empty);
        QCOMPARE(empty->ListCount(), 0);
    }
};

QTEST_MAIN(TstWinPos)
#include "tst_winpos.moc"
