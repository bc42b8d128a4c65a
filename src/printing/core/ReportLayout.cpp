#include "ReportLayout.h"

#include "DataFilesInUse.h"
#include "LayoutParser.h"
#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool ReportBand::isEmpty() const
{
    for (const ReportCellRow &row : rows) {
        if (!row.cells.isEmpty() || row.ruleAbove || row.ruleBelow)
            return false;
    }
    return html.trimmed().isEmpty();
}

QString ReportLayout::readText(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // Opening a pipe waits for a writer, and reading a device never ends: only a file is read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw ReportError(ReportError::LayoutUnreadable,
                          QStringLiteral("Cannot open the report layout %1: it is a folder, a "
                                         "device or a pipe, not a file")
                              .arg(shown));
    }
    if (DataFilesInUse::holds(path))
        throw ReportError(ReportError::LayoutUnreadable, DataFilesInUse::refusal(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw ReportError(ReportError::LayoutUnreadable,
                          QStringLiteral("Cannot open the report layout %1: %2")
                              .arg(shown, file.errorString()));
    }
    // Read no further than the limit, whatever size the file claims.
    const QByteArray text = file.read(MaxFileBytes + 1);
    if (text.size() > MaxFileBytes) {
        throw ReportError(ReportError::LayoutUnreadable,
                          QStringLiteral("The report layout %1 is longer than %2 MB: no layout is")
                              .arg(shown)
                              .arg(MaxFileBytes / (1024 * 1024)));
    }
    if (file.error() != QFileDevice::NoError) {
        throw ReportError(ReportError::LayoutUnreadable,
                          QStringLiteral("Cannot read the report layout %1: %2")
                              .arg(shown, file.errorString()));
    }
    return QString::fromUtf8(text);
}

ReportLayout ReportLayout::load(const QString &path)
{
    return parse(readText(path), QFileInfo(path).fileName());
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
