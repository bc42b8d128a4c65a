#include "ServerBackup.h"

#include "ChildEnvironment.h"
#include "DbError.h"
#include "PrivateFile.h"
#include "ProgramPaths.h"
#include "ServerDatabase.h"
#include "ServerErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <csignal>
#include <functional>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A host or a database name in a file name: nothing that would end the name, hide the file or
// climb out of the folder.
QString asFileName(const QString &text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = text;
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'_');
    return name;
}

// libpq reads a database name that holds "=" or starts like a URI as a whole connection string,
// which could name another server; such a name goes in quoted as the database alone.
QString databaseArgument(const QString &database)
{
    if (!database.contains(u'=') && !ServerDatabase::isUri(database))
        return database;
    QString quoted = database;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return QStringLiteral("dbname='%1'").arg(quoted);
}

// The options the Data Source Name sets for the program's own connection (the time allowed to
// connect, the encryption) reach the server the same way for pg_dump and pg_restore, through
// the variables libpq reads.
QProcessEnvironment environmentFor(const ServerDatabase::Address &address)
{
    static const QList<std::pair<QString, QString>>
        variables{{QStringLiteral("connect_timeout"), QStringLiteral("PGCONNECT_TIMEOUT")},
                  {QStringLiteral("sslmode"), QStringLiteral("PGSSLMODE")},
                  {QStringLiteral("sslrootcert"), QStringLiteral("PGSSLROOTCERT")},
                  {QStringLiteral("sslcert"), QStringLiteral("PGSSLCERT")},
                  {QStringLiteral("sslkey"), QStringLiteral("PGSSLKEY")},
                  {QStringLiteral("application_name"), QStringLiteral("PGAPPNAME")},
                  {QStringLiteral("target_session_attrs"), QStringLiteral("PGTARGETSESSIONATTRS")}};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[key, value] : address.options) {
        for (const auto &[name, variable] : variables) {
            if (name == key)
                environment.insert(variable, value);
        }
    }
    // A password kept in the keyring reaches them as libpq's own variable, which only this
    // user's processes can read.
    const QString password = ServerDatabase::keptPassword(address);
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    return environment;
}

QStringList addressArguments(const ServerDatabase::Address &address)
{
    // Never asked for a password on a terminal the counter does not look at: without one in
    // libpq's places, the program fails at once and says so.
    return {QStringLiteral("--no-password"),
            QStringLiteral("-h"),
            address.host,
            QStringLiteral("-p"),
            QString::number(address.port),
            QStringLiteral("-U"),
            address.user,
            QStringLiteral("-d"),
            databaseArgument(address.database)};
}

// The line that says what went wrong, without the program's name before it.
QString firstError(const QString &written)
{
    const QStringList lines = written.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(QLatin1String("error: "));
        if (at >= 0)
            return line.mid(at + 7).trimmed();
    }
    return lines.isEmpty() ? QString() : lines.first().trimmed();
}

struct Task
{
    QString program;
    QStringList arguments;
    std::function<QString(const QString &)> failed; // the message for what the program wrote
    QString stopped; // the message when it is stopped at the time limit
};

void run(const ServerDatabase::Address &address, const Task &task)
{
    const QString path = QStandardPaths::findExecutable(task.program);
    if (path.isEmpty())
        throw DbError(ServerErrors::Archive,
                      QStringLiteral("%1 is not installed on this computer, and the database on "
                                     "the server %2 is backed up and restored with it: install "
                                     "the package postgresql-client (of the server's version or "
                                     "newer).")
                          .arg(task.program, address.display()),
                      address.uri());
    QProcess process;
    process.setProcessEnvironment(ChildEnvironment::forServerTools(environmentFor(address)));
    process.setStandardInputFile(QProcess::nullDevice());
    // Killed with the program, the program's pg_restore would go on alone, replacing the
    // company's tables while the counter is started again; a pg_dump would hold its snapshot.
    // The child is told to end when the program does; one whose parent is gone already ends at
    // once.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start(path, task.arguments);
    if (!process.waitForStarted())
        throw DbError(ServerErrors::Archive,
                      QStringLiteral("%1 cannot be started: %2").arg(path, process.errorString()),
                      address.uri());
    if (!process.waitForFinished(ServerBackup::TimeoutMs)) {
        process.kill();
        process.waitForFinished();
        DbError error(ServerErrors::Archive, task.stopped, address.uri());
        error.setDetails(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        throw error;
    }
    const QString written = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return;
    const QString line = firstError(written);
    DbError error = line.contains(QLatin1String("connection to server"))
                            || line.contains(QLatin1String("could not connect"))
                        ? ServerDatabase::connectionFailure(address, line)
                        : DbError(ServerErrors::Archive,
                                  task.failed(line.isEmpty()
                                                  ? QStringLiteral("it ended with code %1")
                                                        .arg(process.exitCode())
                                                  : line),
                                  address.uri());
    error.setDetails(written);
    throw error;
}

QString minutes()
{
    return QString::number(ServerBackup::TimeoutMs / 60000);
}

} // namespace

ServerBackup::ServerBackup(QString uri)
    : m_uri(std::move(uri))
{}

QString ServerBackup::folderFor(const QString &setting) const
{
    // Read leniently: a Data Source Name that cannot be used still has a folder to look in, and
    // the backup itself then says what is wrong with it.
    const QUrl url(m_uri.trimmed());
    const QString name = QStringLiteral("%1_%2_%3")
                             .arg(asFileName(url.host()))
                             .arg(url.port(5432))
                             .arg(asFileName(url.path().mid(1)));
    const QString parent = setting.isEmpty() ? QStringLiteral("backups") : setting;
    return QDir::cleanPath(QDir(ProgramPaths::dataFolder()).absoluteFilePath(parent) + u'/' + name);
}

QString ServerBackup::baseName() const
{
    return asFileName(QUrl(m_uri.trimmed()).path().mid(1));
}

QString ServerBackup::suffix()
{
    return QStringLiteral(".dump");
}

bool ServerBackup::makeFolder(const QString &folder)
{
    return PrivateFile::makeFolder(folder);
}

void ServerBackup::dump(const QString &target) const
{
    const ServerDatabase::Address address = ServerDatabase::parse(m_uri);
    const QString server = address.display();
    run(address,
        {QStringLiteral("pg_dump"),
         QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file"), target}
             + addressArguments(address),
         [&server](const QString &why) {
             return QStringLiteral("pg_dump could not back up the database on the server %1: %2")
                 .arg(server, why);
         },
         QStringLiteral("pg_dump did not finish the backup of the database on the server %1 "
                        "within %2 minutes and was stopped.")
             .arg(server, minutes())});
}

void ServerBackup::restore(const QString &archive) const
{
    const ServerDatabase::Address address = ServerDatabase::parse(m_uri);
    const QString server = address.display();
    // The tables are dropped and made again from the archive in one transaction: a restore
    // that fails or is stopped leaves the database as it was. The tables belong to whoever
    // restores them, as to whoever made the company.
    run(address,
        {QStringLiteral("pg_restore"),
         QStringList{QStringLiteral("--clean"),
                     QStringLiteral("--if-exists"),
                     QStringLiteral("--single-transaction"),
                     QStringLiteral("--no-owner")}
             + addressArguments(address) + QStringList{QFileInfo(archive).absoluteFilePath()},
         [&](const QString &why) {
             return QStringLiteral("pg_restore could not put the backup %1 back on the server "
                                   "%2, whose database keeps what it held: %3")
                 .arg(QDir::toNativeSeparators(archive), server, why);
         },
         QStringLiteral("pg_restore did not finish putting the backup %1 back on the server %2 "
                        "within %3 minutes and was stopped; the database keeps what it held.")
             .arg(QDir::toNativeSeparators(archive), server, minutes())});
}
