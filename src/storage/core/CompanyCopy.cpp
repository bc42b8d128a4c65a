#include "CompanyCopy.h"

#include "DataFile.h"
#include "DbError.h"
#include "Schema.h"
#include "ServerCompany.h"
#include "ServerErrors.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <cmath>

namespace CompanyCopy {
namespace {

using Engine = SqlDialect::Engine;
using Key = ColumnDefinition::Key;
using Type = ColumnDefinition::Type;

constexpr int SqliteCantOpen = 14;
constexpr qint64 Scale = 10000; // amounts are kept to four places
// Beyond this a whole amount no longer fits in ten-thousandths of a 64-bit number.
constexpr qint64 LargestWholeAmount = 922337203685477;

// Why one value of the file cannot go to the server as it is.
struct Unfit
{
    QString what;
};

// A table's row count and the sums of its amount columns in ten-thousandths, in the order of
// its columns: what the check compares.
struct Totals
{
    qint64 rows = 0;
    QList<qint64> sums;
};

// Closes a connection however the copy ends.
class Connection
{
public:
    explicit Connection(QSqlDatabase db)
        : m_db(std::move(db))
    {}
    ~Connection() { DataFile::close(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    const QSqlDatabase &db() const { return m_db; }

private:
    QSqlDatabase m_db;
};

// One moment of the file for every read of the copy, rows and check alike, even while a counter
// goes on writing to it.
class ReadMoment
{
public:
    explicit ReadMoment(const QSqlDatabase &db)
        : m_db(db)
    {
        Sql::exec(m_db, QStringLiteral("BEGIN"));
    }
    ~ReadMoment() { QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK")); }
    ReadMoment(const ReadMoment &) = delete;
    ReadMoment &operator=(const ReadMoment &) = delete;

private:
    QSqlDatabase m_db;
};

QString decimalText(qint64 units)
{
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    return (units < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / Scale) + u'.'
           + QString::number(magnitude % Scale).rightJustified(4, u'0');
}

// Rounded to four places as the file's side of the check rounds (SQLite's round(), half away
// from zero), so that the amount stored and the one the check adds up are the same to the last
// place even for a value the program would never have written.
qint64 unitsOf(double value)
{
    const double scaled = value * double(Scale);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw Unfit{QStringLiteral("%1, which is beyond any amount").arg(value, 0, 'g', 17)};
    return scaled >= 0 ? qint64(scaled + 0.5) : -qint64(-scaled + 0.5);
}

QVariant amount(const QVariant &value, qint64 &emptied)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: {
        const qint64 whole = value.toLongLong();
        if (whole > LargestWholeAmount || whole < -LargestWholeAmount)
            throw Unfit{QStringLiteral("%1, which is beyond any amount").arg(whole)};
        return decimalText(whole * Scale);
    }
    case QMetaType::Double:
        return decimalText(unitsOf(value.toDouble()));
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            ++emptied;
            return {};
        }
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        if (!isNumber)
            throw Unfit{QStringLiteral("\"%1\", which is no amount").arg(text)};
        return decimalText(unitsOf(number));
    }
    default:
        throw Unfit{QStringLiteral("a value that is no amount")};
    }
}

QVariant whole(const QVariant &value, qint64 &emptied)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18)
            return qint64(number);
        throw Unfit{QStringLiteral("%1, which is no whole number").arg(number, 0, 'g', 17)};
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            ++emptied;
            return {};
        }
        bool isNumber = false;
        const qint64 number = text.toLongLong(&isNumber);
        if (!isNumber)
            throw Unfit{QStringLiteral("\"%1\", which is no whole number").arg(text)};
        return number;
    }
    default:
        throw Unfit{QStringLiteral("a value that is no whole number")};
    }
}

QVariant text(const ColumnDefinition &column, const QVariant &value)
{
    const QString text = value.toString();
    // The server counts characters, not the UTF-16 units a QString holds.
    if (text.size() > column.size && text.toUcs4().size() > column.size)
        throw Unfit{QStringLiteral("a text of %1 characters, where the server keeps at most %2")
                        .arg(text.toUcs4().size())
                        .arg(column.size)};
    if (text.contains(QChar(0)))
        throw Unfit{QStringLiteral("a text with a NUL character, which the server refuses")};
    return text;
}

QVariant date(const QVariant &value, qint64 &emptied)
{
    QString text = value.toString().trimmed();
    // A date with a time after it is the date, as the server would read it.
    if (text.size() > 10 && (text.at(10) == u' ' || text.at(10) == u'T'))
        text.truncate(10);
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date;
    ++emptied;
    return {};
}

QVariant time(const QVariant &value, qint64 &emptied)
{
    const QString text = value.toString().trimmed();
    QTime time = QTime::fromString(text, Qt::ISODate);
    // Older rows may hold a time as the clock of the desktop showed it.
    for (const char *format : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"}) {
        if (!time.isValid())
            time = QTime::fromString(text, QLatin1String(format));
    }
    if (time.isValid())
        return time;
    ++emptied;
    return {};
}

// What goes to the server for one value of the file.
QVariant serverValue(const ColumnDefinition &column, const QVariant &value, qint64 &emptied)
{
    if (value.isNull())
        return {};
    switch (column.type) {
    case Type::Money:
        return amount(value, emptied);
    case Type::Whole:
        return whole(value, emptied);
    case Type::Text:
        return text(column, value);
    case Type::Date:
        return date(value, emptied);
    case Type::Time:
        return time(value, emptied);
    }
    return {};
}

// The tables to copy with the columns of their definitions that the file has: those it lacks
// take the server's default, and the file's own other columns stay behind. The users go along
// when the file has any.
QList<TableDefinition> tablesOf(const QSqlDatabase &file)
{
    QList<TableDefinition> tables = Schema::company().tables;
    if (SqlDialect::hasTable(file, Schema::users().name))
        tables << Schema::users();
    for (TableDefinition &table : tables) {
        if (!SqlDialect::hasTable(file, table.name))
            throw DbError(ServerErrors::NotCurrent,
                          QStringLiteral("The data file %1 has no table %2: log on to it once "
                                         "with the program to bring it up to date.")
                              .arg(QDir::toNativeSeparators(Sql::filePath(file)), table.name),
                          Sql::filePath(file));
        QSet<QString> present;
        for (const SqlDialect::Column &column : SqlDialect::columnsOf(file, table.name))
            present.insert(column.name.toLower());
        table.columns.removeIf([&present](const ColumnDefinition &column) {
            return !present.contains(column.name.toLower());
        });
    }
    return tables;
}

void checkVersion(const QSqlDatabase &file)
{
    const QString path = QDir::toNativeSeparators(Sql::filePath(file));
    const int version = SqlDialect::schemaVersion(file);
    if (version > Schema::CompanyVersion)
        throw DbError(ServerErrors::NotCurrent,
                      QStringLiteral("The data file %1 was made by a newer version of Orvan (data "
                                     "version %2, this program knows %3): copy it with that "
                                     "version.")
                          .arg(path)
                          .arg(version)
                          .arg(Schema::CompanyVersion),
                      path);
    if (!Schema::isCompanyCurrent(file))
        throw DbError(ServerErrors::NotCurrent,
                      QStringLiteral("The data file %1 is of an older version (data version %2, "
                                     "this program's is %3): log on to it once with the program "
                                     "to bring it up to date, then copy it.")
                          .arg(path)
                          .arg(version)
                          .arg(Schema::CompanyVersion),
                      path);
}

// A damaged page may lie in an index, or in rows past those a count reads: the copy would then
// carry the gaps to the server unseen, or stop halfway with SQLite's bare "malformed". The file
// is checked whole first, and its damage named.
void checkIntact(const QSqlDatabase &file)
{
    try {
        DataFile::checkWhole(file);
    } catch (const DbError &error) {
        if (!error.isDamaged())
            throw;
        const QString path = QDir::toNativeSeparators(Sql::filePath(file));
        throw DbError(error.number(),
                      QStringLiteral("The data file %1 is damaged (%2): nothing was copied. Put "
                                     "its last good backup back (the logon offers it) and copy "
                                     "that.")
                          .arg(path, error.description()),
                      path);
    }
}

class TableCopy
{
public:
    TableCopy(const QSqlDatabase &file, const QSqlDatabase &server, const TableDefinition &table)
        : m_file(file)
        , m_server(server)
        , m_table(table)
        , m_engine(SqlDialect::engineOf(server))
    {}

    // Sends every row of the file's table; returns how many.
    qint64 copyRows(qint64 &emptied)
    {
        QStringList read{SqlDialect::rowKey(m_file)};
        for (const ColumnDefinition &column : m_table.columns)
            read << SqlDialect::identifier(Engine::Sqlite, column.name);
        QSqlQuery rows(m_file);
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT %1 FROM %2")
                           .arg(read.join(QStringLiteral(", ")),
                                SqlDialect::identifier(Engine::Sqlite, m_table.name))))
            throw DbError::fromSql(rows.lastError(), Sql::filePath(m_file));

        const qsizetype width = m_table.columns.size();
        QSqlQuery full(m_server);
        bool fullPrepared = false;
        QVariantList batch;
        batch.reserve(width * BatchRows);
        qint64 copied = 0;
        while (rows.next()) {
            for (qsizetype at = 0; at < width; ++at) {
                const ColumnDefinition &column = m_table.columns.at(at);
                try {
                    batch << serverValue(column, rows.value(int(at) + 1), emptied);
                } catch (const Unfit &unfit) {
                    throw DbError(ServerErrors::BadValue,
                                  QStringLiteral("%1.%2 holds %3 (the data file's row with %4 "
                                                 "%5): correct it there and copy again.")
                                      .arg(m_table.name,
                                           column.name,
                                           unfit.what,
                                           SqlDialect::rowKey(m_file),
                                           rows.value(0).toString()),
                                  Sql::filePath(m_file));
                }
            }
            ++copied;
            if (batch.size() == width * BatchRows) {
                if (!fullPrepared) {
                    prepare(full, BatchRows);
                    fullPrepared = true;
                }
                send(full, batch);
                batch.clear();
            }
        }
        if (rows.lastError().type() != QSqlError::NoError)
            throw DbError::fromSql(rows.lastError(), Sql::filePath(m_file));
        if (!batch.isEmpty()) {
            QSqlQuery rest(m_server);
            prepare(rest, int(batch.size() / width));
            send(rest, batch);
        }
        return copied;
    }

    // The server numbers new rows past every key the file has given, deleted rows' included.
    void continueKeys()
    {
        for (const ColumnDefinition &column : m_table.columns) {
            if (column.key != Key::Generated)
                continue;
            const QString statement = SqlDialect::afterCopiedKeys(m_engine,
                                                                  m_table.name,
                                                                  column.name);
            const qint64 last = SqlDialect::lastGeneratedKey(m_file, m_table.name, column.name);
            if (!statement.isEmpty() && last > 0)
                Sql::exec(m_server, statement, {last});
        }
    }

    // The file's amounts rounded to four places as they were copied, then added up exactly as
    // whole ten-thousandths; an empty text adds nothing, as the server's empty value does.
    Totals fileTotals() const
    {
        return totals(m_file,
                      QStringLiteral("COALESCE(SUM(CAST(round(%1 * 10000) AS INTEGER)), 0)"));
    }

    // The server's numeric sums, exact, in ten-thousandths.
    Totals serverTotals() const
    {
        return totals(m_server, QStringLiteral("COALESCE(CAST(SUM(%1) * 10000 AS BIGINT), 0)"));
    }

    void check(qint64 copied) const
    {
        const Totals file = fileTotals();
        const Totals server = serverTotals();
        const auto differs = [this](const QString &what) {
            return DbError(ServerErrors::CopyDiffers,
                           QStringLiteral("%1 Nothing was copied.").arg(what),
                           Sql::filePath(m_server));
        };
        if (server.rows != file.rows || copied != file.rows)
            throw differs(QStringLiteral("The copy of %1 holds %2 rows where the data file "
                                         "holds %3.")
                              .arg(m_table.name)
                              .arg(server.rows)
                              .arg(file.rows));
        qsizetype sum = 0;
        for (const ColumnDefinition &column : m_table.columns) {
            if (column.type != Type::Money)
                continue;
            if (server.sums.at(sum) != file.sums.at(sum))
                throw differs(QStringLiteral("The amounts of %1.%2 add up to %3 on the server "
                                             "and to %4 in the data file.")
                                  .arg(m_table.name,
                                       column.name,
                                       decimalText(server.sums.at(sum)),
                                       decimalText(file.sums.at(sum))));
            ++sum;
        }
    }

private:
    void prepare(QSqlQuery &insert, int rows) const
    {
        QStringList columns;
        for (const ColumnDefinition &column : m_table.columns)
            columns << SqlDialect::identifier(m_engine, column.name);
        const QString row
            = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
              + u')';
        const QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                      .arg(SqlDialect::identifier(m_engine, m_table.name),
                                           columns.join(QStringLiteral(", ")),
                                           QStringList(rows, row).join(QStringLiteral(", ")));
        if (!insert.prepare(statement))
            throw DbError::fromSql(insert.lastError(), Sql::filePath(m_server));
    }

    void send(QSqlQuery &insert, const QVariantList &values) const
    {
        for (qsizetype at = 0; at < values.size(); ++at)
            insert.bindValue(int(at), values.at(at));
        if (!insert.exec())
            throw DbError::fromSql(insert.lastError(), Sql::filePath(m_server));
    }

    Totals totals(const QSqlDatabase &db, const QString &sumOf) const
    {
        const Engine engine = SqlDialect::engineOf(db);
        QStringList columns{QStringLiteral("count(*)")};
        for (const ColumnDefinition &column : m_table.columns) {
            if (column.type == Type::Money)
                columns << sumOf.arg(SqlDialect::identifier(engine, column.name));
        }
        QSqlQuery row = Sql::exec(db,
                                  QStringLiteral("SELECT %1 FROM %2")
                                      .arg(columns.join(QStringLiteral(", ")),
                                           SqlDialect::identifier(engine, m_table.name)));
        row.next();
        Totals totals;
        totals.rows = row.value(0).toLongLong();
        for (int at = 1; at < columns.size(); ++at)
            totals.sums << row.value(at).toLongLong();
        return totals;
    }

    QSqlDatabase m_file;
    QSqlDatabase m_server;
    const TableDefinition &m_table;
    Engine m_engine;
};

} // namespace

Outcome toServer(const QString &file, const QString &uri)
{
    // Opening a missing file says no more than "unable to open".
    if (!QFileInfo::exists(file))
        throw DbError(SqliteCantOpen,
                      QStringLiteral("There is no data file %1.").arg(QDir::toNativeSeparators(file)),
                      file);
    const Connection source(DataFile::openExisting(file, DataFile::Access::ReadOnly));
    checkIntact(source.db());
    checkVersion(source.db());
    ServerCompany::ensureEmpty(uri);
    const Connection target(DataFile::openExisting(uri, DataFile::Access::ReadWrite));
    const QSqlDatabase &server = target.db();

    const ReadMoment moment(source.db());
    const QList<TableDefinition> tables = tablesOf(source.db());
    TransactionGuard transaction(server);
    Schema::ensureCompanyWithin(server);
    if (SqlDialect::hasTable(source.db(), Schema::users().name))
        Sql::exec(server, SqlDialect::createTable(SqlDialect::engineOf(server), Schema::users()));

    Outcome outcome;
    QList<qint64> copied;
    for (const TableDefinition &table : tables) {
        // The new schema's own rows (the cash account, the day names, the receipt counter) give
        // way to the file's, which has them too.
        Sql::exec(server,
                  QStringLiteral("DELETE FROM %1")
                      .arg(SqlDialect::identifier(SqlDialect::engineOf(server), table.name)));
        TableCopy copy(source.db(), server, table);
        const qint64 rows = copy.copyRows(outcome.emptied);
        copy.continueKeys();
        copied << rows;
        outcome.tables << Table{table.name, rows};
        outcome.rows += rows;
    }
    for (qsizetype at = 0; at < tables.size(); ++at)
        TableCopy(source.db(), server, tables.at(at)).check(copied.at(at));
    transaction.commit();
    return outcome;
}

} // namespace CompanyCopy
