#include "ReportsFixture.h"

#include "AppState.h"
#include "BillStore.h"
#include "Clock.h"
#include "DataFile.h"
#include "PreviewGridModel.h"
#include "ReportCatalogue.h"
#include "ReportCsv.h"
#include "Sql.h"

#include <QDir>
#include <QFile>

ReportsFixture::ReportsFixture()
{
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(23, 0)));
    db = DataFile::openExisting(createDataFile(QStringLiteral("reports.db")));
    QFile script(dataPath(QStringLiteral("bills.sql")));
    script.open(QIODevice::ReadOnly);
    Sql::execScript(db, QString::fromUtf8(script.readAll()));
    // The rows were written here, not by the store: their bills' figures follow.
    BillStore(db).settleAll();
    AppState &state = AppState::instance();
    state.DataConnection = db;
    state.UserId = QStringLiteral("ORVAN");
    state.UserRights = QStringLiteral(" SU");
    state.ModuleRights = QStringLiteral(" SU");
    state.CompanyName = QStringLiteral("Hotel Blue Lotus");
    const QDir programFiles(qEnvironmentVariable("ORVAN_BIN_DIR"));
    for (const ReportDefinition &definition : ReportCatalogue::all())
        QFile::copy(programFiles.filePath(definition.layoutFile), filePath(definition.layoutFile));
}

ReportsFixture::~ReportsFixture()
{
    AppState::instance() = AppState();
    DataFile::close(db);
    Clock::clearFixed();
}

const ReportDefinition &ReportsFixture::report(const QString &name)
{
    const ReportDefinition *found = ReportCatalogue::byName(name);
    if (!found)
        qFatal("no report named %s", qPrintable(name));
    return *found;
}

ReportRequest ReportsFixture::request(const ReportDefinition &report, const QString &words)
{
    ReportRequest request = ReportRequest::startingValues(report.inputs, Clock::today());
    for (const QString &word : words.split(u' ', Qt::SkipEmptyParts)) {
        const QString value = word.section(u'=', 1);
        if (word == QLatin1String("cash"))
            request.payment = ReportRequest::Payment::Cash;
        else if (word == QLatin1String("credit"))
            request.payment = ReportRequest::Payment::Credit;
        else if (word == QLatin1String("discount"))
            request.onlyDiscount = true;
        else if (word == QLatin1String("all-bills"))
            request.printAll = true;
        else if (word == QLatin1String("modified"))
            request.deleted = false;
        else if (word.startsWith(QLatin1String("copies=")))
            request.minCopiesText = value;
        else if (word.startsWith(QLatin1String("chart=")))
            request.chartTypeText = value;
        else if (word.startsWith(QLatin1String("table="))
                 || word.startsWith(QLatin1String("customer="))
                 || word.startsWith(QLatin1String("item="))
                 || word.startsWith(QLatin1String("group=")))
            request.filterCode = value.toLongLong();
        else if (word.startsWith(QLatin1String("from=")))
            request.fromText = value;
        else if (word.startsWith(QLatin1String("to=")))
            request.toText = value;
        else if (word.startsWith(QLatin1String("time="))) {
            request.timeFromText = value.section(u'-', 0, 0);
            request.timeToText = value.section(u'-', 1);
        } else if (word == QLatin1String("notime"))
            request.timeFromText.clear();
        else
            qFatal("unknown request word %s", qPrintable(word));
    }
    return request;
}

QString ReportsFixture::gridCsv(const PreviewGridModel &grid)
{
    QString csv;
    QStringList line;
    for (const ReportColumn &column : grid.columns())
        line << ReportCsv::field(column.heading);
    csv += line.join(u',') + u'\n';
    for (int row = 0; row < grid.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < grid.columnCount(); ++column)
            line << ReportCsv::field(grid.cellText(row, column));
        csv += line.join(u',') + u'\n';
    }
    return csv;
}

QString ReportsFixture::dataPath(const QString &name)
{
    return QStringLiteral(ORVAN_REPORT_TEST_DATA) + u'/' + name;
}

QString ReportsFixture::expected(const QString &name, const QString &actual)
{
    const QString path = QStringLiteral(ORVAN_REPORT_TEST_EXPECTED) + u'/' + name;
    QFile file(path);
    if (qEnvironmentVariableIsSet("ORVAN_WRITE_EXPECTED")) {
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(actual.toUtf8());
        return actual;
    }
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no expected file %1)").arg(path);
    return QString::fromUtf8(file.readAll());
}
