#include "BillStore.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "DbError.h"
#include "Money.h"
#include "ProgramVersion.h"
#include "ReceiptStore.h"
#include "Schema.h"
#include "ServerCompany.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TestBackend.h"
#include "TestFolder.h"
#include "TransactionGuard.h"
#include "UserStore.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString closedPort = QStringLiteral("postgresql://postgres@127.0.0.1:1/orvan");

struct Run
{
    int status = -1;
    QString out;
    QStringList errLines;
};

Run migrate(const QStringList &arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("ORVAN_BIN_DIR") + "/orvan-migrate", arguments);
    if (!process.waitForFinished(240000))
        qFatal("orvan-migrate did not finish");
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts)};
}

BillHeader header(qint64 billNo, qint64 customer)
{
    BillHeader bill;
    bill.billNo = billNo;
    bill.date = "2024-03-05";
    bill.time = "19:45:10";
    bill.persons = 2;
    bill.table = 1;
    bill.customer = customer;
    return bill;
}

BillStore::Line line(qint64 item, const char *quantity, const char *rate, const char *tax)
{
    BillStore::Line stored;
    stored.item = item;
    stored.quantity = Money::fromText(quantity);
    stored.rate = Money::fromText(rate);
    stored.values.amount1 = stored.quantity.times(stored.rate);
    stored.values.stax = Money::fromText(tax);
    return stored;
}

// A company as an evening at the counter leaves it: the sample masters, a cash and a credit bill,
// a correction's copy, a deleted line and a deleted bill (the last line numbers given are gone),
// a receipt, a running order, a Ledgra export, the users; and what older programs or hands left: an empty date, a time that is
// none, one in AM/PM, an empty amount, names beyond ASCII (a curry is two UTF-16 units).
QString companyFile(const TestFolder &folder, const QString &name, bool withUsers)
{
    const QString path = folder.filePath(name);
    CompanyOpening::createDataFile(path, true);
    QSqlDatabase db = DataFile::openExisting(path);
    {
        TransactionGuard transaction(db);
        BillStore bills(db);
        const AuditStamp stamp{"ORVAN", "2024-03-06", "10:15:00"};
        bills.add(header(1, 0), {line(1, "2", "60", "6.1234"), line(8, "3", "40", "0")}, "Cash");
        bills.add(header(2, 1),
                  {line(5, "1", "280.5", "-0.0001"), line(10, "2", "30", "0")},
                  "Sharma Traders");
        bills.add(header(3, 0), {line(2, "1", "180", "9")}, "Cash");
        bills.copyBeforeCorrection(1, stamp);
        bills.deleteLine(Sql::scalar(db, "SELECT max(bcode) FROM bill WHERE billno = 2").toLongLong(),
                         2,
                         stamp);
        bills.deleteBill(3, stamp);
        transaction.commit();
    }
    Receipt receipt;
    receipt.code = ReceiptStore(db).nextCode();
    receipt.date = QDate(2024, 3, 6);
    receipt.time = QTime(11, 0);
    receipt.paymentMode = 2;
    receipt.receivedFrom = 1;
    receipt.amount = Money::fromText("100.25");
    receipt.remark = "cheque 4711";
    receipt.lines = {{0, receipt.code, 2, 2, Money::fromText("100.25")}};
    if (ReceiptStore(db).save(receipt, ReceiptStore::SaveMode::New).isRefused())
        qFatal("the fixture's receipt was refused");
    Sql::execScript(
        db,
        "INSERT INTO InvoicePrintRep (PDate, PTime, USID, Location, Mode, RegNo) VALUES "
        "('', 'late', 'ORVAN', 1, 1, 1), ('2024-03-05', '7:45:10 PM', 'ORVAN', 1, 1, 2);"
        "INSERT INTO tmpledgra (tdate, amount, dr_cr, bnarrat) VALUES "
        "('2024-03-05', '', 'Dr', 'Frühstück ₹'), ('2024-03-05', 123456789.1234, 'Cr', 'x');"
        "INSERT INTO bill1 (tabno, item, qty, rate, KOTNo) VALUES (2, 3, 1.5, 220, 'K1');"
        "INSERT INTO LedgraBatch (datefrom, dateto, recno, vouch_no, vouchno, lines, posted) "
        "VALUES ('2024-03-01', '2024-03-31', 1, 'SV1', 1, 5, 1);"
        "INSERT INTO station (scode, sname, printer, paper) VALUES (1, 'Kitchen', "
        "'kitchen:9100', 80);"
        "INSERT INTO kot (kotno, tabno, tname, station, persons, cashier, kdate, ktime, status, "
        "error) VALUES (1, 2, 'T2', 1, 3, 'ORVAN', '2024-03-05', '19:40:00', 0, 'no answer');"
        "INSERT INTO kotline (kotid, item, iname, qty, void) VALUES (1, 3, 'Dosa', 1.5, 0);"
        "INSERT INTO kotsent (tabno, line, item, station, qty) VALUES (2, 1, 3, 1, 1.5);"
        "INSERT INTO RunLock (name, holder, since) VALUES ('Tally export', 'user ORVAN on "
        "counter1 (orvan-export, process 4711)', '2024-03-05 23:00:00')");
    Sql::exec(db,
              "INSERT INTO customer (cucode, cuname, discperc) VALUES (9, ?, 2.5)",
              {QString("🍛").repeated(50)});
    if (withUsers)
        UserStore(db).createWithDefaultUser("secret");
    DataFile::close(db);
    return path;
}

QList<TableDefinition> copiedTables()
{
    return Schema::company().tables + QList<TableDefinition>{Schema::users()};
}

// Every amount of a column added up as Money, read as each engine gives it: independent of the
// sums the tool compares.
Money columnSum(const QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery query(db);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.exec(QString("SELECT %1 FROM %2").arg(column, table)))
        qFatal("cannot read %s", qPrintable(table));
    Money sum;
    while (query.next()) {
        const QVariant value = query.value(0);
        sum += value.typeId() == QMetaType::Double ? Money::fromDouble(value.toDouble())
                                                   : Money::fromText(value.toString());
    }
    return sum;
}

bool hasServer()
{
    return !TestBackend::serverAddress().isEmpty();
}

} // namespace

// orvan-migrate: a company's data file copied whole to a server's empty database, or not at all.
class TestCompanyMigration : public QObject
{
    Q_OBJECT
private slots:
    void copiesTheWholeCompany();
    void aFileWithoutUsers();
    void refusals_data();
    void refusals();
    void helpAndVersion();
};

void TestCompanyMigration::copiesTheWholeCompany()
{
    if (!hasServer())
        QSKIP("No PostgreSQL server: the test command starts one.");
    TestFolder folder;
    const QString path = companyFile(folder, "company.db", true);
    const QString uri = TestBackend::newDatabase();

    const Run run = migrate({"--from", path, "--to", uri});
    QCOMPARE(run.errLines, QStringList());
    QCOMPARE(run.status, 0);

    QSqlDatabase file = DataFile::openExisting(path, DataFile::Access::ReadOnly);
    QSqlDatabase server = DataFile::openExisting(uri);
    qint64 rows = 0;
    for (const TableDefinition &table : copiedTables()) {
        const qint64 count = Sql::scalar(file, "SELECT count(*) FROM " + table.name).toLongLong();
        QVERIFY2(count > 0, qPrintable(table.name));
        QCOMPARE(Sql::scalar(server, "SELECT count(*) FROM " + table.name).toLongLong(), count);
        rows += count;
        for (const ColumnDefinition &column : table.columns) {
            if (column.type == ColumnDefinition::Type::Money)
                QVERIFY2(columnSum(server, table.name, column.name)
                             == columnSum(file, table.name, column.name),
                         qPrintable(table.name + '.' + column.name));
        }
    }
    QVERIFY2(run.out.contains(QString("%1 tables, %2 rows;").arg(copiedTables().size()).arg(rows)),
             qPrintable(run.out));
    // The empty date, the time that is none and the empty amount.
    QVERIFY2(run.out.contains("3 empty or unreadable"), qPrintable(run.out));
    QCOMPARE(Sql::scalar(server, "SELECT count(*) FROM InvoicePrintRep WHERE PDate IS NULL").toInt(),
             1);
    QCOMPARE(Sql::scalar(server, "SELECT PTime FROM InvoicePrintRep WHERE RegNo = 2").toTime(),
             QTime(19, 45, 10));
    QCOMPARE(Sql::scalar(server, "SELECT count(*) FROM tmpledgra WHERE amount IS NULL").toInt(), 1);
    QCOMPARE(Sql::scalar(server, "SELECT bnarrat FROM tmpledgra WHERE dr_cr = 'Dr'").toString(),
             QString("Frühstück ₹"));
    QCOMPARE(Sql::scalar(server, "SELECT cuname FROM customer WHERE cucode = 9").toString(),
             QString("🍛").repeated(50));

    // A new line numbers past the deleted bill's lines, whose numbers the audit copies keep.
    const qint64 lastGiven = SqlDialect::lastGeneratedKey(file, "bill", "bcode");
    QVERIFY(lastGiven > Sql::scalar(file, "SELECT max(bcode) FROM bill").toLongLong());
    Sql::exec(server, "INSERT INTO bill (billno) VALUES (4)");
    QCOMPARE(Sql::scalar(server, "SELECT bcode FROM bill WHERE billno = 4").toLongLong(),
             lastGiven + 1);

    // A counter logs on to it as to the file.
    ServerCompany::checkHoldsCompany(server);
    QVERIFY(UserStore(server).signIn("ORVAN", "secret").has_value());
    DataFile::close(file);
    DataFile::close(server);
}

// The server then has no users either, and the first logon makes the super user there, whose
// password hash is longer than the table was first declared for.
void TestCompanyMigration::aFileWithoutUsers()
{
    if (!hasServer())
        QSKIP("No PostgreSQL server: the test command starts one.");
    TestFolder folder;
    const QString uri = TestBackend::newDatabase();
    const Run run = migrate({"--from", companyFile(folder, "company.db", false), "--to", uri});
    QCOMPARE(run.errLines, QStringList());
    QCOMPARE(run.status, 0);
    QSqlDatabase server = DataFile::openExisting(uri);
    {
        const UserStore users(server);
        QVERIFY(!users.hasTable());
        users.createWithDefaultUser("secret");
        QVERIFY(users.signIn("ORVAN", "secret").has_value());
    }
    DataFile::close(server);
}

void TestCompanyMigration::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("words");

    QTest::addRow("database not empty")
        << QStringList{"--from", "{file}", "--to", "{not empty}"} << 1 << "is not empty";
    QTest::addRow("no such file") << QStringList{"--from", "{folder}/gone.db", "--to", closedPort}
                                  << 1 << "There is no data file";
    QTest::addRow("server unreachable")
        << QStringList{"--from", "{file}", "--to", closedPort} << 1 << "cannot be reached";
    QTest::addRow("file of an older version")
        << QStringList{"--from", "{old}", "--to", closedPort} << 1 << "log on to it once";
    // An index's page the copy never reads: without the check it would go through unseen.
    QTest::addRow("damaged page") << QStringList{"--from", "{damaged}", "--to", closedPort} << 1
                                  << "The data file {file} is damaged (";
    QTest::addRow("text too long for the server")
        << QStringList{"--from", "{long text}", "--to", "{empty}"} << 1
        << "customer.cuname holds a text of 51 characters";
    QTest::addRow("amount that is no number")
        << QStringList{"--from", "{bad amount}", "--to", "{empty}"} << 1
        << "bill.rate holds \"abc\", which is no amount";
    QTest::addRow("server that halves an amount")
        << QStringList{"--from", "{file}", "--to", "{halving}"} << 1
        << "bill.amount1 add up to 5.0000 on the server and to 10.0000 in the data file";
    QTest::addRow("no server named") << QStringList{"--from", "{file}"} << 2 << "--to";
    QTest::addRow("a file for the server")
        << QStringList{"--from", "{file}", "--to", "{file}"} << 2 << "server's address";
    QTest::addRow("password in the address")
        << QStringList{"--from", "{file}", "--to", "postgresql://postgres:secret@localhost/orvan"}
        << 2 << "holds a password";
    QTest::addRow("file given twice")
        << QStringList{"--from", "{file}", "--from", "{file}", "--to", closedPort} << 2
        << "Give --from once";
    QTest::addRow("unknown option")
        << QStringList{"--form", "{file}", "--to", closedPort} << 2 << "form";
    QTest::addRow("a name without an option")
        << QStringList{"{file}", "--to", closedPort} << 2 << "is not an option";
}

// One line on the error stream, and the server's database as it was: nothing half made to be
// cleared before the next try.
void TestCompanyMigration::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, words);
    const QString all = arguments.join(' ');
    if (!hasServer() && all.contains(QRegularExpression("\\{(empty|not empty|halving)\\}")))
        QSKIP("No PostgreSQL server: the test command starts one.");

    TestFolder folder;
    const QString file = folder.filePath("plain.db");
    CompanyOpening::createDataFile(file, true);
    QString target;
    if (all.contains("{not empty}")) {
        target = TestBackend::newDatabase();
        QSqlDatabase db = DataFile::openExisting(target);
        Sql::exec(db, "CREATE TABLE guests (name VARCHAR(20))");
        DataFile::close(db);
    } else if (all.contains("{empty}")) {
        target = TestBackend::newDatabase();
    } else if (all.contains("{halving}")) {
        // Empty as far as tables go: an event trigger gives the bill table, once made, a trigger
        // of its own that the copy's check must catch.
        target = TestBackend::newDatabase();
        QSqlDatabase db = DataFile::openExisting(target);
        for (const char *statement :
             {"CREATE FUNCTION halve() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW.amount1 "
              ":= NEW.amount1 / 2; RETURN NEW; END $$",
              "CREATE FUNCTION watch() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN IF "
              "EXISTS (SELECT 1 FROM pg_event_trigger_ddl_commands() WHERE object_identity = "
              "'public.bill') THEN CREATE TRIGGER halve BEFORE INSERT ON bill FOR EACH ROW "
              "EXECUTE FUNCTION halve(); END IF; END $$",
              "CREATE EVENT TRIGGER watch ON ddl_command_end WHEN TAG IN ('CREATE TABLE') "
              "EXECUTE FUNCTION watch()"})
            Sql::exec(db, statement);
        DataFile::close(db);
    }
    QSqlDatabase db = DataFile::openExisting(file);
    if (all.contains("{old}"))
        Sql::exec(db, "PRAGMA user_version = 3");
    if (all.contains("{long text}"))
        Sql::exec(db, "UPDATE customer SET cuname = ? WHERE cucode = 1", {QString(51, 'x')});
    if (all.contains("{bad amount}"))
        Sql::exec(db, "INSERT INTO bill (billno, rate) VALUES (1, 'abc')");
    if (all.contains("{halving}"))
        Sql::exec(db, "INSERT INTO bill (billno, amount1) VALUES (1, 10)");
    DataFile::close(db);
    if (all.contains("{damaged}"))
        folder.damageTable("plain.db", "idx_itmmast_iname");
    words.replace("{file}", file);
    for (QString &argument : arguments) {
        argument.replace("{folder}", folder.path());
        for (const char *name : {"{file}", "{old}", "{long text}", "{bad amount}", "{damaged}"})
            argument.replace(name, file);
        for (const char *name : {"{not empty}", "{empty}", "{halving}"})
            argument.replace(name, target);
    }

    const Run run = migrate(arguments);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY2(run.errLines.first().startsWith("orvan-migrate: "), qPrintable(run.errLines.first()));
    QVERIFY2(run.errLines.first().contains(words), qPrintable(run.errLines.first()));
    QVERIFY(!run.errLines.first().contains("secret"));
    if (all.contains("{not empty}")) {
        QSqlDatabase server = DataFile::openExisting(target, DataFile::Access::ReadOnly);
        QCOMPARE(SqlDialect::objectNames(server, "table"), QStringList{"guests"});
        DataFile::close(server);
    } else if (!target.isEmpty()) {
        try {
            ServerCompany::ensureEmpty(target);
        } catch (const DbError &error) {
            QFAIL(qPrintable(error.text()));
        }
    }
}

void TestCompanyMigration::helpAndVersion()
{
    const Run help = migrate({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("Usage: orvan-migrate --from FILE.db --to postgresql://"));
    const Run version = migrate({"--version"});
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QString("orvan-migrate %1\n").arg(ProgramVersion()));
    QCOMPARE(help.errLines + version.errLines, QStringList());
}

QTEST_GUILESS_MAIN(TestCompanyMigration)
#include "tst_companymigration.moc"
