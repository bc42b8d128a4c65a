#include "ReprintCommandLine.h"

#include "AppState.h"
#include "BillSlip.h"
#include "CommandLineFailure.h"
#include "CommandLineLogon.h"
#include "CommandLineMain.h"
#include "DbError.h"
#include "InvoicePrintLog.h"
#include "RawPrinter.h"
#include "ReceiptPrintQuery.h"
#include "ReceiptSlip.h"
#include "SlipPrinterSetting.h"

#include <QCommandLineParser>
#include <QRegularExpression>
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

enum class Kind { Bill, Receipt };

struct Request
{
    Kind kind = Kind::Bill;
    qint64 number = 0;
    std::optional<PrinterAddress> printer; // always set once the command line is read
    int columns = SlipPrinterSetting::DefaultColumns;
    bool drawer = false;
};

void addOptions(QCommandLineParser &parser)
{
    const auto valued = [](const char *name, const char *valueName) {
        return QCommandLineOption(QLatin1String(name), QString(), QLatin1String(valueName));
    };
    parser.addOptions({QCommandLineOption(QStringLiteral("help")),
                       QCommandLineOption(QStringLiteral("version")),
                       valued("printer", "address"),
                       valued("columns", "n"),
                       QCommandLineOption(QStringLiteral("drawer")),
                       valued("company", "name"),
                       valued("user", "id")});
    parser.addPositionalArgument(QStringLiteral("what"), QString());
    parser.addPositionalArgument(QStringLiteral("number"), QString());
}

Kind kindFrom(const QStringList &positional)
{
    if (positional.isEmpty())
        usageError(QStringLiteral("Say what to print: orvan-print bill N or orvan-print "
                                  "receipt N."));
    const QString what = positional.first().toLower();
    if (what == QLatin1String("bill"))
        return Kind::Bill;
    if (what == QLatin1String("receipt"))
        return Kind::Receipt;
    usageError(QStringLiteral("\"%1\" is neither bill nor receipt.").arg(positional.first()));
}

// The parser would read "-5" as the option "5": a number below one is told as the bad number it
// is, before parsing. A word after an option that takes a value is that value.
void refuseNegativeNumber(const QStringList &arguments)
{
    static const QRegularExpression negative(QStringLiteral("^-[0-9]"));
    static const QStringList valued{QStringLiteral("--printer"),
                                    QStringLiteral("--columns"),
                                    QStringLiteral("--company"),
                                    QStringLiteral("--user")};
    QString what = QStringLiteral("bill");
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const QString &argument = arguments.at(at);
        if (argument == QLatin1String("--"))
            return;
        if (valued.contains(argument)) {
            ++at;
            continue;
        }
        if (argument.compare(QLatin1String("receipt"), Qt::CaseInsensitive) == 0)
            what = QStringLiteral("receipt");
        if (negative.match(argument).hasMatch())
            usageError(
                QStringLiteral("The %1's number must be a whole number above 0: \"%2\" is none.")
                    .arg(what, argument));
    }
}

qint64 numberFrom(const QStringList &positional, const QString &what)
{
    if (positional.size() < 2)
        usageError(QStringLiteral("Give the %1's number: orvan-print %1 N.").arg(what));
    if (positional.size() > 2)
        usageError(QStringLiteral("Give one %1 number only.").arg(what));
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,18}$"));
    const QString text = positional.at(1).trimmed();
    if (!whole.match(text).hasMatch() || text.toLongLong() <= 0)
        usageError(QStringLiteral("The %1's number must be a whole number above 0: \"%2\" is none.")
                       .arg(what, positional.at(1)));
    return text.toLongLong();
}

PrinterAddress printerFrom(const QCommandLineParser &parser)
{
    if (!parser.isSet(QStringLiteral("printer")))
        usageError(QStringLiteral("--printer ADDRESS is needed: host:port, a device file or "
                                  "cups:QUEUE."));
    QString refusal;
    const std::optional<PrinterAddress> address = PrinterAddress::parse(parser.value(QStringLiteral(
                                                                            "printer")),
                                                                        &refusal);
    if (!address)
        usageError(QStringLiteral("--printer: %1").arg(refusal));
    return *address;
}

Request requestFrom(const QCommandLineParser &parser)
{
    const QStringList positional = parser.positionalArguments();
    Request request;
    request.kind = kindFrom(positional);
    const QString what = request.kind == Kind::Bill ? QStringLiteral("bill")
                                                    : QStringLiteral("receipt");
    request.number = numberFrom(positional, what);
    request.printer = printerFrom(parser);
    if (parser.isSet(QStringLiteral("columns"))) {
        const std::optional<int> columns = SlipPrinterSetting::columnCount(
            parser.value(QStringLiteral("columns")));
        if (!columns)
            usageError(QStringLiteral("--columns must be 32, 42 or 48: \"%1\" is none.")
                           .arg(parser.value(QStringLiteral("columns"))));
        request.columns = *columns;
    }
    request.drawer = parser.isSet(QStringLiteral("drawer"));
    if (request.drawer && request.kind == Kind::Receipt)
        usageError(QStringLiteral("--drawer is for bills only."));
    return request;
}

// The job sent, or the printer's own reason, which names it and says what to do.
QString send(const Request &request, const QByteArray &bytes)
{
    const PrintResult result = RawPrinter(*request.printer).send(bytes);
    if (!result.ok)
        failure(result.message);
    return result.message;
}

QString printBill(const Request &request)
{
    const AppState &state = AppState::instance();
    const std::optional<BillSlip> slip = BillSlip::read(state.DataConnection,
                                                        {state.CompanyName,
                                                         state.CompanyAddress1,
                                                         state.CompanyAddress2,
                                                         state.CompanyAddress3},
                                                        request.number);
    if (!slip)
        failure(QStringLiteral("Bill %1 not found.").arg(request.number));
    const QString note = send(request, slip->bytes(request.columns, request.drawer));
    try {
        InvoicePrintLog::write(state.DataConnection,
                               InvoicePrintLog::Location::CommandLine,
                               InvoicePrintLog::Mode::Direct,
                               request.number,
                               state.UserId);
    } catch (const DbError &error) {
        failure(QStringLiteral("Bill %1 was printed, but the print log could not be written: %2")
                    .arg(request.number)
                    .arg(error.textNamingFile()));
    }
    return note;
}

QString printReceipt(const Request &request)
{
    const AppState &state = AppState::instance();
    const std::optional<ReceiptSlip> slip = ReceiptSlip::read(state.DataConnection,
                                                              state.CompanyName,
                                                              request.number);
    if (!slip)
        failure(QStringLiteral("Receipt %1 not found.").arg(request.number));
    // A slip without bills would look like a receipt given for money nobody stored.
    if (slip->receipt().lines.isEmpty())
        failure(QStringLiteral("Receipt %1 has no saved lines to print.").arg(request.number));
    const QString note = send(request, slip->bytes(request.columns));
    try {
        ReceiptPrintQuery::countPrint(state.DataConnection);
    } catch (const DbError &error) {
        failure(QStringLiteral("Receipt %1 was printed, but it could not be counted: %2")
                    .arg(request.number)
                    .arg(error.textNamingFile()));
    }
    return note;
}

} // namespace

ReprintCommandLine::ReprintCommandLine(QTextStream &out,
                                       QTextStream &err,
                                       PasswordPrompt askPassword)
    : m_out(out)
    , m_err(err)
    , m_askPassword(std::move(askPassword))
{}

QString ReprintCommandLine::usage()
{
    return QStringLiteral(
        "Usage: orvan-print bill N --printer ADDRESS [--columns 32|42|48] [--drawer]\n"
        "       orvan-print receipt N --printer ADDRESS [--columns 32|42|48]\n"
        "Prints a stored bill or receipt again on a receipt printer.\n"
        "  --printer ADDRESS   host:port (port 9100 when left out), a device file such as\n"
        "                      /dev/usb/lp0, or cups:QUEUE for a raw CUPS queue\n"
        "  --columns N         characters on a line: 32 (58 mm paper), 42 (default) or 48\n"
        "  --drawer            open the cash drawer after a cash bill\n"
        "Logon: --company NAME (default: as at the last logon), --user ID (default: the saved\n"
        "one); the password from the file ORVAN_PASSWORD_FILE names (yours alone), from\n"
        "ORVAN_PASSWORD, or asked on the terminal.\n"
        "Exit status: 0 printed, 1 failed (logon, rights, data, printer), 2 wrong command line.\n");
}

int ReprintCommandLine::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    try {
        refuseNegativeNumber(arguments);
        if (!parser.parse(QStringList{QStringLiteral("orvan-print")} + arguments))
            usageError(parser.errorText());
        if (CommandLineMain::answeredHelpOrVersion(parser,
                                                   m_out,
                                                   QStringLiteral("orvan-print"),
                                                   usage()))
            return Success;
        const Request request = requestFrom(parser);
        const bool bill = request.kind == Kind::Bill;
        CommandLineLogon::signInFor(parser.value(QStringLiteral("company")),
                                    parser.value(QStringLiteral("user")),
                                    m_askPassword,
                                    bill ? QStringLiteral("frmBill") : QStringLiteral("frmRcpt1"),
                                    bill ? QStringLiteral("Bill Corrections")
                                         : QStringLiteral("Receipt Entry"));
        const QString note = bill ? printBill(request) : printReceipt(request);
        m_out << (bill ? "Bill " : "Receipt ") << request.number << " printed on "
              << request.printer->toString() << ".\n";
        if (!note.isEmpty())
            m_out << note << '\n';
        m_out.flush();
    } catch (const CommandLineFailure &failed) {
        CommandLineLogon::signOut();
        m_err << "orvan-print: " << failed.message.simplified() << '\n';
        m_err.flush();
        return failed.status;
    } catch (const DbError &error) {
        CommandLineLogon::signOut();
        m_err << "orvan-print: " << error.textNamingFile().simplified() << '\n';
        m_err.flush();
        return Failed;
    }
    CommandLineLogon::signOut();
    return Success;
}
