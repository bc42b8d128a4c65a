#pragma once

#include <QDate>

// A request one screen leaves for another, process-wide: the reports drill down from a row to
// the screen that shows it in full. It carries a code (a bill number, a table code or an item
// code, as the requesting screen knows) and a period.
//
// - A summary or chart report stores its period in the dates on every build.
// - A summary preview stores a code or a date and sets the pending flag; the report screen it
//   opens previews for the request and clears the flag.
// - A detail preview stores a bill number in the code without setting the flag; Bill Correction
//   opens on that bill when the code is not 0.
// - The receipt screen takes the code once when it opens (takeCode) and opens on that receipt.
// - Every preview window sets the code back to 0 when it closes.
struct DrillDownRequest
{
    bool pending = false;
    qint64 code = 0;
    QDate firstDate;
    QDate lastDate;

    static DrillDownRequest &instance();

    // The code, set back to 0 so that the next screen to open does not act on it again.
    qint64 takeCode();
};
