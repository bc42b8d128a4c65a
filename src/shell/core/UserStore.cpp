#include "UserStore.h"

#include "DbError.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "Settings.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"
#include "UserKeys.h"

namespace {

// Checked against when the id is unknown, so that an unknown id costs as long as a known one.
const QString &decoyHash()
{
    static const QString hash = PasswordHash::make(QStringLiteral("decoy"));
    return hash;
}

} // namespace

QString UserStore::defaultPassword()
{
    const QString configured = ReadIniValue(UserKeys::DefaultPassword);
    return configured.isEmpty() ? QStringLiteral("WIBDO") : configured;
}

UserStore::UserStore(QSqlDatabase db)
    : m_db(std::move(db))
{}

bool UserStore::hasTable() const
{
    return SqlDialect::hasTable(m_db, QStringLiteral("loguser"));
}

void UserStore::createWithDefaultUser(const QString &password) const
{
    TransactionGuard transaction(m_db);
    Sql::exec(m_db, SqlDialect::createTable(SqlDialect::engineOf(m_db), Schema::users()));
    Sql::exec(m_db,
              QStringLiteral("insert into loguser(uid,pwd,urights,mrights) values (?, ?, ?, ?)"),
              {DefaultUserId, PasswordHash::make(password), SuperUserRights, SuperUserRights});
    transaction.commit();
}

std::optional<UserRow> UserStore::signIn(const QString &userId, const QString &password) const
{
    // The fixed-width columns of older files carry trailing blanks; they do not count.
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("SELECT %1, uid, pwd, urights, mrights "
                                               "FROM loguser WHERE rtrim(uid) = rtrim(?) "
                                               "ORDER BY %1")
                                    .arg(SqlDialect::rowKey(m_db)),
                                {userId});
    bool known = false;
    while (query.next()) {
        known = true;
        const QString stored = query.value(2).toString();
        if (!PasswordHash::matches(stored, password))
            continue;
        UserRow row{query.value(1).toString().trimmed(),
                    stored.trimmed(),
                    query.value(3).toString(),
                    query.value(4).toString()};
        if (!PasswordHash::isHashed(stored)) {
            const QVariant rowId = query.value(0);
            query.finish();
            row.password = PasswordHash::make(password);
            try {
                Sql::exec(m_db,
                          QStringLiteral("UPDATE loguser SET pwd = ? WHERE %1 = ?")
                              .arg(SqlDialect::rowKey(m_db)),
                          {row.password, rowId});
            } catch (const DbError &error) {
                // A command that only reads opens the file read-only: the next logon of the
                // program does the rewriting.
                if (!error.isReadOnly())
                    throw;
            }
        }
        return row;
    }
    if (!known)
        PasswordHash::matches(decoyHash(), password);
    return std::nullopt;
}
