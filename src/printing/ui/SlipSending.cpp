#include "SlipSending.h"

#include "Dialogs.h"
#include "RawPrintJob.h"

#include <QObject>

namespace SlipSending {
namespace {

void answered(const PrintResult &result,
              const std::function<void()> &printed,
              const std::function<QString(const QString &reason)> &notPrinted)
{
    if (!result.ok) {
        Dialogs::message(notPrinted(result.message), QString(), Dialogs::Icon::Warning);
        return;
    }
    printed();
    // Paper running low: worth a word before the roll ends in the middle of a bill.
    if (!result.message.isEmpty())
        Dialogs::message(result.message, QString(), Dialogs::Icon::Information);
}

} // namespace

void send(const SlipPrinterSetting &printer,
          const QByteArray &bytes,
          const std::function<void()> &printed,
          const std::function<QString(const QString &reason)> &notPrinted)
{
    QString refusal;
    const std::optional<PrinterAddress> address = printer.address(&refusal);
    if (!address) {
        Dialogs::message(notPrinted(QStringLiteral("The receipt printer \"%1\" in %2 is not a "
                                                   "printer's address: %3")
                                        .arg(printer.printer, settingPlace(), refusal)),
                         QString(),
                         Dialogs::Icon::Warning);
        return;
    }
    RawPrintJob *job = RawPrintJob::start(*address, bytes);
    QObject::connect(job,
                     &RawPrintJob::finished,
                     job,
                     [printed, notPrinted](const PrintResult &result) {
                         answered(result, printed, notPrinted);
                     });
}

QString settingPlace()
{
    return QStringLiteral("System Parameters");
}

} // namespace SlipSending
