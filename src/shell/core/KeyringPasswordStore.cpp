#include "KeyringPasswordStore.h"

#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString service = QStringLiteral("Orvan");
const QString key = QStringLiteral("saved logon password");

template<typename Job>
Job *newJob()
{
    auto *job = new Job(service);
    job->setKey(key);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a clear-text file as a "keyring"
    return job;
}

} // namespace

void KeyringPasswordStore::load(std::function<void(const QString &)> done)
{
    auto *job = newJob<QKeychain::ReadPasswordJob>();
    // A guard object lives until the answer or the timeout, whichever comes first; the other
    // one then finds nothing to call.
    auto *guard = new QObject;
    QTimer::singleShot(TimeoutMs, guard, [guard] { guard->deleteLater(); });
    QObject::connect(job, &QKeychain::Job::finished, guard, [guard, done](QKeychain::Job *finished) {
        const auto *read = static_cast<QKeychain::ReadPasswordJob *>(finished);
        done(read->error() == QKeychain::NoError ? read->textData() : QString());
        guard->deleteLater();
    });
    job->start();
}

void KeyringPasswordStore::save(const QString &password)
{
    auto *job = newJob<QKeychain::WritePasswordJob>();
    job->setTextData(password);
    job->start();
}

void KeyringPasswordStore::forget()
{
    newJob<QKeychain::DeletePasswordJob>()->start();
}
