// The views that list every column of a table ("*") on account sets of both
// kinds: the server expands the list when the view is made, so a view made
// before a column was added to its table would lack that column there while
// the file set still shows it. Each view must show every column of its table.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "EquipRollupSupport.h"
#include <QCoreApplication>
#include <QTest>

namespace {

QStringList columnsOf(db::Connection& c, const QString& source)
{
    QStringList names;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + source + QStringLiteral(" Where 1=0"));
    if (!rs) {
        names << QStringLiteral("<error: %1>").arg(c.LastError());
        return names;
    }
    for (int i = 0; i < rs->FieldCount(); ++i)
        names << rs->FieldName(i).toLower();
    return names;
}

} // namespace

class TstStarViews : public QObject {
    Q_OBJECT

    rolluptest::Sets m_sets;

private slots:
    void cleanupTestCase() { m_sets.Drop(); }

    void everyColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("table");
        const struct {
            const char* view;
            const char* table;
        } views[] = {
            {"v_EquipMent", "EquipMent"},     {"v_EquipMentEx", "EquipMent"},   {"v_Equip_ZCIO", "Equip_ZCIO"},
            {"v_Equip_ZCBG", "Equip_ZCBG"},   {"v_Equip_ZCCZ", "Equip_ZCCZ"},   {"v_Equip_FS", "Equip_FS"},
            {"v_Equip_IOD", "Equip_IOD"},     {"v_Equip_SYD", "Equip_SYD"},     {"v_Equip_PDD", "Equip_PDD"},
            {"v_Equip_JYJLD", "Equip_JYJLD"},
        };
        for (const int kind : {int(db::KindFile), int(db::KindServer)})
            for (const auto& v : views)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind == db::KindFile ? "file" : "server", v.view)))
                    << kind << QString::fromLatin1(v.view) << QString::fromLatin1(v.table);
    }
    void everyColumn()
    {
        QFETCH(int, kind);
        QFETCH(QString, view);
        QFETCH(QString, table);
        if (rolluptest::NoServer(kind))
            QSKIP("VELBO_TEST_PG not set");
        db::Connection* c = m_sets.Get(kind);
        QVERIFY(c);
        const QStringList shown = columnsOf(*c, view);
        QStringList missing;
        for (const QString& column : columnsOf(*c, table))
            if (!shown.contains(column))
                missing << column;
        QVERIFY2(missing.isEmpty(), qPrintable(view + QStringLiteral(" lacks ") + missing.join(QStringLiteral(", "))));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstStarViews t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_star_views.moc"
