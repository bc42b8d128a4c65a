/*
 * Checks TransactionGuard. An insert committed in the first scope stays. In the second scope the
 * failing statement throws DbError before commit, and the test expects leaving the scope to roll
 * back the insert of 2. The final group_concat must therefore read just "1".
 */
#include "DataFile.h"
#include "Sql.h"
#include "TestFolder.h"
#include "TransactionGuard.h"

#include <QTest>

class TestTransactionGuard : public QObject
{
    Q_OBJECT
private slots:
    void commitKeepsAndScopeExitRollsBack();
};

void TestTransactionGuard::commitKeepsAndScopeExitRollsBack()
{
    TestFolder folder;
    QSqlDatabase db = DataFile::openOrCreate(folder.filePath("t.db"));
    Sql::exec(db, "CREATE TABLE t (v INTEGER)");
    {
        TransactionGuard transaction(db);
        Sql::exec(db, "INSERT INTO t VALUES (1)");
        transaction.commit();
    }
    try {
        TransactionGuard transaction(db);
        Sql::exec(db, "INSERT INTO t VALUES (2)");
        Sql::exec(db, "INSERT INTO no_such_table VALUES (3)"); // fails halfway
        transaction.commit();
        QFAIL("the failing statement must throw");
    } catch (const DbError &error) {
        QVERIFY(error.description().contains("no_such_table"));
    }
    QCOMPARE(Sql::scalar(db, "SELECT group_concat(v) FROM t").toString(), QStringLiteral("1"));
    DataFile::close(db);
}

QTEST_GUILESS_MAIN(TestTransactionGuard)
#include "tst_transactionguard.moc"
