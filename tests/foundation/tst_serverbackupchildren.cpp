#include "DbError.h"
#include "ServerBackup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The variable that makes this program the one killed: it runs a backup or a restore of a
// server's company and waits on the program standing in for pg_dump or pg_restore.
const char *const RunVariable = "ORVAN_TEST_SERVER_BACKUP_RUN";

int runBackupTask(const QString &task, const QString &file)
{
    const ServerBackup backup(QStringLiteral("postgresql://orvan@127.0.0.1:1/shop"));
    try {
        if (task == QLatin1String("restore"))
            backup.restore(file);
        else
            backup.dump(file);
    } catch (const DbError &) {
        return 1;
    }
    return 0;
}

// Whether the process has ended: reaped by this program, which takes in the orphans of the
// program it started, or gone.
bool ended(pid_t pid, int *signal)
{
    int status = 0;
    const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    if (reaped == pid) {
        *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return true;
    }
    return reaped < 0 && ::kill(pid, 0) != 0;
}

} // namespace

// A backup or a restore of a server's company runs pg_dump or pg_restore: killed, the program
// takes them along, so that no pg_restore goes on alone replacing the company's tables while
// the counter is started again.
class TestServerBackupChildren : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void theChildEndsWithTheProgram_data();
    void theChildEndsWithTheProgram();
};

void TestServerBackupChildren::initTestCase()
{
    // The stand-in, orphaned when the program that started it is killed, comes to this test, so
    // that the test can see how it ended.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

void TestServerBackupChildren::theChildEndsWithTheProgram_data()
{
    QTest::addColumn<QString>("task");
    QTest::addRow("restore") << "restore";
    QTest::addRow("backup") << "dump";
}

void TestServerBackupChildren::theChildEndsWithTheProgram()
{
    QFETCH(QString, task);
    QTemporaryDir folder;
    const QString pidFile = folder.filePath("child.pid");
    for (const char *name : {"pg_dump", "pg_restore"}) {
        QFile program(folder.filePath(name));
        QVERIFY(program.open(QIODevice::WriteOnly));
        // The shell becomes the sleep, so the number written is the process to watch.
        program.write("#!/bin/sh\necho $$ > \"" + QFile::encodeName(pidFile) + ".part\"\nmv \""
                      + QFile::encodeName(pidFile) + ".part\" \"" + QFile::encodeName(pidFile)
                      + "\"\nexec sleep 60\n");
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QFile(folder.filePath("archive.dump")).open(QIODevice::WriteOnly);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", folder.path() + ":" + environment.value("PATH"));
    environment.insert(RunVariable, task);
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {folder.filePath("archive.dump")});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 10000);
    QFile written(pidFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const pid_t child = pid_t(written.readAll().trimmed().toLongLong());
    QVERIFY(child > 0);

    program.kill();
    QVERIFY(program.waitForFinished());
    int signal = 0;
    const QDeadlineTimer deadline(5000);
    bool gone = false;
    while (!(gone = ended(child, &signal)) && !deadline.hasExpired())
        QThread::msleep(20);
    if (!gone) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    QVERIFY2(gone, "the stand-in for pg_restore or pg_dump outlived the program");
    QCOMPARE(signal, SIGTERM);
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(RunVariable))
        return runBackupTask(qEnvironmentVariable(RunVariable), application.arguments().value(1));
    TestServerBackupChildren test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serverbackupchildren.moc"
