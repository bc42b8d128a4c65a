#pragma once

#include "BillEdit.h"
#include "BillEditCheck.h"
#include "BillSettings.h"
#include "BillStore.h"

#include <QSqlDatabase>
#include <QString>

// The corrections of a stored bill, each one transaction with its audit copy: the modibill copy
// when an edit starts (it stays, whatever the edit comes to), Update re-pricing the whole bill
// with its tax, and the deletion of a line or of the bill with its delbill copy. The copies are
// stamped with the user and the date and time of the change. Every method throws DbError; a
// failure leaves the bill, its audit rows and the snapshot as they were.
//
// Several counters may share the data file: Update writes only when the bill is still stored as
// the edit found it.
class BillCorrection
{
public:
    struct UpdateOutcome
    {
        bool stored = false;
        std::optional<BillRefusal> refusal; // nothing was written
        bool changedElsewhere = false;      // nothing was written: the bill is not as it was
    };
    enum class LineDeletion { Deleted, LastLine, Gone };
    enum class BillDeletion { Deleted, Posted, Gone };

    BillCorrection(const QSqlDatabase &db, const QString &userId);

    // The lines of a bill for the grid, as stored (rate and amounts), every line, also one whose
    // item is no longer in the item master.
    QList<OrderLine> lines(qint64 billNo) const;
    // The bill as stored now; empty when no line is.
    StoredBill read(qint64 billNo) const;

    // An edit begins: the modibill copy of every line and the snapshot's row set from the bill,
    // together. Returns the bill as stored, which the edit starts from; empty (and nothing
    // written) when no line is stored under the number.
    StoredBill startEdit(qint64 billNo);

    // Stores the correction: every line at its item's current master rate and tax class, the
    // discount and add-on shares from the header's percentages, the tax of the whole bill by the
    // bill amount rules, the posted mark cleared; new lines inserted with ref empty. The snapshot
    // row follows. bill is the edit as BillEditCheck read it; base is what startEdit() returned,
    // less the lines deleted since. Refused when an item is gone from the item master.
    UpdateOutcome update(const CorrectedBill &bill,
                         const StoredBill &base,
                         const BillSettings &settings);

    // One line with its delbill copy; it leaves base too. A bill's last line is not deleted
    // alone: the bill is.
    LineDeletion deleteLine(StoredBill &base, qint64 lineCode);
    // The whole bill with its delbill copy, and its snapshot row. A posted bill stays.
    BillDeletion deleteBill(qint64 billNo);

private:
    AuditStamp stamp() const;
    std::optional<BillRefusal> price(const CorrectedBill &bill, QList<CatalogueItem> &items) const;
    void write(const CorrectedBill &bill,
               const QList<CatalogueItem> &items,
               const BillSettings &settings);

    QSqlDatabase m_db;
    QString m_userId;
};
