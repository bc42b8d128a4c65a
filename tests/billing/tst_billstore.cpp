#include "BillStore.h"
#include "DataFile.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TestBackend.h"
#include "TestFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

const QStringList keptTables = {"bill", "rcpt", "rcpt1", "modibill", "delbill", "customer"};

QMap<QString, int> rowCounts(const QSqlDatabase &db)
{
    QMap<QString, int> counts;
    for (const QString &table : keptTables)
        counts.insert(table, Sql::scalar(db, "SELECT count(*) FROM " + table).toInt());
    return counts;
}

BillHeader header(qint64 billNo)
{
    BillHeader bill;
    bill.billNo = billNo;
    bill.date = QStringLiteral("2024-03-05");
    bill.persons = 2;
    bill.table = 1;
    return bill;
}

BillStore::Line line(const char *value)
{
    BillStore::Line stored;
    stored.item = 1;
    stored.quantity = Money::fromWhole(1);
    stored.rate = Money::fromText(QString::fromLatin1(value));
    stored.values.amount = stored.rate;
    return stored;
}

} // namespace

// The store of bills: the row of each bill number, made by the upgrade of an older file and kept
// by every write, and the key that gives a number once.
class TestBillStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void anOlderFileUpgradesAndBillsOn();
    void aNumberIsGivenOnce();
};

// A file of the version before the amount charged was kept, with awkward bills, a receipt, a
// correction's copy and a deleted bill: the upgrade keeps every row and finds each bill's amount
// charged as the billing library works it out.
void TestBillStore::anOlderFileUpgradesAndBillsOn()
{
    if (TestBackend::isServer())
        QSKIP("Files of older versions are SQLite files; a server's company starts current");
    TestFolder folder;
    const QString path = folder.filePath("old.db");
    {
        QSqlDatabase db = DataFile::openOrCreate(path);
        QFile definitions(QStringLiteral(ORVAN_BILLING_TEST_DATA "/company-v2.sql"));
        QVERIFY(definitions.open(QIODevice::ReadOnly));
        Sql::execScript(db, QString::fromUtf8(definitions.readAll()));
        Sql::execScript(
            db,
            "INSERT INTO customer (cucode, cuname) VALUES (0, 'Cash'), (5, 'Sharma Traders');"
            // 286.975 in two lines; 101.4936 + 0.0055 add-on; a negative tax share.
            "INSERT INTO bill (billno, bdate, customer, tabno, item, qty, rate, amount, amount1, "
            "stax, disc, addamt) VALUES "
            "(7, '2024-03-05', 5, 1, 1, 1, 200, 200, 0, 0, 0, 0),"
            "(7, '2024-03-05', 5, 1, 2, 1, 86.975, 86.975, 0, 0, 0, 0),"
            "(8, '2024-03-05', 0, 2, 1, 1.003, 101.19, 101.4936, 0, 0, 0, 0.0055),"
            "(10, '2024-03-05', 5, 3, 1, 1, 300, 0, 300, 13.5, 30, 7.5),"
            "(10, '2024-03-05', 5, 3, 2, 1, 100, 100, 0, -0.5, 10, 2.5);"
            "INSERT INTO rcpt (rcode, rcptdt, customer, debtor, amount) "
            "VALUES (1, '2024-03-06', 0, 5, 100);"
            "INSERT INTO rcpt1 (rcode, regno, amount) VALUES (1, 7, 100);"
            "INSERT INTO modibill (billno, bdate, item, qty, rate, amount, [user], ddate) "
            "VALUES (10, '2024-03-05', 1, 1, 300, 300, 'MANAGER', '2024-03-06');"
            "INSERT INTO delbill (bcode, billno, bdate, item, qty, amount, [user], ddate) "
            "VALUES (99, 9, '2024-03-05', 1, 1, 50, 'MANAGER', '2024-03-06')");
        SqlDialect::setSchemaVersion(db, 2);
        DataFile::close(db);
    }

    QSqlDatabase db = DataFile::openExisting(path);
    const QMap<QString, int> before = rowCounts(db);
    Schema::ensureCompany(db);
    QCOMPARE(rowCounts(db), before);
    QCOMPARE(SqlDialect::schemaVersion(db), Schema::CompanyVersion);
    const BillStore store(db);
    const QList<std::tuple<qint64, const char *, const char *>> bills = {{7, "287", "0.02"},
                                                                         {8, "101", "-0.50"},
                                                                         {10, "383", "0.00"}};
    for (const auto &[billNo, charged, roundOff] : bills) {
        QSqlQuery row
            = Sql::exec(db,
                        "SELECT charged, roundoff, deleted FROM billhead WHERE billno = ?",
                        {billNo});
        QVERIFY(row.next());
        QCOMPARE(Money::fromDouble(row.value(0).toDouble()).format(0), QString(charged));
        QCOMPARE(Money::fromDouble(row.value(1).toDouble()).format(2), QString(roundOff));
        QCOMPARE(row.value(2).toInt(), 0);
        // The upgrade's figures are the billing library's.
        QCOMPARE(Money::fromDouble(row.value(0).toDouble()), store.figures(billNo).charged());
        QCOMPARE(Money::fromDouble(row.value(1).toDouble()), store.figures(billNo).roundOff());
    }
    // The deleted bill keeps its number; what is due is the amount charged less the receipt.
    QCOMPARE(Sql::scalar(db, "SELECT deleted FROM billhead WHERE billno = 9").toInt(), 1);
    QCOMPARE(Sql::scalar(db, "SELECT xDueAmount FROM PendingBills WHERE BillNo = 7").toDouble(),
             187.0);

    // And it bills on: the next number passes the deleted one.
    QCOMPARE(store.nextNumber(), 11);
    BillStore writer(db);
    QVERIFY(writer.add(header(11), {line("60.75")}, QString()));
    QCOMPARE(Sql::scalar(db, "SELECT charged FROM billhead WHERE billno = 11").toDouble(), 61.0);
    DataFile::close(db);
}

// Two counters on one file: the second to take a number finds it given, the deleted bill's
// included, and the key itself refuses a second row for a number.
void TestBillStore::aNumberIsGivenOnce()
{
    TestFolder folder;
    const QString path = folder.createDataFile("counters.db");
    QSqlDatabase first = DataFile::openExisting(path);
    QSqlDatabase second = DataFile::openExisting(path);
    BillStore here(first);
    BillStore there(second);
    QVERIFY(here.add(header(7), {line("100")}, QString()));
    QVERIFY(!there.add(header(7), {line("250")}, QString()));
    QCOMPARE(Sql::scalar(second, "SELECT count(*) FROM bill WHERE billno = 7").toInt(), 1);
    QCOMPARE(Sql::scalar(second, "SELECT charged FROM billhead WHERE billno = 7").toDouble(), 100.0);

    here.deleteBill(7, {"MANAGER", "2024-03-06", "10:00:00"});
    QVERIFY(there.isNumberGiven(7));
    QVERIFY(!there.add(header(7), {line("250")}, QString()));
    QCOMPARE(there.nextNumber(), 8);
    try {
        Sql::exec(second, "INSERT INTO billhead (billno) VALUES (7)");
        QFAIL("a number was given twice");
    } catch (const DbError &error) {
        QVERIFY2(error.isDuplicateKey(), qPrintable(error.description()));
    }
    DataFile::close(first);
    DataFile::close(second);
}

QTEST_GUILESS_MAIN(TestBillStore)
#include "tst_billstore.moc"
