#pragma once

#include <QSqlDatabase>
#include <QString>

// What a company's database on a server must hold before a counter works on it. A file is made
// with its company by the program; a server's database is made empty by its administrator, so a
// logon that finds it empty, or holding another program's tables, or a newer version of ours,
// says so instead of filling or changing it. Failures throw DbError with ServerErrors' numbers.
namespace ServerCompany {

// Refuses a database that holds no company of this program, a foreign one or a newer one.
void checkHoldsCompany(const QSqlDatabase &db);

// Refuses a database that holds any table, where a new company is to be made.
void ensureEmpty(const QString &uri);

} // namespace ServerCompany
