#include "FirstRun.h"

#include "Clock.h"
#include "CompanyDirectory.h"
#include "CompanyOpening.h"
#include "ProgramPaths.h"
#include "Settings.h"
#include "SystemKeys.h"

#include <QFileInfo>

namespace FirstRun {

bool ensure()
{
    if (!ReadIniValue(SystemKeys::DirectoryPath).isEmpty())
        return false;

    const QString directoryPath = ProgramPaths::dataFile(QStringLiteral("OrvanDirectory.db"));
    const QString dataFile = CompanyOpening::defaultDataFile();
    if (!QFileInfo::exists(dataFile))
        CompanyOpening::createDataFile(dataFile, true);
    if (!QFileInfo::exists(directoryPath))
        CompanyDirectory::create(directoryPath);
    {
        CompanyDirectory directory(directoryPath);
        if (directory.companies().isEmpty()) {
            const int year = Clock::today().year();
            CompanyRecord demo;
            demo.code = 1;
            demo.name = QStringLiteral("Demo Restaurant");
            demo.address1 = QStringLiteral("1 Main Street");
            demo.address2 = QStringLiteral("City Centre");
            demo.startDate = QDate(year, 1, 1).toString(Qt::ISODate);
            demo.endDate = QDate(year, 12, 31).toString(Qt::ISODate);
            demo.dataFile = dataFile;
            directory.add(demo);
        }
    }
    // Written last, so that a failure above is tried again at the next start.
    WriteIniValue(SystemKeys::DirectoryPath, directoryPath);
    return true;
}

} // namespace FirstRun
