#include "KeyringPasswordStore.h"

#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString service = QStringLiteral("Orvan");

template<typename Job>
Job *newJob(const QString &entry)
{
    auto *job = new Job(service);
    job->setKey(entry);
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a clear-text file as a "keyring"
    return job;
}

} // namespace

void KeyringPasswordStore::load(std::function<void(const QString &)> done)
{
    auto *job = newJob<QKeychain::ReadPasswordJob>(m_entry);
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
    auto *job = newJob<QKeychain::WritePasswordJob>(m_entry);
    job->setTextData(password);
    job->start();
}

void KeyringPasswordStore::forget()
{
    newJob<QKeychain::DeletePasswordJob>(m_entry)->start();
}
