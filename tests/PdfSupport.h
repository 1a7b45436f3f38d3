#pragma once
// What a printed PDF file shows, read with the poppler tools (poppler-utils):
// its pages rendered by pdftoppm, its text by pdftotext.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace pdfsupport {

// The pages of the PDF that show anything but white, rendered at 40 dpi;
// the number of pages into *pages when asked. -1 when it cannot be rendered.
inline int InkedPages(const QString& pdf, int* pages = nullptr)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf,
                                         dir.filePath(QStringLiteral("page"))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    int inked = 0, count = 0;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name)) {
        ++count;
        const QImage img(dir.filePath(name));
        bool ink = false;
        for (int y = 0; y < img.height() && !ink; ++y)
            for (int x = 0; x < img.width() && !ink; ++x)
                ink = qGray(img.pixel(x, y)) < 128;
        inked += ink ? 1 : 0;
    }
    if (pages)
        *pages = count;
    return inked;
}

// The text of the PDF laid out as printed, empty when it cannot be read.
inline QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace pdfsupport
