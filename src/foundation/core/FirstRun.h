#pragma once

// On a machine where the program has never run (no directory in the settings), makes the
// directory database, a demo company and its data file with a small sample, so that a newcomer
// can log in and bill a table at once. Returns true when it did so; throws DbError.
namespace FirstRun {
bool ensure();
}
