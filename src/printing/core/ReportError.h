#pragma once

#include "DbError.h"

// A failure of the report engine. It is a DbError, so that a command that prints after it
// stores (bill preparation, receipts) reports both kinds in one place as "number  description".
class ReportError : public DbError
{
public:
    enum Code {
        LayoutUnreadable = 20501,
        LayoutMalformed = 20502,
        UnknownPrinter = 20503,
        NoPrinter = 20504,
        PrintFailed = 20505,
        FileNotWritable = 20506,
        MailUnavailable = 20507,
        MailFailed = 20508,
        UnknownPaper = 20509,
        UnknownField = 20510,
    };

    ReportError(Code code, const QString &description);
};
