#include "BillStore.h"

#include "DbError.h"
#include "Sql.h"
#include "TransactionGuard.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QVariantList stampValues(const AuditStamp &stamp)
{
    return {stamp.user, stamp.date, stamp.time};
}

Money amount(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

} // namespace

BillStore::BillStore(const QSqlDatabase &db)
    : m_db(db)
{}

bool BillStore::isNumberGiven(qint64 billNo) const
{
    // Rows another program stored without their billhead row count as well.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT 1 FROM billhead WHERE billno = ? "
                                      "UNION ALL SELECT 1 FROM bill WHERE billno = ?"),
                       {billNo, billNo})
        .isValid();
}

qint64 BillStore::nextNumber(qint64 highest) const
{
    // A deleted bill keeps its number: in the reports of deleted bills and of the day's sale,
    // two bills under one number would be two different bills.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT coalesce(max(number), 0) + 1 FROM ("
                                      "SELECT max(billno) AS number FROM billhead "
                                      "WHERE billno BETWEEN 1 AND ? "
                                      "UNION ALL SELECT max(billno) FROM bill "
                                      "WHERE billno BETWEEN 1 AND ?) AS highest"),
                       {highest, highest})
        .toLongLong();
}

bool BillStore::add(const BillHeader &header, const QList<Line> &lines, const QString &customerName)
{
    // The key refuses a number another counter took a moment ago, whatever the engine's locks.
    if (isNumberGiven(header.billNo))
        return false;
    Sql::exec(m_db, QStringLiteral("INSERT INTO billhead (billno) VALUES (?)"), {header.billNo});
    for (const Line &line : lines)
        insertLine(header, line, customerName);
    settle(header.billNo);
    return true;
}

void BillStore::insertLine(const BillHeader &header, const Line &line, const QString &customerName)
{
    const QList<std::pair<QString, QVariant>> columns = lineColumns(header, line);
    QStringList names{QStringLiteral("ref")};
    QVariantList values{customerName};
    for (const auto &[name, value] : columns) {
        names << name;
        values << value;
    }
    const QString places = QStringLiteral("?, ").repeated(names.size());
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO bill (%1) VALUES (%2)")
                  .arg(names.join(u','), places.chopped(2)),
              values);
}

void BillStore::rewrite(const BillHeader &header, const QList<Line> &lines)
{
    for (const Line &line : lines) {
        if (line.lineCode == 0) {
            insertLine(header, line, QStringLiteral("")); // ref empty, not null
            continue;
        }
        QStringList settings;
        QVariantList values;
        for (const auto &[name, value] : lineColumns(header, line)) {
            settings << name + QStringLiteral(" = ?");
            values << value;
        }
        Sql::exec(m_db,
                  QStringLiteral("UPDATE bill SET %1 WHERE bcode = ?").arg(settings.join(u',')),
                  values << line.lineCode);
    }
    settle(header.billNo);
}

// What a stored line holds of its bill and of itself; written afresh, a line is not posted.
QList<std::pair<QString, QVariant>> BillStore::lineColumns(const BillHeader &header,
                                                           const Line &line)
{
    return {{QStringLiteral("billno"), header.billNo},
            {QStringLiteral("bdate"), header.date},
            {QStringLiteral("btime"), header.time},
            {QStringLiteral("persons"), header.persons},
            {QStringLiteral("customer"), header.customer},
            {QStringLiteral("tabno"), header.table},
            {QStringLiteral("ttime"), header.tableTime},
            {QStringLiteral("ref1"), header.reference},
            {QStringLiteral("KOTNo"), header.kotNo},
            {QStringLiteral("discper"), header.discountPercent.toDouble()},
            {QStringLiteral("addper"), header.addOnPercent.toDouble()},
            {QStringLiteral("item"), line.item},
            {QStringLiteral("qty"), line.quantity.toDouble()},
            {QStringLiteral("rate"), line.rate.toDouble()},
            {QStringLiteral("amount"), line.values.amount.toDouble()},
            {QStringLiteral("amount1"), line.values.amount1.toDouble()},
            {QStringLiteral("stax"), line.values.stax.toDouble()},
            {QStringLiteral("disc"), line.values.disc.toDouble()},
            {QStringLiteral("addamt"), line.values.addamt.toDouble()},
            {QStringLiteral("PostedStayra"), 0}};
}

void BillStore::copyBeforeCorrection(qint64 billNo, const AuditStamp &stamp)
{
    Sql::exec(m_db,
              QStringLiteral(
                  "INSERT INTO modibill (billno, bdate, persons, tabno, customer, ref, "
                  "item, qty, rate, amount, amount1, stax, disc, discper, addamt, addper, "
                  "\"user\", ddate, dtime) SELECT billno, bdate, persons, tabno, customer, "
                  "ref, item, qty, rate, amount, amount1, stax, disc, discper, addamt, "
                  "addper, ?, ?, ? FROM bill WHERE billno = ? ORDER BY bcode"),
              stampValues(stamp) << billNo);
}

void BillStore::deleteLine(qint64 lineCode, qint64 billNo, const AuditStamp &stamp)
{
    const QVariantList where = {lineCode, billNo};
    Sql::exec(m_db,
              QStringLiteral(
                  "INSERT INTO delbill (bcode, billno, bdate, persons, tabno, item, qty, "
                  "rate, amount, amount1, \"user\", ddate, dtime) SELECT bcode, billno, "
                  "bdate, persons, tabno, item, qty, rate, amount, amount1, ?, ?, ? "
                  "FROM bill WHERE bcode = ? AND billno = ?"),
              stampValues(stamp) + where);
    Sql::exec(m_db, QStringLiteral("DELETE FROM bill WHERE bcode = ? AND billno = ?"), where);
    settle(billNo);
}

void BillStore::deleteBill(qint64 billNo, const AuditStamp &stamp)
{
    Sql::exec(m_db,
              QStringLiteral(
                  "INSERT INTO delbill (bcode, billno, bdate, persons, tabno, item, qty, "
                  "rate, amount, amount1, stax, disc, discper, addamt, addper, \"user\", "
                  "ddate, dtime) SELECT bcode, billno, bdate, persons, tabno, item, qty, "
                  "rate, amount, amount1, stax, disc, discper, addamt, addper, ?, ?, ? "
                  "FROM bill WHERE billno = ? ORDER BY bcode"),
              stampValues(stamp) << billNo);
    Sql::exec(m_db, QStringLiteral("DELETE FROM bill WHERE billno = ?"), {billNo});
    settle(billNo);
}

void BillStore::moveLines(const QList<qint64> &lineCodes, qint64 from, qint64 to)
{
    if (!isNumberGiven(to))
        Sql::exec(m_db, QStringLiteral("INSERT INTO billhead (billno) VALUES (?)"), {to});
    for (const qint64 line : lineCodes)
        Sql::exec(m_db, QStringLiteral("UPDATE bill SET billno = ? WHERE bcode = ?"), {to, line});
    settle(from);
    settle(to);
}

void BillStore::alignHeader(const BillHeader &header)
{
    QVariantList values = header.values().mid(1);
    values << header.billNo;
    Sql::exec(m_db,
              QStringLiteral("UPDATE bill SET bdate = ?, persons = ?, tabno = ?, customer = ?, "
                             "discper = ?, addper = ?, btime = ?, ttime = ?, ref1 = ?, KOTNo = ?, "
                             "PostedStayra = ? WHERE billno = ?"),
              values);
}

void BillStore::markPosted(qint64 billNo)
{
    Sql::exec(m_db, QStringLiteral("UPDATE bill SET posted = 1 WHERE billno = ?"), {billNo});
}

BillFigures BillStore::figures(qint64 billNo) const
{
    QSqlQuery sums = Sql::exec(m_db,
                               QStringLiteral("SELECT coalesce(sum(amount), 0), "
                                              "coalesce(sum(amount1), 0), coalesce(sum(stax), 0), "
                                              "coalesce(sum(disc), 0), coalesce(sum(addamt), 0) "
                                              "FROM bill WHERE billno = ?"),
                               {billNo});
    BillFigures figures;
    if (sums.next()) {
        figures.nonTaxable = amount(sums.value(0));
        figures.taxable = amount(sums.value(1));
        figures.tax = amount(sums.value(2));
        figures.discount = amount(sums.value(3));
        figures.addOn = amount(sums.value(4));
    }
    return figures;
}

void BillStore::settleAll()
{
    TransactionGuard transaction(m_db);
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO billhead (billno) SELECT DISTINCT billno FROM bill "
                             "WHERE billno IS NOT NULL AND billno NOT IN "
                             "(SELECT billno FROM billhead)"));
    Sql::exec(m_db,
              QStringLiteral("UPDATE billhead SET charged = 0, roundoff = 0, deleted = 1 "
                             "WHERE billno NOT IN (SELECT billno FROM bill "
                             "WHERE billno IS NOT NULL)"));
    // One pass over the rows, one statement per bill: a file of a million bills takes seconds.
    QSqlQuery sums = Sql::exec(m_db,
                               QStringLiteral("SELECT billno, sum(amount), sum(amount1), "
                                              "sum(stax), sum(disc), sum(addamt) FROM bill "
                                              "WHERE billno IS NOT NULL GROUP BY billno"));
    QSqlQuery update(m_db);
    update.prepare(QStringLiteral("UPDATE billhead SET charged = ?, roundoff = ?, deleted = 0 "
                                  "WHERE billno = ?"));
    while (sums.next()) {
        const BillFigures bill{amount(sums.value(1)),
                               amount(sums.value(2)),
                               amount(sums.value(3)),
                               amount(sums.value(4)),
                               amount(sums.value(5))};
        update.addBindValue(bill.charged().toDouble());
        update.addBindValue(bill.roundOff().toDouble());
        update.addBindValue(sums.value(0));
        if (!update.exec())
            throw DbError::fromSql(update.lastError(), Sql::filePath(m_db));
    }
    transaction.commit();
}

void BillStore::settle(qint64 billNo)
{
    // A number stored by a program that kept no row for it gets its row now.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO billhead (billno) SELECT ? WHERE NOT EXISTS "
                             "(SELECT 1 FROM billhead WHERE billno = ?)"),
              {billNo, billNo});
    const bool hasLines = Sql::scalar(m_db,
                                      QStringLiteral("SELECT 1 FROM bill WHERE billno = ?"),
                                      {billNo})
                              .isValid();
    const BillFigures bill = figures(billNo);
    Sql::exec(m_db,
              QStringLiteral("UPDATE billhead SET charged = ?, roundoff = ?, deleted = ? "
                             "WHERE billno = ?"),
              {bill.charged().toDouble(), bill.roundOff().toDouble(), hasLines ? 0 : 1, billNo});
}
