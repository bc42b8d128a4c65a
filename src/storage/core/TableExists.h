#pragma once

#include <QString>

// True when the SQLite file holds a table or view of that name, names compared without regard
// to case. Opens the file read-only on a connection of its own; throws DbError when the file
// cannot be opened or is no database.
bool TableExists(const QString &file, const QString &table);
