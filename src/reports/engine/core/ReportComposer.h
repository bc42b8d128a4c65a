#pragma once

#include "ReportExpression.h"
#include "ReportLayout.h"

#include <QHash>
#include <QString>

class ReportRows;

// Fills a layout's sections from the rows and the named texts, giving the HTML that the
// renderer lays out on pages: the body (report header, groups, detail rows, report footer) and
// the page header and footer of each page. Throws ReportError for a placeholder that cannot be
// read or a name that is neither a field, a named text nor one of the page values.
class ReportComposer
{
public:
    // Where a page header or footer shows the page number and count.
    struct PageNumbers
    {
        QString page;
        QString count;
    };

    ReportComposer(const ReportLayout &layout,
                   const ReportRows *rows,
                   QHash<QString, QString> texts);

    QString body() const;
    QString pageHeader(const PageNumbers &numbers) const;
    QString pageFooter(const PageNumbers &numbers) const;

    // Every name the layout reads that is no named text or page value: the fields its data must
    // have. Those read in totals or arithmetic, or shown with a number format, are listed in
    // numericFields; those shown with a date or time format in dateFields and timeFields.
    struct Fields
    {
        QStringList all;
        QStringList numericFields;
        QStringList dateFields;
        QStringList timeFields;
    };
    static Fields fieldsOf(const ReportLayout &layout);

private:
    QString fill(const QString &section,
                 const QString &sectionName,
                 const ReportExpression::Scope &scope,
                 const PageNumbers *numbers = nullptr) const;
    QVariant resolve(const QString &name, int row, const PageNumbers *numbers) const;
    void composeGroups(QString &html, int level, int firstRow, int endRow) const;
    QString groupKey(int level, int row) const;

    const ReportLayout &m_layout;
    const ReportRows *m_rows;
    QHash<QString, QString> m_texts; // keys in lower case
};
