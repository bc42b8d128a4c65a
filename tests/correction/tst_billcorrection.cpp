/*
 * Checks Bill Correction below its screen: the edit guard's verdicts, the audit copies in modibill
 * and delbill, how Update reprices, shares a discount and works out tax again, new rows, refusals,
 * and that a failure, a lock or a change from another connection writes nothing. Each test builds
 * its own Correction, which is a CorrectionFixture with its snapshot brought up to date. It then
 * starts an edit, builds a BillEdit from the stored bill, alters it and runs it through
 * BillEditCheck::read and then BillCorrection::update, in that order, as the screen does. Table
 * states taken with state() before and after show that a refused or failed update left the tables
 * as they were.
 */
#include "BillCorrection.h"
#include "BillEditGuard.h"
#include "BillSnapshot.h"
#include "CorrectionFixture.h"
#include "RetryWhileLocked.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QTest>

using Verdict = BillEditGuard::Verdict;

namespace {

// The same tax rate and amount per person as the fixture's orvan.ini, so the check and the stored
// figures agree with what the screen would work out.
BillSettings settings()
{
    BillSettings settings;
    settings.taxRate = Money::fromText("5");
    settings.perPerson = 100;
    return settings;
}

// The fixture with its snapshot taken, as the screen has it once open.
struct Correction
{
    CorrectionFixture fixture;
    // Signed in as MANAGER; the audit copies carry this name in their user column, which
    // auditCopies checks.
    BillCorrection correction{fixture.db, "MANAGER"};

    Correction()
    {
        // A true result is taken as two bills under one number; every test relies on the fixture,
        // so the run stops rather than testing on a broken file.
        if (BillSnapshot(fixture.db).bringUpToDate())
            qFatal("the fixture holds two bills under one number");
    }

    // Update as Bill Correction runs it: the boxes read, then the correction stored.
    BillCorrection::UpdateOutcome update(const BillEdit &edit,
                                         const StoredBill &base,
                                         const BillSettings &switches = settings(),
                                         bool superUser = true)
    {
        // The check reads the typed text against the stored header. A refusal returns at once, not
        // stored and with nothing written, so the database is touched only once the boxes have
        // been read.
        const BillEditCheck::Result check = BillEditCheck::read(edit,
                                                                base.header,
                                                                switches,
                                                                superUser);
        if (check.refusal)
            return {false, check.refusal, false};
        return correction.update(check.bill, base, switches);
    }

    // bcode picks the single line deleteLine acts on. In the fixture each bill holds an item at
    // most once, so bill number and item name one row.
    qint64 lineOf(qint64 billNo, qint64 item) const
    {
        return fixture
            .value(QString("SELECT bcode FROM bill WHERE billno = %1 AND item = %2")
                       .arg(billNo)
                       .arg(item))
            .toLongLong();
    }
};

// The rate is always 100, whatever the item, so the expected amount is 100 times the quantity:
// "1.5" gives 150 and "0" gives 0.
OrderLine newLine(qint64 item, const QString &name, const QString &quantity)
{
    OrderLine line;
    line.itemCode = item;
    line.itemName = name;
    line.quantity = Money::fromText(quantity);
    line.rate = Money::fromWhole(100);
    return line;
}

} // namespace

class TestBillCorrection : public QObject
{
    Q_OBJECT
private slots:
    // Global data: every test below runs once for each backend row TestBackend adds.
    void initTestCase_data() { TestBackend::addRows(); }
    void editGuards_data();
    void editGuards();
    void auditCopies_data();
    void auditCopies();
    void updateRepricesEveryLineAtTheMasterRate();
    void discountIsSharedAndTaxWorkedOutAgain();
    void newRows_data();
    void newRows();
    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void failureHalfwayWritesNothing();
    void lockedFileWritesNothing();
    void changedElsewhereWritesNothing_data();
    void changedElsewhereWritesNothing();
    void lastLineAndPostedBillStay();
};

void TestBillCorrection::editGuards_data()
{
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<bool>("today");
    QTest::addColumn<bool>("posted");
    QTest::addColumn<int>("verdict");
    // The verdict is stored as an int so the column needs no registered metatype for the enum;
    // editGuards compares ints.
    const auto row = [](const char *name, bool superUser, bool today, bool posted, Verdict v) {
        QTest::addRow("%s", name) << superUser << today << posted << int(v);
    };
    row("plain user, today, not posted", false, true, false, Verdict::Allowed);
    row("plain user, today, posted", false, true, true, Verdict::Posted);
    // For a plain user an earlier day wins over posted: both earlier-day rows give NotToday,
    // whatever the posted flag.
    row("plain user, earlier day, not posted", false, false, false, Verdict::NotToday);
    row("plain user, earlier day, posted", false, false, true, Verdict::NotToday);
    row("super user, today, not posted", true, true, false, Verdict::Allowed);
    row("super user, today, posted", true, true, true, Verdict::ConfirmPosted);
    // For a super user the day does not matter; only a posted bill changes the verdict, to a
    // confirmation.
    row("super user, earlier day, not posted", true, false, false, Verdict::Allowed);
    row("super user, earlier day, posted", true, false, true, Verdict::ConfirmPosted);
}

void TestBillCorrection::editGuards()
{
    QFETCH(bool, superUser);
    QFETCH(bool, today);
    QFETCH(bool, posted);
    QFETCH(int, verdict);
    // The fixture's day; "not today" is the day before, 4 March.
    const QDate day(2024, 3, 5);
    QCOMPARE(int(BillEditGuard::mayEdit(superUser, today ? day : day.addDays(-1), day, posted)),
             verdict);
}

// Starting an edit copies both lines of bill 102 into modibill with their bill shares and leaves
// the bill alone; deleting a line copies that line alone into delbill without the shares; deleting
// the bill copies both lines there and removes them.
void TestBillCorrection::auditCopies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("linesLeft");
    QTest::addColumn<bool>("withBillShares"); // stax, disc, discper, addamt and addper
    QTest::addRow("edit started, then cancelled") << "edit"
                                                  << "modibill" << 2 << 2 << true;
    QTest::addRow("line deleted") << "line"
                                  << "delbill" << 1 << 1 << false;
    QTest::addRow("bill deleted") << "bill"
                                  << "delbill" << 2 << 0 << true;
}

void TestBillCorrection::auditCopies()
{
    QFETCH(QString, operation);
    QFETCH(QString, table);
    QFETCH(int, copies);
    QFETCH(int, linesLeft);
    QFETCH(bool, withBillShares);
    Correction c;
    if (operation == "edit") {
        QVERIFY(!c.correction.startEdit(102).isEmpty());
    } else if (operation == "line") {
        // base is kept, not const, because deleteLine takes it and drops the deleted line from it,
        // as checked below.
        StoredBill base = c.correction.startEdit(102);
        Sql::exec(c.fixture.db, "DELETE FROM modibill");
        QCOMPARE(c.correction.deleteLine(base, c.lineOf(102, 2)),
                 BillCorrection::LineDeletion::Deleted);
        // rows and lines both shrink to the one line left, so the caller's copy matches the file
        // without reading it again.
        QCOMPARE(base.rows.size(), 1);
        QCOMPARE(base.lines.size(), 1);
    } else {
        QCOMPARE(c.correction.deleteBill(102), BillCorrection::BillDeletion::Deleted);
        // The snapshot loses the bill along with the file.
        QCOMPARE(c.fixture.count("SELECT count(*) FROM tmpbill WHERE billno = 102"), 0);
    }
    QCOMPARE(c.fixture.count("SELECT count(*) FROM " + table), copies);
    // Every copy carries the header: the signed-in user, the fixture's moment as ddate and dtime,
    // and the bill's own date, table and persons.
    QCOMPARE(c.fixture.count("SELECT count(*) FROM " + table
                             + " WHERE billno = 102 AND \"user\" = "
                               "'MANAGER' AND ddate = '2024-03-05' AND dtime = '19:45:10' AND "
                               "bdate = '2024-03-05' AND tabno = 2 AND persons = 2"),
             copies);
    // Exactly one copy is the Naan line; as a line without tax its 100 sits in amount and amount1
    // stays 0.
    QCOMPARE(c.fixture.count("SELECT count(*) FROM " + table
                             + " WHERE item = 2 AND qty = 1 AND "
                               "rate = 100 AND amount = 100 AND amount1 = 0"),
             1);
    // stax stands for the bill shares: present on every copy of an edit or bill deletion, NULL on
    // a lone line's copy.
    QCOMPARE(c.fixture.count("SELECT count(*) FROM " + table + " WHERE stax IS NOT NULL"),
             withBillShares ? copies : 0);
    // An edit leaves both lines, a line deletion one, a bill deletion none.
    QCOMPARE(c.fixture.count("SELECT count(*) FROM bill WHERE billno = 102"), linesLeft);
}

void TestBillCorrection::updateRepricesEveryLineAtTheMasterRate()
{
    Correction c;
    // The master rate changes after the bill was taken, so an unchanged edit still stores a new
    // price.
    Sql::exec(c.fixture.db, "UPDATE itmmast SET rate = 320 WHERE icode = 1");
    const StoredBill base = c.correction.startEdit(102);
    const auto outcome = c.update(c.fixture.unchangedEdit(base), base);
    QVERIFY(outcome.stored);
    // The untouched line is stored at the item's rate of now, with its tax: 320 / 2 > 100.
    QCOMPARE(c.fixture.count("SELECT count(*) FROM bill WHERE billno = 102 AND item = 1 AND "
                             "rate = 320 AND amount1 = 320 AND amount = 0 AND stax = 16"),
             1);
    // Both stored lines come out with the reference Guest.
    QCOMPARE(c.fixture.count("SELECT count(*) FROM bill WHERE billno = 102 AND ref = 'Guest'"), 2);

    // A posted bill corrected by a super user is no longer posted, in the snapshot too.
    const StoredBill posted = c.correction.startEdit(103);
    QVERIFY(c.update(c.fixture.unchangedEdit(posted), posted).stored);
    QCOMPARE(c.fixture.count("SELECT count(*) FROM bill WHERE PostedStayra <> 0"), 0);
    QCOMPARE(c.fixture.count("SELECT count(*) FROM tmpbill WHERE PostedStayra <> 0"), 0);
}

void TestBillCorrection::discountIsSharedAndTaxWorkedOutAgain()
{
    Correction c;
    const StoredBill base = c.correction.startEdit(102);
    BillEdit edit = c.fixture.unchangedEdit(base);
    // Typed as text, as in the box; BillEditCheck turns it into a number.
    edit.discountPercent = "10";
    QVERIFY(c.update(edit, base).stored);
    // 2 persons, 300 taxable and 100 not: discount 40, tax (300 - 40) x 5 % = 13.
    QCOMPARE(c.fixture.count("SELECT count(*) FROM bill WHERE billno = 102 AND discper = 10 AND "
                             "((item = 1 AND disc = 30 AND stax = 13.5) OR "
                             "(item = 2 AND disc = 10 AND stax = -0.5))"),
             2);
    // 300 + 100 + (13.5 - 0.5) - (30 + 10) + 0 = 373: the line shares add up to the bill total.
    QCOMPARE(c.fixture
                 .value(
                     "SELECT COALESCE(SUM(amount + amount1 + stax - disc + addamt), 0) FROM bill "
                     "WHERE billno = 102")
                 .toDouble(),
             373.0);
    // The snapshot takes the new discount in the same update.
    QCOMPARE(c.fixture.value("SELECT discper FROM tmpbill WHERE billno = 102").toDouble(), 10.0);
    // No change records remain pending once the update is done.
    QCOMPARE(c.fixture.count("SELECT count(*) FROM tmpbillchanged"), 0);
}

void TestBillCorrection::newRows_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("amount"); // of the new line
    QTest::addRow("quantity 2 is a new line") << "2" << 3 << "200";
    // A zero quantity is not stored, so the count stays at the two existing lines; the amount is
    // not checked.
    QTest::addRow("quantity 0 is ignored") << "0" << 2 << "";
    // The counter sells half plates: a fraction is stored and priced as typed, not rounded.
    QTest::addRow("a half plate stays a half") << "1.5" << 3 << "150";
}

void TestBillCorrection::newRows()
{
    QFETCH(QString, quantity);
    QFETCH(int, lines);
    QFETCH(QString, amount);
    Correction c;
    const StoredBill base = c.correction.startEdit(102);
    BillEdit edit = c.fixture.unchangedEdit(base);
    // The new line sits between blank lines, like the grid's empty rows; a count of 3, not 5,
    // shows the blanks are not stored.
    edit.lines << OrderLine() << newLine(2, "Naan", quantity) << OrderLine();
    QVERIFY(c.update(edit, base).stored);
    QCOMPARE(c.fixture.count("SELECT count(*) FROM bill WHERE billno = 102"), lines);
    // The new line takes the bill's table, date, time, KOT number and order time from the existing
    // lines, with an empty reference.
    if (lines == 3)
        QCOMPARE(c.fixture.count("SELECT count(*) FROM bill WHERE billno = 102 AND item = 2 AND "
                                 "qty = "
                                 + quantity + " AND amount = " + amount
                                 + " AND ref = '' AND tabno = 2 AND bdate = '2024-03-05' AND "
                                   "btime = '19:30:00' AND KOTNo = 'K2' AND ttime = '07:05 PM'"),
                 1);
}

void TestBillCorrection::badInputWritesNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    // The field is kept as an int like the verdict above; the message is a substring, matched with
    // contains.
    const auto row = [](const char *change, BillField field, const char *message) {
        QTest::addRow("%s", change) << change << int(field) << message;
    };
    row("quantity not a number", BillField::Lines, "Qty. of Paneer Tikka must be a number");
    row("item matching no item", BillField::Lines, "Kulcha (line 2) is not in the item master");
    row("date not a date", BillField::Date, "\"31/02/2024\" is not a date");
    row("discount % not a number", BillField::DiscountPercent, "Discount % must be a number");
    row("add % above 100", BillField::AddOnPercent, "Add % must be a number from 0 to 100.");
    row("persons empty", BillField::Persons, "Persons must be a whole number from 1 to 999.");
    row("time not a time", BillField::Time, "\"25:61\" is not one");
    row("no table", BillField::Table, "Please choose the table");
    row("plain user changes the date", BillField::Date, "Only a super user");
    row("discount without reference",
        BillField::Reference,
        "Please enter refrance name to continue...");
}

void TestBillCorrection::badInputWritesNothing()
{
    QFETCH(QString, change);
    QFETCH(int, field);
    QFETCH(QString, message);
    Correction c;
    const StoredBill base = c.correction.startEdit(102);
    BillEdit edit = c.fixture.unchangedEdit(base);
    BillSettings switches = settings();
    bool superUser = true;
    // Each case makes exactly one change to an otherwise unchanged edit.
    if (change == "quantity not a number")
        edit.lines[0].quantity.reset();
    else if (change == "item matching no item") {
        // Item 99 is not in the fixture's item master.
        edit.lines[1].itemCode = 99;
        edit.lines[1].itemName = "Kulcha";
    } else if (change == "date not a date")
        edit.date = "31/02/2024";
    else if (change == "discount % not a number")
        edit.discountPercent = "ten";
    else if (change == "add % above 100")
        edit.addOnPercent = "150";
    else if (change == "persons empty")
        edit.persons.clear();
    else if (change == "time not a time")
        edit.time = "25:61";
    else if (change == "no table")
        edit.table.reset();
    else if (change == "plain user changes the date") {
        // 4 March differs from the bill's 5 March, and a plain user may not change a bill's date.
        edit.date = "04/03/2024";
        superUser = false;
    } else {
        edit.discountPercent = "5";
        // The last case: a discount while a reference is required and none is given.
        switches.referenceRequired = true;
    }
    // The state is taken after the edit started, so any audit copies it wrote are already part of
    // it.
    const QString before = c.fixture.state();

    const auto outcome = c.update(edit, base, switches, superUser);
    QVERIFY(!outcome.stored);
    QVERIFY(outcome.refusal);
    QCOMPARE(int(outcome.refusal->field), field);
    QVERIFY2(outcome.refusal->message.contains(message), qPrintable(outcome.refusal->message));
    // A refusal leaves bills, audit tables and snapshot exactly as before.
    QCOMPARE(c.fixture.state(), before);
}

void TestBillCorrection::failureHalfwayWritesNothing()
{
    Correction c;
    const StoredBill base = c.correction.startEdit(102);
    BillEdit edit = c.fixture.unchangedEdit(base);
    edit.discountPercent = "10";
    edit.lines << newLine(2, "Naan", "1");
    // The existing lines are written first; the new one fails.
    TestBackend::refuse(c.fixture.db, "BEFORE INSERT", "bill", QString(), "disk I/O error");
    const QString before = c.fixture.state();
    // The update throws rather than returning a refusal.
    QVERIFY_THROWS_EXCEPTION(DbError, c.update(edit, base));
    // The existing lines already rewritten are undone with the rest, so the correction is all or
    // nothing.
    QCOMPARE(c.fixture.state(), before);
}

void TestBillCorrection::lockedFileWritesNothing()
{
    // The locking case rests on SQLite's file lock, so a server backend skips it.
    if (TestBackend::isServer())
        QSKIP("A file another program holds locked is SQLite's own case");
    Correction c;
    const StoredBill base = c.correction.startEdit(102);
    BillEdit edit = c.fixture.unchangedEdit(base);
    edit.discountPercent = "10";
    const QString before = c.fixture.state();
    // A short busy timeout makes the locked write give up after 100 ms instead of waiting.
    Sql::exec(c.fixture.db, "PRAGMA busy_timeout = 100");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other program");
        other.setDatabaseName(c.fixture.db.databaseName());
        QVERIFY(other.open());
        // BEGIN IMMEDIATE takes the file's write lock on the second connection and holds it until
        // ROLLBACK.
        Sql::exec(other, "BEGIN IMMEDIATE");
        try {
            c.update(edit, base);
            QFAIL("the update went through a locked file");
        } catch (const DbError &error) {
            // The error must be a lock error, not some other failure.
            QVERIFY2(IsLockedError(error), qPrintable(error.text()));
        }
        QCOMPARE(c.fixture.state(), before);
        Sql::exec(other, "ROLLBACK");
        other.close();
    }
    // Called after the block, once other is out of scope, since Qt warns when a connection still
    // in use is removed.
    QSqlDatabase::removeDatabase("other program");
    // Once the file is free, the same correction goes through.
    QVERIFY(c.update(edit, base).stored);
}

void TestBillCorrection::changedElsewhereWritesNothing_data()
{
    QTest::addColumn<QString>("elsewhere");
    // Each row changes bill 102 behind the started edit: a quantity, an extra row under the
    // number, or the posted flag.
    QTest::addRow("a line changed") << "UPDATE bill SET qty = 5 WHERE billno = 102 AND item = 2";
    QTest::addRow("a second bill under the number")
        << "INSERT INTO bill (billno, bdate, btime, persons, tabno, item, qty, rate, amount) "
           "VALUES (102, '2024-03-05', '19:44:00', 1, 1, 2, 1, 100, 100)";
    QTest::addRow("posted by the hotel") << "UPDATE bill SET PostedStayra = 1 WHERE billno = 102";
}

void TestBillCorrection::changedElsewhereWritesNothing()
{
    QFETCH(QString, elsewhere);
    Correction c;
    const StoredBill base = c.correction.startEdit(102);
    BillEdit edit = c.fixture.unchangedEdit(base);
    edit.discountPercent = "10";
    Sql::exec(c.fixture.db, elsewhere);
    // The snapshot is left out of the comparison; only the bills and audit tables must stay as
    // they were.
    const QStringList tables = {"bill", "modibill", "delbill"};
    const QString before = c.fixture.state(tables);

    // The update compares the file with base and stops, not stored, when they differ.
    const auto outcome = c.update(edit, base);
    QVERIFY(outcome.changedElsewhere);
    QVERIFY(!outcome.stored);
    QCOMPARE(c.fixture.state(tables), before);
}

void TestBillCorrection::lastLineAndPostedBillStay()
{
    Correction c;
    const QString before = c.fixture.state();
    // Even a super user cannot delete a posted bill.
    QCOMPARE(c.correction.deleteBill(103), BillCorrection::BillDeletion::Posted);
    // read, not startEdit, so no audit copy is made before the refusals.
    StoredBill posted = c.correction.read(103);
    // The bill's only line is refused as the last line; it goes only with the bill.
    QCOMPARE(c.correction.deleteLine(posted, c.lineOf(103, 2)),
             BillCorrection::LineDeletion::LastLine);
    QCOMPARE(c.fixture.state(), before);
}

QTEST_GUILESS_MAIN(TestBillCorrection)
#include "tst_billcorrection.moc"
