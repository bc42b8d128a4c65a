#include "CommandLineCompany.h"

#include "CompanyDirectory.h"
#include "Settings.h"
#include "Sql.h"
#include "SystemKeys.h"
#include "UserStore.h"

CommandLineCompany::CommandLineCompany(const TestFolder &folder,
                                       const QSqlDatabase &db,
                                       const QString &dataFileName,
                                       int year)
{
    const QString directoryPath = folder.filePath("OrvanDirectory.db");
    CompanyDirectory::create(directoryPath);
    {
        CompanyDirectory directory(directoryPath);
        CompanyRecord company;
        company.code = 1;
        company.name = "Hotel Blue Lotus";
        company.startDate = QString("%1-01-01").arg(year);
        company.endDate = QString("%1-12-31").arg(year);
        company.dataFile = dataFileName;
        directory.add(company);
    }
    WriteIniValue(SystemKeys::DirectoryPath, directoryPath);
    UserStore(db).createWithDefaultUser("secret");
    Sql::exec(db,
              "INSERT INTO loguser VALUES ('CLERK', ?, '', ' 18')",
              {Sql::scalar(db, "SELECT pwd FROM loguser WHERE uid = 'ORVAN'")});
    qputenv("ORVAN_PASSWORD", "secret");
}

CommandLineCompany::~CommandLineCompany()
{
    qunsetenv("ORVAN_PASSWORD");
}
