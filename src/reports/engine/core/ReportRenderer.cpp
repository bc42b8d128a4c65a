#include "ReportRenderer.h"

#include "ReportError.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace {

constexpr qreal MillimetresPerInch = 25.4;

std::unique_ptr<QTextDocument> makeDocument(const QString &html,
                                            const ReportLayout &layout,
                                            QPaintDevice *device,
                                            qreal width)
{
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(device);
    QFont font(layout.fontFamily);
    font.setPointSizeF(layout.fontSize);
    // A letter spacing of a hair keeps Qt from drawing ligatures ("ff" as one glyph): such a
    // glyph loses its letters on the way through the print system, and a searched or copied
    // PDF would miss "Coffee".
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    document->setHtml(html);
    document->setTextWidth(width);
    return document;
}

qreal heightOf(const QString &html, const ReportLayout &layout, QPaintDevice *device, qreal width)
{
    if (html.trimmed().isEmpty())
        return 0;
    return makeDocument(html, layout, device, width)->size().height();
}

void drawAt(QPainter &painter, QTextDocument &document, qreal top)
{
    painter.save();
    painter.translate(0, top);
    document.drawContents(&painter);
    painter.restore();
}

} // namespace

ReportRenderer::ReportRenderer(const ReportComposer &composer,
                               const ReportLayout &layout,
                               PaperCodes::Paper paper,
                               QPageLayout::Orientation orientation)
    : m_composer(composer)
    , m_layout(layout)
    , m_paper(std::move(paper))
    , m_orientation(orientation)
{}

QPageLayout ReportRenderer::pageLayout() const
{
    return QPageLayout(PaperCodes::pageSize(m_paper),
                       m_paper.isRoll() ? QPageLayout::Portrait : m_orientation,
                       m_layout.margins,
                       QPageLayout::Millimeter);
}

int ReportRenderer::paint(QPagedPaintDevice *device) const
{
    const bool roll = m_paper.isRoll();
    QPageLayout page = pageLayout();
    if (roll) // long enough to measure what is printed; cut to length below
        page.setPageSize(PaperCodes::pageSize(m_paper, 2000));
    device->setPageLayout(page);
    const qreal dpi = device->logicalDpiY();
    const QRectF area = page.paintRectPixels(int(dpi));
    const qreal width = area.width();

    // Page numbers are not known until the body is paginated; four digits hold the room.
    const ReportComposer::PageNumbers room{QStringLiteral("0000"), QStringLiteral("0000")};
    const qreal headerHeight = heightOf(m_composer.pageHeader(room), m_layout, device, width);
    const qreal footerHeight = heightOf(m_composer.pageFooter(room), m_layout, device, width);
    auto body = makeDocument(m_composer.body(), m_layout, device, width);

    qreal bodyHeight = area.height() - headerHeight - footerHeight;
    if (roll) {
        bodyHeight = body->size().height() + 1;
        const qreal length = (headerHeight + bodyHeight + footerHeight) / dpi * MillimetresPerInch
                             + page.margins(QPageLayout::Millimeter).top()
                             + page.margins(QPageLayout::Millimeter).bottom() + 1;
        page.setPageSize(PaperCodes::pageSize(m_paper, length));
        device->setPageLayout(page);
    } else if (bodyHeight < area.height() / 4) {
        throw ReportError(ReportError::LayoutMalformed,
                          QStringLiteral("The page header and footer of the report layout %1 "
                                         "leave no room on the page")
                              .arg(m_layout.fileName));
    }
    body->setPageSize(QSizeF(width, bodyHeight));
    const int pageCount = qMax(1, body->pageCount());

    QPainter painter;
    if (!painter.begin(device)) {
        throw ReportError(ReportError::PrintFailed,
                          QStringLiteral("The report cannot be printed: the printer or file "
                                         "did not accept it"));
    }
    for (int index = 0; index < pageCount; ++index) {
        if (index > 0)
            device->newPage();
        const ReportComposer::PageNumbers numbers{QString::number(index + 1),
                                                  QString::number(pageCount)};
        auto header = makeDocument(m_composer.pageHeader(numbers), m_layout, device, width);
        drawAt(painter, *header, 0);
        painter.save();
        painter.translate(0, headerHeight - index * bodyHeight);
        body->drawContents(&painter, QRectF(0, index * bodyHeight, width, bodyHeight));
        painter.restore();
        auto footer = makeDocument(m_composer.pageFooter(numbers), m_layout, device, width);
        drawAt(painter, *footer, headerHeight + bodyHeight);
    }
    painter.end();
    return pageCount;
}
