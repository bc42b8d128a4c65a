#pragma once

#include <QString>

class DbError;

// What a failure to open a data file or the company directory means, in words a cashier or an
// owner can act on, naming the file and the setting that points at it.
namespace OpeningAdvice {

// Why the file could not serve: missing, a folder or device, damaged, no data file, read-only.
// A server's errors name their cause; only a database emptied of the company is told here.
QString cause(const DbError &error, const QString &file);

// Where a path comes from: SYSTEM/SYSPATH in orvan.ini for the company directory.
QString directorySetting();

// The lines shown below "number  description" when the company directory cannot be opened.
QString forDirectory(const DbError &error, const QString &path);

} // namespace OpeningAdvice
