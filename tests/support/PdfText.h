#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

// The text of a PDF file as poppler's pdftotext reads it (a page range when given), so that a
// test checks what a person would read on the printed page.
inline QString pdfText(const QString &path, int firstPage = 0, int lastPage = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (firstPage > 0)
        arguments << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0)
        arguments << QStringLiteral("-l") << QString::number(lastPage);
    arguments << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Blanks squeezed, so that a check does not depend on how columns were spaced, and ligatures
// ("ff" drawn as one glyph) read as their letters, as a person reads them.
inline QString squeezed(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

// A word of a PDF page and its box, in points from the page's top left, as poppler's
// pdftotext -bbox gives it: where a test checks that columns line up and nothing leaves the page.
struct PdfWord
{
    QRectF box;
    QString text;
};

struct PdfPage
{
    QSizeF size;
    QList<PdfWord> words;
};

inline QList<PdfPage> pdfWords(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" )re"
                       R"re(yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    QList<PdfPage> pages;
    for (const QRegularExpressionMatch &match : tag.globalMatch(xhtml)) {
        if (!match.captured(1).isEmpty()) {
            pages.append({QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()), {}});
        } else if (!pages.isEmpty()) {
            QString text = match.captured(7);
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            const QPointF topLeft(match.captured(3).toDouble(), match.captured(4).toDouble());
            const QPointF bottomRight(match.captured(5).toDouble(), match.captured(6).toDouble());
            pages.last().words.append({QRectF(topLeft, bottomRight), text});
        }
    }
    return pages;
}

// The first word that crosses the left, right or bottom edge of the page less its margins
// (points), or an empty text when none does.
inline QString pdfWordOffThePage(const QList<PdfPage> &pages, const QMarginsF &margins)
{
    constexpr qreal Tolerance = 1.0;
    for (const PdfPage &page : pages) {
        const QRectF printable = QRectF(QPointF(), page.size).marginsRemoved(margins);
        for (const PdfWord &word : page.words) {
            if (word.box.left() < printable.left() - Tolerance
                || word.box.right() > printable.right() + Tolerance
                || word.box.bottom() > printable.bottom() + Tolerance)
                return QStringLiteral("\"%1\" at %2..%3, %4..%5")
                    .arg(word.text)
                    .arg(word.box.left(), 0, 'f', 1)
                    .arg(word.box.right(), 0, 'f', 1)
                    .arg(word.box.top(), 0, 'f', 1)
                    .arg(word.box.bottom(), 0, 'f', 1);
        }
    }
    return {};
}
