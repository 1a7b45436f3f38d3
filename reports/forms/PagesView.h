#pragma once
// The pages of a printout on screen: one page below the other on a grey
// ground, each drawn by the report renderer at the view's zoom.
#include "platform/report/Printout.h"
#include <QScrollArea>

class PagesView : public QScrollArea {
    Q_OBJECT
public:
    explicit PagesView(QWidget* parent = nullptr);
    // The pages to show (copied); an empty printout shows the grey ground.
    void SetPrintout(const report::Printout& printout);
    const report::Printout& Printout() const;
    int PageCount() const;
    // Pixels per millimetre of paper (about 3.78 at 100 %).
    double Zoom() const { return m_zoom; }
    void SetZoom(double pixelsPerMm);

private:
    class Canvas;
    Canvas* m_canvas;
    double m_zoom = 2.6;
};
