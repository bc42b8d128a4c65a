#include "DbError.h"
#include "ReceiptStore.h"
#include "ReceiptsFixture.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QTest>

Q_DECLARE_METATYPE(ReceiptField)

// Receipts in the data file: codes, settling bills, saving new and stored receipts, deleting,
// all or nothing.
class TestReceiptStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void firstReceiptCodeIsOne();
    void paymentsSettleBills_data();
    void paymentsSettleBills();
    void newReceiptIsStoredAsTheBillsAre();
    void storedReceiptGetsOnlyItsNewLines();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void failureInTheMiddleLeavesNothing_data();
    void failureInTheMiddleLeavesNothing();
    void deletingAReceipt();
    void deletingOneLine();
    void pendingBillForThePanel();
    void receiptWhosePartyLeftIsStillFound();
};

namespace {

// Everything a save could touch, to compare before and after.
QString snapshot(const QSqlDatabase &db)
{
    QStringList rows;
    QSqlQuery header = Sql::exec(db,
                                 "SELECT rcode, rcptdt, rcpttm, customer, debtor, amount, remark, "
                                 "regno FROM rcpt ORDER BY rcode");
    while (header.next()) {
        QStringList values;
        for (int column = 0; column < 8; ++column)
            values << header.value(column).toString();
        rows << values.join('|');
    }
    QSqlQuery lines
        = Sql::exec(db, "SELECT rref, rcode, rcptno, regno, amount FROM rcpt1 ORDER BY rref");
    while (lines.next()) {
        QStringList values;
        for (int column = 0; column < 5; ++column)
            values << lines.value(column).toString();
        rows << values.join('|');
    }
    return rows.join('\n');
}

} // namespace

void TestReceiptStore::firstReceiptCodeIsOne()
{
    ReceiptsFixture fixture;
    const ReceiptStore store(fixture.db);
    QCOMPARE(store.nextCode(), 1);
    fixture.storeReceipt(1, {{101, "150"}});
    QCOMPARE(store.nextCode(), 2);
    fixture.storeReceipt(7, {{102, "10"}});
    QCOMPARE(store.nextCode(), 8);
    // Lines an older program left without their header are not taken over by a new receipt.
    Sql::exec(fixture.db, "INSERT INTO rcpt1 (rcode, regno, amount) VALUES (9, 101, 5)");
    QCOMPARE(store.nextCode(), 10);
}

void TestReceiptStore::paymentsSettleBills_data()
{
    QTest::addColumn<QStringList>("amounts"); // lines for bill 101, due 150.00
    QTest::addColumn<double>("due");          // -1: no longer listed as pending
    QTest::addColumn<QList<qint64>>("pending");
    QTest::addRow("part payment") << QStringList{"100"} << 50.0 << QList<qint64>{101, 102, 105};
    QTest::addRow("in two parts") << QStringList{"100", "50"} << 0.0 << QList<qint64>{102, 105};
    QTest::addRow("full payment") << QStringList{"150"} << 0.0 << QList<qint64>{102, 105};
    QTest::addRow("paise") << QStringList{"149.99"} << 0.01 << QList<qint64>{101, 102, 105};
}

void TestReceiptStore::paymentsSettleBills()
{
    QFETCH(QStringList, amounts);
    QFETCH(double, due);
    QFETCH(QList<qint64>, pending);
    ReceiptsFixture fixture;
    qint64 code = 0;
    for (const QString &amount : amounts)
        fixture.storeReceipt(++code, {{101, amount}});
    QCOMPARE(fixture.due(101), due);
    QCOMPARE(ReceiptStore(fixture.db).pendingBills(ReceiptsFixture::Sharma), pending);
    // Another party's and cash bills are never offered.
    QCOMPARE(ReceiptStore(fixture.db).pendingBills(ReceiptsFixture::OBrien), QList<qint64>{103});
    QCOMPARE(ReceiptStore(fixture.db).pendingBills(0), QList<qint64>());
}

void TestReceiptStore::newReceiptIsStoredAsTheBillsAre()
{
    ReceiptsFixture fixture;
    fixture.storeReceipt(1, {{101, "100"}, {102, "33.335"}});
    QSqlQuery header = Sql::exec(fixture.db,
                                 "SELECT rcptdt, rcpttm, customer, debtor, amount, remark, regno "
                                 "FROM rcpt WHERE rcode = 1");
    QVERIFY(header.next());
    QCOMPARE(header.value(0).toString(), QStringLiteral("2024-03-04"));
    QCOMPARE(header.value(1).toString(), QStringLiteral("18:30:00"));
    QCOMPARE(header.value(2).toLongLong(), ReceiptsFixture::Bank);
    QCOMPARE(header.value(3).toLongLong(), ReceiptsFixture::Sharma);
    QCOMPARE(header.value(5).toString(), QStringLiteral("cheque 4711"));
    QVERIFY(header.value(6).isNull()); // a first save names no "Reg. No."
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1 WHERE rcode = 1 AND rcptno = regno"), 2);
    // Line amounts are kept to two decimals, half to even.
    QCOMPARE(Sql::scalar(fixture.db, "SELECT amount FROM rcpt1 WHERE rcptno = 102").toDouble(),
             33.34);

    const std::optional<Receipt> loaded = ReceiptStore(fixture.db).load(1);
    QVERIFY(loaded);
    QCOMPARE(loaded->date, QDate(2024, 3, 4));
    QCOMPARE(loaded->time, QTime(18, 30));
    QCOMPARE(loaded->lines.size(), 2);
    QVERIFY(loaded->lines[0].isStored());
    QCOMPARE(loaded->lines[1].billNo, 102);
}

void TestReceiptStore::storedReceiptGetsOnlyItsNewLines()
{
    ReceiptsFixture fixture;
    fixture.storeReceipt(1, {{101, "100"}});
    Receipt receipt = *ReceiptStore(fixture.db).load(1);
    receipt.lines.append(newLine(102, "200"));
    receipt.lines.append(newLine(105, "25"));
    receipt.amount = Money::fromWhole(325);
    receipt.remark = "second cheque";
    receipt.paymentMode = ReceiptsFixture::Sharma;
    QVERIFY(!ReceiptStore(fixture.db).save(receipt, ReceiptStore::SaveMode::Existing).isRefused());

    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt"), 1);
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1 WHERE rcode = 1"), 3);
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1 WHERE rcptno = 101"), 1);
    QCOMPARE(fixture.count("SELECT amount FROM rcpt WHERE rcode = 1"), 325);
    QCOMPARE(fixture.count("SELECT customer FROM rcpt WHERE rcode = 1"), ReceiptsFixture::Sharma);
    QCOMPARE(fixture.count("SELECT regno FROM rcpt WHERE rcode = 1"), 105); // the last added
    QCOMPARE(fixture.due(102), 0.0);
    QCOMPARE(fixture.due(105), 50.0);
}

void TestReceiptStore::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<ReceiptField>("field");
    QTest::addColumn<QString>("message");
    QTest::addRow("saved meanwhile on another counter")
        << "new but stored" << ReceiptField::Reference
        << "Receipt 1 has just been saved on another counter; nothing was saved. Save again to "
           "add these lines to it.";
    QTest::addRow("deleted meanwhile on another counter")
        << "stored but gone" << ReceiptField::Reference
        << "Receipt 2 has just been deleted on another counter; nothing was saved. Save again to "
           "store it as a new receipt.";
    QTest::addRow("the bill was paid meanwhile")
        << "paid meanwhile" << ReceiptField::BillNo
        << "Bill No. 101 has 50.00 due; 60.00 is more than that. Nothing was saved.";
    QTest::addRow("two lines together above the due amount")
        << "two lines" << ReceiptField::BillNo
        << "Bill No. 101 has 150.00 due; 160.00 is more than that. Nothing was saved.";
    QTest::addRow("a bill of another party")
        << "other party" << ReceiptField::ReceivedFrom
        << "Bill No. 103 is not a credit bill of the party the money was Received From; nothing "
           "was saved.";
    QTest::addRow("a cash bill") << "cash bill" << ReceiptField::ReceivedFrom
                                 << "Bill No. 104 is not a credit bill of the party the money was "
                                    "Received From; nothing was saved.";
}

void TestReceiptStore::refusalsWriteNothing()
{
    QFETCH(QString, situation);
    QFETCH(ReceiptField, field);
    QFETCH(QString, message);
    ReceiptsFixture fixture;
    Receipt receipt = fixture.storeReceipt(1, {{105, "75"}});
    ReceiptStore::SaveMode mode = ReceiptStore::SaveMode::New;
    receipt.code = 2;
    receipt.lines = {newLine(101, "60", 2)};
    if (situation == "new but stored") {
        receipt.code = 1;
    } else if (situation == "stored but gone") {
        mode = ReceiptStore::SaveMode::Existing;
    } else if (situation == "paid meanwhile") {
        fixture.storeReceipt(3, {{101, "100"}});
    } else if (situation == "two lines") {
        receipt.lines = {newLine(101, "100", 2), newLine(101, "60", 2)};
    } else if (situation == "other party") {
        receipt.lines = {newLine(103, "10", 2)};
    } else if (situation == "cash bill") {
        receipt.lines = {newLine(104, "10", 2)};
    }
    const QString before = snapshot(fixture.db);
    const ReceiptRefusal refusal = ReceiptStore(fixture.db).save(receipt, mode);
    QCOMPARE(refusal.message, message);
    QCOMPARE(refusal.field, field);
    QCOMPARE(snapshot(fixture.db), before);
}

void TestReceiptStore::failureInTheMiddleLeavesNothing_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addRow("a new receipt") << false;
    QTest::addRow("new lines for a stored receipt") << true;
}

void TestReceiptStore::failureInTheMiddleLeavesNothing()
{
    QFETCH(bool, existing);
    ReceiptsFixture fixture;
    Receipt receipt;
    if (existing) {
        fixture.storeReceipt(1, {{105, "75"}});
        receipt = *ReceiptStore(fixture.db).load(1);
    } else {
        receipt.code = 1;
        receipt.date = QDate(2024, 3, 5);
        receipt.time = QTime(19, 45);
        receipt.paymentMode = ReceiptsFixture::Bank;
        receipt.receivedFrom = ReceiptsFixture::Sharma;
    }
    receipt.lines << newLine(101, "100") << newLine(102, "50");
    receipt.amount = Money::fromWhole(225);
    receipt.remark = "changed";
    // The data file fails on the second new line, after the header and the first line.
    TestBackend::refuse(fixture.db, "BEFORE INSERT", "rcpt1", "NEW.rcptno = 102", "disk I/O error");
    const QString before = snapshot(fixture.db);
    try {
        ReceiptStore(fixture.db)
            .save(receipt,
                  existing ? ReceiptStore::SaveMode::Existing : ReceiptStore::SaveMode::New);
        QFAIL("the save did not fail");
    } catch (const DbError &error) {
        QVERIFY2(error.description().contains("disk I/O error"), qPrintable(error.text()));
    }
    QCOMPARE(snapshot(fixture.db), before);
    QCOMPARE(fixture.due(101), 150.0);
}

void TestReceiptStore::deletingAReceipt()
{
    ReceiptsFixture fixture;
    fixture.storeReceipt(1, {{101, "150"}, {102, "200"}});
    fixture.storeReceipt(2, {{105, "75"}});
    const ReceiptStore store(fixture.db);

    // A failure after the lines went leaves the receipt whole.
    const QString refusal = TestBackend::refuse(fixture.db,
                                                "BEFORE DELETE",
                                                "rcpt",
                                                QString(),
                                                "disk full");
    QVERIFY_THROWS_EXCEPTION(DbError, store.deleteReceipt(1));
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1 WHERE rcode = 1"), 2);
    TestBackend::allow(fixture.db, refusal, "rcpt");

    QVERIFY(store.deleteReceipt(1));
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt WHERE rcode = 1"), 0);
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1 WHERE rcode = 1"), 0);
    QCOMPARE(fixture.due(101), 150.0); // the bills are due again
    QCOMPARE(fixture.count("SELECT count(*) FROM rcpt1"), 1);
    QVERIFY(!store.deleteReceipt(1));
}

void TestReceiptStore::deletingOneLine()
{
    ReceiptsFixture fixture;
    fixture.storeReceipt(1, {{101, "150"}, {102, "200"}});
    const Receipt receipt = *ReceiptStore(fixture.db).load(1);
    const ReceiptStore store(fixture.db);
    QVERIFY(!store.deleteLine(2, receipt.lines[0].lineId)); // not a line of receipt 2
    QVERIFY(store.deleteLine(1, receipt.lines[0].lineId));
    QVERIFY(!store.deleteLine(1, receipt.lines[0].lineId)); // gone already
    QCOMPARE(fixture.due(101), 150.0);
    QCOMPARE(fixture.count("SELECT amount FROM rcpt WHERE rcode = 1"),
             350); // as the cashier left it
}

void TestReceiptStore::pendingBillForThePanel()
{
    ReceiptsFixture fixture;
    fixture.storeReceipt(1, {{101, "40"}, {105, "75"}});
    const ReceiptStore store(fixture.db);
    const std::optional<PendingBill> bill = store.pendingBill(ReceiptsFixture::Sharma, 101);
    QVERIFY(bill);
    QCOMPARE(bill->date, QDate(2024, 3, 1));
    QCOMPARE(bill->time, QTime(19, 45, 10));
    QCOMPARE(bill->table, QStringLiteral("T1"));
    QCOMPARE(bill->customerName, QStringLiteral("Sharma Traders"));
    QCOMPARE(bill->due.format(2), QStringLiteral("110.00"));
    QVERIFY(!store.pendingBill(ReceiptsFixture::Sharma, 105)); // paid
    QVERIFY(!store.pendingBill(ReceiptsFixture::Sharma, 103)); // O'Brien's
    QVERIFY(!store.pendingBill(ReceiptsFixture::Sharma, 999));
    // A bill whose table left the master is still due.
    Sql::exec(fixture.db, "DELETE FROM tabmast WHERE tcode = 1");
    QVERIFY(store.pendingBill(ReceiptsFixture::Sharma, 101));
}

void TestReceiptStore::receiptWhosePartyLeftIsStillFound()
{
    ReceiptsFixture fixture;
    fixture.storeReceipt(1, {{101, "150"}});
    Sql::exec(fixture.db, "DELETE FROM customer WHERE cucode = 6");
    const std::optional<Receipt> receipt = ReceiptStore(fixture.db).load(1);
    QVERIFY(receipt);
    QCOMPARE(receipt->paymentMode, ReceiptsFixture::Bank);
    QVERIFY(ReceiptStore(fixture.db).exists(1));
}

QTEST_GUILESS_MAIN(TestReceiptStore)
#include "tst_receiptstore.moc"
