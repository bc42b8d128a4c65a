#pragma once

#include "ReportDefinition.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class AutoCompleteComboBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Report;
class ReportRowSet;

// One request screen for any report of the catalogue: the period and the inputs the report's
// definition names, the mail boxes, and the six commands (Preview, Print Preview, Print Report,
// Printer Setup, Email Report, Close). The screen gathers the request; the report's definition,
// ReportBuild and ReportDocument do the work.
class ReportRequestScreen : public QWidget
{
    Q_OBJECT
public:
    ReportRequestScreen(const ReportDefinition &report,
                        const QSqlDatabase &db,
                        QWidget *parent = nullptr);

    // The commands, as their buttons run them.
    void preview();      // cmdPreview
    void printPreview(); // cmdPrint
    void printReport();  // cmdDprint
    void printerSetup(); // cmdPsetup
    void emailReport();  // cmdEmail

    ReportRequest request() const;
    const ReportDefinition &definition() const { return m_report; }

    // A summary's drill-down: the report of that screen previews the request DrillDownRequest
    // holds, over whole days, in a new preview window beside anchor's; the pending flag is
    // cleared whatever happens. A screen of that report the user has open is left as it is.
    static void previewForDrillDown(const QString &formName, QWidget *anchor);

    // Prints go into this PDF file instead of to a printer (tests); empty: to the printer.
    static void setPrintToFile(const QString &pdfPath);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Building (ReportRequestScreen.cpp)
    QLineEdit *addBox(
        QGridLayout *layout, const QString &name, const QString &caption, int row, int column);
    QLabel *buildTitle();
    QWidget *buildPeriod();
    QWidget *buildChoices();
    QWidget *buildMail();
    QWidget *buildCommands();
    QPushButton *addCommand(const QString &name, const QString &caption, const QString &hint);
    void loadFilterList();
    void fillStartingValues();
    bool handleKey(int key);

    // Commands (ReportRequestCommands.cpp)
    std::shared_ptr<ReportRowSet> rowsForEngine();
    std::shared_ptr<Report> preparedReport(const std::shared_ptr<ReportRowSet> &rows);
    std::shared_ptr<Report> layout();
    bool checked(const ReportRequest &request);

    ReportDefinition m_report;
    QSqlDatabase m_db;
    std::shared_ptr<Report> m_layout;         // the screen's layout, made on first use
    std::shared_ptr<ReportRowSet> m_lastRows; // what this screen built last
    ReportRequest m_lastRequest;
    bool m_placed = false;

    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_timeFrom = nullptr;
    QLineEdit *m_timeTo = nullptr;
    QLineEdit *m_minCopies = nullptr;
    QLineEdit *m_chartType = nullptr;
    AutoCompleteComboBox *m_filter = nullptr;
    QButtonGroup *m_payment = nullptr;
    QCheckBox *m_onlyDiscount = nullptr;
    QCheckBox *m_printAll = nullptr;
    QRadioButton *m_deleted = nullptr;
    QLineEdit *m_mailTo = nullptr;
    QLineEdit *m_mailCc = nullptr;
    QLineEdit *m_mailSubject = nullptr;
    QLineEdit *m_mailMessage = nullptr;
    QCheckBox *m_reuseRows = nullptr; // Check1, "Print Previewd Report"
};
