#pragma once

#include "BillEdit.h"
#include "BillSettings.h"

// The typed values of a correction: the header as it will be stored and the lines to store,
// the new lines of quantity 0 left out.
struct CorrectedBill
{
    struct Line
    {
        int row = 0;         // in the grid, from 1
        qint64 lineCode = 0; // 0 for a new line
        qint64 itemCode = 0;
        QString itemName;
        Money quantity;
    };

    BillHeader header; // not posted: a correction clears the mark
    QList<Line> lines;
};

// Reads Bill Correction's boxes into the correction that BillCorrection::update() stores, with
// no database: the reference rule first, then the header's boxes, then the lines in grid order.
// The first text that does not read is refused with a message naming its box, or its line and
// item.
namespace BillEditCheck {

struct Result
{
    CorrectedBill bill;
    std::optional<BillRefusal> refusal;
};

// stored is the bill as the edit found it: a user who is not a super user keeps its date.
Result read(const BillEdit &edit,
            const BillHeader &stored,
            const BillSettings &settings,
            bool superUser);

} // namespace BillEditCheck
