#include "TestBackend.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

namespace TestBackend {
namespace {

bool rowsAdded = false;

// Asks the server as its administrator, on a connection of the call's own.
QVariant askAdmin(const QString &statement, const QVariantList &values = {})
{
    const QUrl base(serverAddress());
    const QString name = QStringLiteral("test-admin");
    QVariant answer;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        admin.setHostName(base.host());
        admin.setPort(base.port(5432));
        admin.setUserName(base.userName());
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open())
            qFatal("The test server cannot be reached: %s", qPrintable(admin.lastError().text()));
        QSqlQuery query(admin);
        query.prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qFatal("The test server refused \"%s\": %s",
                   qPrintable(statement),
                   qPrintable(query.lastError().text()));
        if (query.next())
            answer = query.value(0);
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
    return answer;
}

// pg_ctlcluster on the run's cluster: the one pg_lsclusters lists at the server's port.
bool controlServer(const QString &action)
{
    const QString port = QString::number(QUrl(serverAddress()).port(5432));
    QProcess list;
    list.start(QStringLiteral("pg_lsclusters"), {QStringLiteral("-h")});
    if (!list.waitForFinished(30000))
        return false;
    for (const QString &line : QString::fromLocal8Bit(list.readAllStandardOutput()).split(u'\n')) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() < 3 || fields.at(2) != port)
            continue;
        QStringList arguments{fields.at(0), fields.at(1), action};
        if (action == QLatin1String("stop"))
            arguments << QStringLiteral("-m") << QStringLiteral("fast");
        QProcess control;
        control.start(QStringLiteral("pg_ctlcluster"), arguments);
        return control.waitForFinished(60000) && control.exitCode() == 0;
    }
    return false;
}

} // namespace

QString serverAddress()
{
    return qEnvironmentVariable("ORVAN_TEST_POSTGRESQL");
}

void addRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    if (!serverAddress().isEmpty())
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    rowsAdded = true;
}

bool isServer()
{
    if (!rowsAdded)
        return false;
    QFETCH_GLOBAL(QString, backend);
    return backend == QLatin1String("postgresql");
}

QString newDatabase()
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("orvan_%1_%2_%3")
                             .arg(QCoreApplication::applicationName().toLower())
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1));
    const QUrl base(serverAddress());
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"),
                                                       QStringLiteral("test-admin"));
        admin.setHostName(base.host());
        admin.setPort(base.port(5432));
        admin.setUserName(base.userName());
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open())
            qFatal("The test server cannot be reached: %s", qPrintable(admin.lastError().text()));
        QSqlQuery create(admin);
        // The name is the test's own, made of letters, digits and underscores.
        if (!create.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
            qFatal("Cannot create a test database: %s", qPrintable(create.lastError().text()));
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-admin"));
    return serverAddress() + u'/' + name;
}

QString refuse(const QSqlDatabase &db,
               const QString &event,
               const QString &table,
               const QString &condition,
               const QString &message)
{
    static int counter = 0;
    const QString name = QStringLiteral("refuse_%1").arg(++counter);
    QStringList statements;
    if (db.driverName() == QLatin1String("QPSQL")) {
        statements << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                     "BEGIN IF %2 THEN RAISE EXCEPTION '%3'; END IF; RETURN "
                                     "COALESCE(NEW, OLD); END $$")
                          .arg(name,
                               condition.isEmpty() ? QStringLiteral("true") : condition,
                               message)
                   << QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW EXECUTE FUNCTION "
                                     "%1()")
                          .arg(name, event, table);
    } else {
        statements << QStringLiteral("CREATE TRIGGER %1 %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, "
                                     "'%5'); END")
                          .arg(name,
                               event,
                               table,
                               condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition,
                               message);
    }
    for (const QString &statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            qFatal("Cannot make the refusing trigger: %s", qPrintable(query.lastError().text()));
    }
    return name;
}

void endSession(const QSqlDatabase &db)
{
    QSqlQuery pid(db);
    if (!pid.exec(QStringLiteral("SELECT pg_backend_pid()")) || !pid.next())
        qFatal("No session to end: %s", qPrintable(pid.lastError().text()));
    const QVariant session = pid.value(0);
    askAdmin(QStringLiteral("SELECT pg_terminate_backend(?)"), {session});
    for (int wait = 0; wait < 100; ++wait) {
        if (askAdmin(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"),
                     {session})
                .toInt()
            == 0)
            return;
        QTest::qWait(50);
    }
    qFatal("The session did not end");
}

bool stopServer()
{
    return controlServer(QStringLiteral("stop"));
}

bool startServer()
{
    return controlServer(QStringLiteral("start"));
}

void allow(const QSqlDatabase &db, const QString &name, const QString &table)
{
    QSqlQuery query(db);
    const bool server = db.driverName() == QLatin1String("QPSQL");
    if (!query.exec(QStringLiteral("DROP TRIGGER %1%2")
                        .arg(name, server ? QStringLiteral(" ON ") + table : QString())))
        qFatal("Cannot drop the refusing trigger: %s", qPrintable(query.lastError().text()));
}

} // namespace TestBackend
