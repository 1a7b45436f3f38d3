// The text of the renderer's PDF files (pdftotext) against the text printed,
// with the program's font aliases: the file written by the report itself and
// the one printed to a PDF file through QPrinter copy as the captions, page
// numbers and names drawn, never as radicals (U+2E80…U+2FDF).
#include "platform/report/PdfText.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportControl.h"
#include "platform/runtime/App.h"
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// The text pdftotext reads from the file, empty when it cannot.
QString PdfToText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The characters of the radical blocks in the text, as U+XXXX.
QStringList Radicals(const QString& text)
{
    QStringList out;
    for (const QChar c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            out << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return out;
}

// Every in-use entry of the file's cross-reference table points at its
// object, and startxref at the table: the mended file reads without repair.
QString XrefFault(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    const QByteArray pdf = f.readAll();
    const qsizetype sx = pdf.lastIndexOf("startxref");
    if (sx < 0)
        return QStringLiteral("no startxref");
    const qint64 xref = pdf.mid(sx + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
    if (!pdf.mid(xref).startsWith("xref\n"))
        return QStringLiteral("startxref %1 is not the table").arg(xref);
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const QList<QByteArray> head = lines.value(1).trimmed().split(' ');
    const int first = head.value(0).toInt(), count = head.value(1).toInt();
    if (count < 2)
        return QStringLiteral("an empty table");
    for (int k = 0; k < count; ++k) {
        const QByteArray entry = lines.value(2 + k);
        if (entry.size() < 18 || entry[17] != 'n')
            continue;
        const qint64 off = entry.left(10).toLongLong();
        const QByteArray obj = QByteArray::number(first + k) + " 0 obj";
        if (pdf.mid(off, obj.size()) != obj)
            return QStringLiteral("object %1 is not at %2").arg(first + k).arg(off);
    }
    return {};
}

// Captions whose characters the CJK faces share with radicals, a page
// number, names of the shipped sample data, digits in a row and a space.
const QStringList kCaptions{
    QStringLiteral("日期"), QStringLiteral("金额"), QStringLiteral("客户"), QStringLiteral("角分"),
    QStringLiteral("长门见马鱼"), QStringLiteral("华东商贸有限公司"), QStringLiteral("0123456789"),
    QStringLiteral("单价 数量"),
    // A bill number and a word whose glyphs the shaping would replace by
    // forms no character maps to (digits after letters, the fi ligature).
    QStringLiteral("XS202612280201"), QStringLiteral("Profit"),
};

// One caption a row, a page number below them, every cell in the font given.
Sheet CaptionSheet(const QString& font, bool bold)
{
    Sheet s(int(kCaptions.size()) + 1, 1);
    s.SetColWidth(1, 400);
    for (int r = 1; r <= kCaptions.size(); ++r)
        s.SetCellText(r, 1, kCaptions[r - 1]);
    s.SetCellText(int(kCaptions.size()) + 1, 1, QStringLiteral("=\"第\"&Page()&\"页\""));
    const Range all(1, 1, int(kCaptions.size()) + 1, 1);
    s.SetFontName(all, font);
    s.SetBold(all, bold);
    return s;
}

} // namespace

class TstPdfText : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext is missing (poppler-utils, scripts/install-deps.sh --tests)");
        QVERIFY(m_dir.isValid());
    }

    void copiesAsPrinted_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("printer"); // through QPrinter into a file, else the report's own PDF
        QTest::addColumn<QString>("face");  // the face of the Chinese in the PDF
        const QString serif = QStringLiteral("NotoSerifCJKsc"), sans = QStringLiteral("NotoSansCJKsc");
        for (const bool printer : {false, true}) {
            const char* way = printer ? "printer" : "export";
            QTest::addRow("宋体 %s", way) << QStringLiteral("宋体") << false << printer << serif;
            QTest::addRow("黑体 %s", way) << QStringLiteral("黑体") << false << printer << sans;
            QTest::addRow("宋体 bold %s", way) << QStringLiteral("宋体") << true << printer << serif;
            // A Latin font: the Chinese comes from the Simplified Chinese face.
            QTest::addRow("Arial %s", way) << QStringLiteral("Arial") << false << printer << sans;
        }
    }
    void copiesAsPrinted()
    {
        QFETCH(QString, font);
        QFETCH(bool, bold);
        QFETCH(bool, printer);
        QFETCH(QString, face);
        ReportControl ctl;
        ctl.sheet() = CaptionSheet(font, bold);
        QVERIFY(ctl.Fill().ok);
        const QString pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
        if (printer) {
            PrintJob job;
            job.outputFile = pdf;
            const PrintResult r = PrintReport(ctl.Pages(), job);
            QVERIFY2(r.sent, qPrintable(r.reason));
        } else {
            const Outcome o = ctl.ExportPdf(pdf);
            QVERIFY2(o.ok, qPrintable(o.reason));
        }
        // The Chinese comes from the font's own Simplified Chinese face, or from
        // Noto Sans CJK SC within a Latin font; never from another region's face.
        QProcess fonts;
        fonts.start(QStandardPaths::findExecutable(QStringLiteral("pdffonts")), {pdf});
        QVERIFY(fonts.waitForFinished(60000));
        const QString faces = QString::fromUtf8(fonts.readAllStandardOutput());
        QVERIFY2(faces.contains(face), qPrintable(faces));
        for (const char* other : {"CJKjp", "CJKkr", "CJKtc", "CJKhk"})
            QVERIFY2(!faces.contains(QLatin1String(other)), qPrintable(faces));
        const QString fault = XrefFault(pdf);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString text = PdfToText(pdf);
        QVERIFY2(Radicals(text).isEmpty(), qPrintable(Radicals(text).join(' ') + QStringLiteral(" in: ") + text));
        QVERIFY2(!text.contains(QLatin1Char('\t')), qPrintable(text));
        for (const QString& want : kCaptions + QStringList{QStringLiteral("第1页")})
            QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in: ") + text));
    }

    // A radical drawn as itself keeps its own code point where its face
    // gives it a glyph of its own, and the ideographs beside it stay theirs.
    void radicalDrawnAsItself()
    {
        ReportControl ctl;
        Sheet s(1, 1);
        s.SetColWidth(1, 400);
        s.SetCellText(1, 1, QStringLiteral("⺅人日期"));
        ctl.sheet() = s;
        QVERIFY(ctl.Fill().ok);
        const QString pdf = m_dir.filePath(QStringLiteral("radical.pdf"));
        QVERIFY(ctl.ExportPdf(pdf).ok);
        QVERIFY2(PdfToText(pdf).contains(QStringLiteral("⺅人日期")), qPrintable(PdfToText(pdf)));
    }

    // Text maps the mending cannot read leave the file as it was.
    void unreadableFilesStayAsTheyWere_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::newRow("not a PDF") << QByteArray("hello");
        QTest::newRow("no cross-reference table") << QByteArray("%PDF-1.4\n1 0 obj\n<< /ToUnicode 2 0 R >>\nendobj\nstartxref\n9\n%%EOF\n");
        QTest::newRow("cross-reference offset past the end") << QByteArray("%PDF-1.4\nstartxref\n99999\n%%EOF\n");
    }
    void unreadableFilesStayAsTheyWere()
    {
        QFETCH(QByteArray, pdf);
        QCOMPARE(detail::MendTextMaps(pdf, {{char16_t(0x2F47), char16_t(0x65E5)}}), pdf);
    }
};

int main(int argc, char** argv)
{
    rt::UseProgramFonts(); // as the program's start does, before the application object
    QApplication app(argc, argv);
    TstPdfText t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_pdftext.moc"
