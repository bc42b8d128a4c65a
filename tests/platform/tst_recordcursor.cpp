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
    const qint64 cocoa = cursor.bookmark();
    cursor.moveFirst();
    QVERIFY(cursor.moveToBookmark(cocoa));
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

QTEST_GUILESS_MAIN(TestRecordCursor)
#include "tst_recordcursor.moc"
