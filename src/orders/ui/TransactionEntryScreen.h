#pragma once

#include "RecordEditor.h"

#include <memory>

class KitchenQueue;
class OrderLineWriter;
class OrderPanel;
class QSqlQueryModel;
class QTableView;

// Transaction Entries (frmTrans), where the cashier keeps the running order of every table all
// evening: a line editor over the order lines (bill1) on the shared record editor, the list of
// occupied tables (DataGrid2) with their kitchen tickets not printed yet, and the order panel
// that opens on a table of that list (F9 sends its changes to the kitchen).
class TransactionEntryScreen : public RecordEditor
{
    Q_OBJECT
public:
    explicit TransactionEntryScreen(const QSqlDatabase &db, QWidget *parent = nullptr);

    OrderPanel *orderPanel() const { return m_panel; }
    QTableView *tableList() const { return m_tables; }

    // Opens the order panel on the table of the list's current row.
    void openSelectedTable();

    // Update of the line editor: a table's first line is saved and the table opened (persons,
    // opening time) in one transaction, the persons asked before anything is written.
    void updateRecord() override;
    void deleteRecord() override;
    void refreshRecords() override;
    // A line being added or edited, and an order open on the panel.
    QString unfinishedWork() const override;
    // Room for the order panel beside the line editor from the start.
    QSize sizeHint() const override { return {1180, 640}; }

protected:
    void beforeAddNew() override;
    void prepareNewRecord(const QVariant &proposedCode) override;
    QWidget *editFocusWidget() const override;
    FieldInput fieldInput(const BoundField &field, const QString &text) const override;
    void afterWrite(bool added) override;
    // Resizing does nothing: the focus and a cell being typed stay where they are.
    QWidget *resizeFocusWidget() const override { return nullptr; }
    bool screenKey(QKeyEvent *event) override;
    bool movementKeysApply(QWidget *target) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Back to browsing, the lines catch up with what other counters did meanwhile.
    void afterToggleEditButtons(bool browse) override;

private:
    void buildTableList();
    void requeryTables();
    void reloadAfterOrdersChanged();
    void followOtherCounters();
    bool roomTakesLines() const;
    bool lineIsComplete() const;
    std::optional<qint64> askPersons() const;
    void saveFirstLine(qint64 persons);
    void checkQuantity(const QString &text);
    bool insidePanelOrList(QWidget *widget) const;

    QSqlDatabase m_db;
    QSqlQueryModel *m_occupied = nullptr;
    QTableView *m_tables = nullptr;
    OrderPanel *m_panel = nullptr;
    KitchenQueue *m_kitchen = nullptr;
    QComboBox *m_tableBox = nullptr;
    QComboBox *m_itemBox = nullptr;
    std::shared_ptr<OrderLineWriter> m_lineWriter;
    QString m_tableForNewLine;
    bool m_linesBehind = false; // other counters changed lines while one was being typed
    bool m_shown = false;
};
