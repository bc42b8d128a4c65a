#pragma once

#include "CompanyOpening.h"

// The logon's side of opening a company, where the user is asked: a company without a data file
// is pointed at one first, and a data file that cannot be opened is replaced, put back from a
// backup, or left as it is.

// CompanyOpening::open, with the messages and the choice of a data file it may need.
OpenCompanyResult OpenCompany(CompanyDirectory &directory, const QString &companyName);

// Lets the user point the company at another data file. Returns true when a file was stored.
bool SelectDataFile(CompanyDirectory &directory, qint64 companyRowId);

// After a data file failed to open: choose another file, fall back to the default data file
// (created with its schema when it does not exist), put back one of the file's backups, or
// change nothing. Shows its own failures; the logon screen stays in every case.
void RecoverDataFile(CompanyDirectory &directory, const OpenCompanyResult &failed);
