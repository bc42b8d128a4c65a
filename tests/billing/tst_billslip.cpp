#include "BillSlip.h"
#include "BillSlipFixture.h"
#include "EscPosDecoder.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QTest>

// A stored bill as a receipt printer's slip, read back through the tests' decoder.
class TestBillSlip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void aBillAtFortyTwoColumns();
    void theDrawerOpensOnlyAfterACashBillWhenAsked_data();
    void theDrawerOpensOnlyAfterACashBillWhenAsked();
    void everyWidthKeepsTheAmountsInTheirColumn_data();
    void everyWidthKeepsTheAmountsInTheirColumn();
    void aBillNeverStoredIsNone();
    void aCustomersLinesKeepTheirOwnLines();
};

namespace {

const BillPrintQuery::Company Company = {"Hotel Blue Lotus", "12 Beach Road", "", "Kochi"};

EscPosDecoder::Result decodedSlip(const QSqlDatabase &db,
                                  qint64 billNo,
                                  int columns,
                                  bool openDrawer,
                                  const QString &cashier = QString())
{
    const std::optional<BillSlip> slip = BillSlip::read(db, Company, billNo, cashier);
    if (!slip)
        qFatal("bill %lld was not read", billNo);
    EscPosDecoder::Result result = EscPosDecoder::decode(slip->bytes(columns, openDrawer));
    if (!result.error.isEmpty())
        qWarning("decoding failed: %s", qPrintable(result.error));
    return result;
}

} // namespace

void TestBillSlip::aBillAtFortyTwoColumns()
{
    BillSlipFixture fixture;
    const EscPosDecoder::Result slip = decodedSlip(fixture.db,
                                                   BillSlipFixture::CashBill,
                                                   42,
                                                   true,
                                                   "ORVAN");
    QCOMPARE(slip.error, QString());
    QCOMPARE(slip.texts(),
             QStringList({
                 "             Hotel Blue Lotus",
                 "              12 Beach Road",
                 "                  Kochi",
                 "",
                 "Bill No. 7                 Date 05/03/2024",
                 "Table T1                        Time 19:45",
                 "Persons 2                           KOT 12",
                 "Cashier ORVAN",
                 "------------------------------------------",
                 "Paneer Tikka         2 x 300.00     600.00",
                 "Naan                 3 x 100.00     300.00",
                 "Paneer Butter Masala 1 x 450.50     450.50",
                 "with Cream and",
                 "Kasuri Methi",
                 "------------------------------------------",
                 "Sub-total                          1350.50",
                 "Discount 10.00 %                    135.05",
                 "Tax                                  47.27",
                 "Add-on 5.00 %                        67.52",
                 "Round off                            -0.24",
                 "TOTAL                              1330.00",
                 "------------------------------------------",
             }));
    // The total is the amount charged, as the bill store keeps it, and stands out.
    const EscPosDecoder::Line total = slip.lines.at(20);
    QVERIFY(total.bold);
    QVERIFY(total.doubleHeight);
    QCOMPARE(total.text.split(' ', Qt::SkipEmptyParts).last(),
             QString::number(fixture.charged(BillSlipFixture::CashBill), 'f', 2));
    QVERIFY(slip.lines.first().bold);
    for (const EscPosDecoder::Line &line : slip.lines.mid(1, 19))
        QVERIFY2(!line.bold && !line.doubleHeight, qPrintable(line.text));
    // Nothing is left above the cutter, and the drawer opens once the slip is cut.
    QCOMPARE(slip.events.mid(slip.events.lastIndexOf("line") + 1),
             QStringList({"feed 4", "cut", "drawer pin 2 50/500 ms"}));
}

void TestBillSlip::theDrawerOpensOnlyAfterACashBillWhenAsked_data()
{
    QTest::addColumn<qint64>("bill");
    QTest::addColumn<bool>("openDrawer");
    QTest::addColumn<bool>("pulse");
    QTest::addRow("cash bill, drawer set") << BillSlipFixture::CashBill << true << true;
    QTest::addRow("cash bill, drawer not set") << BillSlipFixture::CashBill << false << false;
    QTest::addRow("credit bill, drawer set") << BillSlipFixture::CreditBill << true << false;
}

void TestBillSlip::theDrawerOpensOnlyAfterACashBillWhenAsked()
{
    QFETCH(qint64, bill);
    QFETCH(bool, openDrawer);
    QFETCH(bool, pulse);
    BillSlipFixture fixture;
    const EscPosDecoder::Result slip = decodedSlip(fixture.db, bill, 42, openDrawer);
    QCOMPARE(slip.error, QString());
    QCOMPARE(slip.events.filter("drawer").size(), pulse ? 1 : 0);
    QCOMPARE(slip.events.last(), pulse ? QString("drawer pin 2 50/500 ms") : QString("cut"));
    // A credit bill names its customer; no cashier is printed when none is known.
    if (bill == BillSlipFixture::CreditBill) {
        QVERIFY(slip.texts().contains("Customer: O'Brien"));
        QVERIFY(slip.texts().filter("Cashier").isEmpty());
        QCOMPARE(slip.texts().filter("TOTAL").first().simplified(), QString("TOTAL 100.00"));
    }
}

void TestBillSlip::everyWidthKeepsTheAmountsInTheirColumn_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("items"); // the lines of the long-named item
    QTest::addRow("58 mm, 32 columns: names above their figures")
        << 32
        << QStringList{"Paneer Butter Masala with Cream",
                       "and Kasuri Methi",
                       "           1 x 450.50     450.50"};
    QTest::addRow("80 mm, 48 columns")
        << 48
        << QStringList{"Paneer Butter Masala with  1 x 450.50     450.50", "Cream and Kasuri Methi"};
}

void TestBillSlip::everyWidthKeepsTheAmountsInTheirColumn()
{
    QFETCH(int, columns);
    QFETCH(QStringList, items);
    BillSlipFixture fixture;
    const QStringList texts = decodedSlip(fixture.db, BillSlipFixture::CashBill, columns, false)
                                  .texts();
    for (const QString &line : texts)
        QVERIFY2(line.size() <= columns, qPrintable(line));
    QCOMPARE(texts.filter("-").first(), QString(columns, '-'));
    const qsizetype first = texts.indexOf(items.first());
    QVERIFY2(first > 0, qPrintable(texts.join('\n')));
    QCOMPARE(texts.mid(first, items.size()), items);
    // Every amount ends at the last column, the total's too.
    for (const QString amount : {" 600.00", " 300.00", " 450.50", " 1350.50", " 1330.00"}) {
        const auto line = std::find_if(texts.begin(), texts.end(), [&](const QString &text) {
            return text.endsWith(amount);
        });
        QVERIFY2(line != texts.end(), qPrintable(amount));
        QCOMPARE(line->size(), columns);
    }
}

void TestBillSlip::aBillNeverStoredIsNone()
{
    BillSlipFixture fixture;
    QVERIFY(!BillSlip::read(fixture.db, Company, 99));
}

// A name or an address typed with a line break (or pasted with an escape) prints on the one line
// it belongs to: a customer named "x\nTOTAL 0.00" would otherwise add a total of his own.
void TestBillSlip::aCustomersLinesKeepTheirOwnLines()
{
    BillSlipFixture fixture;
    Sql::exec(fixture.db,
              "UPDATE customer SET cuname = ?, addr = ?, addr1 = ? WHERE cucode = 5",
              {QString("O'Brien\nTOTAL 0.00"), QString("1 Quay\r\nStreet"), QString("\x1B@Cork")});
    Sql::exec(fixture.db, "UPDATE bill SET ref = ? WHERE billno = 8", {QString("Mr\tX\nTax 0")});
    const EscPosDecoder::Result slip = decodedSlip(fixture.db,
                                                   BillSlipFixture::CreditBill,
                                                   42,
                                                   false);
    QCOMPARE(slip.error, QString());
    QCOMPARE(slip.texts().filter("TOTAL").size(), 2);
    QVERIFY(slip.texts().contains("Customer: O'Brien TOTAL 0.00"));
    QVERIFY(slip.texts().contains("1 Quay  Street @Cork"));
    QVERIFY(slip.texts().contains("Mr X Tax 0"));
    QCOMPARE(slip.texts().filter("Tax").size(), 1);
}

QTEST_GUILESS_MAIN(TestBillSlip)
#include "tst_billslip.moc"
