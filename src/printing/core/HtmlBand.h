#pragma once

#include "Band.h"
#include "TextTemplate.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QTextLength>

class QTextDocument;
struct TableContext;

// A band written in HTML: filled for its rows and laid out as a small text document of its own.
// A band whose text does not change from row to row is laid out once; the last few documents
// are kept, so that measuring a page and then drawing it lays a band out only once.
class HtmlBand : public Band
{
public:
    HtmlBand(const ReportBand &band, const BandSetting &setting, const TableContext &context);
    ~HtmlBand() override;

    std::unique_ptr<PreparedBand> prepare(const ReportValues &values,
                                          const ReportExpression::Scope &scope) const override;

private:
    std::shared_ptr<QTextDocument> document(const QString &html) const;
    std::shared_ptr<QTextDocument> layOut(const QString &html) const;
    void readTableColumns(const QString &headerHtml);
    void giveTableItsColumns(QTextDocument &document) const;

    TextTemplate m_html;
    QString m_prefix;
    QList<QTextLength> m_columns; // of the table the band goes on in, from its header row
    QFont m_font;
    QList<std::pair<QString, QImage>> m_images; // pictures an <img src="name"> may show
    qreal m_width = 0;
    qreal m_pageHeight = 0;
    bool m_continuesTable = false; // its rows go on in a table an earlier band opened
    mutable QList<std::pair<QString, std::shared_ptr<QTextDocument>>> m_recent;
};
