#include "Report.h"

#include "DataFilesInUse.h"
#include "ReportError.h"
#include "ReportPages.h"
#include "ReportRows.h"
#include "ReportRtf.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

Report::Report(ReportLayout layout)
    : m_layout(std::make_shared<const ReportLayout>(std::move(layout)))
    , m_paper(m_layout->paper)
    , m_orientation(m_layout->orientation)
{}

std::shared_ptr<Report> Report::open(const QString &layoutPath)
{
    return std::shared_ptr<Report>(new Report(ReportLayout::load(layoutPath)));
}

std::shared_ptr<Report> Report::fromText(const QString &layoutText, const QString &fileName)
{
    return std::shared_ptr<Report>(new Report(ReportLayout::parse(layoutText, fileName)));
}

void Report::discardSavedData()
{
    m_rows.reset();
    m_texts.clear();
    m_pictures.clear();
}

void Report::setData(std::shared_ptr<const ReportRows> rows)
{
    m_rows = std::move(rows);
}

void Report::setText(const QString &name, const QString &value)
{
    m_texts.insert(name.toLower(), value);
}

void Report::setPicture(const QString &name, const QPicture &drawing)
{
    ReportPicture picture;
    picture.name = name;
    picture.drawing = drawing;
    m_pictures.insert(name.toLower(), picture);
}

void Report::setPicture(const QString &name, const QImage &image)
{
    ReportPicture picture;
    picture.name = name;
    picture.image = image;
    m_pictures.insert(name.toLower(), picture);
}

void Report::setPrinterName(const QString &name)
{
    if (!name.trimmed().isEmpty())
        m_printer = name.trimmed();
}

QString Report::printerName() const
{
    return m_printer.isEmpty() ? m_layout->printer : m_printer;
}

void Report::setPaperSize(int code)
{
    const auto paper = PaperCodes::byCode(code);
    if (!paper) {
        throw ReportError(ReportError::UnknownPaper,
                          QStringLiteral("Paper size %1 is not known").arg(code));
    }
    m_paper = *paper;
}

void Report::setOrientation(int code)
{
    const auto orientation = PaperCodes::orientationByCode(code);
    if (!orientation) {
        throw ReportError(ReportError::UnknownPaper,
                          QStringLiteral("Orientation %1 is not known (1 portrait, 2 landscape)")
                              .arg(code));
    }
    m_orientation = *orientation;
}

int Report::orientation() const
{
    return PaperCodes::orientationCode(m_orientation);
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(PaperCodes::pageSize(m_paper),
                       m_paper.isRoll() ? QPageLayout::Portrait : m_orientation,
                       m_layout->margins,
                       QPageLayout::Millimeter);
}

std::unique_ptr<ReportPages> Report::pages() const
{
    return std::make_unique<ReportPages>(
        ReportPages::Source{m_layout, m_rows, m_texts, m_pictures, m_paper, m_orientation});
}

int Report::render(QPagedPaintDevice *device) const
{
    return pages()->render(device);
}

void Report::checkWritable(const QString &path)
{
    // A report written over a data file would end the company's data, and opening it at all
    // would drop SQLite's locks on it.
    if (DataFilesInUse::holds(path))
        throw ReportError(ReportError::FileNotWritable, DataFilesInUse::refusal(path));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        throw ReportError(ReportError::FileNotWritable,
                          QStringLiteral("Cannot write the file %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void Report::exportTo(Format format, const QString &path) const
{
    checkWritable(path);
    if (format == Format::Pdf) {
        auto laidOut = pages();
        QPdfWriter writer(path);
        writer.setCreator(QStringLiteral("Orvan"));
        writer.setTitle(QFileInfo(m_layout->fileName).completeBaseName());
        writer.setResolution(1200);
        laidOut->render(&writer);
        return;
    }
    // A roll has no length of its own; A4's serves a word processor.
    QPageLayout page = pageLayout();
    if (m_paper.isRoll())
        page.setPageSize(PaperCodes::pageSize(m_paper, 297));
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly))
        ReportRtf::write(file,
                         {m_layout, m_rows, m_texts, m_pictures, m_paper, m_orientation},
                         page);
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        throw ReportError(ReportError::FileNotWritable,
                          QStringLiteral("Cannot write the file %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void Report::mail(Format format, const QString &path, const MailMessage &message) const
{
    exportTo(format, path);
    ReportMailer::send(message, path);
}
