#pragma once

#include "SchemaDefinition.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The few pieces of SQL that differ from one database engine to another, named once. Every
// other statement of the program is standard SQL with bound values; anything the engine alone
// understands (its catalogue, its row numbers, its way to take the write lock, its date
// functions, the version kept in the file, the DDL its schema is made with) is asked of this
// namespace. Each function is given the connection (or, for the DDL, its engine), so that a
// second engine is a second branch here and nowhere else.
namespace SqlDialect {

enum class Engine { Sqlite, PostgreSql };
Engine engineOf(const QSqlDatabase &db);

// Starts a write transaction that takes the write lock at once, so that a second writer waits
// at the start, not halfway.
QString beginWrite(const QSqlDatabase &db);

// What follows a SELECT so that the rows read stay as read until the transaction ends: the
// server locks them against other writers; SQLite's write transaction holds the whole file.
QString forUpdate(const QSqlDatabase &db);

// Makes the writers that give out numbers of one kind (what) take turns until their transactions
// end, so that two counters do not keep choosing the same next number; a file's write
// transaction takes turns already.
void takeTurn(const QSqlDatabase &db, const QString &what);

// A server's lock of one name (the bound value) held by the connection until it is released or
// the connection ends, across transactions: the statement that takes it if it is free (it
// answers true) and the one that releases it. Files have none: SessionLock holds a file of
// its own instead.
QString trySessionLock(const QSqlDatabase &db);
QString releaseSessionLock(const QSqlDatabase &db);

// The engine's own key of a row in a table that has none declared (the user and company
// tables of old files): a column name usable in SELECT, WHERE and ORDER BY.
QString rowKey(const QSqlDatabase &db);

// The day of the week of a date expression, 1 for Sunday to 7 for Saturday.
QString weekday(Engine engine, const QString &dateExpression);
// A date expression moved on by a number of days (an expression too).
QString addDays(Engine engine, const QString &dateExpression, const QString &days);
// An amount expression rounded to the four places amounts are kept with.
QString rounded(Engine engine, const QString &amountExpression);

// A name of the definitions as the engine's statements write it: quoted where SQL reserves it.
QString identifier(Engine engine, const QString &name);

// The catalogue: the tables (or views, or indexes) present, by lower-case name.
QStringList objectNames(const QSqlDatabase &db, const QString &type);
bool hasTable(const QSqlDatabase &db, const QString &name); // a table or a view

struct Column
{
    QString name;
    QString type;
    QVariant defaultValue;
};
QList<Column> columnsOf(const QSqlDatabase &db, const QString &table);

// The definitions as the engine's statements. A column added to an existing table takes its
// type and default only: a key cannot be added to a table that holds rows.
QString createTable(Engine engine, const TableDefinition &table);
QString addColumn(Engine engine, const QString &table, const ColumnDefinition &column);
QString createIndex(Engine engine, const IndexDefinition &index);
QString createView(Engine engine, const ViewDefinition &view);
// A trigger running body (statements ending in semicolons, on NEW and OLD) for each row of table
// that event ("AFTER INSERT", "AFTER UPDATE OF a, b") touches: one statement or several.
QStringList createTrigger(Engine engine,
                          const QString &name,
                          const QString &event,
                          const QString &table,
                          const QString &body);
QStringList dropTrigger(Engine engine, const QString &name, const QString &table);
// The statement that made the view, as the database keeps it; empty when there is none.
QString viewStatement(const QSqlDatabase &db, const QString &name);

// A number that changes when another connection has committed a change to the file since this
// connection last asked, and only then: how one connection tells whether others wrote anything.
qint64 dataVersion(const QSqlDatabase &db);

// The highest number the engine has given a key it numbers (a Generated key), rows deleted since
// included: a copy of the rows must go on numbering past it, so that an audit copy of a deleted
// line never shares its number with a new one. 0 before the first.
qint64 lastGeneratedKey(const QSqlDatabase &db, const QString &table, const QString &column);
// After rows were copied in with their own keys: the statement that makes the engine number new
// rows past the one bound value (lastGeneratedKey of the source) and past every key copied; empty
// for SQLite, which goes on past the highest key copied in by itself.
QString afterCopiedKeys(Engine engine, const QString &table, const QString &column);

// The version of the program's schema the data holds, 0 for none.
int schemaVersion(const QSqlDatabase &db);
void setSchemaVersion(const QSqlDatabase &db, int version);

} // namespace SqlDialect
