#pragma once

#include "DataFileBackup.h"
#include "DbError.h"

// Making a backup from a screen: the wait cursor while SQLite copies the file, and a failure
// told with the file, the folder and the settings that choose them.
namespace BackupCommand {

// Throws DbError as DataFileBackup::make does.
DataFileBackup::Copy make(const DataFileBackup &backup);
// The day's copy, unless another program made it meanwhile.
std::optional<DataFileBackup::Copy> makeIfDue(const DataFileBackup &backup, const QDate &day);

QString failureText(const DataFileBackup &backup, const DbError &error);
void showFailure(const DataFileBackup &backup, const DbError &error);

} // namespace BackupCommand
