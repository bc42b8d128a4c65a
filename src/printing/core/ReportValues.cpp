#include "ReportValues.h"

#include "Clock.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportRows.h"

namespace {
const QStringList &specialNames()
{
    static const QStringList names = {QStringLiteral("pagenumber"),
                                      QStringLiteral("pagecount"),
                                      QStringLiteral("printdate"),
                                      QStringLiteral("printtime"),
                                      QStringLiteral("recordnumber")};
    return names;
}
} // namespace

bool ReportValues::isPageValue(const QString &name)
{
    return specialNames().contains(name.toLower());
}

ReportValues::ReportValues(const ReportLayout &layout,
                           const ReportRows *rows,
                           const QHash<QString, QString> &texts)
    : m_rows(rows)
    , m_rowCount(rows ? rows->rowCount() : 0)
    , m_columnCount(rows ? rows->columnCount() : 0)
    , m_printDate(Clock::today())
    , m_printTime(Clock::time())
{
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        m_textNames << text.key();
        m_textValues << text.value();
    }
    for (int index = 0; index < layout.textNames.size(); ++index) {
        const QString name = layout.textNames[index].toLower();
        if (!m_textNames.contains(name)) {
            m_textNames << name;
            m_textValues << layout.textDefaults[index];
        }
    }
}

int ReportValues::slotOf(const QString &name, bool pageBand) const
{
    if (m_rows) {
        const int column = m_rows->columnIndex(name);
        if (column >= 0)
            return column;
    }
    const QString lower = name.toLower();
    const int text = int(m_textNames.indexOf(lower));
    if (text >= 0)
        return m_columnCount + text;
    const int special = int(specialNames().indexOf(lower));
    if (special < 0)
        return -1;
    if ((special == PageNumber || special == PageCount) && !pageBand) {
        throw ReportError(ReportError::UnknownField,
                          QStringLiteral("%1 is shown only in the page header or footer").arg(name));
    }
    return m_columnCount + int(m_textNames.size()) + special;
}

QVariant ReportValues::value(int slot, int row) const
{
    if (slot < m_columnCount)
        return row >= 0 && row < m_rowCount ? m_rows->value(row, slot) : QVariant();
    slot -= m_columnCount;
    if (slot < m_textNames.size())
        return m_textValues[slot];
    switch (slot - int(m_textNames.size())) {
    case PageNumber:
        return m_pageNumber;
    case PageCount:
        return m_pageCount;
    case PrintDate:
        return m_printDate;
    case PrintTime:
        return m_printTime;
    case RecordNumber:
        return row + 1;
    default:
        return {};
    }
}

void ReportValues::setPage(const QVariant &number, const QVariant &count)
{
    m_pageNumber = number;
    m_pageCount = count;
}
