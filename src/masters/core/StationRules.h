#pragma once

#include <QString>
#include <QVariant>

// What a station must hold before it is stored: a printer its tickets can be sent to, and a paper
// width the ticket layout knows. A refusal names the field and says what to type; an empty text
// means the value is fine.
namespace StationRules {

// An empty printer is accepted: the station's tickets wait, pending, until one is set.
QString printerRefusal(const QString &printer);

// The paper's width in millimetres: 58 or 80, the two widths thermal printers take.
QString paperRefusal(const QVariant &paper);

} // namespace StationRules
