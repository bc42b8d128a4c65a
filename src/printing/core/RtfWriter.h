#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>

class QIODevice;
class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextTable;

// Writes a report as rich text (RTF 1.x), band after band straight into the file, so that a
// long report needs no more memory than a short one: HTML bands as paragraphs with their
// alignment, bold, italic, underline and size and their tables as RTF rows; bands of cells as
// RTF rows; the page header and footer with the page number and count as fields (a word
// processor pages the text itself). Page header and footer texts carry the two marks below
// where the page number and count stand.
class RtfWriter
{
public:
    static constexpr char16_t PageNumberMark = u'\xE000';
    static constexpr char16_t PageCountMark = u'\xE001';

    struct Cell
    {
        qreal right = 0; // layout units from the left edge of the printable area
        Qt::Alignment alignment = Qt::AlignLeft;
        QFont font;
        qreal points = 9;
        QString text;
        QImage picture;
        QSizeF pictureSize; // layout units
    };

    RtfWriter(QIODevice &out, QPageLayout page, QString fontFamily, qreal fontSize);

    void begin();
    // Everything written between these goes into the page header or footer.
    void beginHeader();
    void beginFooter();
    void endHeaderOrFooter();
    void document(const QTextDocument &document);
    void cellRow(const QList<Cell> &cells, bool ruleAbove, bool ruleBelow);
    void end();

private:
    void put(const QString &rtf);
    void writeFrame(QString &rtf, const QTextFrame *frame, bool inTable) const;
    void writeTable(QString &rtf, const QTextTable *table) const;
    void writeBlock(QString &rtf, const QTextBlock &block, bool inTable) const;
    static QString picture(const QImage &image, const QSizeF &size);
    static QString escaped(const QString &text);
    int twips(qreal millimetres) const;

    QIODevice &m_out;
    QPageLayout m_page;
    QString m_fontFamily;
    qreal m_fontSize;
};
