#pragma once

#include "PrintResult.h"
#include "PrinterAddress.h"

#include <QByteArray>
#include <QString>

// A printer on USB or a parallel port, written through its device file (/dev/usb/lp0). The file
// is opened without blocking and written as it takes data, so a printer that stops taking it
// fails the job within the write time; the file is never created, so an unplugged printer
// cannot leave a regular file in its place that swallows every ticket after. Only a character
// device is ever written: a path that names a regular file, a disk, a folder or a pipe (the
// company's own data file, a loop disk) is refused, whatever links lead to it.
namespace DevicePrinterLink {

// Why the path can be no printer, naming what it is instead; empty for a character device
// (links followed) and for a path that is not there now (a printer unplugged while it is set
// up), which the sending then reports.
QString refusal(const QString &path);

PrintResult send(const PrinterAddress &address,
                 const QByteArray &bytes,
                 const PrinterTimeouts &timeouts);

} // namespace DevicePrinterLink
