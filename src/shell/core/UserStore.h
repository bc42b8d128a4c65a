#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// One user of loguser, as the logon takes it.
struct UserRow
{
    QString userId;       // blanks at both ends removed
    QString password;     // the stored value (a salted hash), blanks removed
    QString userRights;   // as stored
    QString moduleRights; // as stored
};

// The users of one company data file (table loguser). Passwords are kept as salted hashes; a
// row of an older file that still holds clear text is accepted once and rewritten hashed.
// Every method throws DbError.
class UserStore
{
public:
    static inline const QString DefaultUserId = QStringLiteral("ORVAN");
    static inline const QString SuperUserRights = QStringLiteral(" SU");

    // The password the default super user gets: the setting User/DefaultPassword, or the
    // program's documented one when the setting is empty.
    static QString defaultPassword();

    explicit UserStore(QSqlDatabase db);

    bool hasTable() const;
    // Creates loguser and stores the default super user with the password given, in one step.
    void createWithDefaultUser(const QString &password) const;

    // The user whose id and password match what was typed; nothing tells a wrong password from
    // an unknown id.
    std::optional<UserRow> signIn(const QString &userId, const QString &password) const;

private:
    QSqlDatabase m_db;
};
