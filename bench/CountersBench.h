#pragma once

#include <QString>

// Several counters preparing bills at once on one company, each on a connection and a thread of
// its own as separate programs would be: how many bills a second they store together, and
// whether any number was given twice or any line lost.
namespace CountersBench {

struct Result
{
    int bills = 0;
    double seconds = 0;
    bool numbersUnique = false;
    bool linesKept = false;
};

// Each counter opens, orders (five lines) and bills billsEach tables of its own, with the
// number the program proposes.
Result run(const QString &dataSource, int counters, int billsEach);

} // namespace CountersBench
