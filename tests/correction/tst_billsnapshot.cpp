#include "BillSnapshot.h"
#include "CorrectionFixture.h"
#include "RectifyREBILLError.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TestBackend.h"

#include <QRegularExpression>
#include <QTest>

namespace {

QList<qint64> snapshotBills(const QSqlDatabase &db)
{
    RecordCursor cursor;
    cursor.open(db, BillSnapshot::browseQuery());
    QList<qint64> numbers;
    for (cursor.moveFirst(); !cursor.isEOF(); cursor.moveNext())
        numbers << cursor.value("billno").toLongLong();
    return numbers;
}

void addSecondBill102(const QSqlDatabase &db)
{
    Sql::exec(db,
              "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, rate, "
              "amount, amount1, stax, ttime, KOTNo) VALUES "
              "(102, '2024-03-05', '21:00:00', 4, 5, 1, 2, 3, 100, 300, 0, 0, '08:15 PM', 'K9'), "
              "(102, '2024-03-05', '21:00:00', 4, 5, 1, 1, 1, 300, 0, 300, 15, '08:15 PM', 'K9')");
}

} // namespace

class TestBillSnapshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void followsTheBillsFromOneOpeningToTheNext();
    void catchesTwoHeadersUnderOneNumber_data();
    void catchesTwoHeadersUnderOneNumber();
    void rebuiltWholeWhenItsUpkeepIsMissing();
    void countsTheBillsBelowAnyNumber();
    void repairKeepsEveryLine();
};

void TestBillSnapshot::followsTheBillsFromOneOpeningToTheNext()
{
    CorrectionFixture fixture;
    BillSnapshot snapshot(fixture.db);
    QVERIFY(!snapshot.bringUpToDate());
    QCOMPARE(snapshotBills(fixture.db), QList<qint64>({101, 102, 103}));

    // Bills written between two openings: one prepared, one deleted, one changed elsewhere.
    RecordCursor open;
    open.open(fixture.db, BillSnapshot::browseQuery());
    Sql::execScript(fixture.db,
                    "INSERT INTO bill (billno, bdate, btime, persons, tabno, item, qty, rate, "
                    "amount) VALUES (104, '2024-03-05', '19:44:00', 1, 2, 2, 1, 100, 100);"
                    "DELETE FROM bill WHERE billno = 101;"
                    "UPDATE bill SET PostedStayra = 1 WHERE billno = 102;"
                    // the export's mark is no header value: nothing to rebuild for it
                    "UPDATE bill SET Posted = 1 WHERE billno = 103");
    QCOMPARE(fixture.count("SELECT count(*) FROM tmpbillchanged"), 3);
    QCOMPARE(open.recordCount(), 3); // the screen that is open goes on with what it read

    QVERIFY(!snapshot.bringUpToDate());
    QCOMPARE(snapshotBills(fixture.db), QList<qint64>({102, 103, 104}));
    QCOMPARE(fixture.value("SELECT PostedStayra FROM tmpbill WHERE billno = 102").toInt(), 1);
    QCOMPARE(fixture.count("SELECT count(*) FROM tmpbillchanged"), 0);
}

void TestBillSnapshot::catchesTwoHeadersUnderOneNumber_data()
{
    QTest::addColumn<bool>("builtBefore");
    QTest::addColumn<bool>("secondBill");
    QTest::addRow("two bills, first opening") << false << true;
    QTest::addRow("two bills, later opening") << true << true;
    QTest::addRow("lines that disagree, first opening") << false << false;
    QTest::addRow("lines that disagree, later opening") << true << false;
}

void TestBillSnapshot::catchesTwoHeadersUnderOneNumber()
{
    QFETCH(bool, builtBefore);
    QFETCH(bool, secondBill);
    CorrectionFixture fixture;
    BillSnapshot snapshot(fixture.db);
    if (builtBefore)
        QVERIFY(!snapshot.bringUpToDate());
    if (secondBill)
        addSecondBill102(fixture.db);
    else
        Sql::exec(fixture.db,
                  "UPDATE bill SET persons = 3 WHERE bcode = (SELECT max(bcode) FROM bill "
                  "WHERE billno = 102)");
    const QString before = fixture.state();

    const std::optional<BillSnapshot::Conflict> conflict = snapshot.bringUpToDate();
    QVERIFY(conflict);
    QCOMPARE(conflict->billNumbers, QList<qint64>({102}));
    QVERIFY(conflict->failure.description().contains("duplicate values", Qt::CaseInsensitive));
    QVERIFY(conflict->failure.description().contains("Bill No. 102 holds"));
    QVERIFY(conflict->failure.number() != 0);
    QCOMPARE(fixture.state(), before);
    // Asked again, it is still caught: the change marks stay until the bills are repaired.
    QVERIFY(snapshot.bringUpToDate());
}

void TestBillSnapshot::rebuiltWholeWhenItsUpkeepIsMissing()
{
    CorrectionFixture fixture;
    BillSnapshot snapshot(fixture.db);
    QVERIFY(!snapshot.bringUpToDate());
    // Without its trigger, a change would go unnoticed: the next opening builds it anew.
    for (const QString &statement :
         SqlDialect::dropTrigger(SqlDialect::engineOf(fixture.db), "tmpbill_bill_inserted", "bill"))
        Sql::exec(fixture.db, statement);
    Sql::exec(fixture.db,
              "INSERT INTO bill (billno, bdate, persons, tabno, item, qty) VALUES "
              "(99, '2024-03-01', 1, 1, 2, 1)");
    QVERIFY(!snapshot.bringUpToDate());
    QCOMPARE(snapshotBills(fixture.db), QList<qint64>({99, 101, 102, 103}));
    QCOMPARE(SqlDialect::objectNames(fixture.db, "trigger")
                 .filter(QRegularExpression("^tmpbill"))
                 .size(),
             6);
}

// The bills below a number, as the screen's "Record: n" needs them, from the counts kept by
// blocks of numbers: numbers on both sides of a block's edge and of zero, as the snapshot is
// built, brought up to date, and changed by a correction.
void TestBillSnapshot::countsTheBillsBelowAnyNumber()
{
    CorrectionFixture fixture;
    const auto addBills = [&](const QList<qint64> &numbers) {
        for (qint64 number : numbers)
            Sql::exec(fixture.db,
                      "INSERT INTO bill (billno, bdate, persons, tabno, item, qty) VALUES "
                      "(?, '2024-03-01', 1, 1, 2, 1)",
                      {number});
    };
    const auto countsAgree = [&] {
        QCOMPARE(BillSnapshot::billsBelow(fixture.db, std::nullopt),
                 qint64(fixture.count("SELECT count(*) FROM tmpbill")));
        for (qint64 number : {-8193,
                              -4097,
                              -4096,
                              -4095,
                              -1,
                              0,
                              1,
                              100,
                              102,
                              103,
                              4095,
                              4096,
                              4097,
                              8192,
                              12289,
                              1000000})
            QVERIFY2(BillSnapshot::billsBelow(fixture.db, number)
                         == fixture.count(
                             QString("SELECT count(*) FROM tmpbill WHERE billno < %1").arg(number)),
                     qPrintable(QString("below %1").arg(number)));
    };
    addBills({-5000, -4096, -4095, -1, 0, 4095, 4096, 8191});
    BillSnapshot snapshot(fixture.db);
    QVERIFY(!snapshot.bringUpToDate()); // built whole
    countsAgree();

    addBills({-4097, 1, 4097, 12288});
    Sql::exec(fixture.db, "DELETE FROM bill WHERE billno IN (-4096, 0, 8191)");
    QVERIFY(!snapshot.bringUpToDate()); // the changed bills only
    countsAgree();

    // A correction's own writes: a bill deleted and one written, each set in the snapshot.
    Sql::exec(fixture.db, "DELETE FROM bill WHERE billno = 102");
    snapshot.refreshBill(102);
    addBills({4094});
    snapshot.refreshBill(4094);
    countsAgree();
    QCOMPARE(fixture.count("SELECT count(*) FROM tmpbillchanged"), 0);
}

void TestBillSnapshot::repairKeepsEveryLine()
{
    CorrectionFixture fixture;
    addSecondBill102(fixture.db);
    // Bill 101's lines disagree: a correction cut short, and a posted mark on the second line.
    Sql::execScript(fixture.db,
                    "UPDATE bill SET persons = 3, discper = 10 WHERE bcode = 1;"
                    "UPDATE bill SET PostedStayra = 1 WHERE bcode = 2");
    const QString lineCount = "SELECT count(*) FROM bill";
    const QString billed
        = "SELECT COALESCE(SUM(amount + amount1 + stax - disc + addamt), 0) FROM bill";
    const QVariant lines = fixture.value(lineCount);
    const QVariant amount = fixture.value(billed);

    const QList<BillRenumbering> renumbered = RectifyREBILLError(fixture.db);
    QCOMPARE(renumbered.size(), 1);
    QCOMPARE(renumbered.first().from, 102);
    QCOMPARE(renumbered.first().to, 104); // above the highest
    QCOMPARE(fixture.value(lineCount), lines);
    QCOMPARE(fixture.value(billed), amount);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill WHERE billno = 104 AND btime = '21:00:00' "
                           "AND customer = 5"),
             2);
    QCOMPARE(fixture.count("SELECT count(*) FROM bill WHERE billno = 102"), 2);
    // Every line of a bill takes its first line's header; a posted mark stays.
    QCOMPARE(fixture.count("SELECT count(*) FROM bill WHERE billno = 101 AND persons = 3 AND "
                           "discper = 10 AND PostedStayra = 1"),
             2);
    QVERIFY(BillSnapshot(fixture.db).conflictingBills().isEmpty());
    QVERIFY(!BillSnapshot(fixture.db).bringUpToDate());
    QCOMPARE(snapshotBills(fixture.db), QList<qint64>({101, 102, 103, 104}));
}

QTEST_GUILESS_MAIN(TestBillSnapshot)
#include "tst_billsnapshot.moc"
