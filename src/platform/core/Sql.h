#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

// Statements with bound parameters that throw DbError on failure, so that a command of several
// steps reads as the steps and reports the first failure in one place.
namespace Sql {

QSqlQuery exec(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// Several statements separated by semicolons (a script without parameters).
void execScript(const QSqlDatabase &db, const QString &script);

} // namespace Sql
