#include "BillPreparation.h"

#include "BillRules.h"
#include "BillStore.h"
#include "Clock.h"
#include "Sql.h"
#include "SqlDialect.h"
#include "TransactionGuard.h"

namespace {

BillPreparation::Outcome refused(const QString &message,
                                 BillPreparation::Field field,
                                 bool critical = false)
{
    BillPreparation::Outcome outcome;
    outcome.refusal = BillPreparation::Refusal{message, field, critical};
    return outcome;
}

} // namespace

BillPreparation::BillPreparation(const QSqlDatabase &db, const BillSettings &settings)
    : m_db(db)
    , m_settings(settings)
{}

std::optional<BillPreparation::Refusal> BillPreparation::missingItems(qint64 tableCode) const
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
    if (codes.isEmpty())
        return std::nullopt;
    return Refusal{QStringLiteral("The order holds item codes that are no longer in the item "
                                  "master: %1. Update the order on the panel (its lines without "
                                  "an item are dropped), then prepare the bill.")
                       .arg(codes.join(QLatin1String(", "))),
                   Field::None,
                   true};
}

BillPreparation::Outcome BillPreparation::prepare(const BillRequest &request) const
{
    // Two counters on a server may each find a number free and store it at once: the key lets
    // one through, and the other counter's proposed number moves on to the next free one.
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            const Outcome outcome = prepareOnce(request);
            const bool numberTaken = outcome.refusal && outcome.refusal->field == Field::BillNumber;
            if (!numberTaken || !request.numberProposed || attempt == attempts)
                return outcome;
        } catch (const DbError &error) {
            if (!request.numberProposed || !error.isDuplicateKey() || attempt == attempts)
                throw;
        }
    }
}

BillPreparation::Outcome BillPreparation::prepareOnce(const BillRequest &request) const
{
    Outcome outcome;
    const qint64 table = request.order.tableCode;
    outcome.refusal = missingItems(table);
    if (outcome.refusal)
        return outcome;

    TransactionGuard transaction(m_db);
    OrderBook book(m_db);
    book.lockTables({table});
    SqlDialect::takeTurn(m_db, QStringLiteral("bill numbers"));
    BillStore store(m_db);
    // Tested inside the transaction, and kept by the key of the bill's number.
    qint64 billNumber = request.billNumber;
    if (store.isNumberGiven(billNumber) && request.numberProposed)
        billNumber = book.proposedBillNumber();
    if (billNumber <= 0 || store.isNumberGiven(billNumber))
        return refused(QStringLiteral("Bill No. already exist.."), Field::BillNumber);
    outcome.orderState = book.stateOf(request.order, true);
    if (outcome.orderState != OrderBook::OrderState::AsRead)
        return outcome;
    // The bill is the lines the cashier saw with the cashier's changes, taken by code: a line
    // that reached the table some other way is neither billed nor removed.
    const QList<qint64> billed = book.applyChanges(request.order);
    const QList<OrderLine> rows = book.storedLines(table, billed);
    if (rows.size() != billed.size()) {
        outcome.orderState = OrderBook::OrderState::Changed;
        return outcome;
    }
    const BillRules rules(m_settings);
    const bool taxed = rules.isTaxed(rows, request.persons);
    BillHeader header;
    header.billNo = billNumber;
    header.date = request.date.toString(Qt::ISODate);
    header.persons = request.persons;
    header.table = table;
    header.customer = request.account.value_or(0);
    header.discountPercent = request.discountPercent;
    header.addOnPercent = request.addOnPercent;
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
                      rules.row(*row.quantity,
                                *row.rate,
                                row.taxable,
                                request.discountPercent,
                                request.addOnPercent,
                                taxed)});
    if (!rows.isEmpty() && !store.add(header, lines, request.customerName))
        return refused(QStringLiteral("Bill No. already exist.."), Field::BillNumber);
    outcome.linesLeft = book.removeBilledLines(table, billed);
    transaction.commit();

    outcome.stored = !rows.isEmpty();
    outcome.billNumber = billNumber;
    return outcome;
}
