/*
 * Runs LedgraExport against an ExportFixture that holds a company database and a Ledgra data file,
 * and checks what an export writes as well as what a refused or failed run leaves behind. A run
 * that goes through writes three things: one head per day into trans, summed lines per ledger code
 * into trans1, and the tmpledgra work table; it also raises the sales counter in entype. The
 * refusal and failure cases take a Snapshot before the run and compare it with one taken after.
 * Each test builds its own fixture, and QtTest runs every test once per row that
 * TestBackend::addRows adds.
 */
#include "DataFile.h"
#include "ExportFixture.h"
#include "LedgraExport.h"
#include "LedgraKeys.h"
#include "Settings.h"
#include "Sql.h"

#include "TestBackend.h"
#include <QFile>

#include <QTest>

namespace {

// Four days, 28 to 31 January. The fixture's bills in this span fall on the 28th and the 29th, as
// the two expected heads show. The later cases treat the 31st as part of the period.
ExportPeriod lateJanuary()
{
    return {QDate(2014, 1, 28), QDate(2014, 1, 31)};
}

// Each query reads rows back in a fixed order, so the expected lists can be compared element by
// element, with the fields of a row joined by '|'. In lines, the descending dr_cr order puts 'DR'
// before 'CR' within each reference.
const QString heads = QStringLiteral(
    "SELECT entype, recno, tdate, vouch_no, accode FROM trans ORDER BY recno, tdate");
const QString lines = QStringLiteral(
    "SELECT ref, accode, amount, dr_cr FROM trans1 ORDER BY ref, dr_cr DESC, accode");
// This is the sales counter that the export raises. It stands at 41 in the fixture, as the
// locked-file case shows after a run that wrote nothing.
const QString lastNo = QStringLiteral("SELECT lastno FROM entype WHERE code = 'S'");
const QString work = QStringLiteral("SELECT * FROM tmpledgra ORDER BY tdate, cbaccount");

// Both files as they stand, to show that a failed export left them so.
struct Snapshot
{
    QByteArray ledgraFile;
    QStringList workTable;
    QStringList bills;

    // The open is not checked, so a file that cannot be read gives empty bytes. Empty bytes still
    // compare equal before and after a run.
    static Snapshot of(const ExportFixture &fixture)
    {
        QFile file(fixture.ledgraPath);
        file.open(QIODevice::ReadOnly);
        return {file.readAll(), fixture.rows(work), fixture.rows("SELECT * FROM bill")};
    }
    // The defaulted comparison matches two snapshots only when the file bytes, the work table and
    // the bill table all match.
    bool operator==(const Snapshot &) const = default;
};

} // namespace

class TestLedgraExport : public QObject
{
    Q_OBJECT
private slots:
    // Global data: each test function below runs once per backend row, and TestBackend::isServer
    // tells those rows apart where a check works only on a file backend.
    void initTestCase_data() { TestBackend::addRows(); }
    void sumsPerDayAndCustomer();
    void numbersContinueOverRuns();
    void aPeriodGoesToLedgraOnce();
    void refusalsLeaveBothFilesAsThey_data();
    void refusalsLeaveBothFilesAsThey();
    void aFailureMidwayUndoesEverything();
    void aMissingFileIsNotCreated();
    void aLockedFileIsReported();
    void aFileThatIsNoDatabaseIsReported();
};

void TestLedgraExport::sumsPerDayAndCustomer()
{
    ExportFixture fixture;
    const LedgraExport::Outcome outcome = LedgraExport(fixture.db).run(lateJanuary());
    QCOMPARE(outcome.message, QStringLiteral("Update sucessfull"));
    QVERIFY(outcome.exported);
    QCOMPARE(outcome.voucher, QStringLiteral("SV42"));
    // lines counts the work-table rows written, five here: two customers and the tax on the 28th,
    // and two customers on the 29th.
    QCOMPARE(outcome.lines, 5);
    // One head per day, all under the next record number and voucher.
    QCOMPARE(fixture.ledgraRows(heads),
             (QStringList{"P|9|2014-01-02|PV7|4000",
                          "S|10|2014-01-28|SV42|3001",
                          "S|10|2014-01-29|SV42|3001"}));
    // 28/01: Sharma's bills charged 108 (100 + 5 tax + 3 add-on) and 20 (19.5, the half to the
    // even whole); O'Brien 200 + 10 - 20; tax 15. 29/01: cash 60 and Café Ünal 80, and no tax
    // line. Customer -1 is left out.
    QCOMPARE(fixture.ledgraRows(lines),
             (QStringList{"9|4001|12|DR",
                          "10|1000|60|DR",
                          "10|1001|128|DR",
                          "10|1002|190|DR",
                          "10|1003|80|DR",
                          "10|3002|15|CR"}));
    // The counter moved from 41 to 42, the number the voucher SV42 carries.
    QCOMPARE(fixture.ledgraRows(lastNo), QStringList{"42"});
    // The work table holds one row per line this run wrote, each with the head account 3001,
    // record 10 and voucher SV42. The older line of record 9 does not appear here.
    QCOMPARE(fixture.rows(work),
             (QStringList{"2014-01-28|1001|3001|128|DR|10|SV42|",
                          "2014-01-28|1002|3001|190|DR|10|SV42|",
                          "2014-01-28|3002|3001|15|CR|10|SV42|",
                          "2014-01-29|1000|3001|60|DR|10|SV42|",
                          "2014-01-29|1003|3001|80|DR|10|SV42|"}));
}

void TestLedgraExport::numbersContinueOverRuns()
{
    ExportFixture fixture;
    // The first run takes record 10 and counter 42, so the February run must continue from there.
    QVERIFY(LedgraExport(fixture.db).run(lateJanuary()).exported);
    // The next period goes under the next numbers; Ledgra in write-ahead mode takes it as well.
    fixture.ledgraExec("PRAGMA journal_mode=WAL");
    const LedgraExport::Outcome next = LedgraExport(fixture.db)
                                           .run({QDate(2014, 2, 1), QDate(2014, 2, 28)});
    QCOMPARE(next.voucher, QStringLiteral("SV43"));
    QCOMPARE(fixture.ledgraRows(lastNo), QStringList{"43"});
    // Record 10 has two heads, one for each January day. February's bills fall on a single day,
    // under record 11.
    QCOMPARE(fixture.ledgraRows("SELECT recno, COUNT(*) FROM trans GROUP BY recno"),
             (QStringList{"9|1", "10|2", "11|1"}));
    // The sums ignore dr_cr: record 10 is 128 + 190 + 15 + 60 + 80 = 473, the credited tax
    // included. Record 9 is the line the fixture already held.
    QCOMPARE(fixture.ledgraRows("SELECT ref, SUM(amount) FROM trans1 GROUP BY ref"),
             (QStringList{"9|12", "10|473", "11|54"}));
}

// A period that shares a day with one exported before is refused, naming the voucher, for as
// long as Ledgra holds that voucher.
void TestLedgraExport::aPeriodGoesToLedgraOnce()
{
    ExportFixture fixture;
    QVERIFY(LedgraExport(fixture.db).run(lateJanuary()).exported);
    const Snapshot before = Snapshot::of(fixture);
    // This period starts on 31 January, a day inside the period already exported, so the whole run
    // is refused even though the February bills are new.
    const LedgraExport::Outcome again = LedgraExport(fixture.db)
                                            .run({QDate(2014, 1, 31), QDate(2014, 2, 28)});
    QVERIFY(!again.exported);
    // The message names the span of the earlier export, 28 to 31 January, and not the span that
    // was asked for.
    QCOMPARE(again.message,
             QStringLiteral("The bills from 28/01/2014 to 31/01/2014 went to Ledgra before, as "
                            "voucher SV42: nothing was exported. To export them again, delete "
                            "that voucher in Ledgra first."));
    // Nothing may change, not even the work table.
    QVERIFY(Snapshot::of(fixture) == before);
    // The accountant deleted the voucher in Ledgra: the period may go again.
    fixture.ledgraExec("DELETE FROM trans1 WHERE ref = 10");
    fixture.ledgraExec("DELETE FROM trans WHERE recno = 10");
    // With record 10 gone from Ledgra the same period is accepted. The counter is not taken back,
    // so the new voucher is SV43.
    const LedgraExport::Outcome redone = LedgraExport(fixture.db).run(lateJanuary());
    QVERIFY(redone.exported);
    QCOMPARE(redone.voucher, QStringLiteral("SV43"));
}

// Each row gives a change as 'where:statement' together with the message the refused run must
// return. where picks the database or setting to change, and the statement may be empty.
void TestLedgraExport::refusalsLeaveBothFilesAsThey_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addRow("a customer without a Ledgra code")
        << "company:UPDATE customer SET LedgraCode = NULL WHERE cucode = 8"
        << "Some of the accounts are not defined with Ledgra Code";
    // A tax account that is only a blank gives the same message as a customer with no code.
    QTest::addRow("no tax account set") << "setting:"
                                        << "Some of the accounts are not defined with Ledgra Code";
    // March holds no bills in the fixture, so here the period itself is the change.
    QTest::addRow("no bills in the period")
        << "period:"
        << "There are no bills from 01/03/2014 to 31/03/2014: nothing was exported.";
    QTest::addRow("no sales voucher type")
        << "ledgra:DELETE FROM entype WHERE code = 'S'"
        << "The Ledgra data file has no sales voucher type: entype holds no row with code 'S'.";
    QTest::addRow("no Ledgra file set")
        << "file:"
        << "No Ledgra data file is set: put its full path in LedgraDataFile of the "
           "[Ledgra] section of orvan.ini.";
}

void TestLedgraExport::refusalsLeaveBothFilesAsThey()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    ExportFixture fixture;
    // This row lies outside the period, so if a refused run cleared the work table the snapshot
    // would show it.
    Sql::exec(fixture.db, "INSERT INTO tmpledgra (tdate, amount) VALUES ('2013-12-31', 1)");
    const QString where = change.section(':', 0, 0);
    // section(':', 1) keeps everything after the first colon, so a statement that contains colons
    // stays whole.
    const QString statement = change.section(':', 1);
    ExportPeriod period = lateJanuary();
    if (where == "company")
        Sql::exec(fixture.db, statement);
    else if (where == "ledgra")
        fixture.ledgraExec(statement);
    else if (where == "setting")
        WriteIniValue(LedgraKeys::TaxAccount, " ");
    else if (where == "file")
        WriteIniValue(LedgraKeys::DataFile, " ");
    else if (where == "period")
        period = {QDate(2014, 3, 1), QDate(2014, 3, 31)};
    // The snapshot is taken after the change, so only the export's own writes can make the two
    // differ. A setting of one space counts as unset, as the expected messages show.
    const Snapshot before = Snapshot::of(fixture);

    const LedgraExport::Outcome outcome = LedgraExport(fixture.db).run(period);
    // A refusal comes back as an Outcome with exported false and not as an exception; the cases
    // below show that database errors throw instead.
    QVERIFY(!outcome.exported);
    QCOMPARE(outcome.message, message);
    QVERIFY(Snapshot::of(fixture) == before);
    // The Ledgra file is let go of: a next export can attach it again.
    if (!TestBackend::isServer())
        QCOMPARE(fixture.rows("PRAGMA database_list").size(), 1);
}

void TestLedgraExport::aFailureMidwayUndoesEverything()
{
    ExportFixture fixture;
    // This work row shows that the company side is rolled back along with the Ledgra side.
    Sql::exec(fixture.db, "INSERT INTO tmpledgra (tdate, amount) VALUES ('2013-12-31', 1)");
    // The last step fails, after the heads and the lines went into Ledgra.
    fixture.ledgraExec("CREATE TRIGGER refuse BEFORE UPDATE ON entype "
                       "BEGIN SELECT RAISE(ABORT, 'counter locked by Ledgra'); END");
    // The snapshot is taken after the trigger is made, so the trigger itself is not a difference.
    // The trigger fires only at the counter update, after the heads and lines are already in.
    const Snapshot before = Snapshot::of(fixture);
    try {
        // The message that the trigger raises reaches the caller as a DbError thrown out of run.
        LedgraExport(fixture.db).run(lateJanuary());
        QFAIL("the export went through");
    } catch (const DbError &error) {
        QCOMPARE(error.description(), QStringLiteral("counter locked by Ledgra"));
    }
    QVERIFY(Snapshot::of(fixture) == before);
    // Only the line of the fixture's record 9 remains, so the heads and lines this run wrote were
    // undone together with the counter.
    QCOMPARE(fixture.ledgraRows("SELECT COUNT(*) FROM trans1"), QStringList{"1"});
    if (!TestBackend::isServer())
        QCOMPARE(fixture.rows("PRAGMA database_list").size(), 1);
}

void TestLedgraExport::aMissingFileIsNotCreated()
{
    ExportFixture fixture;
    // The directory gone does not exist. Opening a database there must create neither the
    // directory nor the file.
    const QString missing = fixture.filePath("gone/ledgra.db");
    WriteIniValue(LedgraKeys::DataFile, missing);
    const LedgraExport::Outcome outcome = LedgraExport(fixture.db).run(lateJanuary());
    QCOMPARE(outcome.message, QStringLiteral("The Ledgra data file %1 was not found.").arg(missing));
    QVERIFY(!QFile::exists(missing));
    // This second path lies in the fixture's own folder, whose directory exists. The file still
    // must not appear, whatever the run reports.
    WriteIniValue(LedgraKeys::DataFile, fixture.filePath("ledgra2.db"));
    LedgraExport(fixture.db).run(lateJanuary());
    QVERIFY(!QFile::exists(fixture.filePath("ledgra2.db")));
}

void TestLedgraExport::aLockedFileIsReported()
{
    ExportFixture fixture;
    // A second connection to the Ledgra file. BEGIN IMMEDIATE takes the write lock at once, so the
    // export's writes collide with it.
    QSqlDatabase ledgra = DataFile::openExisting(fixture.ledgraPath);
    Sql::exec(ledgra, "BEGIN IMMEDIATE");
    try {
        LedgraExport(fixture.db).run(lateJanuary());
        QFAIL("the export went through a locked file");
    } catch (const DbError &error) {
        // The lock surfaces as a DbError thrown from run and not as a refused Outcome, and its
        // text is pinned exactly.
        QCOMPARE(error.text(), QStringLiteral("5  database is locked"));
    }
    Sql::exec(ledgra, "ROLLBACK");
    DataFile::close(ledgra);
    // Once the lock is released the counter is still 41 and a fresh run goes through, so the
    // failed run kept no hold on the file.
    QCOMPARE(fixture.ledgraRows(lastNo), QStringList{"41"});
    QVERIFY(LedgraExport(fixture.db).run(lateJanuary()).exported);
}

void TestLedgraExport::aFileThatIsNoDatabaseIsReported()
{
    ExportFixture fixture;
    // The file is made of non-empty bytes that are not a database. An empty file could be opened
    // as a new, empty database instead.
    fixture.writeFile("notes.txt", QByteArray(4096, 'x'));
    WriteIniValue(LedgraKeys::DataFile, fixture.filePath("notes.txt"));
    try {
        LedgraExport(fixture.db).run(lateJanuary());
        QFAIL("a text file took the journal");
    } catch (const DbError &error) {
        QCOMPARE(error.text(), QStringLiteral("26  file is not a database"));
    }
    if (!TestBackend::isServer())
        QCOMPARE(fixture.rows("PRAGMA database_list").size(), 1);
    // The text file must be unchanged byte for byte after the failed attempt.
    QCOMPARE(fixture.readFile("notes.txt"), QByteArray(4096, 'x'));
}

QTEST_GUILESS_MAIN(TestLedgraExport)
#include "tst_ledgraexport.moc"
