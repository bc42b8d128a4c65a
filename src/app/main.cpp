#include "CompanyDirectory.h"
#include "CompanyList.h"
#include "CompanyOpening.h"
#include "DataFile.h"
#include "FirstRun.h"
#include "Settings.h"
#include "Sql.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan"));
    QApplication::setApplicationVersion(QStringLiteral(ORVAN_VERSION));
    QTextStream out(stdout);
    try {
        FirstRun::ensure();
        CompanyDirectory directory(
            ReadIniValue(QStringLiteral("SYSTEM"), QStringLiteral("SYSPATH")));
        QStringList names;
        for (const CompanyRecord &company : directory.companies())
            names << company.name;
        const CompanyList list = CompanyList::build(names,
                                                    ReadIniValue(QStringLiteral("Database"),
                                                                 QStringLiteral("Company")));
        if (list.selected < 0) {
            out << "Orvan: the company directory lists no company\n";
            return 1;
        }
        OpenCompanyResult opened = OpenCompany(directory, list.names[list.selected]);
        if (opened.status != OpenCompanyResult::Status::Opened) {
            out << "Orvan: cannot open " << list.names[list.selected] << ": " << opened.error.text()
                << "\n";
            return 1;
        }
        const int items
            = Sql::scalar(opened.connection, QStringLiteral("SELECT count(*) FROM itmmast")).toInt();
        const int tables
            = Sql::scalar(opened.connection, QStringLiteral("SELECT count(*) FROM tabmast")).toInt();
        out << "Orvan: opened " << opened.details.name << " (" << opened.details.dataFile
            << "): " << items << " items, " << tables << " tables\n";
        DataFile::close(opened.connection);
        return 0;
    } catch (const DbError &error) {
        out << "Orvan: " << error.text() << "\n";
        return 1;
    }
}
