#pragma once

#include "SchemaDefinition.h"

#include <QSqlDatabase>
#include <QString>

// Compares a database with the definitions and adds what it lacks: tables, columns, indexes,
// views (one whose statement changed is put in the current one's place) and the rows the
// program needs, and carries an older database's data across the versions it missed.
class SchemaUpdater
{
public:
    explicit SchemaUpdater(const SchemaDefinition &schema);

    // Throws DbError; everything happens in one transaction.
    void bringUpToDate(const QSqlDatabase &db) const;
    // The same inside the caller's transaction, which keeps it or rolls it back with the rest
    // of its work.
    void bringUpToDateWithin(const QSqlDatabase &db) const;

private:
    static void addMissingColumns(const QSqlDatabase &db, const TableDefinition &table);
    static void replaceChangedView(const QSqlDatabase &db, const ViewDefinition &view);
    static void addMissingRow(const QSqlDatabase &db, const RowDefinition &row);

    const SchemaDefinition &m_schema;
};

QString readResourceText(const QString &resource);
