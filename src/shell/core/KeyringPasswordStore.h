#pragma once

#include "PasswordStore.h"

// The saved password in the desktop's keyring (Secret Service, KWallet) through QtKeychain.
// A machine without a keyring answers with an error or not at all; either way the password is
// simply not kept, and an answer that comes after the timeout is ignored.
class KeyringPasswordStore : public PasswordStore
{
public:
    static constexpr int TimeoutMs = 3000;

    // The logon's saved password unless another entry (a server's) is named.
    explicit KeyringPasswordStore(QString entry = QStringLiteral("saved logon password"))
        : m_entry(std::move(entry))
    {}

    void load(std::function<void(const QString &)> done) override;
    void save(const QString &password) override;
    void forget() override;

private:
    QString m_entry;
};
