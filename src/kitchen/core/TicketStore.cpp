/*
 * Reads and updates the kot table of kitchen tickets and their kotline rows. Every read goes
 * through select, which fetches the ticket rows joined with their station and then, ticket by
 * ticket, each ticket's lines. A ticket's status goes from 0 (waiting) to 2 (being sent) through
 * claim, then to 1 through markPrinted or back to 0 through markFailed. A ticket left at 2 for
 * longer than AbandonedAfterSeconds can be claimed again. reprint copies a ticket and its lines
 * into a new waiting row, with the reprint flag set, inside one transaction.
 */
#include "TicketStore.h"

#include "Sql.h"
#include "TransactionGuard.h"

#include <QSqlQuery>

namespace {

// Columns 0 to 15, in the order ticketOf reads them. The left join keeps a ticket whose station
// row is gone, giving it an empty name, an empty printer and 80 mm paper. The text ends with a
// space so that a WHERE clause can be appended directly.
const QString ticketColumns = QStringLiteral(
    "SELECT kot.kotid, kot.kotno, kot.tabno, kot.tname, kot.station, "
    "coalesce(station.sname, ''), coalesce(station.printer, ''), coalesce(station.paper, 80), "
    "kot.persons, kot.cashier, kot.kdate, kot.ktime, kot.reprint, kot.status, kot.tries, "
    "coalesce(kot.error, '') FROM kot LEFT JOIN station ON kot.station = station.scode ");

// Reads one row of ticketColumns by position, so the column order must change in both places
// together. Date and time are parsed as ISO date and HH:mm:ss text, the formats reprint writes.
// Text that does not parse gives an invalid QDate or QTime.
KitchenTicket ticketOf(const QSqlQuery &row)
{
    KitchenTicket ticket;
    ticket.id = row.value(0).toLongLong();
    ticket.number = row.value(1).toLongLong();
    ticket.tableCode = row.value(2).toLongLong();
    ticket.tableName = row.value(3).toString();
    ticket.stationCode = row.value(4).toLongLong();
    ticket.stationName = row.value(5).toString();
    // Trimmed, so a printer stored with surrounding spaces comes out without them, and spaces
    // alone become empty.
    ticket.printer = row.value(6).toString().trimmed();
    ticket.paperMillimetres = row.value(7).toInt();
    ticket.persons = row.value(8).toLongLong();
    ticket.cashier = row.value(9).toString();
    ticket.date = QDate::fromString(Sql::plainValue(row.value(10)).toString(), Qt::ISODate);
    ticket.time = QTime::fromString(Sql::plainValue(row.value(11)).toString(),
                                    QStringLiteral("HH:mm:ss"));
    // Flags are stored as integers and any nonzero value counts as true. Only status 1 reads as
    // printed, so a ticket being sent (2) has printed false.
    ticket.reprint = row.value(12).toInt() != 0;
    ticket.printed = row.value(13).toInt() != 0;
    ticket.tries = row.value(14).toInt();
    ticket.error = row.value(15).toString();
    return ticket;
}

} // namespace

TicketStore::TicketStore(const QSqlDatabase &db)
    : m_db(db)
{}

// The ticket query is read to the end before any line query runs, and each ticket then costs one
// more query for its lines, taken in klid order. No matching ticket means no line queries and an
// empty list.
QList<KitchenTicket> TicketStore::select(const QString &where, const QVariantList &values) const
{
    QList<KitchenTicket> tickets;
    QSqlQuery rows = Sql::exec(m_db, ticketColumns + where, values);
    while (rows.next())
        tickets.append(ticketOf(rows));
    for (KitchenTicket &ticket : tickets) {
        QSqlQuery lines = Sql::exec(m_db,
                                    QStringLiteral("SELECT item, iname, qty, void FROM kotline "
                                                   "WHERE kotid = ? ORDER BY klid"),
                                    {ticket.id});
        while (lines.next())
            ticket.lines.append({lines.value(0).toLongLong(),
                                 lines.value(1).toString(),
                                 Money::fromDouble(lines.value(2).toDouble()),
                                 lines.value(3).toInt() != 0});
    }
    return tickets;
}

std::optional<KitchenTicket> TicketStore::ticket(qint64 id) const
{
    // Takes the first match; returns nullopt when no row has this id.
    const QList<KitchenTicket> found = select(QStringLiteral("WHERE kot.kotid = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.constFirst();
}

QList<KitchenTicket> TicketStore::waiting() const
{
    // Status other than 1 covers both 0 and 2, so a ticket another counter is sending right now is
    // still listed.
    return select(QStringLiteral("WHERE kot.status <> 1 ORDER BY kot.kotid"), {});
}

QList<KitchenTicket> TicketStore::waitingFor(qint64 tableCode) const
{
    return select(QStringLiteral("WHERE kot.status <> 1 AND kot.tabno = ? ORDER BY kot.kotid"),
                  {tableCode});
}

QHash<qint64, int> TicketStore::waitingByTable() const
{
    // Uses the same status test as waiting. A table with nothing waiting is absent from the hash
    // rather than mapped to 0.
    QHash<qint64, int> counts;
    QSqlQuery rows = Sql::exec(m_db,
                               QStringLiteral("SELECT tabno, count(*) FROM kot WHERE status <> 1 "
                                              "GROUP BY tabno"));
    while (rows.next())
        counts.insert(rows.value(0).toLongLong(), rows.value(1).toInt());
    return counts;
}

// The test and the change are one UPDATE, so a counter never reads the status and then writes it
// in a separate step. The row matches only while waiting, or while being sent with a tried stamp
// older than the cutoff. Stamps are fixed-width text, so the text comparison tried < ? orders them
// as times. Example: now 12:05:00 gives a cutoff of 12:03:00, so a ticket tried at 12:02:59 is
// taken, and one tried at 12:03:30 is not. Each claim adds one to tries.
bool TicketStore::claim(qint64 id, const QDateTime &now)
{
    const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    const QString abandoned = now.addSecs(-AbandonedAfterSeconds).toString(format);
    return Sql::exec(m_db,
                     QStringLiteral("UPDATE kot SET status = 2, tries = tries + 1, tried = ? "
                                    "WHERE kotid = ? AND (status = 0 OR (status = 2 AND tried < "
                                    "?))"),
                     {now.toString(format), id, abandoned})
               .numRowsAffected()
           == 1;
}

void TicketStore::markPrinted(qint64 id)
{
    // Clears any earlier error, so a printed ticket carries no failure text. This update does not
    // test the current status.
    Sql::exec(m_db, QStringLiteral("UPDATE kot SET status = 1, error = '' WHERE kotid = ?"), {id});
}

void TicketStore::markFailed(qint64 id, const QString &error)
{
    // Only a ticket still marked as being sent goes back to waiting, so a ticket already printed
    // or already put back is left alone. The reason is cut to its first 255 characters.
    Sql::exec(m_db,
              QStringLiteral("UPDATE kot SET status = 0, error = ? WHERE kotid = ? AND status = 2"),
              {error.left(255), id});
}

QList<KitchenTicket> TicketStore::lastOf(qint64 tableCode) const
{
    // The subquery takes the highest kotid per station among this table's tickets with reprint =
    // 0, so copies made by reprint never count as the last. Stations with no ticket for the table
    // give no entry.
    return select(QStringLiteral("WHERE kot.kotid IN (SELECT max(kotid) FROM kot WHERE tabno = ? "
                                 "AND reprint = 0 GROUP BY station) ORDER BY kot.station"),
                  {tableCode});
}

qint64 TicketStore::reprint(qint64 id, const QString &cashier, const QDate &date, const QTime &time)
{
    // The original is read before the transaction opens; an unknown id returns 0 and writes
    // nothing.
    std::optional<KitchenTicket> original = ticket(id);
    if (!original)
        return 0;
    TransactionGuard transaction(m_db);
    // The copy keeps the original's number, table, name, station and persons, but takes the given
    // cashier, date and time. It starts at status 0 with tries 0, so it waits to be claimed like
    // any new ticket.
    QSqlQuery copy = Sql::exec(m_db,
                               QStringLiteral("INSERT INTO kot (kotno, tabno, tname, station, "
                                              "persons, cashier, kdate, ktime, reprint, status, "
                                              "tries) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0) "
                                              "RETURNING kotid"),
                               {original->number,
                                original->tableCode,
                                original->tableName,
                                original->stationCode,
                                original->persons,
                                cashier,
                                date.toString(Qt::ISODate),
                                time.toString(QStringLiteral("HH:mm:ss"))});
    // RETURNING yields one row holding the new kotid. finish releases that result before the line
    // inserts run on the same connection.
    copy.next();
    const qint64 copyId = copy.value(0).toLongLong();
    copy.finish();
    // Lines are copied in the order select read them, void lines included, so the copy prints the
    // same lines with the same VOID marks.
    for (const TicketLine &line : original->lines)
        Sql::exec(m_db,
                  QStringLiteral(
                      "INSERT INTO kotline (kotid, item, iname, qty, void) VALUES (?, ?, "
                      "?, ?, ?)"),
                  {copyId,
                   line.itemCode,
                   line.itemName,
                   line.quantity.toDouble(),
                   line.isVoid ? 1 : 0});
    // Reached only after the ticket row and every line have been inserted; an exception from any
    // insert skips it.
    transaction.commit();
    return copyId;
}
