#pragma once
// The paginator and the renderer: a filled report laid out on pages of its
// sheet's page set-up, each page painted by one renderer on any QPainter
// (screen preview, printer, PDF).
//
// Pagination per document: fixed header rows at the top of every page; the
// rows above the details on the first page; detail units (one record's rows
// never split) up to the detail rows per page, or as many as the paper holds
// when that is 0; the summary rows (between the details and the pre-footer in
// the template) after the last detail; the pre-footer rows below the details
// of every page; the footer rows after them on every page. Pages and page functions (Page(), MaxPage(), FieldPageCount) count
// per document. A sheet wider than the paper, or a page taller than it, is
// scaled down to fit; margins and paper come from the sheet's page set-up.
#include "platform/report/Binding.h"
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

QPageLayout ToPageLayout(const PageSetup& page);

// The font a cell's text is drawn in (its style's, else the sheet's), sized
// for a device of the dots per inch given so that its points count at 96
// sheet pixels per inch. Chinese that the font lacks comes from Noto Sans
// CJK SC. Its glyphs are those of the font's character map,
// without contextual forms or ligatures, so that a PDF keeps the text of
// every glyph.
QFont CellFont(const Sheet& sheet, const CellStyle& style, double deviceDpi = 96);

// How a text fits the cell (or the merge the cell begins) as the renderer
// draws it, in sheet pixels: the width the text takes on one line and the
// width the cell gives it; for a wrapping cell the height its lines take
// and the height the cell gives them. A text that does not fit is cut at
// the cell's edge.
struct TextFit {
    double width = 0, room = 0;
    bool wraps = false;
    double height = 0, roomHeight = 0;
    bool Fits() const { return wraps ? height <= roomHeight : width <= room; }
};
TextFit FitInCell(const Sheet& sheet, int row, int col, const QString& text);

class Printout {
public:
    Printout();
    explicit Printout(const FilledReport& report);
    ~Printout();
    Printout(const Printout&);
    Printout& operator=(const Printout&);

    void SetReport(const FilledReport& report);
    const FilledReport& Report() const;

    int PageCount() const;
    struct PageInfo {
        int document = 0;      // index into the report's documents
        int page = 0;          // 1-based within the document
        int pages = 0;         // pages of the document
        QList<int> rows;       // document rows on the page, top to bottom
    };
    PageInfo Info(int pageIndex) const;
    // The text a cell of the page's document shows on that page (page
    // functions worked out for it); empty outside.
    QString PageCellText(int pageIndex, int row, int col) const;
    // The paper of a page (from its document's page set-up).
    QPageLayout PageLayout(int pageIndex = 0) const;

    // Paints page pageIndex (0-based) with the paper filling paperRect, in the
    // painter's coordinates (for a printer: its full paper rectangle). The
    // page's margins are kept inside paperRect. Draws nothing for a page
    // outside the printout.
    void RenderPage(QPainter& painter, int pageIndex, const QRectF& paperRect) const;

    // Every page into one PDF file. Fails with the reason when there is no
    // page or the file cannot be written (nothing is left half-written).
    Outcome ExportPdf(const QString& path, const QString& title = {}) const;

    // The documents' rows one after another on one sheet, page functions
    // evaluated for the page each row first prints on: what a spreadsheet
    // export writes.
    Sheet ExportSheet() const;

private:
    struct Data;
    Data* d;
};

} // namespace report
