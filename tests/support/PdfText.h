#pragma once

#include <QProcess>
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
