#include "ReportCommandLine.h"

#include "AppState.h"
#include "Clock.h"
#include "CommandLineFailure.h"
#include "CommandLineLogon.h"
#include "CommandLineMain.h"
#include "DataFilesInUse.h"
#include "DbError.h"
#include "Numbers.h"
#include "Report.h"
#include "ReportBuild.h"
#include "ReportCatalogue.h"
#include "ReportCsv.h"
#include "ReportDocument.h"
#include "ReportRowReader.h"
#include "ReportRowSet.h"
#include "Sql.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <limits>

namespace {

[[noreturn]] void usageError(const QString &message)
{
    CommandLineFailure::usage(message);
}

[[noreturn]] void failure(const QString &message)
{
    CommandLineFailure::failed(message);
}

const QStringList FilterOptions = {QStringLiteral("table"),
                                   QStringLiteral("customer"),
                                   QStringLiteral("item"),
                                   QStringLiteral("group")};

void addOptions(QCommandLineParser &parser)
{
    const auto valued = [](const char *name, const char *valueName) {
        return QCommandLineOption(QLatin1String(name), QString(), QLatin1String(valueName));
    };
    parser.addOptions({QCommandLineOption(QStringLiteral("list")),
                       QCommandLineOption(QStringLiteral("help")),
                       valued("from", "dd/mm/yyyy"),
                       valued("to", "dd/mm/yyyy"),
                       valued("time-from", "hh:mm:ss"),
                       valued("time-to", "hh:mm:ss"),
                       QCommandLineOption(QStringLiteral("cash")),
                       QCommandLineOption(QStringLiteral("credit")),
                       QCommandLineOption(QStringLiteral("only-discount")),
                       valued("table", "code"),
                       valued("customer", "code"),
                       valued("item", "code"),
                       valued("group", "code"),
                       QCommandLineOption(QStringLiteral("all-bills")),
                       QCommandLineOption(QStringLiteral("deleted")),
                       QCommandLineOption(QStringLiteral("modified")),
                       valued("min-copies", "n"),
                       valued("chart-type", "n"),
                       valued("format", "csv|pdf"),
                       valued("output", "file"),
                       valued("company", "name"),
                       valued("user", "id")});
    parser.addPositionalArgument(QStringLiteral("name"), QString());
}

// Each option only where the report's screen has the input it stands for.
void checkApplies(const QCommandLineParser &parser, const ReportDefinition &report)
{
    const ReportInputs &inputs = report.inputs;
    const QList<std::pair<QStringList, bool>> applies = {
        {{QStringLiteral("time-from"), QStringLiteral("time-to")}, inputs.timeWindow},
        {{QStringLiteral("cash"), QStringLiteral("credit")}, inputs.payment},
        {{QStringLiteral("only-discount")},
         inputs.onlyDiscount == ReportInputs::OnlyDiscount::Shown},
        {{QStringLiteral("all-bills")}, inputs.printAll},
        {{QStringLiteral("deleted"), QStringLiteral("modified")}, inputs.deletedModified},
        {{QStringLiteral("min-copies")}, inputs.minCopies},
        {{QStringLiteral("chart-type")}, inputs.chartType},
    };
    QStringList options;
    for (const auto &[names, allowed] : applies) {
        if (!allowed)
            options += names;
    }
    for (const QString &filter : FilterOptions) {
        if (!inputs.filter || inputs.filter->option != filter)
            options << filter;
    }
    for (const QString &option : std::as_const(options)) {
        if (parser.isSet(option))
            usageError(QStringLiteral("--%1 does not apply to %2 (%3).")
                           .arg(option, report.name, report.caption));
    }
    if (parser.isSet(QStringLiteral("cash")) && parser.isSet(QStringLiteral("credit")))
        usageError(QStringLiteral("--cash and --credit exclude each other."));
    if (parser.isSet(QStringLiteral("deleted")) && parser.isSet(QStringLiteral("modified")))
        usageError(QStringLiteral("--deleted and --modified exclude each other."));
}

// The most prints --min-copies asks for; a larger number can only be a slip.
constexpr qint64 MostCopies = 9999;

// A whole number written plainly ("12", not "12abc" or "1e3") within [lowest, highest]. needs
// says what the option takes, for the messages: "a whole number from 0 to 9999".
qint64 wholeOption(
    const QString &option, const QString &text, const QString &needs, qint64 lowest, qint64 highest)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        usageError(QStringLiteral("--%1 needs %2: \"%3\" is none.").arg(option, needs, text));
    bool fits = false;
    const qint64 number = trimmed.toLongLong(&fits);
    if (!fits || number < lowest || number > highest)
        usageError(QStringLiteral("--%1 needs %2: %3 is out of range.").arg(option, needs, trimmed));
    return number;
}

qint64 codeOption(const QString &option, const QString &text)
{
    return wholeOption(option,
                       text,
                       QStringLiteral("a code, a whole number"),
                       0,
                       std::numeric_limits<qint64>::max());
}

QString minCopiesOption(const QString &text)
{
    const qint64 copies = wholeOption(QStringLiteral("min-copies"),
                                      text,
                                      QStringLiteral("a whole number from 0 to %1").arg(MostCopies),
                                      0,
                                      MostCopies);
    return QString::number(copies);
}

ReportRequest requestFrom(const QCommandLineParser &parser, const ReportDefinition &report)
{
    const ReportInputs &inputs = report.inputs;
    ReportRequest request = ReportRequest::startingValues(inputs, Clock::today());
    for (const char *required : {"from", "to"}) {
        if (!parser.isSet(QLatin1String(required)))
            usageError(QStringLiteral("--%1 dd/mm/yyyy is needed.").arg(QLatin1String(required)));
    }
    request.fromText = parser.value(QStringLiteral("from"));
    request.toText = parser.value(QStringLiteral("to"));
    if (parser.isSet(QStringLiteral("time-from")))
        request.timeFromText = parser.value(QStringLiteral("time-from"));
    if (parser.isSet(QStringLiteral("time-to")))
        request.timeToText = parser.value(QStringLiteral("time-to"));
    if (parser.isSet(QStringLiteral("cash")))
        request.payment = ReportRequest::Payment::Cash;
    if (parser.isSet(QStringLiteral("credit")))
        request.payment = ReportRequest::Payment::Credit;
    if (parser.isSet(QStringLiteral("only-discount")))
        request.onlyDiscount = true;
    if (inputs.filter && parser.isSet(inputs.filter->option))
        request.filterCode = codeOption(inputs.filter->option, parser.value(inputs.filter->option));
    request.printAll = parser.isSet(QStringLiteral("all-bills"));
    request.deleted = !parser.isSet(QStringLiteral("modified"));
    if (parser.isSet(QStringLiteral("min-copies")))
        request.minCopiesText = minCopiesOption(parser.value(QStringLiteral("min-copies")));
    if (parser.isSet(QStringLiteral("chart-type")))
        request.chartTypeText = parser.value(QStringLiteral("chart-type"));
    if (const std::optional<RequestRefusal> refusal = request.check(inputs))
        usageError(refusal->message);
    return request;
}

QString formatOf(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("output")))
        usageError(QStringLiteral("--output FILE is needed."));
    QString format = parser.value(QStringLiteral("format")).trimmed().toLower();
    if (format.isEmpty())
        format = QFileInfo(parser.value(QStringLiteral("output"))).suffix().toLower();
    if (format != QLatin1String("csv") && format != QLatin1String("pdf"))
        usageError(QStringLiteral("--format must be csv or pdf."));
    return format;
}

// A code given for the filter list names a row of its master table.
void checkFilterCode(const ReportDefinition &report, const ReportRequest &request)
{
    if (!report.inputs.filter || request.filterCode == 0)
        return;
    const FilterList &list = *report.inputs.filter;
    const QString statement = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                  .arg(list.table, list.codeColumn);
    if (Sql::scalar(AppState::instance().DataConnection, statement, {request.filterCode}).toInt()
        == 0)
        failure(QStringLiteral("There is no %1 with the code %2.")
                    .arg(list.option)
                    .arg(request.filterCode));
}

// The rows go to the file as the query gives them: a year of lines is never held whole.
void writeCsv(const QString &path, const ReportDefinition &report, const ReportRequest &request)
{
    const QSqlDatabase &db = AppState::instance().DataConnection;
    ReportRowReader rows(db, ReportBuild::queryFor(db, report, request));
    if (DataFilesInUse::holds(path))
        failure(DataFilesInUse::refusal(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        failure(QStringLiteral("Cannot write %1: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (!ReportCsv::write(rows, report.columns, file) || !file.commit())
        failure(QStringLiteral("Cannot write %1: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
}

void writePdf(const QString &path,
              const std::shared_ptr<ReportRowSet> &rows,
              const ReportDefinition &report,
              const ReportRequest &request)
{
    std::shared_ptr<Report> layout = ReportDocument::openLayout(report);
    ReportDocument::bind(*layout, report, request, rows, AppState::instance().CompanyName);
    if (DataFilesInUse::holds(path))
        failure(DataFilesInUse::refusal(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        failure(QStringLiteral("Cannot write %1: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Orvan"));
        writer.setTitle(report.caption);
        layout->render(&writer);
    }
    if (!file.commit())
        failure(QStringLiteral("Cannot write %1: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace

ReportCommandLine::ReportCommandLine(QTextStream &out, QTextStream &err, PasswordPrompt askPassword)
    : m_out(out)
    , m_err(err)
    , m_askPassword(std::move(askPassword))
{}

QString ReportCommandLine::usage()
{
    return QStringLiteral(
        "Usage: orvan-report NAME --from dd/mm/yyyy --to dd/mm/yyyy [options] "
        "--format csv|pdf --output FILE\n"
        "       orvan-report --list\n"
        "Options, each only for the reports whose screen has that input:\n"
        "  --time-from hh:mm:ss --time-to hh:mm:ss   time window within each day\n"
        "  --cash | --credit                         payment (all bills without either)\n"
        "  --only-discount                           only bills with a discount percentage\n"
        "  --table CODE | --customer CODE | --item CODE | --group CODE\n"
        "  --all-bills                               every credit bill, not only those due\n"
        "  --deleted | --modified                    which audit copies\n"
        "  --min-copies N                            least number of prints (0 to 9999)\n"
        "  --chart-type N                            1 Line, 2 Area, 3 Bar, 4 Pie (CSV only)\n"
        "Logon: --company NAME (default: as at the last logon), --user ID (default: the saved\n"
        "one); the password from the file ORVAN_PASSWORD_FILE names (yours alone), from\n"
        "ORVAN_PASSWORD, or asked on the terminal.\n"
        "Exit status: 0 done, 1 failed (logon, rights, data, layout, file), 2 wrong command "
        "line.\n");
}

int ReportCommandLine::list()
{
    for (const ReportDefinition &report : ReportCatalogue::all())
        m_out << QStringLiteral("%1  %2").arg(report.name, -22).arg(report.caption) << '\n';
    m_out.flush();
    return Success;
}

int ReportCommandLine::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    try {
        if (!parser.parse(QStringList{QStringLiteral("orvan-report")} + arguments))
            usageError(parser.errorText());
        if (CommandLineMain::answeredHelpOrVersion(parser,
                                                   m_out,
                                                   QStringLiteral("orvan-report"),
                                                   usage()))
            return Success;
        if (parser.isSet(QStringLiteral("list")))
            return list();
        const QStringList names = parser.positionalArguments();
        if (names.size() != 1)
            usageError(names.isEmpty() ? QStringLiteral("Name a report: orvan-report --list "
                                                        "shows them.")
                                       : QStringLiteral("Name one report only."));
        const ReportDefinition *report = ReportCatalogue::byName(names.first());
        if (!report)
            usageError(QStringLiteral("There is no report named \"%1\": orvan-report --list "
                                      "shows them.")
                           .arg(names.first()));
        checkApplies(parser, *report);
        const ReportRequest request = requestFrom(parser, *report);
        const QString format = formatOf(parser);
        // The graph is drawn with Qt Charts, which needs the widgets this program goes without.
        if (report->chart && format == QLatin1String("pdf"))
            usageError(QStringLiteral("%1 is a chart: orvan-report writes its rows as CSV only; "
                                      "print the chart from its screen in Orvan.")
                           .arg(report->caption));
        const QString output = parser.value(QStringLiteral("output"));

        CommandLineLogon::signInFor(parser.value(QStringLiteral("company")),
                                    parser.value(QStringLiteral("user")),
                                    m_askPassword,
                                    report->formName,
                                    QStringLiteral("the report %1").arg(report->caption),
                                    DataFile::Access::ReadOnly);
        checkFilterCode(*report, request);
        if (format == QLatin1String("csv"))
            writeCsv(output, *report, request);
        else
            writePdf(output,
                     ReportBuild::BuildReportQuery(AppState::instance().DataConnection,
                                                   *report,
                                                   request),
                     *report,
                     request);
    } catch (const CommandLineFailure &failed) {
        CommandLineLogon::signOut();
        m_err << "orvan-report: " << failed.message.simplified() << '\n';
        m_err.flush();
        return failed.status;
    } catch (const DbError &error) {
        CommandLineLogon::signOut();
        m_err << "orvan-report: " << error.textNamingFile().simplified() << '\n';
        m_err.flush();
        return Failed;
    }
    CommandLineLogon::signOut();
    return Success;
}
