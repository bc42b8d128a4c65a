#pragma once

#include <QString>

// The settings, the company directory and the data files hold the users' password hashes and
// every sale. Files and folders the program made before it made them private, or that were
// copied in with a loose mode, are made private when the program meets them: the owner's alone,
// or the group's as well when Database/GroupAccess is 1. Each change is said once, on a line of
// the error stream, naming the file, so that whoever shared it on purpose knows. Files of
// another user and symbolic links are left as they are.
namespace OwnFiles {

// True when the file or folder had more access than allowed and now has not.
bool tighten(const QString &path);

// The installed layout's own folders ($XDG_CONFIG_HOME/orvan, $XDG_DATA_HOME/orvan), orvan.ini
// and the data files in the data folder; nothing in portable mode, where the folder is the
// program's own and the person set it up.
void tightenProgramFiles();

// A company's data file with the log, index and journal SQLite keeps beside it.
void tightenDataFile(const QString &dataFile);

} // namespace OwnFiles
