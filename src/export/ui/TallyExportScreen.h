#pragma once

#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class PeriodBoxes;
class QCheckBox;
class QKeyEvent;
class QPushButton;
class QTableView;
class TallyBillsModel;
class TallyExport;

// frmExportTally, "Export for Tally": lists the period's bills (unposted ones, or all with
// "With Posted"), posts the one double-clicked (or chosen with Enter) to Tally as a sales
// voucher, and sends the customers as party ledgers. TallyExport does the work; the screen
// gathers the choices and shows what Tally answered. Listing the bills starts a new run, so
// that once Tally has not answered, nothing more is sent until the bills are listed again.
class TallyExportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TallyExportScreen(const QSqlDatabase &db, QWidget *parent = nullptr);

    // The commands, as their buttons and keys run them.
    void listBills();       // cmdUpdateBills
    void postBill(int row); // a double-click on the row
    void exportParties();   // cmdUpdateParty

    TallyBillsModel *bills() const { return m_bills; }
    QSize sizeHint() const override { return {760, 480}; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildFilter();
    QTableView *buildGrid();
    QWidget *buildCommands();
    bool screenKey(QKeyEvent *event, QWidget *target);
    std::shared_ptr<TallyExport> run();

    QSqlDatabase m_db;
    TallyBillsModel *m_bills;
    PeriodBoxes *m_period = nullptr;
    QCheckBox *m_withPosted = nullptr;
    QTableView *m_grid = nullptr;
    std::shared_ptr<TallyExport> m_run; // shared with a post under way, which may outlive us
};
