#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// One bill as the export lists it: the sums of its lines.
struct TallyBill
{
    qint64 billNo = 0;
    QDate date;
    QString customerName;
    Money amount; // amount + amount1
    Money tax;
    Money discount;
    bool posted = false; // every line carries the posted mark

    Money total() const { return amount + tax - discount; }
};
