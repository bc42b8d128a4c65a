/*
 * Checks the company schema of a data file under SQLite: what a newly created file holds, that an
 * older file is brought up to the current version without losing rows, and what the views compute.
 * The helpers read SQLite's own catalogue. objects lists tables, views or indexes by lower-cased
 * name, and catalogue turns every table's columns and indexes into text lines, so one QCOMPARE can
 * show two files equal. Reference files are built by running the version 4, 5 and 6 scripts from
 * the test data folder in that order, each adding to the one before. Every test opens its files in
 * its own TestFolder and closes them through DataFile at the end.
 */
#include "DataFile.h"
#include "Schema.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TestFolder.h"

#include <QFile>
#include <QTest>

// Each private slot is one test case, run by QTest in the order declared; the static helpers keep
// no state between them.
class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    void newFileHasEverything();
    void newFileIsAsVersion6MadeIt();
    void olderFileGetsWhatIsMissingAndKeepsData();
    void fileOfTheVersionBeforeComesUpToANewOne();
    void views();

private:
    static QStringList objects(const QSqlDatabase &db, const QString &type);
    static QStringList catalogue(const QSqlDatabase &db);
    static QString testScript(const QString &name);
    static QString versionFourScript();
};

// Names are lower-cased and sorted, so tests compare against plain lower-case lists whatever case
// the schema used, as DocCounter shows up as doccounter. Objects named like sqlite_ are left out,
// so SQLite's internal tables and automatic indexes are not counted. The type is bound as a value
// and is one of SQLite's kinds, such as table, view or index.
QStringList TestSchema::objects(const QSqlDatabase &db, const QString &type)
{
    QStringList names;
    QSqlQuery query = Sql::exec(db,
                                "SELECT lower(name) FROM sqlite_master WHERE type = ? AND name NOT "
                                "LIKE 'sqlite_%' ORDER BY 1",
                                {type});
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// What SQLite knows of a file's tables: each column with its type, whether it may be empty, its
// default and its place in the key; each index, the keys' own included; the views by name.
QStringList TestSchema::catalogue(const QSqlDatabase &db)
{
    QStringList lines;
    // Tables come in name order and columns in their declared order, so two files built alike give
    // the same lines; a column with no default prints an empty default.
    for (const QString &table : objects(db, "table")) {
        QSqlQuery columns = Sql::exec(db,
                                      "SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                      "pragma_table_info(?)",
                                      {table});
        while (columns.next())
            lines << QString("%1.%2 %3 notnull=%4 default=%5 key=%6")
                         .arg(table,
                              columns.value(0).toString(),
                              columns.value(1).toString(),
                              columns.value(2).toString(),
                              columns.value(3).toString(),
                              columns.value(4).toString());
        // Indexes are sorted by name so the lines of two files line up one by one; origin is
        // SQLite's mark of whether the index came from a statement, a primary key or a unique
        // constraint.
        QSqlQuery indexes = Sql::exec(db,
                                      "SELECT name, \"unique\", origin FROM pragma_index_list(?) "
                                      "ORDER BY name",
                                      {table});
        while (indexes.next()) {
            QStringList indexed;
            // The index's columns in key order, so an index on the same columns in another order
            // shows up as different.
            QSqlQuery info = Sql::exec(db,
                                       "SELECT name FROM pragma_index_info(?) ORDER BY seqno",
                                       {indexes.value(0)});
            while (info.next())
                indexed << info.value(0).toString();
            lines << QString("%1 index %2 unique=%3 origin=%4 (%5)")
                         .arg(table,
                              indexes.value(0).toString(),
                              indexes.value(1).toString(),
                              indexes.value(2).toString(),
                              indexed.join(", "));
        }
    }
    // Views are compared by name only here; their statements are compared separately where a test
    // needs it.
    lines << "views " + objects(db, "view").join(", ");
    return lines;
}

QString TestSchema::testScript(const QString &name)
{
    // The folder is a compile-time macro joined to the slash as adjacent literals. A missing
    // script ends the whole run through qFatal, not just the one test.
    QFile script(QStringLiteral(ORVAN_FOUNDATION_TEST_DATA "/") + name);
    if (!script.open(QIODevice::ReadOnly))
        qFatal("The test's data is missing: %s", qPrintable(script.fileName()));
    return QString::fromUtf8(script.readAll());
}

QString TestSchema::versionFourScript()
{
    return testScript("company-v4.sql");
}

void TestSchema::newFileHasEverything()
{
    // createDataFile makes a fresh company file; the checks cover its 21 tables, three views, the
    // named indexes, the stored version and the seed rows.
    TestFolder folder;
    QSqlDatabase db = DataFile::openExisting(folder.createDataFile("new.db"));
    QCOMPARE(objects(db, "table"),
             QStringList({"bill",     "bill1",      "billhead",        "customer",    "delbill",
                          "dname",    "doccounter", "invoiceprintrep", "itmgrp",      "itmmast",
                          "kot",      "kotline",    "kotsent",         "ledgrabatch", "modibill",
                          "rcpt",     "rcpt1",      "runlock",         "station",     "tabmast",
                          "tmpledgra"}));
    QCOMPARE(objects(db, "view"), QStringList({"pendingbills", "vwbill", "vwmodibill"}));
    // Indexes are only checked for presence, so a new file with more indexes still passes.
    for (const char *index : {"idx_bill_billno",
                              "idx_bill_bdate",
                              "idx_bill1_tabno",
                              "idx_rcpt1_rcode",
                              "idx_rcpt1_regno",
                              "idx_itmmast_iname"})
        QVERIFY2(objects(db, "index").contains(index), index);
    QCOMPARE(Sql::scalar(db, "PRAGMA user_version").toInt(), Schema::CompanyVersion);
    // Seed rows: one customer with code 0, the RECEIPT and KOT counters at 0, and seven day names
    // in dname.
    QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM customer WHERE cucode = 0").toInt(), 1);
    QCOMPARE(Sql::scalar(db, "SELECT Counter FROM DocCounter WHERE DocType = 'RECEIPT'").toInt(), 0);
    QCOMPARE(Sql::scalar(db, "SELECT Counter FROM DocCounter WHERE DocType = 'KOT'").toInt(), 0);
    QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM dname").toInt(), 7);
    // Day numbers run from Sunday = 1, as the day-wise reports join them.
    QCOMPARE(Sql::scalar(db, "SELECT dname FROM dname WHERE dday = strftime('%w', '2026-12-13') + 1")
                 .toString(),
             QStringLiteral("Sunday"));
    QCOMPARE(Sql::scalar(db, "SELECT journal_mode FROM pragma_journal_mode").toString(),
             QStringLiteral("wal"));
    DataFile::close(db);
}

// A file made now is the file version 4 made from its script with what versions 5 and 6 added:
// every table, column, type, default, key and index.
void TestSchema::newFileIsAsVersion6MadeIt()
{
    TestFolder folder;
    QSqlDatabase before = DataFile::openOrCreate(folder.filePath("v6.db"));
    // The scripts must run in this order, each adding to what the one before made; this reference
    // file never goes through ensureCompany.
    Sql::execScript(before, versionFourScript());
    Sql::execScript(before, testScript("company-v5.sql"));
    Sql::execScript(before, testScript("company-v6.sql"));
    QSqlDatabase now = DataFile::openExisting(folder.createDataFile("new.db"));
    // The catalogues compare column types, defaults, not-null marks, key positions and index
    // columns, not only the names.
    QCOMPARE(catalogue(now), catalogue(before));
    DataFile::close(before);
    DataFile::close(now);
}

void TestSchema::olderFileGetsWhatIsMissingAndKeepsData()
{
    TestFolder folder;
    QSqlDatabase db = DataFile::openOrCreate(folder.filePath("old.db"));
    // An older file: a bill table without the export mark, one customer who is not cash.
    Sql::exec(db,
              "CREATE TABLE bill (bcode INTEGER PRIMARY KEY, billno INTEGER, item INTEGER, "
              "amount REAL)");
    Sql::exec(db, "INSERT INTO bill (billno, item, amount) VALUES (7, 1, 99.5)");
    Sql::exec(db, "CREATE TABLE customer (cucode INTEGER, cuname TEXT)");
    Sql::exec(db, "INSERT INTO customer VALUES (5, 'O''Brien')");
    // A DbError becomes a test failure that carries its text, instead of an exception leaving the
    // test function.
    try {
        Schema::ensureCompany(db);
    } catch (const DbError &error) {
        QFAIL(qPrintable(error.text()));
    }

    // The bill row keeps its amount, and the Posted column added by the upgrade reads as 0 or
    // empty for it.
    QCOMPARE(Sql::scalar(db, "SELECT amount FROM bill WHERE billno = 7").toDouble(), 99.5);
    QCOMPARE(Sql::scalar(db, "SELECT coalesce(Posted, 0) FROM bill").toInt(), 0);
    // Two customers: the one with code 5 plus one row the upgrade adds.
    QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM customer").toInt(), 2);
    // The doubled quote in the insert is stored as one apostrophe and comes through the upgrade
    // unchanged.
    QCOMPARE(Sql::scalar(db, "SELECT cuname FROM customer WHERE cucode = 5").toString(),
             QStringLiteral("O'Brien"));
    QVERIFY(objects(db, "table").contains("tabmast"));
    QVERIFY(objects(db, "view").contains("vwbill"));

    // A current file is left alone: nothing runs that could add rows again.
    Sql::exec(db, "DELETE FROM dname");
    // Had the seed rows been inserted again, dname would have seven rows instead of 0.
    Schema::ensureCompany(db);
    QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM dname").toInt(), 0);
    DataFile::close(db);
}

// A file of version 3 had no billhead, and views of then: it comes up to what a new file is, its
// views replaced, and each bill number it holds, deleted ones too, gets its billhead row.
void TestSchema::fileOfTheVersionBeforeComesUpToANewOne()
{
    TestFolder folder;
    QSqlDatabase old = DataFile::openOrCreate(folder.filePath("v3.db"));
    Sql::execScript(old, versionFourScript());
    // Dropping billhead takes the version 4 file back to version 3's tables. Bill 7 is a live bill
    // of 99.5, and bill 9 exists only in delbill.
    Sql::execScript(
        old,
        "DROP TABLE billhead;"
        "INSERT INTO bill (billno, item, qty, rate, amount) VALUES (7, 1, 1, 99.5, 99.5);"
        "INSERT INTO delbill (billno, item, amount) VALUES (9, 1, 20)");
    // The stored version is set to 3 so that ensureCompany upgrades from there.
    SqlDialect::setSchemaVersion(old, 3);
    Schema::ensureCompany(old);

    QSqlDatabase now = DataFile::openExisting(folder.createDataFile("new.db"));
    // catalogue covers columns and indexes but only view names, so the loop also compares each
    // view's stored statement, which shows the old views were replaced.
    QCOMPARE(catalogue(old), catalogue(now));
    for (const ViewDefinition &view : Schema::company().views)
        QCOMPARE(SqlDialect::viewStatement(old, view.name),
                 SqlDialect::viewStatement(now, view.name));
    QSqlQuery bill = Sql::exec(old,
                               "SELECT charged, roundoff, deleted FROM billhead WHERE billno = 7");
    QVERIFY(bill.next());
    QCOMPARE(bill.value(0).toDouble(), 100.0); // the half goes to the even whole number
    // roundoff is 0.5, the gap between the 99.5 billed and the 100 charged.
    QCOMPARE(bill.value(1).toDouble(), 0.5);
    QCOMPARE(bill.value(2).toInt(), 0);
    // Bill 9, found only in delbill, gets its billhead row marked deleted.
    QCOMPARE(Sql::scalar(old, "SELECT deleted FROM billhead WHERE billno = 9").toInt(), 1);
    DataFile::close(old);
    DataFile::close(now);
}

void TestSchema::views()
{
    TestFolder folder;
    QSqlDatabase db = DataFile::openExisting(folder.createDataFile("v.db"));
    // A credit bill of two lines: 300 taxable, 100 not, 10 % discount, 13 tax, 5 % add-on.
    Sql::exec(db,
              "INSERT INTO bill (billno, bdate, btime, persons, customer, tabno, item, qty, "
              "rate, amount, amount1, stax, disc, discper, addamt, addper) VALUES "
              "(125, '2026-12-13', '19:45:00', 2, 1, 3, 1, 1, 300, 0, 300, 13.5, 30, 10, 15, 5),"
              "(125, '2026-12-13', '19:45:00', 2, 1, 3, 2, 1, 100, 100, 0, -0.5, 10, 10, 5, 5),"
              "(126, '2026-12-13', '20:00:00', 1, 0, 4, 1, 1, 50, 50, 0, 0, 0, 0, 0, 0)");
    // Their rows of figures, as the billing library writes them with the lines.
    Sql::exec(
        db, "INSERT INTO billhead (billno, charged, roundoff) VALUES (125, 393, 0), (126, 50, 0)");
    // A first receipt of 200.25 against bill 125.
    Sql::exec(db, "INSERT INTO rcpt1 (rcode, rcptno, regno, amount) VALUES (1, 125, 125, 200.25)");
    // A modified version of bill 125 dated the next day: one line with amount1 300 and stax 15,
    // with no discount or add-on, and no btime of its own.
    Sql::exec(db,
              "INSERT INTO modibill (billno, bdate, persons, tabno, customer, item, qty, rate, "
              "amount, amount1, stax, disc, discper, addamt, addper, [user], ddate, dtime) "
              "VALUES (125, '2026-12-13', 2, 3, 1, 1, 1, 300, 0, 300, 15, 0, 0, 0, 0, "
              "'ORVAN', '2026-12-14', '10:00:00')");

    QSqlQuery bill = Sql::exec(db,
                               "SELECT BillAmount, tottax, Totdisc, totaddamt, btime, persons "
                               "FROM vwbill WHERE billno = 125");
    QVERIFY(bill.next());
    QCOMPARE(bill.value(0).toDouble(), 393.0); // 400 + 13 - 40 + 20
    // tottax sums the line taxes 13.5 and -0.5 to 13; Totdisc is 30 + 10, and totaddamt is 15 + 5.
    QCOMPARE(bill.value(1).toDouble(), 13.0);
    QCOMPARE(bill.value(2).toDouble(), 40.0);
    QCOMPARE(bill.value(3).toDouble(), 20.0);
    QCOMPARE(bill.value(4).toString(), QStringLiteral("19:45:00"));
    // Three bill rows make two view rows: vwbill has one row per bill number.
    QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM vwbill").toInt(), 2);

    // Only credit bills are pending; what receipts paid is taken off.
    QCOMPARE(Sql::scalar(db, "SELECT count(*) FROM PendingBills").toInt(), 1);
    // 393 less the 200.25 received is 192.75 still due; bill 126, for customer 0, is not pending.
    QCOMPARE(Sql::scalar(db, "SELECT xDueAmount FROM PendingBills WHERE BillNo = 125").toDouble(),
             192.75);
    // A second receipt of the remaining 192.75 brings what is due to 0.
    Sql::exec(db, "INSERT INTO rcpt1 (rcode, rcptno, regno, amount) VALUES (2, 125, 125, 192.75)");
    QCOMPARE(Sql::scalar(db, "SELECT xDueAmount FROM PendingBills WHERE BillNo = 125").toDouble(),
             0.0);

    QSqlQuery version = Sql::exec(db, "SELECT modiBillAmount, btime, [user], ddate FROM vwmodibill");
    QVERIFY(version.next());
    // 315 is amount1 300 plus stax 15 of the modified line.
    QCOMPARE(version.value(0).toDouble(), 315.0);
    QCOMPARE(version.value(1).toString(), QStringLiteral("19:45:00")); // the bill's own time
    QCOMPARE(version.value(2).toString(), QStringLiteral("ORVAN"));
    DataFile::close(db);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
