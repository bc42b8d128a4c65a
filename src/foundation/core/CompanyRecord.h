#pragma once

#include <QDate>
#include <QString>

// One row of DRCOMP, the company directory.
struct CompanyRecord
{
    qint64 rowId = 0; // the row's place in table order
    qint64 code = 0;
    QString name;
    QString address1;
    QString address2;
    QString address3;
    QString telephone;
    QString gstNo;
    QString startDate; // as stored: ISO text
    QString endDate;
    QString dataFile;
};
