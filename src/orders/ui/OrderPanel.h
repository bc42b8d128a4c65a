#pragma once

#include "BillRules.h"
#include "OrderBook.h"

#include <QFrame>
#include <QSqlDatabase>

class KitchenBar;
class LineGrid;
class OrderLinesModel;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
struct BillBoxes;

// The order panel of Transaction Entries: the open table's lines in the line grid (the view of
// an OrderLinesModel), the bill's header fields, the running figures, and the commands Update,
// Delete, Prepare Bill, Change Table, Ref frm Stayra, Close, Send to Kitchen and Reprint Ticket,
// and the table's kitchen tickets that have not printed yet.
//
// It works on what is stored: the lines shown are the table's stored lines with the cashier's
// changes on top, read again whenever the table's lines change in this program (refresh()), and
// every command writes only the cashier's changes, refusing when another counter billed, moved
// or changed the order meanwhile. The figures come from the lines through BillRules, so the total
// shown is the total billed.
class OrderPanel : public QFrame
{
    Q_OBJECT
public:
    explicit OrderPanel(const QSqlDatabase &db, QWidget *parent = nullptr);

    // The item names for the grid's item box, the accounts and the tables for the lists.
    void loadLists();

    // Shows the table's order; false when it could not be opened (the cashier was told why).
    bool openTable(qint64 tableCode, const QString &tableName);
    // The open table's lines read again, keeping what the cashier changed on the panel.
    void refresh();
    void closePanel();
    bool isOpen() const { return isVisible(); }
    qint64 tableCode() const { return m_tableCode; }
    QString tableName() const { return m_tableName; }
    LineGrid *grid() const { return m_grid; }
    OrderLinesModel *lines() const { return m_lines; }

    // The commands, as their buttons run them.
    void updateLines();
    void deleteLine();
    void prepareBill();
    void startTableChange();
    void lookUpGuest();
    // Saves the cashier's changes, as Update does, and makes the tickets of what changed since
    // the table's last ticket, one per station; they are stored before anything is sent.
    void sendToKitchen();
    // The table's last ticket for a station, again, marked as a copy.
    void reprintTicket();
    // The table's tickets not printed yet, read again.
    void refreshKitchen();

signals:
    // The running orders changed: the screen re-reads its lines and its list of tables.
    void ordersChanged();
    void panelClosed();
    // New tickets wait to be sent.
    void kitchenTicketsMade();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildContent();
    QGridLayout *buildFields(QWidget *content);
    QGridLayout *buildFigures(QWidget *content);
    QGridLayout *buildCommands(QWidget *content);
    QLineEdit *addBox(QGridLayout *layout,
                      const QString &name,
                      const QString &caption,
                      int row,
                      int column,
                      int widthInCharacters);
    void startFromTablesOwnState();
    void showOrder(const TableOrder &order);
    void recompute();
    void recomputeTotal();
    void showNoFigures();
    void fillAmounts(const BillRules::PanelFigures &figures);
    void accountChosen();
    void creditClicked();
    bool applyGuestLookup();
    void tableChangeDecided();
    OrderEdit currentEdit() const;
    BillBoxes billBoxes() const;
    bool personsAreValid();
    // False when the tickets could not be made (the cashier was told why).
    bool makeTickets(bool sayWhenNothingChanged);
    void orderChangedElsewhere(OrderBook::OrderState state, const QString &whatHappened);
    QWidget *fieldWidget(int field) const;

    QSqlDatabase m_db;
    qint64 m_tableCode = 0;
    QString m_tableName;
    TableOrder m_shown; // the table's values as last read (its lines are in m_lines)
    bool m_settingFigures = false;
    bool m_decidingTableChange = false;

    OrderLinesModel *m_lines = nullptr;
    LineGrid *m_grid = nullptr;
    QLineEdit *m_persons = nullptr;
    QLineEdit *m_billNumber = nullptr;
    QString m_proposedBillNumber; // the number the program proposed for this bill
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
    KitchenBar *m_kitchenBar = nullptr;
};
