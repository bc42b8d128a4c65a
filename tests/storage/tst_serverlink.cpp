#include "ChangeWatch.h"
#include "DataFile.h"
#include "ServerErrors.h"
#include "ServerLink.h"
#include "Sql.h"
#include "TestBackend.h"
#include "TransactionGuard.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// A lost server connection is opened again by itself, never at the cost of a statement sent
// twice or of a transaction going on in a new session. Only a server has a connection to lose:
// these run on the test run's server, and end its sessions or restart it.
class TestServerLink : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lostConnectionComesBack_data();
    void lostConnectionComesBack();
    void transactionDoesNotGoOnInANewSession();
    void commitWhoseAnswerWasLost_data();
    void commitWhoseAnswerWasLost();
    void changeWatchGoesOn();

private:
    int rows() const { return Sql::scalar(m_db, "SELECT count(*) FROM t").toInt(); }
    static DbError failureOf(const QSqlDatabase &db, const QString &statement)
    {
        try {
            Sql::exec(db, statement);
        } catch (const DbError &error) {
            return error;
        }
        return DbError();
    }

    QSqlDatabase m_db;
    bool m_stopped = false;
};

void TestServerLink::init()
{
    if (TestBackend::serverAddress().isEmpty())
        QSKIP("No PostgreSQL server: the test command starts one.");
    m_db = DataFile::openExisting(TestBackend::newDatabase());
    Sql::exec(m_db, "CREATE TABLE t (n integer)");
}

void TestServerLink::cleanup()
{
    if (m_stopped)
        QVERIFY(TestBackend::startServer());
    m_stopped = false;
    if (m_db.isValid())
        DataFile::close(m_db);
}

void TestServerLink::lostConnectionComesBack_data()
{
    QTest::addColumn<bool>("restart");
    QTest::newRow("session ended") << false;
    QTest::newRow("server restarted") << true;
}

// The statement that meets the loss says so in words (never "-1"); while the server is away
// each statement fails at once; then the same connection, and every copy of it, works again
// with its session as it was.
void TestServerLink::lostConnectionComesBack()
{
    QFETCH(bool, restart);
    const QSqlDatabase screensCopy = m_db;
    QSignalSpy lost(&ServerLink::instance(), &ServerLink::lost);
    QSignalSpy restored(&ServerLink::instance(), &ServerLink::restored);
    if (restart) {
        m_stopped = TestBackend::stopServer();
        QVERIFY(m_stopped);
    } else {
        TestBackend::endSession(m_db);
    }

    const DbError met = failureOf(m_db, "INSERT INTO t VALUES (1)");
    QCOMPARE(met.number(), ServerErrors::ConnectionLost);
    QVERIFY2(met.text().contains("The connection to the server " + ServerLink::serverOf(m_db)
                                 + " was lost"),
             qPrintable(met.text()));
    QVERIFY(!met.isOutcomeUnknown()); // the server said it ended the session first
    QCOMPARE(lost.count(), 1);
    if (restart) {
        const DbError away = failureOf(m_db, "SELECT 1"); // one try to connect, refused
        QVERIFY2(away.text().contains("is not answering"), qPrintable(away.text()));
        QElapsedTimer paused;
        paused.start();
        QCOMPARE(failureOf(m_db, "SELECT 1").number(), ServerErrors::ConnectionLost);
        QVERIFY(paused.elapsed() < 1000); // no new try within the pause
        QVERIFY(TestBackend::startServer());
        m_stopped = false;
        QTest::qWait(ServerLink::PauseMs);
    }

    Sql::exec(screensCopy, "INSERT INTO t VALUES (2)");
    QCOMPARE(restored.count(), 1);
    QCOMPARE(Sql::scalar(m_db, "SHOW datestyle").toString(), QStringLiteral("ISO, YMD"));
    QCOMPARE(rows(), 1);
    QCOMPARE(m_db.connectionName(), screensCopy.connectionName());
}

// The server undoes a transaction whose session broke: its later statements must fail rather
// than run on, each by itself, in a new session.
void TestServerLink::transactionDoesNotGoOnInANewSession()
{
    {
        TransactionGuard guard(m_db);
        Sql::exec(m_db, "INSERT INTO t VALUES (1)");
        TestBackend::endSession(m_db);
        QCOMPARE(failureOf(m_db, "INSERT INTO t VALUES (2)").number(), ServerErrors::ConnectionLost);
        QTest::qWait(ServerLink::PauseMs);
        QCOMPARE(failureOf(m_db, "INSERT INTO t VALUES (3)").number(), ServerErrors::ConnectionLost);
        try {
            guard.commit();
            QFAIL("a lost transaction was committed");
        } catch (const DbError &error) {
            QVERIFY(error.isConnectionLost() && !error.isOutcomeUnknown());
        }
    }
    QCOMPARE(rows(), 0);
}

void TestServerLink::commitWhoseAnswerWasLost_data()
{
    QTest::addColumn<QString>("fate");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("unknown");
    QTest::newRow("committed") << "COMMIT" << true << false;
    QTest::newRow("rolled back") << "ROLLBACK" << false << false;
    QTest::newRow("server away") << "COMMIT" << true << true;
}

// Asked again once connected, the server tells whether a COMMIT whose answer was lost went
// through; "may or may not" is said only while it cannot be asked.
void TestServerLink::commitWhoseAnswerWasLost()
{
    QFETCH(QString, fate);
    QFETCH(bool, stored);
    QFETCH(bool, unknown);
    Sql::exec(m_db, "BEGIN");
    Sql::exec(m_db, "INSERT INTO t VALUES (1)");
    const QString number = ServerLink::transactionNumber(m_db);
    QVERIFY(!number.isEmpty());
    Sql::exec(m_db, fate);
    if (unknown) {
        m_stopped = TestBackend::stopServer();
        QVERIFY(m_stopped);
    } else {
        TestBackend::endSession(m_db);
    }
    const DbError lost = failureOf(m_db, "COMMIT");
    QVERIFY(lost.isConnectionLost());

    bool settled = false;
    try {
        ServerLink::settleCommit(m_db, number, lost);
        settled = true;
    } catch (const DbError &error) {
        QVERIFY(error.isConnectionLost());
        QCOMPARE(error.isOutcomeUnknown(), unknown);
    }
    QCOMPARE(settled, stored && !unknown);
    if (unknown) {
        QVERIFY(TestBackend::startServer());
        m_stopped = false;
        QTest::qWait(ServerLink::PauseMs);
    }
    QCOMPARE(rows(), stored ? 1 : 0);
}

// The watch waits while the connection is lost, and once it is back tells of a change made
// meanwhile and of the next ones.
void TestServerLink::changeWatchGoesOn()
{
    ChangeWatch watch(m_db, 50);
    QSignalSpy changed(&watch, &ChangeWatch::changed);
    QSqlDatabase other = DataFile::openExisting(Sql::filePath(m_db));
    TestBackend::endSession(m_db);
    QTRY_VERIFY(ServerLink::isLost(m_db));
    Sql::exec(other, "INSERT INTO t VALUES (1)");
    QTest::qWait(200);
    QCOMPARE(changed.count(), 0);

    QVERIFY(ServerLink::reopen(m_db));
    QTRY_COMPARE(changed.count(), 1);
    Sql::exec(other, "INSERT INTO t VALUES (2)");
    QTRY_COMPARE(changed.count(), 2);
    DataFile::close(other);
}

QTEST_GUILESS_MAIN(TestServerLink)
#include "tst_serverlink.moc"
