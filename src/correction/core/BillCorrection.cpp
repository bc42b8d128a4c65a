/*
 * Reads, corrects and deletes a stored bill's rows in the bill table. startEdit reads the bill
 * within a transaction and keeps a copy before correction. update later compares the rows read
 * then (base) with those stored now, inside a new transaction. Only when they match, and the
 * screen's lines are exactly the stored ones, does it re-price each line from the item master and
 * rewrite the bill through BillStore. Every path that commits refreshes BillSnapshot for the bill
 * first, and each change is stamped with the user, date and time.
 */
#include "BillCorrection.h"

#include "BillRules.h"
#include "BillSnapshot.h"
#include "BillStore.h"
#include "Clock.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QSet>
#include <QSqlRecord>

namespace {

// Converted through a double, so a stored value is taken as the double the driver returns.
Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

// Column positions follow the SELECT in lines(): 0 bcode, 1 item, 2 iname, 3 stax, 4 qty, 5 rate,
// 6 amount, 7 amount1, 8 KOTNo.
OrderLine lineOf(const QSqlQuery &row)
{
    OrderLine line;
    line.lineCode = row.value(0).toLongLong();
    line.itemCode = row.value(1).toLongLong();
    // A line whose item left the item master still shows, so that it is seen and mended.
    line.itemName = row.value(2).isNull()
                        ? QStringLiteral("Item %1 (not in the item master)").arg(*line.itemCode)
                        : row.value(2).toString();
    const Money amount = money(row.value(6));
    const Money amount1 = money(row.value(7));
    // Shown in the column it was stored in; a line of no amount goes by its item's class.
    line.taxable = !amount1.isZero() || (amount.isZero() && row.value(3).toLongLong() != 0);
    line.quantity = money(row.value(4));
    line.rate = money(row.value(5));
    line.amount = line.taxable ? amount1 : amount;
    line.kotNo = row.value(8).toString();
    return line;
}

BillCorrection::UpdateOutcome refused(const BillRefusal &refusal)
{
    BillCorrection::UpdateOutcome outcome;
    outcome.refusal = refusal;
    return outcome;
}

} // namespace

BillCorrection::BillCorrection(const QSqlDatabase &db, const QString &userId)
    : m_db(db)
    , m_userId(userId)
{}

AuditStamp BillCorrection::stamp() const
{
    return {m_userId,
            Clock::today().toString(Qt::ISODate),
            Clock::time().toString(QStringLiteral("HH:mm:ss"))};
}

QList<OrderLine> BillCorrection::lines(qint64 billNo) const
{
    // The LEFT JOIN keeps lines whose item left itmmast, with a null name and stax; ordering by
    // bcode gives the lines in code order.
    QSqlQuery rows = Sql::exec(m_db,
                               QStringLiteral("SELECT bill.bcode, bill.item, itmmast.iname, "
                                              "itmmast.stax, bill.qty, bill.rate, bill.amount, "
                                              "bill.amount1, bill.KOTNo FROM bill LEFT JOIN "
                                              "itmmast ON bill.item = itmmast.icode "
                                              "WHERE bill.billno = ? ORDER BY bill.bcode"),
                               {billNo});
    QList<OrderLine> lines;
    while (rows.next())
        lines << lineOf(rows);
    return lines;
}

StoredBill BillCorrection::read(qint64 billNo) const
{
    StoredBill bill;
    // Column 0 is bcode, which update and deleteLine read with constFirst; the header columns
    // start at 1, and the full row follows for comparison.
    QSqlQuery rows = Sql::exec(m_db,
                               QStringLiteral("SELECT bcode, %1, * FROM bill WHERE billno = ? "
                                              "ORDER BY bcode")
                                   .arg(BillHeader::columns()),
                               {billNo});
    while (rows.next()) {
        // The header is taken from the first row only; every row's full values are kept, so that
        // update can compare rows column by column.
        if (bill.rows.isEmpty())
            bill.header = BillHeader::fromRow(rows, 1);
        QVariantList values;
        for (int column = 0; column < rows.record().count(); ++column)
            values << rows.value(column);
        bill.rows << values;
    }
    bill.lines = lines(billNo);
    return bill;
}

StoredBill BillCorrection::startEdit(qint64 billNo)
{
    TransactionGuard transaction(m_db);
    const StoredBill bill = read(billNo);
    // No rows means the bill was deleted elsewhere: nothing is copied, and the empty bill is
    // returned.
    if (bill.isEmpty()) {
        BillSnapshot(m_db).refreshBill(billNo); // deleted elsewhere: it leaves the snapshot
        transaction.commit();
        return bill;
    }
    // The copy is kept inside the same transaction as the read, before the cashier changes
    // anything.
    BillStore(m_db).copyBeforeCorrection(billNo, stamp());
    // The edit starts from the bill as stored, which another counter may have changed since
    // the snapshot was taken.
    BillSnapshot(m_db).refreshBill(billNo);
    transaction.commit();
    return bill;
}

// Items are appended in the order of bill.lines, so write pairs them by index. The first line
// whose item is gone stops the loop with a refusal pointing at that line's row, leaving items only
// partly filled.
std::optional<BillRefusal> BillCorrection::price(const CorrectedBill &bill,
                                                 QList<CatalogueItem> &items) const
{
    for (const CorrectedBill::Line &line : bill.lines) {
        QSqlQuery item = Sql::exec(m_db,
                                   QStringLiteral(
                                       "SELECT iname, rate, stax FROM itmmast WHERE icode = ?"),
                                   {line.itemCode});
        if (!item.next())
            return BillRefusal{QStringLiteral("%1 (line %2) is not in the item master any more: "
                                              "choose another item for the line.")
                                   .arg(line.itemName)
                                   .arg(line.row),
                               BillField::Lines,
                               line.row};
        items.append({line.itemCode,
                      item.value(0).toString(),
                      money(item.value(1)),
                      item.value(2).toLongLong() != 0});
    }
    return std::nullopt;
}

void BillCorrection::write(const CorrectedBill &bill,
                           const QList<CatalogueItem> &items,
                           const BillSettings &settings)
{
    const BillRules rules(settings);
    const BillHeader &header = bill.header;
    Money nonTaxable;
    Money taxable;
    // Amounts use the item's current rate. Lines of 2 × 50 taxable and 1 × 30 non-taxable give
    // taxable 100 and nonTaxable 30; their tax base and the persons decide whether the whole bill
    // is taxed.
    for (qsizetype i = 0; i < bill.lines.size(); ++i)
        (items.at(i).taxable ? taxable : nonTaxable) += bill.lines.at(i).quantity.times(
            items.at(i).rate);
    const bool taxed = rules.isTaxed(rules.taxBase(nonTaxable, taxable), header.persons);

    QList<BillStore::Line> lines;
    // Each line is stored at the current master rate, with its amounts worked out by BillRules
    // from the header's discount and add-on percentages and the bill-wide taxed flag.
    for (qsizetype i = 0; i < bill.lines.size(); ++i) {
        const CorrectedBill::Line &line = bill.lines.at(i);
        const CatalogueItem &item = items.at(i);
        lines.append({line.lineCode,
                      item.code,
                      line.quantity,
                      item.rate,
                      rules.row(line.quantity,
                                item.rate,
                                item.taxable,
                                header.discountPercent,
                                header.addOnPercent,
                                taxed)});
    }
    BillStore(m_db).rewrite(header, lines);
}

BillCorrection::UpdateOutcome BillCorrection::update(const CorrectedBill &bill,
                                                     const StoredBill &base,
                                                     const BillSettings &settings)
{
    const qint64 billNo = bill.header.billNo;
    TransactionGuard transaction(m_db);
    UpdateOutcome outcome;
    // Tested inside the transaction: no other counter writes between the test and the update.
    if (read(billNo).rows != base.rows) {
        // Nothing of the correction is written; the snapshot shows the bill as it is now.
        BillSnapshot(m_db).refreshBill(billNo);
        transaction.commit();
        outcome.changedElsewhere = true;
        return outcome;
    }
    // Every stored line of the bill is on the screen, and nothing else is taken for one.
    QSet<qint64> storedLines;
    for (const QVariantList &row : base.rows)
        storedLines.insert(row.constFirst().toLongLong());
    QSet<qint64> shownLines;
    for (const CorrectedBill::Line &line : bill.lines) {
        if (line.lineCode != 0)
            shownLines.insert(line.lineCode);
    }
    if (shownLines != storedLines)
        throw DbError(0,
                      QStringLiteral("The lines of Bill No. %1 on the screen are not those "
                                     "stored; nothing was saved.")
                          .arg(billNo));
    QList<CatalogueItem> items;
    // A refusal returns before anything is written, and the transaction is not committed.
    if (const std::optional<BillRefusal> refusal = price(bill, items))
        return refused(*refusal);
    write(bill, items, settings);
    BillSnapshot(m_db).refreshBill(billNo);
    transaction.commit();
    outcome.stored = true;
    return outcome;
}

BillCorrection::LineDeletion BillCorrection::deleteLine(StoredBill &base, qint64 lineCode)
{
    const qint64 billNo = base.header.billNo;
    TransactionGuard transaction(m_db);
    const QVariantList where = {lineCode, billNo};
    // Gone when the line no longer belongs to this bill, for example because it was deleted
    // elsewhere.
    if (!Sql::scalar(m_db,
                     QStringLiteral("SELECT 1 FROM bill WHERE bcode = ? AND billno = ?"),
                     where)
             .isValid())
        return LineDeletion::Gone;
    // Fewer than two rows means this is the bill's only line, and it is not deleted.
    if (Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM bill WHERE billno = ?"), {billNo})
            .toLongLong()
        < 2)
        return LineDeletion::LastLine;
    BillStore(m_db).deleteLine(lineCode, billNo, stamp());
    BillSnapshot(m_db).refreshBill(billNo);
    transaction.commit();

    // The in-memory base loses the row only after the commit, so a later update compares against
    // the bill without it.
    base.rows.removeIf(
        [lineCode](const QVariantList &row) { return row.constFirst().toLongLong() == lineCode; });
    base.lines.removeIf([lineCode](const OrderLine &line) { return line.lineCode == lineCode; });
    return LineDeletion::Deleted;
}

BillCorrection::BillDeletion BillCorrection::deleteBill(qint64 billNo)
{
    TransactionGuard transaction(m_db);
    // max() over no rows is null, so null means the bill is gone; coalesce makes rows without a
    // value count as not posted.
    const QVariant posted = Sql::scalar(m_db,
                                        QStringLiteral("SELECT max(coalesce(PostedStayra, 0)) "
                                                       "FROM bill WHERE billno = ?"),
                                        {billNo});
    if (posted.isNull()) {
        BillSnapshot(m_db).refreshBill(billNo);
        transaction.commit();
        return BillDeletion::Gone;
    }
    // Read again here: the hotel may have taken the bill over since it was shown.
    if (posted.toLongLong() != 0)
        return BillDeletion::Posted;
    // Reached only when no row of the bill is posted; the deletion is stamped like the other
    // changes.
    BillStore(m_db).deleteBill(billNo, stamp());
    BillSnapshot(m_db).refreshBill(billNo);
    transaction.commit();
    return BillDeletion::Deleted;
}
