#include "ReportMailer.h"

#include "ChildEnvironment.h"
#include "ReportError.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace ReportMailer {
namespace {

constexpr int WaitMilliseconds = 15000;

QStringList addresses(const QString &list)
{
    QStringList result;
    for (const QString &address :
         list.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        if (!address.trimmed().isEmpty())
            result << address.trimmed();
    }
    return result;
}

} // namespace

QStringList arguments(const MailMessage &message, const QString &attachment)
{
    QStringList arguments;
    for (const QString &address : addresses(message.to))
        arguments << QStringLiteral("--to") << address;
    for (const QString &address : addresses(message.cc))
        arguments << QStringLiteral("--cc") << address;
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        arguments << QStringLiteral("--body") << message.body;
    arguments << QStringLiteral("--attach") << attachment;
    return arguments;
}

void send(const MailMessage &message, const QString &attachment)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        throw ReportError(ReportError::MailUnavailable,
                          QStringLiteral("The report cannot be mailed: xdg-email was not found "
                                         "(install the xdg-utils package). The file is saved as "
                                         "%1")
                              .arg(attachment));
    }
    // Some mail programs stay in the foreground while the user writes; the process is then left
    // to run on its own and ends with the mail program.
    auto *process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setProcessEnvironment(ChildEnvironment::forDesktop());
    process->start(program, arguments(message, attachment));
    if (!process->waitForStarted()) {
        process->deleteLater();
        throw ReportError(ReportError::MailFailed,
                          QStringLiteral("The report cannot be mailed: %1")
                              .arg(process->errorString()));
    }
    if (!process->waitForFinished(WaitMilliseconds))
        return;
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        // xdg-email hands on to xdg-open and the mail program, which can write dozens of lines
        // of their own: what they said is kept for whoever looks into it, not put in the message.
        ReportError failure(ReportError::MailFailed,
                            QStringLiteral("The mail program did not take the report (xdg-email "
                                           "ended with %1). The file is saved as %2")
                                .arg(process->exitCode())
                                .arg(attachment));
        failure.setDetails(QString::fromLocal8Bit(process->readAll()).trimmed());
        throw failure;
    }
}

} // namespace ReportMailer
