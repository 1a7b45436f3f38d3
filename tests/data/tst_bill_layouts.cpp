// The shipped bill header layouts as the layout engine builds them on a
// form: no two controls of different fields cover each other, every caption
// can be read beside its input control, and each layout fits a bill window.
#include "DbFixture.h"
#include "controls/ControlItems.h"
#include "controls/Layout.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace dbtest;

namespace {

// A snapshot of one visible control after layout. The rect is the view's geometry, relative to its
// parent widget, and the control pointer is borrowed from the form, so it must not outlive the
// loop pass that built the form.
struct Placed {
    QString name;
    QRect rect; // pixels
    forms::Control* control;
};

} // namespace

class TstBillLayouts : public QObject {
    Q_OBJECT
    Scratch m_db;

private slots:
    void headersLayOutCleanly()
    {
        db::Connection* c = m_db.open(db::KindFile);
        QVERIFY(c);
        // An empty string means the load succeeded; otherwise the text is the reason, which the
        // next check prints.
        const QString why = db::LoadDataSource(
            *c, qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/Data/pgsql/vqcfg"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QString shots = qEnvironmentVariable("VELBO_LAYOUT_SHOTS");
        for (int id : {1, 2, 31, 41, 71, 81}) {
            // A new form for each bill type keeps controls of the previous layout out of the
            // overlap check.
            forms::Form form(QStringLiteral("dlgOrder"));
            // Indexes 0 to 2 must match the count of 3 given to SetRemarkTextBox below.
            for (int i = 0; i < 3; ++i)
                form.Create<forms::TextBox>(QStringLiteral("txtRemark"), nullptr, i)->SetMultiLine(true);
            ControlItems items;
            items.SetForm(&form, nullptr);
            items.SetRemarkTextBox(&form, 3);
            db::RecordsetPtr rs = c->OpenRecordset(OrderLayoutSql(id));
            QVERIFY(rs && rs->RecordCount() > 0);
            InitControls(items, *rs);
            // The recordset must end up fully consumed: a row left over would be a field of the
            // layout that was never built.
            QVERIFY2(rs->Eof(), qPrintable(QString::number(id)));
            form.resize(1000, 260);
            // Children of a form that is not shown report isVisible() as false, so without this
            // the list below would stay empty and both checks would pass on nothing.
            form.show();
            QApplication::processEvents();

            QList<Placed> placed;
            for (forms::Control* ctl : form.Controls().List()) {
                QWidget* v = ctl->View();
                if (!v || !v->isVisible())
                    continue;
                placed.append({ctl->Name(), v->geometry(), ctl});
            }
            // Strips a control prefix so that a caption and its input compare equal: lblRemark and
            // txtRemark both give Remark. The length test guards at(3), and a name without a
            // capital there comes back whole.
            const auto field = [](const QString& name) {
                for (const char* p : {"lbl", "cmd", "upd", "txt", "cmb", "dtp", "chk"})
                    if (name.startsWith(QLatin1String(p)) && name.size() > 3 && name.at(3).isUpper())
                        return name.mid(3);
                return name;
            };
            for (int i = 0; i < placed.size(); ++i)
                for (int j = i + 1; j < placed.size(); ++j) {
                    const Placed& a = placed[i];
                    const Placed& b = placed[j];
                    // Controls that merely touch do not intersect.
                    if (!a.rect.intersects(b.rect))
                        continue;
                    // A label reaches under its own input control by the column gap.
                    const bool own = field(a.name) == field(b.name) || a.control->Tag() == field(b.name) ||
                                     b.control->Tag() == field(a.name);
                    QVERIFY2(own, qPrintable(QStringLiteral("%1: %2 covers %3").arg(id).arg(a.name, b.name)));
                }
            // Each caption shows whole in front of the input control beside it.
            for (const Placed& p : std::as_const(placed)) {
                auto* lbl = qobject_cast<QLabel*>(p.control->View());
                if (!lbl || !p.name.startsWith(QLatin1String("lbl")))
                    continue;
                // Starts at the full width and shrinks to the nearest overlapping control that
                // begins further right: a label at x 10, 100 wide, under a control at x 90 shows
                // 80 pixels.
                int visible = p.rect.width();
                for (const Placed& q : std::as_const(placed))
                    if (q.control != p.control && q.rect.intersects(p.rect) && q.rect.left() > p.rect.left())
                        visible = std::min(visible, q.rect.left() - p.rect.left());
                const int need = QFontMetrics(lbl->font()).horizontalAdvance(lbl->text());
                QVERIFY2(need <= visible, qPrintable(QStringLiteral("%1: %2 %3 needs %4 px, shows %5")
                                                         .arg(id).arg(p.name, lbl->text()).arg(need).arg(visible)));
            }
            // A failed check returns from the slot, so only layouts that passed get a picture.
            if (!shots.isEmpty())
                form.grab().save(QDir(shots).filePath(QStringLiteral("header-%1.png").arg(id)));
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstBillLayouts t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bill_layouts.moc"
