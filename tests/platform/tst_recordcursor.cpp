#include "DataFile.h"
#include "RecordCursor.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QTest>

// The record set read on demand: only keys at opening, a row's values when first asked for,
// and the rows a command changed or deleted behind the cursor's back read again.
class TestRecordCursor : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        db = DataFile::openOrCreate(folder.filePath("things.db"));
        Sql::exec(db, "DROP TABLE IF EXISTS thing");
        Sql::exec(db, "CREATE TABLE thing (code INTEGER, name VARCHAR(20))");
        Sql::exec(db, "INSERT INTO thing VALUES (3, 'Cocoa'), (1, 'Tea'), (2, 'Coffee')");
    }
    void cleanup() { DataFile::close(db); }
    void readsValuesWhenAskedFor_data();
    void readsValuesWhenAskedFor();
    void followsWritesMadeElsewhere();
    void aimsAtTheTablesKey();

private:
    RecordCursor::Query query(bool onDemand) const
    {
        RecordCursor::Query q;
        q.table = "thing";
        q.columns = "code, name";
        q.orderBy = "code";
        q.readsOnDemand = onDemand;
        return q;
    }

    TestFolder folder;
    QSqlDatabase db;
};

void TestRecordCursor::readsValuesWhenAskedFor_data()
{
    QTest::addColumn<bool>("onDemand");
    QTest::addRow("read whole") << false;
    QTest::addRow("read on demand") << true;
}

void TestRecordCursor::readsValuesWhenAskedFor()
{
    QFETCH(bool, onDemand);
    RecordCursor cursor;
    cursor.open(db, query(onDemand));
    // A row changed after the opening shows as it is when it is first read, when on demand.
    Sql::exec(db, "UPDATE thing SET name = 'Green Tea' WHERE code = 1");
    QCOMPARE(cursor.recordCount(), 3);
    QCOMPARE(cursor.value("name").toString(), onDemand ? "Green Tea" : "Tea");
    cursor.moveLast();
    QCOMPARE(cursor.value("code").toInt(), 3);
    QCOMPARE(cursor.value(1, 1).toString(), "Coffee");
    const std::optional<qint64> cocoa = cursor.bookmark();
    cursor.moveFirst();
    QVERIFY(cocoa && cursor.moveToBookmark(*cocoa));
    QCOMPARE(cursor.value("name").toString(), "Cocoa");
}

void TestRecordCursor::followsWritesMadeElsewhere()
{
    RecordCursor cursor;
    cursor.open(db, query(true));
    cursor.moveTo(1); // Coffee
    Sql::exec(db, "UPDATE thing SET name = 'Espresso' WHERE code = 2");
    cursor.reloadCurrent();
    QCOMPARE(cursor.value("name").toString(), "Espresso");
    QCOMPARE(cursor.position(), 2);

    Sql::exec(db, "DELETE FROM thing WHERE code = 2");
    cursor.reloadCurrent(); // gone from the table: it leaves the record set
    QCOMPARE(cursor.recordCount(), 2);
    QVERIFY(!cursor.hasCurrent());
    cursor.moveNext();
    QCOMPARE(cursor.value("name").toString(), "Cocoa");

    cursor.dropCurrent();
    QCOMPARE(cursor.recordCount(), 1);
    cursor.moveFirst();
    QCOMPARE(cursor.value("name").toString(), "Tea");
}

// A table with a key of its own: the record set is in the key's order and every read and write
// finds a row by its key, whatever row number the engine gives it.
void TestRecordCursor::aimsAtTheTablesKey()
{
    Sql::exec(db, "DROP TABLE IF EXISTS master");
    Sql::exec(db, "CREATE TABLE master (code INT NOT NULL PRIMARY KEY, name VARCHAR(20))");
    Sql::exec(db, "INSERT INTO master VALUES (3, 'Cocoa'), (0, 'Cash'), (2, 'Coffee')");
    RecordCursor::Query keyed;
    keyed.table = "master";
    keyed.key = "code";
    RecordCursor cursor;
    cursor.open(db, keyed);
    QStringList names;
    for (int row = 0; row < cursor.recordCount(); ++row)
        names << cursor.value(row, 1).toString();
    QCOMPARE(names, QStringList({"Cash", "Coffee", "Cocoa"}));
    QCOMPARE(cursor.bookmark(), std::optional<qint64>(0)); // the cash account's code is a key too

    // Another counter writes the row again, and the engine numbers it anew: it is the same record.
    cursor.moveTo(1);
    Sql::exec(db, "REPLACE INTO master VALUES (2, 'Espresso')");
    cursor.reloadCurrent();
    QCOMPARE(cursor.value("name").toString(), "Espresso");
    cursor.setValue("name", "Latte");
    cursor.write();
    QCOMPARE(Sql::scalar(db, "SELECT name FROM master WHERE code = 2").toString(), "Latte");

    // A changed code takes the record's key with it; an added record is found by its code.
    cursor.setValue("code", 5);
    cursor.write();
    QCOMPARE(cursor.bookmark(), std::optional<qint64>(5));
    cursor.addNew();
    cursor.setValue("code", 7);
    cursor.setValue("name", "Tea");
    cursor.write();
    QCOMPARE(cursor.bookmark(), std::optional<qint64>(7));
    QCOMPARE(cursor.value("name").toString(), "Tea");
    QVERIFY(cursor.moveToBookmark(5));
    cursor.deleteCurrent();
    QCOMPARE(Sql::scalar(db,
                         "SELECT group_concat(code) FROM (SELECT code FROM master ORDER BY code)")
                 .toString(),
             "0,3,7");

    // A record added past the last and given up leaves the cursor there, not on code 0.
    cursor.moveTo(cursor.recordCount());
    cursor.addNew();
    cursor.discard();
    QVERIFY(cursor.isEOF());
}

QTEST_GUILESS_MAIN(TestRecordCursor)
#include "tst_recordcursor.moc"
