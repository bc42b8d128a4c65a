#include "DbError.h"
#include "OrderBook.h"
#include "OrdersFixture.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QSqlQuery>

#include <QTest>

class TestOrderBook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void linesShowMasterRatesByTaxClass();
    void proposedBillNumberStaysInRange_data();
    void proposedBillNumberStaysInRange();
    void saveWritesOnlyTheChanges();
    void saveRefusesALineOutOfRange();
    void moveOrder_data();
    void moveOrder();
    void failedMoveChangesNothing();
    void lineEditorWrites_data();
    void lineEditorWrites();
    void lookups();
};

void TestOrderBook::linesShowMasterRatesByTaxClass()
{
    OrdersFixture fixture;
    const TableOrder order = OrderBook(fixture.db).order(1);
    const QList<OrderLine> &lines = order.lines;
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].itemName, QStringLiteral("Paneer Tikka"));
    QCOMPARE(lines[0].rate, Money::fromWhole(300)); // not the 280 the order was taken at
    QCOMPARE(lines[0].taxableAmount(), Money::fromWhole(300));
    QVERIFY(lines[0].nonTaxableAmount().isZero());
    QCOMPARE(lines[1].nonTaxableAmount(), Money::fromWhole(100));
    QCOMPARE(order.persons, qint64(2));
    QVERIFY(order.occupied);
    QCOMPARE(order.openingTime, QStringLiteral("07:45 PM"));
    QCOMPARE(order.kotNo(), QStringLiteral("K1"));
}

void TestOrderBook::proposedBillNumberStaysInRange_data()
{
    QTest::addColumn<QString>("bills"); // bill numbers stored, comma separated
    QTest::addColumn<qint64>("proposal");
    QTest::addRow("first bill") << "" << qint64(1);
    QTest::addRow("after 41") << "41" << qint64(42);
    // Numbers typed beyond the range long ago do not push the proposal out of it.
    QTest::addRow("after the largest number SQLite holds")
        << "41,9223372036854775807" << qint64(42);
    QTest::addRow("after the top of the range: none") << "999999999" << qint64(0);
    // A deleted bill keeps its number.
    QTest::addRow("after a deleted bill") << "41,deleted 42" << qint64(43);
    QTest::addRow("deleted beyond the range") << "41,deleted 9223372036854775807" << qint64(42);
}

void TestOrderBook::proposedBillNumberStaysInRange()
{
    QFETCH(QString, bills);
    OrdersFixture fixture;
    for (const QString &number : bills.split(',', Qt::SkipEmptyParts)) {
        const bool deleted = number.startsWith("deleted ");
        Sql::exec(fixture.db,
                  deleted ? "INSERT INTO billhead (billno, deleted) VALUES (?, 1)"
                          : "INSERT INTO bill (billno) VALUES (?)",
                  {number.section(' ', -1).toLongLong()});
    }
    QTEST(OrderBook(fixture.db).proposedBillNumber(), "proposal");
}

void TestOrderBook::saveWritesOnlyTheChanges()
{
    OrdersFixture fixture;
    OrderBook book(fixture.db);
    const TableOrder order = book.order(1);
    OrderEdit edit = OrderEdit::unchanged(order);
    OrderLine naan = order.lines[1];
    naan.quantity = Money::fromWhole(4);
    edit.changes.changed = {{order.lines[1], naan}};
    edit.changes.removed = {order.lines[0]};
    OrderLine added = order.lines[0];
    added.lineCode = 0;
    added.quantity = Money::fromWhole(2);
    edit.changes.added = {added};
    edit.persons = 3;
    edit.kotNo = "K9";

    QCOMPARE(book.saveChanges(edit), OrderBook::OrderState::AsRead);
    QSqlQuery rows = Sql::exec(fixture.db,
                               "SELECT bcode, item, qty, KOTNo FROM bill1 WHERE tabno = 1 "
                               "ORDER BY bcode");
    QVERIFY(rows.next()); // the Naan line keeps its code
    QCOMPARE(rows.value(0).toLongLong(), order.lines[1].lineCode);
    QCOMPARE(rows.value(2).toInt(), 4);
    QCOMPARE(rows.value(3).toString(), QStringLiteral("K9"));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(1).toInt(), 1);
    QCOMPARE(rows.value(2).toInt(), 2);
    QVERIFY(!rows.next());
    QCOMPARE(fixture.count("SELECT persons FROM tabmast WHERE tcode = 1"), 3);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 1); // stays occupied
}

void TestOrderBook::saveRefusesALineOutOfRange()
{
    OrdersFixture fixture;
    OrderBook book(fixture.db);
    const TableOrder order = book.order(1);
    OrderEdit edit = OrderEdit::unchanged(order);
    OrderLine naan = order.lines[1];
    naan.quantity = Money::fromWhole(3);
    OrderLine huge = order.lines[0];
    huge.lineCode = 0;
    huge.quantity = Money::fromWhole(922337203685);
    edit.changes.changed = {{order.lines[1], naan}};
    edit.changes.added = {huge};
    QVERIFY_THROWS_EXCEPTION(DbError, book.saveChanges(edit));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 2);
    QCOMPARE(fixture.count("SELECT qty FROM bill1 WHERE item = 2"), 1);
}

void TestOrderBook::moveOrder_data()
{
    QTest::addColumn<qint64>("target");
    QTest::addColumn<bool>("targetBusy");
    QTest::addColumn<int>("linesOnTarget");
    QTest::addColumn<int>("oldFlag");
    QTest::addColumn<int>("targetPersons");
    QTest::addColumn<QString>("targetTime");
    // A free table takes the guests with their order; an occupied one keeps its own.
    QTest::addRow("to a free table") << qint64(2) << false << 2 << 0 << 2 << "07:45 PM";
    QTest::addRow("merge onto an occupied table") << qint64(2) << true << 3 << 0 << 4 << "08:10 PM";
    QTest::addRow("onto itself") << qint64(1) << true << 2 << 1 << 2 << "07:45 PM";
}

void TestOrderBook::moveOrder()
{
    QFETCH(qint64, target);
    QFETCH(bool, targetBusy);
    QFETCH(int, linesOnTarget);
    QFETCH(int, oldFlag);
    OrdersFixture fixture;
    if (targetBusy && target == 2)
        Sql::execScript(fixture.db,
                        "INSERT INTO bill1 (tabno, item, qty) VALUES (2, 1, 1); "
                        "UPDATE tabmast SET flag = 1, persons = 4, ttime = '08:10 PM' "
                        "WHERE tcode = 2");
    OrderBook book(fixture.db);
    QCOMPARE(book.moveOrder(OrderEdit::unchanged(book.order(1)), target),
             OrderBook::OrderState::AsRead);
    const QString where = QString(" WHERE tcode = %1").arg(target);
    QCOMPARE(fixture.count(QString("SELECT count(*) FROM bill1 WHERE tabno = %1").arg(target)),
             linesOnTarget);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast" + where), 1);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), oldFlag);
    QTEST(fixture.count("SELECT persons FROM tabmast" + where), "targetPersons");
    QTEST(Sql::scalar(fixture.db, "SELECT ttime FROM tabmast" + where).toString(), "targetTime");
}

void TestOrderBook::failedMoveChangesNothing()
{
    OrdersFixture fixture;
    TestBackend::refuse(fixture.db, "BEFORE UPDATE OF flag", "tabmast", "new.flag = 1", "refused");
    OrderBook book(fixture.db);
    QVERIFY_THROWS_EXCEPTION(DbError, book.moveOrder(OrderEdit::unchanged(book.order(1)), 2));
    QCOMPARE(fixture.count("SELECT count(*) FROM bill1 WHERE tabno = 1"), 2);
    QCOMPARE(fixture.count("SELECT flag FROM tabmast WHERE tcode = 1"), 1);
    QCOMPARE(fixture.count("SELECT persons FROM tabmast WHERE tcode = 2"), 0);
}

// The line editor's writes, one line each: what stands as read is written, anything else is
// refused with a sentence and leaves the order as it was.
void TestOrderBook::lineEditorWrites_data()
{
    QTest::addColumn<QString>("elsewhere"); // what another counter did first
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("refusal"); // empty: written
    QTest::addColumn<QString>("after");   // table:item:qty of every line, in code order
    QTest::addRow("add to an occupied table") << ""
                                              << "add 1 2 3"
                                              << ""
                                              << "1:1:1 1:2:1 1:2:3";
    QTest::addRow("add to a free table with its persons") << ""
                                                          << "open 2 1 1"
                                                          << ""
                                                          << "1:1:1 1:2:1 2:1:1";
    QTest::addRow("add to a table billed meanwhile")
        << "DELETE FROM bill1; UPDATE tabmast SET flag = 0"
        << "add 1 2 3"
        << "no running order"
        << "";
    QTest::addRow("add an item gone from the master") << "DELETE FROM itmmast WHERE icode = 2"
                                                      << "add 1 2 3"
                                                      << "no longer in the item"
                                                      << "1:1:1 1:2:1";
    QTest::addRow("change a line as read") << ""
                                           << "change 1 1 5"
                                           << ""
                                           << "1:1:5 1:2:1";
    QTest::addRow("change a line changed meanwhile") << "UPDATE bill1 SET qty = 4 WHERE item = 1"
                                                     << "change 1 1 5"
                                                     << "changed, billed"
                                                     << "1:1:4 1:2:1";
    QTest::addRow("move a line to a free table") << ""
                                                 << "change 2 1 1"
                                                 << "no running order"
                                                 << "1:1:1 1:2:1";
    QTest::addRow("remove a line as read") << ""
                                           << "remove"
                                           << ""
                                           << "1:2:1";
    QTest::addRow("remove a line billed meanwhile") << "DELETE FROM bill1 WHERE item = 1"
                                                    << "remove"
                                                    << "changed, billed"
                                                    << "1:2:1";
}

void TestOrderBook::lineEditorWrites()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, write);
    QFETCH(QString, refusal);
    QFETCH(QString, after);
    OrdersFixture fixture;
    OrderBook book(fixture.db);
    // The editor read the first line (Paneer Tikka, 1 on table 1) before anything else happened.
    const qint64 code = fixture.count("SELECT min(bcode) FROM bill1");
    const OrderBook::LineEntry read{1, 1, Money::fromWhole(1)};
    if (!elsewhere.isEmpty())
        Sql::execScript(fixture.db, elsewhere);
    const QStringList words = write.split(' ');
    const auto entry = [&] {
        return OrderBook::LineEntry{words[1].toLongLong(),
                                    words[2].toLongLong(),
                                    Money::fromWhole(words[3].toLongLong())};
    };
    QString refused;
    try {
        if (words[0] == "add")
            book.addLine(entry(), std::nullopt);
        else if (words[0] == "open")
            book.addLine(entry(), OrderBook::TableOpening{4, "09:00 PM"});
        else if (words[0] == "change")
            book.changeLine(code, read, entry());
        else
            book.removeLine(code, read);
    } catch (const DbError &error) {
        refused = error.description();
    }
    if (refusal.isEmpty())
        QCOMPARE(refused, QString());
    else
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
    QStringList lines;
    QSqlQuery query = Sql::exec(fixture.db, "SELECT tabno, item, qty FROM bill1 ORDER BY bcode");
    while (query.next())
        lines << QStringLiteral("%1:%2:%3")
                     .arg(query.value(0).toLongLong())
                     .arg(query.value(1).toLongLong())
                     .arg(query.value(2).toDouble());
    QCOMPARE(lines.join(' '), after);
    if (words[0] == "open" && refusal.isEmpty())
        QCOMPARE(fixture.count("SELECT persons FROM tabmast WHERE tcode = 2 AND flag = 1"), 4);
}

void TestOrderBook::lookups()
{
    OrdersFixture fixture;
    OrderBook book(fixture.db);
    const QList<CatalogueItem> items = book.catalogue();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].name, QStringLiteral("Naan")); // in name order
    QCOMPARE(items[0].code, qint64(2));
    QCOMPARE(items[0].rate, Money::fromWhole(100));
    QVERIFY(!items[0].taxable);
    QVERIFY(items[1].taxable);
    QCOMPARE(book.accountDiscount(5), std::optional<Money>(Money::fromText("7.5")));
    QVERIFY(!book.accountDiscount(0).has_value()); // the cash row proposes nothing
    QVERIFY(book.isOccupied(1));
    QVERIFY(!book.isOccupied(2));
    QVERIFY(!book.openIfFree(1, 5, "09:00 PM")); // occupied: keeps its own
    QCOMPARE(fixture.count("SELECT persons FROM tabmast WHERE tcode = 1"), 2);
    QVERIFY(!book.freeIfEmpty(1));
    QVERIFY(book.openIfFree(2, 5, "09:00 PM"));
    QVERIFY(book.freeIfEmpty(2));
}

QTEST_GUILESS_MAIN(TestOrderBook)
#include "tst_orderbook.moc"
