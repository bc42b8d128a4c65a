#include "DataFile.h"
#include "RecordCursor.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QTest>

// The record set read by key: a window of keys at a time, a row's values when first asked for,
// the rows a command changed or deleted behind the cursor's back read again, and every move as
// the record set read whole makes it.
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
    void movesByKeyAsWhenReadWhole_data();
    void movesByKeyAsWhenReadWhole();

private:
    // Read by key, with a window that holds the whole table.
    RecordCursor::Query query(bool byKey) const
    {
        RecordCursor::Query q;
        q.table = "thing";
        q.columns = "code, name";
        q.orderBy = "code";
        if (byKey) {
            q.key = "code";
            q.keyWindow = 3;
        }
        return q;
    }

    TestFolder folder;
    QSqlDatabase db;
};

void TestRecordCursor::readsValuesWhenAskedFor_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addRow("read whole") << false;
    QTest::addRow("read by key") << true;
}

void TestRecordCursor::readsValuesWhenAskedFor()
{
    QFETCH(bool, byKey);
    RecordCursor cursor;
    cursor.open(db, query(byKey));
    // A row changed after the opening shows as it is when it is first read, when read by key.
    Sql::exec(db, "UPDATE thing SET name = 'Green Tea' WHERE code = 1");
    QCOMPARE(cursor.recordCount(), 3);
    QCOMPARE(cursor.value("name").toString(), byKey ? "Green Tea" : "Tea");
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

// The same moves over two copies of a table, one record set read whole and the other by key
// through a small window, so that the moves cross the window's edges everywhere: after every
// step both stand on the same record at the same place. "delete" deletes the current record and
// "mark:n" goes to the record of code n.
void TestRecordCursor::movesByKeyAsWhenReadWhole_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("steps");
    const QList<std::pair<const char *, QString>> scripts = {
        {"forward and back past both ends",
         "first next next next next next next next next next next next previous previous previous "
         "previous previous previous previous previous previous previous previous next"},
        {"from the last", "last previous previous previous next next next next previous"},
        {"rows by number", "to:0 to:7 to:3 to:-1 next to:10 previous to:25 to:9 next previous"},
        {"bills sought", "mark:14 next mark:15 previous mark:2 previous next mark:20 next"},
        {"deletions at the window's edges",
         "first next delete next delete previous last delete next previous first delete previous "
         "next mark:12 delete previous next next delete next"},
        {"deleting every record",
         "to:5 delete next delete next delete next delete next delete next last delete next last "
         "delete previous delete previous delete previous delete next previous first last"},
    };
    for (int window : {1, 3}) {
        for (const auto &[name, steps] : scripts)
            QTest::addRow("%s, %d at a time", name, window) << window << steps;
    }
}

void TestRecordCursor::movesByKeyAsWhenReadWhole()
{
    QFETCH(int, window);
    QFETCH(QString, steps);
    RecordCursor whole;
    RecordCursor byKey;
    for (auto [cursor, table] : {std::pair{&whole, "whole"}, std::pair{&byKey, "bykey"}}) {
        Sql::exec(db, QString("DROP TABLE IF EXISTS %1").arg(table));
        Sql::exec(db, QString("CREATE TABLE %1 (code INTEGER, name VARCHAR(20))").arg(table));
        // Codes 2 to 20 in steps of two, written out of order.
        for (int code : {8, 2, 20, 4, 14, 6, 18, 10, 16, 12})
            Sql::exec(db,
                      QString("INSERT INTO %1 VALUES (?, ?)").arg(table),
                      {code, QString("Thing %1").arg(code)});
        RecordCursor::Query q;
        q.table = table;
        q.key = "code";
        q.columns = "code, name";
        q.keyWindow = cursor == &byKey ? window : 0;
        cursor->open(db, q);
    }
    const auto state = [](const RecordCursor &cursor) {
        return QString("%1 %2 bof=%3 eof=%4 place=%5 of %6 empty=%7")
            .arg(cursor.bookmark() ? QString::number(*cursor.bookmark()) : "-",
                 cursor.value("name").toString())
            .arg(cursor.isBOF())
            .arg(cursor.isEOF())
            .arg(cursor.position())
            .arg(cursor.recordCount())
            .arg(cursor.isEmpty());
    };
    QCOMPARE(state(byKey), state(whole));
    for (const QString &step : steps.split(' ')) {
        for (RecordCursor *cursor : {&whole, &byKey}) {
            if (step == "first")
                cursor->moveFirst();
            else if (step == "last")
                cursor->moveLast();
            else if (step == "next")
                cursor->moveNext();
            else if (step == "previous")
                cursor->movePrevious();
            else if (step == "delete")
                cursor->deleteCurrent();
            else if (step.startsWith("to:"))
                cursor->moveTo(step.mid(3).toInt());
            else if (step.startsWith("mark:"))
                QCOMPARE(cursor->moveToBookmark(step.mid(5).toInt()), step != "mark:15");
            else
                QFAIL(qPrintable("no such step: " + step));
        }
        QVERIFY2(state(byKey) == state(whole),
                 qPrintable(QString("after %1: read by key %2, read whole %3")
                                .arg(step, state(byKey), state(whole))));
    }
}

QTEST_GUILESS_MAIN(TestRecordCursor)
#include "tst_recordcursor.moc"
