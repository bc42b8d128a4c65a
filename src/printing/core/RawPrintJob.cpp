#include "RawPrintJob.h"

#include "RawPrinter.h"

#include <QThreadPool>

RawPrintJob *RawPrintJob::start(const PrinterAddress &address,
                                const QByteArray &bytes,
                                const PrinterTimeouts &timeouts)
{
    // No parent: nothing but the job itself deletes it, so the worker's answer never finds it
    // gone.
    auto *job = new RawPrintJob;
    QThreadPool::globalInstance()->start([job, address, bytes, timeouts] {
        const PrintResult result = RawPrinter(address, timeouts).send(bytes);
        QMetaObject::invokeMethod(
            job,
            [job, result] {
                emit job->finished(result);
                job->deleteLater();
            },
            Qt::QueuedConnection);
    });
    return job;
}
