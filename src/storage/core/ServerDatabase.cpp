#include "ServerDatabase.h"

#include "DbError.h"
#include "ServerErrors.h"
#include "ServerLink.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

namespace ServerDatabase {
namespace {

// A counter must not sit before a frozen screen when the server is away.
constexpr int ConnectTimeoutSeconds = 5;

// What a URI may set beyond the address: how to reach the server, never who one is.
const QStringList &passedOptions()
{
    static const QStringList options{QStringLiteral("sslmode"),
                                     QStringLiteral("sslrootcert"),
                                     QStringLiteral("sslcert"),
                                     QStringLiteral("sslkey"),
                                     QStringLiteral("connect_timeout"),
                                     QStringLiteral("application_name"),
                                     QStringLiteral("target_session_attrs")};
    return options;
}

PasswordLookup &passwordLookup()
{
    static PasswordLookup lookup;
    return lookup;
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("orvan-server-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool isPasswordRefusal(const QString &serverText)
{
    return serverText.contains(QLatin1String("no password supplied"))
           || serverText.contains(QLatin1String("authentication failed"));
}

[[noreturn]] void refuse(int number, const QString &text, const QString &uri)
{
    throw DbError(number, text, uri);
}

// A table the user may read but not change would fail the first bill of the evening. Each right
// is asked alone: given a list, the server answers whether any one of them is held.
void checkWriting(const QSqlDatabase &db, const Address &address, const QString &uri)
{
    const QString table = Sql::scalar(db,
                                      QStringLiteral(
                                          "SELECT min(c.relname) FROM pg_class c JOIN "
                                          "pg_namespace n ON n.oid = c.relnamespace WHERE "
                                          "n.nspname = current_schema() AND c.relkind = 'r' AND "
                                          "NOT (has_table_privilege(c.oid, 'SELECT') AND "
                                          "has_table_privilege(c.oid, 'INSERT') AND "
                                          "has_table_privilege(c.oid, 'UPDATE') AND "
                                          "has_table_privilege(c.oid, 'DELETE'))"))
                              .toString();
    if (!table.isEmpty())
        refuse(ServerErrors::CannotWrite,
               QStringLiteral("The user %1 may not change the table %2 on the server %3. Grant "
                              "it the right (GRANT ALL ON ALL TABLES IN SCHEMA public TO %1) or "
                              "log on as the database's owner.")
                   .arg(address.user, table, address.display()),
               uri);
}

} // namespace

QString Address::display() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

QString Address::uri() const
{
    return QStringLiteral("postgresql://%1@%2").arg(user, display());
}

bool isUri(const QString &dataSource)
{
    const QString text = dataSource.trimmed();
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

Address parse(const QString &uri)
{
    const QUrl url(uri.trimmed(), QUrl::StrictMode);
    const QString shown = url.toString(QUrl::RemovePassword);
    if (!url.isValid() || url.host().isEmpty())
        refuse(ServerErrors::BadAddress,
               QStringLiteral("\"%1\" is not a server's address: write it as "
                              "postgresql://user@host:port/database.")
                   .arg(shown),
               shown);
    if (!url.password().isEmpty())
        refuse(ServerErrors::BadAddress,
               QStringLiteral("The Data Source Name holds a password, which would be kept in "
                              "clear: take it out and put it in ~/.pgpass on each counter."),
               shown);
    Address address;
    address.host = url.host();
    address.port = url.port(5432);
    address.database = url.path().mid(1);
    address.user = url.userName().isEmpty() ? qEnvironmentVariable("PGUSER", qgetenv("USER"))
                                            : url.userName();
    if (address.database.isEmpty() || address.database.contains(u'/'))
        refuse(ServerErrors::BadAddress,
               QStringLiteral("\"%1\" names no database: write it as "
                              "postgresql://user@host:port/database.")
                   .arg(shown),
               shown);
    QStringList options{QStringLiteral("connect_timeout=%1").arg(ConnectTimeoutSeconds)};
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!passedOptions().contains(key))
            refuse(ServerErrors::BadAddress,
                   QStringLiteral("The Data Source Name sets \"%1\", which Orvan does not pass "
                                  "on; it may set %2.")
                       .arg(key, passedOptions().join(QStringLiteral(", "))),
                   shown);
        if (key == QLatin1String("connect_timeout"))
            options.removeFirst();
        options << key + u'=' + value;
    }
    address.options = options.join(u';');
    return address;
}

void setPasswordLookup(PasswordLookup lookup)
{
    passwordLookup() = std::move(lookup);
}

QString keptPassword(const Address &address)
{
    return passwordLookup() ? passwordLookup()(address) : QString();
}

QString explainConnectionFailure(const Address &address, const QString &serverText)
{
    const QString text = serverText.trimmed();
    const QString server = address.display();
    if (isPasswordRefusal(text))
        return QStringLiteral("The server %1 refused the user %2: the password is missing or "
                              "wrong. Put it in ~/.pgpass on this counter "
                              "(host:port:database:user:password, readable by you alone) or let "
                              "the logon keep it in the keyring.")
            .arg(server, address.user);
    if (text.contains(QLatin1String("does not exist")) && text.contains(QLatin1String("database")))
        return QStringLiteral("The server %1 has no database \"%2\". Create it there (createdb "
                              "-O %3 %2) or correct the Data Source Name.")
            .arg(server, address.database, address.user);
    if (text.contains(QLatin1String("role")) && text.contains(QLatin1String("does not exist")))
        return QStringLiteral("The server %1 knows no user %2. Create it there (createuser "
                              "--pwprompt %2) or correct the Data Source Name.")
            .arg(server, address.user);
    if (text.contains(QLatin1String("no pg_hba.conf entry")))
        return QStringLiteral("The server %1 does not let this counter in as %2: add a line for "
                              "it to the server's pg_hba.conf.")
            .arg(server, address.user);
    return QStringLiteral("The server %1 cannot be reached: %2. Check that PostgreSQL runs "
                          "there and that this counter's network reaches it.")
        .arg(server, text.section(u'\n', 0, 0));
}

DbError connectionFailure(const Address &address, const QString &serverText)
{
    const bool refused = serverText.contains(QLatin1String("authentication"))
                         || serverText.contains(QLatin1String("password"))
                         || serverText.contains(QLatin1String("does not exist"))
                         || serverText.contains(QLatin1String("pg_hba"));
    return DbError(isPasswordRefusal(serverText) ? ServerErrors::NoPassword
                   : refused                     ? ServerErrors::Refused
                                                 : ServerErrors::CannotReach,
                   explainConnectionFailure(address, serverText),
                   address.uri());
}

QSqlDatabase open(const QString &uri, bool forWriting)
{
    const Address address = parse(uri);
    const QString shown = address.uri();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nextConnectionName());
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(db.connectionName());
        refuse(ServerErrors::CannotReach,
               QStringLiteral("This computer lacks Qt's PostgreSQL driver: install the package "
                              "libqt6sql6-psql."),
               shown);
    }
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setConnectOptions(address.options);
    db.setPassword(keptPassword(address));
    if (!db.open()) {
        const QString text = db.lastError().databaseText().isEmpty()
                                 ? db.lastError().driverText()
                                 : db.lastError().databaseText();
        const QString name = db.connectionName();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw connectionFailure(address, text);
    }
    try {
        ServerLink::startSession(db);
        if (forWriting)
            checkWriting(db, address, shown);
    } catch (...) {
        const QString name = db.connectionName();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    ServerLink::adopt(db);
    return db;
}

} // namespace ServerDatabase
