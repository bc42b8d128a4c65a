#include "BillPreparation.h"
#include "BillRules.h"
#include "OrderBook.h"
#include "OrderLinesModel.h"
#include "OrdersFixture.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Columns of the order panel's grid.
constexpr int itemColumn = 4;
constexpr int quantityColumn = 5;
constexpr int rateColumn = 6;

Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

} // namespace

class TestOrderLinesModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void figuresAreThoseBilled_data();
    void figuresAreThoseBilled();
    void typedCells_data();
    void typedCells();
    void changesByLineCode();
    void refreshKeepsTheCashiersChanges();
};

// Table 1 holds a taxable line of 300 and a non-taxable one of 100: the worked examples.
void TestOrderLinesModel::figuresAreThoseBilled_data()
{
    QTest::addColumn<bool>("allItems");
    QTest::addColumn<qint64>("perPerson");
    QTest::addColumn<QString>("persons");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("addOn");
    QTest::addColumn<QString>("naanQuantity"); // typed on the panel; empty: left as it is
    QTest::addColumn<QString>("tax");
    QTest::addColumn<qint64>("total");

    QTest::addRow("2 persons: 150 a head is taxed") << false << qint64(100) << "2"
                                                    << "0"
                                                    << "0"
                                                    << ""
                                                    << "15.00" << qint64(415);
    QTest::addRow("4 persons: 75 a head is not") << false << qint64(100) << "4"
                                                 << "0"
                                                 << "0"
                                                 << ""
                                                 << "0.00" << qint64(400);
    QTest::addRow("10 percent discount") << false << qint64(100) << "2"
                                         << "10"
                                         << "0"
                                         << ""
                                         << "13.00" << qint64(373);
    QTest::addRow("tax on all items") << true << qint64(100) << "2"
                                      << "0"
                                      << "0"
                                      << ""
                                      << "20.00" << qint64(420);
    QTest::addRow("exactly the threshold") << false << qint64(150) << "2"
                                           << "0"
                                           << "0"
                                           << ""
                                           << "0.00" << qint64(400);
    QTest::addRow("add-on whatever the discount") << false << qint64(100) << "4"
                                                  << "10"
                                                  << "10"
                                                  << ""
                                                  << "0.00" << qint64(400);
    QTest::addRow("a quantity typed on the panel is billed") << false << qint64(100) << "2"
                                                             << "10"
                                                             << "0"
                                                             << "2.5"
                                                             << "12.25" << qint64(507);
}

void TestOrderLinesModel::figuresAreThoseBilled()
{
    QFETCH(bool, allItems);
    QFETCH(qint64, perPerson);
    QFETCH(QString, persons);
    QFETCH(QString, discount);
    QFETCH(QString, addOn);
    QFETCH(QString, naanQuantity);
    OrdersFixture fixture;
    BillSettings settings;
    settings.taxRate = m("5");
    settings.perPerson = perPerson;
    settings.taxOnAllItems = allItems;

    OrderBook book(fixture.db);
    const TableOrder order = book.order(1);
    OrderLinesModel lines(LineGridLayout::transactionEntries());
    lines.setCatalogue(book.catalogue());
    lines.setRatesFixed(true);
    lines.setLines(order.lines, order.facts());
    if (!naanQuantity.isEmpty())
        QVERIFY(lines.setCellText(2, quantityColumn, naanQuantity));

    const BillRules::PanelFigures figures = BillRules(settings).panel(lines.nonTaxable(),
                                                                      lines.taxable(),
                                                                      persons.toLongLong(),
                                                                      Money::fromText(discount),
                                                                      Money::fromText(addOn));
    QTEST(figures.tax.format(2), "tax");
    QTEST(figures.total, "total");

    // The bill stored from what the panel shows comes to the total shown.
    BillRequest request;
    request.order = OrderEdit::unchanged(order);
    request.order.changes = lines.changes();
    request.billNumber = 9;
    request.date = QDate(2026, 12, 13);
    request.persons = persons.toLongLong();
    request.discountPercent = Money::fromText(discount);
    request.addOnPercent = Money::fromText(addOn);
    const BillPreparation::Outcome outcome = BillPreparation(fixture.db, settings).prepare(request);
    QVERIFY2(outcome.stored,
             qPrintable(outcome.refusal.value_or(BillPreparation::Refusal()).message));
    const Money billed = Money::fromDouble(
        Sql::scalar(fixture.db, "SELECT sum(amount + amount1 + stax - disc + addamt) FROM bill")
            .toDouble());
    QCOMPARE(billed.roundedWhole(), figures.total);
}

void TestOrderLinesModel::typedCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("rowAfter"); // item, quantity, non-tax, taxable

    const QString quantityRange = "Qty. must be a number from 0.001 to 99999, with at most 3 "
                                  "decimals.";
    QTest::addRow("a quantity") << 2 << quantityColumn << "2.5"
                                << "" << QStringList{"Naan", "2.5", "250.00", "0.00"};
    QTest::addRow("a weight to the gram") << 2 << quantityColumn << " .125 "
                                          << "" << QStringList{"Naan", "0.125", "12.50", "0.00"};
    QTest::addRow("a fourth decimal") << 2 << quantityColumn << "1.2345" << quantityRange
                                      << QStringList{"Naan", "1", "100.00", "0.00"};
    QTest::addRow("a letter after the number") << 2 << quantityColumn << "2x" << quantityRange
                                               << QStringList{"Naan", "1", "100.00", "0.00"};
    QTest::addRow("a comma for the point") << 2 << quantityColumn << "1,5" << quantityRange
                                           << QStringList{"Naan", "1", "100.00", "0.00"};
    QTest::addRow("a quantity of 0") << 2 << quantityColumn << "0" << quantityRange
                                     << QStringList{"Naan", "1", "100.00", "0.00"};
    QTest::addRow("a quantity that would overflow")
        << 2 << quantityColumn << "922337203685477" << quantityRange
        << QStringList{"Naan", "1", "100.00", "0.00"};
    QTest::addRow("twenty digits") << 2 << quantityColumn << "99999999999999999999" << quantityRange
                                   << QStringList{"Naan", "1", "100.00", "0.00"};
    QTest::addRow("a line's quantity cannot be emptied")
        << 2 << quantityColumn << "" << quantityRange << QStringList{"Naan", "1", "100.00", "0.00"};
    QTest::addRow("rates are the master's")
        << 2 << rateColumn << "90"
        << "Every line is billed at its item's rate in the item master."
        << QStringList{"Naan", "1", "100.00", "0.00"};
    QTest::addRow("an item not in the list")
        << 3 << itemColumn << "Soup"
        << "Choose an item from the list" << QStringList{"", "", "", ""};
    QTest::addRow("an item brings its rate, class and one piece")
        << 3 << itemColumn << "paneer tikka"
        << "" << QStringList{"Paneer Tikka", "1", "0.00", "300.00"};
    QTest::addRow("another item on a line")
        << 2 << itemColumn << "Paneer Tikka"
        << "" << QStringList{"Paneer Tikka", "1", "0.00", "300.00"};
    QTest::addRow("an empty row's quantity may stay empty") << 3 << quantityColumn << ""
                                                            << "" << QStringList{"", "", "", ""};
}

void TestOrderLinesModel::typedCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    OrdersFixture fixture;
    OrderBook book(fixture.db);
    OrderLinesModel lines(LineGridLayout::transactionEntries());
    lines.setCatalogue(book.catalogue());
    lines.setRatesFixed(true);
    lines.setLines(book.order(1).lines);
    QSignalSpy changed(&lines, &OrderLinesModel::linesChanged);

    QCOMPARE(lines.refusal(row, column, text), refusal);
    QCOMPARE(lines.setCellText(row, column, text), refusal.isEmpty());
    QCOMPARE(changed.count(), refusal.isEmpty() ? 1 : 0);
    QTEST((QStringList{lines.cellText(row, itemColumn),
                       lines.cellText(row, quantityColumn),
                       lines.cellText(row, 7),
                       lines.cellText(row, 8)}),
          "rowAfter");
}

void TestOrderLinesModel::changesByLineCode()
{
    OrdersFixture fixture;
    OrderBook book(fixture.db);
    const TableOrder order = book.order(1);
    OrderLinesModel lines(LineGridLayout::transactionEntries());
    lines.setCatalogue(book.catalogue());
    lines.setLines(order.lines);
    QVERIFY(lines.changes().isEmpty());

    QVERIFY(lines.setCellText(1, itemColumn, ""));      // a cleared item drops the line
    QVERIFY(lines.setCellText(2, quantityColumn, "2")); // changed
    QVERIFY(lines.setCellText(4, itemColumn, "Naan"));  // new
    QVERIFY(lines.setCellText(5, quantityColumn, "3")); // no item: nothing to save
    QVERIFY(lines.setCellText(2, quantityColumn, "2")); // the same again is one change

    const OrderLinesModel::Changes changes = lines.changes();
    QCOMPARE(changes.removed.size(), 1);
    QCOMPARE(changes.removed[0].lineCode, order.lines[0].lineCode);
    QCOMPARE(changes.changed.size(), 1);
    QCOMPARE(changes.changed[0].before.quantity, Money::fromWhole(1));
    QCOMPARE(changes.changed[0].after.quantity, Money::fromWhole(2));
    QCOMPARE(changes.added.size(), 1);
    QCOMPARE(changes.added[0].itemCode, std::optional<qint64>(2));
    QCOMPARE(lines.nonTaxable(), Money::fromWhole(300));
    QVERIFY(lines.taxable().isZero());

    // Taken back to what was read, a line is no change at all.
    QVERIFY(lines.setCellText(2, quantityColumn, "1"));
    lines.removeLine(4);
    QVERIFY(lines.changes().changed.isEmpty());
    QVERIFY(lines.changes().added.isEmpty());
    QCOMPARE(lines.readLines().size(), 2);
}

void TestOrderLinesModel::refreshKeepsTheCashiersChanges()
{
    OrdersFixture fixture;
    OrderBook book(fixture.db);
    const TableOrder order = book.order(1);
    OrderLinesModel lines(LineGridLayout::transactionEntries());
    lines.setCatalogue(book.catalogue());
    lines.setLines(order.lines, order.facts());
    QVERIFY(lines.setCellText(2, quantityColumn, "4")); // the cashier's change
    QVERIFY(lines.setCellText(3, itemColumn, "Naan"));  // and new line

    // Meanwhile the line editor above changed the Paneer Tikka line and added one.
    Sql::execScript(fixture.db,
                    "UPDATE bill1 SET qty = 2 WHERE item = 1;"
                    "UPDATE bill1 SET qty = 9 WHERE item = 2;"
                    "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 1, 1, 300)");
    lines.refreshLines(book.order(1).lines, order.facts());

    QCOMPARE(lines.rowCount(), 4 + OrderLinesModel::EmptyRowsBelow);
    QCOMPARE(lines.cellText(1, quantityColumn), QStringLiteral("2"));        // stored now
    QCOMPARE(lines.cellText(2, quantityColumn), QStringLiteral("4"));        // the cashier's
    QCOMPARE(lines.cellText(3, itemColumn), QStringLiteral("Paneer Tikka")); // added above
    QCOMPARE(lines.cellText(4, itemColumn), QStringLiteral("Naan"));         // the cashier's new
    QCOMPARE(lines.taxable(), Money::fromWhole(900));
    QCOMPARE(lines.nonTaxable(), Money::fromWhole(500));
    // The changed line still remembers what it was read as, so a save can see the clash.
    const OrderLinesModel::Changes changes = lines.changes();
    QCOMPARE(changes.changed.size(), 1);
    QCOMPARE(changes.changed[0].before.quantity, Money::fromWhole(1));
    QCOMPARE(changes.added.size(), 1);
    QCOMPARE(lines.readLines().size(), 3);
}

QTEST_GUILESS_MAIN(TestOrderLinesModel)
#include "tst_orderlinesmodel.moc"
