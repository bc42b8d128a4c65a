#pragma once

#include "PrintResult.h"
#include "PrinterAddress.h"

#include <QByteArray>

// A printer shared through CUPS, for a receipt printer another machine drives or one the
// desktop already set up: the job goes to "lp -d QUEUE -o raw" on its standard input, untouched
// by any filter. The arguments go to lp as a list, never through a shell; lp's own complaint
// is passed on when it refuses.
namespace CupsPrinterLink {

// The connect time bounds starting lp, the write time its whole run.
PrintResult send(const PrinterAddress &address,
                 const QByteArray &bytes,
                 const PrinterTimeouts &timeouts);

} // namespace CupsPrinterLink
