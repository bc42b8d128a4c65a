#include "CupsPrinterLink.h"

#include "ChildEnvironment.h"

#include <QProcess>
#include <QStandardPaths>

namespace CupsPrinterLink {

PrintResult send(const PrinterAddress &address,
                 const QByteArray &bytes,
                 const PrinterTimeouts &timeouts)
{
    const QString name = address.toString();
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        return PrintResult::failure(QStringLiteral("Printer %1 cannot be reached: the lp command "
                                                   "is not installed. Install the CUPS client "
                                                   "(package cups-client).")
                                        .arg(name));

    QProcess lpRun;
    lpRun.setProcessEnvironment(ChildEnvironment::forPrinting());
    lpRun.start(lp,
                {QStringLiteral("-d"),
                 address.queue(),
                 QStringLiteral("-o"),
                 QStringLiteral("raw"),
                 QStringLiteral("-t"),
                 QStringLiteral("Orvan")});
    if (!lpRun.waitForStarted(int(timeouts.connect.count())))
        return PrintResult::failure(QStringLiteral("Printer %1 cannot be reached: %2 does not "
                                                   "start (%3).")
                                        .arg(name, lp, lpRun.errorString()));
    lpRun.write(bytes);
    lpRun.closeWriteChannel();
    if (!lpRun.waitForFinished(int(timeouts.write.count()))) {
        lpRun.kill();
        lpRun.waitForFinished(1000);
        return PrintResult::failure(QStringLiteral("Printer %1 did not take the job: lp did not "
                                                   "finish within %2 s. Check that CUPS is "
                                                   "running (lpstat -r).")
                                        .arg(name)
                                        .arg(double(timeouts.write.count()) / 1000.0, 0, 'g', 3));
    }
    if (lpRun.exitStatus() != QProcess::NormalExit || lpRun.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(lpRun.readAllStandardError()).trimmed();
        return PrintResult::failure(
            QStringLiteral("Printer %1 refused the job (%2). Check the "
                           "queue with lpstat -p %3.")
                .arg(name, said.isEmpty() ? QStringLiteral("lp failed") : said, address.queue()));
    }
    return PrintResult::success();
}

} // namespace CupsPrinterLink
