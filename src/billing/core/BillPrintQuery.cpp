#include "BillPrintQuery.h"

#include "BillStore.h"
#include "MemoryRows.h"
#include "Sql.h"

#include <QSqlRecord>

namespace BillPrintQuery {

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

namespace {

// A value typed or pasted with a line break in it keeps to its own line: the lines are split
// again where they are printed, and a name must not add a line of figures to the bill.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &character : line) {
        const QChar::Category category = character.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            character = u' ';
    }
    return line.trimmed();
}

QString value(const QSqlQuery &query, const char *column)
{
    return oneLine(query.value(QLatin1String(column)).toString());
}

QString joined(const QSqlQuery &query, const char *first, const char *second)
{
    return (value(query, first) + u' ' + value(query, second)).trimmed();
}

} // namespace

QString kotLabel(const QSqlQuery &row)
{
    const QString kot = row.value(QStringLiteral("KOTNo")).toString().trimmed();
    return kot.isEmpty() ? QString() : QStringLiteral("KOT %1").arg(kot);
}

QString customerLines(const QSqlQuery &query)
{
    QStringList lines;
    // Code 0 is the cash account: its name says nothing to the guest.
    if (query.value(QStringLiteral("cucode")).toLongLong() != 0) {
        lines << QStringLiteral("Customer: %1").arg(value(query, "cuname"))
              << joined(query, "addr", "addr1") << joined(query, "phone", "email");
    }
    lines << value(query, "ref");
    lines.removeAll(QString());
    return lines.join(u'\n');
}

std::shared_ptr<MemoryRows> printRows(const QSqlDatabase &db,
                                      const Company &company,
                                      qint64 billNumber)
{
    QSqlQuery query = rows(db, company, billNumber);
    QStringList columns;
    const QSqlRecord record = query.record();
    for (int column = 0; column < record.count(); ++column)
        columns << record.fieldName(column);
    columns << QStringLiteral("KOTLabel") << QStringLiteral("CustomerLines");
    // The bill's figures as the billing library defines them, on every row: the printed total
    // is the amount charged, and the printed lines add up to it with the round-off.
    columns << QStringLiteral("BillGross") << QStringLiteral("BillTax")
            << QStringLiteral("BillDiscount") << QStringLiteral("BillAddOn")
            << QStringLiteral("BillRoundOff") << QStringLiteral("BillCharged");
    const BillFigures bill = BillStore(db).figures(billNumber);
    const QVariantList figures = {BillFigures::shown(bill.gross()).toDouble(),
                                  BillFigures::shown(bill.tax).toDouble(),
                                  BillFigures::shown(bill.discount).toDouble(),
                                  BillFigures::shown(bill.addOn).toDouble(),
                                  bill.roundOff().toDouble(),
                                  bill.charged().toDouble()};
    auto printed = std::make_shared<MemoryRows>(columns);
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < record.count(); ++column)
            row << query.value(column);
        row << kotLabel(query) << customerLines(query) << figures;
        printed->append(row);
    }
    return printed;
}

} // namespace BillPrintQuery
