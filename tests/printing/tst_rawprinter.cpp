#include "EscPosEncoder.h"
#include "PrinterAddress.h"
#include "RawPrinter.h"
#include "TestPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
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
    void onlyACharacterDeviceIsAPrinter_data();
    void onlyACharacterDeviceIsAPrinter();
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

// A pseudo-terminal stands in for a USB printer: a character device as /dev/usb/lp0 is, whose
// other end the test reads, or leaves unread as a printer that stopped taking data. The test
// holds the device open too, so what was written stays to be read after the sender closes it.
class PseudoPrinter
{
public:
    PseudoPrinter()
        : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            qFatal("no pseudo-terminal");
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        m_device = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Raw: the bytes arrive as sent, no line end turned into two.
        termios mode{};
        ::tcgetattr(m_master, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(m_master, TCSANOW, &mode);
    }
    ~PseudoPrinter()
    {
        ::close(m_device);
        ::close(m_master);
    }

    QString path() const { return m_path; }

    QByteArray received() const
    {
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_master, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, got);
        return bytes;
    }

private:
    int m_master;
    int m_device = -1;
    QString m_path;
};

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
    QTest::addColumn<QByteArray>("answer"); // to DLE EOT 4
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    const QString out = QStringLiteral("Printer %1 reports paper out. Load a new roll and print "
                                       "again.");
    const QString unknown = QStringLiteral("Printer %1 took the job but answered the paper check "
                                           "with %2 bytes that say nothing of its paper: check "
                                           "that it printed.");
    QTest::addRow("out") << QByteArray("\x72") << false << out;
    QTest::addRow("low") << QByteArray("\x1E") << true
                         << QStringLiteral("Printer %1 is running out of paper. Load a new roll "
                                           "soon.");
    QTest::addRow("fine") << QByteArray("\x12") << true << QString();
    QTest::addRow("out, after a status block of its own")
        << QByteArray("\x10\x00\x00\x0F\x72", 5) << false << out;
    QTest::addRow("fixed bits wrong") << QByteArray("\xFF") << true << unknown.arg("%1", "1");
    QTest::addRow("text whose first letter looks like paper out")
        << QByteArray("r\r\n") << true << unknown.arg("%1", "3");
    QTest::addRow("two statuses") << QByteArray("\x72\x72") << true << unknown.arg("%1", "2");
}

// Out of paper, the printer keeps the job unprinted or loses it: the ticket must stay pending.
// An answer that is no status says nothing of the paper: the job went out whole and counts as
// sent (sending it again could print it twice), with a word to check it.
void TestRawPrinter::thePrinterSaysHowItsPaperIs()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    TestPrinter target(answer);
    const PrintResult result = printer(target.address()).send(ticket());
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.message, message.isEmpty() ? message : message.arg(target.address()));
    QVERIFY(target.received().startsWith(ticket()));
}

// A pseudo-terminal stands in for /dev/usb/lp0; a device that is not there is named with the
// system's reason, and no file is made in its place.
void TestRawPrinter::aDeviceFileGetsTheJob()
{
    PseudoPrinter device;
    const PrintResult sent = printer(device.path()).send(ticket());
    QVERIFY2(sent.ok, qPrintable(sent.message));
    QCOMPARE(device.received(), ticket());

    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("usb/lp1"));
    const PrintResult failed = printer(missing).send(ticket());
    QVERIFY(!failed.ok);
    QVERIFY2(failed.message.startsWith(QStringLiteral("Printer %1 cannot be opened: No such file "
                                                      "or directory.")
                                           .arg(missing)),
             qPrintable(failed.message));
    QVERIFY(!QFile::exists(missing));
}

void TestRawPrinter::onlyACharacterDeviceIsAPrinter_data()
{
    QTest::addColumn<QString>("made");    // what is put where the printer's path points
    QTest::addColumn<QString>("refusal"); // empty: a printer
    QTest::addRow("character device") << "pseudo-terminal" << QString();
    QTest::addRow("link to a character device") << "link to the pseudo-terminal" << QString();
    QTest::addRow("link to /dev/null") << "link to /dev/null" << QString();
    QTest::addRow("file") << "file"
                          << "is a file, not a printer";
    QTest::addRow("link to a file") << "link to a file"
                                    << "is a file, not a printer";
    QTest::addRow("link to a link to a file") << "link to a link to a file"
                                              << "is a file, not a printer";
    QTest::addRow("disk") << "disk"
                          << "is a disk, not a printer";
    QTest::addRow("pipe with a reader") << "pipe"
                                        << "is a pipe, not a printer";
    QTest::addRow("folder") << "folder"
                            << "is a folder, not a printer";
}

// A slip appended to a file, the company's data file among them, or written over a disk is a
// harm no printer setting may do: such a path is refused where it is typed, and again when a
// job is sent to an address stored before (or whose path was changed since), with the file
// left as it was and nothing written to a pipe's reader.
void TestRawPrinter::onlyACharacterDeviceIsAPrinter()
{
    QFETCH(QString, made);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lp0"));
    const std::optional<PrinterAddress> stored = PrinterAddress::parse(path); // not there yet
    QVERIFY(stored);

    const QByteArray kept("the company's data\n");
    const QString file = folder.filePath(QStringLiteral("OrvanData.db"));
    QFile data(file);
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(kept);
    data.close();
    PseudoPrinter terminal;
    int reader = -1;
    const QByteArray encoded = QFile::encodeName(path);
    bool madeIt = true;
    if (made == "link to the pseudo-terminal") {
        madeIt = QFile::link(terminal.path(), path);
    } else if (made == "link to /dev/null") {
        madeIt = QFile::link(QStringLiteral("/dev/null"), path);
    } else if (made == "file") {
        madeIt = QFile::copy(file, path);
    } else if (made == "link to a file") {
        madeIt = QFile::link(file, path);
    } else if (made == "link to a link to a file") {
        madeIt = QFile::link(file, path + "-first") && QFile::link(path + "-first", path);
    } else if (made == "disk") {
        // A disk no machine has: were it opened at all, it could take nothing.
        if (::mknod(encoded.constData(), S_IFBLK | 0600, makedev(7, 250)) != 0)
            QSKIP("No device node can be made here");
    } else if (made == "pipe") {
        madeIt = ::mkfifo(encoded.constData(), 0600) == 0;
        reader = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK);
    } else if (made == "folder") {
        madeIt = QDir(folder.path()).mkdir(QStringLiteral("lp0"));
    }
    QVERIFY(madeIt);
    // The device by its own path, no link between.
    const bool direct = made == "pseudo-terminal";
    const QString typed = direct ? terminal.path() : path;

    QString why;
    const std::optional<PrinterAddress> address = PrinterAddress::parse(typed, &why);
    const PrintResult result = RawPrinter(direct && address ? *address : *stored).send(ticket());
    QByteArray piped;
    if (reader >= 0) {
        char buffer[256];
        for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
            piped.append(buffer, got);
        ::close(reader);
    }
    QCOMPARE(contents(file), kept);
    if (made == "file")
        QCOMPARE(contents(path), kept);
    if (refusal.isEmpty()) {
        QVERIFY2(address, qPrintable(why));
        QVERIFY2(result.ok, qPrintable(result.message));
        if (made.contains("pseudo-terminal"))
            QCOMPARE(terminal.received(), ticket());
        return;
    }
    QVERIFY(!address);
    QCOMPARE(why,
             QStringLiteral("%1 %2: give the printer's device file (such as /dev/usb/lp0), "
                            "host:port or cups:QUEUE.")
                 .arg(path, refusal));
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("Printer ") + why);
    QCOMPARE(piped, QByteArray());
}

// A pseudo-terminal that nobody reads behaves as a USB printer that stopped taking data.
void TestRawPrinter::aDeviceThatStopsTakingDataFailsInTime()
{
    PseudoPrinter device;
    QElapsedTimer clock;
    clock.start();
    const PrintResult result = printer(device.path(), quick(300)).send(QByteArray(1 << 20, 'x'));
    const qint64 took = clock.elapsed();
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
