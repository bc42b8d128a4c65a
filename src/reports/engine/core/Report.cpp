#include "Report.h"

#include "ReportComposer.h"
#include "ReportError.h"
#include "ReportRenderer.h"
#include "ReportRows.h"
#include "RtfWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

Report::Report(ReportLayout layout)
    : m_layout(std::move(layout))
    , m_paper(m_layout.paper)
    , m_orientation(m_layout.orientation)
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
}

void Report::setData(std::shared_ptr<const ReportRows> rows)
{
    m_rows = std::move(rows);
}

void Report::setText(const QString &name, const QString &value)
{
    m_texts.insert(name.toLower(), value);
}

QHash<QString, QString> Report::texts() const
{
    return m_texts;
}

void Report::setPrinterName(const QString &name)
{
    if (!name.trimmed().isEmpty())
        m_printer = name.trimmed();
}

QString Report::printerName() const
{
    return m_printer.isEmpty() ? m_layout.printer : m_printer;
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
    const ReportComposer composer(m_layout, m_rows.get(), texts());
    return ReportRenderer(composer, m_layout, m_paper, m_orientation).pageLayout();
}

int Report::render(QPagedPaintDevice *device) const
{
    const ReportComposer composer(m_layout, m_rows.get(), texts());
    return ReportRenderer(composer, m_layout, m_paper, m_orientation).paint(device);
}

void Report::checkWritable(const QString &path)
{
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
        QPdfWriter writer(path);
        writer.setCreator(QStringLiteral("Orvan"));
        writer.setTitle(QFileInfo(m_layout.fileName).completeBaseName());
        render(&writer);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf()) < 0 || !file.commit()) {
        throw ReportError(ReportError::FileNotWritable,
                          QStringLiteral("Cannot write the file %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

QByteArray Report::rtf() const
{
    const ReportComposer composer(m_layout, m_rows.get(), texts());
    const ReportComposer::PageNumbers marks{QString(QChar(RtfWriter::PageNumberMark)),
                                            QString(QChar(RtfWriter::PageCountMark))};
    QTextDocument header;
    header.setHtml(composer.pageHeader(marks));
    QTextDocument body;
    body.setHtml(composer.body());
    QTextDocument footer;
    footer.setHtml(composer.pageFooter(marks));
    return RtfWriter(pageLayout(), m_layout.fontFamily, m_layout.fontSize)
        .write(header, body, footer);
}

void Report::mail(Format format, const QString &path, const MailMessage &message) const
{
    exportTo(format, path);
    ReportMailer::send(message, path);
}
