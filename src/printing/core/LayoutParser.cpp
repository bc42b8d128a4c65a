#include "LayoutParser.h"

#include "CellLine.h"
#include "ReportError.h"
#include "ReportLayout.h"

#include <QRegularExpression>

LayoutParser::LayoutParser(ReportLayout &layout)
    : m_layout(layout)
{}

void LayoutParser::parse(const QString &text)
{
    const QStringList lines = text.split(u'\n');
    for (int index = 0; index < lines.size(); ++index) {
        m_lineNumber = index + 1;
        QString line = lines[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        parseLine(line);
    }
}

void LayoutParser::parseLine(const QString &line)
{
    static const QRegularExpression sectionLine(QStringLiteral(R"(^\s*\[([^\[\]]+)\]\s*$)"));
    const QRegularExpressionMatch match = sectionLine.match(line);
    if (match.hasMatch()) {
        startSection(match.captured(1).simplified());
        return;
    }
    if (m_band && !m_cells) {
        countBandText(line);
        m_band->html += line + u'\n';
        return;
    }
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return;
    if (m_band)
        cellLine(trimmed);
    else if (m_section == QLatin1String("page"))
        pageKey(trimmed);
    else if (m_section == QLatin1String("texts"))
        textKey(trimmed);
    else
        fail(QStringLiteral("text outside a section"));
}

void LayoutParser::startSection(const QString &title)
{
    QString name = title.toLower();
    if (m_seenSections.contains(name))
        fail(QStringLiteral("the section [%1] appears twice").arg(title));
    m_seenSections << name;
    m_section = name;
    m_band = nullptr;
    m_bandLength = 0;
    m_bandPlaceholders = 0;
    m_cells = name.endsWith(QLatin1String(" columns"));
    if (name == QLatin1String("page") || name == QLatin1String("texts"))
        return;
    const QString bandName = m_cells ? name.chopped(8).trimmed() : name;
    if (m_seenBands.contains(bandName)) {
        fail(QStringLiteral("[%1] is a second form of the band [%2]: write it once")
                 .arg(title, bandName));
    }
    m_seenBands << bandName;
    m_band = bandNamed(bandName);
    if (!m_band)
        fail(QStringLiteral("unknown section [%1]").arg(title));
    m_band->name = title;
    m_band->line = m_lineNumber;
}

ReportBand *LayoutParser::bandNamed(const QString &name)
{
    if (name == QLatin1String("page header"))
        return &m_layout.pageHeader;
    if (name == QLatin1String("report header"))
        return &m_layout.reportHeader;
    if (name == QLatin1String("detail"))
        return &m_layout.detail;
    if (name == QLatin1String("report footer"))
        return &m_layout.reportFooter;
    if (name == QLatin1String("page footer"))
        return &m_layout.pageFooter;
    static const QRegularExpression groupTitle(
        QStringLiteral(R"(^group (header|footer) ([a-z_][a-z0-9_.]*)$)"));
    const QRegularExpressionMatch match = groupTitle.match(name);
    return match.hasMatch() ? groupBand(match.captured(1), match.captured(2)) : nullptr;
}

ReportBand *LayoutParser::groupBand(const QString &kind, const QString &field)
{
    ReportLayout::Group *group = nullptr;
    for (ReportLayout::Group &existing : m_layout.groups) {
        if (existing.field.compare(field, Qt::CaseInsensitive) == 0)
            group = &existing;
    }
    if (!group) {
        ReportLayout::Group added;
        added.field = field;
        added.header.name = QStringLiteral("group header ") + field;
        added.footer.name = QStringLiteral("group footer ") + field;
        m_layout.groups.append(added);
        group = &m_layout.groups.last();
    }
    return kind == QLatin1String("header") ? &group->header : &group->footer;
}

// A band is laid out anew for every row it prints, in a time that grows faster than its
// length: a band far beyond any report's would hold the print for minutes.
void LayoutParser::countBandText(const QString &line)
{
    m_bandLength += line.size() + 1;
    m_bandPlaceholders += line.count(QLatin1String("${"));
    if (m_bandLength > ReportLayout::MaxBandLength)
        fail(QStringLiteral("the band [%1] is longer than %2 characters")
                 .arg(m_band->name)
                 .arg(ReportLayout::MaxBandLength));
    if (m_bandPlaceholders > ReportLayout::MaxBandPlaceholders)
        fail(QStringLiteral("the band [%1] holds more than %2 placeholders")
                 .arg(m_band->name)
                 .arg(ReportLayout::MaxBandPlaceholders));
}

void LayoutParser::cellLine(const QString &line)
{
    countBandText(line);
    try {
        CellLine::read(line, m_band->rows);
    } catch (const ReportError &error) {
        fail(error.description());
    }
}

std::pair<QString, QString> LayoutParser::keyAndValue(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0)
        fail(QStringLiteral("\"key = value\" expected"));
    return {line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
}

void LayoutParser::pageKey(const QString &line)
{
    const auto [key, value] = keyAndValue(line);
    const QString name = key.toLower();
    if (name == QLatin1String("paper")) {
        const auto paper = PaperCodes::byName(value);
        if (!paper)
            fail(QStringLiteral("unknown paper \"%1\"").arg(value));
        m_layout.paper = *paper;
    } else if (name == QLatin1String("orientation")) {
        const auto orientation = PaperCodes::orientationByName(value);
        if (!orientation)
            fail(QStringLiteral("orientation is portrait or landscape"));
        m_layout.orientation = *orientation;
    } else if (name == QLatin1String("margins")) {
        margins(value);
    } else if (name == QLatin1String("printer")) {
        m_layout.printer = value;
    } else if (name == QLatin1String("font")) {
        font(value);
    } else {
        fail(QStringLiteral("unknown page setting \"%1\"").arg(key));
    }
}

void LayoutParser::margins(const QString &value)
{
    const QStringList parts = value.split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                          Qt::SkipEmptyParts);
    QList<qreal> numbers;
    for (const QString &part : parts) {
        bool ok = false;
        numbers << part.toDouble(&ok);
        if (!ok || numbers.last() < 0 || numbers.last() > 100)
            fail(QStringLiteral("margins are four numbers of millimetres (0 to 100)"));
    }
    if (numbers.size() == 1)
        m_layout.margins = QMarginsF(numbers[0], numbers[0], numbers[0], numbers[0]);
    else if (numbers.size() == 4)
        m_layout.margins = QMarginsF(numbers[0], numbers[1], numbers[2], numbers[3]);
    else
        fail(QStringLiteral("margins are four numbers of millimetres (0 to 100)"));
}

void LayoutParser::font(const QString &value)
{
    const qsizetype comma = value.lastIndexOf(u',');
    bool ok = comma > 0;
    const qreal size = ok ? value.mid(comma + 1).trimmed().toDouble(&ok) : 0;
    if (!ok || size < 4 || size > 72)
        fail(QStringLiteral("font is a family and a size of 4 to 72 points, as in "
                            "\"DejaVu Sans, 9\""));
    m_layout.fontFamily = value.left(comma).trimmed();
    m_layout.fontSize = size;
}

void LayoutParser::textKey(const QString &line)
{
    const auto [key, value] = keyAndValue(line);
    static const QRegularExpression textName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!textName.match(key).hasMatch())
        fail(QStringLiteral("\"%1\" is no text name").arg(key));
    m_layout.textNames << key;
    m_layout.textDefaults << value;
}

void LayoutParser::fail(const QString &problem) const
{
    const QString where = m_layout.fileName.isEmpty()
                              ? QStringLiteral("The report layout")
                              : QStringLiteral("The report layout %1").arg(m_layout.fileName);
    throw ReportError(ReportError::LayoutMalformed,
                      QStringLiteral("%1, line %2: %3").arg(where).arg(m_lineNumber).arg(problem));
}
