#pragma once

#include "PrintResult.h"
#include "PrinterAddress.h"

#include <QByteArray>
#include <QObject>

// One job for a receipt printer sent from a worker thread, so that a printer that does not
// answer holds up nobody: RawPrinter blocks for seconds on a printer that is off, and the
// counter must go on billing meanwhile. finished() comes on the thread that started the job
// (the GUI thread), once, and the job then deletes itself.
class RawPrintJob : public QObject
{
    Q_OBJECT
public:
    // The job is under way when this returns; connect to finished() at once.
    static RawPrintJob *start(const PrinterAddress &address,
                              const QByteArray &bytes,
                              const PrinterTimeouts &timeouts = PrinterTimeouts());

signals:
    void finished(const PrintResult &result);

private:
    RawPrintJob() = default;
};
