#include "Dialogs.h"
#include "IniFile.h"
#include "Numbers.h"
#include "Settings.h"
#include "SettingsWriteNotice.h"
#include "TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void writeThenRead_data();
    void writeThenRead();
    void rewriteKeepsOtherLines();
    void firstWriteCreatesFile();
    void failedWriteIsSilent();
    void failedSettingIsToldOnce();
    void numbersFromValues();
};

void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QByteArray file
        = "[Database]\nStayraDSN= /srv/stayra.db \nSTax=12.5\n[User]\nUId=ORVAN\n";
    QTest::addRow("missing file") << QByteArray() << "User"
                                  << "UId"
                                  << "";
    QTest::addRow("missing section") << file << "Skin"
                                     << "Skin"
                                     << "";
    QTest::addRow("missing key") << file << "User"
                                 << "Pwd"
                                 << "";
    QTest::addRow("section in other case") << file << "DataBase"
                                           << "StayraDSN"
                                           << "/srv/stayra.db";
    QTest::addRow("key in other case") << file << "database"
                                       << "stax"
                                       << "12.5";
    QTest::addRow("key of another section is not found") << file << "User"
                                                         << "STax"
                                                         << "";
    QTest::addRow("no final newline") << QByteArray("[A]\nk=v") << "A"
                                      << "k"
                                      << "v";
    QTest::addRow("CRLF line endings") << QByteArray("[A]\r\nk=v\r\n") << "A"
                                       << "k"
                                       << "v";
    QTest::addRow("malformed lines ignored")
        << QByteArray("garbage\n[A\n=x\n[A]\nno equals\nk=v\n") << "A"
        << "k"
        << "v";
    QTest::addRow("binary bytes around")
        << QByteArray("\x01\xff\xfe\n[A]\n\x80\x81=\x90\nk=v\n") << "A"
        << "k"
        << "v";
    QTest::addRow("first of duplicate keys") << QByteArray("[A]\nk=1\nk=2\n") << "A"
                                             << "k"
                                             << "1";
    QTest::addRow("value with equals sign") << QByteArray("[A]\nk=a=b\n") << "A"
                                            << "k"
                                            << "a=b";
    QTest::addRow("comment is no key") << QByteArray("[A]\n;k=1\nk=2\n") << "A"
                                       << "k"
                                       << "2";
    QTest::addRow("cut at 254 characters")
        << QByteArray("[A]\nk=" + QByteArray(300, 'x') + "\n") << "A"
        << "k" << QString(254, u'x');
}

void TestIniFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    TestFolder folder;
    if (!content.isNull())
        folder.writeFile("orvan.ini", content);
    QCOMPARE(IniFile(folder.path()).read(section, key), value);
}

void TestIniFile::writeThenRead_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("readBack");
    QTest::addRow("plain") << "C:12"
                           << "C:12";
    QTest::addRow("a single blank erases") << " "
                                           << "";
    QTest::addRow("blanks around dropped") << " 12.5 "
                                           << "12.5";
    QTest::addRow("apostrophe and non-ASCII") << "Café d'Or"
                                              << "Café d'Or";
    QTest::addRow("line breaks cannot split the file") << "a\nb"
                                                       << "a b";
}

void TestIniFile::writeThenRead()
{
    QFETCH(QString, written);
    QFETCH(QString, readBack);
    TestFolder folder;
    QVERIFY(WriteIniValue("User", "UId", written));
    QCOMPARE(ReadIniValue("user", "uid"), readBack);
}

void TestIniFile::rewriteKeepsOtherLines()
{
    TestFolder folder;
    const QByteArray before
        = "; set by the installer\r\n[SYSTEM]\r\nSYSPATH=/x/dir.db\r\n"
          "\x01\xff junk\r\n[Database]\r\nSTax=5\r\nCompany=2\r\n\r\n[Skin]\r\nSkin=a";
    folder.writeFile("orvan.ini", before);
    QVERIFY(WriteIniValue("database", "STAX", "7.5"));
    QVERIFY(WriteIniValue("Database", "Output", "1"));
    QVERIFY(WriteIniValue("Email", "To", "x@y"));
    QCOMPARE(folder.readFile("orvan.ini"),
             QByteArray("; set by the installer\r\n[SYSTEM]\r\nSYSPATH=/x/dir.db\r\n"
                        "\x01\xff junk\r\n[Database]\r\nSTax=7.5\r\nCompany=2\r\nOutput=1\r\n\r\n"
                        "[Skin]\r\nSkin=a\n[Email]\r\nTo=x@y\r\n"));
    QCOMPARE(ReadIniValue("Skin", "Skin"), QStringLiteral("a"));
}

void TestIniFile::firstWriteCreatesFile()
{
    TestFolder folder;
    QVERIFY(!QFile::exists(folder.filePath("orvan.ini")));
    QVERIFY(WriteIniValue("Database", "Company", "1"));
    QCOMPARE(folder.readFile("orvan.ini"), QByteArray("[Database]\nCompany=1\n"));
}

void TestIniFile::failedWriteIsSilent()
{
    TestFolder folder;
    const IniFile missingFolder(folder.filePath("no/such/folder"));
    QVERIFY(!missingFolder.write("A", "k", "v"));
    QCOMPARE(missingFolder.read("A", "k"), QString());
}

void TestIniFile::numbersFromValues()
{
    TestFolder folder;
    folder.writeFile("orvan.ini", "[Database]\nSTax= 12.5 \nPerPerson=abc\n");
    QCOMPARE(Numbers::leadingNumber(ReadIniValue("Database", "STax")), 12.5);
    QCOMPARE(Numbers::leadingWhole(ReadIniValue("Database", "STax")), qint64(12));
    QCOMPARE(Numbers::leadingWhole(ReadIniValue("Database", "PerPerson")), qint64(0));
}

// The file layer only says false; the program tells the user once, naming the file, and again
// only after a write has worked in between.
void TestIniFile::failedSettingIsToldOnce()
{
    TestFolder folder;
    SettingsWriteNotice::install();
    QDir(folder.path()).mkdir("orvan.ini"); // a folder where the file should be: never writable
    QVERIFY(!WriteIniValue("Database", "Company", "2"));
    QVERIFY(!WriteIniValue("Skin", "Skin", "/x.skn"));
    QCoreApplication::processEvents();
    QList<Dialogs::Call> calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY2(calls.first().text.contains(folder.filePath("orvan.ini")),
             qPrintable(calls.first().text));
    QVERIFY(calls.first().text.contains("Database/Company"));

    QDir(folder.path()).rmdir("orvan.ini");
    QVERIFY(WriteIniValue("Database", "Company", "2"));
    QFile::remove(folder.filePath("orvan.ini"));
    QDir(folder.path()).mkdir("orvan.ini");
    QVERIFY(!WriteIniValue("User", "UId", "ORVAN"));
    QCoreApplication::processEvents();
    calls = Dialogs::takeCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY(calls.first().text.contains("User/UId"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
