// The shipped bill types as an operator meets them, on both kinds: every bill
// type a workspace page, a follow-on command or a generated bill reaches has
// a header layout, line columns (or a typed header amount), a print template
// that ships and that names only fields its tables or its print data have,
// and an icon with a picture on a page the workspace shows; a bill type the
// product does not offer is reached by nothing.
#include "DbFixture.h"
#include "controls/forms/frmPubRes.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Recordset.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace dbtest;

namespace {

QString sourceDir(const QString& folder)
{
    return qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/Data/pgsql/") + folder;
}

QString reportDir() { return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report"); }

// The pages of the workspace's tab strip (the purchase page is hidden).
const QList<int> kShownPages = {2, 3, 4, 5, 6, 107, 108, 109};

// The bill types other bills make: the Oper menu's follow-on bills (purchase
// receipt and return, sales issue and return, purchase order) and the issue
// a receipt generates for its department.
const QList<int> kMadeByOthers = {1, 31, 33, 41, 42, 51};

// Columns every print adds to its tables' own (PrintData: the joined
// receipt and payment kinds, a count's difference, the lines' amounts
// before discount and goods group).
const QSet<QString> kPrintColumns = {"sktypeex", "fktypeex", "tktypeex", "qmamount", "sumhk", "groupname"};

// Header kinds the bill keeps as a number (assembly 0 or disassembly 1, a
// stock change's direction 1 or -1): a printout shows them as text (the
// assembly's print parameter zz_zzcxtype, the change type's name), never as
// the stored number.
const QSet<QString> kNumberKinds = {"zzcxtype", "inouttype"};

struct Template {
    QString error;
    QStringList fields;     // @Field and @main.Field, lower case
    QStringList lineFields; // @Field alone (a line's field: its row is the detail band)
    QStringList parameters; // user-string keys, lower case
};

Template readTemplate(const QString& path)
{
    Template t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        t.error = QStringLiteral("no file ") + path;
        return t;
    }
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
    if (doc.isNull()) {
        t.error = path + QStringLiteral(": ") + e.errorString();
        return t;
    }
    for (const QJsonValue& v : doc.object().value(QStringLiteral("cells")).toArray()) {
        const QJsonObject cell = v.toObject();
        QString text = cell.value(QStringLiteral("text")).toString().trimmed();
        if (text.startsWith(QLatin1Char('@'))) {
            text = text.mid(1).toLower();
            if (text.startsWith(QLatin1String("main.")))
                text = text.mid(5);
            else
                t.lineFields << text;
            t.fields << text;
        }
        for (const QString& p : cell.value(QStringLiteral("userString")).toString().split(u'|', Qt::SkipEmptyParts))
            t.parameters << p.trimmed().toLower();
    }
    return t;
}

QSet<QString> columnsOf(db::Connection& c, const QString& table)
{
    QSet<QString> out;
    if (db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1")))
        for (int i = 0; i < rs->FieldCount(); ++i)
            out << rs->FieldName(i).toLower();
    return out;
}

} // namespace

class TstBillTypeDefinitions : public QObject {
    Q_OBJECT
    Scratch m_db;

    db::Connection* loaded(int kind, const QString& folder)
    {
        db::Connection* c = m_db.open(kind);
        if (!c)
            return nullptr;
        const QString why = db::LoadDataSource(*c, sourceDir(folder));
        if (!why.isEmpty()) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return nullptr;
        }
        return c;
    }

private slots:
    void reachableTypesAreWhole_data() { AddKindRows(); }
    void reachableTypesAreWhole()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* cfg = loaded(kind, QStringLiteral("vqcfg"));
        QVERIFY(cfg);
        std::unique_ptr<db::Connection> set = m_db.make(kind);
        QVERIFY(set);
        const QString why = db::LoadDataSource(*set, sourceDir(QStringLiteral("tmpvq")));
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // The bill command of each bill type, and the types the shown pages reach.
        QHash<int, int> typeOfCommand;
        db::RecordsetPtr rs = cfg->OpenRecordset(QStringLiteral("Select CmdID, NumArg From CmdTable Where Kind=?"),
                                                 {QStringLiteral("dlgOrder")});
        for (; rs && !rs->Eof(); rs->MoveNext())
            typeOfCommand.insert(rs->Value(0).toInt(), rs->Value(1).toInt());
        QVERIFY(typeOfCommand.size() > 20);
        const QStringList pictures = frmPubRes::WorkspaceIconKeys();
        QMap<int, QString> reached; // bill type -> how
        QStringList noPicture;
        rs = cfg->OpenRecordset(QStringLiteral("Select CurPage, Key, Name From ListViewPos Order By CurPage, No"));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const int page = rs->Value(0).toInt();
            const QString key = rs->Text(QStringLiteral("Key"));
            const int cmd = int(QStringView(key).chopped(key.endsWith(u'K') ? 1 : 0).toInt());
            if (!kShownPages.contains(page) || !typeOfCommand.contains(cmd))
                continue;
            if (!pictures.contains(key)) {
                noPicture << QStringLiteral("%1 on page %2").arg(key).arg(page);
                continue;
            }
            reached.insert(typeOfCommand.value(cmd), QStringLiteral("icon %1 on page %2").arg(key).arg(page));
        }
        // An icon row without a picture shows nothing: the page drops it.
        QVERIFY2(noPicture.isEmpty(), qPrintable(noPicture.join(u", ")));
        for (int t : kMadeByOthers)
            if (!reached.contains(t))
                reached.insert(t, QStringLiteral("made by another bill"));

        QStringList faults;
        int judged = 0;
        for (auto it = reached.cbegin(); it != reached.cend(); ++it) {
            const int type = it.key();
            const QString at = QStringLiteral("%1 (%2)").arg(type).arg(it.value());
            rs = cfg->OpenRecordset(QStringLiteral("Select * From OrderList Where ID=?"), {type});
            if (!rs || rs->Eof()) {
                faults << at + QStringLiteral(": no OrderList row");
                continue;
            }
            const int child = rs->Value(QStringLiteral("ChildGridType")).toInt();
            const QString head = rs->Text(QStringLiteral("TableName"));
            const QString lines = rs->Text(QStringLiteral("TableProp"));
            const QString folder = rs->Text(QStringLiteral("ParentPath"));
            const QString file = rs->Text(QStringLiteral("RptFileName"));
            const bool hidden = rs->Value(QStringLiteral("IsHide")).toInt() != 0;
            QStringList lacks;
            if (hidden)
                lacks << QStringLiteral("is hidden");
            QStringList header;
            db::RecordsetPtr f = cfg->OpenRecordset(
                QStringLiteral("Select Code, IsLocked From OrderListField Where ObjID=? Order By Row, Col"), {type});
            bool typedTotal = false;
            for (; f && !f->Eof(); f->MoveNext()) {
                header << f->Text(QStringLiteral("Code")).toLower();
                typedTotal = typedTotal || (header.last() == u"totalprice" && f->Value(QStringLiteral("IsLocked")).toInt() == 0);
            }
            if (header.isEmpty())
                lacks << QStringLiteral("a header layout");
            if (child == 0 && !typedTotal)
                lacks << QStringLiteral("line columns (or an amount typed in the header)");
            if (child != 0 && Scalar(*cfg, QStringLiteral("Select Count(*) From GridDisp Where GridType=%1 And IsHidden=0").arg(child)).toInt() == 0)
                lacks << QStringLiteral("the columns of line grid %1").arg(child);
            if (folder.isEmpty() || file.isEmpty()) {
                lacks << QStringLiteral("a print template");
            } else {
                if (Scalar(*cfg, QStringLiteral("Select Count(*) From OrderDftRpt Where ObjID=%1").arg(type)).toInt() == 0)
                    lacks << QStringLiteral("an OrderDftRpt row");
                const Template tab = readTemplate(reportDir() + u'/' + folder + u'/' + file);
                if (!tab.error.isEmpty()) {
                    lacks << tab.error;
                } else {
                    QSet<QString> known = columnsOf(*set, head) + columnsOf(*set, lines) + kPrintColumns;
                    if (lines == u"JXC_SQDetail")
                        known += columnsOf(*set, QStringLiteral("v_JXC_SQDetail"));
                    QStringList unknown;
                    QStringList numbers;
                    for (const QString& fld : tab.fields) {
                        if (!known.contains(fld))
                            unknown << fld;
                        if (kNumberKinds.contains(fld))
                            numbers << fld;
                    }
                    // A bill of the header alone has no lines to repeat: a
                    // line's field would make its row a band that never prints.
                    if (child == 0 && !tab.lineFields.isEmpty())
                        lacks << QStringLiteral("%1 showing header values as line fields: %2")
                                     .arg(file, tab.lineFields.join(u", "));
                    if (!numbers.isEmpty())
                        lacks << QStringLiteral("%1 printing a kind as its stored number: %2").arg(file, numbers.join(u", "));
                    if (known.size() <= kPrintColumns.size())
                        lacks << QStringLiteral("its tables %1, %2").arg(head, lines);
                    else if (!unknown.isEmpty())
                        lacks << QStringLiteral("%1 naming fields its tables lack: %2").arg(file, unknown.join(u", "));
                    for (const QString& p : tab.parameters)
                        if (!(p.startsWith(QLatin1String("l_")) || p.startsWith(QLatin1String("c_")) ||
                              p.startsWith(QLatin1String("v_")) || p.startsWith(QLatin1String("zz_")) ||
                              p == u"billman" || p == u"rpttitle" || p == u"begindate" || p == u"enddate"))
                            lacks << QStringLiteral("%1 naming a print parameter no print gives: %2").arg(file, p);
                }
            }
            if (lacks.isEmpty()) {
                ++judged;
                continue;
            }
            faults << at + QStringLiteral(" lacks ") + lacks.join(QStringLiteral("; "));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The stock, production and cash pages reach their whole families.
        for (int t : {6, 10, 51, 52, 53, 54, 55, 56, 57, 58, 61, 62, 63, 64})
            QVERIFY2(reached.contains(t), qPrintable(QString::number(t)));
        QVERIFY(judged >= 14);

        // A bill type the product does not offer (hidden) is opened by no
        // command, so no page, menu or follow-on reaches it.
        rs = cfg->OpenRecordset(QStringLiteral("Select ID, Name From OrderList Where IsHide<>0"));
        QStringList hiddenTypes;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const int id = rs->Value(0).toInt();
            hiddenTypes << rs->Text(QStringLiteral("Name"));
            QVERIFY2(!typeOfCommand.values().contains(id), qPrintable(QString::number(id)));
            QVERIFY2(!reached.contains(id), qPrintable(QString::number(id)));
        }
        QVERIFY(hiddenTypes.contains(QStringLiteral("LayoutSample")));
    }

    // A bill type of another product's module has the header of the type it stands for.
    void variantsShareTheirTypesHeader_data() { AddKindRows(); }
    void variantsShareTheirTypesHeader()
    {
        QFETCH(int, kind);
        if (kind == db::KindServer && !TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* cfg = loaded(kind, QStringLiteral("vqcfg"));
        QVERIFY(cfg);
        const QString fields =
            QStringLiteral("Select Row, Col, Code, Style, NotNull From OrderListField Where ObjID=%1 Order By Row, Col");
        for (const auto& [variant, base] : {std::pair{2451, 51}, std::pair{2453, 53}}) {
            QVERIFY(!Rows(*cfg, fields.arg(base)).isEmpty());
            QCOMPARE(Rows(*cfg, fields.arg(variant)), Rows(*cfg, fields.arg(base)));
            QCOMPARE(Scalar(*cfg, QStringLiteral("Select RptFileName From OrderList Where ID=%1").arg(variant)),
                     Scalar(*cfg, QStringLiteral("Select RptFileName From OrderList Where ID=%1").arg(base)));
        }
    }
};

QTEST_GUILESS_MAIN(TstBillTypeDefinitions)
#include "tst_bill_type_definitions.moc"
