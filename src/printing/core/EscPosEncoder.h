#pragma once

#include "CodePageText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The bytes of a kitchen ticket, bill or receipt for an ESC/POS printer, built a command at a
// time: the printer is reset and given its code page, then lines of text with their marks,
// feeds, a cut and perhaps the cash drawer's pulse. It knows nothing of tickets or bills, nor
// of columns (ReceiptColumns lays those out); text goes through CodePageText, so nothing
// outside the code page, and no control byte hidden in an item's name, reaches the printer.
class EscPosEncoder
{
public:
    enum class Alignment { Left = 0, Centre = 1, Right = 2 };
    enum class Cut { Full = 0, Partial = 1 };
    enum class DrawerPin { Pin2 = 0, Pin5 = 1 };

    // ESC @ and ESC t: a printer left in any state by an earlier job starts afresh, with the
    // code page our text is in. Printers that number PC858 otherwise are given their number.
    EscPosEncoder &initialize(int codeTable = CodePageText::Pc858Table);

    // One printed line per text, whatever it holds: a line break inside prints as a space, so
    // that nobody's name can add a line of figures to a bill. An empty text feeds a blank line.
    EscPosEncoder &line(const QString &text = QString());
    EscPosEncoder &lines(const QStringList &texts);

    // Marks and alignment hold for the lines that follow, until changed or initialize().
    EscPosEncoder &bold(bool on);
    EscPosEncoder &doubleHeight(bool on); // the width, and so the columns, stay as they are
    EscPosEncoder &align(Alignment alignment);

    EscPosEncoder &feed(int lines); // 0 to 255
    // The cutter sits a few lines above the print head: feed first, or the last lines are cut.
    EscPosEncoder &cut(Cut cut = Cut::Full);
    // A pulse of 50 ms on the drawer's pin, then 500 ms before the next one may come.
    EscPosEncoder &drawerPulse(DrawerPin pin = DrawerPin::Pin2);

    const QByteArray &bytes() const { return m_bytes; }

private:
    EscPosEncoder &command(std::initializer_list<int> bytes);

    QByteArray m_bytes;
};
