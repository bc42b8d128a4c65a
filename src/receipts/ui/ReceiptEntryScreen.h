#pragma once

#include "Receipt.h"
#include "UnfinishedWork.h"

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class ReceiptLinesModel;
class ReceiptLinesView;
struct ReceiptDraft;

// frmRcpt1, "Receipt Entries": a receipt against the credit bills of the party who paid. The
// header (reference, date, time, the two parties, the amount received, a remark), the bill
// panel where each bill is chosen from the party's pending bills and its amount applied, the
// lines in the grid (DataGrid1), and the commands Save, Print, Delete and Exit. The work is done
// by ReceiptStore and ReceiptRules; the screen gathers the boxes and shows the outcome.
class ReceiptEntryScreen : public QWidget, public UnfinishedWork
{
    Q_OBJECT
public:
    explicit ReceiptEntryScreen(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~ReceiptEntryScreen() override;

    // The commands, as their buttons and keys run them.
    void saveReceipt();   // cmdUpdateOnly
    void addLine();       // cmdShow
    void deleteLine();    // Delete or D on the grid
    void deleteReceipt(); // cmdDelete
    void printReceipt();  // cmdPrint
    // txtTotal from the grid's lines, and the Save button's rule.
    void RecalcTotal();
    // Lines added and not saved, which closing the screen drops.
    QString unfinishedWork() const override;

    ReceiptLinesModel *lines() const { return m_lines; }
    QSize sizeHint() const override { return {800, 580}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Building (ReceiptEntryScreen.cpp)
    QLineEdit *addBox(QGridLayout *layout,
                      const QString &name,
                      const QString &caption,
                      int row,
                      int column,
                      bool readOnly = false,
                      int span = 1);
    QComboBox *addList(QGridLayout *layout,
                       const QString &name,
                       const QString &caption,
                       int row,
                       int column,
                       int span = 1);
    QPushButton *addCommand(const QString &name, const QString &caption);
    QWidget *buildHeader();
    QWidget *buildBillPanel();
    QWidget *buildCommands();
    void setTabChain();
    bool focusEvent(QObject *watched, QEvent *event);
    bool keyEvent(QObject *watched, QKeyEvent *event);

    // The receipt on screen (ReceiptEntryCommands.cpp)
    void start();
    void loadParties();
    void proposeNextCode();
    void referenceEntered();
    void referenceLeft();
    void openReceipt(qint64 code);
    void showReceipt(const Receipt &receipt);
    void startNewReceipt();
    void loadPendingBills();
    void billNumberChanged();
    void clearBillPanel();
    void updateSaveButton();
    ReceiptDraft draft() const;
    void showRefusal(const ReceiptRefusal &refusal);
    QWidget *fieldWidget(ReceiptField field) const;
    qint64 referenceCode() const;

    QSqlDatabase m_db;
    ReceiptLinesModel *m_lines = nullptr;
    std::optional<PendingBill> m_bill; // the bill the panel shows
    qint64 m_shownCode = 0;            // the receipt the screen holds, stored or not
    bool m_placed = false;

    QLineEdit *m_reference = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_time = nullptr;
    QComboBox *m_paymentMode = nullptr;
    QComboBox *m_receivedFrom = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_remark = nullptr;
    QComboBox *m_billNo = nullptr;
    QLineEdit *m_chosenBill = nullptr;
    QLineEdit *m_regNo = nullptr;
    QLineEdit *m_due = nullptr;
    QLineEdit *m_table = nullptr;
    QLineEdit *m_billDate = nullptr;
    QLineEdit *m_billTime = nullptr;
    QLineEdit *m_customerName = nullptr;
    QLineEdit *m_total = nullptr;
    ReceiptLinesView *m_grid = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_exit = nullptr;
};
