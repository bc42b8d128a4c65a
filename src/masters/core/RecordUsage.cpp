/*
 * Asks each use's table in turn for a row naming the code and reports the first one found, as a
 * noun and a name.
 */
#include "RecordUsage.h"

#include "Sql.h"

namespace RecordUsage {

std::optional<QString> firstUser(const QSqlDatabase &db,
                                 const QVariant &code,
                                 const QList<RecordUse> &uses)
{
    for (const RecordUse &use : uses) {
        // The table and column names are placed into the text in double quotes, while the code is
        // passed as a bound value. Ordering by the name column makes the reported row the first
        // one by name.
        const QVariant name = Sql::scalar(db,
                                          QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = "
                                                         "? ORDER BY \"%1\"")
                                              .arg(use.nameColumn, use.table, use.column),
                                          {code});
        // An invalid result is taken to mean that no row in this table names the code, and the
        // next use is asked.
        if (name.isValid())
            return QStringLiteral("%1 %2").arg(use.noun, name.toString().trimmed());
    }
    return std::nullopt;
}

} // namespace RecordUsage
