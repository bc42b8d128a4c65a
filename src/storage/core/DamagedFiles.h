#pragma once

#include <QString>

// The data files found damaged while the program runs. Opening such a file again checks all of
// it, not only the tables checked at every opening, so that the logon after a "malformed" error
// finds the damage and offers the backups.
namespace DamagedFiles {
void mark(const QString &file);
bool isMarked(const QString &file);
void clear(const QString &file);
} // namespace DamagedFiles
