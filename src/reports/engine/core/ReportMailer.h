#pragma once

#include <QString>

// Hands a file to the desktop's mail program through xdg-email, with To, CC, subject and
// message filled in. The file stays where it is: the mail program reads it after we return.
struct MailMessage
{
    QString to; // addresses separated by ";" or ","
    QString cc;
    QString subject;
    QString body;
};

namespace ReportMailer {

// The arguments given to xdg-email, in its order: --cc, --subject, --body, --attach, then To.
QStringList arguments(const MailMessage &message, const QString &attachment);

// Throws ReportError when xdg-email is missing or reports a failure.
void send(const MailMessage &message, const QString &attachment);

} // namespace ReportMailer
