/*
 * Builds the ESC/POS bytes for one kitchen ticket. The column count comes from the paper width,
 * and an EscPosEncoder then writes the header, the order lines, a rule, a feed and a cut in that
 * order. ReceiptColumns lays out each piece of text at that width.
 */
#include "TicketText.h"

#include "EscPosEncoder.h"
#include "Numbers.h"
#include "ReceiptColumns.h"

namespace TicketText {

int columnsFor(int paperMillimetres)
{
    // Any width up to 58 gives 32 columns and anything wider gives 42. For example, 58 gives 32,
    // while 80 and an unexpected 76 both give 42.
    return paperMillimetres <= 58 ? 32 : 42;
}

QString quantity(const Money &quantity)
{
    return Numbers::leadingNumberText(quantity.format(3));
}

QByteArray escPos(const KitchenTicket &ticket)
{
    const ReceiptColumns columns(columnsFor(ticket.paperMillimetres));
    EscPosEncoder out;
    out.initialize();
    out.bold(true).doubleHeight(true);
    out.lines(columns.centred(ticket.stationName.isEmpty() ? QStringLiteral("KITCHEN")
                                                           : ticket.stationName.toUpper()));
    // Double height is turned off for the REPRINT line only and turned back on for the
    // number-and-table line, so the REPRINT mark prints smaller than the header around it.
    out.doubleHeight(false);
    if (ticket.reprint)
        out.lines(columns.centred(QStringLiteral("REPRINT")));
    out.doubleHeight(true);
    out.lines(columns.leftRight(QStringLiteral("KOT %1").arg(ticket.number),
                                QStringLiteral("Table %1").arg(ticket.tableName)));
    out.doubleHeight(false).bold(false);
    out.lines(columns.leftRight(QStringLiteral("Persons %1").arg(ticket.persons), ticket.cashier));
    out.lines(columns.leftRight(ticket.date.toString(QStringLiteral("dd/MM/yyyy")),
                                ticket.time.toString(QStringLiteral("hh:mm"))));
    out.line(columns.rule());
    out.doubleHeight(true);
    for (const TicketLine &line : ticket.lines) {
        const QString text = QStringLiteral("%1%2 x %3")
                                 .arg(line.isVoid ? QStringLiteral("VOID ") : QString(),
                                      quantity(line.quantity),
                                      line.itemName);
        // Bold is set on every line, not just void ones, so a normal line after a void one turns
        // bold off again.
        out.bold(line.isVoid);
        out.lines(columns.wrapped(text));
    }
    // Both styles are reset before the closing rule, whatever the last line set.
    out.bold(false).doubleHeight(false);
    out.line(columns.rule());
    out.feed(4).cut();
    return out.bytes();
}

} // namespace TicketText
