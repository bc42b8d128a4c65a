/*
 * Sends one ticket to its station's printer. It reads the printer address, sends the ticket's
 * ESC/POS text through RawPrinter, and starts every failure message with the station: its name, or
 * "station N" when it has none.
 */
#include "KitchenPrinting.h"

#include "PrinterAddress.h"
#include "RawPrinter.h"
#include "TicketText.h"

namespace KitchenPrinting {

PrintResult send(const KitchenTicket &ticket, const PrinterTimeouts &timeouts)
{
    // For example, code 3 with no name gives "station 3".
    const QString station = ticket.stationName.isEmpty()
                                ? QStringLiteral("station %1").arg(ticket.stationCode)
                                : ticket.stationName;
    if (ticket.printer.isEmpty())
        return PrintResult::failure(
            QStringLiteral("%1 has no printer: set one in the Station Master.").arg(station));
    QString refusal;
    // When parse returns nothing, it has filled refusal, and that reason goes into the failure.
    const std::optional<PrinterAddress> address = PrinterAddress::parse(ticket.printer, &refusal);
    if (!address)
        return PrintResult::failure(QStringLiteral("%1: %2").arg(station, refusal));
    PrintResult result = RawPrinter(*address, timeouts).send(TicketText::escPos(ticket));
    if (!result.ok)
        result.message = QStringLiteral("%1: %2").arg(station, result.message);
    return result;
}

} // namespace KitchenPrinting
