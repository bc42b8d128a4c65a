#pragma once

#include <QSqlDatabase>
#include <QWidget>

class PeriodBoxes;
class QKeyEvent;
class QLabel;

// frmExportLedgra, "Export to Ledgra": writes the sales of the period typed as journal rows into
// the Ledgra data file named in orvan.ini. LedgraExport does the work; the screen shows where
// the rows go and what became of the export.
class LedgraExportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LedgraExportScreen(const QSqlDatabase &db, QWidget *parent = nullptr);

    void exportSales(); // cmdUpdateFinal

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool screenKey(QKeyEvent *event);
    void showTarget();

    QSqlDatabase m_db;
    PeriodBoxes *m_period;
    QLabel *m_target;
};
