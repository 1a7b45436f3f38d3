// The indexes the save and the look-ups read through: a new set has every
// one, a set made before them gets the missing ones when they are added (and
// a table it lacks is passed over), and the numbering's count of a period
// and the largest ID are answered from them, on both kinds.
#include "../../bills/BillTestSupport.h"
#include "lookup/SetIndexes.h"
#include <QCoreApplication>

class TstSetIndexes : public QObject {
    Q_OBJECT
private slots:
    void newSetHasEveryIndex_data() { dbtest::AddKindRows(); }
    void newSetHasEveryIndex();
    void olderSetGetsThem_data() { dbtest::AddKindRows(); }
    void olderSetGetsThem();
    void numberingReadsThroughIndexes_data() { dbtest::AddKindRows(); }
    void numberingReadsThroughIndexes();

private:
    dbtest::Scratch m_scratch;
};

namespace {

// The names of the set's indexes, in lower case.
QSet<QString> indexNames(db::Connection& c)
{
    const QString sql = c.Kind() == db::KindServer
                            ? QStringLiteral("Select indexname From pg_catalog.pg_indexes Where schemaname = current_schema()")
                            : QStringLiteral("Select name From sqlite_master Where type = 'index'");
    QSet<QString> out;
    for (const QString& n : dbtest::Rows(c, sql))
        out.insert(n.toLower());
    return out;
}

QStringList missing(db::Connection& c)
{
    const QSet<QString> have = indexNames(c);
    QStringList out;
    for (const SetIndex& ix : SetIndexes())
        if (!have.contains(ix.name.toLower()))
            out << ix.name;
    return out;
}

// How the engine answers the statement: its plan as one text.
QString plan(db::Connection& c, const QString& sql, const QVariantList& params)
{
    if (c.Kind() == db::KindServer && !c.Execute(QStringLiteral("Set enable_seqscan = off")))
        return c.LastError();
    db::RecordsetPtr rs = c.OpenRecordset(
        (c.Kind() == db::KindServer ? QStringLiteral("Explain ") : QStringLiteral("Explain Query Plan ")) + sql, params);
    if (!rs)
        return c.LastError();
    QStringList lines;
    for (; !rs->Eof(); rs->MoveNext())
        lines << rs->Text(rs->FieldName(rs->FieldCount() - 1));
    if (c.Kind() == db::KindServer)
        c.Execute(QStringLiteral("Reset enable_seqscan"));
    return lines.join(u'\n');
}

} // namespace

void TstSetIndexes::newSetHasEveryIndex()
{
    QFETCH(int, kind);
    OPEN_REUSED_BILL_SET(m_scratch, kind, {});
    QCOMPARE(missing(billtest::Db()), QStringList());
    // Each one names columns of its table (a wrong list would fail the step on older sets).
    const QSet<QString> before = indexNames(billtest::Db());
    QVERIFY2(AddSetIndexes(billtest::Db()).ok, qPrintable(billtest::Db().LastError()));
    QCOMPARE(indexNames(billtest::Db()), before);
}

void TstSetIndexes::olderSetGetsThem()
{
    QFETCH(int, kind);
    OPEN_BILL_SET(m_scratch, kind);
    db::Connection& c = billtest::Db();
    for (const SetIndex& ix : SetIndexes())
        QVERIFY2(c.Execute(QStringLiteral("Drop Index ") + ix.name), qPrintable(c.LastError()));
    // A table of a module the set does not hold.
    QVERIFY(c.Execute(QStringLiteral("Drop Table SC_YSDetail")));
    // An older money-bill table without the party column.
    QVERIFY2(c.Execute(QStringLiteral("Alter Table JXC_SFB Drop Column CustomerCode")), qPrintable(c.LastError()));
    QVERIFY(billtest::InsertLine(QStringLiteral("JXC_IOCKCJB"), 5, QStringLiteral("RK1"), QStringLiteral("G1"), 2));
    QCOMPARE(missing(c).size(), SetIndexes().size());

    const Result r = AddSetIndexes(c);
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(missing(c), (QStringList{QStringLiteral("JXC_SFB_CustomerCode"), QStringLiteral("SC_YSDetail_ID"),
                                      QStringLiteral("SC_YSDetail_CLCode")}));
    QVERIFY(AddSetIndexes(c).ok); // nothing left to do
    QCOMPARE(billtest::Count(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("CLCode = ?"), {QStringLiteral("G1")}), 1);
}

void TstSetIndexes::numberingReadsThroughIndexes()
{
    QFETCH(int, kind);
    OPEN_REUSED_BILL_SET(m_scratch, kind, {});
    db::Connection& c = billtest::Db();
    const QDateTime day(QDate(2026, 3, 2), QTime(0, 0));
    struct Case {
        QString sql;
        QVariantList params;
        QString index;
    };
    const QList<Case> cases{
        {QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType = ? And BillDate >= ? And BillDate < ?"),
         {41, day, day.addDays(1)},
         QStringLiteral("JXC_IOCK_TypeDate")},
        {QStringLiteral("select max(ID) from JXC_IOCKCJB "), {}, QStringLiteral("JXC_IOCKCJB_ID")},
        {QStringLiteral("select max(ID) from JXC_IOCK "), {}, QStringLiteral("JXC_IOCK_ID")},
        {QStringLiteral("Select Sum(TotalPrice) From JXC_IOCK Where CustomerCode = ?"), {QStringLiteral("C1")},
         QStringLiteral("JXC_IOCK_CustomerCode")},
        {QStringLiteral("Select ID From JXC_CKCJB Where CLCode = ?"), {QStringLiteral("G1")},
         QStringLiteral("JXC_CKCJB_CLCode")},
    };
    for (const Case& k : cases) {
        const QString p = plan(c, k.sql, k.params);
        QVERIFY2(p.contains(k.index, Qt::CaseInsensitive), qPrintable(k.sql + QStringLiteral("\n") + p));
    }
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstSetIndexes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_setindexes.moc"
