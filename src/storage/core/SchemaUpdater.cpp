#include "SchemaUpdater.h"

#include "DbError.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

#include <QFile>
#include <QSqlQuery>

QString readResourceText(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(-1, QStringLiteral("Missing built-in resource %1").arg(resource));
    return QString::fromUtf8(file.readAll());
}

namespace {

using SqlDialect::Column;
using SqlDialect::columnsOf;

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

void SchemaUpdater::replaceChangedView(const QSqlDatabase &db,
                                       const QString &name,
                                       const QString &definition)
{
    // A view holds no data: one of an older version is put in the current one's place.
    const QString stored = Sql::scalar(db,
                                       QStringLiteral("SELECT sql FROM sqlite_master WHERE type "
                                                      "= 'view' AND lower(name) = lower(?)"),
                                       {name})
                               .toString();
    if (stored == definition)
        return;
    Sql::exec(db, QStringLiteral("DROP VIEW %1").arg(quoted(name)));
    Sql::exec(db, definition);
}

void SchemaUpdater::bringUpToDate(const QSqlDatabase &db) const
{
    if (SqlDialect::schemaVersion(db) >= m_version)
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
        const QString definition = objects.value(2).toString();
        if (!SqlDialect::objectNames(db, type).contains(name.toLower()))
            Sql::exec(db, definition);
        else if (type == QLatin1String("table"))
            addMissingColumns(db, referenceDb, name);
        else if (type == QLatin1String("view"))
            replaceChangedView(db, name, definition);
    }
    if (!m_rows.isEmpty())
        Sql::execScript(db, readResourceText(m_rows));
    SqlDialect::setSchemaVersion(db, m_version);
    transaction.commit();
}
