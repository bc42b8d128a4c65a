#pragma once

#include "PrintResult.h"
#include "PrinterAddress.h"

#include <QByteArray>

// A network receipt printer's raw port (9100): the job is written whole within the write time,
// so a printer that stops reading (a jam, an open cover) fails the job instead of holding the
// sender; then the printer is asked for its paper sensor (DLE EOT 4), and one that answers
// "paper out" fails the job as well, since its lines would otherwise be lost without a word.
namespace TcpPrinterLink {

// Blocking: for a thread of its own.
PrintResult send(const PrinterAddress &address,
                 const QByteArray &bytes,
                 const PrinterTimeouts &timeouts);

} // namespace TcpPrinterLink
