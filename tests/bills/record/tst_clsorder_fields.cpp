// The bill header's field table: every field survives the copy and a
// record-set store and load the table drives, the look-ups find each row by
// key and column in any letter case and nothing for a name it does not hold,
// and every header control rule names a member.
#include "bills/record/OrderFields.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/App.h"
#include <QSet>
#include <QTest>
#include <cmath>

namespace {

bool same(const OrderField& f, const QVariant& a, const QVariant& b)
{
    if (IsTextKind(f.kind))
        return a.toString() == b.toString();
    if (IsWholeKind(f.kind))
        return a.toInt() == b.toInt();
    return std::fabs(a.toDouble() - b.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(b.toDouble()));
}

// A header whose every field holds a value of its own; the totals agree
// with the discount.
clsOrder fullHeader()
{
    clsOrder o;
    int n = 0;
    for (const OrderField& f : OrderFields()) {
        ++n;
        if (!f.set || !f.get || f.name == QLatin1String("YHMoney"))
            continue;
        if (f.kind == FieldKind::Date)
            f.set(o, QStringLiteral("2024-05-%1 08:09:10").arg(n % 28 + 1, 2, 10, QLatin1Char('0')));
        else if (IsTextKind(f.kind))
            f.set(o, QStringLiteral("v") + f.name);
        else if (IsWholeKind(f.kind))
            f.set(o, 100 + n);
        else
            f.set(o, n + 0.5);
    }
    o.TKTypeT = QStringLiteral("3"); // loaded as the number it holds
    o.HasRelOrder = true;
    o.TotalSumHK = 100;
    o.TotalPrice = 90;
    return o;
}

} // namespace

class TstClsOrderFields : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { rt::FixClock(QDateTime(QDate(2026, 3, 14), QTime(10, 30))); }
    void cleanupTestCase() { rt::SetClock({}); }

    // Keys are unique in any letter case; each row is found by its key and
    // its columns; a value has the type of its kind; a rule of the header
    // controls has a member to show or read.
    void rowsAgreeWithThemselves()
    {
        QSet<QString> keys;
        clsOrder o;
        for (const OrderField& f : OrderFields()) {
            QVERIFY2(!keys.contains(f.name.toLower()), f.key);
            keys << f.name.toLower();
            QCOMPARE(OrderFieldByKey(f.name.toUpper()), &f);
            if (f.load)
                QCOMPARE(OrderFieldLoading(f.name), &f);
            if (f.store)
                QCOMPARE(OrderFieldStoring(f.name.toLower()), &f);
            QVERIFY2(f.get && f.set, f.key);
            const QVariant v = f.get(o);
            const QMetaType::Type want = IsTextKind(f.kind) ? QMetaType::QString
                                         : f.name == QLatin1String("HasRelOrder") ? QMetaType::Bool
                                         : IsWholeKind(f.kind) ? QMetaType::Int : QMetaType::Double;
            QVERIFY2(v.typeId() == want, f.key);
            if (f.list)
                QVERIFY2(f.show == HeaderShow::Code || f.show == HeaderShow::Caption || f.show == HeaderShow::Own, f.key);
        }
    }

    // Every field the copy takes, every column stored and loaded: the same
    // value at the other end.
    void everyFieldSurvivesEachTransfer()
    {
        clsOrder o = fullHeader();
        const clsOrderPtr copy = o.Clone();
        int copied = 0;
        for (const OrderField& f : OrderFields())
            if (f.copy) {
                ++copied;
                QVERIFY2(same(f, f.get(o), f.get(*copy)), f.key);
            }
        QVERIFY(copied > 60);

        QList<db::Recordset::FieldDef> defs;
        for (const OrderField& f : OrderFields())
            if (f.store)
                defs.push_back({f.name, db::adVarWChar});
        db::RecordsetPtr rs = db::Recordset::CreateDetached(defs);
        rs->AddNew();
        o.Serial(false, *rs);
        rs->Update();
        rs->MoveFirst();
        clsOrder back;
        back.Serial(true, *rs);
        for (const OrderField& f : OrderFields())
            if (f.store && f.load)
                QVERIFY2(same(f, f.get(o), f.get(back)),
                         qPrintable(f.name + QStringLiteral(": ") + f.get(o).toString() + QStringLiteral(" / ")
                                    + f.get(back).toString()));
        QCOMPARE(back.YHMoney(), 10.0);
        QCOMPARE(back.TotalPrice, 90.0);
    }

    // Names the table does not hold find nothing; the second columns a field
    // loads from are load-only; a column of one direction is no column of
    // the other.
    void unknownNamesAndColumnsOfOneDirection()
    {
        QVERIFY(!OrderFieldByKey(QStringLiteral("NoSuchField")));
        QVERIFY(!OrderFieldLoading(QStringLiteral("nosuchfield")));
        QVERIFY(!OrderFieldStoring(QString()));
        QCOMPARE(OrderFieldLoading(QStringLiteral("REAMRK")), OrderFieldByKey(QStringLiteral("remark")));
        QCOMPARE(OrderFieldLoading(QStringLiteral("YHAgio")), OrderFieldByKey(QStringLiteral("Agio")));
        QVERIFY(!OrderFieldStoring(QStringLiteral("reamrk")));
        QVERIFY(!OrderFieldStoring(QStringLiteral("yhagio")));
        QVERIFY(!OrderFieldByKey(QStringLiteral("yhagio")));
        QVERIFY(OrderFieldLoading(QStringLiteral("id")) && !OrderFieldStoring(QStringLiteral("id")));
        QVERIFY(!OrderFieldLoading(QStringLiteral("DHDate")) && OrderFieldStoring(QStringLiteral("DHDate")));
        // Fields no record set holds.
        for (const char* key : {"MemGrade", "SFKDate", "OperType", "BKZFMoney"}) {
            QVERIFY2(OrderFieldByKey(QString::fromLatin1(key)), key);
            QVERIFY2(!OrderFieldLoading(QString::fromLatin1(key)) && !OrderFieldStoring(QString::fromLatin1(key)), key);
        }
    }
};

QTEST_GUILESS_MAIN(TstClsOrderFields)
#include "tst_clsorder_fields.moc"
