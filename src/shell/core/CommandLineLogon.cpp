#include "CommandLineLogon.h"

#include <QFile>
#include <QFileInfo>

#include "AppState.h"
#include "Clock.h"
#include "CommandLineFailure.h"
#include "CompanyDirectory.h"
#include "CompanyList.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "DatabaseKeys.h"
#include "Schema.h"
#include "ScreenRights.h"
#include "Settings.h"
#include "SystemKeys.h"
#include "UserKeys.h"
#include "UserStore.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString chosenCompany(const CompanyDirectory &directory, const QString &wanted)
{
    QStringList names;
    for (const CompanyRecord &company : directory.companies())
        names.append(company.name);
    if (names.isEmpty())
        throw LogonFailure(QStringLiteral("The company directory %1 lists no company.")
                               .arg(QDir::toNativeSeparators(directory.path())));
    if (wanted.isEmpty()) {
        const CompanyList list = CompanyList::build(names, ReadIniValue(DatabaseKeys::Company));
        return list.names.at(list.selected);
    }
    for (const QString &name : std::as_const(names)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    throw LogonFailure(QStringLiteral("There is no company named \"%1\"; the companies are %2.")
                           .arg(wanted, names.join(QStringLiteral(", "))));
}

// A file opened read-only is not brought up to date; one the program has not made current (an
// empty file, one of an older version) is told rather than read with tables missing.
void checkReadable(const OpenCompanyResult &opened)
{
    if (Schema::isCompanyCurrent(opened.connection))
        return;
    const QString file = QDir::toNativeSeparators(opened.details.dataFile);
    if (QFileInfo(opened.details.dataFile).size() == 0)
        throw LogonFailure(QStringLiteral("The data file of \"%1\" (%2) is empty: it holds no "
                                          "company's data.")
                               .arg(opened.details.name, file));
    throw LogonFailure(QStringLiteral("The data file of \"%1\" (%2) was made by an older "
                                      "version: log on once with the program, which brings it "
                                      "up to date.")
                           .arg(opened.details.name, file));
}

OpenCompanyResult openCompany(const QString &wanted, DataFile::Access access)
{
    const QString directoryPath = ReadIniValue(SystemKeys::DirectoryPath);
    if (directoryPath.isEmpty() || !QFileInfo::exists(directoryPath))
        throw LogonFailure(QStringLiteral("No company directory is set up: start the program "
                                          "once, or set SYSTEM/SYSPATH in orvan.ini."));
    try {
        CompanyDirectory directory(directoryPath);
        const QString company = chosenCompany(directory, wanted);
        OpenCompanyResult opened = CompanyOpening::open(directory, company, access);
        switch (opened.status) {
        case OpenCompanyResult::Status::Opened:
            if (access == DataFile::Access::ReadOnly) {
                try {
                    checkReadable(opened);
                } catch (...) {
                    DataFile::close(opened.connection);
                    throw;
                }
            }
            return opened;
        case OpenCompanyResult::Status::NoDataFile:
            throw LogonFailure(
                QStringLiteral("The company \"%1\" names no data file.").arg(company));
        case OpenCompanyResult::Status::UnknownCompany:
        case OpenCompanyResult::Status::Stopped:
            throw LogonFailure(QStringLiteral("There is no company named \"%1\".").arg(company));
        case OpenCompanyResult::Status::Locked:
            throw LogonFailure(QStringLiteral("The data file of \"%1\" (%2) is locked by another "
                                              "program; try again when it is done.")
                                   .arg(company, QDir::toNativeSeparators(opened.details.dataFile)));
        case OpenCompanyResult::Status::NeedsRecovery:
        case OpenCompanyResult::Status::Failed:
            break;
        }
        throw LogonFailure(QStringLiteral("Cannot open the data file of \"%1\" (%2): %3")
                               .arg(company,
                                    QDir::toNativeSeparators(opened.details.dataFile),
                                    opened.error.text()));
    } catch (const DbError &error) {
        throw LogonFailure(QStringLiteral("Cannot read the company directory %1: %2")
                               .arg(QDir::toNativeSeparators(directoryPath), error.text()));
    }
}

UserRow checkUser(QSqlDatabase &db, const CommandLineLogon::Request &request)
{
    try {
        const UserStore users(db);
        if (!users.hasTable())
            throw LogonFailure(QStringLiteral("The data file has no users yet: log on once with "
                                              "the program."));
        if (const std::optional<UserRow> user = users.signIn(request.userId, request.password))
            return *user;
    } catch (const DbError &error) {
        throw LogonFailure(QStringLiteral("Cannot read the users: %1").arg(error.text()));
    }
    throw LogonFailure(QStringLiteral("Access denied Username/Password do not match"));
}

// A password file is the user's own, in a folder nobody else may change: otherwise another
// account could put its own file, or a link, in its place and read or choose the password.
// Returns what is wrong, empty when nothing is.
QString passwordFileFault(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0)
        return QString(); // not readable: said below
    if (status.st_uid != ::geteuid())
        return QStringLiteral("The password file %1 belongs to another user: use a file of your "
                              "own (chmod 600).")
            .arg(path);
    // The folder of the name given and that of the file a link leads to.
    QStringList folders{QFileInfo(path).absolutePath()};
    const QString target = QFileInfo(path).canonicalFilePath();
    if (!target.isEmpty() && QFileInfo(target).absolutePath() != folders.first())
        folders << QFileInfo(target).absolutePath();
    for (const QString &folder : std::as_const(folders)) {
        struct stat dir = {};
        if (::stat(QFile::encodeName(folder).constData(), &dir) != 0)
            continue;
        const bool othersWrite = (dir.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        // In a folder like /tmp (sticky), only a file's owner and the folder's may replace it.
        const bool guarded = (dir.st_mode & S_ISVTX) != 0
                             && (dir.st_uid == ::geteuid() || dir.st_uid == 0);
        const bool foreign = dir.st_uid != ::geteuid() && dir.st_uid != 0;
        if ((othersWrite && !guarded) || foreign)
            return QStringLiteral("The password file %1 lies in the folder %2, which others may "
                                  "change: keep it in a folder of your own (chmod 700 %2).")
                .arg(path, folder);
    }
    return QString();
}

} // namespace

namespace CommandLineLogon {

QString passwordFrom(const std::function<QString()> &askPassword)
{
    // Work that runs without a person (a nightly timer) keeps the password in a file of its
    // own, which nobody but its owner may read: a password others can read is no password.
    if (qEnvironmentVariableIsSet("ORVAN_PASSWORD_FILE")) {
        const QString path = qEnvironmentVariable("ORVAN_PASSWORD_FILE");
        QFile file(path);
        const QFileInfo info(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            throw LogonFailure(QStringLiteral("Cannot read the password file %1 "
                                              "(ORVAN_PASSWORD_FILE).")
                                   .arg(path));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther;
        if (info.permissions() & others)
            throw LogonFailure(QStringLiteral("The password file %1 may be read or changed by "
                                              "others: make it yours alone (chmod 600 %1).")
                                   .arg(path));
        if (const QString fault = passwordFileFault(path); !fault.isEmpty())
            throw LogonFailure(fault);
        return QString::fromUtf8(file.readLine(4096)).remove(u'\n').remove(u'\r');
    }
    if (qEnvironmentVariableIsSet("ORVAN_PASSWORD"))
        return qEnvironmentVariable("ORVAN_PASSWORD");
    const QString typed = askPassword ? askPassword() : QString();
    if (typed.isNull())
        throw LogonFailure(
            QStringLiteral("No password: set ORVAN_PASSWORD_FILE or ORVAN_PASSWORD, or run from "
                           "a terminal."));
    return typed;
}

void signIn(const Request &request)
{
    OpenCompanyResult opened = openCompany(request.companyName, request.access);
    UserRow user;
    try {
        user = checkUser(opened.connection, request);
    } catch (...) {
        DataFile::close(opened.connection);
        throw;
    }
    AppState::instance().signIn(ReadIniValue(SystemKeys::DirectoryPath),
                                Clock::today(),
                                opened.details,
                                opened.connection,
                                user);
}

void signInFor(const QString &companyName,
               const QString &userId,
               const std::function<QString()> &askPassword,
               const QString &formName,
               const QString &what,
               DataFile::Access access)
{
    Request logon;
    logon.access = access;
    logon.companyName = companyName.trimmed();
    logon.userId = userId.trimmed().isEmpty() ? ReadIniValue(UserKeys::UserId) : userId;
    if (logon.userId.trimmed().isEmpty())
        CommandLineFailure::usage(
            QStringLiteral("--user ID is needed (no logon is saved in orvan.ini)."));
    try {
        logon.password = passwordFrom(askPassword);
        signIn(logon);
    } catch (const LogonFailure &refused) {
        CommandLineFailure::failed(refused.message());
    }
    if (!MayOpenScreen(formName))
        CommandLineFailure::failed(QStringLiteral("The user %1 has no right to %2.")
                                       .arg(AppState::instance().UserId, what));
}

void signOut()
{
    AppState &state = AppState::instance();
    if (state.DataConnection.isValid())
        DataFile::close(state.DataConnection);
    state = AppState();
}

} // namespace CommandLineLogon
