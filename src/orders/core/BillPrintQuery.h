#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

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

} // namespace BillPrintQuery
