#include "ExportCommandLine.h"

#include "AppState.h"
#include "CommandLineFailure.h"
#include "CommandLineLogon.h"
#include "CommandLineMain.h"
#include "DbError.h"
#include "ExportPeriod.h"
#include "LedgraExport.h"
#include "TallyExport.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

[[noreturn]] void usageError(const QString &message)
{
    CommandLineFailure::usage(message);
}

[[noreturn]] void failure(const QString &message)
{
    CommandLineFailure::failed(message);
}

struct Target
{
    const char *name;
    const char *formName; // the screen whose menu right the export asks
    const char *caption;
};

const Target Targets[] = {{"tally", "frmExportTally", "Export to Tally"},
                          {"ledgra", "frmExportLedgra", "Export to Ledgra"}};

const Target &targetNamed(const QString &name)
{
    for (const Target &target : Targets) {
        if (name == QLatin1String(target.name))
            return target;
    }
    usageError(QStringLiteral("There is no export named \"%1\": tally or ledgra.").arg(name));
}

ExportPeriod periodFrom(const QCommandLineParser &parser)
{
    for (const char *required : {"from", "to"}) {
        if (!parser.isSet(QLatin1String(required)))
            usageError(QStringLiteral("--%1 dd/mm/yyyy is needed.").arg(QLatin1String(required)));
    }
    const std::optional<ExportPeriod> period
        = ExportPeriod::fromText(parser.value(QStringLiteral("from")),
                                 parser.value(QStringLiteral("to")));
    if (!period)
        usageError(QStringLiteral("Please enter the date as dd/mm/yyyy."));
    if (period->from > period->to)
        usageError(QStringLiteral("The period ends before it starts."));
    return *period;
}

} // namespace

ExportCommandLine::ExportCommandLine(QTextStream &out, QTextStream &err, PasswordPrompt askPassword)
    : m_out(out)
    , m_err(err)
    , m_askPassword(std::move(askPassword))
{}

QString ExportCommandLine::usage()
{
    return QStringLiteral(
        "Usage: orvan-export tally --from dd/mm/yyyy --to dd/mm/yyyy [--with-posted] "
        "[--parties]\n"
        "       orvan-export ledgra --from dd/mm/yyyy --to dd/mm/yyyy\n"
        "  --with-posted   post again the bills Tally has taken before\n"
        "  --parties       send the customers to Tally first\n"
        "Logon: --company NAME (default: as at the last logon), --user ID (default: the saved\n"
        "one); the password from the file ORVAN_PASSWORD_FILE names (yours alone), from\n"
        "ORVAN_PASSWORD, or asked on the terminal.\n"
        "Exit status: 0 everything accepted, 1 anything failed or refused, 2 wrong command "
        "line.\n");
}

int ExportCommandLine::tally(const ExportPeriod &period, bool withPosted, bool parties)
{
    TallyExport tallyExport(AppState::instance().DataConnection);
    // The parties and the bills in one turn: no other run sends to Tally in between.
    const QString busy = tallyExport.holdExport();
    if (!busy.isEmpty())
        failure(busy);
    int refused = 0;
    if (parties) {
        const TallyPost post = tallyExport.postParties();
        m_out << "Parties: " << post.message.simplified() << '\n';
        m_out.flush();
        if (!post.accepted())
            ++refused;
    }
    int bills = 0;
    // Each line as the bill is done: a long run shows where it stands.
    const QList<BillPost> posts = tallyExport.postBills(period,
                                                        withPosted,
                                                        [&](const BillPost &done, int, int) {
                                                            m_out << "Bill " << done.billNo << ": "
                                                                  << done.post.message.simplified()
                                                                  << '\n';
                                                            m_out.flush();
                                                        });
    for (const BillPost &done : posts) {
        ++bills;
        if (!done.post.accepted())
            ++refused;
    }
    if (bills == 0) {
        m_out << "No bills to post from " << period.text() << ".\n";
        m_out.flush();
    }
    if (refused > 0)
        failure(parties ? QStringLiteral("%1 of %2 messages were not accepted by Tally.")
                              .arg(refused)
                              .arg(bills + 1)
                        : QStringLiteral("%1 of %2 bills were not accepted by Tally.")
                              .arg(refused)
                              .arg(bills));
    return Success;
}

int ExportCommandLine::ledgra(const ExportPeriod &period)
{
    const LedgraExport::Outcome outcome = LedgraExport(AppState::instance().DataConnection)
                                              .run(period);
    if (!outcome.exported)
        failure(outcome.message);
    m_out << outcome.message << ": voucher " << outcome.voucher << ", " << outcome.lines
          << " lines.\n";
    m_out.flush();
    return Success;
}

int ExportCommandLine::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    const auto valued = [](const char *name, const char *valueName) {
        return QCommandLineOption(QLatin1String(name), QString(), QLatin1String(valueName));
    };
    parser.addOptions({QCommandLineOption(QStringLiteral("help")),
                       valued("from", "dd/mm/yyyy"),
                       valued("to", "dd/mm/yyyy"),
                       QCommandLineOption(QStringLiteral("with-posted")),
                       QCommandLineOption(QStringLiteral("parties")),
                       valued("company", "name"),
                       valued("user", "id")});
    int status = Success;
    try {
        if (!parser.parse(QStringList{QStringLiteral("orvan-export")} + arguments))
            usageError(parser.errorText());
        if (CommandLineMain::answeredHelpOrVersion(parser,
                                                   m_out,
                                                   QStringLiteral("orvan-export"),
                                                   usage()))
            return Success;
        const QStringList names = parser.positionalArguments();
        if (names.size() != 1)
            usageError(QStringLiteral("Name one export: tally or ledgra."));
        const Target &target = targetNamed(names.first());
        const bool isTally = names.first() == QLatin1String("tally");
        for (const char *option : {"with-posted", "parties"}) {
            if (!isTally && parser.isSet(QLatin1String(option)))
                usageError(
                    QStringLiteral("--%1 is for the Tally export only.").arg(QLatin1String(option)));
        }
        const ExportPeriod period = periodFrom(parser);

        CommandLineLogon::signInFor(parser.value(QStringLiteral("company")),
                                    parser.value(QStringLiteral("user")),
                                    m_askPassword,
                                    QLatin1String(target.formName),
                                    QLatin1String(target.caption));
        status = isTally ? tally(period,
                                 parser.isSet(QStringLiteral("with-posted")),
                                 parser.isSet(QStringLiteral("parties")))
                         : ledgra(period);
    } catch (const CommandLineFailure &failed) {
        m_err << "orvan-export: " << failed.message.simplified() << '\n';
        status = failed.status;
    } catch (const DbError &error) {
        m_err << "orvan-export: " << error.textNamingFile().simplified() << '\n';
        status = Failed;
    }
    m_err.flush();
    CommandLineLogon::signOut();
    return status;
}
