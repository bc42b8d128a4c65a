#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

class MemoryRows;

// The rows a printed bill is made of: one per item and rate of the bill (lines of one item at
// one rate are summed), each carrying the company's name and address first, then the bill's
// header, the line and the customer. Cash bills join the cash account (code 0).
namespace BillPrintQuery {

struct Company
{
    QString name;
    QString address1;
    QString address2;
    QString address3;
};

// Throws DbError.
QSqlQuery rows(const QSqlDatabase &db, const Company &company, qint64 billNumber);

// Made from the current row of rows(), for whatever prints the bill: "KOT 12", empty without a
// KOT number; and for a credit bill the customer's name, address and phone, then the guest's
// name typed at the counter, one to a line, empty ones left out.
QString kotLabel(const QSqlQuery &row);
QString customerLines(const QSqlQuery &row);

// The rows for the bill's layout: those above and two columns made from them, so that the
// guest's bill shows no empty block: KOTLabel ("KOT 12", empty without a KOT number) and
// CustomerLines (for a credit bill the customer's name, address and phone on lines of their
// own, then the guest's name typed at the counter; empty lines left out), and the bill's
// figures (BillGross, BillTax, BillDiscount, BillAddOn, BillRoundOff and BillCharged, the amount
// charged). Throws DbError.
std::shared_ptr<MemoryRows> printRows(const QSqlDatabase &db,
                                      const Company &company,
                                      qint64 billNumber);

} // namespace BillPrintQuery
