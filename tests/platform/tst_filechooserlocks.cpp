#include "DataFile.h"
#include "DataFilesInUse.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Report.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "SkinEngine.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The POSIX locks this process holds on the files, as the kernel lists them: name, kind and
// range. SQLite keeps a shared lock on a data file in write-ahead mode, and one on its index.
QStringList locksOn(const QStringList &paths)
{
    QHash<QByteArray, QString> byInode;
    for (const QString &path : paths) {
        struct stat status = {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0)
            byInode.insert(QByteArray::number(qulonglong(status.st_ino)),
                           QFileInfo(path).fileName());
    }
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/locks cannot be read")};
    const QByteArray pid = QByteArray::number(qlonglong(::getpid()));
    QStringList held;
    for (const QByteArray &line : table.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"; waiters carry "->".
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || fields[1] != "POSIX" || fields[4] != pid)
            continue;
        const QString file = byInode.value(fields[5].split(':').value(2));
        if (!file.isEmpty())
            held << QStringLiteral("%1 %2 %3-%4")
                        .arg(file,
                             QString::fromLatin1(fields[3]),
                             QString::fromLatin1(fields[6]),
                             QString::fromLatin1(fields[7]));
    }
    held.sort();
    return held;
}

// The number of tables in the data file as another program finds it (orvan-print or a second
// counter): the test itself, started again with the file's path.
int tablesSeenByAnotherProgram(const QString &dataFile)
{
    return QProcess::execute(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--count-tables"), dataFile});
}

int countTables(const char *path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 255;
    sqlite3_stmt *statement = nullptr;
    int count = 254;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM tabmast", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    // The last connection to close checkpoints the log and deletes it: it must find ours.
    sqlite3_close(db);
    return count;
}

// Shows the chooser as the program does, lets it list its folder and learn the type and icon of
// every file there, in the detail view, then cancels it.
void showAndCancel(const std::function<QString()> &choose)
{
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || shown)
            return;
        shown = true;
        dialog->setViewMode(QFileDialog::Detail);
        QTimer::singleShot(1500, dialog, &QDialog::reject);
    });
    poll.start(20);
    QCOMPARE(choose(), QString());
    QVERIFY(shown);
}

} // namespace

// No file chooser of the program opens the files it lists: on POSIX, closing any descriptor of a
// file drops every lock this process holds on it, and another program closing the data file
// then deletes the write-ahead log the counter still writes into.
class TestFileChooserLocks : public QObject
{
    Q_OBJECT
private slots:
    void choosersKeepTheDataFileLocks();
    void aDataFileNamedForALayoutSkinOrReportIsRefused();
};

void TestFileChooserLocks::choosersKeepTheDataFileLocks()
{
    TestFolder folder;
    Dialogs::setScripted(false);
    const QString dataFile = folder.createDataFile("OrvanData.db");
    folder.writeFile("Bill.rpt", "a layout");
    folder.writeFile("classic.skn", "[Skin]");
    folder.writeFile("README", "a file whose name tells nothing");
    QSqlDatabase db = DataFile::openExisting(dataFile);
    QCOMPARE(Sql::scalar(db, "PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    Sql::exec(db, "INSERT INTO tabmast (tcode, tno, flag) VALUES (1, 'T1', 0)");
    const QStringList files = {dataFile, dataFile + "-wal", dataFile + "-shm"};
    const QStringList held = locksOn(files);
    QVERIFY2(held.size() >= 2, qPrintable(held.join(", ")));

    // Every chooser the program offers, on the folder of the data file.
    const QString where = folder.path();
    const QList<std::pair<const char *, std::function<QString()>>> choosers = {
        {"company master and recovery: the data file",
         [&] {
             return Dialogs::openFile("Select Data File Name", "Orvan data files (*.db)", where);
         }},
        {"recovery: a backup",
         [&] { return Dialogs::openFile("Restore Backup", "Orvan data files (*.db)", dataFile); }},
        {"colours: a skin",
         [&] { return Dialogs::openFile("Select Skin File Name", "Skin files (*.skn)", where); }},
        {"designer: a layout",
         [&] { return Dialogs::openFile("Open", "Report layouts (*.rpt)", where); }},
        {"report window: export",
         [&] {
             return Dialogs::saveFile("Export",
                                      "PDF files (*.pdf);;Rich text files (*.rtf)",
                                      where + "/Report.pdf");
         }},
    };
    for (const auto &[name, choose] : choosers) {
        showAndCancel(choose);
        if (QTest::currentTestFailed())
            return;
        const QStringList after = locksOn(files);
        QVERIFY2(after == held,
                 qPrintable(QStringLiteral("%1: the locks %2 became %3")
                                .arg(QLatin1String(name), held.join(", "), after.join(", "))));
    }

    // Another program that opens and closes the file leaves the log to us, and what we write
    // after it is in the file for the next program to read.
    QCOMPARE(tablesSeenByAnotherProgram(dataFile), 1);
    QVERIFY(QFileInfo::exists(dataFile + "-wal"));
    Sql::exec(db, "INSERT INTO tabmast (tcode, tno, flag) VALUES (2, 'T2', 0)");
    QCOMPARE(tablesSeenByAnotherProgram(dataFile), 2);
    DataFile::close(db);
}

// A name typed into a chooser may still be the data file's: nothing reads or writes it as a
// layout, a skin or an exported report, and its locks and content stay.
void TestFileChooserLocks::aDataFileNamedForALayoutSkinOrReportIsRefused()
{
    TestFolder folder;
    const QString dataFile = folder.createDataFile("OrvanData.db");
    QSqlDatabase db = DataFile::openExisting(dataFile);
    Sql::exec(db, "INSERT INTO tabmast (tcode, tno, flag) VALUES (1, 'T1', 0)");
    const QStringList files = {dataFile, dataFile + "-wal", dataFile + "-shm"};
    const QStringList held = locksOn(files);
    // Looked at, not read: reading it would itself drop the locks.
    const qint64 sizeBefore = QFileInfo(dataFile).size();
    const QDateTime modifiedBefore = QFileInfo(dataFile).lastModified();
    for (const QString &named : files) {
        const QString refusal = DataFilesInUse::refusal(named);
        try {
            Report::checkWritable(named);
            QFAIL("a report was written over a data file");
        } catch (const ReportError &error) {
            QCOMPARE(error.text().contains(refusal), true);
        }
        try {
            ReportLayout::load(named);
            QFAIL("a data file was read as a layout");
        } catch (const ReportError &error) {
            QCOMPARE(error.text().contains(refusal), true);
        }
        try {
            SkinEngine::instance().load(named);
            QFAIL("a data file was read as a skin");
        } catch (const DbError &error) {
            QCOMPARE(error.description(), refusal);
        }
    }
    QCOMPARE(locksOn(files), held);
    QCOMPARE(QFileInfo(dataFile).size(), sizeBefore);
    QCOMPARE(QFileInfo(dataFile).lastModified(), modifiedBefore);
    // Another counter's file, in write-ahead mode, is refused as well; a closed one is a file.
    DataFile::close(db);
    QVERIFY(!DataFilesInUse::holds(dataFile));
    folder.writeFile("Other.db", "a data file");
    folder.writeFile("Other.db-wal", "its log");
    QVERIFY(DataFilesInUse::holds(folder.filePath("Other.db")));
    QVERIFY(DataFilesInUse::holds(folder.filePath("Other.db-wal")));
    QVERIFY(!DataFilesInUse::holds(folder.filePath("Report.pdf")));
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--count-tables") == 0)
        return countTables(argv[2]);
    QApplication app(argc, argv);
    TestFileChooserLocks test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filechooserlocks.moc"
