#pragma once

#include <QString>

#include <functional>
#include <memory>

// Where "&Save Password" keeps the password: the system keyring, never orvan.ini. Answers come
// back later (a keyring may take its time or be absent), so nothing waits on them.
class PasswordStore
{
public:
    virtual ~PasswordStore() = default;

    // Calls done with the saved password, or with the empty text when none is kept or the
    // keyring cannot be reached. done may never be called when the keyring does not answer.
    virtual void load(std::function<void(const QString &)> done) = 0;
    virtual void save(const QString &password) = 0;
    virtual void forget() = 0;

    // The store the logon uses: the system keyring unless a test installed another.
    static PasswordStore &instance();
    static void setInstance(std::unique_ptr<PasswordStore> store);
};
