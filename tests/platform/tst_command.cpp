#include "Command.h"
#include "DamagedFiles.h"
#include "DataFile.h"
#include "Dialogs.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QTest>

// What a screen's command shows when its data file is locked, damaged or read-only: the file
// named, and whether anything of the command was stored, which the command itself counts.
class TestCommand : public QObject
{
    Q_OBJECT
private slots:
    void failures_data();
    void failures();
};

void TestCommand::failures_data()
{
    QTest::addColumn<int>("number");       // of the failure met at the first attempt
    QTest::addColumn<bool>("storesFirst"); // a line was stored before the failure
    QTest::addColumn<QString>("answer");   // to a Retry/Cancel question; empty: none asked
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("message"); // shown at the end; empty: none
    QTest::addRow("lock, retried") << 5 << false << "&Retry" << true << "";
    QTest::addRow("lock, given up") << 5 << false << "Cancel" << false << "";
    QTest::addRow("lock after a line was stored")
        << 5 << true << "" << false
        << "What the command did before the lock was stored; the rest was not.";
    QTest::addRow("damaged, nothing stored")
        << 11 << false << "" << false << "is damaged. Nothing of this command was stored.";
    QTest::addRow("damaged after a line was stored")
        << 11 << true << "" << false << "Part of this command was stored before the damage";
    QTest::addRow("read-only") << 8 << false << "" << false << "cannot be written";
}

void TestCommand::failures()
{
    QFETCH(int, number);
    QFETCH(bool, storesFirst);
    QFETCH(QString, answer);
    QFETCH(bool, succeeds);
    QFETCH(QString, message);
    TestFolder folder;
    const QString path = folder.createDataFile("data.db");
    QSqlDatabase db = DataFile::openExisting(path);
    int attempts = 0;
    if (!answer.isEmpty())
        Dialogs::queueAnswer(answer);

    const bool done = Command::run([&] {
        if (storesFirst)
            Sql::exec(db, "INSERT INTO bill1 (tabno, item, qty, rate) VALUES (1, 1, 1, 10)");
        if (++attempts == 1)
            throw DbError(number, "the engine's own words", path);
    });
    DataFile::close(db);

    QCOMPARE(done, succeeds);
    QCOMPARE(attempts, succeeds ? 2 : 1);
    const QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1); // the question, or the message
    const Dialogs::Call &call = calls.first();
    QVERIFY2(call.text.contains("The data file " + path), qPrintable(call.text));
    if (!answer.isEmpty()) {
        QCOMPARE(call.kind, Dialogs::Kind::Choice);
        QCOMPARE(call.buttons, (QStringList{"&Retry", "Cancel"}));
        QVERIFY(call.text.contains("is locked by another program"));
    } else {
        QCOMPARE(call.kind, Dialogs::Kind::Message);
        QVERIFY(call.text.startsWith(QString::number(number) + "  the engine's own words\n\n"));
        QVERIFY2(call.text.contains(message), qPrintable(call.text));
    }
    QCOMPARE(DamagedFiles::isMarked(path), number == 11);
    DamagedFiles::clear(path);
}

QTEST_MAIN(TestCommand)
#include "tst_command.moc"
