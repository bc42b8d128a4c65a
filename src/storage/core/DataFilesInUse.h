#pragma once

#include <QString>

// Whether a path names a data file SQLite works on, or the log, index or journal beside one: a
// file this program has open (on POSIX, opening and closing it anywhere else in the program
// would drop SQLite's locks on it), or one with a write-ahead log or its index beside it
// (another counter's). Nothing is opened to find out. For the places that read or write a file
// the person named (a layout, a skin, an exported report), which must refuse such a path.
namespace DataFilesInUse {

bool holds(const QString &path);

// The refusal to show: "<path> is a data file in use: choose another file."
QString refusal(const QString &path);

} // namespace DataFilesInUse
