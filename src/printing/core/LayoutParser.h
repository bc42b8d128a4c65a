#pragma once

#include <QString>
#include <QStringList>

struct ReportBand;
struct ReportLayout;

// Reads a layout file's text into a ReportLayout, line by line; a line it cannot read throws
// ReportError (LayoutMalformed) naming the file, the line's number and what is wrong.
class LayoutParser
{
public:
    explicit LayoutParser(ReportLayout &layout);

    void parse(const QString &text);

private:
    void parseLine(const QString &line);
    void startSection(const QString &title);
    ReportBand *bandNamed(const QString &name);
    ReportBand *groupBand(const QString &kind, const QString &field);
    std::pair<QString, QString> keyAndValue(const QString &line);
    void pageKey(const QString &line);
    void margins(const QString &value);
    void font(const QString &value);
    void textKey(const QString &line);
    void countBandText(const QString &line);
    void cellLine(const QString &line);
    [[noreturn]] void fail(const QString &problem) const;

    ReportLayout &m_layout;
    QString m_section;
    QStringList m_seenBands;
    QStringList m_seenSections;
    ReportBand *m_band = nullptr;
    bool m_cells = false;
    qsizetype m_bandLength = 0;
    qsizetype m_bandPlaceholders = 0;
    int m_lineNumber = 0;
};
