#pragma once

#include "PrintResult.h"
#include "PrinterAddress.h"

#include <QByteArray>

// Sends a finished job, ESC/POS bytes as they are, to a printer wherever it is: over TCP, to a
// device file, or to a raw CUPS queue. It blocks until the printer has the job or the time is
// up, so it is called from a worker thread, never the GUI thread; it throws nothing for a
// printer's faults, which come back as a PrintResult.
class RawPrinter
{
public:
    explicit RawPrinter(const PrinterAddress &address,
                        const PrinterTimeouts &timeouts = PrinterTimeouts());

    const PrinterAddress &address() const { return m_address; }
    const PrinterTimeouts &timeouts() const { return m_timeouts; }
    void setTimeouts(const PrinterTimeouts &timeouts) { m_timeouts = timeouts; }

    PrintResult send(const QByteArray &bytes) const;

private:
    PrinterAddress m_address;
    PrinterTimeouts m_timeouts;
};
