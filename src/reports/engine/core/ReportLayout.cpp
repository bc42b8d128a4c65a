#include "ReportLayout.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class LayoutParser
{
public:
    explicit LayoutParser(ReportLayout &layout)
        : m_layout(layout)
    {}

    void parse(const QString &text)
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

private:
    void parseLine(const QString &line)
    {
        static const QRegularExpression sectionLine(QStringLiteral(R"(^\s*\[([^\[\]]+)\]\s*$)"));
        const QRegularExpressionMatch match = sectionLine.match(line);
        if (match.hasMatch()) {
            startSection(match.captured(1).simplified());
            return;
        }
        if (m_target) {
            *m_target += line + u'\n';
            return;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            return;
        if (m_section == QLatin1String("page"))
            pageKey(trimmed);
        else if (m_section == QLatin1String("texts"))
            textKey(trimmed);
        else
            fail(QStringLiteral("text outside a section"));
    }

    void startSection(const QString &title)
    {
        const QString name = title.toLower();
        m_target = nullptr;
        m_section = name;
        if (!m_seen.contains(name))
            m_seen << name;
        else
            fail(QStringLiteral("the section [%1] appears twice").arg(title));
        if (name == QLatin1String("page") || name == QLatin1String("texts"))
            return;
        if (name == QLatin1String("page header"))
            m_target = &m_layout.pageHeader;
        else if (name == QLatin1String("report header"))
            m_target = &m_layout.reportHeader;
        else if (name == QLatin1String("detail"))
            m_target = &m_layout.detail;
        else if (name == QLatin1String("report footer"))
            m_target = &m_layout.reportFooter;
        else if (name == QLatin1String("page footer"))
            m_target = &m_layout.pageFooter;
        else
            m_target = groupSection(title);
        if (!m_target)
            fail(QStringLiteral("unknown section [%1]").arg(title));
    }

    QString *groupSection(const QString &title)
    {
        static const QRegularExpression
            groupTitle(QStringLiteral(R"(^group (header|footer) ([A-Za-z_][A-Za-z0-9_.]*)$)"),
                       QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = groupTitle.match(title);
        if (!match.hasMatch())
            return nullptr;
        const QString field = match.captured(2);
        ReportLayout::Group *group = nullptr;
        for (ReportLayout::Group &existing : m_layout.groups) {
            if (existing.field.compare(field, Qt::CaseInsensitive) == 0)
                group = &existing;
        }
        if (!group) {
            m_layout.groups.append({field, QString(), QString()});
            group = &m_layout.groups.last();
        }
        const bool header = match.captured(1).compare(QLatin1String("header"), Qt::CaseInsensitive)
                            == 0;
        return header ? &group->header : &group->footer;
    }

    std::pair<QString, QString> keyAndValue(const QString &line)
    {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            fail(QStringLiteral("\"key = value\" expected"));
        return {line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
    }

    void pageKey(const QString &line)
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
            m_layout.margins = margins(value);
        } else if (name == QLatin1String("printer")) {
            m_layout.printer = value;
        } else if (name == QLatin1String("font")) {
            font(value);
        } else {
            fail(QStringLiteral("unknown page setting \"%1\"").arg(key));
        }
    }

    QMarginsF margins(const QString &value)
    {
        const QStringList parts = value.split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                              Qt::SkipEmptyParts);
        QList<qreal> numbers;
        for (const QString &part : parts) {
            bool ok = false;
            numbers << part.toDouble(&ok);
            if (!ok || numbers.last() < 0)
                fail(QStringLiteral("margins are four numbers of millimetres"));
        }
        if (numbers.size() == 1)
            return QMarginsF(numbers[0], numbers[0], numbers[0], numbers[0]);
        if (numbers.size() != 4)
            fail(QStringLiteral("margins are four numbers of millimetres"));
        return QMarginsF(numbers[0], numbers[1], numbers[2], numbers[3]);
    }

    void font(const QString &value)
    {
        const qsizetype comma = value.lastIndexOf(u',');
        bool ok = comma > 0;
        const qreal size = ok ? value.mid(comma + 1).trimmed().toDouble(&ok) : 0;
        if (!ok || size <= 0)
            fail(QStringLiteral("font is a family and a size, as in \"DejaVu Sans, 9\""));
        m_layout.fontFamily = value.left(comma).trimmed();
        m_layout.fontSize = size;
    }

    void textKey(const QString &line)
    {
        const auto [key, value] = keyAndValue(line);
        static const QRegularExpression textName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!textName.match(key).hasMatch())
            fail(QStringLiteral("\"%1\" is no text name").arg(key));
        m_layout.textNames << key;
        m_layout.textDefaults << value;
    }

    [[noreturn]] void fail(const QString &problem)
    {
        const QString where = m_layout.fileName.isEmpty()
                                  ? QStringLiteral("The report layout")
                                  : QStringLiteral("The report layout %1").arg(m_layout.fileName);
        throw ReportError(ReportError::LayoutMalformed,
                          QStringLiteral("%1, line %2: %3").arg(where).arg(m_lineNumber).arg(problem));
    }

    ReportLayout &m_layout;
    QString m_section;
    QStringList m_seen;
    QString *m_target = nullptr;
    int m_lineNumber = 0;
};

} // namespace

ReportLayout ReportLayout::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw ReportError(ReportError::LayoutUnreadable,
                          QStringLiteral("Cannot open the report layout %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return parse(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

ReportLayout ReportLayout::parse(const QString &text, const QString &fileName)
{
    ReportLayout layout;
    layout.fileName = fileName;
    layout.paper = *PaperCodes::byName(QStringLiteral("A4"));
    layout.margins = QMarginsF(10, 10, 10, 10);
    LayoutParser(layout).parse(text);
    return layout;
}

int ReportLayout::textIndex(const QString &name) const
{
    for (int index = 0; index < textNames.size(); ++index) {
        if (textNames[index].compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}
