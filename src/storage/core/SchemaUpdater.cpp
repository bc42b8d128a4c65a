#include "SchemaUpdater.h"

#include "DbError.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

#include <QFile>
#include <QSet>

#include <algorithm>

QString readResourceText(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(-1, QStringLiteral("Missing built-in resource %1").arg(resource));
    return QString::fromUtf8(file.readAll());
}

SchemaUpdater::SchemaUpdater(const SchemaDefinition &schema)
    : m_schema(schema)
{}

void SchemaUpdater::addMissingColumns(const QSqlDatabase &db, const TableDefinition &table)
{
    QSet<QString> present;
    for (const SqlDialect::Column &column : SqlDialect::columnsOf(db, table.name))
        present.insert(column.name.toLower());
    for (const ColumnDefinition &column : table.columns) {
        if (!present.contains(column.name.toLower()))
            Sql::exec(db, SqlDialect::addColumn(SqlDialect::engineOf(db), table.name, column));
    }
}

void SchemaUpdater::replaceChangedView(const QSqlDatabase &db, const ViewDefinition &view)
{
    // A view holds no data: one of an older version is put in the current one's place.
    const QString statement = SqlDialect::createView(SqlDialect::engineOf(db), view);
    if (SqlDialect::viewStatement(db, view.name) == statement)
        return;
    Sql::exec(db, QStringLiteral("DROP VIEW %1").arg(view.name));
    Sql::exec(db, statement);
}

void SchemaUpdater::addMissingRow(const QSqlDatabase &db, const RowDefinition &row)
{
    const auto &[keyColumn, key] = row.values.constFirst();
    if (Sql::scalar(db,
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(row.table, keyColumn),
                    {key})
            .isValid())
        return;
    QStringList columns;
    QVariantList values;
    for (const auto &[column, value] : row.values) {
        columns << column;
        values << value;
    }
    Sql::exec(db,
              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(row.table,
                       columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
              values);
}

void SchemaUpdater::bringUpToDate(const QSqlDatabase &db) const
{
    if (SqlDialect::schemaVersion(db) >= m_schema.version)
        return;
    TransactionGuard transaction(db);
    bringUpToDateWithin(db);
    transaction.commit();
}

void SchemaUpdater::bringUpToDateWithin(const QSqlDatabase &db) const
{
    const int version = SqlDialect::schemaVersion(db);
    if (version >= m_schema.version)
        return;

    const SqlDialect::Engine engine = SqlDialect::engineOf(db);
    const QStringList tables = SqlDialect::objectNames(db, QStringLiteral("table"));
    const auto isPresent = [&tables](const TableDefinition &table) {
        return tables.contains(table.name.toLower());
    };
    // A new database has no data of an older version to carry.
    const bool isNew = std::none_of(m_schema.tables.cbegin(), m_schema.tables.cend(), isPresent);
    // Tables first, then the indexes and views that stand on them.
    for (const TableDefinition &table : m_schema.tables) {
        if (isPresent(table))
            addMissingColumns(db, table);
        else
            Sql::exec(db, SqlDialect::createTable(engine, table));
    }
    const QStringList indexes = SqlDialect::objectNames(db, QStringLiteral("index"));
    for (const IndexDefinition &index : m_schema.indexes) {
        if (!indexes.contains(index.name.toLower()))
            Sql::exec(db, SqlDialect::createIndex(engine, index));
    }
    const QStringList views = SqlDialect::objectNames(db, QStringLiteral("view"));
    for (const ViewDefinition &view : m_schema.views) {
        if (!views.contains(view.name.toLower()))
            Sql::exec(db, SqlDialect::createView(engine, view));
        else
            replaceChangedView(db, view);
    }
    for (const RowDefinition &row : m_schema.rows)
        addMissingRow(db, row);
    for (const UpgradeStep &step : m_schema.upgrades) {
        if (!isNew && version < step.version)
            Sql::execScript(db, readResourceText(step.scriptResource));
    }
    SqlDialect::setSchemaVersion(db, m_schema.version);
}
