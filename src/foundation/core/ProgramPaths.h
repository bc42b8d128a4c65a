#pragma once

#include <QString>

// Where each of the program's files lives.
//
// Portable, as in the build folder or in a folder holding the marker file orvan.portable beside
// the program: everything beside the program, settings, data and shipped layouts alike.
//
// Installed (the program in <prefix>/bin without the marker): orvan.ini in
// $XDG_CONFIG_HOME/orvan; the company directory, the default data file, the server backups and
// the export files in $XDG_DATA_HOME/orvan, both folders made for the user alone on first use;
// layouts and skins from <prefix>/share/orvan, where a copy of the user's own in the data folder
// comes first.
namespace ProgramPaths {

// The name of the file that makes the folder beside it a portable program folder.
QString portableMarker();

// The folder the program file lies in.
QString programFolder();
bool isPortable();

// orvan.ini. Nothing is made: reading a missing file reads empty keys.
QString settingsFile();
// The folder of orvan.ini, made when missing; for writing the file.
QString settingsFolder();

// The folder of the company directory, the default data file, backups and export files, made
// when missing.
QString dataFolder();
QString dataFile(const QString &name);
// The same folder's path, made or not: for looking at, not for writing into.
QString dataFolderPath();

// The folder the program's layouts and skins are shipped in.
QString shippedFolder();
// A layout or a skin ("Bill.rpt", "skins/classic.skn"): the user's own copy when there is one,
// the shipped file otherwise.
QString resourceFile(const QString &name);
// Where the user's own copy of a layout or a skin is written; its folder is made when missing.
QString writableResourceFile(const QString &name);
// Where a file opened from anywhere is saved: a shipped one goes to the user's own copy, which
// then comes first; any other is written where it is.
QString savePathFor(const QString &path);

// For tests: everything in the folder, as in portable mode; an empty folder undoes it.
void setPortableFolder(const QString &folder);
// For tests: the program as if it lay in the folder, portable or installed by the marker there,
// whatever setPortableFolder said; an empty folder undoes it.
void setProgramFolder(const QString &folder);

} // namespace ProgramPaths
