#pragma once

#include <QString>

// The folder that holds the program file: home of orvan.ini, the layouts and the default data
// file. Tests point it at a temporary folder.
namespace ProgramFolder {
QString path();
void setPath(const QString &folder);
QString filePath(const QString &fileName);
} // namespace ProgramFolder
