#include "StationRules.h"

#include <QCoreApplication>
#include <QTest>

class TestStationRules : public QObject
{
    Q_OBJECT
private slots:
    void printer_data();
    void printer();
    void paper_data();
    void paper();
};

void TestStationRules::printer_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QString fine;
    // clang-format off
    QTest::addRow("none: the tickets wait for one") << "" << fine;
    QTest::addRow("blanks count as none") << "   " << fine;
    QTest::addRow("host and port") << "192.168.1.50:9100" << fine;
    QTest::addRow("host alone takes the raw port") << "kitchen-printer" << fine;
    QTest::addRow("IPv6 in brackets") << "[fe80::1]:9100" << fine;
    QTest::addRow("device file") << "/dev/usb/lp0" << fine;
    QTest::addRow("CUPS queue") << "cups:Kitchen_1" << fine;
    QTest::addRow("a blank inside")
        << "kitchen printer"
        << "Printer: \"kitchen printer\" is not a printer address. Give host:port "
           "(192.168.1.50:9100), a device file (/dev/usb/lp0) or cups:QUEUE.";
    QTest::addRow("port out of range")
        << "192.168.1.50:70000"
        << "Printer: The port in \"192.168.1.50:70000\" must be a number from 1 to 65535.";
    QTest::addRow("relative device path")
        << "usb/lp0"
        << "Printer: \"usb/lp0\" is not a printer address: a device file is given by its full "
           "path, such as /dev/usb/lp0.";
    QTest::addRow("CUPS without a queue")
        << "cups:" << "Printer: The CUPS queue's name is missing after \"cups:\".";
    QTest::addRow("a character device") << "/dev/null" << fine;
    QTest::addRow("a folder")
        << "/tmp/"
        << "Printer: /tmp is a folder, not a printer: give the printer's device file (such as "
           "/dev/usb/lp0), host:port or cups:QUEUE.";
    const QString file = QCoreApplication::applicationFilePath();
    QTest::addRow("a file, the tickets would be appended to")
        << file
        << "Printer: " + file + " is a file, not a printer: give the printer's device file (such "
           "as /dev/usb/lp0), host:port or cups:QUEUE.";
    QTest::addRow("CUPS queue read as an option of lp")
        << "cups:-r"
        << "Printer: The CUPS queue name \"-r\" may hold only letters, digits, '-', '_' and '.', "
           "and may not start with '-'.";
    // clang-format on
}

void TestStationRules::printer()
{
    QFETCH(QString, printer);
    QTEST(StationRules::printerRefusal(printer), "refusal");
}

void TestStationRules::paper_data()
{
    QTest::addColumn<QVariant>("paper");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("58") << QVariant(58) << true;
    QTest::addRow("80") << QVariant(80) << true;
    QTest::addRow("80 as a 64-bit number") << QVariant(qint64(80)) << true;
    QTest::addRow("80 as text, as a default is read") << QVariant("80") << true;
    QTest::addRow("57") << QVariant(57) << false;
    QTest::addRow("112, a page printer's roll") << QVariant(112) << false;
    QTest::addRow("0") << QVariant(0) << false;
    QTest::addRow("nothing") << QVariant() << false;
}

void TestStationRules::paper()
{
    QFETCH(QVariant, paper);
    QFETCH(bool, accepted);
    const QString refusal = StationRules::paperRefusal(paper);
    QCOMPARE(refusal.isEmpty(), accepted);
    if (!accepted)
        QVERIFY2(refusal.startsWith(QLatin1String("Paper (mm): type 58 or 80")),
                 qPrintable(refusal));
}

QTEST_GUILESS_MAIN(TestStationRules)
#include "tst_stationrules.moc"
