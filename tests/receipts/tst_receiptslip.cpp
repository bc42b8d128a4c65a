#include "EscPosDecoder.h"
#include "ReceiptSlip.h"
#include "ReceiptsFixture.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QTest>

// A stored receipt as a receipt printer's slip, read back through the tests' decoder.
class TestReceiptSlip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void aReceiptAtFortyTwoColumns();
    void aReceiptNeverStoredIsNone();
};

void TestReceiptSlip::aReceiptAtFortyTwoColumns()
{
    ReceiptsFixture fixture;
    fixture.storeReceipt(3, {{101, "150"}, {102, "120.5"}});
    const std::optional<ReceiptSlip> slip = ReceiptSlip::read(fixture.db, "Hotel Blue Lotus", 3);
    QVERIFY(slip);
    const EscPosDecoder::Result printed = EscPosDecoder::decode(slip->bytes(42));
    QCOMPARE(printed.error, QString());
    QCOMPARE(printed.texts(),
             QStringList({
                 "             Hotel Blue Lotus",
                 "                 RECEIPT",
                 "",
                 "Receipt No. 3              Date 04/03/2024",
                 "                                Time 18:30",
                 "Received from Sharma Traders",
                 "Paid into Bank",
                 "------------------------------------------",
                 "Bill No.                            Amount",
                 "101                                 150.00",
                 "102                                 120.50",
                 "------------------------------------------",
                 "TOTAL                               270.50",
                 "cheque 4711",
                 "------------------------------------------",
             }));
    const EscPosDecoder::Line total = printed.lines.at(12);
    QVERIFY(total.bold && total.doubleHeight);
    QCOMPARE(printed.events.mid(printed.events.lastIndexOf("line") + 1),
             QStringList({"feed 4", "cut"}));
}

void TestReceiptSlip::aReceiptNeverStoredIsNone()
{
    ReceiptsFixture fixture;
    QVERIFY(!ReceiptSlip::read(fixture.db, "Hotel Blue Lotus", 42));
}

QTEST_GUILESS_MAIN(TestReceiptSlip)
#include "tst_receiptslip.moc"
