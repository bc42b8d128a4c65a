#pragma once

#include "SlipPrinterSetting.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Bills and receipts on the counter's receipt printer: the job goes out from a worker thread
// and this returns at once, so a printer that is off or jammed never holds up the counter. The
// outcome comes back on the GUI thread: printed() once the printer has the job (for the print
// log), else the cashier is shown the message notPrinted() makes of the printer's own reason
// (which names the printer), saying what is stored and how to print it again.
namespace SlipSending {

void send(const SlipPrinterSetting &printer,
          const QByteArray &bytes,
          const std::function<void()> &printed,
          const std::function<QString(const QString &reason)> &notPrinted);

// Where the counter's receipt printer is set, for the messages: "System Parameters".
QString settingPlace();

} // namespace SlipSending
