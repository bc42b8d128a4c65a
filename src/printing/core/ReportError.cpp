#include "ReportError.h"

ReportError::ReportError(Code code, const QString &description)
    : DbError(int(code), description)
{}
