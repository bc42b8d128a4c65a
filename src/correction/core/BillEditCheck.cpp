/*
 * Turns the typed boxes of a bill correction into a CorrectedBill, stopping at the first box that
 * does not read. read() checks the reference rule, the date, time, persons, both percentages,
 * table and account in that order, filling result.bill.header as it goes. The grid lines are read
 * last, and their refusal becomes the result's. Numbers and dates are read through
 * RecordValidator, and their limits come from OrderRanges. A refused result still holds whatever
 * was read before the refusal.
 */
#include "BillEditCheck.h"

#include "BillEditGuard.h"
#include "OrderRanges.h"
#include "RecordValidator.h"

#include <QTime>

namespace BillEditCheck {
namespace {

// The boxes read as the record editor reads its boxes: the whole text is a number or a date.
FieldInput readAs(const char *declaredType, const QString &text, const QString &caption)
{
    // The column is built only for this reading, so the box is judged by its declared type alone.
    return RecordValidator::read(RecordColumn(caption, QLatin1String(declaredType), QString()),
                                 text,
                                 caption);
}

std::optional<QString> readPercent(const QString &text, const QString &caption, Money &percent)
{
    const FieldInput input = readAs("REAL", text, caption);
    if (!input.isValid())
        return input.error;
    // A null value makes the percent zero (Money()); otherwise the Money is parsed from the raw
    // text, not from the value read, and must then fall within the percent range.
    percent = input.value.isNull() ? Money() : Money::fromText(text);
    if (!OrderRanges::percent().contains(percent))
        return OrderRanges::percent().refusal(caption);
    return std::nullopt;
}

std::optional<QString> readPersons(const QString &text, qint64 &persons)
{
    const QString caption = QStringLiteral("Persons");
    const FieldInput input = readAs("INTEGER", text, caption);
    if (!input.isValid())
        return input.error;
    // persons is assigned before the check, so a null value leaves 0 in it, but that value is
    // refused on its own even if 0 were in range.
    persons = input.value.toLongLong();
    // Tax is decided per person: a bill needs at least one.
    if (input.value.isNull() || !OrderRanges::persons().contains(Money::fromWhole(persons)))
        return OrderRanges::persons().refusal(caption);
    return std::nullopt;
}

// An empty time stays empty; any other text is a time of day.
std::optional<QString> readTime(const QString &text, QString &time)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        time.clear();
        return std::nullopt;
    }
    // H:mm:ss is tried first, then H:mm, and the result is always stored as HH:mm:ss: "9:05" fails
    // the first format, matches the second and becomes "09:05:00", while "25:00" matches neither
    // and is refused.
    for (const QString &format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime typed = QTime::fromString(trimmed, format);
        if (typed.isValid()) {
            time = typed.toString(QStringLiteral("HH:mm:ss"));
            return std::nullopt;
        }
    }
    return QStringLiteral("Time must be a time of day typed as h:mm:ss; \"%1\" is not one.")
        .arg(trimmed);
}

std::optional<BillRefusal> readLines(const QList<OrderLine> &lines, CorrectedBill &bill)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const OrderLine &line = lines.at(i);
        // row counts blank rows too, so it is the grid row the user sees: for a blank row, then a
        // new row with item A and quantity 2, A's line gets row 2.
        const int row = int(i + 1);
        if (line.isBlank())
            continue;
        // Only a stored line is offered removal with Delete in the message.
        if (!line.hasItem())
            return BillRefusal{QStringLiteral("Line %1 has no item: choose one from the list%2.")
                                   .arg(row)
                                   .arg(line.isStored()
                                            ? QStringLiteral(", or remove the line with Delete")
                                            : QString()),
                               BillField::Lines,
                               row};
        // A new row of no quantity is no line.
        if (!line.isStored() && line.quantity && line.quantity->isZero())
            continue;
        // A stored line of quantity 0 is not skipped like a new one, so it must pass the quantity
        // range. A line with no quantity at all is refused here.
        if (!line.quantity || !OrderRanges::quantity().contains(*line.quantity))
            return BillRefusal{OrderRanges::quantity().refusal(
                                   QStringLiteral("Qty. of %1").arg(line.itemName)),
                               BillField::Lines,
                               row};
        // lineCode passes through as read, so a new line keeps its 0 and is told apart from a
        // stored one when the bill is written.
        bill.lines.append({row, line.lineCode, *line.itemCode, line.itemName, *line.quantity});
    }
    return std::nullopt;
}

} // namespace

Result read(const BillEdit &edit,
            const BillHeader &stored,
            const BillSettings &settings,
            bool superUser)
{
    Result result;
    // Each refusal has row 0 and returns a copy of result, so the caller also gets the header
    // fields read so far.
    const auto refuse = [&result](const QString &message, BillField field, bool critical = false) {
        result.refusal = BillRefusal{message, field, 0, critical};
        return result;
    };
    BillHeader &header = result.bill.header;
    header.billNo = edit.billNo;

    // The reference rule runs before any box is read, on the raw discount text. For example, with
    // the setting on, a discount of "5" and a reference of only spaces are refused as critical
    // before the date is even looked at.
    if (settings.referenceRequired && edit.reference.trimmed().isEmpty()
        && !edit.discountPercent.isEmpty() && Money::fromText(edit.discountPercent) > Money())
        return refuse(QStringLiteral("Please enter refrance name to continue..."),
                      BillField::Reference,
                      true);

    const FieldInput date = readAs("DATE", edit.date, QStringLiteral("Date"));
    if (!date.isValid())
        return refuse(date.error, BillField::Date);
    // A box that reads but holds no date is still refused, because a bill needs one.
    if (date.value.isNull())
        return refuse(QStringLiteral("Please enter the bill date as dd/mm/yyyy."), BillField::Date);
    header.date = date.value.toString();
    // The comparison is between the date's text and the stored header's date text, so any
    // difference, even in form only, counts as a change of date.
    if (!BillEditGuard::mayChangeDate(superUser) && header.date != stored.date)
        return refuse(QStringLiteral("Only a super user may change the date of a bill."),
                      BillField::Date);

    if (const auto error = readTime(edit.time, header.time))
        return refuse(*error, BillField::Time);
    if (const auto error = readPersons(edit.persons, header.persons))
        return refuse(*error, BillField::Persons);
    if (const auto error = readPercent(edit.discountPercent,
                                       QStringLiteral("Discount %"),
                                       header.discountPercent))
        return refuse(*error, BillField::DiscountPercent);
    if (const auto error = readPercent(edit.addOnPercent,
                                       QStringLiteral("Add %"),
                                       header.addOnPercent))
        return refuse(*error, BillField::AddOnPercent);
    // The table and account are checked only after every typed number has read.
    if (!edit.table)
        return refuse(QStringLiteral("Please choose the table of this bill."), BillField::Table);
    if (!edit.customer)
        return refuse(QStringLiteral("Please choose the account of this bill in Credit To / Cash."),
                      BillField::Customer);
    header.table = *edit.table;
    header.customer = *edit.customer;
    header.tableTime = edit.tableTime;
    header.reference = edit.reference;
    header.kotNo = edit.kotNo;
    // Every correction clears the posted mark, whatever the stored bill had.
    header.postedStayra = false;

    // Lines read before a refused line stay in result.bill.lines.
    result.refusal = readLines(edit.lines, result.bill);
    return result;
}

} // namespace BillEditCheck
