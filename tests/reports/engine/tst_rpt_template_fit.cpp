// The shipped templates against the shipped sample data, with the program's
// font aliases: every field and parameter cell holds the longest value of
// the sample data it shows (customers, vendors, goods, units, warehouses,
// employees, telephone numbers, bill numbers) on one line at the template's
// font, so no printed name is cut at its cell's edge.
#include "platform/report/Printout.h"
#include "platform/report/Sheet.h"
#include "platform/runtime/App.h"
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

using namespace report;

namespace {

QString SourceDir()
{
    return qEnvironmentVariable("VELBO_SOURCE_DIR");
}

// The rows of a shipped table (data/<database>/rows/<table>.csv) by column name.
QList<QHash<QString, QString>> Rows(const QString& database, const QString& table)
{
    QFile f(SourceDir() + QStringLiteral("/data/") + database + QStringLiteral("/rows/") + table + QStringLiteral(".csv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            record << field;
            field.clear();
            records << record;
            record.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (!field.isEmpty() || !record.isEmpty())
        records << (record << field);
    QList<QHash<QString, QString>> out;
    for (qsizetype r = 1; r < records.size(); ++r) {
        QHash<QString, QString> row;
        for (qsizetype c = 0; c < records[0].size(); ++c)
            row.insert(records[0][c], records[r].value(c));
        out << row;
    }
    return out;
}

QStringList Column(const QString& database, const QString& table, const QStringList& columns)
{
    QStringList out;
    for (const auto& row : Rows(database, table))
        for (const QString& c : columns)
            if (!row.value(c).trimmed().isEmpty())
                out << row.value(c).trimmed();
    return out;
}

// The shipped values a field or parameter shows, by its lower-case name.
QHash<QString, QStringList> ShippedValues()
{
    QHash<QString, QStringList> v;
    const QStringList customers = Column(QStringLiteral("tmpvq"), QStringLiteral("Pub_Customer"), {QStringLiteral("Name")});
    const QStringList vendors = Column(QStringLiteral("tmpvq"), QStringLiteral("Pub_Vender"), {QStringLiteral("Name")});
    v.insert(QStringLiteral("customer"), customers);
    v.insert(QStringLiteral("vender"), vendors);
    v.insert(QStringLiteral("vendor"), vendors);
    v.insert(QStringLiteral("clname"), Column(QStringLiteral("mtl12"), QStringLiteral("Pub_CJB"), {QStringLiteral("Name")}));
    v.insert(QStringLiteral("clcode"), Column(QStringLiteral("mtl12"), QStringLiteral("Pub_CJB"), {QStringLiteral("Code")}));
    v.insert(QStringLiteral("barcode"), Column(QStringLiteral("mtl12"), QStringLiteral("Pub_CJB"), {QStringLiteral("BarCode")}));
    v.insert(QStringLiteral("xhtype"), Column(QStringLiteral("mtl12"), QStringLiteral("Pub_CJB"), {QStringLiteral("XHType")}));
    // Units: the goods' own and those of their secondary units ("箱/提=24=6").
    QStringList units = Column(QStringLiteral("mtl12"), QStringLiteral("Pub_CJB"), {QStringLiteral("Unit")});
    for (const QString& fz : Column(QStringLiteral("mtl12"), QStringLiteral("Pub_CJB"), {QStringLiteral("FZUnit")}))
        units += fz.section(QLatin1Char('='), 0, 0).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    v.insert(QStringLiteral("unit"), units);
    const QStringList stores = Column(QStringLiteral("tmpvq"), QStringLiteral("JXC_CK"), {QStringLiteral("Name")});
    for (const char* f : {"ck", "ckname", "outck", "inck", "storage"})
        v.insert(QString::fromLatin1(f), stores);
    QStringList people = Column(QStringLiteral("tmpvq"), QStringLiteral("RS_Employee"), {QStringLiteral("Name")});
    people += Column(QStringLiteral("tmpvq"), QStringLiteral("Sys_Users"), {QStringLiteral("UserName")});
    for (const char* f : {"billman", "empman", "handman", "checkman"})
        v.insert(QString::fromLatin1(f), people);
    v.insert(QStringLiteral("c_tel"), Column(QStringLiteral("tmpvq"), QStringLiteral("Pub_Customer"),
                                             {QStringLiteral("LinkCall"), QStringLiteral("Phone")}));
    v.insert(QStringLiteral("linkman"), Column(QStringLiteral("tmpvq"), QStringLiteral("Pub_Customer"), {QStringLiteral("LinkMan")}));
    // Bill numbers as the shipped numbering gives them: prefix, date, user, serial.
    QStringList codes;
    for (const QString& prefix : Column(QStringLiteral("definitions"), QStringLiteral("OrderList"), {QStringLiteral("PreCode")}))
        codes << prefix + QStringLiteral("202612310199");
    for (const char* f : {"code", "billcode", "relbillcode"})
        v.insert(QString::fromLatin1(f), codes);
    v.insert(QStringLiteral("billdate"), {QStringLiteral("2026-12-31")});
    return v;
}

// The names a cell shows: its field (@Name, @main.Name) or its parameters ("a|b").
QStringList NamesOf(const Cell& cell)
{
    QStringList out;
    if (cell.text.startsWith(QLatin1Char('@'))) {
        QString f = cell.text.mid(1).trimmed().toLower();
        if (f.startsWith(QLatin1String("main.")))
            f = f.mid(5);
        out << f;
    }
    for (const QString& p : cell.userString.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        out << p.trimmed().toLower();
    return out;
}

} // namespace

class TstRptTemplateFit : public QObject {
    Q_OBJECT

private slots:
    void shippedNamesFitTheirCells()
    {
        const QHash<QString, QStringList> values = ShippedValues();
        QVERIFY(values.value(QStringLiteral("customer")).contains(QStringLiteral("华东商贸有限公司")));
        QVERIFY(!values.value(QStringLiteral("vender")).isEmpty());
        QVERIFY(!values.value(QStringLiteral("clname")).isEmpty());
        QStringList cut;
        int templates = 0, checked = 0;
        QDirIterator it(SourceDir() + QStringLiteral("/data/Report"), {QStringLiteral("*.tab")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            Sheet s;
            const Outcome o = s.OpenFile(file);
            QVERIFY2(o.ok, qPrintable(file + QStringLiteral(": ") + o.reason));
            ++templates;
            const QString name = file.mid(SourceDir().size() + 1);
            for (int r = 1; r <= s.Rows(); ++r)
                for (int c = 1; c <= s.Cols(); ++c)
                    for (const QString& field : NamesOf(s.At(r, c)))
                        for (const QString& value : values.value(field)) {
                            ++checked;
                            const TextFit fit = FitInCell(s, r, c, value);
                            if (!fit.Fits())
                                cut << QStringLiteral("%1 row %2 column %3 (%4): \"%5\" takes %6 of %7 pixels")
                                           .arg(name).arg(r).arg(c).arg(field, value)
                                           .arg(fit.wraps ? fit.height : fit.width, 0, 'f', 1)
                                           .arg(fit.wraps ? fit.roomHeight : fit.room, 0, 'f', 1);
                        }
        }
        QVERIFY(templates >= 7);
        QVERIFY(checked > 100);
        for (const QString& c : std::as_const(cut))
            qWarning("%s", qPrintable(c));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 values cut (listed above)").arg(cut.size())));
    }

    // The measure itself: a name wider than its cell does not fit, the same
    // name fits a merge of two such cells, a wrapping cell takes it on lines
    // while its height holds them.
    void fitMeasuresAsTheRendererDraws()
    {
        Sheet s(2, 3);
        s.SetDefaultFont(QStringLiteral("宋体"), 10);
        s.SetColWidth(1, 72);
        s.SetColWidth(2, 72);
        s.SetColWidth(3, 72);
        const QString name = QStringLiteral("华东商贸有限公司");
        const TextFit narrow = FitInCell(s, 1, 1, name);
        QVERIFY(!narrow.Fits());
        QCOMPARE(narrow.room, 68.0);
        // Ten points at 96 pixels per inch: a Chinese character is about 13 pixels wide.
        QVERIFY2(narrow.width >= 8 * 12.5 && narrow.width <= 8 * 14, qPrintable(QString::number(narrow.width)));
        s.MergeCells(Range(1, 1, 1, 2));
        QVERIFY(FitInCell(s, 1, 1, name).Fits());
        s.SetWordWrap(Range(2, 3, 2, 3), true);
        s.SetRowHeight(2, 24);
        QVERIFY(!FitInCell(s, 2, 3, name).Fits());
        s.SetRowHeight(2, 48);
        QVERIFY(FitInCell(s, 2, 3, name).Fits());
    }
};

int main(int argc, char** argv)
{
    rt::UseProgramFonts(); // as the program's start does, before the application object
    QGuiApplication app(argc, argv);
    TstRptTemplateFit t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_rpt_template_fit.moc"
