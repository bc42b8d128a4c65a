#pragma once

#include "CompanyOpening.h"

// The logon's side of opening a company, where the user is asked: a company without a data file
// is pointed at one first, and a data file that cannot be opened is replaced or recovered.

// CompanyOpening::open, with the messages and the choice of a data file it may need.
OpenCompanyResult OpenCompany(CompanyDirectory &directory, const QString &companyName);

// Lets the user point the company at another data file. Returns true when a file was stored.
bool SelectDataFile(CompanyDirectory &directory, qint64 companyRowId);

// After a data file failed to open: choose another file, or fall back to the default data file
// (created with its schema when it does not exist).
void RecoverDataFile(CompanyDirectory &directory, qint64 companyRowId, const DbError &error);
