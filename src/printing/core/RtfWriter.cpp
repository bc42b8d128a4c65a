#include "RtfWriter.h"

#include "LayoutUnits.h"

#include <QBuffer>
#include <QIODevice>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

constexpr qreal TwipsPerMillimetre = 1440 / 25.4;

QString alignment(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    if (align & Qt::AlignRight)
        return QStringLiteral("\\qr");
    if (align & Qt::AlignJustify)
        return QStringLiteral("\\qj");
    return QStringLiteral("\\ql");
}

QString characterFormat(const QTextCharFormat &format, qreal defaultSize)
{
    QString codes;
    if (format.fontWeight() >= QFont::Bold)
        codes += QStringLiteral("\\b");
    if (format.fontItalic())
        codes += QStringLiteral("\\i");
    if (format.fontUnderline())
        codes += QStringLiteral("\\ul");
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultSize;
    codes += QStringLiteral("\\fs%1 ").arg(qRound(size * 2));
    return codes;
}

} // namespace

RtfWriter::RtfWriter(QIODevice &out, QPageLayout page, QString fontFamily, qreal fontSize)
    : m_out(out)
    , m_page(std::move(page))
    , m_fontFamily(std::move(fontFamily))
    , m_fontSize(fontSize)
{}

void RtfWriter::put(const QString &rtf)
{
    m_out.write(rtf.toLatin1()); // every character beyond ASCII is written as \uN already
}

void RtfWriter::begin()
{
    const QSizeF paper = m_page.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF margins = m_page.margins(QPageLayout::Millimeter);
    put(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss %1;}}\n")
            .arg(escaped(m_fontFamily)));
    put(QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%4\\margt%5\\margb%6\\fs%7\n")
            .arg(twips(paper.width()))
            .arg(twips(paper.height()))
            .arg(twips(margins.left()))
            .arg(twips(margins.right()))
            .arg(twips(margins.top()))
            .arg(twips(margins.bottom()))
            .arg(qRound(m_fontSize * 2)));
}

void RtfWriter::beginHeader()
{
    put(QStringLiteral("{\\header "));
}

void RtfWriter::beginFooter()
{
    put(QStringLiteral("{\\footer "));
}

void RtfWriter::endHeaderOrFooter()
{
    put(QStringLiteral("}\n"));
}

void RtfWriter::end()
{
    put(QStringLiteral("}\n"));
}

void RtfWriter::document(const QTextDocument &document)
{
    QString rtf;
    writeFrame(rtf, document.rootFrame(), false);
    put(rtf);
}

void RtfWriter::cellRow(const QList<Cell> &cells, bool ruleAbove, bool ruleBelow)
{
    if (cells.isEmpty()) {
        // A row of nothing but its rule: a paragraph with a line.
        if (ruleAbove || ruleBelow)
            put(QStringLiteral("\\pard\\plain\\brdrb\\brdrs\\brdrw10\\fs4 \\par\n"));
        return;
    }
    QString rtf = QStringLiteral("\\trowd\\trgaph60");
    for (const Cell &cell : cells) {
        if (ruleAbove)
            rtf += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10");
        if (ruleBelow)
            rtf += QStringLiteral("\\clbrdrb\\brdrs\\brdrw10");
        rtf += QStringLiteral("\\cellx%1").arg(qRound(cell.right * 1440 / LayoutUnits::DotsPerInch));
    }
    rtf += u'\n';
    for (const Cell &cell : cells) {
        rtf += QStringLiteral("\\pard\\plain\\intbl") + alignment(cell.alignment) + u' ';
        if (!cell.picture.isNull()) {
            rtf += picture(cell.picture, cell.pictureSize);
        } else {
            QTextCharFormat format;
            format.setFont(cell.font);
            format.setFontPointSize(cell.points);
            rtf += u'{' + characterFormat(format, m_fontSize) + escaped(cell.text) + u'}';
        }
        rtf += QStringLiteral("\\cell\n");
    }
    rtf += QStringLiteral("\\row\n\\pard\n");
    put(rtf);
}

QString RtfWriter::picture(const QImage &image, const QSizeF &size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto twipsOf = [](qreal units) { return qRound(units * 1440 / LayoutUnits::DotsPerInch); };
    return QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n")
               .arg(image.width())
               .arg(image.height())
               .arg(twipsOf(size.width()))
               .arg(twipsOf(size.height()))
           + QString::fromLatin1(png.toHex()) + QStringLiteral("}");
}

void RtfWriter::writeFrame(QString &rtf, const QTextFrame *frame, bool inTable) const
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            const auto *table = qobject_cast<const QTextTable *>(child);
            if (table && !inTable)
                writeTable(rtf, table);
            else
                writeFrame(rtf, child, inTable); // a table inside a cell is written as lines
        } else if (it.currentBlock().isValid()) {
            writeBlock(rtf, it.currentBlock(), inTable);
            rtf += QStringLiteral("\\par\n");
        }
    }
}

void RtfWriter::writeTable(QString &rtf, const QTextTable *table) const
{
    const QSizeF paper = m_page.paintRect(QPageLayout::Millimeter).size();
    const int available = twips(paper.width());
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QList<int> rightEdges;
    int edge = 0;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextLength width = widths.value(column);
        const bool percent = width.type() == QTextLength::PercentageLength;
        edge += percent ? int(available * width.rawValue() / 100) : available / table->columns();
        rightEdges << qMin(edge, available);
    }
    for (int row = 0; row < table->rows(); ++row) {
        rtf += QStringLiteral("\\trowd\\trgaph60");
        QList<QTextTableCell> cells;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue; // covered by a cell spanning it
            cells << cell;
            rtf += QStringLiteral("\\cellx%1").arg(rightEdges[column + cell.columnSpan() - 1]);
        }
        rtf += u'\n';
        for (const QTextTableCell &cell : cells) {
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const QTextFrame *child = it.currentFrame()) {
                    writeFrame(rtf, child, true);
                    continue;
                }
                writeBlock(rtf, it.currentBlock(), true);
                auto next = it;
                ++next;
                rtf += next.atEnd() ? QStringLiteral("\\cell\n") : QStringLiteral("\\par\n");
            }
        }
        rtf += QStringLiteral("\\row\n");
    }
    rtf += QStringLiteral("\\pard\n");
}

void RtfWriter::writeBlock(QString &rtf, const QTextBlock &block, bool inTable) const
{
    rtf += QStringLiteral("\\pard\\plain");
    if (inTable)
        rtf += QStringLiteral("\\intbl");
    rtf += alignment(block.blockFormat().alignment());
    if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        rtf += QStringLiteral("\\brdrb\\brdrs\\brdrw10\\brsp20");
    rtf += u' ';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        rtf += u'{' + characterFormat(fragment.charFormat(), m_fontSize) + escaped(fragment.text())
               + u'}';
    }
}

QString RtfWriter::escaped(const QString &text)
{
    QString out;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code == PageNumberMark)
            out += QStringLiteral("{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}");
        else if (code == PageCountMark)
            out += QStringLiteral("{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}");
        else if (code == u'\\' || code == u'{' || code == u'}')
            out += u'\\' + character;
        else if (code == QChar::LineSeparator || code == u'\n')
            out += QStringLiteral("\\line ");
        else if (code == u'\t')
            out += QStringLiteral("\\tab ");
        else if (code == QChar::Nbsp)
            out += QStringLiteral("\\~");
        else if (code < 0x80 && code >= 0x20)
            out += character;
        else if (code >= 0x80)
            out += QStringLiteral("\\u%1?").arg(qint16(code));
    }
    return out;
}

int RtfWriter::twips(qreal millimetres) const
{
    return qRound(millimetres * TwipsPerMillimetre);
}
