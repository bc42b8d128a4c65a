#include "DataFile.h"
#include "DbError.h"
#include "ServerDatabase.h"
#include "ServerErrors.h"
#include "Sql.h"
#include "TestBackend.h"

#include <QSqlDatabase>
#include <QTest>
#include <QUrl>

// A company's Data Source Name read into the one server, database and user it names, and the
// settings libpq is given: a value never becomes a setting of its own, a setting that is not
// passed on is refused, and no refusal repeats a password. Only the reading is looked at: no
// connection is tried to an address the tests do not own.
class TestServerAddress : public QObject
{
    Q_OBJECT
private slots:
    void dataSourceNamesAreReadOrRefused_data();
    void dataSourceNamesAreReadOrRefused();
    void messagesMaskWhatMayBeSecret_data();
    void messagesMaskWhatMayBeSecret();
    void aValueReachesTheServerAsItIs();
    void aUserWithoutTheRightsIsToldAtTheConnection_data();
    void aUserWithoutTheRightsIsToldAtTheConnection();
};

void TestServerAddress::dataSourceNamesAreReadOrRefused_data()
{
    QTest::addColumn<QString>("name");
    // "host port database user", empty when refused
    QTest::addColumn<QString>("reached");
    QTest::addColumn<QString>("options"); // as libpq's connection text, or the refusal's words
    const QString timeout = "connect_timeout='5'";
    QTest::addRow("all given") << "postgresql://orvan@db.lan:5433/shop"
                               << "db.lan 5433 shop orvan" << timeout;
    QTest::addRow("short scheme, usual port") << "  postgres://orvan@127.0.0.1/shop "
                                              << "127.0.0.1 5432 shop orvan" << timeout;
    QTest::addRow("settings passed on, quoted")
        << "postgresql://orvan@db.lan/shop?sslmode=require&application_name=Till%202"
        << "db.lan 5432 shop orvan" << timeout + ";sslmode='require';application_name='Till 2'";
    QTest::addRow("quote and backslash escaped")
        << "postgresql://orvan@db.lan/shop?application_name=Raj%27s%5Ctill"
        << "db.lan 5432 shop orvan" << timeout + ";application_name='Raj\\'s\\\\till'";
    QTest::addRow("a time of one's own")
        << "postgresql://orvan@db.lan/shop?connect_timeout=12&target_session_attrs=read-write"
        << "db.lan 5432 shop orvan"
        << "connect_timeout='12';target_session_attrs='read-write'";
    QTest::addRow("certificate paths")
        << "postgresql://orvan@db.lan/shop?sslmode=verify-full&sslrootcert=/etc/orvan/ca.crt"
        << "db.lan 5432 shop orvan"
        << timeout + ";sslmode='verify-full';sslrootcert='/etc/orvan/ca.crt'";

    const QString none;
    QTest::addRow("another database smuggled in a name")
        << "postgresql://orvan@db.lan/shop?application_name=x%20dbname%3Dother" << none
        << "value of \"application_name\" holds \"=\"";
    QTest::addRow("a password smuggled in a name")
        << "postgresql://orvan@db.lan/shop?application_name=x%20password%3Dsecret" << none
        << "value of \"application_name\" holds \"=\"";
    QTest::addRow("another server smuggled in the encryption")
        << "postgresql://orvan@127.0.0.1/shop?sslmode=disable%20host%3D10.255.255.1" << none
        << "value of \"sslmode\" holds \"=\"";
    QTest::addRow("an encryption libpq does not know")
        << "postgresql://orvan@db.lan/shop?sslmode=maybe" << none
        << "\"sslmode\" is \"maybe\"; it may be disable, allow, prefer, require, verify-ca, "
           "verify-full.";
    QTest::addRow("password in the address")
        << "postgresql://orvan:secret@db.lan/shop" << none << "holds a password";
    QTest::addRow("password as a setting")
        << "postgresql://orvan@db.lan/shop?password=secret" << none
        << "sets \"password\", which Orvan does not pass on";
    QTest::addRow("database as a setting")
        << "postgresql://orvan@db.lan/shop?dbname=other" << none << "sets \"dbname\"";
    QTest::addRow("host as a setting")
        << "postgresql://orvan@127.0.0.1/shop?host=10.255.255.1" << none << "sets \"host\"";
    QTest::addRow("a setting given twice")
        << "postgresql://orvan@db.lan/shop?sslmode=require&sslmode=disable" << none
        << "sets \"sslmode\" twice";
    QTest::addRow("a line break in a value")
        << "postgresql://orvan@db.lan/shop?application_name=a%0Ab" << none << "control character";
    QTest::addRow("a semicolon in a value")
        << "postgresql://orvan@db.lan/shop?application_name=a%3Bb" << none << "\";\"";
    QTest::addRow("a time that is no number")
        << "postgresql://orvan@db.lan/shop?connect_timeout=soon" << none << "number of seconds";
    QTest::addRow("a list of servers")
        << "postgresql://orvan@h1,h2:5433/shop" << none
        << "\"postgresql://orvan@h1,h2:5433/shop\" names several servers; Orvan connects to one";
    QTest::addRow("a list of servers with a password")
        << "postgresql://orvan:secret@h1:5432,h2:5432/shop" << none << "names several servers";
    QTest::addRow("no database") << "postgresql://orvan@db.lan" << none << "names no database";
    QTest::addRow("no server") << "postgresql:///shop" << none << "is not a server's address";
}

// What the logon, orvan-migrate and the backups read a company's server from.
void TestServerAddress::dataSourceNamesAreReadOrRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reached);
    QFETCH(QString, options);
    try {
        const ServerDatabase::Address address = ServerDatabase::parse(name);
        QVERIFY2(!reached.isEmpty(), "refusal expected");
        QCOMPARE(QStringList(
                     {address.host, QString::number(address.port), address.database, address.user})
                     .join(' '),
                 reached);
        QCOMPARE(address.connectOptions(), options);
    } catch (const DbError &error) {
        QVERIFY2(reached.isEmpty(), qPrintable(error.text()));
        QCOMPARE(error.number(), ServerErrors::BadAddress);
        QVERIFY2(error.description().contains(options), qPrintable(error.description()));
        QVERIFY2(!error.textNamingFile().contains("secret"), qPrintable(error.textNamingFile()));
        QVERIFY2(!error.textNamingFile().contains("10.255"), qPrintable(error.textNamingFile()));
    }
}

void TestServerAddress::messagesMaskWhatMayBeSecret_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addRow("nothing to hide") << "postgresql://orvan@db.lan:5433/shop?sslmode=require"
                                     << "postgresql://orvan@db.lan:5433/shop?sslmode=require";
    QTest::addRow("password of the user") << "postgresql://orvan:secret@db.lan/shop"
                                          << "postgresql://orvan:***@db.lan/shop";
    QTest::addRow("password as a setting")
        << "postgresql://orvan@db.lan/shop?password=secret&sslmode=require"
        << "postgresql://orvan@db.lan/shop?password=***&sslmode=require";
    QTest::addRow("a setting hidden in a value")
        << "postgresql://orvan@db.lan/shop?application_name=x%20password%3Dsecret"
        << "postgresql://orvan@db.lan/shop?application_name=***";
    QTest::addRow("a setting hidden in a name")
        << "postgresql://orvan@db.lan/shop?x%20password%3Dsecret=1"
        << "postgresql://orvan@db.lan/shop?***=***";
    QTest::addRow("no address at all") << "postgresql://:secret@"
                                       << "postgresql://:***@";
}

void TestServerAddress::messagesMaskWhatMayBeSecret()
{
    QFETCH(QString, name);
    QTEST(ServerDatabase::masked(name), "shown");
}

// On a real server (loopback): a name with a space, a quote and a backslash arrives as the
// application's name, and the connection is to the database the address names.
void TestServerAddress::aValueReachesTheServerAsItIs()
{
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("No PostgreSQL server was started for the tests");
    const QString uri = TestBackend::newDatabase();
    QSqlDatabase db = DataFile::openExisting(uri + "?application_name=Raj%27s%20till%5C2",
                                             DataFile::Access::ReadOnly);
    const QString database = Sql::scalar(db, "SELECT current_database()").toString();
    const QString application = Sql::scalar(db, "SELECT current_setting('application_name')")
                                    .toString();
    DataFile::close(db);
    QCOMPARE(database, uri.section('/', -1));
    QCOMPARE(application, QString("Raj's till\\2"));
}

void TestServerAddress::aUserWithoutTheRightsIsToldAtTheConnection_data()
{
    QTest::addColumn<QString>("granted"); // on the table, to the user the test logs on as
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("refusal"); // empty: opened
    QTest::addRow("nothing, to read") << "" << false << "may not read the table guests";
    QTest::addRow("nothing, to write") << "" << true << "may not change the table guests";
    QTest::addRow("reading, to read") << "SELECT" << false << "";
    QTest::addRow("reading, to write") << "SELECT" << true << "may not change the table guests";
    QTest::addRow("everything, to write") << "ALL" << true << "";
}

// The command-line tools that only read (orvan-report, orvan-backup) are told what the logon
// tells, in one sentence at the connection, and not the server's "permission denied" halfway.
void TestServerAddress::aUserWithoutTheRightsIsToldAtTheConnection()
{
    QFETCH(QString, granted);
    QFETCH(bool, writing);
    QFETCH(QString, refusal);
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("No PostgreSQL server was started for the tests");
    const QString uri = TestBackend::newDatabase();
    {
        QSqlDatabase owner = DataFile::openExisting(uri);
        Sql::exec(owner, "CREATE TABLE guests (name VARCHAR(20))");
        Sql::exec(owner,
                  "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                  "'orvan_visitor') THEN CREATE ROLE orvan_visitor LOGIN PASSWORD 'visitor'; "
                  "END IF; END $$");
        if (!granted.isEmpty())
            Sql::exec(owner, QString("GRANT %1 ON guests TO orvan_visitor").arg(granted));
        DataFile::close(owner);
    }
    QUrl visitor(uri);
    visitor.setUserName("orvan_visitor");
    const QByteArray kept = qgetenv("PGPASSWORD");
    qputenv("PGPASSWORD", "visitor");
    QString failure;
    int number = 0;
    try {
        QSqlDatabase db = ServerDatabase::open(visitor.toString(), writing);
        DataFile::close(db);
    } catch (const DbError &error) {
        failure = error.description();
        number = error.number();
    }
    qputenv("PGPASSWORD", kept);
    if (refusal.isEmpty()) {
        QCOMPARE(failure, QString());
        return;
    }
    QCOMPARE(number, ServerErrors::CannotWrite);
    QVERIFY2(failure.startsWith("The user orvan_visitor " + refusal), qPrintable(failure));
    QVERIFY2(failure.contains("Grant it the right"), qPrintable(failure));
}

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
