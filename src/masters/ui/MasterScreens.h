#pragma once

#include "MasterScreen.h"

#include <QStringList>

class QWidget;

// The item group, station, table, item and customer masters by form name.
namespace MasterScreens {

QStringList formNames();
MasterDefinition definition(const QString &formName);

// A new screen on the signed-in company's data connection; nullptr for an unknown name.
QWidget *create(const QString &formName);

} // namespace MasterScreens
