#pragma once

#include "TestFolder.h"

#include <QSqlDatabase>
#include <QStringList>

// A company file with the sales of late January 2014 and a Ledgra data file to receive them.
//
//   bill  date        customer (Ledgra code)    amount  tax  discount  posted
//   101   28/01/2014  Sharma & Sons (1001)      100     5    0         empty
//   106   28/01/2014  Sharma & Sons (1001)      19.5    0    0         0
//   102   28/01/2014  O'Brien <Ltd> (1002)      200     10   20        0   (two lines)
//   107   28/01/2014  -1, not a sale            999     9    0         0
//   103   29/01/2014  Cash (1000)               60      0    0         1
//   104   29/01/2014  Café Ünal (1003)          80      0    0         0
//   105   05/02/2014  Sharma & Sons (1001)      50      2.5  0         0
//
// Ledgra's trans holds record 9; its 'S' vouchers stand at 41 with the prefix "SV".
class ExportFixture : public TestFolder
{
public:
    static constexpr qint64 SalesAccount = 3001;
    static constexpr qint64 TaxAccount = 3002;

    ExportFixture();
    ~ExportFixture();

    QSqlDatabase db;
    QString dataPath; // the company's file, or its database on the test server
    QString ledgraPath;

    // Makes a Ledgra data file at the path and names it, and both accounts, in orvan.ini.
    void createLedgraFile(const QString &path) const;
    // The rows of a query, each as its values joined by "|".
    QStringList rows(const QString &sql) const;
    QStringList ledgraRows(const QString &sql) const;
    void ledgraExec(const QString &statement) const;
};
