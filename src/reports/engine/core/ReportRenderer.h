#pragma once

#include "ReportComposer.h"

#include <QPageLayout>

class QPagedPaintDevice;

// Lays a composed report out on pages with QTextDocument and paints them with QPainter. A PDF
// writer, a printer and the viewer's preview printer all take this one path, so what is shown
// is what prints. A roll (receipt) page is cut to the length of what is printed on it.
class ReportRenderer
{
public:
    ReportRenderer(const ReportComposer &composer,
                   const ReportLayout &layout,
                   PaperCodes::Paper paper,
                   QPageLayout::Orientation orientation);

    // The page as the layout's margins and the chosen paper give it (a roll at its least length).
    QPageLayout pageLayout() const;

    // Sets the device's page layout and paints every page; returns the number of pages.
    // Throws ReportError when the device cannot be painted on or the layout is unreadable.
    int paint(QPagedPaintDevice *device) const;

private:
    const ReportComposer &m_composer;
    const ReportLayout &m_layout;
    PaperCodes::Paper m_paper;
    QPageLayout::Orientation m_orientation;
};
