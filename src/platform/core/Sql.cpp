/*
 * Wraps QSqlQuery so that a failed prepare or exec throws DbError; values are bound by position,
 * in list order.
 */
#include "Sql.h"

#include <QSqlError>

namespace Sql {

QSqlQuery exec(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    // Results are read once, from front to back with next().
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw DbError::fromSql(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    return query;
}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query = exec(db, statement, values);
    return query.next() ? query.value(0) : QVariant();
}

void execScript(const QSqlDatabase &db, const QString &script)
{
    // Comment lines go first; statements of our scripts hold no semicolon inside a literal.
    QString body;
    for (const QString &line : script.split(u'\n')) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            body += line + u'\n';
    }
    // Splits on every semicolon once comment lines are gone; pieces of only whitespace, such as
    // the text after the last semicolon, are skipped.
    for (const QString &statement : body.split(u';', Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            exec(db, statement);
    }
}

} // namespace Sql
