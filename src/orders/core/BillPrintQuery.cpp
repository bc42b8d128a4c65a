/*
 * Runs one parameterised query that joins a bill's stored lines to the item, table and customer
 * masters, with the company's name and address bound as the first four columns of every row.
 */
#include "BillPrintQuery.h"

#include "Sql.h"

namespace BillPrintQuery {

// The placeholders bind in order: the four company texts, then the bill number in WHERE. Inner
// joins leave out any line whose item, table or customer has no row. Lines of one item at one rate
// collapse into one row: 1 and 2 at rate 50 give qty 3, placed where the earliest of them was
// taken.
QSqlQuery rows(const QSqlDatabase &db, const Company &company, qint64 billNumber)
{
    // The company's texts are values, never part of the statement.
    return Sql::exec(
        db,
        QStringLiteral(
            "SELECT ? AS CompanyName, ? AS CompanyAddress1, ? AS CompanyAddress2, "
            "? AS CompanyAddress3, bill.billno AS billno, bill.bdate AS bdate, "
            "bill.btime AS btime, bill.persons AS persons, itmmast.iname AS iname, "
            "sum(bill.qty) AS qty, bill.rate AS rate, sum(bill.amount) AS amount, "
            "sum(bill.amount1) AS amount1, sum(bill.stax) AS stax, tabmast.tno AS tno, "
            "sum(bill.disc) AS disc, bill.discper AS discper, bill.ref AS ref, "
            "customer.cucode AS cucode, customer.cuname AS cuname, customer.addr AS addr, "
            "customer.addr1 AS addr1, customer.phone AS phone, customer.email AS email, "
            "sum(bill.addamt) AS addamt, bill.addper AS addper, bill.ttime AS ttime, "
            "bill.ref1 AS ref1, bill.KOTNo AS KOTNo "
            "FROM bill JOIN itmmast ON bill.item = itmmast.icode "
            "JOIN tabmast ON bill.tabno = tabmast.tcode "
            "JOIN customer ON bill.customer = customer.cucode "
            "WHERE bill.billno = ? "
            "GROUP BY bill.billno, bill.bdate, bill.btime, bill.persons, bill.ttime, bill.ref1, "
            "itmmast.iname, bill.rate, tabmast.tno, bill.discper, bill.ref, customer.cucode, "
            "customer.cuname, customer.addr, customer.addr1, customer.phone, customer.email, "
            "bill.addper, bill.KOTNo "
            "ORDER BY min(bill.bcode)"),
        {company.name, company.address1, company.address2, company.address3, billNumber});
}

} // namespace BillPrintQuery
