/*
 * Keeps tmpbill, one header row per bill number copied from bill, in step with bill through
 * triggers. Changes to bill note the bill numbers they touch in tmpbillchanged, and bringUpToDate
 * recopies only those bills. It rebuilds everything when any table, index or trigger of the upkeep
 * is missing. tmpbillblocks counts the snapshot rows in each block of bill numbers, so that
 * billsBelow can give a row's position for RecordCursor browsing. refreshBill brings one bill's
 * row up to date after a write. Bill numbers whose lines disagree on the header break the unique
 * index tmpbno, and bringUpToDate returns them as a Conflict.
 */
#include "BillSnapshot.h"

#include "BillHeader.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

// Used for the copy, the update trigger's column list, refreshBill and browsing; its order must
// match the values BillHeader gives, billno first.
const QString headerColumns = BillHeader::columns();

// The snapshot's own declaration, so that its boxes know a date and the texts' sizes.
TableDefinition snapshotTable()
{
    using C = ColumnDefinition;
    return {QStringLiteral("tmpbill"),
            {C::whole(QStringLiteral("billno")),
             C::date(QStringLiteral("bdate")),
             C::whole(QStringLiteral("persons")),
             C::whole(QStringLiteral("tabno")),
             C::whole(QStringLiteral("customer")),
             C::money(QStringLiteral("discper")),
             C::money(QStringLiteral("addper")),
             C::time(QStringLiteral("btime")),
             C::text(QStringLiteral("ttime"), 20),
             C::text(QStringLiteral("ref1"), 50),
             C::text(QStringLiteral("KOTNo"), 50),
             C::whole(QStringLiteral("PostedStayra"))}};
}

// Not the engine's row key: a bill number of another type must never make a bill's write fail.
const QString changeTable = QStringLiteral(
    "CREATE TABLE tmpbillchanged (billno INTEGER NOT NULL UNIQUE)");

// The number of bills in each block of 4096 bill numbers, kept by triggers on tmpbill: a bill's
// place among millions is then the sum of a few thousand blocks and a count within its own,
// where counting the index up to it would take as long as there are bills before it.
constexpr qint64 blockSize = 4096;
// The SQL integer division truncates toward zero, like firstOfBlock's arithmetic: bill 5000 falls
// in block 1, and both -5 and 5 fall in block 0.
const QString blockOf = QStringLiteral("%1.billno / 4096");
const QString countTable = QStringLiteral(
    "CREATE TABLE tmpbillblocks (block INTEGER NOT NULL PRIMARY KEY, bills INTEGER NOT NULL)");

// The lowest bill number of a block: the division truncates, so block 0 reaches below zero.
qint64 firstOfBlock(qint64 block)
{
    // Block 2 starts at 8192, block 0 at -4095, and block -1 at -8191, since -8191 / 4096
    // truncates to -1.
    if (block > 0)
        return block * blockSize;
    return block * blockSize - (blockSize - 1);
}

QString countIn(const char *row)
{
    // The block's row is created at zero if it is missing, then raised by one, so each block keeps
    // a single row whether or not it existed.
    return QStringLiteral("INSERT INTO tmpbillblocks (block, bills) VALUES (%1, 0) ON CONFLICT DO "
                          "NOTHING; UPDATE tmpbillblocks SET bills = bills + 1 WHERE block = %1;")
        .arg(blockOf.arg(QLatin1String(row)));
}

QString countOut(const char *row)
{
    // A block brought down to zero keeps its row; it adds nothing to the sums.
    return QStringLiteral("UPDATE tmpbillblocks SET bills = bills - 1 WHERE block = %1;")
        .arg(blockOf.arg(QLatin1String(row)));
}

QString noteChange(const char *row)
{
    // One statement may touch many lines of one bill, all with the same number, so a repeat is
    // ignored rather than failing on the UNIQUE column. Lines with no number are not noted.
    return QStringLiteral("INSERT INTO tmpbillchanged (billno) SELECT %1.billno WHERE %1.billno "
                          "IS NOT NULL ON CONFLICT DO NOTHING;")
        .arg(QLatin1String(row));
}

// Only a change of a header column can change a bill's snapshot row: the export's posted mark
// and the amounts written by other commands leave it as it is.
struct Trigger
{
    QString name;
    QString event;
    QString table;
    QString body;
};

const QList<Trigger> &triggers()
{
    const QString bill = QStringLiteral("bill");
    const QString tmpbill = QStringLiteral("tmpbill");
    // Built once. An update of bill notes both the old and the new number, so moving lines to
    // another number refreshes both bills. The tmpbill triggers keep tmpbillblocks counted, and a
    // change of billno moves the count between blocks.
    static const QList<Trigger> list{{QStringLiteral("tmpbill_bill_inserted"),
                                      QStringLiteral("AFTER INSERT"),
                                      bill,
                                      noteChange("new")},
                                     {QStringLiteral("tmpbill_bill_deleted"),
                                      QStringLiteral("AFTER DELETE"),
                                      bill,
                                      noteChange("old")},
                                     {QStringLiteral("tmpbill_bill_updated"),
                                      QStringLiteral("AFTER UPDATE OF ") + headerColumns,
                                      bill,
                                      noteChange("old") + u' ' + noteChange("new")},
                                     {QStringLiteral("tmpbill_counted"),
                                      QStringLiteral("AFTER INSERT"),
                                      tmpbill,
                                      countIn("new")},
                                     {QStringLiteral("tmpbill_uncounted"),
                                      QStringLiteral("AFTER DELETE"),
                                      tmpbill,
                                      countOut("old")},
                                     {QStringLiteral("tmpbill_recounted"),
                                      QStringLiteral("AFTER UPDATE OF billno"),
                                      tmpbill,
                                      countOut("old") + u' ' + countIn("new")}};
    return list;
}

const QStringList upkeepTables = {QStringLiteral("tmpbill"),
                                  QStringLiteral("tmpbillchanged"),
                                  QStringLiteral("tmpbillblocks")};
QStringList upkeepNames()
{
    // isKept wants every upkeep table, the index tmpbno and all six triggers; lacking any one
    // means a rebuild.
    QStringList names = upkeepTables + QStringList{QStringLiteral("tmpbno")};
    for (const Trigger &trigger : triggers())
        names << trigger.name;
    return names;
}

QString copyHeaders(const QString &where)
{
    // DISTINCT folds the lines of a bill that agree on every header column into one row. Lines
    // that differ give two rows under one number, which the unique index then refuses. Lines are
    // inserted in number order.
    return QStringLiteral("INSERT INTO tmpbill (%1) SELECT DISTINCT %1 FROM bill WHERE %2 "
                          "ORDER BY billno")
        .arg(headerColumns, where);
}

const QString changedBills = QStringLiteral("billno IN (SELECT billno FROM tmpbillchanged)");

QString describe(const QList<qint64> &numbers)
{
    // At most ten numbers are named: with 12, the text lists the first ten and adds "and 2 more";
    // with one, the verb is "holds".
    constexpr int named = 10;
    QStringList texts;
    for (qsizetype i = 0; i < numbers.size() && i < named; ++i)
        texts << QString::number(numbers.at(i));
    QString list = texts.join(QLatin1String(", "));
    if (numbers.size() > named)
        list += QStringLiteral(" and %1 more").arg(numbers.size() - named);
    return QStringLiteral("Duplicate values in the bill index tmpbno: Bill No. %1 %2 lines with "
                          "different bill details (two bills under one number, or lines that "
                          "differ in date, time, table, persons, account, percentages, "
                          "reference, KOT No. or posted mark).")
        .arg(list, numbers.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold"));
}

} // namespace

BillSnapshot::BillSnapshot(const QSqlDatabase &db)
    : m_db(db)
{}

bool BillSnapshot::isKept() const
{
    // Names from tables, indexes and triggers are pooled, since upkeepNames mixes all three kinds.
    const QStringList present = SqlDialect::objectNames(m_db, QStringLiteral("table"))
                                + SqlDialect::objectNames(m_db, QStringLiteral("index"))
                                + SqlDialect::objectNames(m_db, QStringLiteral("trigger"));
    const QStringList wanted = upkeepNames();
    return std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString &name) {
        return present.contains(name);
    });
}

std::optional<BillSnapshot::Conflict> BillSnapshot::bringUpToDate()
{
    // Read once before the attempt, so that the conflict search below looks at the same scope that
    // failed: only the changed bills, or all of them after a rebuild.
    const bool kept = isKept();
    try {
        if (kept)
            applyChanges();
        else
            rebuild();
    } catch (const DbError &error) {
        // The transaction is rolled back: nothing changed. A header told twice is the user's
        // to repair; anything else is a failure like any other.
        const QList<qint64> numbers = conflictingBills(kept);
        // When no number holds two headers, the failure had some other cause and the original
        // error is rethrown.
        if (numbers.isEmpty())
            throw;
        // The engine's error number is kept, with a message that names the bills.
        return Conflict{DbError(error.number(), describe(numbers)), numbers};
    }
    return std::nullopt;
}

void BillSnapshot::rebuild()
{
    // Everything runs in one transaction. The triggers are dropped first because bill itself
    // stays, and its triggers would write to the tables being dropped; they are created again only
    // at the end.
    TransactionGuard transaction(m_db);
    const SqlDialect::Engine engine = SqlDialect::engineOf(m_db);
    for (const Trigger &trigger : triggers()) {
        for (const QString &statement : SqlDialect::dropTrigger(engine, trigger.name, trigger.table))
            Sql::exec(m_db, statement);
    }
    for (const QString &name : upkeepTables)
        Sql::exec(m_db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
    Sql::exec(m_db, SqlDialect::createTable(engine, snapshotTable()));
    // Lines with no bill number are left out. The copy comes before the unique index, so duplicate
    // headers show up when the index is created.
    Sql::exec(m_db, copyHeaders(QStringLiteral("billno IS NOT NULL")));
    Sql::exec(m_db, QStringLiteral("CREATE UNIQUE INDEX tmpbno ON tmpbill (billno)"));
    Sql::exec(m_db, changeTable);
    // Counted at once here; the triggers made below count every later change.
    Sql::exec(m_db, countTable);
    // Each block's row is filled from one grouped count over the new copy; the triggers, made
    // later, do not count these rows again.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO tmpbillblocks (block, bills) SELECT %1, count(*) FROM "
                             "tmpbill GROUP BY %1")
                  .arg(blockOf.arg(QStringLiteral("tmpbill"))));
    for (const Trigger &trigger : triggers()) {
        for (const QString &statement : SqlDialect::createTrigger(engine,
                                                                  trigger.name,
                                                                  trigger.event,
                                                                  trigger.table,
                                                                  trigger.body))
            Sql::exec(m_db, statement);
    }
    transaction.commit();
}

void BillSnapshot::applyChanges()
{
    // Asked before the write lock is taken: most openings find nothing to do.
    if (!Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM tmpbillchanged LIMIT 1")).isValid())
        return;
    TransactionGuard transaction(m_db);
    // Deleting and recopying the noted bills also drops a bill whose lines are all gone. The
    // tmpbill triggers adjust the block counts for both steps.
    Sql::exec(m_db, QStringLiteral("DELETE FROM tmpbill WHERE ") + changedBills);
    Sql::exec(m_db, copyHeaders(changedBills));
    // Clearing the list in the same transaction means a failed recopy leaves the notes in place
    // for the next opening.
    Sql::exec(m_db, QStringLiteral("DELETE FROM tmpbillchanged"));
    transaction.commit();
}

QList<qint64> BillSnapshot::conflictingBills(bool changedOnly) const
{
    return changedOnly ? BillHeader::numbersWithSeveralHeaders(m_db, changedBills)
                       : BillHeader::numbersWithSeveralHeaders(m_db);
}

void BillSnapshot::refreshBill(qint64 billNo)
{
    // Without its upkeep the snapshot is rebuilt whole at the next opening anyway.
    if (!isKept())
        return;
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("SELECT DISTINCT %1 FROM bill WHERE billno = ?")
                                    .arg(headerColumns),
                                {billNo});
    QList<BillHeader> headers;
    // At most two header rows are read: two are enough to show a conflict, and the bill's row and
    // its note are then left as they are, so the next bringUpToDate reports it.
    while (headers.size() < 2 && query.next())
        headers << BillHeader::fromRow(query);
    if (headers.size() > 1)
        return;
    if (headers.isEmpty()) {
        // No line is left under the number, so its snapshot row goes.
        Sql::exec(m_db, QStringLiteral("DELETE FROM tmpbill WHERE billno = ?"), {billNo});
    } else {
        // Updated in place, so that the row keeps its place in an open record set.
        QVariantList values = headers.constFirst().values().mid(1);
        values << billNo;
        const bool updated = Sql::exec(m_db,
                                       QStringLiteral(
                                           "UPDATE tmpbill SET bdate = ?, persons = ?, tabno = ?, "
                                           "customer = ?, discper = ?, addper = ?, btime = ?, "
                                           "ttime = ?, ref1 = ?, KOTNo = ?, PostedStayra = ? "
                                           "WHERE billno = ?"),
                                       values)
                                 .numRowsAffected()
                             > 0;
        // No row was updated, so the bill is new to the snapshot and all twelve values are
        // inserted.
        if (!updated)
            Sql::exec(m_db,
                      QStringLiteral("INSERT INTO tmpbill (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?)")
                          .arg(headerColumns),
                      headers.constFirst().values());
    }
    // The row is now current, so the note is cleared and the next opening does not copy this bill
    // again.
    Sql::exec(m_db, QStringLiteral("DELETE FROM tmpbillchanged WHERE billno = ?"), {billNo});
}

RecordCursor::Query BillSnapshot::browseQuery()
{
    RecordCursor::Query query;
    query.table = QStringLiteral("tmpbill");
    query.key = QStringLiteral("billno"); // unique in the snapshot: tmpbno
    query.columns = headerColumns;
    query.keyWindow = 32;
    query.countBelow = &BillSnapshot::billsBelow;
    return query;
}

qint64 BillSnapshot::billsBelow(const QSqlDatabase &db, std::optional<qint64> billNo)
{
    if (!billNo)
        return Sql::scalar(db, QStringLiteral("SELECT coalesce(sum(bills), 0) FROM tmpbillblocks"))
            .toLongLong();
    // With billNo 10000, block 2 is used: every block below 2 is summed, including negative
    // blocks, and the rows from 8192 up to 9999 are counted one by one.
    const qint64 block = *billNo / blockSize;
    return Sql::scalar(db,
                       QStringLiteral(
                           "SELECT coalesce(sum(bills), 0) FROM tmpbillblocks WHERE block < ?"),
                       {block})
               .toLongLong()
           + Sql::scalar(db,
                         QStringLiteral(
                             "SELECT count(*) FROM tmpbill WHERE billno >= ? AND billno < ?"),
                         {firstOfBlock(block), *billNo})
                 .toLongLong();
}

bool BillSnapshot::holds(qint64 billNo) const
{
    // A row exists only when scalar returns a valid value; no row gives an invalid one.
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM tmpbill WHERE billno = ?"), {billNo})
        .isValid();
}
