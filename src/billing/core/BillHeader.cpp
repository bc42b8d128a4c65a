#include "BillHeader.h"

#include "Sql.h"

#include <QVariant>

QString BillHeader::columns()
{
    return QStringLiteral("billno, bdate, persons, tabno, customer, discper, addper, btime, ttime, "
                          "ref1, KOTNo, PostedStayra");
}

BillHeader BillHeader::fromRow(const QSqlQuery &row, int first)
{
    const auto at = [&row, first](int column) { return row.value(first + column); };
    BillHeader header;
    header.billNo = at(0).toLongLong();
    header.date = Sql::plainValue(at(1)).toString();
    header.persons = at(2).toLongLong();
    header.table = at(3).toLongLong();
    header.customer = at(4).toLongLong();
    header.discountPercent = Money::fromDouble(at(5).toDouble());
    header.addOnPercent = Money::fromDouble(at(6).toDouble());
    header.time = Sql::plainValue(at(7)).toString();
    header.tableTime = at(8).toString();
    header.reference = at(9).toString();
    header.kotNo = at(10).toString();
    header.postedStayra = at(11).toLongLong() != 0;
    return header;
}

QVariantList BillHeader::values() const
{
    return {billNo,
            date,
            persons,
            table,
            customer,
            discountPercent.toDouble(),
            addOnPercent.toDouble(),
            time,
            tableTime,
            reference,
            kotNo,
            postedStayra ? 1 : 0};
}

QList<qint64> BillHeader::numbersWithSeveralHeaders(const QSqlDatabase &db, const QString &condition)
{
    QSqlQuery query = Sql::exec(db,
                                QStringLiteral("SELECT billno FROM (SELECT DISTINCT %1 FROM bill "
                                               "WHERE %2) AS headers GROUP BY billno "
                                               "HAVING count(*) > 1 ORDER BY billno")
                                    .arg(columns(), condition));
    QList<qint64> numbers;
    while (query.next())
        numbers << query.value(0).toLongLong();
    return numbers;
}
