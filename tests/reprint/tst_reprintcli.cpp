#include "CommandLineCompany.h"
#include "EscPosDecoder.h"
#include "ReceiptsFixture.h"
#include "Sql.h"
#include "TestPrinter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// The receipts' data file, its bills' items named, as the company orvan-print logs on to; the
// program copied beside the folder's orvan.ini, as it stands in its own folder.
class ReprintFixture : public ReceiptsFixture
{
public:
    ReprintFixture()
        : company(*this, db, "receipts.db", 2024)
    {
        Sql::execScript(db,
                        "INSERT INTO itmmast (icode, iname, igroup, rate, stax) VALUES "
                        "(1, 'Paneer Tikka', 1, 100, 1), (2, 'Naan', 1, 60, 0);"
                        "UPDATE bill SET qty = 1, rate = 60 WHERE billno = 104;");
        copyProgram("orvan-print");
    }

    QString program() const { return filePath("orvan-print"); }

    struct Run
    {
        int status;
        QString out;
        QString err;
    };

    // As the super user unless the arguments name another.
    Run run(QStringList arguments) const
    {
        if (!arguments.contains("--user"))
            arguments << "--user"
                      << "ORVAN";
        QProcess process;
        process.start(program(), arguments);
        if (!process.waitForFinished(60000))
            qFatal("orvan-print did not finish");
        return {process.exitCode(),
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    int logRows() const
    {
        return count("SELECT count(*) FROM InvoicePrintRep WHERE RegNo = 104 AND Location = 3 "
                     "AND Mode = 1 AND USID = 'ORVAN'");
    }

    int receiptPrints() const
    {
        return count("SELECT Counter FROM DocCounter WHERE DocType = 'RECEIPT'");
    }

    CommandLineCompany company;
};

} // namespace

// orvan-print: a stored bill or receipt printed again on a receipt printer, as a program with
// its exit status and its one line on failure.
class TestReprintCli : public QObject
{
    Q_OBJECT
private slots:
    void aBillIsPrintedAndLogged();
    void aReceiptIsPrintedAndCounted();
    void failures_data();
    void failures();
    void aPrinterThatRefusesFailsTheRun();
};

void TestReprintCli::aBillIsPrintedAndLogged()
{
    ReprintFixture fixture;
    TestPrinter printer;
    const auto run = fixture.run(
        {"bill", "104", "--printer", printer.address(), "--columns", "32", "--drawer"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, "Bill 104 printed on " + printer.address() + ".\n");
    const EscPosDecoder::Result printed = EscPosDecoder::decode(printer.received());
    QCOMPARE(printed.error, QString());
    QCOMPARE(printed.lines.first().text.trimmed(), QString("Hotel Blue Lotus"));
    QVERIFY(printed.texts().contains("Bill No. 104     Date 03/03/2024"));
    QVERIFY(printed.texts().contains("Naan"));
    QVERIFY(printed.texts().contains("            1 x 60.00      60.00"));
    const QString total = printed.texts().filter("TOTAL").value(0);
    const double charged
        = Sql::scalar(fixture.db, "SELECT charged FROM billhead WHERE billno = 104").toDouble();
    QCOMPARE(total, QString("TOTAL") + QString(22, ' ') + QString::number(charged, 'f', 2));
    // After the cut; the printer is then asked for its paper.
    QCOMPARE(printed.events.mid(printed.events.indexOf("cut")),
             QStringList({"cut", "drawer pin 2 50/500 ms", "status 4"}));
    QCOMPARE(fixture.logRows(), 1);
}

void TestReprintCli::aReceiptIsPrintedAndCounted()
{
    ReprintFixture fixture;
    fixture.storeReceipt(3, {{101, "150"}});
    const int before = fixture.receiptPrints();
    TestPrinter printer;
    const auto run = fixture.run({"receipt", "3", "--printer", printer.address()});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    const EscPosDecoder::Result printed = EscPosDecoder::decode(printer.received());
    QCOMPARE(printed.error, QString());
    QVERIFY(printed.texts().contains("Receipt No. 3              Date 04/03/2024"));
    QCOMPARE(printed.texts().filter("TOTAL").value(0).simplified(), QString("TOTAL 150.00"));
    QCOMPARE(fixture.receiptPrints(), before + 1);
}

void TestReprintCli::failures_data()
{
    QTest::addColumn<QStringList>("arguments"); // PRINTER stands for the test printer's address
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addRow("unknown bill") << QStringList{"bill", "999", "--printer", "PRINTER"} << 1
                                  << "Bill 999 not found.";
    QTest::addRow("unknown receipt")
        << QStringList{"receipt", "77", "--printer", "PRINTER"} << 1 << "Receipt 77 not found.";
    QTest::addRow("no number") << QStringList{"bill", "--printer", "PRINTER"} << 2
                               << "Give the bill's number: orvan-print bill N.";
    QTest::addRow("not a number") << QStringList{"bill", "12a", "--printer", "PRINTER"} << 2
                                  << "The bill's number must be a whole number above 0: \"12a\" "
                                     "is none.";
    QTest::addRow("columns no printer has")
        << QStringList{"bill", "104", "--printer", "PRINTER", "--columns", "40"} << 2
        << "--columns must be 32, 42 or 48: \"40\" is none.";
    QTest::addRow("no printer") << QStringList{"bill", "104"} << 2
                                << "--printer ADDRESS is needed: host:port, a device file or "
                                   "cups:QUEUE.";
    QTest::addRow("drawer for a receipt")
        << QStringList{"receipt", "3", "--printer", "PRINTER", "--drawer"} << 2
        << "--drawer is for bills only.";
    QTest::addRow("a number below one") << QStringList{"bill", "-5", "--printer", "PRINTER"} << 2
                                        << "The bill's number must be a whole number above 0: "
                                           "\"-5\" is none.";
    QTest::addRow("a receipt's number below one")
        << QStringList{"receipt", "--printer", "PRINTER", "-12"} << 2
        << "The receipt's number must be a whole number above 0: \"-12\" is none.";
    // The company's own data file, which the slip would be appended to.
    QTest::addRow("a file for a printer")
        << QStringList{"bill", "104", "--printer", "DATAFILE"} << 2
        << "--printer: DATAFILE is a file, not a printer: give the printer's device file (such as "
           "/dev/usb/lp0), host:port or cups:QUEUE.";
    const QStringList asClerk = {"bill", "104", "--printer", "PRINTER", "--user", "CLERK"};
    QTest::addRow("no right") << asClerk << 1 << "The user CLERK has no right to Bill Corrections.";
}

void TestReprintCli::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    ReprintFixture fixture;
    TestPrinter printer;
    arguments.replaceInStrings("PRINTER", printer.address());
    const QString dataFile = fixture.filePath("receipts.db");
    arguments.replaceInStrings("DATAFILE", dataFile);
    // Looked at, never opened: closing a file of the data drops the fixture's SQLite locks.
    const qint64 size = QFileInfo(dataFile).size();
    const QDateTime changed = QFileInfo(dataFile).lastModified();
    const auto run = fixture.run(arguments);
    QCOMPARE(QFileInfo(dataFile).size(), size);
    QCOMPARE(QFileInfo(dataFile).lastModified(), changed);
    QCOMPARE(run.err, "orvan-print: " + QString(message).replace("DATAFILE", dataFile) + "\n");
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QCOMPARE(printer.connections(), 0);
    QCOMPARE(fixture.logRows(), 0);
}

void TestReprintCli::aPrinterThatRefusesFailsTheRun()
{
    ReprintFixture fixture;
    const QString address = TestPrinter::closedAddress();
    const auto run = fixture.run({"bill", "104", "--printer", address});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith("orvan-print: Printer " + address + " does not answer"),
             qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(fixture.logRows(), 0);
}

QTEST_GUILESS_MAIN(TestReprintCli)
#include "tst_reprintcli.moc"
