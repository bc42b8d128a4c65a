#pragma once

#include <QString>

// Copies of a whole data file, as the engine makes them while others go on working.
namespace DatabaseCopy {

// Copies the data file at source into target (a file that is empty or not there) as it stands
// at one moment, even while another counter writes, and checks the copy whole. The copy is one
// file that stands alone, whatever journal the source keeps. Throws DbError; damage found in the
// copy is the source's, and names it.
void make(const QString &source, const QString &target);

// The engine's check of a whole copy; a damaged one throws DbError 11 naming blamed.
void check(const QString &path, const QString &blamed);

} // namespace DatabaseCopy
