#pragma once

#include <QFileDevice>
#include <QString>

// The data file holds the users' password hashes and every sale; its backups and the files
// handed to the accounting products hold the same. They are made readable by their owner only,
// or by the owner's group as well when Database/GroupAccess is 1 (several local accounts that
// share one company on one machine).
namespace PrivateFile {

QFileDevice::Permissions permissions();

// Makes an empty file with those permissions where none is, so that the data is never readable
// by others, not even for the moment between its creation and a change of its permissions.
// SQLite gives the journal and the log it keeps beside a data file the file's own permissions.
// Returns false when the file cannot be made (the caller's own opening then says why).
bool createEmpty(const QString &path);

// Gives a file just written those permissions; false when they cannot be set.
bool restrict(const QString &path);

// Makes the folder (and any missing above it) for the owner alone, or the owner's group as well
// when the settings share the data with it; true when it is there. A folder that is there is
// left as it is.
bool makeFolder(const QString &folder);

} // namespace PrivateFile
