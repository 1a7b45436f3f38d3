/*
 * Connects the program's printer selection to Qt's printers and fills the combo boxes for
 * printers, fonts and type sizes. UseInstalledPrinters has to run before the printers listed here
 * come into play, since the name ApplyJobPrinter uses comes from the selection code, not from Qt
 * directly. The printer box is filled in two steps: LoadCmbPrint fetches a zero-separated list and
 * ParseComboxEx splits it and picks the entry.
 */
#include "core/ui/PrinterSystem.h"
#include "core/Printers.h"
#include <QWidget> // before the controls, which hold widget pointers
#include "platform/forms/Intrinsics.h"
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

const QChar kZero(0);

// The installed printers. Without an application object (at the very end of
// the run) it reports no printers, so late restores do nothing.
class InstalledPrinters : public PrinterPlatform {
public:
    QStringList PrinterNames() const override
    {
        if (!QCoreApplication::instance())
            return {};
        return QPrinterInfo::availablePrinterNames();
    }
    QString SystemDefaultPrinter() const override
    {
        if (!QCoreApplication::instance())
            return {};
        return QPrinterInfo::defaultPrinterName();
    }
    QString PrinterDriver(const QString& name) const override
    {
        const QPrinterInfo info = find(name);
        if (info.isNull())
            return {};
        const QString model = info.makeAndModel().trimmed();
        // Queues without a driver description still print.
        return model.isEmpty() ? QStringLiteral("Generic") : model;
    }
    QString PrinterPort(const QString& name) const override
    {
        const QPrinterInfo info = find(name);
        if (info.isNull())
            return {};
        return QStringLiteral("queue:") + info.printerName();
    }

private:
    static QPrinterInfo find(const QString& name)
    {
        if (name.isEmpty() || !QCoreApplication::instance())
            return QPrinterInfo();
        // A name that is no longer installed ends as a null info, which PrinterDriver and
        // PrinterPort report as an empty string.
        if (!QPrinterInfo::availablePrinterNames().contains(name))
            return QPrinterInfo();
        return QPrinterInfo::printerInfo(name);
    }
};

} // namespace

void UseInstalledPrinters()
{
    SetDefaultPrinterPlatform(std::make_shared<InstalledPrinters>());
}

bool ApplyJobPrinter(QPrinter& printer)
{
    const QString name = ProgramDefaultPrinter();
    if (name.isEmpty())
        return false;
    printer.setPrinterName(name);
    return true;
}

void LoadCmbPrint(clsPrint& p, forms::ComboBox* cmbBox)
{
    const QString list = clsPrint::PrinterPortsList();
    // Comes before the parse because ParseComboxEx selects by p.CurrentPrinter().
    p.GetDftPrintName();
    ParseComboxEx(p, cmbBox, list);
}

void ParseComboxEx(clsPrint& p, forms::ComboBox* cmbBox, const QString& buffer)
{
    if (!cmbBox)
        return;
    cmbBox->Clear();
    QString rest = buffer;
    // With A and B each ended by a zero, the rounds give A, B and an empty rest, which is skipped
    // and ends the loop. A text without any zero counts as one name.
    for (;;) {
        const int z = rest.indexOf(kZero);
        const QString name = z < 0 ? rest : rest.left(z);
        // Trimming serves only this test; the name is added with its spaces, so it still equals
        // the printer's real name.
        if (!name.trimmed().isEmpty())
            cmbBox->AddItem(name);
        if (z < 0)
            break;
        rest = rest.mid(z + 1);
    }
    for (int i = 0; i < cmbBox->ListCount(); ++i)
        if (cmbBox->List(i) == p.CurrentPrinter())
            cmbBox->SetListIndex(i);
}

// ---- font lists ----

void LoadCmbFontNames(forms::ComboBox* cmbBox)
{
    if (!cmbBox)
        return;
    QStringList families;
    try {
        // Font families need a QGuiApplication; without one the list stays empty and only the text
        // is set.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            families = QFontDatabase::families();
    } catch (...) {
    }
    for (const QString& f : families) {
        try {
            cmbBox->AddItem(f);
        } catch (...) {
        }
    }
    try {
        cmbBox->SetText(QStringLiteral("宋体"));
    } catch (...) {
    }
}

void LoadCmbFontSize(forms::ComboBox* cmbBox)
{
    if (!cmbBox)
        return;
    struct Size {
        const char16_t* text;
        // Quarter points keep half sizes whole: 五号 is 42, that is 10.5 points, and 小五 is 36, that
        // is 9 points.
        int quarterPoints;
    };
    static const Size chinese[] = {
        {u"初号", 168}, {u"小初", 144}, {u"一号", 105}, {u"小一", 96}, {u"二号", 87},
        {u"小二", 72},  {u"三号", 63},  {u"小三", 60},  {u"四号", 57}, {u"小四", 48},
        {u"五号", 42},  {u"小五", 36},  {u"六号", 30},  {u"小六", 27},
    };
    auto add = [cmbBox](const QString& text, int value) {
        try {
            cmbBox->AddItem(text);
            // Read straight after AddItem, so the size goes to the item just added.
            cmbBox->SetItemData(cmbBox->NewIndex(), value);
        } catch (...) {
        }
    };
    for (const Size& s : chinese)
        add(QString::fromUtf16(s.text), s.quarterPoints);
    add(QStringLiteral("8"), 32);
    add(QStringLiteral("9"), 36);
    for (int n = 10; n <= 36; n += 2)
        add(QString::number(n), 4 * n);
    try {
        // Counted from 0, so 初号 is 0 and 小五 is 11. This holds for a box that was empty at the
        // start, as the sizes are appended without clearing.
        cmbBox->SetListIndex(11);
    } catch (...) {
    }
}
