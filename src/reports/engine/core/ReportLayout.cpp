#include "ReportLayout.h"

#include "LayoutParser.h"
#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A layout is a page of text; a file far larger than any layout is not one.
constexpr qint64 MaxLayoutBytes = 4 * 1024 * 1024;
} // namespace

bool ReportBand::isEmpty() const
{
    for (const ReportCellRow &row : rows) {
        if (!row.cells.isEmpty() || row.ruleAbove || row.ruleBelow)
            return false;
    }
    return html.trimmed().isEmpty();
}

ReportLayout ReportLayout::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw ReportError(ReportError::LayoutUnreadable,
                          QStringLiteral("Cannot open the report layout %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    if (file.size() > MaxLayoutBytes) {
        throw ReportError(ReportError::LayoutUnreadable,
                          QStringLiteral("The report layout %1 is %2 MB long: no layout is")
                              .arg(QDir::toNativeSeparators(path))
                              .arg(file.size() / (1024 * 1024)));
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

QList<const ReportBand *> ReportLayout::bodyBands() const
{
    QList<const ReportBand *> bands{&reportHeader};
    for (const Group &group : groups)
        bands << &group.header;
    bands << &detail;
    for (auto group = groups.crbegin(); group != groups.crend(); ++group)
        bands << &group->footer;
    bands << &reportFooter;
    return bands;
}

QList<const ReportBand *> ReportLayout::allBands() const
{
    return QList<const ReportBand *>{&pageHeader, &pageFooter} + bodyBands();
}

QString ReportLayout::where(const ReportBand &band) const
{
    const QString file = fileName.isEmpty() ? QString() : u' ' + fileName;
    return QStringLiteral("The report layout%1, [%2]").arg(file, band.name);
}
