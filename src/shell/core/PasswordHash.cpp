#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace PasswordHash {
namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int iterations = 100000;
// A row from the file may ask for any number of rounds: more than MaximumRounds is refused rather
// than computed, so that a tampered or damaged row cannot hold the logon for minutes. Three times
// ours leaves room to raise the rounds later and costs about a second (ours take a third of one).
static_assert(MaximumRounds == 3 * iterations);
constexpr int hashLength = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                              password.toUtf8(),
                                              salt,
                                              rounds,
                                              hashLength);
}

// Equal length and every byte compared, so the time taken tells nothing.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString make(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    return scheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64())
           + u'$' + QString::fromLatin1(derive(password, salt, iterations).toBase64());
}

bool isHashed(const QString &stored)
{
    return stored.trimmed().startsWith(scheme + u'$');
}

bool matches(const QString &stored, const QString &typed)
{
    const QString value = stored.trimmed();
    if (!isHashed(value))
        return value == typed;
    const QStringList parts = value.split(u'$');
    if (parts.size() != 4)
        return false;
    bool isNumber = false;
    const int rounds = parts[1].toInt(&isNumber);
    if (!isNumber || rounds <= 0 || rounds > MaximumRounds)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return sameBytes(derive(typed, salt, rounds), expected);
}

} // namespace PasswordHash
