#pragma once

#include "ReportLayout.h"
#include "ReportMailer.h"
#include "ReportPicture.h"

#include <QHash>
#include <QPageLayout>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class ReportPages;
class ReportRows;

// One report: a layout file with the data bound to it, the named texts and pictures set on it
// and the printer chosen for it. Every operation that fails throws ReportError (a DbError),
// whose number and description the calling screen shows.
//
//   auto report = Report::open(ProgramPaths::resourceFile("Bill.rpt"));
//   report->discardSavedData();
//   report->setData(std::make_shared<MemoryRows>(MemoryRows::fromQuery(query)));
//   report->setText("Heading", "Sale Report from ...");
//   ReportPrinter::select(*report, driver, "Counter", port);  // unknown name: error
//   ReportPrinter::print(*report);                             // no prompt
//
// Printers are a matter of the desktop's print system, so choosing and printing live beside the
// screens (ReportPrinter); the report itself only carries the chosen printer's name.
class Report
{
public:
    enum class Format { Pdf, Rtf };

    static std::shared_ptr<Report> open(const QString &layoutPath);
    static std::shared_ptr<Report> fromText(const QString &layoutText,
                                            const QString &fileName = QString());

    const ReportLayout &layout() const { return *m_layout; }

    // Drops the bound rows, the texts and the pictures set, as before binding new data.
    void discardSavedData();
    void setData(std::shared_ptr<const ReportRows> rows);
    const ReportRows *data() const { return m_rows.get(); }
    void setText(const QString &name, const QString &value);
    // A picture a band shows by name (a cell with the style "picture", or <img src="name">):
    // a chart drawn into a QPicture stays sharp on paper; an image serves as well.
    void setPicture(const QString &name, const QPicture &drawing);
    void setPicture(const QString &name, const QImage &image);

    // The printer chosen for this report by name (a CUPS queue), unchecked: ReportPrinter::select
    // checks it against the printers there are. An empty name keeps the layout's own printer.
    void setPrinterName(const QString &name);
    // The chosen printer, else the layout's; empty when neither names one.
    QString printerName() const;

    // Paper and orientation by our codes (PaperCodes); an unknown code is refused.
    void setPaperSize(int code);
    int paperSize() const { return m_paper.code; }
    void setOrientation(int code);
    int orientation() const;
    bool isRoll() const { return m_paper.isRoll(); }

    // Prints go to this PDF file instead of a printer (no printer on the machine, and tests).
    void setPrintToFile(const QString &pdfPath) { m_printToFile = pdfPath; }
    QString printToFile() const { return m_printToFile; }
    // Paints every page on the device (a PDF writer, a printer); returns the number of pages.
    int render(QPagedPaintDevice *device) const;
    // The report laid out on pages, counted as they are asked for: what a viewer shows.
    std::unique_ptr<ReportPages> pages() const;
    // The first page's paper and margins (a roll at its least length).
    QPageLayout pageLayout() const;

    void exportTo(Format format, const QString &path) const;
    // Exports to the file, then hands it to the mail program; the file stays in place.
    void mail(Format format, const QString &path, const MailMessage &message) const;

    // Throws ReportError when the file cannot be written.
    static void checkWritable(const QString &path);

private:
    explicit Report(ReportLayout layout);

    std::shared_ptr<const ReportLayout> m_layout;
    std::shared_ptr<const ReportRows> m_rows;
    QHash<QString, QString> m_texts; // keys in lower case
    ReportPictures m_pictures;
    QString m_printer;
    PaperCodes::Paper m_paper;
    QPageLayout::Orientation m_orientation;
    QString m_printToFile;
};
