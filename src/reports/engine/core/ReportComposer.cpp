#include "ReportComposer.h"

#include "Clock.h"
#include "ReportError.h"
#include "ReportRows.h"
#include "ValueFormat.h"

#include <QRegularExpression>

namespace {

const QString PageNumberName = QStringLiteral("pagenumber");
const QString PageCountName = QStringLiteral("pagecount");
const QString PrintDateName = QStringLiteral("printdate");
const QString PrintTimeName = QStringLiteral("printtime");
const QString RecordNumberName = QStringLiteral("recordnumber");

const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\$\{([^{}]*)\})"));
    return pattern;
}

bool isPageValue(const QString &lowerName)
{
    return lowerName == PageNumberName || lowerName == PageCountName || lowerName == PrintDateName
           || lowerName == PrintTimeName || lowerName == RecordNumberName;
}

struct Placeholder
{
    ReportExpression expression;
    QString format;
};

Placeholder readPlaceholder(const QString &inside)
{
    const qsizetype colon = inside.indexOf(u':');
    Placeholder placeholder;
    placeholder.expression = ReportExpression::parse(colon < 0 ? inside : inside.left(colon));
    placeholder.format = colon < 0 ? QString() : inside.mid(colon + 1).trimmed();
    return placeholder;
}

QList<std::pair<QString, QString>> sectionsOf(const ReportLayout &layout)
{
    QList<std::pair<QString, QString>> sections
        = {{QStringLiteral("page header"), layout.pageHeader},
           {QStringLiteral("report header"), layout.reportHeader},
           {QStringLiteral("detail"), layout.detail},
           {QStringLiteral("report footer"), layout.reportFooter},
           {QStringLiteral("page footer"), layout.pageFooter}};
    for (const ReportLayout::Group &group : layout.groups) {
        sections.append({QStringLiteral("group header ") + group.field, group.header});
        sections.append({QStringLiteral("group footer ") + group.field, group.footer});
    }
    return sections;
}

QString where(const ReportLayout &layout, const QString &sectionName)
{
    const QString file = layout.fileName.isEmpty() ? QString() : u' ' + layout.fileName;
    return QStringLiteral("The report layout%1, [%2]").arg(file, sectionName);
}

void addOnce(QStringList &list, const QString &name)
{
    if (!list.contains(name, Qt::CaseInsensitive))
        list << name;
}

} // namespace

ReportComposer::ReportComposer(const ReportLayout &layout,
                               const ReportRows *rows,
                               QHash<QString, QString> texts)
    : m_layout(layout)
    , m_rows(rows)
    , m_texts(std::move(texts))
{}

QString ReportComposer::body() const
{
    const int rowCount = m_rows ? m_rows->rowCount() : 0;
    const int first = rowCount > 0 ? 0 : -1;
    QString html = fill(m_layout.reportHeader,
                        QStringLiteral("report header"),
                        {first, 0, rowCount});
    if (rowCount > 0)
        composeGroups(html, 0, 0, rowCount);
    html += fill(m_layout.reportFooter,
                 QStringLiteral("report footer"),
                 {rowCount - 1, 0, rowCount});
    return html;
}

QString ReportComposer::pageHeader(const PageNumbers &numbers) const
{
    const int rowCount = m_rows ? m_rows->rowCount() : 0;
    return fill(m_layout.pageHeader,
                QStringLiteral("page header"),
                {rowCount > 0 ? 0 : -1, 0, rowCount},
                &numbers);
}

QString ReportComposer::pageFooter(const PageNumbers &numbers) const
{
    const int rowCount = m_rows ? m_rows->rowCount() : 0;
    return fill(m_layout.pageFooter,
                QStringLiteral("page footer"),
                {rowCount > 0 ? 0 : -1, 0, rowCount},
                &numbers);
}

void ReportComposer::composeGroups(QString &html, int level, int firstRow, int endRow) const
{
    if (level == m_layout.groups.size()) {
        for (int row = firstRow; row < endRow; ++row)
            html += fill(m_layout.detail, QStringLiteral("detail"), {row, firstRow, endRow});
        return;
    }
    // Rows come ordered by the group fields (the query's order by); a group ends where the
    // field's value changes.
    const ReportLayout::Group &group = m_layout.groups[level];
    int start = firstRow;
    while (start < endRow) {
        int end = start + 1;
        while (end < endRow && groupKey(level, end) == groupKey(level, start))
            ++end;
        html += fill(group.header,
                     QStringLiteral("group header ") + group.field,
                     {start, start, end});
        composeGroups(html, level + 1, start, end);
        html += fill(group.footer,
                     QStringLiteral("group footer ") + group.field,
                     {end - 1, start, end});
        start = end;
    }
}

QString ReportComposer::groupKey(int level, int row) const
{
    return resolve(m_layout.groups[level].field, row, nullptr).toString();
}

QString ReportComposer::fill(const QString &section,
                             const QString &sectionName,
                             const ReportExpression::Scope &scope,
                             const PageNumbers *numbers) const
{
    QString result;
    qsizetype done = 0;
    auto matches = placeholderPattern().globalMatch(section);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += section.mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        try {
            const Placeholder placeholder = readPlaceholder(match.captured(1));
            const auto resolver = [this, numbers](const QString &name, int row) {
                return resolve(name, row, numbers);
            };
            const QVariant value = placeholder.expression.evaluate(resolver, scope);
            result += ValueFormat::apply(value, placeholder.format)
                          .toHtmlEscaped()
                          .replace(u'\n', QLatin1String("<br>"));
        } catch (const ReportError &error) {
            throw ReportError(ReportError::Code(error.number()),
                              QStringLiteral("%1: %2: %3")
                                  .arg(where(m_layout, sectionName),
                                       match.captured(0),
                                       error.description()));
        }
    }
    return result + section.mid(done);
}

QVariant ReportComposer::resolve(const QString &name, int row, const PageNumbers *numbers) const
{
    const int column = m_rows ? m_rows->columnIndex(name) : -1;
    if (column >= 0)
        return row >= 0 ? m_rows->value(row, column) : QVariant();
    const QString lower = name.toLower();
    if (m_texts.contains(lower))
        return m_texts.value(lower);
    const int text = m_layout.textIndex(name);
    if (text >= 0)
        return m_layout.textDefaults[text];
    if (lower == PageNumberName || lower == PageCountName) {
        if (!numbers) {
            throw ReportError(ReportError::UnknownField,
                              QStringLiteral("%1 is shown only in the page header or footer")
                                  .arg(name));
        }
        return lower == PageNumberName ? numbers->page : numbers->count;
    }
    if (lower == PrintDateName)
        return Clock::today();
    if (lower == PrintTimeName)
        return Clock::time();
    if (lower == RecordNumberName)
        return row + 1;
    throw ReportError(ReportError::UnknownField,
                      QStringLiteral("the report's data has no field \"%1\"").arg(name));
}

ReportComposer::Fields ReportComposer::fieldsOf(const ReportLayout &layout)
{
    Fields fields;
    for (const ReportLayout::Group &group : layout.groups)
        addOnce(fields.all, group.field);
    for (const auto &[sectionName, section] : sectionsOf(layout)) {
        auto matches = placeholderPattern().globalMatch(section);
        while (matches.hasNext()) {
            Placeholder placeholder;
            try {
                placeholder = readPlaceholder(matches.next().captured(1));
            } catch (const ReportError &) {
                continue; // shown when the layout is rendered
            }
            const QStringList numeric = placeholder.expression.numericNames();
            for (const QString &name : placeholder.expression.names()) {
                if (layout.textIndex(name) >= 0 || isPageValue(name.toLower()))
                    continue;
                addOnce(fields.all, name);
                if (numeric.contains(name) || ValueFormat::isNumberFormat(placeholder.format))
                    addOnce(fields.numericFields, name);
                else if (ValueFormat::isDateFormat(placeholder.format))
                    addOnce(fields.dateFields, name);
                else if (ValueFormat::isTimeFormat(placeholder.format))
                    addOnce(fields.timeFields, name);
            }
        }
    }
    return fields;
}
