#include "BillPreparation.h"

#include "BillRules.h"
#include "BillStore.h"
#include "Clock.h"
#include "Sql.h"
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
    Outcome outcome;
    const qint64 table = request.order.tableCode;
    outcome.refusal = missingItems(table);
    if (outcome.refusal)
        return outcome;

    TransactionGuard transaction(m_db);
    BillStore store(m_db);
    // Tested inside the transaction, and kept by the key of the bill's number.
    if (store.isNumberGiven(request.billNumber))
        return refused(QStringLiteral("Bill No. already exist.."), Field::BillNumber);
    OrderBook book(m_db);
    outcome.orderState = book.stateOf(request.order, true);
    if (outcome.orderState != OrderBook::OrderState::AsRead)
        return outcome;
    book.applyChanges(request.order);

    const QList<OrderLine> rows = book.order(table).lines;
    const BillRules rules(m_settings);
    const bool taxed = rules.isTaxed(rows, request.persons);
    BillHeader header;
    header.billNo = request.billNumber;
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
    Sql::exec(m_db, QStringLiteral("DELETE FROM bill1 WHERE tabno = ?"), {table});
    Sql::exec(m_db, QStringLiteral("UPDATE tabmast SET flag = 0 WHERE tcode = ?"), {table});
    transaction.commit();

    outcome.stored = !rows.isEmpty();
    outcome.billNumber = request.billNumber;
    return outcome;
}
