#pragma once

#include "PrintResult.h"
#include "PrinterAddress.h"

#include <QByteArray>

// A printer on USB or a parallel port, written through its device file (/dev/usb/lp0). The file
// is opened without blocking and written as it takes data, so a printer that stops taking it
// fails the job within the write time; the file is never created, so an unplugged printer
// cannot leave a regular file in its place that swallows every ticket after.
namespace DevicePrinterLink {

PrintResult send(const PrinterAddress &address,
                 const QByteArray &bytes,
                 const PrinterTimeouts &timeouts);

} // namespace DevicePrinterLink
