#include "ExternalPrograms.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

class TestExternalPrograms : public QObject
{
    Q_OBJECT
private slots:
    void calculatorIsStartedOnceThenBroughtForward();
    void noCalculatorAtAll();
};

namespace {

// How many processes of that name run, as the kernel names them.
int processesNamed(const QString &name)
{
    int count = 0;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly)
            && QString::fromLocal8Bit(comm.readAll()).trimmed() == name)
            ++count;
    }
    return count;
}

} // namespace

void TestExternalPrograms::calculatorIsStartedOnceThenBroughtForward()
{
    QTemporaryDir folder;
    // A name of this run's own: another run of this test on the machine must not count.
    const QString name = QStringLiteral("ocalc-%1").arg(QCoreApplication::applicationPid());
    // The calculator stands in as a copy of sleep under that name, started by a script of the
    // same name that replaces itself with it: one process all along, never a forked second.
    QVERIFY(QDir(folder.path()).mkdir("bin"));
    const QString sleeper = folder.filePath("bin/" + name);
    QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), sleeper));
    QFile script(folder.filePath(name));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nexec %1 60\n").arg(sleeper).toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", (folder.path() + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    ExternalPrograms::setCalculatorPrograms({name});

    QVERIFY(ExternalPrograms::showCalculator());
    QTRY_COMPARE(processesNamed(name), 1);
    // The second and third F10 find the running one instead of starting more.
    QVERIFY(ExternalPrograms::showCalculator());
    QVERIFY(ExternalPrograms::showCalculator());
    QTest::qWait(200);
    QCOMPARE(processesNamed(name), 1);

    ::kill(pid_t(ExternalPrograms::runningProcess(name)), SIGTERM);
    QTRY_COMPARE(processesNamed(name), 0);
    ExternalPrograms::setCalculatorPrograms({});
}

void TestExternalPrograms::noCalculatorAtAll()
{
    ExternalPrograms::setCalculatorPrograms({QStringLiteral("no-such-calculator-here")});
    QVERIFY(!ExternalPrograms::showCalculator());
    ExternalPrograms::setCalculatorPrograms({});
}

QTEST_GUILESS_MAIN(TestExternalPrograms)
#include "tst_externalprograms.moc"
