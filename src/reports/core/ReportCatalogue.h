#pragma once

#include "ReportDefinition.h"

#include <QList>

// Every report of the program, in the order the command line lists them.
namespace ReportCatalogue {

const QList<ReportDefinition> &all();
const ReportDefinition *byFormName(const QString &formName);
const ReportDefinition *byName(const QString &name); // the command line's word

} // namespace ReportCatalogue
