// The goods line's field table: its rows agree with their kinds and passes,
// and every field survives each transfer the table drives (the copy, a
// record-set store and load, a grid write and read), names it does not hold
// find nothing, and the computed cells round as their rows say.
#include "TestSupport.h"
#include "core/Money.h"
#include "core/SysParm.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlFields.h"
#include "goods/line/MtlGrid.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include <QSet>
#include <QTest>
#include <cmath>
#include <cstring>

namespace {

bool same(const MtlField& f, const QVariant& a, const QVariant& b)
{
    if (IsTextKind(f.kind))
        return a.toString() == b.toString();
    if (IsWholeKind(f.kind))
        return a.toInt() == b.toInt();
    const double x = a.toDouble(), y = b.toDouble();
    return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

// A line whose every field holds a value of its own, the related ones
// agreeing with the record's rules (the units add up to the quantity, the
// deal price is the list price times the discount, the selling price is the
// tax-inclusive price), so that no transfer order can move them.
clsMtlPtr fullLine(int row)
{
    auto m = std::make_shared<clsMtl>();
    int n = 0;
    for (const MtlField& f : MtlFields()) {
        ++n;
        if (!f.key || !f.set || !f.get)
            continue;
        if (IsTextKind(f.kind))
            f.set(*m, f.kind == FieldKind::Date ? QStringLiteral("2024-03-%1 10:11:12").arg(n % 28 + 1, 2, 10, QLatin1Char('0'))
                                                : QStringLiteral("v") + f.name);
        else if (IsWholeKind(f.kind))
            f.set(*m, 100 + n);
        else
            f.set(*m, n + 0.25);
    }
    m->SNLen = QStringLiteral("12"); // stored as the number it holds
    m->SetFZUnit(QStringLiteral("瓶,盒,箱=2=3"));
    m->SetUBAmount(1);
    m->SetUAmount1(2);
    m->SetUAmount2(3); // the quantity: 2 x 2 + 1 + 3 x 3
    m->Cess = 13;
    m->SetAgio(0.8);
    m->SetOriginPrice(10);
    m->SalePrice = m->Price();
    m->ID = 7;
    m->OrderNo = row;
    return m;
}

// Every field of the pass, compared between two lines.
void compare(const QString& pass, const std::vector<const MtlField*>& fields, clsMtl& want, clsMtl& got)
{
    for (const MtlField* f : fields) {
        const QVariant a = f->get(want), b = f->get(got);
        QVERIFY2(same(*f, a, b), qPrintable(pass + QLatin1Char(' ') + f->name + QStringLiteral(": ") + a.toString() +
                                            QStringLiteral(" / ") + b.toString()));
    }
}

} // namespace

class TstMtlFields : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // Keys and columns are unique, each pass's steps are distinct, a value
    // has the type of its kind, and a row that takes part in a transfer has
    // what the transfer calls.
    void rowsAgreeWithThemselves()
    {
        QSet<QString> keys, columns;
        QSet<int> steps[4];
        clsMtl m;
        for (const MtlField& f : MtlFields()) {
            if (!f.key) {
                QVERIFY(f.readCell);
                continue;
            }
            QVERIFY2(!keys.contains(f.name), f.key);
            QVERIFY2(!columns.contains(f.name.toLower()), f.key);
            keys << f.name;
            columns << f.name.toLower();
            QCOMPARE(MtlFieldByKey(f.name), &f);
            QCOMPARE(MtlFieldByColumn(f.name.toUpper()), &f);
            const quint8 passSteps[] = {f.tail, f.read, f.list, f.clone};
            for (int p = 0; p < 4; ++p)
                if (passSteps[p] > 1 || (passSteps[p] == 1 && p != int(MtlPass::Clone))) {
                    QVERIFY2(!steps[p].contains(passSteps[p]), f.key);
                    steps[p] << passSteps[p];
                }
            QCOMPARE(!f.set, !f.setText);
            if (f.Has(MtlLoads))
                QVERIFY2(f.setText || f.load, f.key);
            if (f.Has(MtlStores) || f.Has(MtlGridWrites) || f.tail)
                QVERIFY2(f.get || f.store, f.key);
            if ((f.read || f.list) && !f.readCell)
                QVERIFY2(f.setText, f.key);
            if (f.clone)
                QVERIFY2(f.copy, f.key);
            if (f.get) {
                const QVariant v = f.get(m);
                const QMetaType::Type want = IsTextKind(f.kind) ? QMetaType::QString
                                             : IsWholeKind(f.kind) ? QMetaType::Int : QMetaType::Double;
                QVERIFY2(v.typeId() == want, f.key);
            }
        }
        // A copy starts without the two dates of a new record: the copy pass gives them.
        QVERIFY(MtlFieldByKey(QStringLiteral("XFDate"))->clone);
        QVERIFY(MtlFieldByKey(QStringLiteral("XQDate"))->clone);
        // Each ordered pass comes in the order of its steps.
        for (MtlPass p : {MtlPass::Tail, MtlPass::GridRead, MtlPass::ListRead, MtlPass::Clone}) {
            const auto& rows = MtlPassFields(p);
            QVERIFY(!rows.empty());
            for (size_t i = 1; i < rows.size(); ++i) {
                const quint8 MtlField::*step = p == MtlPass::Tail       ? &MtlField::tail
                                               : p == MtlPass::GridRead ? &MtlField::read
                                               : p == MtlPass::ListRead ? &MtlField::list
                                                                         : &MtlField::clone;
                QVERIFY(rows[i - 1]->*step <= rows[i]->*step);
            }
        }
    }

    // Every field the copy takes, every column stored and loaded, every cell
    // written and read back: the same value at the other end.
    void everyFieldSurvivesEachTransfer()
    {
        const clsMtlPtr line = fullLine(1);

        // The copy.
        const clsMtlPtr copy = line->Clone();
        compare(QStringLiteral("Clone"), MtlPassFields(MtlPass::Clone), *line, *copy);

        // A record set of every column the table stores and loads.
        QList<db::Recordset::FieldDef> defs;
        std::vector<const MtlField*> both;
        for (const MtlField& f : MtlFields())
            if (f.Has(MtlStores)) {
                defs.push_back({f.name, db::adVarWChar});
                if (f.Has(MtlLoads))
                    both.push_back(&f);
            }
        db::RecordsetPtr rs = db::Recordset::CreateDetached(defs);
        rs->AddNew();
        QCOMPARE(line->Serial(false, *rs), 0);
        rs->Update();
        rs->MoveFirst();
        clsMtl loaded;
        QCOMPARE(loaded.Serial(true, *rs), 0);
        compare(QStringLiteral("Serial"), both, *line, loaded);

        // A grid of every key the write fills, read back.
        QStringList gridKeys;
        std::vector<const MtlField*> written;
        for (const MtlField& f : MtlFields())
            if (f.Has(MtlGridWrites)) {
                gridKeys << f.name;
                if (f.read && f.key != QLatin1String("Price")) // the Price cell reads as the selling price
                    written.push_back(&f);
            }
        grid::GridModel g;
        goodstest::LayOut(g, gridKeys, 1);
        QVERIFY(UpdateMtlToGrid(g, line, 1, false));
        clsMtl read;
        UpdateGridRowToMtl(g, 1, read);
        compare(QStringLiteral("grid"), written, *line, read);
        QCOMPARE(read.SalePrice, line->SalePrice);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // Names the table does not hold find nothing and move nothing; a key
    // is found in its own letter case only, a column in any.
    void unknownNames()
    {
        QVERIFY(!MtlFieldByKey(QStringLiteral("NoSuchField")));
        QVERIFY(!MtlFieldByKey(QStringLiteral("cjprice")));
        QVERIFY(!MtlFieldByKey(QString()));
        QVERIFY(!MtlFieldByColumn(QStringLiteral("nosuchfield")));
        QVERIFY(MtlFieldByColumn(QStringLiteral("CJPRICE")));

        db::RecordsetPtr rs = db::Recordset::CreateDetached({{QStringLiteral("NoSuchField"), db::adVarWChar}});
        rs->AddNew();
        rs->SetValue(0, QStringLiteral("kept"));
        clsMtl m;
        m.Code = QStringLiteral("A1");
        QCOMPARE(m.Serial(false, *rs), 0);
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("kept"));
        QCOMPARE(m.Serial(true, *rs), 0);
        QCOMPARE(m.Code, QStringLiteral("A1"));

        grid::GridModel g;
        goodstest::LayOut(g, {QStringLiteral("NoSuchField"), QStringLiteral("Code")}, 1);
        g.SetTextMatrix(1, 1, QStringLiteral("kept"));
        QVERIFY(UpdateMtlToGrid(g, std::make_shared<clsMtl>(m), 1, true));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("A1"));
    }

    // The rounding of the computed cells: the tax-inclusive price to 4
    // places, the amounts, the tax and the amount with its extras to the
    // money setting (halves away from zero), the others not at all.
    void rounding_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("moneyLen");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("shown");
        QTest::newRow("price to 4") << "Price" << 2.0 << 12.345678 << 12.3457;
        QTest::newRow("price ignores the money places") << "Price" << 0.0 << 1.23456 << 1.2346;
        QTest::newRow("amount to 2") << "SumP" << 2.0 << 10.125 << 10.13;
        QTest::newRow("amount to 0") << "SumP" << 0.0 << 10.5 << 11.0;
        QTest::newRow("tax to 1") << "SumCess" << 1.0 << 0.25 << 0.3;
        QTest::newRow("amount with extras to 2") << "SumPEx" << 2.0 << 11.125 << 11.13;
        QTest::newRow("amount before discount to 2") << "SumHK" << 2.0 << 1.005 << 1.01;
        QTest::newRow("deal price unrounded") << "CJPrice" << 0.0 << 2.025 << 2.025;
    }
    void rounding()
    {
        QFETCH(QString, key);
        QFETCH(double, moneyLen);
        QFETCH(double, value);
        QFETCH(double, shown);
        const double before = ParmSet().MoneyLen;
        ParmSet().MoneyLen = moneyLen;
        const MtlField* f = MtlFieldByKey(key);
        QVERIFY(f);
        const double r = MtlRounded(*f, value);
        ParmSet().MoneyLen = before;
        QCOMPARE(r, shown);
    }

    // The value a money or price column stores is the decimal rounding of
    // the number to the column's places, for numbers on the places already
    // (given back as they are) and off them alike: halves, negatives, tiny,
    // large, the doubles next to a decimal, and numbers of more places than
    // the rounding keeps.
    void storedValueAsTheRounding()
    {
        const double before = ParmSet().MoneyLen;
        ParmSet().MoneyLen = 2;
        QList<double> values{0.1, 0.3, 12.5, -12.5, 1.005, 2.675, 1e-9, 5e-5, 0.00005, 123456789.12345678, 4503599627.370495,
                             1e12 + 0.5, 1e15, -0.0, 99999.99995, 8.123456789123, 1.0 / 3, -2.0 / 3, 0.1 + 0.2};
        for (double v : QList<double>(values)) {
            values << std::nextafter(v, 1e300) << std::nextafter(v, -1e300);
            values << v * 1e4 << v / 1e4;
        }
        for (const char* key : {"Price", "CJPrice", "OriginPrice", "SumP", "SumCess", "CusVal1"}) {
            const MtlField* f = MtlFieldByKey(QString::fromLatin1(key));
            QVERIFY2(f, key);
            if (f->kind != FieldKind::Money && f->kind != FieldKind::Price)
                continue;
            for (double v : std::as_const(values)) {
                const double want = f->round == MtlMoneyPlaces ? RoundMoney(v)
                                    : f->kind == FieldKind::Money ? RoundStoredMoney(v)
                                                                  : RoundPrice(v);
                const QVariant got = MtlStoredValue(*f, v);
                QVERIFY2(got.typeId() == QMetaType::Double && std::memcmp(&want, got.constData(), sizeof want) == 0,
                         qPrintable(QStringLiteral("%1 %2: %3, not %4")
                                        .arg(QLatin1String(key))
                                        .arg(v, 0, 'g', 17)
                                        .arg(got.toDouble(), 0, 'g', 17)
                                        .arg(want, 0, 'g', 17)));
            }
        }
        ParmSet().MoneyLen = before;
    }
};

QTEST_GUILESS_MAIN(TstMtlFields)
#include "tst_mtlfields.moc"
