#pragma once

#include "KitchenTicket.h"
#include "PrintResult.h"

// Sends one stored ticket to its station's printer. It blocks for as long as the printer takes
// (the timeouts of RawPrinter), so it runs off the GUI thread. A station without a printer, or
// with one the master holds in a form that cannot be read, fails with the reason.
namespace KitchenPrinting {

PrintResult send(const KitchenTicket &ticket, const PrinterTimeouts &timeouts = PrinterTimeouts());

} // namespace KitchenPrinting
