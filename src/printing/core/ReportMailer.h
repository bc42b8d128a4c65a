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

// The arguments given to xdg-email: --to and --cc per address, --subject, --body, --attach.
// Every address is the value of its option, never an argument of its own: xdg-email would
// read an address starting with "-" as an option (and knows no "--" to stop that), and a bare
// "mailto:" argument would reach the mail program unencoded, attachments and all.
QStringList arguments(const MailMessage &message, const QString &attachment);

// Throws ReportError when xdg-email is missing or reports a failure.
void send(const MailMessage &message, const QString &attachment);

} // namespace ReportMailer
