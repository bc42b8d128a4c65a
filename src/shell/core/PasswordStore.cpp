#include "PasswordStore.h"

#include "KeyringPasswordStore.h"

namespace {
std::unique_ptr<PasswordStore> &current()
{
    static std::unique_ptr<PasswordStore> store;
    return store;
}
} // namespace

PasswordStore &PasswordStore::instance()
{
    if (!current())
        current() = std::make_unique<KeyringPasswordStore>();
    return *current();
}

void PasswordStore::setInstance(std::unique_ptr<PasswordStore> store)
{
    current() = std::move(store);
}
