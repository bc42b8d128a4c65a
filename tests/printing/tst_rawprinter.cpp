#include "EscPosEncoder.h"
#include "PrinterAddress.h"
#include "RawPrinter.h"
#include "TestPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(TestPrinter::Mode)

// Printers as the user names them, and jobs sent to them: a network printer that takes the job,
// is off, jams, hangs up or is out of paper; a device file; a CUPS queue through lp.
class TestRawPrinter : public QObject
{
    Q_OBJECT
private slots:
    void addressesAreReadOrRefused_data();
    void addressesAreReadOrRefused();
    void aNetworkPrinterGetsEveryByte_data();
    void aNetworkPrinterGetsEveryByte();
    void aPrinterThatIsOffIsNamed();
    void aPrinterThatStopsReadingFailsInTime_data();
    void aPrinterThatStopsReadingFailsInTime();
    void aPrinterThatHangsUpFails_data();
    void aPrinterThatHangsUpFails();
    void thePrinterSaysHowItsPaperIs_data();
    void thePrinterSaysHowItsPaperIs();
    void aDeviceFileGetsTheJob();
    void aDeviceThatStopsTakingDataFailsInTime();
    void aCupsQueueGetsTheJobThroughLp();
    void lpMissingOrRefusingIsReported();
};

namespace {

const QByteArray StatusRequest("\x10\x04\x04", 3);

QByteArray ticket()
{
    EscPosEncoder encoder;
    encoder.initialize().bold(true).line(QStringLiteral("KOT 17  Table 4")).bold(false);
    for (int item = 1; item <= 20; ++item)
        encoder.line(QStringLiteral("%1 x Crème brûlée").arg(item));
    return encoder.feed(4).cut().bytes();
}

RawPrinter printer(const QString &text, PrinterTimeouts timeouts = PrinterTimeouts())
{
    QString refusal;
    const std::optional<PrinterAddress> address = PrinterAddress::parse(text, &refusal);
    if (!address)
        qFatal("%s", qPrintable(refusal));
    return RawPrinter(*address, timeouts);
}

PrinterTimeouts quick(int writeMilliseconds, int statusMilliseconds = 500)
{
    PrinterTimeouts timeouts;
    timeouts.write = std::chrono::milliseconds(writeMilliseconds);
    timeouts.status = std::chrono::milliseconds(statusMilliseconds);
    return timeouts;
}

// A folder on PATH holding a stand-in for lp, or nothing at all; the old PATH comes back after.
class PathWithLp
{
public:
    explicit PathWithLp(const QByteArray &script = QByteArray())
        : m_oldPath(qgetenv("PATH"))
    {
        if (!script.isEmpty()) {
            QFile lp(m_dir.filePath(QStringLiteral("lp")));
            lp.open(QIODevice::WriteOnly);
            lp.write("#!/bin/sh\nPATH=/usr/bin:/bin\n" + script);
            lp.close();
            lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~PathWithLp() { qputenv("PATH", m_oldPath); }

    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

void TestRawPrinter::addressesAreReadOrRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical"); // empty when refused
    QTest::addColumn<QString>("refusal");
    const QString none;
    QTest::addRow("address and port")
        << QStringLiteral("192.168.1.50:9100") << QStringLiteral("192.168.1.50:9100") << none;
    QTest::addRow("name and port")
        << QStringLiteral("localhost:9100") << QStringLiteral("localhost:9100") << none;
    QTest::addRow("bare name, spaces")
        << QStringLiteral("  kitchen-printer ") << QStringLiteral("kitchen-printer:9100") << none;
    QTest::addRow("IPv6 with port")
        << QStringLiteral("[::1]:9101") << QStringLiteral("[::1]:9101") << none;
    QTest::addRow("IPv6 bare") << QStringLiteral("fe80::1") << QStringLiteral("[fe80::1]:9100")
                               << none;
    QTest::addRow("highest port") << QStringLiteral("10.0.0.7:65535")
                                  << QStringLiteral("10.0.0.7:65535") << none;
    QTest::addRow("device") << QStringLiteral("/dev/usb/lp0") << QStringLiteral("/dev/usb/lp0")
                            << none;
    QTest::addRow("device, untidy")
        << QStringLiteral("/dev//usb/lp0/") << QStringLiteral("/dev/usb/lp0") << none;
    QTest::addRow("queue") << QStringLiteral("cups:Kitchen_Bar-2.1")
                           << QStringLiteral("cups:Kitchen_Bar-2.1") << none;
    QTest::addRow("queue, capital prefix")
        << QStringLiteral("CUPS:Bar") << QStringLiteral("cups:Bar") << none;

    QTest::addRow("empty") << QStringLiteral("   ") << none
                           << QStringLiteral("No printer is given");
    QTest::addRow("port 0") << QStringLiteral("printer:0") << none
                            << QStringLiteral("from 1 to 65535");
    QTest::addRow("port too high")
        << QStringLiteral("printer:65536") << none << QStringLiteral("from 1 to 65535");
    QTest::addRow("port missing") << QStringLiteral("printer:") << none
                                  << QStringLiteral("from 1 to 65535");
    QTest::addRow("port not a number")
        << QStringLiteral("printer:ninety") << none << QStringLiteral("from 1 to 65535");
    QTest::addRow("queue missing")
        << QStringLiteral("cups:") << none << QStringLiteral("name is missing");
    QTest::addRow("queue with a command")
        << QStringLiteral("cups:bar;rm -rf ~") << none << QStringLiteral("may hold only");
    QTest::addRow("queue as an option")
        << QStringLiteral("cups:-h") << none << QStringLiteral("may not start with '-'");
    QTest::addRow("relative device")
        << QStringLiteral("dev/usb/lp0") << none << QStringLiteral("full path");
    QTest::addRow("space in a name") << QStringLiteral("kitchen printer:9100") << none
                                     << QStringLiteral("not a printer address");
    QTest::addRow("IPv6 unclosed")
        << QStringLiteral("[::1:9100") << none << QStringLiteral("not a printer address");
    QTest::addRow("name in brackets")
        << QStringLiteral("[kitchen]:9100") << none << QStringLiteral("not a printer address");
}

// What the user types in the settings becomes one address, written back the same way each
// time; what cannot be one is refused with what to type instead.
void TestRawPrinter::addressesAreReadOrRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QFETCH(QString, refusal);
    QString why;
    const std::optional<PrinterAddress> address = PrinterAddress::parse(text, &why);
    if (canonical.isEmpty()) {
        QVERIFY(!address);
        QVERIFY2(why.contains(refusal), qPrintable(why));
        return;
    }
    QVERIFY2(address, qPrintable(why));
    QCOMPARE(address->toString(), canonical);
    QCOMPARE(PrinterAddress::parse(canonical), address);
}

void TestRawPrinter::aNetworkPrinterGetsEveryByte_data()
{
    QTest::addColumn<TestPrinter::Mode>("mode");
    QTest::addColumn<QByteArray>("job");
    QTest::addColumn<int>("statusWait");
    // Large enough that the system takes it in pieces.
    const QByteArray large = ticket().repeated(2000);
    QTest::addRow("ticket, status asked") << TestPrinter::Mode::Record << ticket() << 300;
    QTest::addRow("large job, status not asked") << TestPrinter::Mode::Record << large << 0;
    QTest::addRow("slow printer") << TestPrinter::Mode::Slow << ticket().left(200) << 0;
}

// The printer receives the job byte for byte, then the paper status request when it is asked;
// a printer that never answers it has printed all the same.
void TestRawPrinter::aNetworkPrinterGetsEveryByte()
{
    QFETCH(TestPrinter::Mode, mode);
    QFETCH(QByteArray, job);
    QFETCH(int, statusWait);
    TestPrinter target(mode);
    const PrintResult result = printer(target.address(), quick(10000, statusWait)).send(job);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.message, QString());
    const QByteArray expected = statusWait > 0 ? job + StatusRequest : job;
    QVERIFY(target.waitForReceived(expected.size()));
    QVERIFY(target.received() == expected);
    QVERIFY(target.waitForClosed());
    QCOMPARE(target.connections(), 1);
}

void TestRawPrinter::aPrinterThatIsOffIsNamed()
{
    const QString address = TestPrinter::closedAddress();
    const PrintResult result = printer(address).send(ticket());
    QVERIFY(!result.ok);
    QVERIFY2(result.message.startsWith(QStringLiteral("Printer %1 does not answer: ").arg(address)),
             qPrintable(result.message));
    QVERIFY2(result.message.contains(QLatin1String("on the network")), qPrintable(result.message));
}

void TestRawPrinter::aPrinterThatStopsReadingFailsInTime_data()
{
    QTest::addColumn<TestPrinter::Mode>("mode");
    QTest::addRow("jammed") << TestPrinter::Mode::Stall;
    // It reads, but the job would take hours at its pace: the limit is for the whole job.
    QTest::addRow("crawling") << TestPrinter::Mode::Slow;
}

void TestRawPrinter::aPrinterThatStopsReadingFailsInTime()
{
    QFETCH(TestPrinter::Mode, mode);
    TestPrinter target(mode);
    QElapsedTimer clock;
    clock.start();
    // More than the system's buffers on both sides hold.
    const PrintResult result = printer(target.address(), quick(300)).send(QByteArray(16 << 20, 'x'));
    const qint64 took = clock.elapsed();
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QLatin1String("stopped taking the job")),
             qPrintable(result.message));
    QVERIFY2(result.message.contains(target.address()), qPrintable(result.message));
    QVERIFY2(took >= 250 && took < 3000, qPrintable(QString::number(took)));
}

void TestRawPrinter::aPrinterThatHangsUpFails_data()
{
    QTest::addColumn<int>("jobSize");
    QTest::addColumn<int>("dropAfter");
    QTest::addRow("while the job is sent") << (4 << 20) << 1000;
    // The job is all with the system before the printer hangs up; the status request finds out.
    QTest::addRow("after a short job is sent") << 200 << 100;
}

void TestRawPrinter::aPrinterThatHangsUpFails()
{
    QFETCH(int, jobSize);
    QFETCH(int, dropAfter);
    TestPrinter target(TestPrinter::Mode::Drop, dropAfter);
    const PrintResult result = printer(target.address(), quick(5000)).send(QByteArray(jobSize, 'x'));
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QLatin1String("closed the connection")),
             qPrintable(result.message));
    QCOMPARE(target.received().size(), dropAfter);
}

void TestRawPrinter::thePrinterSaysHowItsPaperIs_data()
{
    QTest::addColumn<TestPrinter::Mode>("mode");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addRow("out") << TestPrinter::Mode::PaperOut << false
                         << QStringLiteral("Printer %1 reports paper out. Load a new roll and "
                                           "print again.");
    QTest::addRow("low") << TestPrinter::Mode::PaperLow << true
                         << QStringLiteral("Printer %1 is running out of paper. Load a new roll "
                                           "soon.");
}

// Out of paper, the printer keeps the job unprinted or loses it: the ticket must stay pending.
void TestRawPrinter::thePrinterSaysHowItsPaperIs()
{
    QFETCH(TestPrinter::Mode, mode);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    TestPrinter target(mode);
    const PrintResult result = printer(target.address()).send(ticket());
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.message, message.arg(target.address()));
    QVERIFY(target.received().startsWith(ticket()));
}

// A regular file stands in for /dev/usb/lp0; a device that is not there is named with the
// system's reason, and no file is made in its place.
void TestRawPrinter::aDeviceFileGetsTheJob()
{
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("lp0"));
    QFile(device).open(QIODevice::WriteOnly);
    const PrintResult sent = printer(device).send(ticket());
    QVERIFY2(sent.ok, qPrintable(sent.message));
    QCOMPARE(contents(device), ticket());

    const QString missing = folder.filePath(QStringLiteral("usb/lp1"));
    const PrintResult failed = printer(missing).send(ticket());
    QVERIFY(!failed.ok);
    QVERIFY2(failed.message.startsWith(QStringLiteral("Printer %1 cannot be opened: No such file "
                                                      "or directory.")
                                           .arg(missing)),
             qPrintable(failed.message));
    QVERIFY(!QFile::exists(missing));
}

// A pipe that nobody empties behaves as a USB printer that stopped taking data.
void TestRawPrinter::aDeviceThatStopsTakingDataFailsInTime()
{
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("lp0"));
    QCOMPARE(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QElapsedTimer clock;
    clock.start();
    const PrintResult result = printer(device, quick(300)).send(QByteArray(1 << 20, 'x'));
    const qint64 took = clock.elapsed();
    ::close(reader);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QLatin1String("stopped taking the job")),
             qPrintable(result.message));
    QVERIFY2(took >= 250 && took < 3000, qPrintable(QString::number(took)));
}

// lp gets the queue and the raw option as separate arguments and the job on its input.
void TestRawPrinter::aCupsQueueGetsTheJobThroughLp()
{
    PathWithLp path("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                    "cat > \"$(dirname \"$0\")/job\"\n");
    const PrintResult result = printer(QStringLiteral("cups:Kitchen")).send(ticket());
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(contents(path.filePath(QStringLiteral("args"))),
             QByteArray("-d\nKitchen\n-o\nraw\n-t\nOrvan\n"));
    QCOMPARE(contents(path.filePath(QStringLiteral("job"))), ticket());
}

void TestRawPrinter::lpMissingOrRefusingIsReported()
{
    {
        PathWithLp path;
        const PrintResult result = printer(QStringLiteral("cups:Kitchen")).send(ticket());
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QLatin1String("lp command is not installed")),
                 qPrintable(result.message));
    }
    PathWithLp path("cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\n"
                    "exit 1\n");
    const PrintResult result = printer(QStringLiteral("cups:Nowhere")).send(ticket());
    QVERIFY(!result.ok);
    QCOMPARE(result.message,
             QStringLiteral("Printer cups:Nowhere refused the job (lp: The printer or class does "
                            "not exist.). Check the queue with lpstat -p Nowhere."));
}

QTEST_GUILESS_MAIN(TestRawPrinter)
#include "tst_rawprinter.moc"
