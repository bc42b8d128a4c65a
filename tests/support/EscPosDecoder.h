#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads ESC/POS bytes back as a printer would print them, so a test compares readable lines
// instead of byte strings: each printed line with its marks, and the commands that print
// nothing (reset, code page, feed, cut, drawer) as events in order. It is strict on purpose:
// a command it does not know, a byte above 0x7F before the code page is chosen, text still
// waiting when the paper is cut, or marks changed halfway through a line fail the decoding,
// so that the encoder cannot send junk that a printer would show as garbage.
class EscPosDecoder
{
public:
    struct Line
    {
        QString text; // PC858 read back to Unicode
        bool bold = false;
        bool doubleHeight = false;
        QChar alignment = QLatin1Char('L'); // L, C or R
    };

    struct Result
    {
        QList<Line> lines;
        // "initialize", "code page 19", "feed 3", "cut", "partial cut", "drawer pin 2 50/500 ms",
        // "status 4", and "line" where a line was printed, so their order shows.
        QStringList events;
        QString error; // empty when every byte was understood

        QStringList texts() const;
    };

    static Result decode(const QByteArray &bytes);
};
