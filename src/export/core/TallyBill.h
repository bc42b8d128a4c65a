#pragma once

#include "BillFigures.h"

#include <QDate>
#include <QString>

// One bill as the export lists it: the sums of its lines.
struct TallyBill
{
    qint64 billNo = 0;
    QDate date;
    QString customerName;
    BillFigures figures;
    bool posted = false; // every line carries the posted mark

    // What the party owes: the amount charged.
    Money total() const { return figures.charged(); }
};
