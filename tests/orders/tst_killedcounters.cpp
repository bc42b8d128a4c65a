// Three counters work one company's tables at once through the paths the screens write by (the
// line editor's record set, the panel's Update, Send to Kitchen, Prepare Bill, Change Table),
// are killed without warning and started again, and on a server the server itself restarts.
// At the end every line any counter saw stored is on a table or on a bill, none twice, and every
// bill holds exactly the lines its cashier saw.
//
// Each line carries its own identity as its quantity (thousandths no other line ever had),
// and each counter writes what it did to a log of its own, flushed to the disk: "added N" after
// the line is stored, "gone N" before a line is deleted or changed into another, and
// "bill TOKEN N…" before a bill whose reference is TOKEN is asked for.
#include "BillPreparation.h"
#include "DataFile.h"
#include "DbError.h"
#include "OrderBook.h"
#include "OrderLineWriter.h"
#include "OrdersFixture.h"
#include "RecordCursor.h"
#include "Sql.h"
#include "TestBackend.h"
#include "TicketMaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

constexpr int Counters = 3;
constexpr int Tables = 4;
constexpr int Items = 3;

qint64 identityOf(const QVariant &quantity)
{
    return qRound64(quantity.toDouble() * 1000);
}

// Seconds each engine's run lasts; a longer run is one variable away.
int runSeconds()
{
    const int asked = qEnvironmentVariableIntValue("ORVAN_KILL_TEST_SECONDS");
    return asked > 0 ? asked : 25;
}

BillSettings settings()
{
    BillSettings settings;
    settings.taxRate = Money::fromText("5");
    settings.perPerson = 100;
    return settings;
}

// --- one counter, in a process of its own

class Counter
{
public:
    // life: the how-manieth start of any counter, so that identities never repeat.
    Counter(QString dataSource, int number, int life, const QString &logPath)
        : m_dataSource(std::move(dataSource))
        , m_number(number)
        , m_log(logPath)
        , m_random(quint32(getpid()))
        , m_nextIdentity(qint64(life) * 100000 + 1)
        , m_lastIdentity(qint64(life) * 100000 + 99999)
    {
        m_log.open(QIODevice::Append | QIODevice::Unbuffered);
    }

    void run(qint64 untilMs)
    {
        while (QDateTime::currentMSecsSinceEpoch() < untilMs && m_nextIdentity < m_lastIdentity) {
            try {
                if (!m_db.isOpen())
                    m_db = DataFile::openExisting(m_dataSource);
                step();
            } catch (const DbError &) {
                // A refusal (the order changed at another counter) is the cashier's to read; a
                // lost server is met by opening the company again.
                if (!m_db.isOpen() || !stillConnected()) {
                    DataFile::close(m_db);
                    m_db = QSqlDatabase();
                    QThread::msleep(200);
                }
            }
        }
    }

private:
    bool stillConnected()
    {
        try {
            Sql::scalar(m_db, QStringLiteral("SELECT 1"));
            return true;
        } catch (const DbError &) {
            return false;
        }
    }

    void log(const QString &text)
    {
        m_log.write(text.toUtf8() + '\n');
        ::fsync(m_log.handle());
    }

    qint64 newIdentity() { return m_nextIdentity++; }
    static Money quantityOf(qint64 identity)
    {
        return Money::fromText(QString::number(double(identity) / 1000, 'f', 3));
    }
    qint64 anyTable() { return 1 + m_random.bounded(Tables); }
    qint64 anyItem() { return 1 + m_random.bounded(Items); }

    void step()
    {
        switch (m_random.bounded(8)) {
        case 0:
        case 1:
            addInEditor();
            break;
        case 2:
            changeInEditor();
            break;
        case 3:
            deleteInEditor();
            break;
        case 4:
            addInPanel();
            break;
        case 5:
            TicketMaker(m_db).makeFor(anyTable(), {QStringLiteral("c"), QDate(2026, 12, 14), {}});
            break;
        case 6:
            prepareBill();
            break;
        case 7:
            changeTable();
            break;
        }
    }

    // The line editor's record set, as the screen opens it.
    void openEditor(RecordCursor &cursor, const std::shared_ptr<OrderLineWriter> &writer)
    {
        RecordCursor::Query query;
        query.table = QStringLiteral("bill1");
        query.key = QStringLiteral("bcode");
        query.writer = writer;
        cursor.open(m_db, query);
    }

    // Stands on a random line; false when there is none.
    bool standOnAnyLine(RecordCursor &cursor)
    {
        if (cursor.isEmpty())
            return false;
        cursor.moveFirst();
        const int steps = int(m_random.bounded(quint32(cursor.recordCount())));
        for (int i = 0; i < steps; ++i)
            cursor.moveNext();
        return cursor.hasCurrent();
    }

    void addInEditor()
    {
        auto writer = std::make_shared<OrderLineWriter>(m_db);
        RecordCursor cursor;
        openEditor(cursor, writer);
        const qint64 table = anyTable();
        if (!OrderBook(m_db).isOccupied(table))
            writer->setOpening(OrderBook::TableOpening{2, QStringLiteral("08:00 PM")});
        const qint64 identity = newIdentity();
        cursor.addNew();
        cursor.setValue(QStringLiteral("tabno"), table);
        cursor.setValue(QStringLiteral("item"), anyItem());
        cursor.setValue(QStringLiteral("qty"), quantityOf(identity).toDouble());
        cursor.write();
        log(QStringLiteral("added %1").arg(identity));
    }

    void changeInEditor()
    {
        RecordCursor cursor;
        openEditor(cursor, std::make_shared<OrderLineWriter>(m_db));
        if (!standOnAnyLine(cursor))
            return;
        const qint64 before = identityOf(cursor.value(QStringLiteral("qty")));
        const qint64 identity = newIdentity();
        log(QStringLiteral("gone %1").arg(before));
        cursor.setValue(QStringLiteral("qty"), quantityOf(identity).toDouble());
        if (m_random.bounded(3) == 0)
            cursor.setValue(QStringLiteral("tabno"), anyTable());
        cursor.write();
        log(QStringLiteral("added %1").arg(identity));
    }

    void deleteInEditor()
    {
        RecordCursor cursor;
        openEditor(cursor, std::make_shared<OrderLineWriter>(m_db));
        if (!standOnAnyLine(cursor))
            return;
        log(QStringLiteral("gone %1").arg(identityOf(cursor.value(QStringLiteral("qty")))));
        cursor.deleteCurrent();
    }

    OrderLine typedLine(qint64 identity)
    {
        OrderLine line;
        line.itemCode = anyItem();
        line.quantity = quantityOf(identity);
        line.rate = Money::fromWhole(*line.itemCode * 100);
        return line;
    }

    void addInPanel()
    {
        OrderBook book(m_db);
        const TableOrder order = book.order(anyTable());
        if (!order.occupied)
            return;
        OrderEdit edit = OrderEdit::unchanged(order);
        const qint64 identity = newIdentity();
        edit.changes.added << typedLine(identity);
        if (book.saveChanges(edit) == OrderBook::OrderState::AsRead)
            log(QStringLiteral("added %1").arg(identity));
    }

    void prepareBill()
    {
        OrderBook book(m_db);
        const TableOrder order = book.order(anyTable());
        if (!order.occupied || order.lines.isEmpty())
            return;
        BillRequest request;
        request.order = OrderEdit::unchanged(order);
        QStringList seen;
        for (const OrderLine &line : order.lines)
            seen << QString::number(identityOf(line.quantity->toDouble()));
        // Now and then the cashier keys one more line on the panel and bills at once.
        std::optional<qint64> typed;
        if (m_random.bounded(3) == 0) {
            typed = newIdentity();
            request.order.changes.added << typedLine(*typed);
            seen << QString::number(*typed);
        }
        request.reference = QStringLiteral("c%1-%2-%3").arg(m_number).arg(getpid()).arg(++m_bills);
        request.billNumber = book.proposedBillNumber();
        request.numberProposed = true;
        request.date = QDate(2026, 12, 14);
        request.persons = order.persons;
        request.kotNo = order.kotNo();
        request.tableTime = order.openingTime;
        log(QStringLiteral("bill %1 %2").arg(request.reference, seen.join(u' ')));
        const BillPreparation::Outcome outcome = BillPreparation(m_db, settings()).prepare(request);
        if (outcome.stored && typed)
            log(QStringLiteral("added %1").arg(*typed));
    }

    void changeTable()
    {
        OrderBook book(m_db);
        const qint64 from = anyTable();
        const TableOrder order = book.order(from);
        qint64 to = anyTable();
        if (!order.occupied || to == from)
            return;
        book.moveOrder(OrderEdit::unchanged(order), to);
    }

    QString m_dataSource;
    int m_number;
    QFile m_log;
    QRandomGenerator m_random;
    QSqlDatabase m_db;
    qint64 m_nextIdentity;
    qint64 m_lastIdentity;
    int m_bills = 0;
};

// --- what the logs and the company say at the end

struct Reckoning
{
    QSet<qint64> added;
    QSet<qint64> gone;
    QHash<QString, QSet<qint64>> billsAsked; // reference → the lines its cashier saw
};

Reckoning readLogs(const QStringList &paths)
{
    Reckoning reckoning;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const QString &line : lines) {
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            if (words.size() < 2)
                continue; // a line cut by the kill
            if (words[0] == QLatin1String("added"))
                reckoning.added.insert(words[1].toLongLong());
            else if (words[0] == QLatin1String("gone"))
                reckoning.gone.insert(words[1].toLongLong());
            else if (words[0] == QLatin1String("bill"))
                for (const QString &word : words.mid(2))
                    reckoning.billsAsked[words[1]].insert(word.toLongLong());
        }
    }
    return reckoning;
}

// The server's own program, run as the owner of its data (the test command may run as root).
QString serverControl()
{
    const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl")
                            .arg(qEnvironmentVariable("PGVERSION", QStringLiteral("15")));
    return QFile::exists(bin) ? bin : QString();
}

bool canRestartServer()
{
    return TestBackend::isServer() && !serverControl().isEmpty();
}

// Stopped at once, the counters' connections cut, and started again with the options it had.
void restartServer(const QSqlDatabase &db)
{
    const QString data = Sql::scalar(db, QStringLiteral("SHOW data_directory")).toString();
    // Its log goes nowhere: a server writing into the test's own output would hold it open.
    QStringList command{
        serverControl(), "restart", "-D", data, "-m", "fast", "-w", "-t", "60", "-l", "/dev/null"};
    if (::geteuid() == 0)
        command = QStringList{"runuser", "-u", "postgres", "--"} + command;
    QProcess restart;
    restart.setStandardOutputFile(QProcess::nullDevice());
    restart.setStandardErrorFile(QProcess::nullDevice());
    restart.start(command.takeFirst(), command);
    QVERIFY(restart.waitForFinished(90000));
    QCOMPARE(restart.exitCode(), 0);
}

} // namespace

class TestKilledCounters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { TestBackend::addRows(); }
    void nothingLostDoubledOrBilledUnseen();
};

void TestKilledCounters::nothingLostDoubledOrBilledUnseen()
{
    OrdersFixture fixture;
    Sql::execScript(fixture.db,
                    "DELETE FROM bill1; UPDATE tabmast SET flag = 0;"
                    "INSERT INTO itmmast (icode, iname, igroup, rate, stax) VALUES "
                    "(3, 'Lassi', 2, 60, 1);"
                    "INSERT INTO tabmast (tcode, tno, flag) VALUES (3, 'T3', 0), (4, 'T4', 0);"
                    "INSERT INTO station (scode, sname, printer, paper) VALUES "
                    "(1, 'Kitchen', '', 80);"
                    "INSERT INTO itmgrp (gcode, gname, station) VALUES (1, 'Main', 1), "
                    "(2, 'Drinks', 0);");

    const qint64 endMs = QDateTime::currentMSecsSinceEpoch() + runSeconds() * 1000;
    QStringList logs;
    QList<QProcess *> counters;
    bool allStarted = true;
    const auto start = [&](int number) -> QProcess * {
        const QString log = fixture.filePath(
            QStringLiteral("counter%1-%2.log").arg(number).arg(logs.size()));
        logs << log;
        auto *process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--counter"),
                        fixture.dataSource,
                        QString::number(number),
                        QString::number(logs.size()),
                        log,
                        QString::number(endMs)});
        allStarted = allStarted && process->waitForStarted();
        return process;
    };
    for (int number = 1; number <= Counters; ++number)
        counters << start(number);

    // Kills one counter at a time and starts it again; a server restarts once, halfway.
    QRandomGenerator random(20261214);
    bool restarted = false;
    int kills = 0;
    while (QDateTime::currentMSecsSinceEpoch() < endMs - 1500 && logs.size() < 99) {
        QTest::qWait(800 + int(random.bounded(1500)));
        const int victim = int(random.bounded(Counters));
        // A counter that ended by itself has no process left: kill(0) would end the whole group.
        if (const qint64 pid = counters[victim]->processId(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        counters[victim]->waitForFinished();
        delete counters[victim];
        counters[victim] = start(victim + 1);
        ++kills;
        if (!restarted && canRestartServer()
            && QDateTime::currentMSecsSinceEpoch() > endMs - runSeconds() * 500) {
            restartServer(fixture.db);
            if (QTest::currentTestFailed())
                return;
            restarted = true;
        }
    }
    for (QProcess *counter : std::as_const(counters)) {
        if (!counter->waitForFinished(30000))
            counter->kill();
        counter->waitForFinished();
        delete counter;
    }
    QVERIFY(allStarted);
    QVERIFY(kills > 3);

    // The company as it now stands, on a connection of its own.
    DataFile::close(fixture.db);
    fixture.db = DataFile::openExisting(fixture.dataSource);
    QHash<qint64, int> stored; // identity → how often it is on a table or a bill
    QSqlQuery onTables = Sql::exec(fixture.db, QStringLiteral("SELECT qty FROM bill1"));
    while (onTables.next())
        ++stored[identityOf(onTables.value(0))];
    QHash<QString, QSet<qint64>> billed;
    QSqlQuery onBills = Sql::exec(fixture.db, QStringLiteral("SELECT ref1, qty FROM bill"));
    while (onBills.next()) {
        const qint64 identity = identityOf(onBills.value(1));
        ++stored[identity];
        billed[onBills.value(0).toString()].insert(identity);
    }

    const Reckoning reckoning = readLogs(logs);
    QVERIFY2(reckoning.added.size() > 20, "the counters did too little to tell anything");
    QStringList lost, doubled, unseen;
    for (const qint64 identity : reckoning.added) {
        if (!stored.contains(identity) && !reckoning.gone.contains(identity))
            lost << QString::number(identity);
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value() > 1)
            doubled << QString::number(it.key());
    }
    for (auto bill = billed.cbegin(); bill != billed.cend(); ++bill) {
        if (bill.value() != reckoning.billsAsked.value(bill.key()))
            unseen << bill.key();
    }
    qInfo("%d lines added, %d bills, %d kills%s",
          int(reckoning.added.size()),
          int(billed.size()),
          kills,
          restarted ? ", the server restarted" : "");
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(u' ')));
    QVERIFY2(doubled.isEmpty(), qPrintable(QStringLiteral("doubled: ") + doubled.join(u' ')));
    QVERIFY2(unseen.isEmpty(),
             qPrintable(QStringLiteral("bills not as their cashier saw them: ")
                        + unseen.join(u' ')));
    // Every occupied table is one a line is on, and every line is on an occupied table.
    QCOMPARE(Sql::scalar(fixture.db,
                         QStringLiteral("SELECT count(*) FROM bill1 JOIN tabmast ON bill1.tabno "
                                        "= tabmast.tcode WHERE tabmast.flag <> 1"))
                 .toInt(),
             0);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 7 && arguments[1] == QLatin1String("--counter")) {
        Counter(arguments[2], arguments[3].toInt(), arguments[4].toInt(), arguments[5])
            .run(arguments[6].toLongLong());
        return 0;
    }
    TestKilledCounters test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killedcounters.moc"
