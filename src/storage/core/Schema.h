#pragma once

#include "SchemaDefinition.h"

#include <QSqlDatabase>

// The tables, indexes and views of the company data and of the company directory.
// Bringing a database up to date adds only what is missing (tables, columns, indexes, views and
// the rows the program needs) and never drops or changes data; a current one costs one pragma.
// Failures throw DbError and leave the database as it was.
namespace Schema {

constexpr int CompanyVersion = 6;
constexpr int DirectoryVersion = 1;

const SchemaDefinition &company();
const SchemaDefinition &directory();
// The users of a company (loguser). Not among company()'s tables: a data file without it has no
// users yet, and the first logon makes it with the super user.
const TableDefinition &users();

void ensureCompany(const QSqlDatabase &db);
// The same inside the caller's transaction: a company copied to a server is made with its rows,
// so that a copy that fails leaves the database as empty as it found it.
void ensureCompanyWithin(const QSqlDatabase &db);
// Whether the file has every table, column and view of this version, as ensureCompany leaves it.
bool isCompanyCurrent(const QSqlDatabase &db);
void ensureDirectory(const QSqlDatabase &db);

// Puts the sample restaurant (groups, items, tables, customers) into a new data file.
void addDemoData(const QSqlDatabase &db);

} // namespace Schema
