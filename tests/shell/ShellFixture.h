#pragma once

#include "AppState.h"
#include "CompanyDirectory.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "FirstRun.h"
#include "LogonCommand.h"
#include "PasswordHash.h"
#include "PasswordStore.h"
#include "ProgramEnd.h"
#include "Settings.h"
#include "Sql.h"
#include "TestFolder.h"

#include <QDate>

#include <optional>

// The keyring of the tests: kept in memory, answering at once.
class MemoryPasswordStore : public PasswordStore
{
public:
    static inline std::optional<QString> saved;

    void load(std::function<void(const QString &)> done) override
    {
        done(saved.value_or(QString()));
    }
    void save(const QString &password) override { saved = password; }
    void forget() override { saved.reset(); }
};

// A program folder with the first run's directory and demo company, dialogs answered from the
// queue, a keyring in memory, and the end of the program recorded instead of carried out.
class ShellFixture
{
public:
    ShellFixture()
    {
        PasswordStore::setInstance(std::make_unique<MemoryPasswordStore>());
        MemoryPasswordStore::saved.reset();
        ProgramEnd::setHandler([this](int code) { endedWith = code; });
        FirstRun::ensure();
    }
    ~ShellFixture()
    {
        ProgramEnd::setHandler({});
        resetAppState();
    }

    static void resetAppState()
    {
        AppState &state = AppState::instance();
        if (state.DataConnection.isValid())
            DataFile::close(state.DataConnection);
        state = AppState();
    }

    static QString dataFile() { return CompanyOpening::defaultDataFile(); }

    // The logon's OK command for the demo company, without the screen.
    static LogonCommand::Outcome signIn(const QString &userId, const QString &password)
    {
        CompanyDirectory directory(
            ReadIniValue(QStringLiteral("SYSTEM"), QStringLiteral("SYSPATH")));
        LogonCommand command(&directory, DbError());
        LogonRequest request;
        request.companyName = QStringLiteral("Demo Restaurant");
        request.companyPosition = 0;
        request.userId = userId;
        request.password = password;
        request.workDate = QDate(2026, 5, 4);
        return command.run(request);
    }

    // A user row put straight into the demo data file (the table made first when missing).
    static void addUser(const QString &userId,
                        const QString &storedPassword,
                        const QString &userRights,
                        const QString &moduleRights)
    {
        QSqlDatabase db = DataFile::openExisting(dataFile());
        Sql::exec(db,
                  QStringLiteral("create table if not exists loguser(uid char(50), pwd char(50), "
                                 "urights char(50), mrights char(150))"));
        Sql::exec(db,
                  QStringLiteral("insert into loguser values (?, ?, ?, ?)"),
                  {userId, storedPassword, userRights, moduleRights});
        DataFile::close(db);
    }

    static QString storedPassword(const QString &userId)
    {
        QSqlDatabase db = DataFile::openExisting(dataFile());
        const QString value = Sql::scalar(db,
                                          QStringLiteral("select pwd from loguser where uid = ?"),
                                          {userId})
                                  .toString();
        DataFile::close(db);
        return value;
    }

    TestFolder folder; // first, so that the rest happens inside it
    std::optional<int> endedWith;
};
