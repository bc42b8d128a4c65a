#include "HtmlBand.h"

#include "LayoutUnits.h"
#include "ReportLayout.h"
#include "RtfWriter.h"
#include "TableContext.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace {

constexpr int RecentDocuments = 16;

// The table a band's rows go on in: the very first thing of its document.
QTextTable *leadingTable(QTextDocument &document)
{
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    auto *table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.constFirst());
    return table && table->firstPosition() <= 2 ? table : nullptr;
}

class PreparedHtml : public PreparedBand
{
public:
    PreparedHtml(std::shared_ptr<QTextDocument> document,
                 qreal width,
                 qreal pageHeight,
                 bool continuesTable)
        : m_document(std::move(document))
        , m_paginated(m_document->pageSize().height() > 0)
        , m_pageHeight(pageHeight)
    {
        m_height = m_document->size().height();
        if (continuesTable && !m_paginated)
            m_overlap = tableJoin(*m_document);
        // What may not wrap (a nowrap line, <pre>, a table of fixed widths) can lay out wider
        // than the page; it is drawn narrower, as a cell draws a word too wide for it, rather
        // than past the page's edge. Only the width changes, so the pages stay as counted.
        const qreal laidOut = m_document->size().width();
        if (width > 0 && laidOut > width)
            m_squeeze = width / laidOut;
    }

    // Rows of one table laid out as tables of their own would each bring the table's border
    // and spacing at their top and bottom; overlapping them by that much joins them into one.
    static qreal tableJoin(QTextDocument &document)
    {
        const QTextTable *table = leadingTable(document);
        if (!table)
            return 0;
        const QTextTableFormat format = table->format();
        // The document gives borders and spacing in pixels of 96 to the inch.
        return (2 * format.border() + format.cellSpacing()) * LayoutUnits::DotsPerInch / 96.0;
    }

    qreal cutBefore(qreal limit) const override
    {
        // Only a band taller than a page is cut, where its own pages end.
        return m_paginated ? std::floor(limit / m_pageHeight) * m_pageHeight : 0;
    }

    void paint(QPainter &painter, qreal top, qreal from, qreal to) const override
    {
        painter.save();
        painter.translate(0, top - from);
        painter.scale(m_squeeze, 1);
        const bool whole = from <= 0 && to >= m_height;
        // A line that only touches a cut belongs to the other side of it: the clip stays a dot
        // inside, or the document would draw that line on both pages.
        m_document
            ->drawContents(&painter,
                           whole ? QRectF()
                                 : QRectF(0, from + 1, m_document->size().width(), to - from - 2));
        painter.restore();
    }

    void writeRtf(RtfWriter &writer) const override { writer.document(*m_document); }

private:
    std::shared_ptr<QTextDocument> m_document;
    bool m_paginated;
    qreal m_pageHeight;
    qreal m_squeeze = 1; // below 1 when the document is wider than the page
};

} // namespace

HtmlBand::HtmlBand(const ReportBand &band, const BandSetting &setting, const TableContext &context)
    : m_prefix(context.prefix)
    , m_width(setting.width)
    , m_pageHeight(setting.pageHeight)
{
    const QString where = setting.layout.where(band);
    TableContext::checkNesting(m_prefix + band.html, where);
    m_html = TextTemplate(band.html,
                          where,
                          setting.values,
                          setting.pageBand,
                          TextTemplate::Escape::Html);
    m_font = QFont(setting.layout.fontFamily);
    m_font.setPointSizeF(setting.layout.fontSize);
    m_font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    m_font.setHintingPreference(QFont::PreferNoHinting);
    for (const ReportPicture &picture : setting.pictures) {
        const QImage image = picture.toImage();
        if (!image.isNull())
            m_images << std::pair(picture.name, image);
    }
    if (!m_prefix.isEmpty())
        readTableColumns(context.header);
    static const QRegularExpression closing(QStringLiteral(R"(^\s*</table)"),
                                            QRegularExpression::CaseInsensitiveOption);
    m_continuesTable = !m_prefix.isEmpty() && !closing.match(band.html).hasMatch();
}

HtmlBand::~HtmlBand() = default;

void HtmlBand::readTableColumns(const QString &headerHtml)
{
    if (headerHtml.isEmpty())
        return;
    QTextDocument header;
    header.documentLayout()->setPaintDevice(LayoutUnits::measuringDevice());
    header.setHtml(headerHtml);
    if (const QTextTable *table = leadingTable(header))
        m_columns = table->format().columnWidthConstraints();
}

void HtmlBand::giveTableItsColumns(QTextDocument &document) const
{
    QTextTable *table = leadingTable(document);
    if (!table || m_columns.isEmpty() || table->columns() != m_columns.size())
        return;
    QTextTableFormat format = table->format();
    format.setColumnWidthConstraints(m_columns);
    table->setFormat(format);
}

std::unique_ptr<PreparedBand> HtmlBand::prepare(const ReportValues &values,
                                                const ReportExpression::Scope &scope) const
{
    return std::make_unique<PreparedHtml>(document(m_html.fill(values, scope)),
                                          m_width,
                                          m_pageHeight,
                                          m_continuesTable);
}

std::shared_ptr<QTextDocument> HtmlBand::document(const QString &html) const
{
    for (int index = 0; index < m_recent.size(); ++index) {
        if (m_recent[index].first == html) {
            if (index > 0)
                m_recent.move(index, 0);
            return m_recent.constFirst().second;
        }
    }
    auto laidOut = layOut(html);
    m_recent.prepend({html, laidOut});
    if (m_recent.size() > RecentDocuments)
        m_recent.removeLast();
    return laidOut;
}

std::shared_ptr<QTextDocument> HtmlBand::layOut(const QString &filled) const
{
    // A table cell left empty by its values (no KOT number, no address) would make Qt's rich
    // text misplace a rule that follows the table; a non-breaking space shows the same.
    static const QRegularExpression emptyCell(QStringLiteral("(<td\\b[^>]*>)\\s*(</td>)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString html = filled;
    html.replace(emptyCell, QStringLiteral("\\1&nbsp;\\2"));
    auto document = std::make_shared<QTextDocument>();
    document->documentLayout()->setPaintDevice(LayoutUnits::measuringDevice());
    document->setDefaultFont(m_font);
    document->setDocumentMargin(0);
    for (const auto &[name, image] : m_images)
        document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    document->setHtml(m_prefix + html);
    if (!m_prefix.isEmpty())
        giveTableItsColumns(*document);
    document->setTextWidth(m_width);
    if (document->size().height() > m_pageHeight)
        document->setPageSize(QSizeF(m_width, m_pageHeight));
    return document;
}
