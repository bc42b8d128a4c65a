#pragma once

#include "KitchenTicket.h"

#include <QByteArray>

// A kitchen ticket as its printer takes it: ESC/POS text at the width of the station's paper
// (58 mm: 32 columns; 80 mm: 42, which every 80 mm printer's font holds), the station and the
// ticket's number large enough to read across a kitchen, each line as "2 x Paneer Tikka" in
// double height and a line taken back as "VOID 1 x Naan", so that nothing is cooked twice.
namespace TicketText {

int columnsFor(int paperMillimetres);

// "2", "1.5", "0.25": as a cook reads a quantity.
QString quantity(const Money &quantity);

QByteArray escPos(const KitchenTicket &ticket);

} // namespace TicketText
