#include "CompanyDirectory.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "FirstRun.h"
#include "IniFile.h"
#include "InstalledProgram.h"
#include "ProgramPaths.h"
#include "Settings.h"
#include "SettingsUpgrade.h"
#include "TestFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QFileDevice::Permissions modeOf(const QString &path)
{
    const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                              | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::WriteOther
                                              | QFileDevice::ExeOther;
    return QFileInfo(path).permissions() & everyone;
}

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner;

// Every file under the folder, by its path relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
}

} // namespace

class TestProgramPaths : public QObject
{
    Q_OBJECT
private slots:
    void foldersFollowHowTheProgramStands_data();
    void foldersFollowHowTheProgramStands();
    void theUsersOwnLayoutComesFirst_data();
    void theUsersOwnLayoutComesFirst();
    void savePath_data();
    void savePath();
    void firstRunWhenInstalled();
    void oldKeysAreCarriedToTheirNewNames_data();
    void oldKeysAreCarriedToTheirNewNames();
    void versionNeedsNoDisplayAndWritesNothing();
    void reportListInstalledWritesNothingBesideTheProgram();
};

void TestProgramPaths::foldersFollowHowTheProgramStands_data()
{
    QTest::addColumn<bool>("portable");
    QTest::addColumn<bool>("xdgVariables");
    QTest::addColumn<QString>("settingsFolder");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("shippedFolder");
    QTest::addRow("installed, XDG variables set") << false << true << "config/orvan"
                                                  << "data/orvan"
                                                  << "prefix/share/orvan";
    QTest::addRow("installed, HOME only") << false << false << "home/.config/orvan"
                                          << "home/.local/share/orvan"
                                          << "prefix/share/orvan";
    QTest::addRow("marker beside the program") << true << true << "prefix/bin"
                                               << "prefix/bin"
                                               << "prefix/bin";
}

void TestProgramPaths::foldersFollowHowTheProgramStands()
{
    QFETCH(bool, portable);
    QFETCH(bool, xdgVariables);
    QFETCH(QString, settingsFolder);
    QFETCH(QString, dataFolder);
    QFETCH(QString, shippedFolder);
    InstalledProgram program(xdgVariables);
    if (portable)
        program.markPortable();
    QCOMPARE(ProgramPaths::isPortable(), portable);

    // Reading the settings makes nothing.
    QCOMPARE(ProgramPaths::settingsFile(), program.path(settingsFolder + "/orvan.ini"));
    QCOMPARE(ReadIniValue("SYSTEM", "SYSPATH"), QString());
    QCOMPARE(filesUnder(program.path("home")), QStringList());
    QCOMPARE(QFileInfo::exists(program.path(settingsFolder)), portable);

    QVERIFY(WriteIniValue("User", "UId", "ORVAN"));
    QCOMPARE(IniFile::atPath(program.path(settingsFolder + "/orvan.ini")).read("User", "UId"),
             "ORVAN");
    QCOMPARE(ProgramPaths::dataFolder(), program.path(dataFolder));
    QVERIFY(QFileInfo(program.path(dataFolder)).isDir());
    QCOMPARE(ProgramPaths::dataFile("OrvanData.db"), program.path(dataFolder + "/OrvanData.db"));
    QCOMPARE(ProgramPaths::shippedFolder(), program.path(shippedFolder));
    if (!portable) {
        QCOMPARE(modeOf(program.path(settingsFolder)), ownerOnly);
        QCOMPARE(modeOf(program.path(dataFolder)), ownerOnly);
    } else {
        QCOMPARE(filesUnder(program.path("home")), QStringList());
    }
}

void TestProgramPaths::theUsersOwnLayoutComesFirst_data()
{
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("usersOwn"); // a file in the user's data folder; empty for none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addRow("shipped only") << false << ""
                                  << "Bill.rpt"
                                  << "prefix/share/orvan/Bill.rpt";
    QTest::addRow("the user's layout") << false << "Bill.rpt"
                                       << "Bill.rpt"
                                       << "data/orvan/Bill.rpt";
    QTest::addRow("the user's skin") << false << "skins/classic.skn"
                                     << "skins/classic.skn"
                                     << "data/orvan/skins/classic.skn";
    QTest::addRow("another layout of the user's") << false << "KOT.rpt"
                                                  << "Bill.rpt"
                                                  << "prefix/share/orvan/Bill.rpt";
    QTest::addRow("portable: beside the program only") << true << "Bill.rpt"
                                                       << "Bill.rpt"
                                                       << "prefix/bin/Bill.rpt";
}

void TestProgramPaths::theUsersOwnLayoutComesFirst()
{
    QFETCH(bool, portable);
    QFETCH(QString, usersOwn);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    InstalledProgram program;
    if (portable)
        program.markPortable();
    for (const char *shipped : {"prefix/share/orvan/Bill.rpt",
                                "prefix/share/orvan/skins/classic.skn",
                                "prefix/bin/Bill.rpt"})
        program.write(shipped, "[detail]\n");
    if (!usersOwn.isEmpty())
        program.write("data/orvan/" + usersOwn, "[detail]\n");
    QCOMPARE(ProgramPaths::resourceFile(name), program.path(expected));
}

void TestProgramPaths::savePath_data()
{
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("expected");
    QTest::addRow("shipped layout") << false << "prefix/share/orvan/Bill.rpt"
                                    << "data/orvan/Bill.rpt";
    QTest::addRow("shipped skin") << false << "prefix/share/orvan/skins/night.skn"
                                  << "data/orvan/skins/night.skn";
    QTest::addRow("the user's own file") << false << "home/Menu.rpt"
                                         << "home/Menu.rpt";
    QTest::addRow("a folder named alike") << false << "prefix/share/orvan-old/Bill.rpt"
                                          << "prefix/share/orvan-old/Bill.rpt";
    QTest::addRow("portable") << true << "prefix/bin/Bill.rpt"
                              << "prefix/bin/Bill.rpt";
}

void TestProgramPaths::savePath()
{
    QFETCH(bool, portable);
    QFETCH(QString, opened);
    QFETCH(QString, expected);
    InstalledProgram program;
    if (portable)
        program.markPortable();
    QCOMPARE(ProgramPaths::savePathFor(program.path(opened)), program.path(expected));
    if (expected != opened) // the user's copy can be written at once
        QVERIFY(QFileInfo(QFileInfo(program.path(expected)).absolutePath()).isDir());
}

void TestProgramPaths::firstRunWhenInstalled()
{
    InstalledProgram program;
    QVERIFY(FirstRun::ensure());
    const QString directoryPath = program.path("data/orvan/OrvanDirectory.db");
    QCOMPARE(ReadIniValue("SYSTEM", "SYSPATH"), directoryPath);
    QVERIFY(QFileInfo::exists(program.path("config/orvan/orvan.ini")));
    QVERIFY(QFileInfo::exists(program.path("data/orvan/OrvanData.db")));
    QCOMPARE(filesUnder(program.path("prefix")), QStringList());

    // A relative data file, as a directory carried over from a portable folder may name, is
    // found in the data folder.
    CompanyOpening::createDataFile(program.path("data/orvan/Cafe.db"), false);
    CompanyDirectory directory(directoryPath);
    CompanyRecord cafe = directory.companies().constFirst();
    cafe.code = 2;
    cafe.name = "Corner Cafe";
    cafe.dataFile = "Cafe.db";
    directory.add(cafe);
    for (const char *name : {"Demo Restaurant", "Corner Cafe"}) {
        OpenCompanyResult opened = CompanyOpening::open(directory, name);
        QCOMPARE(opened.status, OpenCompanyResult::Status::Opened);
        QCOMPARE(QFileInfo(opened.details.dataFile).absolutePath(), program.path("data/orvan"));
        DataFile::close(opened.connection);
    }
}

void TestProgramPaths::oldKeysAreCarriedToTheirNewNames_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QByteArray>("after");  // null: still no file
    QTest::addRow("old key only") << QByteArray("[Printer]\nName=Epson\n")
                                  << QByteArray("[Printer]\nName=Epson\nPrinter=Epson\n");
    QTest::addRow("new key already set") << QByteArray("[Printer]\nName=Epson\nPrinter=HP\n")
                                         << QByteArray("[Printer]\nName=Epson\nPrinter=HP\n");
    QTest::addRow("new key empty") << QByteArray("[Printer]\nPrinter=\nName=Epson\n")
                                   << QByteArray("[Printer]\nPrinter=Epson\nName=Epson\n");
    QTest::addRow("into another section")
        << QByteArray("[Database]\nDirectory=/srv/dir.db\n")
        << QByteArray("[Database]\nDirectory=/srv/dir.db\n[SYSTEM]\nSYSPATH=/srv/dir.db\n");
    QTest::addRow("nothing to carry")
        << QByteArray("[User]\nUId=ORVAN\n") << QByteArray("[User]\nUId=ORVAN\n");
    QTest::addRow("no file") << QByteArray() << QByteArray();
}

void TestProgramPaths::oldKeysAreCarriedToTheirNewNames()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TestFolder folder;
    if (!before.isNull())
        folder.writeFile("orvan.ini", before);
    const QList<SettingRename> renames = {{{"Printer", "Name"}, {"Printer", "Printer"}},
                                          {{"Database", "Directory"}, {"SYSTEM", "SYSPATH"}}};
    SettingsUpgrade::apply(IniFile::atPath(folder.filePath("orvan.ini")), renames);
    QCOMPARE(QFileInfo::exists(folder.filePath("orvan.ini")), !after.isNull());
    if (!after.isNull())
        QCOMPARE(folder.readFile("orvan.ini"), after);
}

// As the packaging check runs it: no display, a home with nothing in it.
void TestProgramPaths::versionNeedsNoDisplayAndWritesNothing()
{
    InstalledProgram program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(program.path("home"));
    process.start(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath("orvan"), {"--version"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(QRegularExpression("^orvan \\d+\\.\\d+\\.\\d+\\n$").match(out).hasMatch(),
             qPrintable(out));
    QCOMPARE(filesUnder(program.path(".")), QStringList());
}

void TestProgramPaths::reportListInstalledWritesNothingBesideTheProgram()
{
    InstalledProgram program(false);
    const QString copy = program.path("prefix/bin/orvan-report");
    QVERIFY(QFile::copy(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath("orvan-report"), copy));
    QProcess process;
    process.setWorkingDirectory(program.path("home"));
    process.start(copy, {"--list"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().contains("daily-sale"));
    QCOMPARE(filesUnder(program.path("prefix")), QStringList{"bin/orvan-report"});
    // The toolkit may keep caches in the user's XDG folders; nothing else is written.
    for (const QString &file : filesUnder(program.path("home")))
        QVERIFY2(file.startsWith(".cache/") || file.startsWith(".config/")
                     || file.startsWith(".local/share/"),
                 qPrintable(file));
}

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
