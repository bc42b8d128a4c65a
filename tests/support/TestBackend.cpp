#include "TestBackend.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

namespace TestBackend {
namespace {

bool rowsAdded = false;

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

void allow(const QSqlDatabase &db, const QString &name, const QString &table)
{
    QSqlQuery query(db);
    const bool server = db.driverName() == QLatin1String("QPSQL");
    if (!query.exec(QStringLiteral("DROP TRIGGER %1%2")
                        .arg(name, server ? QStringLiteral(" ON ") + table : QString())))
        qFatal("Cannot drop the refusing trigger: %s", qPrintable(query.lastError().text()));
}

} // namespace TestBackend
