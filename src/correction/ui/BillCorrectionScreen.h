#pragma once

#include "BillCorrection.h"
#include "DrillDownTarget.h"
#include "RecordEditor.h"

#include <functional>

class LineGrid;
class OrderLinesModel;
class QComboBox;
class QGridLayout;
class QLineEdit;

// Bill Correction (frmBill): the saved bills one at a time, in bill-number order, on the shared
// record editor over the snapshot of one row per bill (BillSnapshot). The header in the boxes,
// the lines in the line grid (DataGrid1, editable in edit mode), the discount, tax and amount
// worked out from them by the bill amount rules. Edit (with its guards), Update, Cancel, the
// bill's Delete, the line's Delete (cmdDelRow) and Print Bill; BillCorrection does the work.
class BillCorrectionScreen : public RecordEditor, public DrillDownTarget
{
    Q_OBJECT
    Q_INTERFACES(DrillDownTarget)
public:
    explicit BillCorrectionScreen(const QSqlDatabase &db, QWidget *parent = nullptr);

    // Another bill from a report while the screen is open; refused during an edit.
    void showDrillDown(qint64 billNo) override;

    LineGrid *grid() const { return m_grid; }
    OrderLinesModel *lines() const { return m_lines; }

    // The commands, as their buttons and keys run them.
    void editRecord() override;
    void updateRecord() override;
    void cancelEdit() override;
    void deleteRecord() override;
    void refreshRecords() override;
    void searchRecords() override;
    void deleteLine(); // cmdDelRow
    void printBill();  // BtnEnh2

    QSize sizeHint() const override { return {980, 560}; }

protected:
    void afterToggleEditButtons(bool browse) override;
    QString fieldText(const BoundField &field, const QVariant &value) const override;
    QWidget *editFocusWidget() const override;
    QWidget *resizeFocusWidget() const override;
    bool screenKey(QKeyEvent *event) override;
    void recordShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (BillCorrectionScreen.cpp)
    void buildHeader(const QSqlDatabase &db);
    void buildLines();
    QLineEdit *addFigure(QGridLayout *layout,
                         const QString &name,
                         const QString &caption,
                         int column);
    void addCommands();
    void setLinesTabOrder();
    bool bringSnapshotUpToDate();
    void loadCatalogue();
    void recompute();

    // The commands (BillCorrectionCommands.cpp)
    bool isSuperUser() const;
    qint64 shownBillNo() const;
    void goToBill(qint64 billNo);
    void showStoredBill();
    void leaveRemovedBill();
    BillEdit currentEdit() const;
    void showRefusal(const BillRefusal &refusal);
    bool runCorrection(const std::function<void()> &command) const;

    QSqlDatabase m_db;
    BillCorrection m_correction;
    StoredBill m_base; // the bill as the edit found it
    OrderLinesModel *m_lines = nullptr;
    LineGrid *m_grid = nullptr;
    QComboBox *m_table = nullptr;
    QComboBox *m_customer = nullptr;
    QLineEdit *m_tax = nullptr;
    QLineEdit *m_discountAmount = nullptr;
    QLineEdit *m_total = nullptr;
    QHBoxLayout *m_linesRow = nullptr;
};
