#pragma once

#include "Money.h"

#include <QFrame>
#include <QSqlDatabase>

class LineGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The order panel of Transaction Entries: the open table's lines in the line grid, the bill's
// header fields, the running figures, and the commands Update, Delete, Prepare Bill, Change
// Table, Ref frm Stayra and Close. It works on the company's data file through OrderBook,
// BillPreparation and StayraLink; the figures come from BillRules with the settings of the
// moment.
class OrderPanel : public QFrame
{
    Q_OBJECT
public:
    explicit OrderPanel(const QSqlDatabase &db, QWidget *parent = nullptr);

    // The item names for the grid's item box, the accounts and the tables for the lists.
    void loadLists();

    // Shows the table's order; false when it could not be opened (the cashier was told why).
    bool openTable(qint64 tableCode, const QString &tableName);
    void closePanel();
    bool isOpen() const { return isVisible(); }
    qint64 tableCode() const { return m_tableCode; }
    LineGrid *grid() const { return m_grid; }

    // The commands, as their buttons run them.
    void updateLines();
    void deleteLine();
    void prepareBill();
    void startTableChange();
    void lookUpGuest();

signals:
    // The running orders changed: the screen re-reads its lines and its list of tables.
    void ordersChanged();
    void panelClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void buildCommands();
    QLineEdit *addBox(
        const QString &name, const QString &caption, int row, int column, int maxLength = 0);
    QPushButton *addCommand(const QString &name, const QString &caption);
    void loadLines();
    void recompute();
    void recomputeTotal();
    void showNoFigures();
    void fillAmounts(const Money &discount, const Money &tax, const Money &addOn);
    void accountChosen();
    void creditClicked();
    bool applyGuestLookup();
    void tableChangeDecided();
    QWidget *fieldWidget(int field) const;

    QSqlDatabase m_db;
    qint64 m_tableCode = 0;
    QString m_tableName;
    Money m_nonTaxable; // N and T of the lines as loaded
    Money m_taxable;
    bool m_settingFigures = false;

    QLineEdit *m_persons = nullptr;
    QLineEdit *m_billNumber = nullptr;
    QLineEdit *m_date = nullptr;
    QComboBox *m_account = nullptr;
    QCheckBox *m_credit = nullptr;
    QLineEdit *m_customerName = nullptr;
    QLineEdit *m_addPercent = nullptr;
    QLineEdit *m_discountPercent = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_kotNo = nullptr;
    QLineEdit *m_tableTime = nullptr;
    QLineEdit *m_tax = nullptr;
    QLineEdit *m_discountAmount = nullptr;
    QLineEdit *m_addAmount = nullptr;
    QLineEdit *m_total = nullptr;
    QComboBox *m_newTable = nullptr;
    LineGrid *m_grid = nullptr;
};
