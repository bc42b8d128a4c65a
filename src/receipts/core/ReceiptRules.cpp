#include "ReceiptRules.h"

#include "Numbers.h"

namespace ReceiptRules {
namespace {

ReceiptRefusal refused(const QString &message, ReceiptField field)
{
    return {message, field};
}

Money total(const QList<ReceiptLine> &lines)
{
    Money sum;
    for (const ReceiptLine &line : lines)
        sum += line.amount;
    return sum;
}

// More decimals than the two the receipts keep.
bool hasMoreThanTwoDecimals(const QString &text)
{
    const Money amount = Money::fromText(text);
    return amount.roundedTo(2) != amount;
}

QString twoDecimals(const QString &what, const QString &text)
{
    return QStringLiteral("Please enter %1 with at most two decimals: %2 has more.")
        .arg(what, text.trimmed());
}

} // namespace

QDate readDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QTime readTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const QString &format : {QStringLiteral("H.mm"),
                                  QStringLiteral("H:mm"),
                                  QStringLiteral("H.mm.ss"),
                                  QStringLiteral("H:mm:ss")}) {
        const QTime time = QTime::fromString(trimmed, format);
        if (time.isValid())
            return time;
    }
    return {};
}

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH.mm"));
}

ReceiptRefusal checkReceivedAmount(const QString &text)
{
    if (Numbers::hasLeadingNumber(text) && hasMoreThanTwoDecimals(text))
        return refused(twoDecimals(QStringLiteral("the received amount"), text),
                       ReceiptField::Amount);
    return {};
}

bool saveAllowed(const Money &total, const QString &receivedAmount)
{
    return !total.isZero() && total == Money::fromText(receivedAmount);
}

QString overDueMessage(qint64 billNo, const Money &due, const Money &amount, bool afterOtherLines)
{
    return QStringLiteral("Bill No. %1 has %2 due%3; %4 is more than that.")
        .arg(QString::number(billNo),
             due.format(2),
             afterOtherLines ? QStringLiteral(" after the lines already entered for it") : QString(),
             amount.format(2));
}

ReceiptRefusal checkLine(const PendingBill &bill,
                         const QString &amountText,
                         const Money &enteredForBill,
                         Money *amount)
{
    const Money typed = Money::fromText(amountText);
    if (!Numbers::hasLeadingNumber(amountText) || typed <= Money())
        return refused(QStringLiteral("Please enter the amount for Bill No. %1 as a number above "
                                      "0.")
                           .arg(bill.billNo),
                       ReceiptField::DueAmount);
    if (hasMoreThanTwoDecimals(amountText))
        return refused(twoDecimals(QStringLiteral("the amount for Bill No. %1").arg(bill.billNo),
                                   amountText),
                       ReceiptField::DueAmount);
    const Money left = bill.due - enteredForBill;
    if (typed > left)
        return refused(overDueMessage(bill.billNo, left, typed, !enteredForBill.isZero()),
                       ReceiptField::DueAmount);
    if (amount)
        *amount = typed;
    return {};
}

ReceiptRefusal checkDate(const QString &text)
{
    if (readDate(text).isValid())
        return {};
    return refused(QStringLiteral("Please enter the receipt date as dd/mm/yyyy."),
                   ReceiptField::Date);
}

ReceiptRefusal checkTime(const QString &text)
{
    if (readTime(text).isValid())
        return {};
    return refused(QStringLiteral("Please enter the receipt time as hh.mm, for example 19.45."),
                   ReceiptField::Time);
}

ReceiptRefusal check(const ReceiptDraft &draft, Receipt *receipt)
{
    const qint64 code = Numbers::leadingWhole(draft.reference);
    if (!Numbers::hasLeadingNumber(draft.reference) || code < 1)
        return refused(QStringLiteral("Please enter the receipt reference as a number above 0."),
                       ReceiptField::Reference);
    for (const ReceiptRefusal &refusal : {checkDate(draft.date), checkTime(draft.time)}) {
        if (refusal.isRefused())
            return refusal;
    }
    if (!draft.paymentMode)
        return refused(QStringLiteral("Please choose the Payment Mode from the list."),
                       ReceiptField::PaymentMode);
    if (!draft.receivedFrom)
        return refused(QStringLiteral("Please choose whom the money was Received From, from the "
                                      "list."),
                       ReceiptField::ReceivedFrom);
    if (!Numbers::hasLeadingNumber(draft.amount))
        return refused(QStringLiteral("Please enter the received amount as a number."),
                       ReceiptField::Amount);
    if (const ReceiptRefusal refusal = checkReceivedAmount(draft.amount); refusal.isRefused())
        return refusal;
    if (draft.lines.isEmpty())
        return refused(QStringLiteral("Please add the bills this receipt settles."),
                       ReceiptField::BillNo);
    const Money amount = Money::fromText(draft.amount);
    if (!saveAllowed(total(draft.lines), draft.amount))
        return refused(QStringLiteral("The lines come to %1 but the received amount is %2; they "
                                      "must agree.")
                           .arg(total(draft.lines).format(2), amount.format(2)),
                       ReceiptField::Amount);
    if (receipt) {
        receipt->code = code;
        receipt->date = readDate(draft.date);
        receipt->time = readTime(draft.time);
        receipt->paymentMode = *draft.paymentMode;
        receipt->receivedFrom = *draft.receivedFrom;
        receipt->amount = amount;
        receipt->remark = draft.remark;
        receipt->lines = draft.lines;
    }
    return {};
}

} // namespace ReceiptRules
