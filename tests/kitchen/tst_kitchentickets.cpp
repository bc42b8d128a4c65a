/*
 * Tests the kitchen tickets. TicketDiff works out what changed between a table's order and what
 * each station was told; TicketMaker stores a ticket for each station with a change, and
 * TicketStore reads, lists and reprints them. KitchenQueue sends waiting tickets to each station's
 * printer in rounds, each reporting a printed count, a waiting count and an error text. Printing
 * is checked by decoding printer bytes, whether a TestPrinter received them or TicketText made
 * them, back into lines with their bold and double-height marks. Every test runs once for each
 * backend row TestBackend adds, on a KitchenFixture that holds table 1's order.
 */
#include "BillPreparation.h"
#include "EscPosDecoder.h"
#include "KitchenQueue.h"
#include "OrdersFixture.h"
#include "Sql.h"
#include "TestBackend.h"
#include "TestPrinter.h"
#include "TicketDiff.h"
#include "TicketMaker.h"
#include "TicketStore.h"
#include "TicketText.h"

#include <QSignalSpy>
#include <QTest>

using TicketDiff::OrderLineState;

namespace {

// The sender stamped on the tickets made here: cashier name, date and time; the reprint test and
// the printed ticket reuse its date and time.
const TicketMaker::Sender cashier{"ORVAN", QDate(2026, 12, 14), QTime(19, 45, 10)};

// The orders fixture with a kitchen (station 1) cooking the food and a bar (station 2) making
// the drinks: Paneer Tikka and Naan are food, Lime Soda a drink, Water of no station.
struct KitchenFixture : OrdersFixture
{
    // Items 1 and 2 and table 1's order come from OrdersFixture. An item's station follows its
    // group, and Sundries, with station 0, leaves Water on no station. The paper widths 80 and 58
    // decide the columns, 42 and 32 in the tests below.
    KitchenFixture(const QString &kitchenPrinter, const QString &barPrinter = QString())
    {
        Sql::execScript(db,
                        "INSERT INTO itmgrp (gcode, gname, station) VALUES (1, 'Food', 1), "
                        "(2, 'Drinks', 2), (3, 'Sundries', 0);"
                        "INSERT INTO itmmast (icode, iname, igroup, rate, stax) VALUES "
                        "(3, 'Lime Soda', 2, 60, 0), (4, 'Water', 3, 20, 0)");
        Sql::exec(db,
                  "INSERT INTO station (scode, sname, printer, paper) VALUES (1, 'Kitchen', ?, "
                  "80), (2, 'Bar', ?, 58)",
                  {kitchenPrinter, barPrinter});
    }

    // Makes tickets for a table's order as the cashier and returns the new tickets' ids, one for
    // each station with a change, and none when nothing changed.
    QList<qint64> send(qint64 table = 1) { return TicketMaker(db).makeFor(table, cashier); }
    // Dereferences the stored ticket, so the id must be one the store holds.
    KitchenTicket ticket(qint64 id) const { return *TicketStore(db).ticket(id); }
    void setPrinter(qint64 station, const QString &printer)
    {
        Sql::exec(db, "UPDATE station SET printer = ? WHERE scode = ?", {printer, station});
    }
};

// Renders each line the way the decoded printout shows it, such as VOID 2 x Paneer Tikka, so
// stored and printed tickets are compared alike.
QStringList linesOf(const KitchenTicket &ticket)
{
    QStringList lines;
    for (const TicketLine &line : ticket.lines)
        lines << QStringLiteral("%1%2 x %3")
                     .arg(line.isVoid ? "VOID " : "", TicketText::quantity(line.quantity))
                     .arg(line.itemName);
    return lines;
}

// The quantity is given as text and read through Money::fromText, so a row can ask for 3.5.
OrderLineState state(qint64 line, qint64 item, const char *name, qint64 station, const char *qty)
{
    return {line, item, name, station, Money::fromText(qty)};
}

// A line of the ticket with its right part against the paper's right edge.
QString row(const QString &left, const QString &right, int columns)
{
    // row("KOT 7", "Table T1", 42) pads KOT 7 to 34 characters, so Table T1 ends in column 42.
    return left.leftJustified(columns - right.size()) + right;
}

QString centred(const QString &text, int columns)
{
    // Pads on the left only: centred("KITCHEN", 42) puts (42 - 7) / 2 = 17 spaces before the text,
    // drops the odd one and adds no trailing spaces.
    return QString((columns - text.size()) / 2, ' ') + text;
}

// Runs the queue's round and waits for its end.
std::tuple<int, int, QString> sendRound(KitchenQueue &queue)
{
    // The spy is in place before sendWaiting, so a round that ends at once is still caught. -2 in
    // both counts marks a round that did not report within 20 seconds.
    QSignalSpy done(&queue, &KitchenQueue::roundDone);
    queue.sendWaiting();
    if (!done.wait(20000))
        return {-2, -2, "no round"};
    // roundDone carries the printed count, the waiting count and the error text, in that order.
    const QList<QVariant> round = done.takeFirst();
    return {round[0].toInt(), round[1].toInt(), round[2].toString()};
}

} // namespace

// Lets QTest data columns hold lists of OrderLineState and QFETCH read them back.
Q_DECLARE_METATYPE(QList<TicketDiff::OrderLineState>)

class TestKitchenTickets : public QObject
{
    Q_OBJECT
private slots:
    // Global data: every test below runs once for each backend row.
    void initTestCase_data() { TestBackend::addRows(); }
    void carriesOnlyWhatChanged_data();
    void carriesOnlyWhatChanged();
    void firstTicketThenOnlyChanges();
    void twoStationsFromOneOrder();
    void aTicketThatCannotPrintWaitsAndIsSentOnRetry();
    void aPrinterAnsweringNonsenseGetsTheTicketOnce();
    void aStationWhosePrinterIsAFileKeepsItsTicket();
    void reprintOfTheLastTicket();
    void billingEndsWhatTheKitchenWasTold();
    void ticketAsPrinted_data();
    void ticketAsPrinted();
};

void TestKitchenTickets::carriesOnlyWhatChanged_data()
{
    QTest::addColumn<QList<OrderLineState>>("told");
    QTest::addColumn<QList<OrderLineState>>("order");
    QTest::addColumn<QStringList>("ticket"); // station: line
    const auto tikka = [](const char *qty) { return state(10, 1, "Paneer Tikka", 1, qty); };
    const QList<OrderLineState> none;
    QTest::addRow("a first order") << none << QList{tikka("2"), state(11, 3, "Lime Soda", 2, "1")}
                                   << QStringList{"1: 2 x Paneer Tikka", "2: 1 x Lime Soda"};
    QTest::addRow("nothing changed") << QList{tikka("2")} << QList{tikka("2")} << QStringList();
    QTest::addRow("an added line")
        << QList{tikka("2")} << QList{tikka("2"), state(12, 2, "Naan", 1, "3")}
        << QStringList{"1: 3 x Naan"};
    // 3.5 - 2 = 1.5 more goes as a plain line.
    QTest::addRow("a quantity raised")
        << QList{tikka("2")} << QList{tikka("3.5")} << QStringList{"1: 1.5 x Paneer Tikka"};
    // 3 - 1 = 2 less goes as a VOID of the difference.
    QTest::addRow("a quantity lowered")
        << QList{tikka("3")} << QList{tikka("1")} << QStringList{"1: VOID 2 x Paneer Tikka"};
    // A removed line voids the whole quantity the kitchen was told.
    QTest::addRow("a line removed") << QList{tikka("2"), state(12, 2, "Naan", 1, "1")}
                                    << QList{tikka("2")} << QStringList{"1: VOID 1 x Naan"};
    QTest::addRow("an item changed on its line")
        << QList{tikka("2")} << QList{state(10, 3, "Lime Soda", 2, "2")}
        << QStringList{"1: VOID 2 x Paneer Tikka", "2: 2 x Lime Soda"};
    // Station 0 is no station, so nothing is sent.
    QTest::addRow("an item of no station")
        << none << QList{state(13, 4, "Water", 0, "2")} << QStringList();
}

// The next ticket is the difference between the order and what its kitchen was told.
void TestKitchenTickets::carriesOnlyWhatChanged()
{
    QFETCH(QList<OrderLineState>, told);
    QFETCH(QList<OrderLineState>, order);
    QFETCH(QStringList, ticket);
    QStringList changes;
    // between takes the current order first and what was told second; each change names its
    // station.
    for (const TicketDiff::Change &change : TicketDiff::between(order, told))
        changes << QStringLiteral("%1: %2%3 x %4")
                       .arg(change.stationCode)
                       .arg(change.line.isVoid ? "VOID " : "",
                            TicketText::quantity(change.line.quantity),
                            change.line.itemName);
    QCOMPARE(changes, ticket);
}

// Stored with its number on the lines it carried; a second send with nothing changed makes no
// ticket; a change made since goes alone, a removed line as VOID.
void TestKitchenTickets::firstTicketThenOnlyChanges()
{
    // No round runs here, so the printer address is stored but never reached.
    KitchenFixture fixture("kitchen:9100");
    const QList<qint64> first = fixture.send();
    QCOMPARE(first.size(), 1);
    const KitchenTicket ticket = fixture.ticket(first[0]);
    QCOMPARE(ticket.number, 1);
    QCOMPARE(ticket.tableName, QString("T1"));
    QCOMPARE(ticket.persons, 2);
    QCOMPARE(ticket.stationName, QString("Kitchen"));
    QVERIFY(!ticket.printed);
    QCOMPARE(linesOf(ticket), QStringList({"1 x Paneer Tikka", "1 x Naan"}));
    // Both order lines carry the ticket's number in bill1 once it is made.
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE KOTNo = '1'"), 2);
    // A send with nothing changed makes no ticket.
    QVERIFY(fixture.send().isEmpty());

    // Tikka goes from 1 to 3, and Naan's line is replaced by a new line of 2. Lines are matched by
    // line, not item, so the old line is voided and the new one is sent whole, not as a difference
    // of 1.
    Sql::exec(fixture.db, "UPDATE bill1 SET qty = 3 WHERE item = 1");
    Sql::exec(fixture.db, "DELETE FROM bill1 WHERE item = 2");
    Sql::exec(fixture.db, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 2, 2, 100)");
    const QList<qint64> second = fixture.send();
    QCOMPARE(second.size(), 1);
    QCOMPARE(fixture.ticket(second[0]).number, 2);
    QCOMPARE(linesOf(fixture.ticket(second[0])),
             QStringList({"2 x Paneer Tikka", "2 x Naan", "VOID 1 x Naan"}));
    // Only the two lines the second ticket carried, Tikka and the new Naan, are marked 2.
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE KOTNo = '2'"), 2);
    QCOMPARE(OrderBook(fixture.db).order(1).kotNo(), QString("2")); // the panel's KOT No.
    // A new Tikka line goes on ticket 3, so the order's panel lists both numbers its lines carry.
    Sql::exec(fixture.db, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 1, 1, 300)");
    fixture.send();
    QCOMPARE(OrderBook(fixture.db).order(1).kotNo(), QString("2, 3"));
    QCOMPARE(TicketStore(fixture.db).waitingByTable().value(1), 3);
}

// One order of food and drink: a ticket for each station, each on its own printer.
void TestKitchenTickets::twoStationsFromOneOrder()
{
    // Two listening test printers, one for each station, so each ticket's bytes can be read apart.
    TestPrinter kitchen;
    TestPrinter bar;
    KitchenFixture fixture(kitchen.address(), bar.address());
    // Adding 2 Lime Soda makes the first send change both stations.
    Sql::exec(fixture.db, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 3, 2, 60)");
    QCOMPARE(fixture.send().size(), 2);

    KitchenQueue queue(fixture.dataSource);
    // One round prints both tickets: 2 printed, 0 waiting and no error.
    QCOMPARE(sendRound(queue), std::make_tuple(2, 0, QString()));
    const EscPosDecoder::Result food = EscPosDecoder::decode(kitchen.received());
    const EscPosDecoder::Result drinks = EscPosDecoder::decode(bar.received());
    QCOMPARE(food.error, QString());
    QCOMPARE(drinks.error, QString());
    QVERIFY(food.texts().contains("1 x Paneer Tikka"));
    QVERIFY(food.texts().contains("1 x Naan"));
    QVERIFY(!food.texts().join('\n').contains("Lime Soda"));
    QVERIFY(drinks.texts().contains("2 x Lime Soda"));
    QVERIFY(drinks.texts().contains(row("KOT 2", "Table T1", 32))); // 58 mm paper
    QCOMPARE(fixture.count("SELECT count(*) FROM kot WHERE status = 1"), 2);
}

// A printer that does not answer keeps its ticket waiting, stored with the reason, and the
// order goes on; once the printer answers, the next round sends it, once.
void TestKitchenTickets::aTicketThatCannotPrintWaitsAndIsSentOnRetry()
{
    // An address where no printer listens, so the connection fails.
    const QString nowhere = TestPrinter::closedAddress();
    KitchenFixture fixture(nowhere);
    const qint64 id = fixture.send().constFirst();
    KitchenQueue queue(fixture.dataSource);
    const auto [printed, waiting, error] = sendRound(queue);
    QCOMPARE(printed, 0);
    QCOMPARE(waiting, 1);
    QVERIFY2(error.startsWith("Kitchen: Printer " + nowhere + " does not answer"),
             qPrintable(error));
    KitchenTicket stored = fixture.ticket(id);
    QVERIFY(!stored.printed);
    // One failed round counts one try and stores the same error text the round reported.
    QCOMPARE(stored.tries, 1);
    QCOMPARE(stored.error, error);

    TestPrinter kitchen;
    // The station's printer is changed after the ticket was made, and the next round reaches the
    // new one.
    fixture.setPrinter(1, kitchen.address());
    QCOMPARE(sendRound(queue), std::make_tuple(1, 0, QString()));
    QVERIFY(EscPosDecoder::decode(kitchen.received()).texts().contains("1 x Paneer Tikka"));
    QVERIFY(fixture.ticket(id).printed);
    // A third round finds nothing waiting, and the printer saw one connection, so the ticket went
    // once.
    QCOMPARE(sendRound(queue), std::make_tuple(0, 0, QString()));
    QCOMPARE(kitchen.connections(), 1);
}

// A printer that answers the paper check with nonsense has the ticket, whole: it counts as
// printed and is not sent again, as it would be for paper out.
void TestKitchenTickets::aPrinterAnsweringNonsenseGetsTheTicketOnce()
{
    TestPrinter kitchen(QByteArray("r\r\n"));
    KitchenFixture fixture(kitchen.address());
    const qint64 id = fixture.send().constFirst();
    KitchenQueue queue(fixture.dataSource);
    QCOMPARE(sendRound(queue), std::make_tuple(1, 0, QString()));
    QVERIFY(fixture.ticket(id).printed);
    QCOMPARE(sendRound(queue), std::make_tuple(0, 0, QString()));
    // A single connection: the second round did not send the ticket again.
    QCOMPARE(kitchen.connections(), 1);
}

// A station's printer stored before paths were checked, naming a file: the ticket waits with the
// reason, and the file is left as it was.
void TestKitchenTickets::aStationWhosePrinterIsAFileKeepsItsTicket()
{
    // The braces call the constructor with a null kitchen printer; station 1's printer is then set
    // to an ordinary file.
    KitchenFixture fixture{QString()};
    fixture.writeFile("notes.txt", "kept\n");
    const QString file = fixture.filePath("notes.txt");
    fixture.setPrinter(1, file);
    const qint64 id = fixture.send().constFirst();
    KitchenQueue queue(fixture.dataSource);
    const auto [printed, waiting, error] = sendRound(queue);
    QCOMPARE(printed, 0);
    QCOMPARE(waiting, 1);
    // The whole error text is checked, with the station's name first.
    QCOMPARE(error,
             "Kitchen: " + file
                 + " is a file, not a printer: give the printer's device file (such as "
                   "/dev/usb/lp0), host:port or cups:QUEUE.");
    QVERIFY(!fixture.ticket(id).printed);
    // The file still holds what it held: nothing was written to it.
    QCOMPARE(fixture.readFile("notes.txt"), QByteArray("kept\n"));
}

// The table's last ticket for its station comes again, marked as a reprint, with its number.
void TestKitchenTickets::reprintOfTheLastTicket()
{
    TestPrinter kitchen;
    KitchenFixture fixture(kitchen.address());
    // Ticket 1 carries the first order; ticket 2 carries only the added Naan.
    fixture.send();
    Sql::exec(fixture.db, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 2, 1, 100)");
    fixture.send();
    TicketStore store(fixture.db);
    // The kitchen is table 1's only station here, so one last ticket comes back.
    const QList<KitchenTicket> last = store.lastOf(1);
    QCOMPARE(last.size(), 1);
    QCOMPARE(last[0].number, 2);
    // The copy keeps ticket 2's number and lines but takes the cashier given here.
    const qint64 copy = store.reprint(last[0].id, "MANAGER", cashier.date, cashier.time);
    const KitchenTicket reprinted = fixture.ticket(copy);
    QVERIFY(reprinted.reprint);
    QCOMPARE(reprinted.number, 2);
    QCOMPARE(reprinted.cashier, QString("MANAGER"));
    QCOMPARE(linesOf(reprinted), QStringList({"1 x Naan"}));
    QCOMPARE(store.lastOf(1)[0].id, last[0].id); // a copy is not the last ticket
}

// A billed table's next order starts anew: its lines are not taken back from the kitchen.
void TestKitchenTickets::billingEndsWhatTheKitchenWasTold()
{
    KitchenFixture fixture("kitchen:9100");
    fixture.send();
    BillRequest request;
    // A bill for table 1's order, unchanged, as bill 1.
    request.order = OrderEdit::unchanged(OrderBook(fixture.db).order(1));
    request.billNumber = 1;
    request.date = cashier.date;
    request.persons = 2;
    request.tableTime = "07:45 PM";
    BillSettings settings;
    QVERIFY(!BillPreparation(fixture.db, settings).prepare(request).refusal);
    // After billing kotsent holds no rows, so the next order has nothing to be compared with.
    QCOMPARE(fixture.count("SELECT count(*) FROM kotsent"), 0);
    // The billed order makes no further ticket.
    QVERIFY(fixture.send().isEmpty());
    Sql::exec(fixture.db, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 2, 1, 100)");
    // A Naan added after the bill goes as a plain new line.
    QCOMPARE(linesOf(fixture.ticket(fixture.send().constFirst())), QStringList({"1 x Naan"}));
}

void TestKitchenTickets::ticketAsPrinted_data()
{
    // Paper width in millimetres: 80 prints 42 columns, 58 prints 32.
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("reprint");
    QTest::addColumn<QStringList>("printed");
    // The date prints as day/month/year and the time without seconds, so 19:45:10 prints as 19:45.
    QTest::addRow("80 mm") << 80 << false
                           << QStringList{centred("KITCHEN", 42),
                                          row("KOT 7", "Table T1", 42),
                                          row("Persons 3", "ORVAN", 42),
                                          row("14/12/2026", "19:45", 42),
                                          QString(42, '-'),
                                          "2 x Paneer Tikka",
                                          "VOID 1 x Naan",
                                          QString(42, '-')};
    // A reprint adds a centred REPRINT line under the station's name, moving every later line down
    // by one.
    QTest::addRow("58 mm reprint") << 58 << true
                                   << QStringList{centred("KITCHEN", 32),
                                                  centred("REPRINT", 32),
                                                  row("KOT 7", "Table T1", 32),
                                                  row("Persons 3", "ORVAN", 32),
                                                  row("14/12/2026", "19:45", 32),
                                                  QString(32, '-'),
                                                  "2 x Paneer Tikka",
                                                  "VOID 1 x Naan",
                                                  QString(32, '-')};
}

// What the cook reads: the station, the ticket and table in double height, a VOID line bold.
void TestKitchenTickets::ticketAsPrinted()
{
    QFETCH(int, paper);
    QFETCH(bool, reprint);
    QFETCH(QStringList, printed);
    // The ticket is built in memory, so one backend row is enough and the server row is skipped.
    if (TestBackend::isServer())
        QSKIP("no data involved");
    KitchenTicket ticket;
    ticket.number = 7;
    ticket.tableName = "T1";
    ticket.stationName = "Kitchen";
    ticket.paperMillimetres = paper;
    ticket.persons = 3;
    ticket.cashier = "ORVAN";
    ticket.date = cashier.date;
    ticket.time = cashier.time;
    ticket.reprint = reprint;
    // The last field marks a void, so Naan's line prints as VOID 1 x Naan.
    ticket.lines = {{1, "Paneer Tikka", Money::fromWhole(2), false},
                    {2, "Naan", Money::fromWhole(1), true}};
    const EscPosDecoder::Result result = EscPosDecoder::decode(TicketText::escPos(ticket));
    QCOMPARE(result.error, QString());
    QCOMPARE(result.texts(), printed);
    const EscPosDecoder::Line &number = result.lines[reprint ? 2 : 1];
    QVERIFY(number.bold && number.doubleHeight);
    QVERIFY(result.lines[reprint ? 7 : 6].bold);
    QVERIFY(!result.lines[reprint ? 6 : 5].bold);
    // The printout ends with a paper cut.
    QCOMPARE(result.events.last(), QString("cut"));
}

QTEST_GUILESS_MAIN(TestKitchenTickets)
#include "tst_kitchentickets.moc"
