/*
 * Turns the order panel's bill boxes into a BillRequest without touching the database. The checks
 * stop at the first box that does not read and record a refusal naming that box.
 */
#include "BillRequestCheck.h"

#include "OrderRanges.h"

#include <QDate>

namespace BillRequestCheck {
namespace {

using Field = BillPreparation::Field;

// Who allowed a discount must be named when the settings ask for it.
bool lacksReference(const BillBoxes &boxes, const BillSettings &settings)
{
    // An empty box and a zero discount both pass, so "0" needs no reference. Money::fromText can
    // throw for a discount too large for any amount.
    return settings.referenceRequired && boxes.reference.isEmpty()
           && !boxes.discountPercent.isEmpty() && Money::fromText(boxes.discountPercent) > Money();
}

} // namespace

Result read(const BillBoxes &boxes, const OrderEdit &order, const BillSettings &settings)
{
    Result result;
    // Each refusal returns the result with its request still default; only the reference refusal
    // is marked critical.
    const auto refuse = [&result](const QString &message, Field field, bool critical = false) {
        result.refusal = BillPreparation::Refusal{message, field, critical};
        return result;
    };
    if (lacksReference(boxes, settings))
        return refuse(QStringLiteral("Please enter refrance name to continue..."),
                      Field::Reference,
                      true);
    const std::optional<Money> billNumber = OrderRanges::billNumber().read(boxes.billNumber);
    if (!billNumber)
        return refuse(QStringLiteral("Please enter a bill number from 1 to %1.")
                          .arg(OrderRanges::billNumber().highest.roundedWhole()),
                      Field::BillNumber);
    // After trimming, the text must match dd/MM/yyyy; text Qt cannot read that way gives an
    // invalid date and a refusal.
    const QDate date = QDate::fromString(boxes.date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return refuse(QStringLiteral("Please enter the bill date as dd/mm/yyyy."), Field::Date);
    // Tax is decided per person: a bill needs at least one.
    const std::optional<Money> persons = OrderRanges::persons().read(boxes.persons);
    if (!persons)
        return refuse(QStringLiteral("Please enter the number of persons (from 1 to %1) before "
                                     "preparing the bill.")
                          .arg(OrderRanges::persons().highest.roundedWhole()),
                      Field::Persons);
    const std::optional<Money> discount = OrderRanges::percent().read(boxes.discountPercent);
    if (!discount)
        return refuse(OrderRanges::percent().refusal(QStringLiteral("Disc %")),
                      Field::DiscountPercent);
    const std::optional<Money> addOn = OrderRanges::percent().read(boxes.addOnPercent);
    if (!addOn)
        return refuse(OrderRanges::percent().refusal(QStringLiteral("Add %")), Field::AddOnPercent);
    // A credit bill with no account is refused. A cash bill ignores any chosen account, which is
    // copied below only for credit.
    if (boxes.credit && !boxes.account)
        return refuse(QStringLiteral("Please choose the account of this credit bill."),
                      Field::Account);

    BillRequest &request = result.request;
    request.order = order;
    // The ranges read as Money, so the bill number and persons are rounded back to whole numbers
    // here.
    request.billNumber = billNumber->roundedWhole();
    // A number counts as proposed only when the program filled the box and the cashier kept it,
    // apart from surrounding spaces: proposed "42" with a box of " 42 " counts, and "43" does not.
    request.numberProposed = !boxes.proposedBillNumber.isEmpty()
                             && boxes.billNumber.trimmed() == boxes.proposedBillNumber;
    request.date = date;
    request.persons = persons->roundedWhole();
    if (boxes.credit)
        request.account = boxes.account;
    request.customerName = boxes.customerName;
    request.reference = boxes.reference;
    request.kotNo = boxes.kotNo;
    request.discountPercent = *discount;
    request.addOnPercent = *addOn;
    request.tableTime = boxes.tableTime;
    return result;
}

} // namespace BillRequestCheck
