#include "FailureAdvice.h"

#include "DbError.h"

#include <QDir>

namespace FailureAdvice {
namespace {

QString dataFile(const DbError &error)
{
    return error.file().isEmpty()
               ? QStringLiteral("The data file")
               : QStringLiteral("The data file %1").arg(QDir::toNativeSeparators(error.file()));
}

QString lockedBy()
{
    return QStringLiteral("is locked by another program: another counter may be storing a bill, "
                          "or a program holds the file open.");
}

QString storedAtLock(Stored stored)
{
    switch (stored) {
    case Stored::Nothing:
        return QStringLiteral("Nothing was stored.");
    case Stored::Something:
        return QStringLiteral("What the command did before the lock was stored; the rest was "
                              "not.");
    case Stored::Unknown:
        break;
    }
    return QStringLiteral("The step that met the lock was not stored.");
}

QString storedAtDamage(Stored stored)
{
    switch (stored) {
    case Stored::Nothing:
        return QStringLiteral("Nothing of this command was stored.");
    case Stored::Something:
        return QStringLiteral("Part of this command was stored before the damage was found: "
                              "check it (a bill in Bill Corrections) before doing it again.");
    case Stored::Unknown:
        break;
    }
    return QStringLiteral("This command may not have been stored: check it (a bill in Bill "
                          "Corrections) before doing it again.");
}

// Whether a command that met a lost connection stored anything: known from the count of lasting
// writes, unless the step itself may have been committed just before its answer was lost.
QString storedAtLoss(const DbError &error, Stored stored)
{
    if (error.isOutcomeUnknown())
        return QStringLiteral("It may or may not have been stored: once the server answers "
                              "again, look whether it is there (a bill in Bill Corrections, a "
                              "record on its screen) before doing it again.");
    switch (stored) {
    case Stored::Nothing:
        return QStringLiteral("Nothing of it was stored; what was typed is still on the screen.");
    case Stored::Something:
        return QStringLiteral("What the command stored before the connection was lost is kept; "
                              "the rest was not: look at it before doing it again.");
    case Stored::Unknown:
        break;
    }
    return QStringLiteral("The step that met the loss was not stored.");
}

} // namespace

QString forError(const DbError &error, Stored stored)
{
    if (error.isLocked())
        return dataFile(error) + u' ' + lockedBy() + u' ' + storedAtLock(stored)
               + QStringLiteral(" Try again in a moment.");
    if (error.isDamaged())
        return dataFile(error) + QStringLiteral(" is damaged. ") + storedAtDamage(stored)
               + QStringLiteral("\nStop working on this file: log out (File, Logout) and log on "
                                "again. The logon checks the file and offers to put back one of "
                                "its backups; what was stored after that backup must be keyed in "
                                "again.");
    if (error.isConnectionLost())
        return storedAtLoss(error, stored)
               + QStringLiteral("\nOrvan connects again by itself and the status bar says when "
                                "the server answers; then try again.");
    if (error.isReadOnly())
        return dataFile(error)
               + QStringLiteral(" cannot be written: the file or its folder is read-only for "
                                "this user. Nothing of this was stored. Whoever looks after this "
                                "computer can make both writable again.");
    return QString();
}

QString lockedQuestion(const DbError &error)
{
    return dataFile(error) + u' ' + lockedBy() + QStringLiteral(" (") + error.text()
           + QStringLiteral(")\nNothing was stored.\n\nTry again?");
}

} // namespace FailureAdvice
