#pragma once

#include "ReportDefinition.h"

#include <QWidget>

#include <memory>

class PreviewGridModel;
class QLabel;
class QTableView;
class ReportRowSet;

// frmPrv (detail reports) and frmPrv1 (summaries and charts): a report's rows in a grid with a
// blank row and a totals row. A click on a heading sorts on that column, F5 asks for a
// condition over the selected column ("Condition ? "), F6 reads the rows again from the data
// file, and Enter or a double-click opens the row where the report's caption says: Bill
// Correction on the bill, or a detail report for a summary's row. Each preview keeps the rows
// it was opened with; when the screen that built them prints its "Print Previewd Report", it
// prints them as sorted and filtered here.
class ReportPreviewWindow : public QWidget
{
    Q_OBJECT
public:
    ReportPreviewWindow(const ReportDefinition &report,
                        const QString &heading,
                        std::shared_ptr<ReportRowSet> rows,
                        QWidget *parent = nullptr);

    // A new preview, in the work area of anchor's window when it has one, shown.
    static ReportPreviewWindow *open(const ReportDefinition &report,
                                     const QString &heading,
                                     std::shared_ptr<ReportRowSet> rows,
                                     QWidget *anchor);

    PreviewGridModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }

    // The window's commands, as their keys and clicks run them.
    void sortOnColumn(int column); // a click on the heading
    void askCondition();           // F5
    void refresh();                // F6
    void drillDown();              // Enter, a double-click

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool handleKey(int key, QWidget *target);
    void selectCell(int row, int column);
    void fitColumns();
    int preferredWidth() const;
    void openBillCorrection(qint64 billNo);
    void openDetailReport(const QString &formName, qint64 code, const QDate &day);

    ReportDefinition m_report;
    PreviewGridModel *m_model = nullptr;
    QLabel *m_heading = nullptr;
    QTableView *m_grid = nullptr;
};
