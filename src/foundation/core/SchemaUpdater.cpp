#include "SchemaUpdater.h"

#include "DbError.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>

QString readResourceText(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(-1, QStringLiteral("Missing built-in resource %1").arg(resource));
    return QString::fromUtf8(file.readAll());
}

namespace {

QSet<QString> namesIn(const QSqlDatabase &db, const QString &type)
{
    QSet<QString> names;
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"),
                                {type});
    while (query.next())
        names.insert(query.value(0).toString().toLower());
    return names;
}

struct Column
{
    QString name;
    QString type;
    QVariant defaultValue;
};

QList<Column> columnsOf(const QSqlDatabase &db, const QString &table)
{
    QList<Column> columns;
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral(
                                    "SELECT name, type, dflt_value FROM pragma_table_info(?)"),
                                {table});
    while (query.next())
        columns.append({query.value(0).toString(), query.value(1).toString(), query.value(2)});
    return columns;
}

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

} // namespace

// The script built in an in-memory database, whose catalogue is the reference.
class ReferenceDatabase
{
public:
    explicit ReferenceDatabase(const QString &definitions)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        Sql::execScript(db, definitions);
    }
    ~ReferenceDatabase() { QSqlDatabase::removeDatabase(name()); }
    ReferenceDatabase(const ReferenceDatabase &) = delete;
    ReferenceDatabase &operator=(const ReferenceDatabase &) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(name()); }

private:
    static QString name() { return QStringLiteral("orvan-schema-reference"); }
};

SchemaUpdater::SchemaUpdater(QString definitionsResource, QString rowsResource, int version)
    : m_definitions(std::move(definitionsResource))
    , m_rows(std::move(rowsResource))
    , m_version(version)
{}

void SchemaUpdater::addMissingColumns(const QSqlDatabase &db,
                                      const QSqlDatabase &reference,
                                      const QString &table)
{
    QSet<QString> present;
    for (const Column &column : columnsOf(db, table))
        present.insert(column.name.toLower());
    for (const Column &column : columnsOf(reference, table)) {
        if (present.contains(column.name.toLower()))
            continue;
        QString statement = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(quoted(table), quoted(column.name), column.type);
        if (!column.defaultValue.isNull())
            statement += QStringLiteral(" DEFAULT ") + column.defaultValue.toString();
        Sql::exec(db, statement);
    }
}

void SchemaUpdater::bringUpToDate(const QSqlDatabase &db) const
{
    if (Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt() >= m_version)
        return;

    const ReferenceDatabase reference(readResourceText(m_definitions));
    const QSqlDatabase referenceDb = reference.database();
    // Tables first, then the indexes and views that stand on them.
    QSqlQuery objects
        = Sql::exec(referenceDb,
                    QStringLiteral(
                        "SELECT type, name, sql FROM sqlite_master "
                        "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite%' ORDER BY CASE type "
                        "WHEN 'table' THEN 0 WHEN 'index' THEN 1 "
                        "ELSE 2 END, rowid"));
    TransactionGuard transaction(db);
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        if (!namesIn(db, type).contains(name.toLower()))
            Sql::exec(db, objects.value(2).toString());
        else if (type == QLatin1String("table"))
            addMissingColumns(db, referenceDb, name);
    }
    if (!m_rows.isEmpty())
        Sql::execScript(db, readResourceText(m_rows));
    Sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(m_version));
    transaction.commit();
}
