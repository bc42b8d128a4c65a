#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QTextDocument;
class QTextBlock;
class QTextFrame;
class QTextTable;

// Writes rich text (RTF 1.x) of a laid out report: paragraphs with their alignment, bold,
// italic, underline and size, tables as RTF rows, the page header and footer with the page
// number and count as fields. The page header and footer carry the two marks below where the
// page number and count stand.
class RtfWriter
{
public:
    static constexpr char16_t PageNumberMark = u'\xE000';
    static constexpr char16_t PageCountMark = u'\xE001';

    RtfWriter(QPageLayout page, QString fontFamily, qreal fontSize);

    QByteArray write(const QTextDocument &header,
                     const QTextDocument &body,
                     const QTextDocument &footer) const;

private:
    void writeFrame(QString &rtf, const QTextFrame *frame, bool inTable) const;
    void writeTable(QString &rtf, const QTextTable *table) const;
    void writeBlock(QString &rtf, const QTextBlock &block, bool inTable) const;
    static QString escaped(const QString &text);
    int twips(qreal millimetres) const;

    QPageLayout m_page;
    QString m_fontFamily;
    qreal m_fontSize;
};
