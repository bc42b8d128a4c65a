#include "CompanyDirectory.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "DataFileBackup.h"
#include "FirstRun.h"
#include "IniFile.h"
#include "InstalledProgram.h"
#include "OwnFiles.h"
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

#include <sys/stat.h>
#include <unistd.h>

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
    void looseFilesAreMadePrivateOnce_data();
    void looseFilesAreMadePrivateOnce();
    void linksAndOtherUsersFilesAreLeft();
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
    QCOMPARE(modeOf(program.path(settingsFolder + "/orvan.ini")),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    QCOMPARE(modeOf(program.path("config/orvan/orvan.ini")),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString copy = DataFileBackup(program.path("data/orvan/OrvanData.db")).make().path;
    QCOMPARE(QFileInfo(copy).absolutePath(), program.path("data/orvan/Backups"));
    QCOMPARE(modeOf(program.path("data/orvan/Backups")), ownerOnly);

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

void TestProgramPaths::looseFilesAreMadePrivateOnce_data()
{
    QTest::addColumn<QString>("loose"); // made with the mode below; the rest private
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("groupAccess"); // Database/GroupAccess=1
    QTest::addColumn<int>("expected");
    QTest::addRow("settings folder") << "config/orvan" << 0755 << false << 0700;
    QTest::addRow("orvan.ini") << "config/orvan/orvan.ini" << 0644 << false << 0600;
    QTest::addRow("data folder") << "data/orvan" << 0775 << false << 0700;
    QTest::addRow("data file") << "data/orvan/OrvanData.db" << 0644 << false << 0600;
    QTest::addRow("its log") << "data/orvan/OrvanData.db-wal" << 0666 << false << 0600;
    QTest::addRow("company directory") << "data/orvan/OrvanDirectory.db" << 0604 << false << 0600;
    QTest::addRow("private already") << "data/orvan/OrvanData.db" << 0600 << false << 0600;
    QTest::addRow("data file, group access") << "data/orvan/OrvanData.db" << 0664 << true << 0660;
    QTest::addRow("data folder, group access") << "data/orvan" << 0777 << true << 0770;
    QTest::addRow("group's already") << "data/orvan/OrvanData.db" << 0640 << true << 0640;
}

// Files and folders of the installed program that others could read are made private when a
// program of ours starts, and it says so on its error stream once, naming each.
void TestProgramPaths::looseFilesAreMadePrivateOnce()
{
    QFETCH(QString, loose);
    QFETCH(int, mode);
    QFETCH(bool, groupAccess);
    QFETCH(int, expected);
    InstalledProgram program;
    const QString tool = program.path("prefix/bin/orvan-backup");
    QVERIFY(QFile::copy(QDir(qEnvironmentVariable("ORVAN_BIN_DIR")).filePath("orvan-backup"), tool));
    program.write("config/orvan/orvan.ini",
                  groupAccess ? "[Database]\nGroupAccess=1\n" : "[Database]\n");
    for (const char *file :
         {"data/orvan/OrvanData.db", "data/orvan/OrvanData.db-wal", "data/orvan/OrvanDirectory.db"})
        program.write(file, "");
    const auto setMode = [&](const QString &relative, int bits) {
        QCOMPARE(chmod(QFile::encodeName(program.path(relative)).constData(), mode_t(bits)), 0);
    };
    for (const char *folder : {"config/orvan", "data/orvan"})
        setMode(folder, 0700);
    for (const char *file : {"config/orvan/orvan.ini",
                             "data/orvan/OrvanData.db",
                             "data/orvan/OrvanData.db-wal",
                             "data/orvan/OrvanDirectory.db"})
        setMode(file, 0600);
    setMode(loose, mode);

    const auto run = [&] {
        QProcess process;
        process.setWorkingDirectory(program.path("home"));
        process.start(tool, {"--help"});
        process.waitForFinished(30000);
        return QString::fromLocal8Bit(process.readAllStandardError());
    };
    const QString told = run();
    const QString path = program.path(loose);
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 0777), expected);
    if (expected == mode)
        QCOMPARE(told, QString());
    else
        QCOMPARE(told,
                 QStringLiteral("orvan: %1 could be read by other users; it is now %2 (mode "
                                "%3).\n")
                     .arg(path,
                          groupAccess ? "yours and your group's alone" : "yours alone",
                          QString::number(expected, 8).rightJustified(4, u'0')));
    QCOMPARE(run(), QString()); // said once
}

// A link is followed by nothing here, and a file of another user is that user's to change.
void TestProgramPaths::linksAndOtherUsersFilesAreLeft()
{
    TestFolder folder;
    folder.writeFile("shared.db", "");
    const QByteArray shared = QFile::encodeName(folder.filePath("shared.db"));
    QCOMPARE(chmod(shared.constData(), 0644), 0);
    QVERIFY(QFile::link(folder.filePath("shared.db"), folder.filePath("link.db")));
    QVERIFY(!OwnFiles::tighten(folder.filePath("link.db")));
    QCOMPARE(modeOf(folder.filePath("shared.db")) & QFileDevice::ReadOther, QFileDevice::ReadOther);
    if (::geteuid() != 0)
        return; // only root can give a file to another user
    QCOMPARE(chown(shared.constData(), 65534, 65534), 0);
    QVERIFY(!OwnFiles::tighten(folder.filePath("shared.db")));
    QCOMPARE(modeOf(folder.filePath("shared.db")) & QFileDevice::ReadOther, QFileDevice::ReadOther);
}

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_programpaths.moc"
