#include "ServerPasswords.h"

#include "KeyringPasswordStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <optional>

namespace {

constexpr int WaitMs = 1000;

struct Kept
{
    QMutex mutex;
    QHash<QString, QString> passwords; // an empty one: asked, none kept
    ServerPasswords::StoreFor storeFor;
};

Kept &kept()
{
    static Kept state;
    return state;
}

// The keyring's answer, waited for without taking the cashier's keys and clicks meanwhile.
QString askKeyring(const ServerPasswords::StoreFor &storeFor, const QString &entry)
{
    const std::unique_ptr<PasswordStore> store = storeFor(entry);
    QEventLoop loop;
    // An answer after the wait finds the loop gone and is dropped.
    const QPointer<QEventLoop> waiting(&loop);
    auto answer = std::make_shared<std::optional<QString>>();
    store->load([answer, waiting](const QString &password) {
        *answer = password;
        if (waiting)
            waiting->quit();
    });
    if (!answer->has_value()) {
        QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return answer->value_or(QString());
}

} // namespace

namespace ServerPasswords {

void install(StoreFor storeFor)
{
    if (!storeFor)
        storeFor = [](const QString &entry) {
            return std::make_unique<KeyringPasswordStore>(entry);
        };
    {
        QMutexLocker lock(&kept().mutex);
        kept().passwords.clear();
        kept().storeFor = std::move(storeFor);
    }
    ServerDatabase::setPasswordLookup(&lookup);
}

QString lookup(const ServerDatabase::Address &address)
{
    const QString entry = entryOf(address);
    StoreFor storeFor;
    {
        QMutexLocker lock(&kept().mutex);
        const auto found = kept().passwords.constFind(entry);
        if (found != kept().passwords.cend())
            return *found;
        storeFor = kept().storeFor;
    }
    // The keyring answers through the program's own event loop; another thread goes without.
    const bool ownThread = QCoreApplication::instance()
                           && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (!storeFor || !ownThread)
        return QString();
    const QString password = askKeyring(storeFor, entry);
    QMutexLocker lock(&kept().mutex);
    kept().passwords.insert(entry, password);
    return password;
}

void keep(const ServerDatabase::Address &address, const QString &password)
{
    const QString entry = entryOf(address);
    StoreFor storeFor;
    {
        QMutexLocker lock(&kept().mutex);
        kept().passwords.insert(entry, password);
        storeFor = kept().storeFor;
    }
    if (storeFor)
        storeFor(entry)->save(password);
}

QString entryOf(const ServerDatabase::Address &address)
{
    return address.uri();
}

} // namespace ServerPasswords
