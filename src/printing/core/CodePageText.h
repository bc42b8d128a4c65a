#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Thermal printers take one byte per character from a code page, not UTF-8: a name typed with
// a rupee sign, curly quotes or an emoji would print as a row of junk, or as commands when a
// byte falls among the control codes. Every text meant for a receipt or kitchen printer goes
// through here first. PC858 (PC850 with the euro sign) holds the accented letters of Western
// Europe; what it lacks is replaced by the nearest thing it has ("Rs." for the rupee, "L" for
// "Ł") and, failing that, by "?"; a control character (a line break, a tab, an escape) becomes a
// space, so that a text prints on the one line it was given for. The page and the replacements
// live here and nowhere else.
class CodePageText
{
public:
    // The number ESC t selects PC858 by on most ESC/POS printers.
    static constexpr int Pc858Table = 19;

    // The text as the printer will show it: every character is one the page has, so its length
    // is the number of columns it takes.
    static QString printable(const QString &text);

    // printable(text) as the page's bytes.
    static QByteArray encode(const QString &text);

    // The character a byte of the page stands for; control bytes give QChar::Null.
    static QChar decode(char byte);
};
