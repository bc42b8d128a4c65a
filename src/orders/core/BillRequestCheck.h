#pragma once

#include "BillPreparation.h"
#include "BillSettings.h"
#include "OrderBook.h"

#include <QString>

#include <optional>

// The order panel's bill boxes as the cashier left them when Prepare Bill was pressed.
struct BillBoxes
{
    QString billNumber;
    QString date; // dd/MM/yyyy
    QString persons;
    bool credit = false;
    std::optional<qint64> account; // the account chosen in the list, if any
    QString customerName;
    QString reference;
    QString kotNo;
    QString discountPercent;
    QString addOnPercent;
    QString tableTime;
    QString proposedBillNumber; // what the program put in the Bill No. box
};

// Reads the boxes into the request the billing library prepares, with no database: the
// reference rule first, then the boxes in the panel's order, then the account of a credit bill.
// The first that does not read is refused with a message naming its box, where the cashier is
// sent to mend it.
namespace BillRequestCheck {

struct Result
{
    BillRequest request; // the order as given, the boxes as read
    std::optional<BillPreparation::Refusal> refusal;
};

// A discount too large for any amount, weighed for the reference rule, throws DbError (20401)
// as every figure beyond an amount does.
Result read(const BillBoxes &boxes, const OrderEdit &order, const BillSettings &settings);

} // namespace BillRequestCheck
