/*
 * Checks which environment variables reach the programs started by CupsPrinterLink, DataFileBackup
 * and ExternalPrograms. StandIns writes shell scripts named lp, pg_dump and orvan-test-calculator
 * into a temporary folder placed first on PATH. Each script dumps its environment to NAME.env
 * before doing its work. For its lifetime, StandIns also sets the variables in ours. Each data row
 * starts one program through the program's own calling code, waits for its .env file, and checks
 * which names are present and which are absent.
 */
#include "Clock.h"
#include "CupsPrinterLink.h"
#include "DataFileBackup.h"
#include "DbError.h"
#include "ExternalPrograms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Variables set for the test in the program's own environment: what each kind of child may see.
const QList<std::pair<const char *, const char *>> ours = {
    {"ORVAN_PASSWORD", "counter-secret"},
    {"ORVAN_PASSWORD_FILE", "/nowhere/password"},
    {"PGPASSWORD", "server-secret"},
    {"PGHOST", "db.example"},
    {"CUPS_SERVER", "print.example"},
    {"DISPLAY", ":7"},
    {"DEPLOY_API_TOKEN", "token-secret"},
    {"LC_ALL", "C.UTF-8"},
};

// A folder on PATH holding stand-ins for lp, pg_dump and a calculator that write their
// environment into the folder, then do what the real ones do for the caller (take the job,
// write the archive); the old environment comes back after.
class StandIns
{
public:
    // PATH is saved before anything changes it, so the destructor can restore it. The folder is
    // prepended, so its scripts are found before any installed program of the same name.
    StandIns()
        : m_oldPath(qgetenv("PATH"))
    {
        write("lp", "cat > /dev/null\n");
        // pg_dump --format=custom --file TARGET ...
        write("pg_dump", "echo archive > \"$3\"\n");
        // Only records its environment.
        write("orvan-test-calculator", "");
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
        for (const auto &[name, value] : ours)
            qputenv(name, value);
    }
    ~StandIns()
    {
        for (const auto &[name, value] : ours)
            qunsetenv(name);
        qputenv("PATH", m_oldPath);
    }

    QString path() const { return m_dir.path(); }

    // What the program saw, as NAME=value lines; empty until it has run.
    QStringList environmentOf(const QString &program) const
    {
        // The script's first line writes this file, so a missing file means the program has not
        // run yet. Empty lines are dropped.
        QFile seen(m_dir.filePath(program + ".env"));
        if (!seen.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(seen.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    // Each script runs /usr/bin/env into NAME.env beside itself, then runs work. Owner read, write
    // and execute permission lets PATH lookup run it.
    void write(const QString &name, const QByteArray &work)
    {
        QFile script(m_dir.filePath(name));
        script.open(QIODevice::WriteOnly);
        // The path is put in single quotes so the shell takes it as one word.
        script.write("#!/bin/sh\n/usr/bin/env > '" + QFile::encodeName(m_dir.filePath(name))
                     + ".env'\n" + work);
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace

// The programs this one starts get what they need of its environment, and no secret of ours.
class TestChildEnvironment : public QObject
{
    Q_OBJECT
private slots:
    void childrenSeeOnlyWhatTheyNeed_data();
    void childrenSeeOnlyWhatTheyNeed();
};

void TestChildEnvironment::childrenSeeOnlyWhatTheyNeed_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QStringList>("unseen");
    // lp must see CUPS_SERVER but no password, database host or display variable.
    QTest::addRow("lp") << "lp" << QStringList{"PATH", "HOME", "LC_ALL", "CUPS_SERVER"}
                        << QStringList{"ORVAN_PASSWORD",
                                       "ORVAN_PASSWORD_FILE",
                                       "PGPASSWORD",
                                       "PGHOST",
                                       "DISPLAY",
                                       "DEPLOY_API_TOKEN"};
    // libpq's password is the server's, set by the person for PostgreSQL's programs.
    QTest::addRow("pg_dump") << "pg_dump"
                             << QStringList{"PATH",
                                            "HOME",
                                            "LC_ALL",
                                            "PGHOST",
                                            "PGPASSWORD",
                                            "PGSSLMODE"}
                             << QStringList{"ORVAN_PASSWORD",
                                            "ORVAN_PASSWORD_FILE",
                                            "CUPS_SERVER",
                                            "DISPLAY",
                                            "DEPLOY_API_TOKEN"};
    // The calculator may see DISPLAY and CUPS_SERVER, but no password or database variable.
    QTest::addRow("calculator") << "orvan-test-calculator"
                                << QStringList{"PATH", "HOME", "LC_ALL", "DISPLAY", "CUPS_SERVER"}
                                << QStringList{"ORVAN_PASSWORD",
                                               "ORVAN_PASSWORD_FILE",
                                               "PGPASSWORD",
                                               "PGHOST",
                                               "DEPLOY_API_TOKEN"};
}

void TestChildEnvironment::childrenSeeOnlyWhatTheyNeed()
{
    QFETCH(QString, program);
    QFETCH(QStringList, seen);
    QFETCH(QStringList, unseen);
    StandIns standIns;
    if (program == "lp") {
        const PrintResult result = CupsPrinterLink::send(*PrinterAddress::parse("cups:Kitchen"),
                                                         "ticket",
                                                         PrinterTimeouts{});
        QVERIFY2(result.ok, qPrintable(result.message));
    } else if (program == "pg_dump") {
        // The clock is fixed while the backup runs and is cleared after; a DbError becomes a test
        // failure with its text.
        Clock::setFixed(QDateTime(QDate(2026, 4, 12), QTime(9, 30)));
        // PGSSLMODE, which the pg_dump row expects to be seen, is not among ours; this address
        // carries sslmode=require. The Backups folder lies inside the temporary folder, so the
        // archive the script writes is removed with it.
        const DataFileBackup backup("postgresql://orvan@localhost:5432/cafe?sslmode=require",
                                    standIns.path() + "/Backups",
                                    2);
        try {
            backup.make();
        } catch (const DbError &error) {
            QFAIL(qPrintable(error.text()));
        }
        Clock::clearFixed();
    } else {
        // The calculator list holds only the script and is emptied again after showCalculator
        // reports that it started it.
        ExternalPrograms::setCalculatorPrograms({program});
        QVERIFY(ExternalPrograms::showCalculator());
        ExternalPrograms::setCalculatorPrograms({});
    }
    // Polls until the .env file has lines, because the program may write it after the call
    // returns.
    QTRY_VERIFY(!standIns.environmentOf(program).isEmpty());
    QStringList names;
    // Only the names before '=' are compared, so the values never matter.
    for (const QString &line : standIns.environmentOf(program))
        names << line.section(u'=', 0, 0);
    for (const QString &name : seen)
        QVERIFY2(names.contains(name), qPrintable(name + " is missing"));
    for (const QString &name : unseen)
        QVERIFY2(!names.contains(name), qPrintable(name + " was handed on"));
}

QTEST_GUILESS_MAIN(TestChildEnvironment)
#include "tst_childenvironment.moc"
