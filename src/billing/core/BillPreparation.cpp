#include "BillPreparation.h"

#include "BillRules.h"
#include "BillStore.h"
#include "Clock.h"
#include "Numbers.h"
#include "OrderRanges.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QDate>

namespace {

BillPreparation::Outcome refused(const QString &message,
                                 BillPreparation::Field field,
                                 bool critical = false)
{
    BillPreparation::Outcome outcome;
    outcome.refusal = message;
    outcome.field = field;
    outcome.critical = critical;
    return outcome;
}

QDate billDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

BillPreparation::BillPreparation(const QSqlDatabase &db, const BillSettings &settings)
    : m_db(db)
    , m_settings(settings)
{}

BillPreparation::Outcome BillPreparation::checkRequest(const BillRequest &request) const
{
    if (m_settings.referenceRequired && request.reference.isEmpty()
        && !request.discountPercent.isEmpty() && Money::fromText(request.discountPercent) > Money())
        return refused(QStringLiteral("Please enter refrance name to continue..."),
                       Field::Reference,
                       true);
    if (!OrderRanges::billNumber().read(request.billNumber))
        return refused(QStringLiteral("Please enter a bill number from 1 to %1.")
                           .arg(OrderRanges::billNumber().highest.roundedWhole()),
                       Field::BillNumber);
    if (!billDate(request.date).isValid())
        return refused(QStringLiteral("Please enter the bill date as dd/mm/yyyy."), Field::Date);
    // Tax is decided per person: a bill needs at least one.
    if (!OrderRanges::persons().read(request.persons))
        return refused(QStringLiteral("Please enter the number of persons (from 1 to %1) before "
                                      "preparing the bill.")
                           .arg(OrderRanges::persons().highest.roundedWhole()),
                       Field::Persons);
    if (!OrderRanges::percent().read(request.discountPercent))
        return refused(OrderRanges::percent().refusal(QStringLiteral("Disc %")),
                       Field::DiscountPercent);
    if (!OrderRanges::percent().read(request.addOnPercent))
        return refused(OrderRanges::percent().refusal(QStringLiteral("Add %")), Field::AddOnPercent);
    if (request.credit && !request.account)
        return refused(QStringLiteral("Please choose the account of this credit bill."),
                       Field::Account);
    const QString missing = missingItems(request.order.tableCode);
    if (!missing.isEmpty())
        return refused(QStringLiteral("The order holds item codes that are no longer in the item "
                                      "master: %1. Update the order on the panel (its lines "
                                      "without an item are dropped), then prepare the bill.")
                           .arg(missing),
                       Field::None,
                       true);
    return {};
}

QString BillPreparation::missingItems(qint64 tableCode) const
{
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("SELECT DISTINCT bill1.item FROM bill1 LEFT JOIN "
                                               "itmmast ON bill1.item = itmmast.icode WHERE "
                                               "bill1.tabno = ? AND itmmast.icode IS NULL "
                                               "ORDER BY 1"),
                                {tableCode});
    QStringList codes;
    while (query.next())
        codes << query.value(0).toString();
    return codes.join(QLatin1String(", "));
}

BillPreparation::Outcome BillPreparation::prepare(const BillRequest &request) const
{
    Outcome outcome = checkRequest(request);
    if (!outcome.refusal.isEmpty())
        return outcome;

    const qint64 table = request.order.tableCode;
    const qint64 billNumber = Numbers::leadingWhole(request.billNumber);
    const qint64 persons = Numbers::leadingWhole(request.persons);
    const Money discount = Money::fromText(request.discountPercent);
    const Money addOn = Money::fromText(request.addOnPercent);
    const qint64 customer = request.credit ? *request.account : 0;

    TransactionGuard transaction(m_db);
    BillStore store(m_db);
    // Tested inside the transaction, and kept by the key of the bill's number.
    if (store.isNumberGiven(billNumber))
        return refused(QStringLiteral("Bill No. already exist.."), Field::BillNumber);
    OrderBook book(m_db);
    outcome.orderState = book.stateOf(request.order, true);
    if (outcome.orderState != OrderBook::OrderState::AsRead)
        return outcome;
    book.applyChanges(request.order);

    const QList<OrderLine> rows = book.order(table).lines;
    const BillRules rules(m_settings);
    const bool taxed = rules.isTaxed(rows, persons);
    BillHeader header;
    header.billNo = billNumber;
    header.date = billDate(request.date).toString(Qt::ISODate);
    header.persons = persons;
    header.table = table;
    header.customer = customer;
    header.discountPercent = discount;
    header.addOnPercent = addOn;
    header.time = Clock::time().toString(QStringLiteral("HH:mm:ss"));
    header.tableTime = request.tableTime;
    header.reference = request.reference;
    header.kotNo = request.kotNo;
    QList<BillStore::Line> lines;
    for (const OrderLine &row : rows)
        lines.append({0,
                      *row.itemCode,
                      *row.quantity,
                      *row.rate,
                      rules.row(*row.quantity, *row.rate, row.taxable, discount, addOn, taxed)});
    if (!rows.isEmpty() && !store.add(header, lines, request.customerName))
        return refused(QStringLiteral("Bill No. already exist.."), Field::BillNumber);
    Sql::exec(m_db, QStringLiteral("DELETE FROM bill1 WHERE tabno = ?"), {table});
    Sql::exec(m_db, QStringLiteral("UPDATE tabmast SET flag = 0 WHERE tcode = ?"), {table});
    transaction.commit();

    outcome.stored = !rows.isEmpty();
    outcome.billNumber = billNumber;
    return outcome;
}
