#pragma once

#include "ReportExpression.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTime>

class ReportRows;
struct ReportLayout;

// What the names of a layout stand for while one report is printed: the columns of its rows
// (by their SQL names, case ignored), then the named texts, then the page values PageNumber
// and PageCount (page header and footer only), PrintDate, PrintTime and RecordNumber. Each name
// is looked up once, when a band is read; printing then reads values by slot.
class ReportValues : public ReportExpression::Values
{
public:
    ReportValues(const ReportLayout &layout,
                 const ReportRows *rows,
                 const QHash<QString, QString> &texts); // keys in lower case

    // The slot of a name, or -1. Throws ReportError (UnknownField) for a page value read
    // outside the page header and footer.
    int slotOf(const QString &name, bool pageBand) const;
    QVariant value(int slot, int row) const override;

    int rowCount() const { return m_rowCount; }

    // Whether a name is one of the values the engine gives (PageNumber, PrintDate, ...), in any
    // case.
    static bool isPageValue(const QString &name);

    // What PageNumber and PageCount show: numbers, or marks a writer replaces by its own fields.
    void setPage(const QVariant &number, const QVariant &count);

private:
    enum Special { PageNumber, PageCount, PrintDate, PrintTime, RecordNumber, SpecialCount };

    const ReportRows *m_rows;
    int m_rowCount = 0;
    int m_columnCount = 0;
    QStringList m_textNames; // lower case
    QStringList m_textValues;
    QDate m_printDate;
    QTime m_printTime;
    QVariant m_pageNumber = 1;
    QVariant m_pageCount;
};
