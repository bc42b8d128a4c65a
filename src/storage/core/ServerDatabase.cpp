#include "ServerDatabase.h"

#include "DbError.h"
#include "ServerErrors.h"
#include "ServerLink.h"
#include "Sql.h"

#include <QAtomicInt>
#include <QRegularExpression>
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

// The values libpq knows for the settings that take a word; anything else would only fail later
// with libpq's own words.
QStringList wordsOf(const QString &option)
{
    if (option == QLatin1String("sslmode"))
        return {QStringLiteral("disable"),
                QStringLiteral("allow"),
                QStringLiteral("prefer"),
                QStringLiteral("require"),
                QStringLiteral("verify-ca"),
                QStringLiteral("verify-full")};
    if (option == QLatin1String("target_session_attrs"))
        return {QStringLiteral("any"),
                QStringLiteral("read-write"),
                QStringLiteral("read-only"),
                QStringLiteral("primary"),
                QStringLiteral("standby"),
                QStringLiteral("prefer-standby")};
    return {};
}

// A value a message may repeat: a plain word or path, which hides no setting of its own.
bool isPlainValue(const QString &value)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.,/:+-]*$"));
    return plain.match(value).hasMatch();
}

bool hasControl(const QString &value)
{
    for (const QChar character : value) {
        if (character.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString quoted(const QString &value)
{
    QString text = value;
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + text + u'\'';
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

// A table the user may read but not change would fail the first bill of the evening, and one
// the user may not read fails a tool's report or backup halfway with the server's bare "permission
// denied": both are found at the connection and told in one sentence, for the logon and the
// command-line tools alike. Each right is asked alone: given a list, the server answers whether
// any one of them is held.
void checkRights(const QSqlDatabase &db, const Address &address, const QString &uri, bool writing)
{
    const QString table = Sql::scalar(db,
                                      QStringLiteral(
                                          "SELECT min(c.relname) FROM pg_class c JOIN "
                                          "pg_namespace n ON n.oid = c.relnamespace WHERE "
                                          "n.nspname = current_schema() AND c.relkind = 'r' AND "
                                          "NOT (has_table_privilege(c.oid, 'SELECT') AND "
                                          "(? = 0 OR (has_table_privilege(c.oid, 'INSERT') AND "
                                          "has_table_privilege(c.oid, 'UPDATE') AND "
                                          "has_table_privilege(c.oid, 'DELETE'))))"),
                                      {writing ? 1 : 0})
                              .toString();
    if (table.isEmpty())
        return;
    if (writing)
        refuse(ServerErrors::CannotWrite,
               QStringLiteral("The user %1 may not change the table %2 on the server %3. Grant "
                              "it the right (GRANT ALL ON ALL TABLES IN SCHEMA public TO %1) or "
                              "log on as the database's owner.")
                   .arg(address.user, table, address.display()),
               uri);
    refuse(ServerErrors::CannotWrite,
           QStringLiteral("The user %1 may not read the table %2 on the server %3. Grant it the "
                          "right (GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1) or log on as "
                          "the database's owner.")
               .arg(address.user, table, address.display()),
           uri);
}

// Why a setting of the URI cannot be passed on, in a sentence that repeats no value that could
// be a secret; empty when it can.
QString optionRefusal(const QString &key, const QString &value, const QStringList &given)
{
    if (!passedOptions().contains(key))
        return QStringLiteral("The Data Source Name sets \"%1\", which Orvan does not pass on; it "
                              "may set %2.")
            .arg(isPlainValue(key) ? key : QStringLiteral("***"),
                 passedOptions().join(QStringLiteral(", ")));
    if (given.contains(key))
        return QStringLiteral("The Data Source Name sets \"%1\" twice.").arg(key);
    // Quoted, such a value could do no harm; but it is no value of any of these settings, and
    // one with a password in it would keep the password in the company directory.
    if (value.contains(u'='))
        return QStringLiteral("The Data Source Name's value of \"%1\" holds \"=\", as a setting "
                              "of its own would; no value of it has one.")
            .arg(key);
    if (hasControl(value) || value.contains(u';'))
        return QStringLiteral("The Data Source Name's value of \"%1\" holds a control character "
                              "or \";\", which no value of it has.")
            .arg(key);
    const QString shown = isPlainValue(value) ? value : QStringLiteral("***");
    const QStringList words = wordsOf(key);
    if (!words.isEmpty() && !words.contains(value))
        return QStringLiteral("The Data Source Name's \"%1\" is \"%2\"; it may be %3.")
            .arg(key, shown, words.join(QStringLiteral(", ")));
    static const QRegularExpression seconds(QStringLiteral("^[0-9]{1,5}$"));
    if (key == QLatin1String("connect_timeout") && !seconds.match(value).hasMatch())
        return QStringLiteral("The Data Source Name's connect_timeout is \"%1\"; it is a number "
                              "of seconds.")
            .arg(shown);
    return QString();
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

QString Address::connectOptions() const
{
    QStringList settings;
    for (const auto &[key, value] : options)
        settings << key + u'=' + quoted(value);
    // Qt's driver turns each ";" into the space libpq parts settings by; no value holds one.
    return settings.join(u';');
}

QString masked(const QString &uri)
{
    const QString text = uri.trimmed();
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    qsizetype end = text.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype found = text.indexOf(stop, start);
        if (found >= 0)
            end = qMin(end, found);
    }
    QString authority = text.mid(start, end - start);
    const qsizetype at = authority.lastIndexOf(u'@');
    const qsizetype colon = at < 0 ? -1 : authority.left(at).indexOf(u':');
    if (colon >= 0)
        authority = authority.left(colon + 1) + QStringLiteral("***") + authority.mid(at);
    QString rest = text.mid(end).section(u'#', 0, 0);
    const qsizetype question = rest.indexOf(u'?');
    if (question >= 0) {
        QStringList items;
        for (const QString &item : rest.mid(question + 1).split(u'&')) {
            const QString key = item.section(u'=', 0, 0);
            const QString value = item.section(u'=', 1);
            const QString plainKey = QUrl::fromPercentEncoding(key.toUtf8());
            const bool keyShown = isPlainValue(plainKey);
            const bool valueShown = keyShown && passedOptions().contains(plainKey)
                                    && isPlainValue(QUrl::fromPercentEncoding(value.toUtf8()));
            items << (keyShown ? key : QStringLiteral("***"))
                         + (item.contains(u'=')
                                ? u'=' + (valueShown ? value : QStringLiteral("***"))
                                : QString());
        }
        rest = rest.left(question + 1) + items.join(u'&');
    }
    return text.left(start) + authority + rest;
}

Address parse(const QString &uri)
{
    const QString text = uri.trimmed();
    const QString shown = masked(text);
    const auto bad = [&shown](const QString &why) { refuse(ServerErrors::BadAddress, why, shown); };
    const QString form = QStringLiteral("postgresql://user@host:port/database");
    // libpq would try each server of a list in turn; the counters of a company share one, and
    // messages name one.
    const QString authority
        = text.section(QLatin1String("://"), 1).section(u'/', 0, 0).section(u'?', 0, 0);
    if (authority.mid(authority.lastIndexOf(u'@') + 1).contains(u','))
        bad(QStringLiteral("\"%1\" names several servers; Orvan connects to one: name the server "
                           "the counters use, as %2.")
                .arg(shown, form));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        bad(QStringLiteral("\"%1\" is not a server's address: write it as %2.").arg(shown, form));
    if (!url.password().isEmpty())
        bad(QStringLiteral("The Data Source Name holds a password, which would be kept in clear: "
                           "take it out and put it in ~/.pgpass on each counter."));
    Address address;
    address.host = url.host();
    address.port = url.port(5432);
    address.database = url.path().mid(1);
    address.user = url.userName().isEmpty() ? qEnvironmentVariable("PGUSER", qgetenv("USER"))
                                            : url.userName();
    if (address.database.isEmpty() || address.database.contains(u'/'))
        bad(QStringLiteral("\"%1\" names no database: write it as %2.").arg(shown, form));
    address.options = {{QStringLiteral("connect_timeout"), QString::number(ConnectTimeoutSeconds)}};
    QStringList given;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (const QString why = optionRefusal(key, value, given); !why.isEmpty())
            bad(why);
        given << key;
        if (key == QLatin1String("connect_timeout"))
            address.options.first().second = value;
        else
            address.options.append({key, value});
    }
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
    db.setConnectOptions(address.connectOptions());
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
        checkRights(db, address, shown, forWriting);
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
